#pragma once
// The simulated instruments in the same process: the oscilloscope
// (SIM0::TDS2012::INSTR) and the function generator that drives its signal
// (SIM0::GEN::INSTR). Their faults behave as on a real link: a reply that
// takes longer than the time-out, or that never comes, is a time-out; a
// closed connection fails.

#include "transport/transport.h"
#include "transport/tvc.h"

#include <memory>

class TInstrumentSimule;
class TOscilloSimule;
class TGenerateurSimule;

// The descriptor of the simulated generator.
inline constexpr auto DescripteurGenerateurSimule = "SIM0::GEN::INSTR";

class TTransportSimule : public TTransport {
public:
    // What the instrument is, for the error texts and the attributes.
    enum Role { Oscilloscope, Generateur };
    TTransportSimule(TInstrumentSimule& instrument, int delaiMs, Role role = Oscilloscope);

    void Ecrit(const QString& message) override;
    QString Lit() override;
    // The simulated scope's characters are its bytes (0..255); the line
    // end is added as the socket server sends it.
    QByteArray LitOctets() override;
    void Efface() override;
    QVariant Attribut(quint32 id) const override;

private:
    void verifieOuverte() const;
    TInstrumentSimule& sim_;
    int delaiMs_;
    Role role_;
};

// The kind of resource "SIM": `sim` (SIM0::TDS2012::INSTR), and `generateur`
// when given (SIM0::GEN::INSTR, listed after the scope), served by the
// control it is registered with. A new connection reopens a link that the
// simulator had closed.
TGenreRessource GenreSimulateur(std::shared_ptr<TOscilloSimule> sim,
                                std::shared_ptr<TGenerateurSimule> generateur = nullptr);

// The simulated oscilloscope and the generator wired to it.
struct TSimulateurs {
    std::shared_ptr<TOscilloSimule> oscillo;
    std::shared_ptr<TGenerateurSimule> generateur;
    explicit operator bool() const { return oscillo != nullptr; }
};

// When the control's settings ask for the simulator, creates the simulated
// oscilloscope and its generator and registers both with the control (the
// generator listed beside the scope); empty otherwise. The scope's circuit
// comes from section [Simulateur] of the settings file NomFichierIni, when
// that name is set (LitReglagesCircuit).
TSimulateurs ActiveSimulateurs(TTvc& tvc);
// The same, for callers that use only the oscilloscope; the generator is
// registered too and lives as long as the control's kind of resource.
std::shared_ptr<TOscilloSimule> ActiveSimulateur(TTvc& tvc);
// Registers simulators already made with another control (such as the
// generator link's own), so that both controls reach the same instruments.
// Does nothing when `simulateurs` is empty.
void EnregistreSimulateurs(TTvc& tvc, const TSimulateurs& simulateurs);
