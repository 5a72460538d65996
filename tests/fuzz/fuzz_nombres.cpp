// Numbers read from the instrument and typed by the user: ConvertitNombre,
// LitNombrePoint, LitNombre and LitEntier on any text, with a point and with a
// comma as the user's separator. The input is the text, read as single bytes
// (an instrument reply) and as UTF-8 (a typed value).
//
// Rules checked besides crashes and undefined behaviour:
// - a number read is finite and is the value of its digits, whatever the
//   process locale (compared with std::from_chars, which ignores it);
// - 17 significant digits written by FormatGeneral read back as the same value;
// - an instrument number without a comma reads the same under both separators;
// - a typed number with at most one point or comma reads the same under both;
// - an integer read by LitEntier reads as the same number by ConvertitNombre.

#include "commun.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "scope/session.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

template <class F> std::optional<double> essaie(F lit) {
    try {
        return lit();
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// The value of a text that ConvertitNombre accepted with separator `sep`,
// read without the C library's locale.
void verifieValeur(const QString& texte, QChar sep, double v) {
    FUZZ_VERIFIE(std::isfinite(v));
    std::string s;
    for (const QChar c : texte.trimmed()) {
        if (c == QChar(' ') || c == QChar('+')) continue;
        s.push_back(c == sep ? '.' : static_cast<char>(c.unicode()));
    }
    double attendu = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), attendu);
    FUZZ_VERIFIE(r.ptr == s.data() + s.size());
    if (r.ec == std::errc::result_out_of_range)
        FUZZ_VERIFIE(std::fabs(v) < DBL_MIN); // below the normal range
    else
        FUZZ_VERIFIE(r.ec == std::errc() && attendu == v);

    const QString ecrit = FormatGeneral(v, 17, sep);
    const std::optional<double> relu = essaie([&] { return ConvertitNombre(ecrit, sep); });
    FUZZ_VERIFIE(relu && *relu == v);
}

void verifie(const QString& texte) {
    std::optional<double> point[2], tape[2];
    const QChar separateurs[2] = {QChar('.'), QChar(',')};
    for (int k = 0; k < 2; ++k) {
        const QChar sep = separateurs[k];
        FixeSeparateurDecimal(sep);
        if (const auto v = essaie([&] { return ConvertitNombre(texte, sep); }))
            verifieValeur(texte, sep, *v);
        point[k] = essaie([&] { return LitNombrePoint(texte); });
        tape[k] = essaie([&] { return LitNombre(texte); });
    }
    FixeSeparateurDecimal(QChar('.'));
    if (!texte.contains(QChar(','))) FUZZ_VERIFIE(point[0] == point[1]);
    if (texte.count(QChar('.')) + texte.count(QChar(',')) <= 1) FUZZ_VERIFIE(tape[0] == tape[1]);

    try {
        const int n = LitEntier(texte);
        const std::optional<double> v = essaie([&] { return ConvertitNombre(texte, QChar('.')); });
        FUZZ_VERIFIE(v && *v == n);
    } catch (const EConvertError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    const QString latin1 = TexteLatin1(data, taille);
    verifie(latin1);
    const QString utf8 = QString::fromUtf8(Octets(data, taille));
    if (utf8 != latin1) verifie(utf8);
    return 0;
}
