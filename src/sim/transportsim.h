#pragma once
// The simulated oscilloscope in the same process (SIM0::TDS2012::INSTR). Its
// faults behave as on a real link: a reply that takes longer than the
// time-out, or that never comes, is a time-out; a closed connection fails.

#include "instrument/transport.h"
#include "instrument/tvc.h"

#include <memory>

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

// The kind of resource SIM0::TDS2012::INSTR: `sim`, listed and served by
// the control it is registered with. A new connection reopens a link that
// the simulator had closed.
TGenreRessource GenreSimulateur(std::shared_ptr<TOscilloSimule> sim);

// When the control's settings ask for the simulated oscilloscope, creates
// it and registers it with the control; null otherwise.
std::shared_ptr<TOscilloSimule> ActiveSimulateur(TTvc& tvc);
