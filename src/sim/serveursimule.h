#pragma once
// Raw SCPI socket in front of a simulated instrument (the oscilloscope or
// the generator): each line received (ending in "\n", a "\r" before it
// dropped) is one message for the instrument; each reply goes back
// followed by "\n". Bytes travel as Latin-1.
//
// All clients talk to the one instrument given, as several programs would
// talk to one instrument: settings made by one are seen by the others. The
// replies of a message go to the client that sent it, in order; a reply
// delayed by fault injection holds back the later replies of that client.
// When the simulator's link closes by fault injection, the server closes
// the client that sent the message and reopens the simulator's link for
// the next messages.
//
// A client that does not read its replies is not read either once more than
// SortieMaxi bytes of replies wait for it: what the server holds for a
// client stays bounded, and the system holds the client back.

#include "sim/instrumentsimule.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <deque>
#include <map>

class QTcpServer;
class QTcpSocket;

class TServeurSimule : public QObject {
    Q_OBJECT
public:
    // Longest line accepted; a client that sends more without a newline is cut off.
    static constexpr qsizetype LigneMaxi = 1 << 20;
    // Replies waiting for a client past which its messages are no longer read.
    static constexpr qint64 SortieMaxi = 256 * 1024;
    // Bytes taken from a client's socket at a time, and read ahead by Qt.
    static constexpr qint64 Lecture = 64 * 1024;

    explicit TServeurSimule(TInstrumentSimule& instrument, QObject* parent = nullptr);
    ~TServeurSimule() override;

    // Starts listening; port 0 picks a free port. False with MessageErreur() on failure.
    bool Ecoute(const QHostAddress& adresse, quint16 port);
    quint16 Port() const;
    QString MessageErreur() const;

    // Bytes held for all clients: received and not yet handled, and replies
    // not yet taken by the system.
    qint64 OctetsRecus() const;
    qint64 OctetsAEnvoyer() const;

private:
    struct Client {
        QByteArray tampon;
        std::deque<std::pair<int, QByteArray>> sortie; // delay in ms, bytes
        qint64 octetsSortie = 0;                       // bytes in `sortie`
        bool enAttente = false;                        // a delayed reply is on its way
    };
    void NouvelleConnexion();
    void LitClient(QTcpSocket* socket);
    void Envoie(QTcpSocket* socket);
    void Ferme(QTcpSocket* socket);

    TInstrumentSimule& instrument_;
    QTcpServer* serveur_;
    std::map<QTcpSocket*, Client> clients_;
    QString erreur_;
};
