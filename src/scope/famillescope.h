#pragma once
// The oscilloscope families: what each maker's dialect says for the few
// things the program asks of a scope. The modes and the command line speak
// to a family through the session, never to a dialect.
//
// A family is stateless and shared; every exchange goes through the session
// given to it, which writes the debug log. Channel numbers given to a family
// are the scope's own (1..4), the session having mapped the modes' pair.

#include "data/erreurs.h"
#include "data/voies.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TEchangeScope;

// The measurements of the multimeter's catalogue.
enum class TTypeMesure {
    Frequence,     // FREQ
    Periode,       // PERI
    Moyenne,       // MEAN
    MoyenneCycle,  // CMEAN
    CreteACrete,   // PK2PK
    Efficace,      // RMS
    EfficaceCycle, // CRMS
    Minimum,       // MINI
    Maximum,       // MAXI
    Montee,        // RISE
    Descente,      // FALL
    LargeurPos,    // PWIDTH
    LargeurNeg,    // NWIDTH
};
inline constexpr int NombreTypesMesure = 13;

// The catalogue's name of a type ("FREQ", "PK2PK", ...).
QString NomTypeMesure(TTypeMesure type);
// The type named by a catalogue name or by a TDS mnemonic in its short or
// long form ("FREQ", "FREQuency", "pk2pk", "CRMs"); none otherwise.
std::optional<TTypeMesure> TypeMesureNomme(const QString& nom);
// The TDS mnemonic of a type ("FREQuency").
QString MnemoniqueTDS(TTypeMesure type);

// A measurement as the multimeter's catalogue gives it: the TDS command
// text of its "Command" key, and its type when the entry names one (or when
// the command text is a known mnemonic). The TDS family sends the command
// text as it stands; the other families build their query from the type.
struct TMesureDemandee {
    QString commande;
    std::optional<TTypeMesure> type;
    // From a catalogue's type name or TDS mnemonic.
    static TMesureDemandee De(const QString& commande);
};

// One channel's curve as the scope describes it.
struct TCourbeLue {
    int nbrePoints = 0;  // samples stored, 0..TailleVecteur
    double xInc = 0;     // seconds between samples
    double mini = 0;     // volts at the bottom and top of the screen
    double maxi = 0;
};

// What a sweep keeps of a channel's preamble between its reads: the
// scaling of the curve's bytes, as long as no setting has changed. The
// sweep sets `valide` back to false after each setting it sends.
struct TPreambuleBalayage {
    bool valide = false;
    int points = 0;     // samples the preamble announces
    double xInc = 0;    // seconds between samples
    double yMult = 0;   // volts a level
    double yZero = 0;   // volts at the offset level
    double yOff = 0;    // the level of yZero
    double voltsDiv = 0; // the sensitivity the scope took
};

class TFamilleScope {
public:
    virtual ~TFamilleScope() = default;

    // The settings' name of the family ("TDS", "TBS", "RIGOL", "SIGLENT",
    // "KEYSIGHT") and its name for the user ("Tektronix TDS 1000/2000").
    virtual QString Code() const = 0;
    virtual QString Nom() const = 0;
    // The maker's name in the window title ("Tektronix", "Rigol").
    virtual QString Fabricant() const = 0;
    // Whether an identity reply (*IDN?) is one of this family's scopes.
    virtual bool Reconnait(const QString& identite) const = 0;
    // Why this family does not take an identity of its maker whose model it
    // cannot read (another waveform command set, another scaling), for the
    // user; empty for any other identity.
    virtual QString ModeleNonServi(const QString& identite) const {
        (void)identite;
        return {};
    }
    // The model text of an identity reply ("TDS 2012", "DS1054Z").
    virtual QString Modele(const QString& identite) const;
    // Horizontal divisions of the screen.
    virtual int DivisionsHorizontales() const { return 10; }
    // The family as the model of this identity speaks it, where models of
    // one family differ (a command's name, the screen's width).
    virtual const TFamilleScope& PourIdentite(const QString& identite) const {
        (void)identite;
        return *this;
    }

    // The set-up sent when an acquisition mode is entered: no reply read.
    virtual void MiseEnPlace(TEchangeScope& s) const = 0;
    // The screen in time (Y-T), asked when the oscilloscope mode opens.
    virtual void AffichageTemporel(TEchangeScope& s) const { (void)s; }
    // Whether channel `voie` is displayed.
    virtual bool Affichee(TEchangeScope& s, int voie) const = 0;
    // Volts per division of a channel, seconds per division; NaN when the
    // scope gives no usable reply.
    virtual double Sensibilite(TEchangeScope& s, int voie) const = 0;
    virtual double BaseDeTemps(TEchangeScope& s) const = 0;
    // The channel's displayed curve: at most TailleVecteur samples in
    // `valeur` (volts) and their times in `valeurT` (seconds). A failure
    // before any sample is stored is thrown as Erreur "Lecture de CHn
    // impossible : ..."; a curve that turns out unusable while converting
    // is logged and ends the read with the samples stored so far.
    virtual void LitVoie(TEchangeScope& s, int voie, VecteurOsc& valeur, VecteurOsc& valeurT,
                         TCourbeLue& courbe) const = 0;
    // The sweep's read of a channel: the curve of the last acquisition in
    // the family's binary form (one byte a sample), its preamble asked only
    // when `preambule` holds none or announces another count than the curve
    // has, then kept there. The same samples, times and screen as LitVoie,
    // but a curve that does not convert whole is an error, nothing being
    // kept of it. By default the family's own read (already binary where a
    // family reads so), the preamble asked each time.
    virtual void LitVoieBalayage(TEchangeScope& s, int voie, VecteurOsc& valeur,
                                 VecteurOsc& valeurT, TCourbeLue& courbe,
                                 TPreambuleBalayage& preambule) const {
        (void)preambule;
        LitVoie(s, voie, valeur, valeurT, courbe);
    }
    // The settings that put back the reads of the modes once a sweep is
    // over (the TDS's ASCII curves); none where the sweep reads as they do.
    virtual QStringList CommandesFinBalayage() const { return {}; }
    // One measurement of a channel; NaN when the scope cannot measure it or
    // gives no usable reply.
    virtual double Mesure(TEchangeScope& s, int voie, const TMesureDemandee& m) const = 0;
    // The same for a value the user asked alone (the command line): a
    // failure of the control, or a scope that measured something else than
    // asked, is thrown as Erreur; NaN still means "cannot measure".
    virtual double MesureVerifiee(TEchangeScope& s, int voie, const TMesureDemandee& m) const;

    // The settings texts the sweep sends (no exchange here), from the
    // dialect's texts (Textes) unless a family needs more.
    virtual QString CommandeBaseDeTemps(double secondesDiv) const;
    virtual QString CommandeSensibilite(int voie, double voltsDiv) const;
    // Vertical position of a trace: its query, the value of its reply (none
    // when it does not read), and the setting.
    virtual QString RequetePosition(int voie) const;
    virtual std::optional<double> LitPosition(const QString& reponse) const;
    virtual QString CommandePosition(int voie, double valeur) const;
    // How far from 0 V the middle of the screen can be brought at
    // `voltsDiv` (volts), and the value of CommandePosition that brings it
    // to `volts`: divisions on the Tektronix scopes (a trace moved up shows
    // lower volts at the middle), the offset in volts elsewhere.
    virtual double DecalageMaxi(double voltsDiv) const;
    virtual double ValeurPosition(double volts, double voltsDiv) const;
    // Input coupling: its query, the setting back from its reply, and AC
    // coupling (empty where the dialect has none).
    QString RequeteCouplage(int voie) const;
    QString CommandeCouplage(int voie, const QString& reponse) const;
    QString CommandeCouplageAlternatif(int voie) const;
    // Trigger level of the source `voie`: its query, the setting in volts,
    // the setting back from the query's reply, and the commands that put it
    // at the middle of the signal (none where the dialect has no such
    // command).
    QString RequeteNiveauDeclenchement(int voie) const;
    QString CommandeNiveauDeclenchement(int voie, double volts) const;
    QString CommandeNiveauDeclenchementRemis(int voie, const QString& reponse) const;
    QStringList CommandesNiveauMoitie(int voie) const;
    // Trigger source: its query, the text that sets it back from the reply,
    // and the setting that triggers on a channel.
    virtual QString RequeteDeclenchement() const;
    virtual QString CommandeDeclenchement(const QString& reponse) const;
    virtual QString CommandeDeclenchementVoie(int voie) const;
    // Single acquisitions: the settings that make the next start take one,
    // the start, the query of its state and whether a reply says it is
    // complete, and the settings that let the scope run free again.
    virtual QStringList CommandesSequenceUnique() const;
    virtual QString CommandeAcquisition() const;
    virtual QString RequeteEtatAcquisition() const;
    virtual bool AcquisitionAchevee(const QString& reponse) const;
    virtual QStringList CommandesMarcheLibre() const;

protected:
    // A dialect's texts for the sweep: "%1" stands for the channel's
    // number, "%2" for a value (a number, or the reply to set back).
    struct TTextesBalayage {
        QString baseDeTemps;          // "HOR:SCA %2"
        QString sensibilite;          // "CH%1:SCA %2"
        QString requetePosition;      // "CH%1:POS?"
        QString position;             // "CH%1:POS %2"
        QString requeteDeclenchement; // "TRIG:MAI:EDGE:SOU?"
        QString declenchement;        // "TRIG:MAI:EDGE:SOU %2"
        QString sourceVoie;           // "CH%1": the value that triggers on a channel
        QStringList sequenceUnique;   // {"ACQ:STOPA SEQ"}
        QString acquisition;          // "ACQ:STATE RUN"
        QString requeteEtat;          // "ACQ:STATE?"
        QString etatAcheve;           // "0": the state's value (any case) once complete
        QStringList marcheLibre;      // {"ACQ:STOPA RUNST", "ACQ:STATE RUN"}
    };
    virtual const TTextesBalayage& Textes() const = 0;
    // The settings the sweep changes for a DC level: "%1" the channel,
    // "%2" the value.
    struct TTextesNiveaux {
        QString requeteCouplage;       // "CH%1:COUP?"
        QString couplage;              // "CH%1:COUP %2"
        QString alternatif;            // "AC": the value of AC coupling
        QString requeteNiveau;         // "TRIG:MAI:LEV?"
        QString niveau;                // "TRIG:MAI:LEV %2"
        QStringList niveauMoitie;      // {"TRIG:MAI SETL"}
    };
    virtual const TTextesNiveaux& TextesNiveaux() const = 0;
};

// What the families' reads of a channel share: the log's first and last
// lines, the screen's span, and the error "Lecture de CHn impossible :
// <raison>" that a failure becomes (a log that cannot be written is passed
// on as it is).
class TLectureVoie {
public:
    // Writes "lecture de CHn" to the log.
    TLectureVoie(TEchangeScope& s, int voie);
    Erreur Echec(const QString& raison) const;
    // The screen as the modes expect it: five divisions of `voltsDiv` on
    // either side of the trace's zero, logged, with the lines of `suite`.
    void Ecran(TCourbeLue& c, double voltsDiv, const QStringList& suite = {}) const;
    // Runs an exchange or a reading; its failure is thrown as Echec.
    template <class F> auto Protege(F&& etape) const -> decltype(etape()) {
        try {
            return etape();
        } catch (const EFileError&) {
            throw;
        } catch (const Erreur& e) {
            throw Echec(e.texte());
        } catch (const std::exception& e) {
            throw Echec(QString::fromLocal8Bit(e.what()));
        }
    }
    // The conversion, which checks everything before it stores a sample and
    // gives the count stored. Logged: `lignes`, then "NbrePoints n" and
    // "Fin lecture voie"; on a failure, no sample stands (nbrePoints 0), the
    // log has "Erreur lecture CHn" before "Fin lecture voie", and the
    // failure is thrown as Echec.
    // Whatever the dialect's time origin (its trigger point), the samples'
    // times are then those of the TDS files: the first sample at 0, each
    // next one c.xInc later.
    void Convertit(TCourbeLue& c, VecteurOsc& valeurT, QStringList lignes,
                   const std::function<int()>& conversion) const;
    // The screen the samples must span: `divisions` of `secondesDiv` (the
    // family's BaseDeTemps). Thrown as Echec when the time base did not
    // read.
    void EcranTemporel(double secondesDiv, int divisions);
    // Called by the conversion before it stores a sample, with the count it
    // will store: throws Erreur (EcranCouvert) when they span less than the
    // screen, so that Convertit refuses the curve as it refuses a
    // malformed one, nothing stored.
    void VerifieEcran(int points, double xInc) const;

private:
    TEchangeScope& s_;
    QString n_;
    double secondesDiv_ = 0;
    int divisions_ = 0;
};

// The share of the screen a curve may leave uncovered (a sample or two at
// either end on the scopes served): 2 %.
inline constexpr double ToleranceEcran = 0.02;
// Throws Erreur ("la courbe ne couvre que ...") when `points` samples
// `xInc` seconds apart span less than `divisions` x `secondesDiv`, less
// ToleranceEcran of it.
void EcranCouvert(int points, double xInc, double secondesDiv, int divisions);

// The value of a reply, after its header when it has one
// (":CH1:POSITION 3.0E0" gives "3.0E0").
QString ValeurReponse(const QString& reponse);

// An identity reply without the header that a scope whose headers are on
// puts before its fields ("*IDN SIGLENT,SDS2304X,..." gives
// "SIGLENT,SDS2304X,..."), trimmed; any other reply trimmed only.
QString IdentiteSansEntete(const QString& reponse);

// The TDS family.
const TFamilleScope& FamilleTDS();

// Each family, defined with its dialect.
const TFamilleScope& FamilleTBS();
const TFamilleScope& FamilleRigol();
const TFamilleScope& FamilleSiglent();
const TFamilleScope& FamilleKeysight();
