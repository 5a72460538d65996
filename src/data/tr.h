#pragma once
// The translation context of the program's texts. Each text of the
// interface is written in French, as Ondaxis::tr("texte") (or
// QT_TRANSLATE_NOOP("Ondaxis", "texte") where a table holds it, translated
// where it is shown), and comes out in the language installed by
// InstalleLangue (data/traduction.h). One context for the whole program:
// a French text has one English text, wherever it shows.

#include <QCoreApplication>
#include <QString>

#include <climits>

struct Ondaxis {
    Q_DECLARE_TR_FUNCTIONS(Ondaxis)

public:
    // Counted words that several messages share, for Compte.
    static constexpr const char* Points = QT_TRANSLATE_N_NOOP("Ondaxis", "%n point(s)");
    static constexpr const char* Octets = QT_TRANSLATE_N_NOOP("Ondaxis", "%n octet(s)");

    // "n" and the words it counts, from a French text with its plural marks,
    // "%n octet(s) reçu(s)", named where it is written by
    // QT_TRANSLATE_N_NOOP("Ondaxis", ...): in the translation's own plural
    // forms when the interface's language has one ("1 byte received",
    // "0 bytes received"), otherwise agreed as French wants, singular under 2
    // ("0 octet reçu", "1 octet reçu", "2 octets reçus").
    static QString Compte(qint64 n, const char* texte) {
        // Qt's plural forms take a count of 0 or more, as an int.
        if (n >= 0 && n <= INT_MAX) {
            const int nombre = static_cast<int>(n);
            const QString traduit = QCoreApplication::translate("Ondaxis", texte, nullptr, nombre);
            QString source = QString::fromUtf8(texte);
            if (traduit != source.replace(QLatin1String("%n"), QString::number(n))) return traduit;
        }
        QString francais = QString::fromUtf8(texte);
        francais.replace(QLatin1String("(s)"), n >= 2 || n <= -2 ? QStringLiteral("s") : QString());
        return francais.replace(QLatin1String("%n"), QString::number(n));
    }
};
