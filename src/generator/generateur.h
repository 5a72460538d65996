#pragma once
// The function generator link: a generator reached on the same transports
// and descriptors as the oscilloscope (USBTMC, TCPIP0::host::port::SOCKET,
// a serial port ASRL/dev/ttyUSB0::INSTR, the simulated generator
// SIM0::GEN::INSTR), through a control of its own. The commands come from a
// small table of generator families: built-in ones (the common SCPI form,
// the Siglent "C1:BSWV" form, the Rigol DG1000Z, and the DDS generators
// FeelTech FY6800/FY6900 and JDS6600 on a serial line), completed or
// replaced by sections of the settings file.
//
// The link checks that the generator follows: the resource must answer
// with the identity of a family served (an oscilloscope or an unknown
// identity is refused, unless the settings impose a family), the
// confirmation query must give its expected reply (1 for *OPC?), each
// command of a family that acknowledges them must get its acknowledgement,
// and the error queue (SYST:ERR? where the family has one) must be empty
// after the set-up and after each frequency.
//
// A family is a set of command templates. In a template:
//   {f}     the frequency in hertz (ten significant digits)
//   {uhz}   the frequency in microhertz, an integer on at least 14 digits
//           (FeelTech's WMF)
//   {hz}    the frequency in hertz with 6 decimals, its integer part on at
//           least 8 digits (FeelTech's WMF on the firmware that reads hertz)
//   {chz}   the frequency in hundredths of a hertz, an integer (JDS6600's
//           register 23, FeelTech FY3200S's bf)
//   {vpp}   the amplitude in volts peak-to-peak (what generators call their
//           amplitude; into a high-impedance load, which the set-up selects)
//   {vc}    the amplitude in volts peak (half of it)
//   {mvpp}  the amplitude in millivolts peak-to-peak, an integer (JDS6600)
//   {f:N}, {vpp:N}, {vc:N}  the same with N decimals (0 to 9) and no exponent
// The names are read without regard to case; numbers are written with a
// point whatever the locale. An empty template sends nothing.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TTvc;
class TJournal;
class TFichierIni;

struct TFamilleGenerateur {
    QString nom; // "SCPI", "BSWV", "DG1000Z", "FeelTech", "JDS6600" or a settings section
    // Words that pick this family when the reply to `identification`
    // contains one of them (without regard to case).
    QStringList identites;
    // A regular expression that the whole reply (trimmed) must match, for a
    // family whose identity is a pattern rather than a name (the JDS6600's
    // model number); when given, the words are not used.
    QString motifIdentite;
    // The query whose reply tells the generator's identity; empty: none
    // (the family is then used only when the settings impose it).
    QString identification = QStringLiteral("*IDN?");
    // Baud rate of the family's serial line; 0: no serial line of its own.
    // A family with a baud rate is tried only on a serial resource (ASRL),
    // before the others; a serial resource of another family opens at 9600.
    // -1: the settings gave no usable number (refused when the family is
    // chosen).
    int vitesse = 0;
    // "LF" or "CRLF": what ends each command (replies end at their LF).
    QString finLigne = QStringLiteral("LF");
    // Stop bits of the serial line, 1 or 2 (0: the settings gave no usable
    // number, refused when the family is chosen).
    int bitsArret = 1;
    // The reply the generator gives to every command, such as ":ok";
    // nullopt: commands get no reply (SCPI). An empty text is an empty line.
    std::optional<QString> acquittement;
    // Sent once, in this order, at the set-up; empty ones are skipped.
    QString charge;    // high-impedance load
    QString forme;     // sine waveform
    QString unite;     // amplitude unit: volts peak-to-peak
    QString amplitude; // the amplitude
    QString decalage;  // zero offset
    QString sortie;    // output on
    QString frequence; // sent at each frequency; must hold a frequency
    // Models that read the frequency in another form: when the identity
    // contains one of these words, `autreFrequence` is sent instead of
    // `frequence` (FeelTech firmware that reads WMF in hertz).
    QStringList modelesAutreFrequence;
    QString autreFrequence;
    // A query that reads the frequency back, sent once after the first
    // frequency: its reply (the query's own text before it, if echoed, is
    // left out) is a number in hertz times `echelleRelecture` (100 for
    // hundredths of a hertz); one that disagrees with the frequency sent
    // by more than the tolerance refuses the generator. Empty: none.
    QString relecture;
    double echelleRelecture = 1.0;
    // A query sent after the commands of the set-up and of each frequency:
    // its reply must be `confirmationAttendue`, showing that the generator
    // has carried them out. Empty: none.
    QString confirmation;
    QString confirmationAttendue = QStringLiteral("1");
    // The error queue query (SYST:ERR?): read before the set-up (old errors
    // go to the debug log), after it and after each frequency; a reply
    // whose number is not 0 is an error. Empty: the family has none.
    QString erreurs;

    bool serie() const { return vitesse != 0; }
};

// The built-in families, in this order:
//   SCPI      the common SCPI form (Keysight 33500B and alike):
//             OUTP1:LOAD INF / SOUR1:FUNC SIN / SOUR1:VOLT:UNIT VPP /
//             SOUR1:VOLT {vpp} / SOUR1:VOLT:OFFS 0 / OUTP1 ON /
//             SOUR1:FREQ {f} / *OPC? / SYST:ERR?; picked by KEYSIGHT,
//             AGILENT or ONDAXIS (the simulated generator)
//   BSWV      Siglent SDG: C1:OUTP LOAD,HZ / C1:BSWV WVTP,SINE /
//             C1:BSWV AMP,{vpp} / C1:BSWV OFST,0 / C1:OUTP ON /
//             C1:BSWV FRQ,{f} / *OPC?; picked by SIGLENT, SDG or WAVESTATION
//   DG1000Z   Rigol DG1000Z: :OUTP1:LOAD INF / :SOUR1:FUNC SIN /
//             :SOUR1:VOLT:UNIT VPP / :SOUR1:VOLT {vpp} / :SOUR1:VOLT:OFFS 0 /
//             :OUTP1 ON / :SOUR1:FREQ {f} / *OPC? / :SYST:ERR?; picked by
//             DG1022Z, DG1032Z or DG1062Z
//   FeelTech  FY6600/FY6800/FY6300/FY6900/FY8300 on a serial line at
//             115200 bauds, two stop bits: UMO (model) / WMW00 / WMA{vpp:4} /
//             WMO0 / WMN1 / WMF{uhz}, or WMF{hz} for the FY6300, FY6900 and
//             FY8300, each command acknowledged by an empty line; RMF reads
//             the first frequency back; picked by FY in the model
//   JDS6600   on a serial line at 115200 bauds, lines ending in CR LF:
//             :r00=0. (model) / :w21=0. / :w25={mvpp}. / :w27=1000. /
//             :w20=1,0. / :w23={chz},0., each command acknowledged by :ok;
//             picked by a model number of the protocol (:r00=60.)
//   FY3200    FeelTech FY3200S series on a serial line at 9600 bauds, two
//             stop bits: a (model) / bw0 / ba{vpp:2} / bo0.0 / bf{chz};
//             no acknowledgement, cf reads the first frequency back;
//             picked by FY32 in the model
// Each definition names the maker's document and section it comes from.
std::vector<TFamilleGenerateur> FamillesGenerateurIntegrees();

struct TReglagesGenerateur {
    // The family imposed by the settings; empty: picked from the identity.
    QString famille;
    // The families to choose from, in the order they are tried; empty:
    // the built-in ones.
    std::vector<TFamilleGenerateur> familles;
};

// Reads the generator settings:
//   [Generateur]        Famille=<name> imposes a family ("auto" or empty:
//                       picked from the identity)
//   [Generateur.<name>] one family: Identite (words separated by ";"),
//                       MotifIdentite, Identification, Vitesse, BitsArret,
//                       FinLigne, Acquittement, Charge, Forme, Unite,
//                       Amplitude, Decalage, Sortie, Frequence,
//                       ModelesAutreFrequence (words separated by ";"),
//                       AutreFrequence, Relecture, EchelleRelecture,
//                       Confirmation, ConfirmationAttendue, Erreurs. Acquittement and
//                       ConfirmationAttendue may be written between double quotes ("" is an empty
//                       line); an empty Acquittement means none.
// A section named after a built-in family changes only the keys it has; a
// new name starts from empty templates (Identification *IDN?,
// ConfirmationAttendue 1, FinLigne LF, no baud rate). The sections'
// families come first, in file order, then the built-in ones they do not
// replace.
TReglagesGenerateur LitReglagesGenerateur(const TFichierIni& ini);

// Whether an identity (a reply to *IDN?) is an oscilloscope's: its model
// (the second field, or the whole reply without comma) holds TDS, TBS,
// TPS, DPO, MDO, MSO, DSO, SDS, EDUX, or is a Rigol DSnnnn.
bool IdentiteOscilloscope(const QString& identite);

// The family for a generator that answered `identite` to *IDN?: the
// imposed one, otherwise the first family identified by *IDN? and without a
// serial line of its own whose words the identity contains. Throws Erreur
// for an oscilloscope's identity, an identity no family knows (naming the
// families served), an unknown imposed name or a family whose templates
// are unusable (no frequency in Frequence, an unknown {name}). `ressource`
// names the resource in the messages ("choisie" when empty).
TFamilleGenerateur ChoisitFamilleGenerateur(const TReglagesGenerateur& reglages,
                                            const QString& identite,
                                            const QString& ressource = QString());

// The number at the head of an error queue entry (+0,"No error",
// -222,"Data out of range"); nullopt when there is none.
std::optional<long> CodeErreurGenerateur(const QString& reponse);

// Whether `reponse`, the reply to the family's identification query, is
// the identity of family `f` (its pattern, else one of its words).
bool IdentiteDeFamille(const TFamilleGenerateur& f, const QString& reponse);

// The frequency in hertz that a reply to the family's read-back query
// gives: the query's echo left out, a number with a point (or an integer)
// divided by `echelleRelecture`; nullopt when the reply is not one, or is
// negative or not finite.
std::optional<double> FrequenceRelue(const TFamilleGenerateur& f, const QString& reponse);

// Whether a frequency read back agrees with the one sent: within a
// thousandth of it, or half a hertz, whichever is larger.
bool FrequenceConforme(double envoyee, double relue);

// A template with its placeholders replaced. A value not known yet
// (nullopt) may not be used. Throws Erreur naming the template.
QString CommandeGenerateur(const QString& modele, std::optional<double> frequence,
                           std::optional<double> amplitudeCrete);

class TLiaisonGenerateur {
public:
    // `tvc` is the generator's own control (with the simulator's kind of
    // resource registered when wanted); `journal`, when given, receives
    // every exchange.
    explicit TLiaisonGenerateur(std::unique_ptr<TTvc> tvc, TReglagesGenerateur reglages = {},
                                TJournal* journal = nullptr);
    ~TLiaisonGenerateur();
    TLiaisonGenerateur(const TLiaisonGenerateur&) = delete;
    TLiaisonGenerateur& operator=(const TLiaisonGenerateur&) = delete;

    // Opens the session to the generator's resource. Erreur on failure.
    void Ouvre(const QString& ressource);
    const QString& Ressource() const { return ressource_; }

    // Asks the generator's identity and chooses its family: with a family
    // imposed, that family's identification query (any reply will do);
    // otherwise each family's query in turn (on a serial resource, at the
    // family's baud rate; a query that gets no reply or an empty one goes
    // on to the next) until a reply holds a family's words. Returns the
    // reply. Erreur for an oscilloscope, an unknown identity, or no reply.
    QString Identifie();
    // The last identity (empty before) and the family in use.
    const QString& Identite() const { return identite_; }
    const TFamilleGenerateur& Famille() const { return famille_; }

    // Reads away the errors left in the generator's queue, then sends once
    // the load, waveform (sine), amplitude unit, amplitude (volts peak,
    // > 0, sent as 2 × peak in Vpp), offset (0) and output-on commands, then
    // the confirmation and the error query. Identifies the generator first
    // when that was not done.
    void PrepareSortie(double amplitudeCrete);
    // Sends the frequency (hertz, > 0) in the form of the model that
    // answered, then the confirmation and the error query; returns once the
    // generator has confirmed. The first frequency is read back where the
    // family can: a generator that reports another one is refused with
    // both values.
    void FixeFrequence(double hz);

    TTvc& Tvc() { return *tvc_; }

private:
    void verifieOuvert() const;
    void envoie(const QString& commande);
    QString lit(const QString& requete);
    QString demande(const QString& requete);
    void commande(const QString& texte);
    void confirme();
    void videErreurs();
    void verifieErreurs(const QString& etape);
    void fixeLiaison(const TFamilleGenerateur& f);
    void verifieRelecture(double hz);
    void adopte(const TFamilleGenerateur& f);
    std::vector<TFamilleGenerateur> familles() const;

    std::unique_ptr<TTvc> tvc_;
    TReglagesGenerateur reglages_;
    TJournal* journal_;
    QString ressource_;
    bool ouvert_ = false;
    bool serie_ = false; // the resource is a serial port
    bool crlf_ = false;  // commands end in CR LF
    QString identite_;
    TFamilleGenerateur famille_;
    bool familleChoisie_ = false;
    bool relue_ = false; // the first frequency was read back
    std::optional<double> frequence_;
    std::optional<double> amplitude_;
};
