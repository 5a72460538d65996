#include "sim/serveursimule.h"

#include "data/tr.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

TServeurSimule::TServeurSimule(TInstrumentSimule& instrument, QObject* parent)
    : QObject(parent), instrument_(instrument), serveur_(new QTcpServer(this)) {
    connect(serveur_, &QTcpServer::newConnection, this, &TServeurSimule::NouvelleConnexion);
}

TServeurSimule::~TServeurSimule() = default;

bool TServeurSimule::Ecoute(const QHostAddress& adresse, quint16 port) {
    if (serveur_->listen(adresse, port)) return true;
    erreur_ = Ondaxis::tr("Impossible d'écouter sur %1:%2 : %3")
                  .arg(adresse.toString())
                  .arg(port)
                  .arg(serveur_->errorString());
    return false;
}

quint16 TServeurSimule::Port() const {
    return serveur_->serverPort();
}

QString TServeurSimule::MessageErreur() const {
    return erreur_;
}

qint64 TServeurSimule::OctetsRecus() const {
    qint64 n = 0;
    for (const auto& [socket, client] : clients_)
        n += socket->bytesAvailable() + client.tampon.size();
    return n;
}

qint64 TServeurSimule::OctetsAEnvoyer() const {
    qint64 n = 0;
    for (const auto& [socket, client] : clients_)
        n += socket->bytesToWrite() + client.octetsSortie;
    return n;
}

void TServeurSimule::NouvelleConnexion() {
    while (QTcpSocket* socket = serveur_->nextPendingConnection()) {
        clients_[socket];
        // Past this, Qt stops reading the socket and the client waits.
        socket->setReadBufferSize(Lecture);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { LitClient(socket); });
        // A client held back for its unread replies is read again once it
        // takes them.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { LitClient(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            clients_.erase(socket);
            socket->deleteLater();
        });
    }
}

void TServeurSimule::Ferme(QTcpSocket* socket) {
    clients_.erase(socket);
    socket->abort();
    socket->deleteLater();
}

void TServeurSimule::LitClient(QTcpSocket* socket) {
    const auto it = clients_.find(socket);
    if (it == clients_.end()) return;
    Client& client = it->second;
    qsizetype debut = 0; // where to look for a newline in `tampon`
    // Messages are taken only while the client reads its replies.
    while (socket->bytesToWrite() + client.octetsSortie <= SortieMaxi) {
        const qsizetype fin = client.tampon.indexOf('\n', debut);
        if (fin < 0) {
            if (client.tampon.size() > LigneMaxi) return Ferme(socket);
            debut = client.tampon.size();
            if (socket->bytesAvailable() == 0) break;
            client.tampon += socket->read(Lecture);
            continue;
        }
        QByteArray ligne = client.tampon.left(fin);
        client.tampon.remove(0, fin + 1);
        debut = 0;
        if (ligne.endsWith('\r')) ligne.chop(1);
        instrument_.Ecrit(QString::fromLatin1(ligne));
        if (instrument_.ConnexionFermee()) {
            instrument_.RetablitConnexion();
            return Ferme(socket);
        }
        for (;;) {
            const int delai = instrument_.DelaiReponseMs();
            const std::optional<QString> reponse = instrument_.Lit();
            if (!reponse) break;
            QByteArray octets = reponse->toLatin1() + '\n';
            client.octetsSortie += octets.size();
            client.sortie.emplace_back(delai, std::move(octets));
        }
        Envoie(socket);
    }
}

void TServeurSimule::Envoie(QTcpSocket* socket) {
    const auto it = clients_.find(socket);
    if (it == clients_.end()) return;
    Client& client = it->second;
    while (!client.enAttente && !client.sortie.empty()) {
        auto& premier = client.sortie.front();
        if (premier.first > 0) {
            // A late reply: it and those after it wait.
            const int delai = premier.first;
            premier.first = 0;
            client.enAttente = true;
            QTimer::singleShot(delai, socket, [this, socket] {
                const auto c = clients_.find(socket);
                if (c == clients_.end()) return;
                c->second.enAttente = false;
                Envoie(socket);
                LitClient(socket);
            });
            return;
        }
        socket->write(premier.second);
        client.octetsSortie -= premier.second.size();
        client.sortie.pop_front();
    }
}
