// The Siglent family's reply parsers. The 1st byte chooses the parser, the
// rest is the reply (Latin-1 text, or bytes for the curve):
//   0: a number (NombreSiglent);
//   1: the five settings of a curve, cut at LF (LitPreambuleSiglent), then
//      the sparsing of that record (PasSiglent);
//   2: a C<n>:WF? DAT2 reply (DonneesCourbeSiglent), then its conversion
//      into the vectors (ConvertitCourbeSiglent);
//   3: a C<n>:PAVA? reply (LitMesureSiglent).
//
// Rules checked besides crashes and undefined behaviour:
// - every failure is an Erreur with a message;
// - a number is finite; the settings read are finite, scales and rate > 0;
// - the sparsing is 1 to 1 000 000 000;
// - the curve's data are at most TailleVecteur bytes and convert to as many
//   samples, each code x VDIV / 25 - OFST within the 8-bit range;
// - a measurement's item is not empty and its value, when given, finite
//   and at most 1e37 in magnitude.

#include "commun.h"

#include "data/erreurs.h"
#include "scope/famillesiglent.h"

#include <QStringList>

#include <cmath>

namespace {

void verifieErreur(const Erreur& e) {
    FUZZ_VERIFIE(!e.texte().isEmpty());
}

void nombre(const QString& texte) {
    const std::optional<double> x = NombreSiglent(texte);
    if (x) FUZZ_VERIFIE(std::isfinite(*x));
}

void preambule(const QString& texte) {
    QStringList r = texte.split(QLatin1Char('\n'));
    while (r.size() < 5)
        r.append(QString());
    try {
        const TPreambuleSiglent p = LitPreambuleSiglent(r[0], r[1], r[2], r[3], r[4]);
        FUZZ_VERIFIE(std::isfinite(p.voltsDiv) && p.voltsDiv > 0);
        FUZZ_VERIFIE(std::isfinite(p.secondesDiv) && p.secondesDiv > 0);
        FUZZ_VERIFIE(std::isfinite(p.echantillonnage) && p.echantillonnage > 0);
        FUZZ_VERIFIE(std::isfinite(p.decalage) && std::isfinite(p.retard));
        const int pas = PasSiglent(p);
        FUZZ_VERIFIE(pas >= 1 && pas <= 1000000000);
    } catch (const Erreur& e) {
        verifieErreur(e);
    }
}

void courbe(const QByteArray& reponse) {
    QByteArray donnees;
    try {
        donnees = DonneesCourbeSiglent(reponse);
    } catch (const Erreur& e) {
        verifieErreur(e);
        return;
    }
    FUZZ_VERIFIE(donnees.size() <= TailleVecteur);
    TPreambuleSiglent p;
    p.voltsDiv = 0.5;
    p.decalage = -0.25;
    p.secondesDiv = 1e-3;
    p.echantillonnage = 1e6;
    p.retard = 0;
    VecteurOsc valeur, valeurT;
    const int n = ConvertitCourbeSiglent(donnees, p, 1, valeur, valeurT);
    FUZZ_VERIFIE(n == donnees.size());
    for (int i = 0; i < n; ++i) {
        FUZZ_VERIFIE(valeur[i] >= -128 * 0.02 + 0.25 - 1e-9 &&
                     valeur[i] <= 127 * 0.02 + 0.25 + 1e-9);
        FUZZ_VERIFIE(std::isfinite(valeurT[i]));
    }
}

void mesure(const QString& texte) {
    try {
        const TMesureSiglent m = LitMesureSiglent(texte);
        FUZZ_VERIFIE(!m.item.isEmpty());
        if (m.valeur) FUZZ_VERIFIE(std::isfinite(*m.valeur) && std::fabs(*m.valeur) <= 1e37);
    } catch (const Erreur& e) {
        verifieErreur(e);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    if (taille < 1) return 0;
    const uint8_t* reste = data + 1;
    const size_t n = taille - 1;
    switch (data[0] % 4) {
    case 0:
        nombre(TexteLatin1(reste, n));
        break;
    case 1:
        preambule(TexteLatin1(reste, n));
        break;
    case 2:
        courbe(Octets(reste, n));
        break;
    default:
        mesure(TexteLatin1(reste, n));
        break;
    }
    return 0;
}
