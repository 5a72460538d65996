// The Rigol DS1000Z family's reply parsers (scope/famillerigol.h) fed
// with arbitrary bytes. The 1st byte chooses the parser:
//   0  :WAV:PRE? preamble (LitPreambuleRigol), the rest as Latin-1 text;
//   1  :MEAS:ITEM? reply (LitMesureRigol);
//   2  :WAV:DATA? block (CourbeRigol): bytes 2-3 the preamble's format,
//      bytes 4-5 its points (1..6000, around the vectors' 5001), the rest
//      the reply;
//   3  both in a row: the preamble's text up to the first LF, the block
//      after it, as the family reads a curve;
//   4  identity (IdentiteRigolZ).
//
// Rules checked besides crashes and undefined behaviour:
// - every failure is an Erreur with the parser's non-empty French message;
// - a preamble read has its items within the guide's ranges;
// - a measurement is NaN or a finite value of at most 1e37 in magnitude;
// - a curve stores exactly the preamble's points, at most TailleVecteur,
//   its bytes being the block's after "#9" and nine digits, scaled by the
//   preamble; nothing past them is written, and nothing at all on failure.

#include "commun.h"

#include "data/erreurs.h"
#include "scope/famillerigol.h"

#include <cmath>

namespace {

constexpr double Sentinelle = -12345.5;

void verifieErreur(const Erreur& e, const char* debut) {
    FUZZ_VERIFIE(!e.texte().isEmpty());
    if (debut) FUZZ_VERIFIE(e.texte().startsWith(QString::fromUtf8(debut)));
}

void verifiePreambule(const TPreambuleRigol& p) {
    FUZZ_VERIFIE(p.format >= 0 && p.format <= 2);
    FUZZ_VERIFIE(p.type >= 0 && p.type <= 2);
    FUZZ_VERIFIE(p.points >= 1);
    FUZZ_VERIFIE(p.moyennes >= 1);
    for (const double x :
         {p.xIncrement, p.xOrigine, p.xReference, p.yIncrement, p.yOrigine, p.yReference})
        FUZZ_VERIFIE(std::isfinite(x));
    FUZZ_VERIFIE(p.xIncrement >= 0);
}

void preambule(const QString& texte) {
    try {
        verifiePreambule(LitPreambuleRigol(texte));
    } catch (const Erreur& e) {
        verifieErreur(e, "Préambule de courbe");
    }
}

void mesure(const QString& texte) {
    try {
        const double x = LitMesureRigol(texte);
        FUZZ_VERIFIE(std::isnan(x) || (std::isfinite(x) && std::fabs(x) <= 1e37));
    } catch (const Erreur& e) {
        verifieErreur(e, "Mesure illisible");
    }
}

void courbe(const QByteArray& reponse, const TPreambuleRigol& p) {
    static VecteurOsc valeur;
    static VecteurOsc valeurT;
    valeur.fill(Sentinelle);
    valeurT.fill(Sentinelle);
    int n = -1;
    try {
        n = CourbeRigol(reponse, p, valeur, valeurT);
    } catch (const Erreur& e) {
        verifieErreur(e, nullptr);
        for (int i = 0; i < TailleVecteur; ++i)
            FUZZ_VERIFIE(valeur[i] == Sentinelle && valeurT[i] == Sentinelle);
        return;
    }
    FUZZ_VERIFIE(p.format == 0);
    FUZZ_VERIFIE(n >= 1 && n <= TailleVecteur && n == p.points);
    // "#9", nine digits, n bytes, then LF or CR LF, and at most one
    // padding byte after it.
    const qsizetype suite = reponse.size() - 11 - n;
    FUZZ_VERIFIE(suite >= 1 && suite <= 3);
    FUZZ_VERIFIE(reponse.at(11 + n) == '\n' ||
                 (reponse.at(11 + n) == '\r' && reponse.at(12 + n) == '\n'));
    FUZZ_VERIFIE(reponse.startsWith("#9"));
    for (int i = 0; i < n; ++i) {
        const double octet = static_cast<unsigned char>(reponse[11 + i]);
        FUZZ_VERIFIE(valeur[i] == (octet - p.yOrigine - p.yReference) * p.yIncrement);
        FUZZ_VERIFIE(valeurT[i] == (double(i) - p.xReference) * p.xIncrement + p.xOrigine);
    }
    for (int i = n; i < TailleVecteur; ++i)
        FUZZ_VERIFIE(valeur[i] == Sentinelle && valeurT[i] == Sentinelle);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    if (taille < 1) return 0;
    const uint8_t* reste = data + 1;
    const size_t tailleReste = taille - 1;
    switch (data[0] % 5) {
    case 0:
        preambule(TexteLatin1(reste, tailleReste));
        break;
    case 1:
        mesure(TexteLatin1(reste, tailleReste));
        break;
    case 2: {
        if (tailleReste < 4) return 0;
        TPreambuleRigol p;
        p.format = (reste[0] | reste[1] << 8) % 4;
        p.points = (reste[2] | reste[3] << 8) % 6000 + 1;
        p.xIncrement = 1e-6;
        p.xOrigine = -1.25e-3;
        p.yIncrement = 0.04;
        p.yOrigine = 25;
        p.yReference = 128;
        courbe(Octets(reste + 4, tailleReste - 4), p);
        break;
    }
    case 3: {
        const QByteArray tout = Octets(reste, tailleReste);
        const qsizetype lf = tout.indexOf('\n');
        if (lf < 0) return 0;
        TPreambuleRigol p;
        try {
            p = LitPreambuleRigol(QString::fromLatin1(tout.left(lf)));
        } catch (const Erreur& e) {
            verifieErreur(e, "Préambule de courbe");
            return 0;
        }
        verifiePreambule(p);
        courbe(tout.mid(lf + 1), p);
        break;
    }
    default: {
        const QString identite = TexteLatin1(reste, tailleReste);
        if (IdentiteRigolZ(identite))
            FUZZ_VERIFIE(
                identite.trimmed().startsWith(QStringLiteral("RIGOL"), Qt::CaseInsensitive));
        break;
    }
    }
    return 0;
}
