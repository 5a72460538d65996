#pragma once
// Makes sure one copy of the program runs per user. The first copy listens
// on a user-only local socket; a later copy asks it to restore and raise its
// main window, then ends before showing anything.

#include <QObject>
#include <QString>

class QLocalServer;

class TInstanceUnique : public QObject {
    Q_OBJECT
public:
    explicit TInstanceUnique(const QString& nom = NomParDefaut(), QObject* parent = nullptr);
    ~TInstanceUnique() override;

    // True when this process is the first copy (it now listens). False when
    // another copy runs and has been asked to restore its window.
    bool Premiere();

    static QString NomParDefaut();

signals:
    // Another copy asked this one to restore and raise its main window.
    void restaurationDemandee();

private:
    bool demandeRestauration();
    QString nom_;
    QLocalServer* serveur_ = nullptr;
};
