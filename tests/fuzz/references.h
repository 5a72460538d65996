#pragma once
// The plain forms of the paths that the program runs fast: the general
// number format, number reading, Windows-1252 encoding, reply cutting and
// curve conversion, written the simple way (one character at a time, a copy
// per item, the exact decimal expansion for every rounding). The fuzz
// harness and the tests compare the program's results with these, byte for
// byte and bit for bit.

#include "data/erreurs.h"
#include "data/voies.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace reference {

inline QString FormatGeneral(double x, int chiffres, QChar separateur) {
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

// Reading with the given separator only; throws EConvertError.
inline double ConvertitNombre(const QString& texte, QChar separateur) {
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

// The general format with 7 digits and a point: formatted with the locale
// separator `sep`, whose first occurrence then becomes a point.
inline QString NombreToStrPoint(double x, QChar sep) {
    QString r = FormatGeneral(x, 7, sep);
    if (sep != QChar('.')) {
        const qsizetype k = r.indexOf(sep);
        if (k >= 0) r[k] = QChar('.');
    }
    return r;
}

// Code points of bytes 0x80..0x9F; 0 where the byte is undefined.
constexpr char16_t Haut1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

inline char VersOctet(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        const char32_t point = Haut1252[i] ? Haut1252[i] : char32_t(0x80 + i);
        if (point == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Every character through its full code point.
inline QByteArray VersWindows1252(const QString& texte) {
    QByteArray r;
    for (const char32_t c : texte.toUcs4())
        r.append(VersOctet(c));
    return r;
}

inline bool blanc(QChar c) {
    return c.unicode() <= 0x20;
}

inline QStringList DecoupeReponse(const QString& texte, QChar delimiteur) {
    QStringList items;
    const qsizetype n = texte.size();
    qsizetype i = 0;
    while (i < n && blanc(texte[i]))
        ++i;
    while (i < n) {
        QString item;
        if (texte[i] == QChar('"')) {
            ++i;
            while (i < n) {
                if (texte[i] == QChar('"')) {
                    if (i + 1 < n && texte[i + 1] == QChar('"')) {
                        item += QChar('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += texte[i++];
            }
        } else {
            const qsizetype debut = i;
            while (i < n && !blanc(texte[i]) && texte[i] != delimiteur)
                ++i;
            item = texte.mid(debut, i - debut);
        }
        items.append(item);
        while (i < n && blanc(texte[i]))
            ++i;
        if (i < n && texte[i] == delimiteur) {
            if (i + 1 == n) items.append(QString());
            ++i;
            while (i < n && blanc(texte[i]))
                ++i;
        }
    }
    return items;
}

// The curve conversion with a copy of every item. Throws Erreur for a curve
// shorter than nbrePoints items, EConvertError for an item that does not read.
inline void ConvertitCourbe(const QString& texte, int nbrePoints, int declenchement, double xInc,
                            double offset, double echelle, double zero, QChar sep,
                            VecteurOsc& valeur, VecteurOsc& valeurT) {
    const QStringList courbe = DecoupeReponse(texte, QChar(','));
    for (int i = 0; i < nbrePoints; ++i) {
        valeurT[i] = (double(i) - double(declenchement)) * xInc;
        if (i >= courbe.size())
            throw Erreur(QStringLiteral("courbe de %1 points").arg(courbe.size()));
        const double niveau = ConvertitNombre(courbe[i], sep);
        valeur[i] = (niveau - offset) * echelle + zero;
    }
}

} // namespace reference
