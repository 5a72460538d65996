#include "scope/reponses.h"

#include "data/erreurs.h"
#include "data/nombres.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// A curve item: a whole number of a few digits read on the spot, exact as
// ConvertitNombre reads it; anything else through ConvertitNombre.
double Niveau(QStringView item, QChar separateur) {
    const qsizetype n = item.size();
    const char16_t* t = item.utf16();
    qsizetype i = 0;
    const bool negatif = n > 0 && t[0] == u'-';
    if (n > 0 && (t[0] == u'-' || t[0] == u'+')) i = 1;
    if (i < n && n - i <= 15) {
        qint64 v = 0;
        for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i)
            v = v * 10 + (t[i] - u'0');
        if (i == n) return negatif ? -double(v) : double(v);
    }
    return ConvertitNombre(item, separateur);
}

} // namespace

TCurseurReponse::TCurseurReponse(QStringView texte, QChar delimiteur)
    : texte_(texte), delimiteur_(delimiteur.unicode()) {
    passeBlancs();
}

void TCurseurReponse::passeBlancs() {
    const char16_t* t = texte_.utf16();
    while (i_ < texte_.size() && t[i_] <= 0x20)
        ++i_;
}

bool TCurseurReponse::Suivant(QStringView& item) {
    if (videFinal_) {
        // A delimiter at the very end: an empty last item.
        videFinal_ = false;
        item = QStringView();
        return true;
    }
    const qsizetype n = texte_.size();
    if (i_ >= n) return false;
    const char16_t* t = texte_.utf16();
    if (t[i_] == u'"') {
        // Runs to the matching closing quote, a doubled quote standing for one.
        ++i_;
        guillemets_.clear();
        while (i_ < n) {
            if (t[i_] == u'"') {
                if (i_ + 1 < n && t[i_ + 1] == u'"') {
                    guillemets_ += QChar('"');
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            guillemets_ += QChar(t[i_++]);
        }
        item = guillemets_;
    } else {
        const qsizetype debut = i_;
        while (i_ < n && t[i_] > 0x20 && t[i_] != delimiteur_)
            ++i_;
        item = texte_.sliced(debut, i_ - debut);
    }
    passeBlancs();
    if (i_ < n && t[i_] == delimiteur_) {
        if (i_ + 1 == n) videFinal_ = true;
        ++i_;
        passeBlancs();
    }
    return true;
}

QStringList DecoupeReponse(const QString& texte, QChar delimiteur) {
    QStringList items;
    TCurseurReponse curseur(texte, delimiteur);
    QStringView item;
    while (curseur.Suivant(item))
        items.append(item.toString());
    return items;
}

void ConvertitCourbe(QStringView courbe, int nbrePoints, int declenchement, double xInc,
                     double offset, double echelle, double zero, QChar separateur,
                     VecteurOsc& valeur, VecteurOsc& valeurT) {
    TCurseurReponse curseur(courbe, QChar(','));
    QStringView item;
    for (int i = 0; i < nbrePoints; ++i) {
        valeurT[i] = (double(i) - double(declenchement)) * xInc;
        if (!curseur.Suivant(item)) {
            // All the items were taken: there are i of them.
            throw Erreur(QStringLiteral("courbe de %1 points").arg(i));
        }
        valeur[i] = (Niveau(item, separateur) - offset) * echelle + zero;
    }
}

double LitNombrePoint(const QString& texte) {
    QString copie = texte;
    const QChar sep = SeparateurDecimal();
    if (sep != QChar('.')) {
        const qsizetype k = copie.indexOf(QChar('.'));
        if (k >= 0) copie[k] = sep;
    }
    return ConvertitNombre(copie, sep);
}

int LitEntier(const QString& texte) {
    const auto echec = [&texte]() {
        return EConvertError(
            QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte));
    };
    qsizetype i = 0;
    const qsizetype n = texte.size();
    bool negatif = false;
    if (i < n && (texte[i] == QChar('+') || texte[i] == QChar('-'))) negatif = texte[i++] == '-';
    if (i == n) throw echec();
    qint64 v = 0;
    for (; i < n; ++i) {
        if (texte[i] < QChar('0') || texte[i] > QChar('9')) throw echec();
        v = v * 10 + (texte[i].unicode() - '0');
        if (v > qint64(std::numeric_limits<int>::max()) + 1) throw echec();
    }
    if (negatif) v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) throw echec();
    return static_cast<int>(v);
}

QString FormatJournal(double x) {
    QString texte;
    if (std::isnan(x)) {
        texte = QStringLiteral("NAN");
    } else if (std::isinf(x)) {
        texte = x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    } else {
        // to_chars, not printf: a point whatever the process locale.
        char tampon[64];
        const auto fin = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(x),
                                       std::chars_format::scientific, 14)
                             .ptr;
        const QString brut = QString::fromLatin1(tampon, fin - tampon); // 2.50000000000000e+00
        const qsizetype e = brut.indexOf(QChar('e'));
        const int exposant = brut.mid(e + 1).toInt();
        texte = QStringLiteral("%1%2E%3%4")
                    .arg(x < 0 ? QChar('-') : QChar(' '))
                    .arg(brut.left(e))
                    .arg(exposant < 0 ? QChar('-') : QChar('+'))
                    .arg(std::abs(exposant), 4, 10, QChar('0'));
    }
    return texte.rightJustified(23, QChar(' '));
}

QString ExtraitNomScope(const QString& identite) {
    const qsizetype virgule = identite.indexOf(QLatin1Char(',')) + 1; // 1-based, 0 when absent
    const qsizetype deuxPoints = identite.indexOf(QLatin1Char(':')) + 1;
    const qsizetype nombre = deuxPoints - virgule - 3;
    if (nombre <= 0) return {};
    return identite.mid(virgule, nombre);
}
