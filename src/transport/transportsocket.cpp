#include "transport/transportsocket.h"

#include "data/erreurs.h"
#include "data/tr.h"
#include "transport/attente.h"
#include "transport/limitereponse.h"

#include <QDeadlineTimer>

TTransportSocket::TTransportSocket(const QString& hote, quint16 port, int delaiMs)
    : hote_(hote), port_(port), nom_(QStringLiteral("%1:%2").arg(hote).arg(port)),
      delaiMs_(delaiMs) {
    connecte();
}

void TTransportSocket::connecte() {
    socket_.abort();
    socket_.connectToHost(hote_, port_);
    const QDeadlineTimer limite(delaiMs_);
    while (socket_.state() != QAbstractSocket::ConnectedState) {
        if (socket_.state() == QAbstractSocket::UnconnectedState)
            throw Erreur(Ondaxis::tr("Connexion impossible à l'instrument %1 : %2")
                             .arg(nom_, socket_.errorString()));
        if (limite.hasExpired()) {
            socket_.abort();
            throw Erreur(Ondaxis::tr("L'instrument %1 n'a pas accepté la connexion dans le "
                                     "délai de %2 ms.")
                             .arg(nom_)
                             .arg(delaiMs_));
        }
        socket_.waitForConnected(TrancheAttente(limite));
        LaisseVivreInterface();
    }
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Qt reads no more from the system than this: past it the peer waits.
    socket_.setReadBufferSize(ReponseMaxi);
}

namespace {

// The longest time a wait goes without letting the interface live (ms).
constexpr int TrancheVie = 10;

void LaisseVivre(QDeadlineTimer& attente) {
    LaisseVivreInterface();
    attente.setRemainingTime(TrancheVie);
}

} // namespace

void TTransportSocket::abandonne(const QString& raison) {
    socket_.abort();
    aRouvrir_ = true;
    raisonAbandon_ = raison;
}

TTransportSocket::~TTransportSocket() {
    socket_.abort();
}

void TTransportSocket::fermee() {
    throw Erreur(Ondaxis::tr("La connexion avec l'instrument %1 a été fermée : reconnectez-le.")
                     .arg(nom_));
}

void TTransportSocket::Efface() {
    // Whatever arrived of a reply that came too late is dropped, so that the
    // next query never reads it.
    if (socket_.state() == QAbstractSocket::ConnectedState) socket_.waitForReadyRead(0);
    socket_.readAll();
}

void TTransportSocket::Ecrit(const QString& message) {
    if (aRouvrir_) {
        // After a time-out: a new connection, so that the late reply, or the
        // rest of it, never reaches this command. A failure leaves the
        // reconnection to the next command.
        connecte();
        aRouvrir_ = false;
    }
    Efface();
    if (socket_.state() != QAbstractSocket::ConnectedState) fermee();
    const QByteArray octets = message.toLatin1() + '\n';
    if (socket_.write(octets) != octets.size()) fermee();
    // A command line fits in the system's buffer: it goes out now, and the
    // wait below only runs for what did not.
    socket_.flush();
    const QDeadlineTimer limite(delaiMs_);
    QDeadlineTimer attente(TrancheVie);
    while (socket_.bytesToWrite() > 0) {
        if (socket_.state() != QAbstractSocket::ConnectedState) fermee();
        if (limite.hasExpired()) {
            // The rest of the command must not reach the instrument later,
            // glued to the next one.
            abandonne(Ondaxis::tr("L'instrument %1 n'a pas répondu : la question précédente a "
                                  "dépassé le délai de %2 ms.")
                          .arg(nom_)
                          .arg(delaiMs_));
            throw Erreur(Ondaxis::tr("L'instrument %1 n'accepte plus de commande (délai de "
                                     "%2 ms dépassé).")
                             .arg(nom_)
                             .arg(delaiMs_));
        }
        // The interface is let live only when the write waits: a command
        // that goes out at once costs no pass through the event loop.
        if (!socket_.waitForBytesWritten(TrancheAttente(limite)) || attente.hasExpired())
            LaisseVivre(attente);
    }
}

QString TTransportSocket::Lit() {
    attend([this] { return socket_.canReadLine(); });
    QByteArray ligne = socket_.readLine();
    while (ligne.endsWith('\n') || ligne.endsWith('\r'))
        ligne.chop(1);
    return QString::fromLatin1(ligne);
}

QByteArray TTransportSocket::LitOctets() {
    qsizetype fin = -1;
    QByteArray vu;
    attend([this, &fin, &vu] {
        vu = socket_.peek(socket_.bytesAvailable());
        fin = FinReponseBloc(vu);
        return fin >= 0;
    });
    // Some firmware ends a block with more than its line end: a second one
    // (older Siglent SDS), a padding byte (Rigol DS1000Z). Nothing else was
    // asked, so whatever has come past the end belongs to this reply, not
    // to the next one; a byte later still is dropped by the next Ecrit.
    return socket_.read(vu.size());
}

void TTransportSocket::attend(const std::function<bool()>& pret) {
    if (aRouvrir_) throw Erreur(raisonAbandon_);
    const QDeadlineTimer limite(delaiMs_);
    QDeadlineTimer attente(TrancheVie);
    while (!pret()) {
        // The read buffer is full and holds no line end: whatever comes
        // next, the reply is longer than any an oscilloscope gives.
        if (socket_.bytesAvailable() >= ReponseMaxi) {
            abandonne(
                Ondaxis::tr("L'instrument %1 n'a pas répondu : la réponse précédente était "
                            "trop longue et la connexion a été fermée.")
                    .arg(nom_));
            throw Erreur(MessageReponseTropLongue(nom_));
        }
        if (socket_.state() != QAbstractSocket::ConnectedState) fermee();
        if (limite.hasExpired()) {
            abandonne(Ondaxis::tr("L'instrument %1 n'a pas répondu : la question précédente a "
                                  "dépassé le délai de %2 ms.")
                          .arg(nom_)
                          .arg(delaiMs_));
            throw Erreur(Ondaxis::tr("L'instrument %1 n'a pas répondu dans le délai de %2 ms.")
                             .arg(nom_)
                             .arg(delaiMs_));
        }
        // Timers and painting go on while the reply is awaited: after each
        // slice that brought nothing, and every TrancheVie while it comes in
        // pieces. A reply that is there at once costs no pass through the
        // event loop.
        if (!socket_.waitForReadyRead(TrancheAttente(limite)) || attente.hasExpired())
            LaisseVivre(attente);
    }
}

QVariant TTransportSocket::Attribut(quint32 id) const {
    return AttributCouche(id, QStringLiteral("Ondaxis socket SCPI (TCP)"),
                          QStringLiteral("SCPI 1999.0 sur socket TCP"));
}
