#pragma once
// Serial port (ASRL/dev/ttyUSB0::INSTR), through Qt Serial Port: the DDS
// generators sold to schools (FeelTech, JDS6600) are reached this way, over
// the USB serial adapter they carry. 8 data bits, no parity, one stop bit,
// no flow control, at the baud rate given (VI_ATTR_ASRL_BAUD changes it on
// the open port; VI_ATTR_ASRL_STOP_BITS gives two stop bits to a device
// that wants them). A command goes out followed by "\n" (a family whose
// protocol ends its lines with CR LF puts the "\r" in the command); a reply
// ends at its "\n", a "\r" before it dropped. Every wait is bounded by the
// time-out and lets timers and painting run; a reply is at most
// ReponseMaxi bytes.
//
// A serial line has no connection to drop: whatever a late reply left in
// the input is thrown away before each command, so that a query never
// reads the reply of an earlier one.

#include "transport/transport.h"

#include <QSerialPort>

class TTransportSerie : public TTransport {
public:
    // Opens the port, or throws Erreur with what the user can do about it.
    TTransportSerie(const QString& chemin, int vitesse, int delaiMs);
    ~TTransportSerie() override;

    void Ecrit(const QString& message) override;
    QString Lit() override;
    void Efface() override;
    QVariant Attribut(quint32 id) const override;
    bool FixeAttribut(quint32 id, const QVariant& valeur) override;

    int Vitesse() const { return port_.baudRate(); }

private:
    void fixeVitesse(int vitesse);
    [[noreturn]] void panne(const QString& action);
    QString chemin_;
    int delaiMs_;
    QSerialPort port_;
};
