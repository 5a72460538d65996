#include "sim/serveursimule.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

TServeurSimule::TServeurSimule(TOscilloSimule& oscillo, QObject* parent)
    : QObject(parent), oscillo_(oscillo), serveur_(new QTcpServer(this)) {
    connect(serveur_, &QTcpServer::newConnection, this, &TServeurSimule::NouvelleConnexion);
}

TServeurSimule::~TServeurSimule() = default;

bool TServeurSimule::Ecoute(const QHostAddress& adresse, quint16 port) {
    if (serveur_->listen(adresse, port)) return true;
    erreur_ = QStringLiteral("Impossible d'écouter sur %1:%2 : %3")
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

void TServeurSimule::NouvelleConnexion() {
    while (QTcpSocket* socket = serveur_->nextPendingConnection()) {
        clients_[socket];
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { LitClient(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            clients_.erase(socket);
            socket->deleteLater();
        });
    }
}

void TServeurSimule::LitClient(QTcpSocket* socket) {
    const auto it = clients_.find(socket);
    if (it == clients_.end()) return;
    Client& client = it->second;
    client.tampon += socket->readAll();
    qsizetype fin;
    while ((fin = client.tampon.indexOf('\n')) >= 0) {
        QByteArray ligne = client.tampon.left(fin);
        client.tampon.remove(0, fin + 1);
        if (ligne.endsWith('\r')) ligne.chop(1);
        oscillo_.Ecrit(QString::fromLatin1(ligne));
        if (oscillo_.ConnexionFermee()) {
            oscillo_.RetablitConnexion();
            clients_.erase(it);
            socket->abort();
            socket->deleteLater();
            return;
        }
        for (;;) {
            const int delai = oscillo_.DelaiReponseMs();
            const std::optional<QString> reponse = oscillo_.Lit();
            if (!reponse) break;
            client.sortie.emplace_back(delai, reponse->toLatin1() + '\n');
        }
    }
    if (client.tampon.size() > LigneMaxi) {
        clients_.erase(it);
        socket->abort();
        socket->deleteLater();
        return;
    }
    Envoie(socket);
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
            });
            return;
        }
        socket->write(premier.second);
        client.sortie.pop_front();
    }
}
