#include "data/nombres.h"

#include "data/tr.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

bool AngleDegre = true;

const QChar Prefixes[19] = {QChar(' '), QChar('y'), QChar('z'),    QChar('a'), QChar('f'),
                            QChar('p'), QChar('n'), QChar(0x00B5), QChar('m'), QChar(' '),
                            QChar('k'), QChar('M'), QChar('G'),    QChar('T'), QChar('P'),
                            QChar('E'), QChar('Z'), QChar('Y'),    QChar(' ')};

namespace {

QChar& separateurCourant() {
    static QChar sep = [] {
        const QString point = QLocale::system().decimalPoint();
        return point.isEmpty() ? QChar('.') : point.at(0);
    }();
    return sep;
}

} // namespace

QChar SeparateurDecimal() {
    return separateurCourant();
}

void FixeSeparateurDecimal(QChar separateur) {
    separateurCourant() = separateur;
}

namespace {

// The digits of |x| (finite, non-zero) rounded to `chiffres` significant
// digits, a first dropped digit of 5 or more rounding away from zero, on the
// exact binary value; trailing zeros removed. `exposant` is E in
// |x| = 0.d1d2... x 10^E. Returns the number of digits (1..chiffres).
int ChiffresArrondis(double x, int chiffres, char* garde, int& exposant) {
    const double ax = std::fabs(x);
    char tampon[80];
    // Digits and exponent of a scientific text "d.ddde-05" from to_chars.
    const auto lit = [&tampon](const char* fin, char* digits, int& e) {
        int n = 0;
        const char* p = tampon;
        for (; p < fin && *p != 'e'; ++p)
            if (*p != '.') digits[n++] = *p;
        ++p; // 'e'
        const bool negatif = *p == '-';
        ++p; // sign
        int v = 0;
        for (; p < fin; ++p)
            v = v * 10 + (*p - '0');
        e = (negatif ? -v : v) + 1;
        return n;
    };
    // The shortest text that reads back as x. With no more digits than
    // asked, it is the rounded result (x lies within half a unit of the last
    // binary place of it, far inside the rounding interval). With at least
    // two digits more, no halfway point between two results lies between x
    // and it (such a point, having chiffres + 1 digits, would read back as x
    // and be shorter), so rounding its digits rounds x. Exactly one digit
    // more, or a subnormal x whose last binary place may be wider than the
    // rounding unit: the exact expansion below decides.
    char digits[48];
    auto fin = std::to_chars(tampon, tampon + sizeof tampon, ax, std::chars_format::scientific).ptr;
    int n = lit(fin, digits, exposant);
    const bool normal = std::isnormal(x);
    if (!normal || n == chiffres + 1) {
        // The exact decimal expansion; 40 significant digits are enough to
        // decide the rounding at digit `chiffres` + 1: any carry from further
        // digits only happens when that digit is already a 9.
        fin = std::to_chars(tampon, tampon + sizeof tampon, ax, std::chars_format::scientific, 39)
                  .ptr;
        n = lit(fin, digits, exposant);
    }
    if (normal && n <= chiffres) {
        std::memcpy(garde, digits, static_cast<size_t>(n));
    } else {
        n = chiffres;
        std::memcpy(garde, digits, static_cast<size_t>(n));
        if (digits[chiffres] >= '5') {
            int i = chiffres - 1;
            while (i >= 0 && garde[i] == '9') {
                garde[i] = '0';
                --i;
            }
            if (i < 0) {
                garde[0] = '1';
                for (int k = 1; k < n; ++k)
                    garde[k] = '0';
                ++exposant;
            } else {
                ++garde[i];
            }
        }
    }
    while (n > 1 && garde[n - 1] == '0')
        --n;
    return n;
}

// The general format written into `r` (room for FormatGeneralMaxi
// characters of type C); returns the length.
template <class C> int EcritGeneral(C* r, double x, int chiffres, C separateur) {
    const auto copie = [r](const char* texte) {
        int n = 0;
        for (; texte[n]; ++n)
            r[n] = static_cast<C>(texte[n]);
        return n;
    };
    if (std::isnan(x)) return copie(std::signbit(x) ? "-NAN" : "NAN");
    if (std::isinf(x)) return copie(x < 0 ? "-INF" : "INF");
    if (x == 0) return copie("0");
    if (chiffres < 1) chiffres = 1;
    if (chiffres > 30) chiffres = 30;
    char garde[48];
    int exposant = 0;
    const int n = ChiffresArrondis(x, chiffres, garde, exposant);

    int k = 0;
    if (x < 0) r[k++] = C('-');
    if (exposant >= -3 && exposant <= chiffres) {
        if (exposant <= 0) {
            r[k++] = C('0');
            r[k++] = separateur;
            for (int i = 0; i < -exposant; ++i)
                r[k++] = C('0');
            for (int i = 0; i < n; ++i)
                r[k++] = C(garde[i]);
        } else {
            for (int i = 0; i < exposant; ++i)
                r[k++] = C(i < n ? garde[i] : '0');
            if (n > exposant) {
                r[k++] = separateur;
                for (int i = exposant; i < n; ++i)
                    r[k++] = C(garde[i]);
            }
        }
    } else {
        r[k++] = C(garde[0]);
        if (n > 1) {
            r[k++] = separateur;
            for (int i = 1; i < n; ++i)
                r[k++] = C(garde[i]);
        }
        r[k++] = C('E');
        int e = exposant - 1;
        if (e < 0) {
            r[k++] = C('-');
            e = -e;
        }
        char chiffresE[12];
        int m = 0;
        do {
            chiffresE[m++] = static_cast<char>('0' + e % 10);
            e /= 10;
        } while (e > 0);
        while (m > 0)
            r[k++] = C(chiffresE[--m]);
    }
    return k;
}

// Whether a separator can be told from every other character of the
// general format (digits, sign, exponent, NAN, INF).
bool SeparateurDistinct(char16_t c) {
    return !((c >= u'0' && c <= u'9') || c == u'-' || c == u'E' || c == u'N' || c == u'A' ||
             c == u'I' || c == u'F');
}

} // namespace

QString FormatGeneral(double x, int chiffres, QChar separateur) {
    char16_t tampon[FormatGeneralMaxi];
    const int n = EcritGeneral<char16_t>(tampon, x, chiffres, separateur.unicode());
    return QString(reinterpret_cast<const QChar*>(tampon), n);
}

int FormatGeneralOctets(char* sortie, double x, int chiffres, char separateur) {
    return EcritGeneral<char>(sortie, x, chiffres, separateur);
}

int NombreToStrPointOctets(char* sortie, double x) {
    const QChar sep = SeparateurDecimal();
    if (sep == QChar('.') || SeparateurDistinct(sep.unicode()))
        return EcritGeneral<char>(sortie, x, 7, '.');
    // A separator that may also be a digit or a letter of the text: the
    // replacement of its first occurrence, as NombreToStrPoint does it.
    const QString texte = NombreToStrPoint(x);
    for (qsizetype i = 0; i < texte.size(); ++i)
        sortie[i] = static_cast<char>(texte[i].unicode());
    return static_cast<int>(texte.size());
}

QString FloatToStr(double x) {
    return FormatGeneral(x, 15, SeparateurDecimal());
}

double ConvertitNombre(QStringView texte, QChar separateur) {
    const auto echec = [&texte]() {
        return EConvertError(
            Ondaxis::tr("'%1' n'est pas une valeur numérique correcte").arg(texte));
    };
    const qsizetype n = texte.size();
    const char16_t* t = texte.utf16();
    const char16_t sep = separateur.unicode();
    // The number rewritten with a point, without a "+" sign, for from_chars:
    // the conversion never depends on the process locale. It is never longer
    // than the text; a short one stays on the stack.
    char pile[64];
    std::string tas;
    char* c = pile;
    if (n > qsizetype(sizeof pile)) {
        tas.resize(static_cast<size_t>(n));
        c = tas.data();
    }
    size_t k = 0;
    qsizetype i = 0;
    // Only spaces may surround the number, as in the locale conversion.
    const auto chiffre = [](char16_t ch) { return ch >= u'0' && ch <= u'9'; };
    while (i < n && t[i] == u' ')
        ++i;
    bool negatif = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) negatif = t[i++] == u'-';
    if (negatif) c[k++] = '-';
    int nbChiffres = 0;
    bool separateurVu = false;
    // Decimal magnitude of the mantissa's first significant digit, to tell
    // an overflow from an underflow when the value is out of range.
    qint64 ordre = 0;
    bool significatif = false;
    // The digits as an integer, while there are few enough to be exact.
    quint64 entier = 0;
    for (; i < n; ++i) {
        const char16_t ch = t[i];
        if (chiffre(ch)) {
            c[k++] = static_cast<char>(ch);
            ++nbChiffres;
            entier = entier * 10 + (ch - u'0');
            if (ch != u'0') significatif = true;
            if (!separateurVu && significatif) ++ordre;
            if (separateurVu && !significatif) --ordre;
            if (nbChiffres > 15) entier = 0;
        } else if (ch == sep && !separateurVu) {
            c[k++] = '.';
            separateurVu = true;
        } else {
            break;
        }
    }
    if (nbChiffres == 0) throw echec();
    qint64 exposant = 0;
    bool avecExposant = false;
    if (i < n && (t[i] == u'E' || t[i] == u'e')) {
        avecExposant = true;
        c[k++] = 'e';
        ++i;
        bool exposantNegatif = false;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            exposantNegatif = t[i] == u'-';
            c[k++] = static_cast<char>(t[i++]);
        }
        int nbExposant = 0;
        while (i < n && chiffre(t[i])) {
            if (exposant < 1000000000) exposant = exposant * 10 + (t[i] - u'0');
            c[k++] = static_cast<char>(t[i++]);
            ++nbExposant;
        }
        if (nbExposant == 0) throw echec();
        if (exposantNegatif) exposant = -exposant;
    }
    while (i < n && t[i] == u' ')
        ++i;
    if (i != n) throw echec();
    // A whole number of at most 15 digits is exact as a double: the value
    // from_chars would give.
    if (!separateurVu && !avecExposant && nbChiffres <= 15) {
        const double v = static_cast<double>(entier);
        return negatif ? -v : v;
    }
    double v = 0;
    const auto r = std::from_chars(c, c + k, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small to be told from zero reads as zero; too large is an error.
        if (!significatif || ordre + exposant <= 0) return negatif ? -0.0 : 0.0;
        throw echec();
    }
    if (r.ec != std::errc() || r.ptr != c + k || std::isinf(v)) throw echec();
    return v;
}

double LitNombre(const QString& texte) {
    QString copie = texte;
    const QChar sep = SeparateurDecimal();
    if (sep != QChar('.')) {
        const qsizetype k = copie.indexOf(QChar('.'));
        if (k >= 0) copie[k] = sep;
    } else {
        const qsizetype k = copie.indexOf(QChar(','));
        if (k >= 0) copie[k] = QChar('.');
    }
    return ConvertitNombre(copie, sep);
}

QString NombreToStrPoint(double x) {
    const QChar sep = SeparateurDecimal();
    if (sep == QChar('.') || SeparateurDistinct(sep.unicode()))
        return FormatGeneral(x, 7, QChar('.'));
    QString r = FormatGeneral(x, 7, sep);
    const qsizetype k = r.indexOf(sep);
    if (k >= 0) r[k] = QChar('.');
    return r;
}

QString FormatPrefixeChiffres(const QString& unite, double x, int chiffres, bool echelle) {
    return FormatPrefixeChiffres(unite, x, chiffres, echelle, SeparateurDecimal());
}

QString FormatPrefixeChiffres(const QString& unite, double x, int chiffres, bool echelle,
                              QChar separateur) {
    if (std::isnan(x)) return QStringLiteral("erreur");
    const bool negatif = x < 0;
    double m = std::fabs(x);
    int i = PrefixeAucun;
    if (echelle) {
        while (m >= 999 && i < 18) {
            m /= 1000;
            ++i;
        }
        while (m < 0.999 && i > 0) {
            m *= 1000;
            --i;
        }
    }
    QString texte;
    if (i == 0 || i == 18) {
        texte = QStringLiteral("0 ");
    } else {
        texte = FormatGeneral(m, chiffres, separateur);
        if (negatif) texte.prepend(QChar('-'));
        texte += QChar(' ');
        if (i != PrefixeAucun) texte += Prefixes[i];
    }
    return texte + unite;
}

QString FormatPrefixe(const QString& unite, double x) {
    return FormatPrefixeChiffres(unite, x, 7);
}

double Plancher(double x) {
    if (std::isnan(x)) return x;
    const double t = std::trunc(x);
    return (x < 0 && t != x) ? t - 1 : t;
}

double Angle(double y, double x) {
    if (x == 0 && y == 0)
        throw EInvalidOp(Ondaxis::tr("Opération en virgule flottante incorrecte"));
    double t;
    if (x == 0) {
        t = y >= 0 ? M_PI / 2 : -M_PI / 2;
    } else {
        t = std::atan(y / x);
        if (x < 0) t += (y >= 0) ? M_PI : -M_PI;
    }
    return AngleDegre ? t * 57.29577951308232 : t;
}

double Decade(double x) {
    return std::pow(10.0, Plancher(std::log10(std::fabs(x))));
}

double ChiffreDeTete(double x, double decade) {
    return std::floor(std::fabs(x) / decade * (1 + 1e-12));
}
