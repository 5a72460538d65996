#pragma once
// Raw SCPI socket (TCPIP0::host::port::SOCKET): commands end with a newline,
// a reply ends at its newline. Every wait is bounded by the time-out and
// lets timers and painting run.

#include "instrument/transport.h"

#include <QTcpSocket>

class TTransportSocket : public TTransport {
public:
    // Connects, or throws Erreur.
    TTransportSocket(const QString& hote, quint16 port, int delaiMs);
    ~TTransportSocket() override;

    void Ecrit(const QString& message) override;
    QString Lit() override;
    void Efface() override;
    QVariant Attribut(quint32 id) const override;

private:
    [[noreturn]] void fermee();
    QString nom_;
    int delaiMs_;
    QTcpSocket socket_;
};
