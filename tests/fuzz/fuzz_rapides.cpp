// The program's fast paths against their plain forms (references.h), on any
// input: the same text, bytes, doubles and errors.
// - number reading (ConvertitNombre) of the input as single bytes and as
//   UTF-8, with a point and with a comma as separator: the same value, bit
//   for bit, or the same error text;
// - number formatting (FormatGeneral, FormatGeneralOctets,
//   NombreToStrPoint and its bytes): the doubles are the input's first bytes
//   taken eight at a time, the number read from the input's text and its
//   neighbours (halfway cases), each with 4, 7, 15 and 17 digits and with a
//   count taken from the input;
// - Windows-1252 encoding of the input as UTF-8 and as UTF-16 units (lone
//   and paired surrogates);
// - reply cutting at ',' and ';', and the curve conversion of the input as a
//   curve (values, times, where it stops and why).

#include "commun.h"
#include "references.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/texte.h"
#include "scope/session.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The result of a reading: the value's bits, or the error's text.
struct TLecture {
    std::optional<double> valeur;
    QString erreur;
    bool operator==(const TLecture& autre) const {
        if (valeur.has_value() != autre.valeur.has_value()) return false;
        if (valeur) return std::memcmp(&*valeur, &*autre.valeur, sizeof(double)) == 0;
        return erreur == autre.erreur;
    }
};

template <class F> TLecture lit(F lecture) {
    try {
        return {lecture(), {}};
    } catch (const EConvertError& e) {
        return {std::nullopt, e.texte()};
    }
}

void compareLecture(const QString& texte) {
    for (const QChar sep : {QChar('.'), QChar(',')}) {
        const TLecture rapide = lit([&] { return ConvertitNombre(texte, sep); });
        const TLecture simple = lit([&] { return reference::ConvertitNombre(texte, sep); });
        FUZZ_VERIFIE(rapide == simple);
    }
}

void compareFormat(double x, int chiffres) {
    for (const QChar sep : {QChar(','), QChar(0x066B)}) {
        const QString simple = reference::FormatGeneral(x, chiffres, sep);
        FUZZ_VERIFIE(FormatGeneral(x, chiffres, sep) == simple);
    }
    char octets[FormatGeneralMaxi];
    const int n = FormatGeneralOctets(octets, x, chiffres, ',');
    FUZZ_VERIFIE(QByteArray(octets, n) ==
                 reference::FormatGeneral(x, chiffres, QChar(',')).toLatin1());
}

// NombreToStrPoint under separators that can and cannot be told from the
// text's other characters.
void comparePoint(double x) {
    for (const QChar sep : {QChar('.'), QChar(','), QChar('E'), QChar('5'), QChar('-')}) {
        FixeSeparateurDecimal(sep);
        const QString simple = reference::NombreToStrPoint(x, sep);
        FUZZ_VERIFIE(NombreToStrPoint(x) == simple);
        char octets[FormatGeneralMaxi];
        const int n = NombreToStrPointOctets(octets, x);
        FUZZ_VERIFIE(QByteArray(octets, n) == simple.toLatin1());
    }
    FixeSeparateurDecimal(QChar('.'));
}

void compareNombre(double x, int chiffresLibres) {
    for (const int chiffres : {4, 7, 15, 17, chiffresLibres})
        compareFormat(x, chiffres);
    comparePoint(x);
}

void compareDecoupe(const QString& texte) {
    for (const QChar d : {QChar(','), QChar(';')})
        FUZZ_VERIFIE(DecoupeReponse(texte, d) == reference::DecoupeReponse(texte, d));
}

// Where a conversion stopped: the samples written, and the error's kind and
// text.
struct TConversion {
    VecteurOsc* valeur;
    VecteurOsc* valeurT;
    int genre = 0; // 0 none, 1 Erreur, 2 EConvertError
    QString texte;
};

// The vectors are made once: filling them is the cost that matters.
VecteurOsc* Vecteur(int k) {
    static VecteurOsc* const vecteurs[4] = {new VecteurOsc, new VecteurOsc, new VecteurOsc,
                                            new VecteurOsc};
    return vecteurs[k];
}

template <class F> void convertit(TConversion& c, F conversion, int points) {
    std::fill(c.valeur->data(), c.valeur->data() + points, -7.0);
    std::fill(c.valeurT->data(), c.valeurT->data() + points, -7.0);
    try {
        conversion(*c.valeur, *c.valeurT);
    } catch (const EConvertError& e) {
        c.genre = 2;
        c.texte = e.texte();
    } catch (const Erreur& e) {
        c.genre = 1;
        c.texte = e.texte();
    }
}

void compareCourbe(const QString& texte, int points) {
    for (const QChar sep : {QChar('.'), QChar(',')}) {
        TConversion rapide{Vecteur(0), Vecteur(1)}, simple{Vecteur(2), Vecteur(3)};
        convertit(
            rapide,
            [&](VecteurOsc& v, VecteurOsc& t) {
                ConvertitCourbe(texte, points, 1250, 1e-6, 0.5, 0.04, -1.0, sep, v, t);
            },
            points);
        convertit(
            simple,
            [&](VecteurOsc& v, VecteurOsc& t) {
                reference::ConvertitCourbe(texte, points, 1250, 1e-6, 0.5, 0.04, -1.0, sep, v, t);
            },
            points);
        FUZZ_VERIFIE(rapide.genre == simple.genre);
        // The error texts of a short curve are not logged; a bad item's is.
        if (rapide.genre == 2) FUZZ_VERIFIE(rapide.texte == simple.texte);
        const size_t octets = sizeof(double) * static_cast<size_t>(points);
        FUZZ_VERIFIE(std::memcmp(rapide.valeur->data(), simple.valeur->data(), octets) == 0);
        FUZZ_VERIFIE(std::memcmp(rapide.valeurT->data(), simple.valeurT->data(), octets) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    const QString latin1 = TexteLatin1(data, taille);
    const QString utf8 = QString::fromUtf8(Octets(data, taille));
    QString utf16;
    for (size_t i = 0; i + 1 < taille; i += 2)
        utf16 += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    compareLecture(latin1);
    if (utf8 != latin1) compareLecture(utf8);

    const int chiffresLibres = taille > 0 ? int(data[0] % 34) - 1 : 7;
    // The first 8 doubles: a long input spends its time elsewhere.
    for (size_t i = 0; i + 8 <= taille && i < 8 * 8; i += 8) {
        double x;
        std::memcpy(&x, data + i, sizeof x);
        compareNombre(x, chiffresLibres);
    }
    // The input's text as a number, and the doubles on each side of it:
    // decimal texts land on and next to halfway points.
    const QByteArray octets = latin1.trimmed().toLatin1();
    double lu = 0;
    const auto r = std::from_chars(octets.constData(), octets.constData() + octets.size(), lu);
    if (r.ec == std::errc() && r.ptr != octets.constData()) {
        double x = lu;
        for (int k = 0; k < 3; ++k)
            x = std::nextafter(x, -INFINITY);
        for (int k = 0; k < 7; ++k, x = std::nextafter(x, INFINITY))
            compareNombre(x, chiffresLibres);
    }

    FUZZ_VERIFIE(VersWindows1252(utf8) == reference::VersWindows1252(utf8));
    FUZZ_VERIFIE(VersWindows1252(utf16) == reference::VersWindows1252(utf16));
    QByteArray ajout("avant");
    AjouteWindows1252(ajout, utf16);
    FUZZ_VERIFIE(ajout == "avant" + reference::VersWindows1252(utf16));

    compareDecoupe(latin1);
    compareDecoupe(utf16);
    const int points = taille > 1 ? int(data[1]) * 20 : 0;
    compareCourbe(latin1, std::min(points, TailleVecteur));
    return 0;
}
