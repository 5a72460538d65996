// The Keysight InfiniiVision reply parsers (scope/famillekeysight.h).
// The 1st byte chooses the parser: 0 the preamble (:WAV:PRE?), 1 a
// :WAV:DATA? block scaled with a preamble, 2 a measurement (:MEAS:...?),
// 3 the operation status register (:OPER:COND?); the rest is the reply.
// For 1, the reply is "<preamble text>\n<block bytes>": the text before the
// first LF is the preamble, the bytes after it the block.
//
// Rules checked besides crashes and undefined behaviour:
// - every error is an Erreur with a non-empty message, starting with the
//   parser's words ("Préambule de la courbe", "Bloc binaire", "Courbe",
//   "Mesure", "Registre d'état");
// - a preamble read has 0..TailleVecteur points and a positive, finite x
//   increment; its other reals are finite;
// - a converted curve holds exactly the preamble's count of samples, at
//   most TailleVecteur, each the scaled value of its unsigned byte; the
//   vectors past the count are left as they were, and nothing is written
//   when the conversion throws;
// - a measurement is NaN or a finite value of magnitude at most 1E37;
// - a register is within 0..65535.

#include "commun.h"

#include "data/erreurs.h"
#include "scope/famillekeysight.h"

#include <cmath>

namespace {

constexpr double Temoin = -12345.5;

bool CommencePar(const Erreur& e, const char* mots) {
    return !e.texte().isEmpty() && e.texte().startsWith(QString::fromUtf8(mots));
}

void verifiePreambule(const TPreambuleKeysight& p) {
    FUZZ_VERIFIE(p.points >= 0 && p.points <= TailleVecteur);
    FUZZ_VERIFIE(std::isfinite(p.xIncrement) && p.xIncrement > 0);
    FUZZ_VERIFIE(std::isfinite(p.xOrigine));
    FUZZ_VERIFIE(std::isfinite(p.yIncrement));
    FUZZ_VERIFIE(std::isfinite(p.yOrigine));
}

void preambule(const QString& texte) {
    try {
        verifiePreambule(LitPreambuleKeysight(texte));
    } catch (const Erreur& e) {
        FUZZ_VERIFIE(CommencePar(e, "Préambule de la courbe"));
    }
}

void courbe(const QByteArray& reponse) {
    const qsizetype fin = reponse.indexOf('\n');
    if (fin < 0) return;
    TPreambuleKeysight p;
    try {
        p = LitPreambuleKeysight(QString::fromLatin1(reponse.left(fin)));
    } catch (const Erreur& e) {
        FUZZ_VERIFIE(CommencePar(e, "Préambule de la courbe"));
        return;
    }
    verifiePreambule(p);
    const QByteArray bloc = reponse.mid(fin + 1);
    static VecteurOsc valeur, valeurT;
    valeur.fill(Temoin);
    valeurT.fill(Temoin);
    int n = -1;
    try {
        n = ConvertitCourbeKeysight(bloc, p, valeur, valeurT);
    } catch (const Erreur& e) {
        FUZZ_VERIFIE(CommencePar(e, "Bloc binaire") || CommencePar(e, "Courbe"));
        FUZZ_VERIFIE(valeur[0] == Temoin && valeurT[0] == Temoin);
        return;
    }
    FUZZ_VERIFIE(n == p.points);
    FUZZ_VERIFIE(n >= 0 && n <= TailleVecteur);
    const QByteArray donnees = DonneesCourbeKeysight(bloc);
    FUZZ_VERIFIE(donnees.size() == n);
    for (int i = 0; i < n; ++i) {
        const double attendu =
            (static_cast<unsigned char>(donnees[i]) - p.yReference) * p.yIncrement + p.yOrigine;
        FUZZ_VERIFIE(valeur[i] == attendu || (std::isnan(valeur[i]) && std::isnan(attendu)));
        const double t = (static_cast<double>(i) - p.xReference) * p.xIncrement + p.xOrigine;
        FUZZ_VERIFIE(valeurT[i] == t || (std::isnan(valeurT[i]) && std::isnan(t)));
    }
    if (n < TailleVecteur) FUZZ_VERIFIE(valeur[n] == Temoin && valeurT[n] == Temoin);
}

void mesure(const QString& texte) {
    try {
        const double x = LitMesureKeysight(texte);
        FUZZ_VERIFIE(std::isnan(x) || (std::isfinite(x) && std::fabs(x) <= 1e37));
    } catch (const Erreur& e) {
        FUZZ_VERIFIE(CommencePar(e, "Mesure"));
    }
}

void registre(const QString& texte) {
    try {
        const int v = LitRegistreKeysight(texte);
        FUZZ_VERIFIE(v >= 0 && v <= 65535);
    } catch (const Erreur& e) {
        FUZZ_VERIFIE(CommencePar(e, "Registre d'état"));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    if (taille < 1) return 0;
    const QByteArray reponse = Octets(data + 1, taille - 1);
    switch (data[0] % 4) {
    case 0:
        preambule(TexteLatin1(data + 1, taille - 1));
        break;
    case 1:
        courbe(reponse);
        break;
    case 2:
        mesure(TexteLatin1(data + 1, taille - 1));
        break;
    default:
        registre(TexteLatin1(data + 1, taille - 1));
        break;
    }
    return 0;
}
