#pragma once
// The simulated function generator (SIM0::GEN::INSTR, or tds-sim's second
// port): a SCPI generator whose output is the generator of a simulated
// oscilloscope, so that setting it changes the signal that the scope
// shows on CH1 (and, through the circuit, on CH2). It does not touch the
// scope's time base or sensitivities, as a real generator would not. Its
// commands and replies follow a Keysight 33500B (Operating and Service
// Guide, "SCPI Programming Reference"); the Rigol DG1000Z's long forms with
// a leading colon are read as well.
//
// Commands understood (any case, short or long mnemonics, several joined
// by ';', the SOURce[1] node optional):
//   *IDN?  *RST  *CLS  *OPC  *OPC?  *WAI  SYSTem:ERRor[:NEXT]?
//   [SOURce[1]:]FUNCtion[:SHAPe] SINusoid|SQUare|TRIangle|RAMP (and ?)
//   [SOURce[1]:]FREQuency[:CW|:FIXed] <Hz> (and ?)
//   [SOURce[1]:]VOLTage[:LEVel][:IMMediate][:AMPLitude] <amplitude> (and ?)
//   [SOURce[1]:]VOLTage[:LEVel][:IMMediate]:OFFSet <V> (and ?)
//   [SOURce[1]:]VOLTage:UNIT VPP|VRMS (and ?)
//   OUTPut[1]:LOAD|IMPedance <ohms>|INFinity|DEFault (and ?)
//   OUTPut[1][:STATe] ON|OFF|1|0 (and ?)
// Replies: *IDN? gives Identite(); FREQ? 1.0E3, VOLT? 4.0E0 (in the unit),
// VOLT:UNIT? VPP or VRMS, OUTP:LOAD? 5.0E1 or 9.9E37 (high impedance),
// FUNC? SIN, SQU or TRI, OUTP? 1 or 0, *OPC? 1, SYST:ERR? 0,"No error" or
// the oldest error such as -113,"Undefined header". An unknown command or
// an unusable value changes nothing and queues an error, as on a real
// generator (an unknown query gives no reply).
//
// The amplitude is meant into the load setting: like a real generator at
// power-on (and after *RST), the load is 50 ohms, so that into the scope's
// high impedance the signal is twice the VOLTage set; OUTP1:LOAD INF makes
// the amplitude the one the scope sees. Changing the load changes how the
// amplitude and offset read, not the signal. The output is on at start
// (the bench generator is wired and running). Output off sends 0 V to the
// scope; the amplitude and offset set meanwhile apply when it is turned on
// again.
//
// Faults, for the tests (SetPanne): replies to anything but *IDN? turned
// to garbage, *OPC? answering 0, each frequency refused with the error
// -222,"Data out of range", or a frequency that takes effect only after a
// delay (the replies of its message, *OPC? among them, wait as long).

#include "sim/instrumentsimule.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <limits>
#include <utility>

class TOscilloSimule;

// A fault of a simulated generator (TGenerateurSimule, TGenerateurDdsSimule).
enum TPanneGenerateur {
    pgAucune,
    pgCharabia, // every reply but the identity's is garbage
    pgOpcZero,  // *OPC? answers 0 (SCPI generator)
    pgErreur,   // a frequency is refused with an error in the queue (SCPI)
    pgRetard,   // a frequency takes effect, and is acknowledged, after a delay
    pgEcart,    // the output runs 3 % above the frequency it is told (and says it is told)
    pgEcho,     // every line is sent back as it came (DDS generator): a device echoing its input
    pgWmfHertz, // a FeelTech reads the integer after WMF in hertz, whatever its model
};
// How far above its setting a generator with pgEcart runs.
inline constexpr double EcartGenerateur = 1.03;
// The garbage that a faulty generator answers.
inline constexpr auto CharabiaGenerateur = "#%!?&";

// A simulated generator's output switched on the scope it drives: off, the
// scope sees no signal and its amplitude and offset wait in `amplitude` and
// `decalage`; on, they go back to the scope. `etat` is the output's state.
void CommuteSortieSimulee(TOscilloSimule& oscillo, bool sortie, bool& etat, double& amplitude,
                          double& decalage);

class TGenerateurSimule : public QObject, public TFileReponsesSimulee {
    Q_OBJECT
public:
    // `oscillo` must outlive the generator.
    explicit TGenerateurSimule(TOscilloSimule& oscillo, QObject* parent = nullptr);

    void Ecrit(const QString& message) override;
    bool ConnexionFermee() const override { return false; }

    // The generator's settings, as read back by its queries: frequency in
    // Hz, amplitude in volts peak into the load setting (half the
    // peak-to-peak value of the VOLTage command in Vpp), offset in volts
    // into the load setting, output state. Into the scope's high impedance
    // both are Charge()'s factor (RL + 50) / RL larger.
    double Frequence() const;
    double AmplitudeCrete() const;
    double Decalage() const;
    bool Sortie() const { return sortie_; }
    // The load the amplitude is meant into, in ohms (infinity: high
    // impedance), and whether the amplitude unit is Vrms.
    double Charge() const { return charge_; }
    bool UniteEfficace() const { return efficace_; }
    static constexpr double ChargeInfinie = std::numeric_limits<double>::infinity();

    void SetIdentite(const QString& identite) { identite_ = identite; }
    QString Identite() const { return identite_; }

    // A generator that no longer answers: replies are withheld (the caller
    // times out) while the commands are still carried out.
    void SetMuet(bool muet) { muet_ = muet; }
    bool Muet() const { return muet_; }

    // Errors queued and not yet read by SYSTem:ERRor?.
    int ErreursEnAttente() const { return static_cast<int>(erreurs_.size()); }

    // A fault; `delaiMs` is the lag of pgRetard.
    void SetPanne(TPanneGenerateur panne, int delaiMs = 0);
    TPanneGenerateur Panne() const { return panne_; }

signals:
    // A message changed the frequency, amplitude, offset, waveform or
    // output (the bench panel follows it).
    void reglageChange();

private:
    struct Etat {
        double frequence;
        double amplitude;
        double decalage;
        int forme;
        bool sortie;
        bool operator==(const Etat&) const = default;
    };
    Etat etat() const;
    void commande(const QString& texte, QStringList& resultats);
    void erreur(int code, const char* texte);
    void appliqueSortie(bool sortie);
    // Open-circuit volts per volt set into the load (1 at high impedance).
    double facteurCharge() const;
    // Volts peak-to-peak per unit of the VOLTage command for the waveform.
    double facteurUnite() const;
    void fixeFrequence(double hz);

    TOscilloSimule& oscillo_;
    QString identite_;
    bool sortie_ = true;
    double charge_ = 50.0;
    bool efficace_ = false;
    // Amplitude and offset, open-circuit, set while the output is off.
    double amplitudeAttente_ = 0.0;
    double decalageAttente_ = 0.0;
    bool muet_ = false;
    TPanneGenerateur panne_ = pgAucune;
    int delaiPanneMs_ = 0;
    // A frequency on its way (pgRetard), set when the timer ends.
    double frequenceAttente_ = 0.0;
    QTimer minuterie_;
    std::deque<QString> erreurs_;
};
