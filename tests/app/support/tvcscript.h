#pragma once
// An instrument control that plays a script: the search result, replies per
// command, failures on demand, and a record of every command written.

#include "instrument/tvc.h"

#include <QHash>
#include <QQueue>
#include <QVariant>

class TTvcScript : public TTvc {
public:
    TTvcScript() : TTvc(TConfigControle{}) {}

    QVariant liste; // what FindList answers
    bool echecRecherche = false;
    bool echecDescriptor = false;
    bool echecEcriture = false;
    QHash<QString, QString> reponses; // command -> reply; absent: read fails
    QStringList ecrits;
    QString descripteur;
    QHash<quint32, QVariant> attributs; // absent: the read fails
    int lecturesAttributs = 0;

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
    }
    QString ReadString() override {
        const auto it = reponses.constFind(dernier_);
        if (it == reponses.constEnd()) throw Erreur(QStringLiteral("délai dépassé"));
        return *it;
    }
    QVariant Get_Attribute(quint32 id) override {
        ++lecturesAttributs;
        const auto it = attributs.constFind(id);
        if (it == attributs.constEnd()) throw Erreur(QStringLiteral("attribut illisible"));
        return *it;
    }

private:
    QString dernier_;
};
