#pragma once
// Test helpers: a control whose replies are scripted, and the debug log read back.

#include "data/erreurs.h"
#include "data/journal.h"
#include "data/texte.h"
#include "instrument/tvc.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <system_error>

// Replies by command; a command without reply times out, a command in
// `refusees` fails when written, one in `echecsSysteme` fails when read with
// a system error of the platform (a helper thread that cannot start).
class TTvcScripte : public TTvc {
public:
    QMap<QString, QString> reponses;
    QSet<QString> refusees;
    QSet<QString> echecsSysteme;
    QStringList envoyees;

    void WriteString(const QString& commande) override {
        envoyees.append(commande);
        derniere_ = commande;
        if (refusees.contains(commande)) throw Erreur(QStringLiteral("écriture refusée"));
    }
    QString ReadString() override {
        if (echecsSysteme.contains(derniere_))
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        const auto it = reponses.constFind(derniere_);
        if (it == reponses.constEnd()) throw Erreur(QStringLiteral("délai de réponse dépassé"));
        return *it;
    }

private:
    QString derniere_;
};

// A debug log in a temporary folder.
struct TJournalTest {
    QTemporaryDir dossier;
    TJournal journal{dossier.filePath(QStringLiteral("Ondaxis.txt"))};

    QStringList lignes() const {
        QFile f(journal.chemin());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QString texte = DepuisWindows1252(f.readAll());
        if (texte.endsWith(QLatin1String("\r\n"))) texte.chop(2);
        return texte.isEmpty() ? QStringList{} : texte.split(QLatin1String("\r\n"));
    }
};
