#pragma once
// The server side of the link: this program's service, on which another
// program opens conversations on a topic and sends execute macros. Each
// macro reaches the topic's handler as a list of lines and is acknowledged
// once the handler returns, whatever it did.

#include "link/protocole.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLocalServer;
class QLocalSocket;

class TServeurLien : public QObject {
    Q_OBJECT
public:
    using TGestionnaire = std::function<void(const QStringList& lignes)>;

    explicit TServeurLien(QObject* parent = nullptr);
    ~TServeurLien() override;

    // Serves `service` in the user's runtime folder, user-only access. A
    // socket left over by a program that ended is replaced; a service that
    // another running program answers is left to it (false).
    bool Ecoute(const QString& service);
    // Not from within a handler.
    void Arrete();
    bool EnService() const;
    QString Service() const { return service_; }

    // A topic served and the handler of its macros. Topic names match
    // without regard to ASCII case; other topics are refused.
    void AjouteSujet(const QString& sujet, TGestionnaire gestionnaire);

    // While suspended (calls nest), requests wait on their connections;
    // they are handled from the event loop once the last suspension ends.
    void Suspend();
    void Reprend();
    bool Suspendu() const { return suspensions_ > 0; }

private:
    struct TConversation;
    struct TSujet {
        QString nom;
        TGestionnaire gestionnaire;
    };

    void nouvelleConnexion();
    void planifie();
    void traite();
    void traiteTrame(TConversation& c, const lien::TMessage& m);

    QLocalServer* serveur_ = nullptr;
    QString service_;
    QList<TSujet> sujets_;
    std::vector<std::unique_ptr<TConversation>> conversations_;
    int suspensions_ = 0;
    bool enCours_ = false;
    bool planifie_ = false;
};
