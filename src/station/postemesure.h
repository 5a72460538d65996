#pragma once
// The measuring station behind every window: it owns the instrument control
// and its session, the debug log, the simulated oscilloscope when the
// settings ask for it, and knows the connected oscilloscope's identity and
// the present acquisition mode. The main window, the mode windows and the
// link receive it by reference; it tells by signals when the identity or
// the mode changes.

#include "data/journal.h"
#include "data/voies.h"

#include <QObject>
#include <QString>

#include <memory>

class TTvc;
class TSessionInstrument;
class TOscilloSimule;
class TGenerateurSimule;

enum Tmode { mNone, mOsc, mMult, mBode };

class TPosteMesure : public QObject {
    Q_OBJECT
public:
    // `tvc` is the instrument control; null when it could not be created.
    // The debug log is Ondaxis.txt in the settings folder.
    explicit TPosteMesure(std::unique_ptr<TTvc> tvc, QObject* parent = nullptr);
    ~TPosteMesure() override;

    // The debug log of the exchanges and of the windows.
    TJournal fichierDebug;

    TTvc* Tvc1() const { return tvc_.get(); }
    // The session behind the queries; the control must exist.
    TSessionInstrument& Session() const { return *session_; }
    // The simulated oscilloscope and its function generator; null when the
    // settings do not ask for them.
    TOscilloSimule* Simulateur() const;
    TGenerateurSimule* GenerateurSimule() const;
    // A new control on the same settings, with the simulated instruments
    // when they are on: the function generator's own control.
    std::unique_ptr<TTvc> NouveauControle() const;

    // The answer to *IDN? of the last connection, the model read from it,
    // and whether a family serves that oscilloscope.
    const QString& IdentiteScope() const { return identiteScope_; }
    const QString& NomScope() const { return nomScope_; }
    bool oscilloPresent() const { return oscilloPresent_; }
    // Sets the three at once after a connection; `identiteChangee` follows.
    // The model is read by the session's family.
    // `raison`: why a scope that answered is not served (no family, or the
    // settings' choice cannot be used).
    void FixeIdentite(const QString& identite, bool present, const QString& raison = {});
    // What the main window shows of the scope: the identity, after its
    // family's name for a family other than the TDS; for a scope that no
    // family serves, the message that names the families served.
    QString TexteIdentite() const;

    Tmode AcquisitionEnCours() const { return mode_; }
    // Records the mode entered; `modeChange` follows when it differs.
    void FixeMode(Tmode mode);

    // Whether the session is open on the simulated oscilloscope, whose
    // bench generator the user can then set.
    bool SurSimulateur() const;
    // The simulated generator: the scope follows it as after its AUTOSET
    // button, so the signal stays on screen and measurable.
    void FixeFrequenceGenerateur(double frequence);
    void FixeAmplitudeGenerateur(double amplitude);

    // Asks the windows to come to the front (the analysis program's FOCUS).
    void DemandePremierPlan() { emit premierPlanDemande(); }

    // Instrument queries, for the windows.
    QString GetString(const QString& commande);
    double GetFloat(const QString& commande);
    bool active(indiceVoie v);
    void LitVoie(indiceVoie aVoie, VecteurOsc& valeur, VecteurOsc& valeurT, double& mini,
                 double& maxi, int& nbrePoints, double& xInc);

signals:
    void identiteChangee();
    // The simulated generator's settings were changed by a command.
    void generateurChange();
    void modeChange(Tmode mode);
    void premierPlanDemande();

private:
    std::unique_ptr<TTvc> tvc_;
    struct TSims;
    std::unique_ptr<TSims> sims_;
    std::unique_ptr<TSessionInstrument> session_;
    QString identiteScope_;
    QString nomScope_;
    bool oscilloPresent_ = false;
    QString raison_;
    Tmode mode_ = mNone;
};
