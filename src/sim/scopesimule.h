#pragma once
// The simulated scope itself: its settings, its signal model, its record and
// measurements, and the command tables of the dialects it speaks (each
// dialect in its own file, the TDS's in dialectetds.cpp). The message
// interpreter, the reply queue and the fault injection are TOscilloSimule's
// (oscillosimule.h), built on this.

#include "sim/modelesignal.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <utility>
#include <vector>

class TScopeSimule {
public:
    static constexpr int NbrePoints = 2500;       // record length of the TDS and of the
                                                  // dialects without a record setting
    static constexpr int NiveauxParDivision = 25; // digitizer levels per division
    static constexpr int PointsParDivision = 250; // at NbrePoints
    static constexpr double PasDeMesure = 9.9e37; // the scope's "no value"

    TScopeSimule();
    virtual ~TScopeSimule() = default;

    // Generator on CH1. Setters throw Erreur (French text) on a value that is
    // not finite or out of range: frequency > 0, amplitude >= 0.
    void SetForme(TFormeOnde forme);
    TFormeOnde Forme() const;
    void SetFrequence(double hz);
    double Frequence() const;
    void SetAmplitude(double voltsCrete);
    double Amplitude() const;
    void SetDecalage(double volts);
    double Decalage() const;
    // A DC level on the circuit's output alone (a biased stage), volts.
    void SetDecalageSortie(double volts);
    double DecalageSortie() const { return signal_.decalageSortie; }

    // Circuit between CH1 and CH2 (RC low-pass by default) and its cut-off
    // frequency (> 0; the resonance frequency of the band-pass), with the
    // band-pass's quality factor (0.01 to 1000, 1 by default).
    void SetCircuit(TCircuit circuit);
    TCircuit Circuit() const;
    void SetCoupure(double hz);
    double Coupure() const;
    void SetQualite(double q);
    double Qualite() const;
    // Exact CH2 / CH1 transfer at a frequency (gain = abs, phase = arg in
    // radians, CH2 minus CH1).
    std::complex<double> Transmittance(double hz) const;

    // Gaussian noise of standard deviation `ecartType` volts added to every
    // sample of both channels before quantisation (0: none). The sequence
    // restarts from `graine` at each call, so a run is reproducible.
    void SetBruit(double ecartType, std::uint32_t graine = 1);
    double Bruit() const;

    // Scope settings. Channel numbers are 1 or 2 (Erreur otherwise). Scales
    // go to the nearest setting of the scope: 2 mV to 50 V per division in
    // 1-2-5 steps, 5 ns to 50 s per division in 1-2.5-5 steps. Positions are
    // in divisions, -10..10.
    void SetVoieAffichee(int voie, bool affichee);
    bool VoieAffichee(int voie) const;
    void SetVoltsParDivision(int voie, double volts);
    double VoltsParDivision(int voie) const;
    void SetPositionVerticale(int voie, double divisions);
    double PositionVerticale(int voie) const;
    // The probe's factor (1 or 10, as the channel menu sets it): with x10
    // the scope takes 20 mV/div at the least and its position range is ten
    // times wider. Positions keep the middle of the screen within the
    // datasheet's range of the sensitivity (DecalageMaxiTDS), whatever the
    // dialect.
    void SetSonde(int facteur);
    int Sonde() const { return sonde_; }
    // A channel in AC coupling shows its signal without its DC level.
    void SetCouplageAlternatif(int voie, bool ac);
    bool CouplageAlternatif(int voie) const;
    // The trigger level in volts (0 at power-on). A single acquisition
    // completes only when the source's displayed signal crosses it; the
    // scope's "set level to 50 %" puts it at the middle of the source's
    // swing.
    void SetNiveauDeclenchement(double volts);
    double NiveauDeclenchement() const { return niveauDeclenchement_; }
    void NiveauMoitie();
    void SetSecondesParDivision(double secondes);
    double SecondesParDivision() const;
    // Sample index (0..Enregistrement() - 1) of the trigger in the record;
    // the screen centre by default.
    void SetPointDeclenchement(int point);
    int PointDeclenchement() const;
    // As the AUTOSET button: time base for 2.5 to 6.25 periods on the screen,
    // each channel's scale so that its signal fits in +-4 divisions, positions
    // back to 0.
    void Autoreglage();

    // Acquisition as the front panel's RUN/STOP and SINGLE SEQ buttons set
    // it (ACQuire:STOPAfter RUNSTop|SEQuence, ACQuire:STATE): in single
    // sequence, ACQuire:STATE RUN takes one triggered acquisition and the
    // state query answers 1 until it is complete, then 0. The trigger
    // source (TRIGger:MAIn:EDGE:SOUrce) is CH1 or CH2.
    bool SequenceUnique() const { return sequenceUnique_; }
    int SourceDeclenchement() const { return sourceDeclenchement_; }
    // The scope at its own speed (off by default: everything at once).
    // An acquisition takes the ten divisions of its time base after a
    // trigger re-arm, and starts only once the signal has settled after a
    // change of the generator; a reply comes after a latency plus its
    // bytes at a rate. Free running at 100 ms/div and slower, the scope
    // scans without trigger: each channel read shows the signal of its own
    // moment, as on a real TDS in scan mode.
    struct TTempsReel {
        bool actif = false;
        int latenceMs = 3;          // each reply
        double debit = 20000;       // bytes per second of a reply
        int rearmementMs = 20;      // trigger re-arm before an acquisition
        int stabilisationMs = 50;   // the generator's output after a change
    };
    void SetTempsReel(const TTempsReel& t) { tempsReel_ = t; }
    const TTempsReel& TempsReel() const { return tempsReel_; }

    // The model simulated, which sets the dialect it speaks, its identity
    // and its power-on state: "TDS2012" (the default), "TBS1052C",
    // "DS1054Z", "SDS1202X-E", "DSOX1102G" (any case). Erreur naming the
    // models for any other. The signal model, the settings kept in
    // volts/div, positions in divisions, time base, and the fault injection
    // are the same for all; a fault's command is a header of the model's
    // dialect ("C1:WF?", ":WAV:DATA?"), to be added after SetModele.
    static const QStringList& ModelesSimules();
    // The record length: the points over the model's screen (10
    // divisions; 12 on the DS1054Z, 14 on the SDS1202X-E). The TBS1052C
    // offers 1000, 2000 and 20000 (the TBS1000C datasheet, Record length)
    // and starts with 20000; the DS1054Z has its screen's 1200, the
    // SDS1202X-E 7000 (its two-channel memory depth of 7k), the others
    // NbrePoints. Erreur naming the lengths offered for any other; the
    // trigger stays at the same time.
    static std::vector<int> EnregistrementsOfferts(const QString& modele);
    void SetEnregistrement(int points);
    int Enregistrement() const { return enregistrement_; }
    void SetModele(const QString& modele);
    const QString& Modele() const { return modele_; }

    void SetIdentite(const QString& identite);
    QString Identite() const;
    void SetEntetes(bool avec); // HEAD ON/OFF
    bool Entetes() const;
    void SetAffichageXY(bool xy); // DIS:FORM XY / YT
    bool AffichageXY() const;

    // The model, for checks: exact value of a channel at time t from the
    // trigger (no noise, no quantisation, no clipping), the time of sample i,
    // and one acquisition of the whole record in levels (with the noise).
    double Tension(int voie, double t) const;
    double TempsEchantillon(int i) const;
    std::vector<int> Acquisition(int voie);

    // One command of a dialect's table, and the command being carried out
    // (for the tables of the dialects, each in its own file).
    struct Contexte {
        QString arguments;
        int voie = 0;             // channel of the header, then the channel the command is about
        bool echec = false;       // the query gives no result (execution error)
        bool enteteFaite = false; // the result carries its own headers
        bool sansEntete = false;  // a common command: never a header
    };
    struct Commande {
        std::vector<QString> noeuds;  // "MEASUrement", "IMMed", "VALue"
        std::vector<QString> reponse; // header of the reply when not the same
        std::function<QString(TScopeSimule&, Contexte&)> requete;
        std::function<void(TScopeSimule&, Contexte&)> reglage;
    };

protected:
    struct Voie {
        bool affichee = true;
        double voltsDiv = 1.0;
        double position = 0.0;
        bool alternatif = false; // AC coupling
    };
    // The settings as the scope takes them: a sensitivity of its series
    // (20 mV/div at the least with a x10 probe), a position kept within the
    // range of the channel's sensitivity.
    double EchelleAdmise(double voltsDiv) const;
    void FixePosition(int voie, double divisions);
    // What a channel displays at time t: the model's value, less its DC
    // level in AC coupling.
    double Affichee(int voie, double t) const;
    // The lowest and highest value a channel displays over a period.
    std::pair<double, double> Extremes(int voie) const;
    bool Declenchable() const;
    enum class Dialecte { TDS, TBS, Rigol, Siglent, Keysight };
    // The table of the dialect spoken.
    const std::vector<Commande>& Table() const;
    static const std::vector<Commande>& Commandes(); // TDS
    static const std::vector<Commande>& CommandesTBS();
    static const std::vector<Commande>& CommandesRigol();
    static const std::vector<Commande>& CommandesSiglent();
    static const std::vector<Commande>& CommandesKeysight();
    int TrouveCommande(const QStringList& noeuds, int* voie) const;
    // *IDN?, *RST, *CLS, *WAI, *OPC?, *ESR?: the start of every table.
    static std::vector<Commande> CommandesCommunes();
    // :CHANnel<n>:DISPlay, :SCALe and :OFFSet as the SCPI scopes have them,
    // numbers written by `nombre`; the offset in volts is the trace's
    // position times its scale times `signe` (-1 where a trace moved up
    // shows a negative value at the screen's centre).
    static std::vector<Commande> CommandesVoiesScpi(QString (*nombre)(double), double signe);
    // The TDS table's command of these nodes, for a dialect that has it too.
    static Commande CommandeTDS(const std::vector<QString>& noeuds);
    // A command under other nodes (a dialect's name for a TDS command).
    static Commande SousNoeuds(Commande c, std::vector<QString> noeuds) {
        c.noeuds = std::move(noeuds);
        return c;
    }
    // A single acquisition started now (ACQuire:STATE RUN on a TDS), and
    // whether the one running is complete; the state of a free-running
    // or stopped scope otherwise.
    void DemarreAcquisition();
    bool AcquisitionFinie();

    void ReglagesParDefaut();
    Voie& VoieNo(int voie);
    const Voie& VoieNo(int voie) const;
    double XIncr() const;
    // The part of the record DATa:STARt and DATa:STOP send, 0-based and
    // within the record: a STOP past its end sends up to the end.
    std::pair<int, int> PlageEnvoyee() const;
    double YMult(int voie) const;
    double YOff(int voie) const;
    QString Entete(const Commande& c, int voie) const;
    QString Courbe(int voie);
    QString Preambule(int voie, bool complet) const;
    QString Description(int voie) const;
    double Mesure(int voie, const QString& type) const;

    Dialecte dialecte_ = Dialecte::TDS;
    QString modele_ = QStringLiteral("TDS2012");
    // A dialect's own settings, by the name of their command (":WAV:SOUR"
    // -> "CHAN1"); emptied by SetModele and *RST.
    std::map<QString, QString> etat_;
    TModeleSignal signal_;
    Voie voies_[2];
    double secondesDiv_ = 250e-6;
    int enregistrement_ = NbrePoints;
    int divisionsEcran_ = 10; // horizontal divisions the record spans
    int declenchement_ = NbrePoints / 2;
    QString identite_;
    bool entetes_ = true;
    bool verbeux_ = true;
    bool xy_ = false;
    int source_ = 1;
    QString codage_; // ASCII, RIBINARY, RPBINARY, SRIBINARY, SRPBINARY
    QString formatBinaire_ = QStringLiteral("RP");
    QString ordreOctets_ = QStringLiteral("MSB");
    int debut_ = 1;
    int fin_ = NbrePoints;
    int sourceMesure_ = 1;
    QString typeMesure_;
    double bruit_ = 0.0;
    std::mt19937 alea_;
    bool sequenceUnique_ = false;
    bool enMarche_ = true;
    int sourceDeclenchement_ = 1;
    double niveauDeclenchement_ = 0.0;
    int sonde_ = 1;
    TTempsReel tempsReel_;
    // The clock of the real-time simulation: when the running acquisition
    // ends, and when the generator's output is settled.
    std::chrono::steady_clock::time_point finAcquisition_{};
    std::chrono::steady_clock::time_point signalStable_{};
    std::chrono::steady_clock::time_point origine_ = std::chrono::steady_clock::now();
    // Seconds of the scan (real time, free running, slow time base).
    double DecalageBalayage() const;
    void SignalChange();
};
