#pragma once
// A simulated DDS generator of the kind sold to schools, reached over a
// serial line (tds-sim --generateur-serie, on a pseudo-terminal): its
// output is the generator of a simulated oscilloscope, as for the SCPI
// simulated generator (TGenerateurSimule). One message is one line of the
// protocol, without its line end; each reply is one line, which the
// server ends with FinLigne().
//
// FeelTech FY6800/FY6900 (Serial communication protocol, "Communication
// Protocol Summary"; lines end in LF, 115200 bauds). Main channel:
//   WMW<n>   waveform: 0 sine, 1 square, 7 triangle (other codes leave the
//            shape as it is)
//   WMF<n>   frequency. The FY6800 (protocol FeelTechMicro, model
//            "FY6800-60M") reads an integer in µHz, as its document says
//            ("WMF00001000000000" is 1 kHz). The FY6900 (protocol FeelTech,
//            "FY6900-60M") reads it in hertz, as users of FY6300 V2.3.2 and
//            FY6900 units report, so that a µHz order sets its maximum
//            (60 MHz); a decimal point makes the value hertz on both
//            ("WMF00001234.000000" is 1234 Hz). A frequency above the
//            maximum sets the maximum.
//   WMA<V>   amplitude in volts peak-to-peak     WMO<V>  offset in volts
//   WMN<0|1> output off/on
//   each answered by an empty line (the protocol's 0x0a);
//   RMW RMF RMA RMO RMN read them back (frequency in Hz with 6 decimals,
//   amplitude in 1/10000 V, offset in mV, output 0 or 255), UMO the model
//   ("FY6900-60M"), UID the serial number.
// FeelTech FY3200S series (protocol Fy3200: the maker's FY2200S/FY3200S
// host protocol and its published description with OEM-software traces;
// lines end in LF, 9600 bauds, lower-case commands only): a reads the
// model ("FY3224S"); bw<n> the main waveform (0 sine, 1 square); bf<n> its
// frequency in hundredths of a hertz, the digits read up to the first
// other character; ba<V> its amplitude in volts peak-to-peak; bo<V> its
// offset in volts; cf reads the frequency back as "cf" and ten digits of
// hundredths of a hertz. Commands get no reply at all, and one it cannot
// read is ignored.
// JDS6600 (Joy-IT JT-JDS6600 Communication protocol; lines end in CR LF,
// 115200 bauds): ":w<NN>=<data>." writes a register and is answered ":ok";
// ":r<NN>=0." reads it back as ":r<NN>=<data>.". Registers: 00 model
// ("60", the 60 MHz model), 01 serial number, 20 outputs "CH1,CH2",
// 21 CH1 waveform (0 sine, 1 square, 3 triangle), 23 CH1 frequency
// "<value>,<unit>" (units 0 to 2: value in 0.01 Hz; 3: in mHz; 4: in µHz),
// 25 CH1 amplitude in mV peak-to-peak, 27 CH1 offset (1000 + hundredths of
// a volt).
// Anything else gets no reply (the caller times out).
//
// Faults (SetPanne): pgCharabia answers garbage to everything but the
// model read-back; pgRetard applies a frequency, and acknowledges it,
// after the delay; pgEcart runs 3 % above the frequency it is told;
// pgEcho sends every line back as it came and does nothing else (a device
// that echoes its input); pgWmfHertz makes the FY6800 read the integer
// after WMF in hertz, as the FY6900 does, while it still gives its model.

#include "sim/generateursimule.h"
#include "sim/instrumentsimule.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <utility>

class TOscilloSimule;

class TGenerateurDdsSimule : public QObject, public TFileReponsesSimulee {
    Q_OBJECT
public:
    enum Protocole { FeelTech, Jds6600, FeelTechMicro, Fy3200 };

    // `oscillo` must outlive the generator.
    TGenerateurDdsSimule(TOscilloSimule& oscillo, Protocole protocole, QObject* parent = nullptr);

    void Ecrit(const QString& message) override;
    bool ConnexionFermee() const override { return false; }

    Protocole protocole() const { return protocole_; }
    // What ends each line of the protocol.
    QByteArray FinLigne() const;

    // The model the generator gives (UMO, :r00=0. or a).
    QString Modele() const;
    // The highest frequency the model sets, in Hz.
    double FrequenceMaxi() const;

    // Frequency in Hz, amplitude in volts peak, offset in volts, output.
    double Frequence() const;
    double AmplitudeCrete() const;
    double Decalage() const;
    bool Sortie() const { return sortie_; }

    void SetPanne(TPanneGenerateur panne, int delaiMs = 0);

signals:
    // A message changed the frequency, amplitude, offset, waveform or output.
    void reglageChange();

private:
    std::optional<QString> feeltech(const QString& ligne);
    std::optional<QString> jds(const QString& ligne);
    std::optional<QString> fy3200(const QString& ligne);
    void fixeFrequence(double hz);
    void fixeAmplitude(double voltsCrete);
    void fixeDecalage(double volts);
    void fixeSortie(bool sortie);

    TOscilloSimule& oscillo_;
    Protocole protocole_;
    bool sortie_ = true;
    double amplitudeAttente_ = 0.0;
    double decalageAttente_ = 0.0;
    // The JDS6600's frequency register keeps the unit it was written with.
    int uniteJds_ = 0;
    // CH2's output as register 20 was last written (CH2 drives nothing).
    bool sortie2Jds_ = false;
    TPanneGenerateur panne_ = pgAucune;
    int delaiPanneMs_ = 0;
    double frequenceAttente_ = 0.0;
    QTimer minuterie_;
};
