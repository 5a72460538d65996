#pragma once
// The server side of the link: this program's service, on which another
// program opens conversations on a topic and sends execute macros. Each
// macro reaches the topic's handler as a list of lines and is acknowledged
// once the handler returns, whatever it did.
//
// What the server keeps for a client is bounded: Qt reads at most
// TamponLecture bytes ahead from its socket, frames are taken from there
// only while requests are handled (never while suspended or while a handler
// runs), and a client whose replies are not read (more than SortieMaxi
// unsent) is not read either until it takes them. Past these bounds the
// system holds the client back. A conversation is deleted, with its
// buffers, once its client has left and nothing it sent is left to handle.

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

    // Bytes that Qt reads ahead from a client's socket.
    static constexpr qint64 TamponLecture = 64 * 1024;
    // Unsent replies past which a client is no longer read.
    static constexpr qint64 SortieMaxi = 64 * 1024;
    // Most bytes received from one client and not yet handled: the socket's
    // read buffer, one incomplete frame and one read from the socket.
    static constexpr qint64 RecusMaxi =
        TamponLecture + lien::TailleEntete + lien::TailleMaxCharge + TamponLecture;

    // Open conversations, and what they hold: bytes received and not yet
    // handled, replies not yet taken by the system.
    int Conversations() const { return static_cast<int>(conversations_.size()); }
    qint64 OctetsRecus() const;
    qint64 OctetsAEnvoyer() const;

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
    // Deletes the conversations whose client left and that have nothing
    // left to handle. Never while a handler runs.
    void menage();

    QLocalServer* serveur_ = nullptr;
    QString service_;
    QList<TSujet> sujets_;
    std::vector<std::unique_ptr<TConversation>> conversations_;
    int suspensions_ = 0;
    bool enCours_ = false;
    bool planifie_ = false;
};
