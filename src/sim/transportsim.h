#pragma once
// The simulated oscilloscope in the same process (SIM0::TDS2012::INSTR). Its
// faults behave as on a real link: a reply that takes longer than the
// time-out, or that never comes, is a time-out; a closed connection fails.

#include "instrument/transport.h"

class TOscilloSimule;

class TTransportSimule : public TTransport {
public:
    TTransportSimule(TOscilloSimule& simulateur, int delaiMs);

    void Ecrit(const QString& message) override;
    QString Lit() override;
    void Efface() override;
    QVariant Attribut(quint32 id) const override;

private:
    void verifieOuverte() const;
    TOscilloSimule& sim_;
    int delaiMs_;
};
