#include "sim/scpi.h"

#include "data/mesurestds.h"

#include <charconv>
#include <cmath>

QString Nr3(double x, int chiffres) {
    if (!std::isfinite(x)) return QStringLiteral("9.9E37");
    if (x == 0.0) return QStringLiteral("0.0E0");
    if (chiffres < 1) chiffres = 1;
    if (chiffres > 17) chiffres = 17;
    // to_chars, not printf: the reply is the same whatever the process locale.
    char tampon[64];
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::scientific,
                                   chiffres - 1)
                         .ptr;
    const QString brut = QString::fromLatin1(tampon, fin - tampon);
    const qsizetype e = brut.indexOf(QLatin1Char('e'));
    QString mantisse = brut.left(e);
    const int exposant = brut.mid(e + 1).toInt();
    if (!mantisse.contains(QLatin1Char('.'))) mantisse += QLatin1String(".0");
    while (mantisse.endsWith(QLatin1Char('0')) && !mantisse.endsWith(QLatin1String(".0")))
        mantisse.chop(1);
    return mantisse + QLatin1Char('E') + QString::number(exposant);
}

QStringList DecoupeHorsGuillemets(const QString& texte, QChar separateur) {
    QStringList morceaux;
    QString courant;
    bool entreGuillemets = false;
    for (const QChar c : texte) {
        if (c == QLatin1Char('"'))
            entreGuillemets = !entreGuillemets; // a doubled quote toggles twice
        if (c == separateur && !entreGuillemets) {
            morceaux << courant;
            courant.clear();
        } else {
            courant += c;
        }
    }
    morceaux << courant;
    return morceaux;
}

namespace {

// Splits a model into its word and its suffix kind.
struct Modele {
    QString mot;        // "MEASUrement"
    bool canal = false; // "<n>"
    bool un = false;    // "[1]"
};

Modele LitModele(const QString& modele) {
    Modele m;
    m.mot = modele;
    if (m.mot.endsWith(QLatin1String("<n>"))) {
        m.canal = true;
        m.mot.chop(3);
    } else if (m.mot.endsWith(QLatin1String("[1]"))) {
        m.un = true;
        m.mot.chop(3);
    }
    return m;
}

QString PartieCourte(const QString& mot) {
    QString court;
    for (const QChar c : mot) {
        if (c.isLower()) break;
        court += c;
    }
    return court;
}

} // namespace

bool NoeudCorrespond(const QString& mot, const QString& modele, int* numero) {
    const Modele m = LitModele(modele);
    QString texte = mot.toUpper();
    if (m.canal) {
        if (texte.size() < 2 || !texte.back().isDigit()) return false;
        const int n = texte.back().digitValue();
        texte.chop(1);
        if (n < 1 || n > 2 || (!texte.isEmpty() && texte.back().isDigit())) return false;
        if (numero) *numero = n;
    } else if (m.un && texte.endsWith(QLatin1Char('1'))) {
        texte.chop(1);
    }
    return MnemoniqueCorrespond(texte, m.mot);
}

QString NomNoeud(const QString& modele, bool longue, int numero) {
    const Modele m = LitModele(modele);
    QString nom = longue ? m.mot.toUpper() : PartieCourte(m.mot);
    if (m.canal) nom += QString::number(numero);
    return nom;
}

std::optional<bool> LitBooleen(const QString& texte) {
    const QString t = texte.trimmed().toUpper();
    if (t == QLatin1String("ON")) return true;
    if (t == QLatin1String("OFF")) return false;
    bool ok = false;
    const double x = t.toDouble(&ok);
    if (!ok || !std::isfinite(x)) return std::nullopt;
    return std::round(x) != 0.0;
}

std::optional<double> LitReel(const QString& texte) {
    bool ok = false;
    const double x = texte.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(x)) return std::nullopt;
    return x;
}

std::optional<int> LitEntierArgument(const QString& texte) {
    const std::optional<double> x = LitReel(texte);
    if (!x || std::fabs(*x) > 1e9) return std::nullopt;
    return static_cast<int>(std::lround(*x));
}

std::optional<int> LitVoieArgument(const QString& texte, const QString& modele) {
    int n = 0;
    if (NoeudCorrespond(texte.trimmed(), modele, &n)) return n;
    return std::nullopt;
}
