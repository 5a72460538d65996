#pragma once
// Raw SCPI socket (TCPIP0::host::port::SOCKET): commands end with a newline,
// a reply ends at its newline. Every wait is bounded by the time-out and
// lets timers and painting run.
//
// A raw socket cannot tell one reply from another: a reply that comes after
// its query timed out would be read as the reply of the next query. So a
// time-out drops the connection, and the next command opens a new one; what
// the instrument still sends on the old connection is lost with it.

#include "transport/transport.h"

#include <QTcpSocket>

class TTransportSocket : public TTransport {
public:
    // Connects, or throws Erreur.
    TTransportSocket(const QString& hote, quint16 port, int delaiMs);
    ~TTransportSocket() override;

    void Ecrit(const QString& message) override;
    QString Lit() override;
    QByteArray LitOctets() override;
    void Efface() override;
    QVariant Attribut(quint32 id) const override;

    // Bytes received and not yet read as a reply.
    qint64 OctetsRecus() const { return socket_.bytesAvailable(); }

private:
    // Waits until `pret` says the reply is in, within the time-out.
    void attend(const std::function<bool()>& pret);
    void connecte();
    // Drops the connection after a failed read; the next command reconnects,
    // a read before it fails with `raison`.
    void abandonne(const QString& raison);
    [[noreturn]] void fermee();
    QString hote_;
    quint16 port_;
    QString nom_;
    int delaiMs_;
    bool aRouvrir_ = false;
    QString raisonAbandon_;
    QTcpSocket socket_;
};
