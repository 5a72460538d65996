#pragma once
// The hidden form of the link with the analysis program Kurvanta. It builds
// the transfer texts and puts them on the clipboard, gives Kurvanta its
// order (starting it when it does not run), and serves this program's
// service, on which Kurvanta sends macros that bring the acquisition
// forward with the destination of the next transfer chosen.

#include "link/clientlien.h"
#include "link/serveurlien.h"
#include "link/transfert.h"

#include <QWidget>

class Tgraphe;
class TgrapheOsc;
class TPosteMesure;

class TFormDDE : public QWidget {
    Q_OBJECT
public:
    // Never shown. Locates Kurvanta and opens this program's service. The
    // station gives the identity sent with the data and takes the requests
    // to come to the front.
    explicit TFormDDE(TPosteMesure& poste, QWidget* parent = nullptr);
    ~TFormDDE() override;

    // The client conversation with Kurvanta (its item is "ServeurItem").
    TClientLien ClientDDE;
    // This program's service, topic "ServeurDDE".
    TServeurLien ServeurDDE;

    // The semaphore that Kurvanta holds while it runs.
    QString NomSemaphore = QStringLiteral("/Kurvanta");
    // Wait after starting Kurvanta, and before the second link attempt.
    int DelaiLancementMs = 2000;
    int DelaiNouvelEssaiMs = 1000;

    // The waveforms of `grapheOsc` (time and active channels) to the
    // clipboard, and with `DDE` to Kurvanta as a new file or a new page;
    // with `UnePeriode` one period only. The page choice is then "Nouvelle
    // page".
    void EnvoieDonneesOscillo(bool DDE, bool UnePeriode, TgrapheOsc& grapheOsc);
    // The point series of `graphe` (sorted; a Bode phase unwrapped, both
    // kept in the graph) to the clipboard, and with `DDE` to Kurvanta with
    // its directives; `titre` heads a new file. The page choice is then
    // "Nouvelle page". True when the data went where they were sent: on the
    // clipboard, and with `DDE` into Kurvanta (false when it could not be
    // reached or refused the order).
    bool EnvoieDonneesMultimetre(bool DDE, bool Bode, Tgraphe& graphe, const QString& titre);
    // The points of `graphe` (sorted) added to Kurvanta's current page; true
    // when Kurvanta took the order.
    bool AjouteDonneesMultimetre(Tgraphe& graphe);
    // Gives Kurvanta its order about the clipboard: starts it when it does
    // not run, opens the link, sends the macro, closes the link. Failures
    // are shown ("Impossible de lancer Kurvanta", "Transfert non exécuté");
    // true when the order was carried.
    bool Execute(Tenvoi Ordre);

    // A macro received on the topic "ServeurDDE" (its lines). It never
    // waits for the user: an unknown one is reported in an error box opened
    // from the event loop afterwards.
    void ServeurDDEExecuteMacro(const QStringList& Msg);

    // This program's service name: its executable's name up to the first ".".
    static QString NomService();
    // What the page information dialog holds now.
    static TRenseignementsPage Renseignements();

    TPosteMesure& poste() const { return poste_; }

private:
    TPosteMesure& poste_;
    void FormCreate();
    void PremierPlan(bool nouvellePage);
    // The error box for an unknown macro, shown once the macro is
    // acknowledged.
    void SignaleInconnue(const QString& ligne);
    void FixeLien();
};

// The form, from its creation at start-up to the end of the run.
extern TFormDDE* FormDDE;
