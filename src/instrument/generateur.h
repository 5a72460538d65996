#pragma once
// The function generator link: a SCPI generator reached on the same
// transports and descriptors as the oscilloscope (USBTMC,
// TCPIP0::host::port::SOCKET, the simulated generator SIM0::GEN::INSTR),
// through a control of its own. The commands come from a small table of
// generator families: built-in ones for the common SCPI form and the
// "C1:BSWV" form, completed or replaced by sections of the settings file.
//
// A family is a set of command templates. In a template, {f} is the
// frequency in hertz, {vpp} the amplitude in volts peak-to-peak (what
// generators call their amplitude) and {vc} the amplitude in volts peak
// (half of it); the names are read without regard to case, numbers are
// written with a point whatever the locale. An empty template sends
// nothing.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TTvc;
class TJournal;
class TFichierIni;

struct TFamilleGenerateur {
    QString nom; // "SCPI", "BSWV" or the name of a settings section
    // Words that pick this family when the reply to *IDN? contains one of
    // them (without regard to case).
    QStringList identites;
    QString forme;     // sent once: sine waveform
    QString amplitude; // sent once: the amplitude
    QString sortie;    // sent once: output on
    QString frequence; // sent at each frequency; must hold {f}
    // A query sent after the commands; its reply, whatever it is, shows
    // that the generator has carried them out. Empty: none.
    QString confirmation;
};

// The built-in families, in this order:
//   SCPI  SOUR1:FUNC SIN / SOUR1:VOLT {vpp} / OUTP1 ON / SOUR1:FREQ {f} /
//         *OPC?; the family used when no other is picked
//   BSWV  C1:BSWV WVTP,SINE / C1:BSWV AMP,{vpp} / C1:OUTP ON /
//         C1:BSWV FRQ,{f} / *OPC?; picked by SIGLENT, SDG or WAVESTATION
std::vector<TFamilleGenerateur> FamillesGenerateurIntegrees();

struct TReglagesGenerateur {
    // The family imposed by the settings; empty: picked from *IDN?.
    QString famille;
    // The families to choose from, in the order they are tried; empty:
    // the built-in ones.
    std::vector<TFamilleGenerateur> familles;
};

// Reads the generator settings:
//   [Generateur]        Famille=<name> imposes a family ("auto" or empty:
//                       picked from *IDN?)
//   [Generateur.<name>] one family: Identite (words separated by ";"),
//                       Forme, Amplitude, Sortie, Frequence, Confirmation.
// A section named after a built-in family changes only the keys it has; a
// new name starts from empty templates. The sections' families come first,
// in file order, then the built-in ones they do not replace.
TReglagesGenerateur LitReglagesGenerateur(const TFichierIni& ini);

// The family for a generator that answered `identite` to *IDN?: the
// imposed one, otherwise the first whose words the identity contains,
// otherwise SCPI. Throws Erreur for an unknown imposed name or a family
// whose templates are unusable (no {f} in Frequence, an unknown {name}).
TFamilleGenerateur ChoisitFamilleGenerateur(const TReglagesGenerateur& reglages,
                                            const QString& identite);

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

    // Sends *IDN? and returns the reply; the family is chosen from it.
    QString Identifie();
    // The last reply to *IDN? (empty before) and the family in use.
    const QString& Identite() const { return identite_; }
    const TFamilleGenerateur& Famille() const { return famille_; }

    // Sends once the waveform (sine), the amplitude (volts peak, > 0) and
    // the output-on commands, then the confirmation. Identifies the
    // generator first when that was not done.
    void PrepareSortie(double amplitudeCrete);
    // Sends the frequency (hertz, > 0), then the confirmation; returns once
    // the generator has confirmed.
    void FixeFrequence(double hz);

    TTvc& Tvc() { return *tvc_; }

private:
    void verifieOuvert() const;
    void choisitFamille();
    void envoie(const QString& commande);
    QString demande(const QString& requete);
    void confirme();

    std::unique_ptr<TTvc> tvc_;
    TReglagesGenerateur reglages_;
    TJournal* journal_;
    QString ressource_;
    bool ouvert_ = false;
    QString identite_;
    TFamilleGenerateur famille_;
    bool familleChoisie_ = false;
    std::optional<double> frequence_;
    std::optional<double> amplitude_;
};
