#pragma once
// The simulated function generator (SIM0::GEN::INSTR, or tds-sim's second
// port): a SCPI generator whose output is the generator of a simulated
// oscilloscope, so that setting it changes the signal that the scope
// shows on CH1 (and, through the circuit, on CH2). It does not touch the
// scope's time base or sensitivities, as a real generator would not.
//
// Commands understood (any case, short or long mnemonics, several joined
// by ';', the SOURce[1] node optional):
//   *IDN?  *RST  *CLS  *OPC  *OPC?  *WAI  SYSTem:ERRor[:NEXT]?
//   [SOURce[1]:]FUNCtion[:SHAPe] SINusoid|SQUare|TRIangle|RAMP (and ?)
//   [SOURce[1]:]FREQuency[:CW|:FIXed] <Hz> (and ?)
//   [SOURce[1]:]VOLTage[:AMPLitude] <V peak-to-peak> (and ?)
//   [SOURce[1]:]VOLTage:OFFSet <V> (and ?)
//   OUTPut[1][:STATe] ON|OFF|1|0 (and ?)
// Replies: *IDN? gives Identite(); FREQ? 1.0E3, VOLT? 4.0E0 (peak-to-peak),
// FUNC? SIN, SQU or TRI, OUTP? 1 or 0, *OPC? 1, SYST:ERR? 0,"No error" or
// the oldest error such as -113,"Undefined header". An unknown command or
// an unusable value changes nothing and queues an error, as on a real
// generator (an unknown query gives no reply).
//
// The output is on at start (the bench generator is wired and running).
// Output off sends 0 V to the scope; the amplitude and offset set
// meanwhile apply when it is turned on again.

#include "sim/instrumentsimule.h"

#include <QObject>
#include <QString>

#include <deque>

class TOscilloSimule;

class TGenerateurSimule : public QObject, public TInstrumentSimule {
    Q_OBJECT
public:
    // `oscillo` must outlive the generator.
    explicit TGenerateurSimule(TOscilloSimule& oscillo, QObject* parent = nullptr);

    void Ecrit(const QString& message) override;
    std::optional<QString> Lit() override;
    int DelaiReponseMs() const override { return 0; }
    bool ConnexionFermee() const override { return false; }
    void RetablitConnexion() override;
    void VideReponses() override;

    // The generator's settings, as read back by its queries: frequency in
    // Hz, amplitude in volts peak (half the peak-to-peak value of the
    // VOLTage command), offset in volts, output state.
    double Frequence() const;
    double AmplitudeCrete() const;
    double Decalage() const;
    bool Sortie() const { return sortie_; }

    void SetIdentite(const QString& identite) { identite_ = identite; }
    QString Identite() const { return identite_; }

    // A generator that no longer answers: replies are withheld (the caller
    // times out) while the commands are still carried out.
    void SetMuet(bool muet) { muet_ = muet; }
    bool Muet() const { return muet_; }

    // Errors queued and not yet read by SYSTem:ERRor?.
    int ErreursEnAttente() const { return static_cast<int>(erreurs_.size()); }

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

    TOscilloSimule& oscillo_;
    QString identite_;
    bool sortie_ = true;
    // Amplitude and offset set while the output is off.
    double amplitudeAttente_ = 0.0;
    double decalageAttente_ = 0.0;
    bool muet_ = false;
    std::deque<QString> reponses_;
    std::deque<QString> erreurs_;
};
