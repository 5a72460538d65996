/*
 * Settles which process is the first copy by a one-line exchange over a local socket. Premiere
 * plays the client first, sending the request and waiting for the agreement; it becomes the server
 * only when nobody answers, and each request it then receives is turned into a signal.
 */
#include "app/instanceunique.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {
const QByteArray Demande = "RESTAURE\n";
const QByteArray Accord = "OK\n";
// Applies to each wait separately, so a silent peer can hold demandeRestauration for more than one
// such delay.
constexpr int DelaiMs = 2000;
} // namespace

TInstanceUnique::TInstanceUnique(const QString& nom, QObject* parent)
    : QObject(parent), nom_(nom) {}

TInstanceUnique::~TInstanceUnique() = default;

QString TInstanceUnique::NomParDefaut() {
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime directory the user number keeps the names of two users apart, as in
    // ondaxis-instance-1000.
    if (dossier.isEmpty()) return QStringLiteral("ondaxis-instance-%1").arg(getuid());
    return dossier + QStringLiteral("/ondaxis-instance");
}

bool TInstanceUnique::demandeRestauration() {
    QLocalSocket s;
    s.connectToServer(nom_);
    if (!s.waitForConnected(DelaiMs)) return false;
    s.write(Demande);
    if (!s.waitForBytesWritten(DelaiMs)) return false;
    while (!s.canReadLine())
        if (!s.waitForReadyRead(DelaiMs)) return false;
    return s.readLine() == Accord;
}

bool TInstanceUnique::Premiere() {
    // A copy that answers is running: hand over to it.
    if (demandeRestauration()) return false;

    serveur_ = new QLocalServer(this);
    // Must come before listen, which creates the socket with these access rights.
    serveur_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!serveur_->listen(nom_)) {
        // Another copy may have started at the same moment: ask once more.
        if (demandeRestauration()) return false;
        // Nobody answers: the socket is left over from a copy that ended.
        QLocalServer::removeServer(nom_);
        serveur_->listen(nom_);
    }
    connect(serveur_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = serveur_->nextPendingConnection()) {
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                // The request may arrive in pieces; an incomplete line stays buffered until the
                // next readyRead.
                if (!c->canReadLine()) return;
                if (c->readLine() == Demande) {
                    emit restaurationDemandee();
                    c->write(Accord);
                    c->flush();
                }
                c->disconnectFromServer();
            });
        }
    });
    return true;
}
