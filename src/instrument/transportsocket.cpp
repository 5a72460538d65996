#include "instrument/transportsocket.h"

#include "data/erreurs.h"
#include "instrument/attente.h"

#include <QDeadlineTimer>

TTransportSocket::TTransportSocket(const QString& hote, quint16 port, int delaiMs)
    : nom_(QStringLiteral("%1:%2").arg(hote).arg(port)), delaiMs_(delaiMs) {
    socket_.connectToHost(hote, port);
    const QDeadlineTimer limite(delaiMs_);
    while (socket_.state() != QAbstractSocket::ConnectedState) {
        if (socket_.state() == QAbstractSocket::UnconnectedState)
            throw Erreur(QStringLiteral("Connexion impossible à l'instrument %1 : %2")
                             .arg(nom_, socket_.errorString()));
        if (limite.hasExpired()) {
            socket_.abort();
            throw Erreur(QStringLiteral("L'instrument %1 n'a pas accepté la connexion dans le "
                                        "délai de %2 ms.")
                             .arg(nom_)
                             .arg(delaiMs_));
        }
        socket_.waitForConnected(TrancheAttente(limite));
        LaisseVivreInterface();
    }
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

TTransportSocket::~TTransportSocket() {
    socket_.abort();
}

void TTransportSocket::fermee() {
    throw Erreur(QStringLiteral("La connexion avec l'instrument %1 a été fermée : reconnectez-le.")
                     .arg(nom_));
}

void TTransportSocket::Efface() {
    // Whatever arrived of a reply that came too late is dropped, so that the
    // next query never reads it.
    if (socket_.state() == QAbstractSocket::ConnectedState) socket_.waitForReadyRead(0);
    socket_.readAll();
}

void TTransportSocket::Ecrit(const QString& message) {
    Efface();
    if (socket_.state() != QAbstractSocket::ConnectedState) fermee();
    const QByteArray octets = message.toLatin1() + '\n';
    if (socket_.write(octets) != octets.size()) fermee();
    const QDeadlineTimer limite(delaiMs_);
    while (socket_.bytesToWrite() > 0) {
        if (socket_.state() != QAbstractSocket::ConnectedState) fermee();
        if (limite.hasExpired())
            throw Erreur(QStringLiteral("L'instrument %1 n'accepte plus de commande (délai de "
                                        "%2 ms dépassé).")
                             .arg(nom_)
                             .arg(delaiMs_));
        socket_.waitForBytesWritten(TrancheAttente(limite));
        LaisseVivreInterface();
    }
}

QString TTransportSocket::Lit() {
    const QDeadlineTimer limite(delaiMs_);
    while (!socket_.canReadLine()) {
        if (socket_.state() != QAbstractSocket::ConnectedState) fermee();
        if (limite.hasExpired())
            throw Erreur(QStringLiteral("L'instrument %1 n'a pas répondu dans le délai de %2 ms.")
                             .arg(nom_)
                             .arg(delaiMs_));
        socket_.waitForReadyRead(TrancheAttente(limite));
        LaisseVivreInterface();
    }
    QByteArray ligne = socket_.readLine();
    while (ligne.endsWith('\n') || ligne.endsWith('\r'))
        ligne.chop(1);
    return QString::fromLatin1(ligne);
}

QVariant TTransportSocket::Attribut(quint32 id) const {
    return AttributCouche(id, QStringLiteral("Ondaxis socket SCPI (TCP)"),
                          QStringLiteral("SCPI 1999.0 sur socket TCP"));
}
