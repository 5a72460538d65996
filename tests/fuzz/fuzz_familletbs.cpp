// The readers of the Tektronix TBS family's replies. The 1st byte chooses
// the reader, the rest is the reply:
//   0 mod 4: the preamble (LitPreambuleTBS), then, when it reads, a curve
//            block of its NR_Pt points built from the remaining bytes and
//            converted with it;
//   1 mod 4: a CURVe? reply (its bytes as they came) converted with a
//            preamble whose NR_Pt is the block's announced count, bounded;
//   2 mod 4: a measurement reply (LitMesureTBS);
//   3 mod 4: an identity reply (VarianteTBS).
//
// Rules checked besides crashes and undefined behaviour:
// - every error is an Erreur with a message, that of the preamble starting
//   "Préambule de la courbe", that of a curve "Bloc binaire" or "Courbe";
// - a preamble read has 0..TailleVecteur points, a positive finite XINCR
//   and finite scale values;
// - a curve stores at most TailleVecteur samples, exactly NR_Pt, and
//   nothing at all when it fails; its values and times are finite;
// - a measurement is NaN or finite, never beyond 1E37 in magnitude;
// - an identity with a variant names Tektronix.

#include "commun.h"

#include "data/erreurs.h"
#include "scope/familletbs.h"

#include <cmath>

namespace {

constexpr double Sentinelle = 7.25;

void VerifieErreurCourbe(const Erreur& e) {
    FUZZ_VERIFIE(!e.texte().isEmpty());
    FUZZ_VERIFIE(e.texte().startsWith(QStringLiteral("Bloc binaire")) ||
                 e.texte().startsWith(QStringLiteral("Courbe de ")));
}

void Convertit(const QByteArray& reponse, const TPreambuleTBS& p) {
    static VecteurOsc valeur, valeurT;
    valeur.fill(Sentinelle);
    valeurT.fill(Sentinelle);
    int n = -1;
    try {
        n = ConvertitCourbeTBS(reponse, p, valeur, valeurT);
    } catch (const Erreur& e) {
        VerifieErreurCourbe(e);
        // Never a wrong curve: nothing written.
        FUZZ_VERIFIE(valeur[0] == Sentinelle && valeurT[0] == Sentinelle);
        return;
    }
    FUZZ_VERIFIE(n >= 0 && n <= TailleVecteur);
    FUZZ_VERIFIE(n == p.nrPt);
    for (int i = 0; i < n; ++i) {
        FUZZ_VERIFIE(std::isfinite(valeurT[i]));
        FUZZ_VERIFIE(!std::isnan(valeur[i]));
    }
    if (n < TailleVecteur) FUZZ_VERIFIE(valeur[n] == Sentinelle && valeurT[n] == Sentinelle);
}

void Preambule(const QByteArray& octets) {
    // The preamble up to the first LF, the curve's bytes after it.
    const qsizetype fin = octets.indexOf('\n');
    const QString texte = QString::fromLatin1(fin < 0 ? octets : octets.left(fin));
    TPreambuleTBS p;
    try {
        p = LitPreambuleTBS(texte);
    } catch (const Erreur& e) {
        FUZZ_VERIFIE(e.texte().startsWith(QStringLiteral("Préambule de la courbe ")));
        return;
    }
    FUZZ_VERIFIE(p.nrPt >= 0 && p.nrPt <= TailleVecteur);
    FUZZ_VERIFIE(std::isfinite(p.xIncr) && p.xIncr > 0);
    for (const double x : {p.xZero, p.yMult, p.yOff, p.yZero})
        FUZZ_VERIFIE(std::isfinite(x) && std::fabs(x) <= 1e37);
    // A well-formed block of NR_Pt points from what follows the preamble.
    const QByteArray reste = fin < 0 ? QByteArray() : octets.mid(fin + 1);
    const QByteArray compte = QByteArray::number(p.nrPt);
    QByteArray bloc = "#" + QByteArray::number(compte.size()) + compte;
    for (int i = 0; i < p.nrPt; ++i)
        bloc += reste.isEmpty() ? char(i) : reste[i % reste.size()];
    bloc += '\n';
    Convertit(bloc, p);
}

void Courbe(const QByteArray& reponse) {
    // A preamble that agrees with the count the block announces when it
    // can, so that the conversion is reached.
    TPreambuleTBS p;
    p.xIncr = 1e-6;
    p.xZero = -1.25e-3;
    p.yMult = 0.04;
    p.yOff = 12.5;
    const qsizetype diese = reponse.indexOf('#');
    if (diese >= 0 && diese + 1 < reponse.size()) {
        const int chiffres = reponse[diese + 1] - '0';
        if (chiffres >= 1 && chiffres <= 9) {
            const int n = reponse.mid(diese + 2, chiffres).toInt();
            if (n >= 0 && n <= TailleVecteur) p.nrPt = n;
            p.ptOff = n % 97;
        }
    }
    Convertit(reponse, p);
}

void Mesure(const QString& reponse) {
    const double x = LitMesureTBS(reponse);
    FUZZ_VERIFIE(std::isnan(x) || (std::isfinite(x) && std::fabs(x) <= 1e37));
}

void Identite(const QString& identite) {
    if (VarianteTBS(identite))
        FUZZ_VERIFIE(identite.section(QChar(','), 0, 0)
                         .trimmed()
                         .compare(QStringLiteral("TEKTRONIX"), Qt::CaseInsensitive) == 0);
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
        Preambule(reponse);
        break;
    case 1:
        Courbe(reponse);
        break;
    case 2:
        Mesure(QString::fromLatin1(reponse));
        break;
    default:
        Identite(QString::fromLatin1(reponse));
        break;
    }
    return 0;
}
