#include "data/nombres.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

QString FormatGeneral(double x, int chiffres, QChar separateur) {
    if (std::isnan(x)) return std::signbit(x) ? QStringLiteral("-NAN") : QStringLiteral("NAN");
    if (std::isinf(x)) return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (x == 0) return QStringLiteral("0");
    if (chiffres < 1) chiffres = 1;
    if (chiffres > 30) chiffres = 30;

    // Digits and exponent of |x| = 0.d1d2... x 10^exposant.
    const auto chiffresDe = [](const char* debut, const char* fin, std::string& digits,
                               int& exposant) {
        digits.clear();
        const char* p = debut;
        for (; p < fin && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits.push_back(*p);
        exposant = std::atoi(std::string(p + 1, fin).c_str()) + 1;
    };
    char tampon[80];
    std::string digits;
    int exposant = 0;
    std::string garde;
    // The shortest text that reads back as x: when it has no more digits
    // than asked, it is the rounded result (x lies within half a unit of
    // the last binary place of it, far inside the rounding interval). Not
    // for a subnormal x, whose last binary place may be wider than that.
    auto ecrit =
        std::to_chars(tampon, tampon + sizeof tampon, std::fabs(x), std::chars_format::scientific);
    chiffresDe(tampon, ecrit.ptr, digits, exposant);
    if (std::isnormal(x) && static_cast<int>(digits.size()) <= chiffres) {
        garde = digits;
    } else {
        // The exact decimal expansion; 40 significant digits are enough to
        // decide the rounding at digit `chiffres` + 1: any carry from further
        // digits only happens when that digit is already a 9.
        ecrit = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(x),
                              std::chars_format::scientific, 39);
        chiffresDe(tampon, ecrit.ptr, digits, exposant);
        garde = digits.substr(0, static_cast<size_t>(chiffres));
        if (digits[static_cast<size_t>(chiffres)] >= '5') {
            int i = chiffres - 1;
            while (i >= 0 && garde[static_cast<size_t>(i)] == '9') {
                garde[static_cast<size_t>(i)] = '0';
                --i;
            }
            if (i < 0) {
                garde.insert(garde.begin(), '1');
                garde.pop_back();
                ++exposant;
            } else {
                ++garde[static_cast<size_t>(i)];
            }
        }
    }
    while (garde.size() > 1 && garde.back() == '0')
        garde.pop_back();
    const int n = static_cast<int>(garde.size());

    QString r;
    if (x < 0) r += QChar('-');
    if (exposant >= -3 && exposant <= chiffres) {
        if (exposant <= 0) {
            r += QChar('0');
            r += separateur;
            r += QString(-exposant, QChar('0'));
            r += QString::fromLatin1(garde.data(), n);
        } else {
            for (int i = 0; i < exposant; ++i)
                r += QChar(i < n ? garde[static_cast<size_t>(i)] : '0');
            if (n > exposant) {
                r += separateur;
                r += QString::fromLatin1(garde.data() + exposant, n - exposant);
            }
        }
    } else {
        r += QChar(garde[0]);
        if (n > 1) {
            r += separateur;
            r += QString::fromLatin1(garde.data() + 1, n - 1);
        }
        r += QChar('E');
        r += QString::number(exposant - 1);
    }
    return r;
}

QString FloatToStr(double x) {
    return FormatGeneral(x, 15, SeparateurDecimal());
}

double ConvertitNombre(const QString& texte, QChar separateur) {
    const auto echec = [&texte]() {
        return EConvertError(
            QStringLiteral("'%1' n'est pas une valeur numérique correcte").arg(texte));
    };
    // The number rewritten with a point, without a "+" sign, for from_chars:
    // the conversion never depends on the process locale.
    std::string c;
    c.reserve(static_cast<size_t>(texte.size()));
    qsizetype i = 0;
    const qsizetype n = texte.size();
    // Only spaces may surround the number, as in the locale conversion.
    const auto blanc = [](QChar ch) { return ch == QChar(' '); };
    const auto chiffre = [](QChar ch) { return ch >= QChar('0') && ch <= QChar('9'); };
    while (i < n && blanc(texte[i]))
        ++i;
    bool negatif = false;
    if (i < n && (texte[i] == QChar('+') || texte[i] == QChar('-'))) negatif = texte[i++] == '-';
    if (negatif) c.push_back('-');
    int nbChiffres = 0;
    bool separateurVu = false;
    // Decimal magnitude of the mantissa's first significant digit, to tell
    // an overflow from an underflow when the value is out of range.
    qint64 ordre = 0;
    bool significatif = false;
    for (; i < n; ++i) {
        if (chiffre(texte[i])) {
            c.push_back(static_cast<char>(texte[i].unicode()));
            ++nbChiffres;
            if (texte[i] != QChar('0')) significatif = true;
            if (!separateurVu && significatif) ++ordre;
            if (separateurVu && !significatif) --ordre;
        } else if (texte[i] == separateur && !separateurVu) {
            c.push_back('.');
            separateurVu = true;
        } else {
            break;
        }
    }
    if (nbChiffres == 0) throw echec();
    qint64 exposant = 0;
    if (i < n && (texte[i] == QChar('E') || texte[i] == QChar('e'))) {
        c.push_back('e');
        ++i;
        bool exposantNegatif = false;
        if (i < n && (texte[i] == QChar('+') || texte[i] == QChar('-'))) {
            exposantNegatif = texte[i] == QChar('-');
            c.push_back(static_cast<char>(texte[i++].unicode()));
        }
        int nbExposant = 0;
        while (i < n && chiffre(texte[i])) {
            if (exposant < 1000000000) exposant = exposant * 10 + (texte[i].unicode() - '0');
            c.push_back(static_cast<char>(texte[i++].unicode()));
            ++nbExposant;
        }
        if (nbExposant == 0) throw echec();
        if (exposantNegatif) exposant = -exposant;
    }
    while (i < n && blanc(texte[i]))
        ++i;
    if (i != n) throw echec();
    double v = 0;
    const auto r = std::from_chars(c.data(), c.data() + c.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small to be told from zero reads as zero; too large is an error.
        if (!significatif || ordre + exposant <= 0) return negatif ? -0.0 : 0.0;
        throw echec();
    }
    if (r.ec != std::errc() || r.ptr != c.data() + c.size() || std::isinf(v)) throw echec();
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
    QString r = FormatGeneral(x, 7, SeparateurDecimal());
    const QChar sep = SeparateurDecimal();
    if (sep != QChar('.')) {
        const qsizetype k = r.indexOf(sep);
        if (k >= 0) r[k] = QChar('.');
    }
    return r;
}

QString FormatPrefixeChiffres(const QString& unite, double x, int chiffres, bool echelle) {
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
        texte = FormatGeneral(m, chiffres, SeparateurDecimal());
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
        throw EInvalidOp(QStringLiteral("Opération en virgule flottante incorrecte"));
    double t;
    if (x == 0) {
        t = y >= 0 ? M_PI / 2 : -M_PI / 2;
    } else {
        t = std::atan(y / x);
        if (x < 0) t += (y >= 0) ? M_PI : -M_PI;
    }
    return AngleDegre ? t * 57.29577951308232 : t;
}
