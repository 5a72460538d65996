#pragma once
// Test helpers: an instrument control that plays a script, and the debug
// log read back.
//
// The control answers the search with `liste`, each command with its entry
// in `reponses` (a command without one times out), or first with the
// replies queued for it in `suites`, one per read, and records every
// command written. Failures on demand: the search, the session, every
// write, the write of a command in `refusees`, the read after a command in
// `echecsSysteme` with a system error of the platform (a helper thread that
// cannot start), an attribute absent from `attributs`, every attribute set
// (Set_Attribute). Attributes set are recorded in `attributsFixes`, in
// order.

#include "data/erreurs.h"
#include "data/journal.h"
#include "data/texte.h"
#include "transport/tvc.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QVariant>

#include <system_error>

class TTvcScript : public TTvc {
public:
    QVariant liste; // what FindList answers
    bool echecRecherche = false;
    bool echecDescriptor = false;
    bool echecEcriture = false;
    bool echecAttribut = false;
    QHash<QString, QString> reponses;   // command -> reply
    QHash<QString, QStringList> suites; // command -> next replies, in order
    QSet<QString> refusees;
    QSet<QString> echecsSysteme;
    QStringList ecrits;
    QString descripteur;
    QHash<quint32, QVariant> attributs;
    int lecturesAttributs = 0;
    QList<std::pair<quint32, QVariant>> attributsFixes;

    void SearchCriterion(int) override {
        if (echecRecherche) throw Erreur(QStringLiteral("recherche impossible"));
    }
    QVariant FindList() override { return liste; }
    void Descriptor(const QString& d) override {
        if (echecDescriptor) throw Erreur(QStringLiteral("ressource absente"));
        descripteur = d;
    }
    QString Descriptor() const override { return descripteur; }
    void WriteString(const QString& c) override {
        if (echecEcriture) throw Erreur(QStringLiteral("écriture impossible"));
        ecrits << c;
        dernier_ = c;
        if (refusees.contains(c)) throw Erreur(QStringLiteral("écriture refusée"));
    }
    QString ReadString() override {
        if (echecsSysteme.contains(dernier_))
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        if (const auto s = suites.find(dernier_); s != suites.end() && !s->isEmpty())
            return s->takeFirst();
        const auto it = reponses.constFind(dernier_);
        if (it == reponses.constEnd()) throw Erreur(QStringLiteral("délai de réponse dépassé"));
        return *it;
    }
    // A binary reply: `octets` for the command, else its text reply as
    // Latin-1 bytes, with the line end a transport leaves on it.
    QHash<QString, QByteArray> octets;
    QByteArray ReadBytes() override {
        if (const auto it = octets.constFind(dernier_); it != octets.constEnd()) return *it;
        return ReadString().toLatin1() + '\n';
    }
    QVariant Get_Attribute(quint32 id) override {
        ++lecturesAttributs;
        const auto it = attributs.constFind(id);
        if (it == attributs.constEnd()) throw Erreur(QStringLiteral("attribut illisible"));
        return *it;
    }
    void Set_Attribute(quint32 id, const QVariant& valeur) override {
        if (echecAttribut) throw Erreur(QStringLiteral("attribut refusé"));
        attributsFixes.append({id, valeur});
    }

private:
    QString dernier_;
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
