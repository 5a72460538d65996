#pragma once
// The window of the Bode mode: a Bode diagram built point by point. Each
// click on "Enregistre" (or the space bar) reads the curves of CH1 and CH2,
// finds the signal's period on the reference channel, computes frequency,
// gain and phase, and adds one point to the graph of gain (in decibels by
// default) and phase against a logarithmic frequency axis. The series can be
// sent to Kurvanta, added to its current page, or saved when the window
// closes. The axes are set by clicking the three panels on the right.
//
// On screen the phase is named φ; the channel keeps its name "…" (the
// character that Kurvanta's own font draws as φ) for files and transfers.

#include "modes/balayage.h"
#include "modes/fenetremode.h"
#include "modes/mesurebode.h"
#include "modes/outilsmode.h"

#include <array>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QPainter;
class QProgressBar;
class QToolButton;
class TGroupeRadio;
class TLabelElide;
class Tgraphe;
class Tvoie;

class TBodeForm : public TFormMode {
    Q_OBJECT
public:
    // The series holds at most this many points.
    static constexpr int MaxiPoints = 5000;
    static constexpr int LargeurPanneau = 360;

    TBodeForm(TPosteMesure& poste, QWidget* proprietaire);
    ~TBodeForm() override;

    // Samples per curve and sample interval (s) of the last transfer.
    int NbrePointsOsc = 0;
    double incX = 0;
    // Samples per period found on the reference curve.
    int NbrePointsPeriode = 0;
    // 0: sample times, 1: CH1, 2: CH2.
    TVoiesBode VoieOsc;
    // Reference channel (1 or 2): from the settings, then from NumVoieRG at
    // each recording.
    int voieRef = 1;
    // Slot 0 frequency (Hz), 1 gain (plain ratio), 2 phase.
    std::unique_ptr<Tgraphe> Graphe;

    // True from the click on "Enregistre" until the point is recorded or
    // refused.
    bool LectureEnCours() const { return lectureEnCours_; }

    // Handlers of the controls.
    void EnregistreBtnClick();
    // The recording of one point, as the button does it; false when the
    // point was refused (its message shown). An instrument error is thrown.
    bool EnregistrePoint(const TOptionsPointBode& options = {});
    // "Balayage": the sweep's dialog, then the run with the generator chosen.
    void BalayageBtnClick();
    // A sweep with the generator on `ressource`: each point recorded as by
    // the button; progress and "Arrêter" below the tool bar. The outcome is
    // given in the status line, an instrument error in an error box; the
    // points recorded stay.
    TResultatBalayage Balaye(const TParametresBalayage& p, const QString& ressource);
    // "Arrêter": the sweep ends at once after the exchange in course, the
    // point being measured left out.
    void ArreterBtnClick() { arretDemande_ = true; }
    bool BalayageEnCours() const { return balayageEnCours_; }
    void UndoBtnClick();
    void ResetDataBtnClick();
    void AddDataBtnClick();
    void RegSaveBtnClick();
    void VoieFreqClick();
    void GainClick();
    void PhaseClick();
    void ExitBtnClick();
    // The save question and the file write (a failure is reported).
    TSauvegarde SaveItemClick() override;

    // Buttons offered for the number of points recorded, and the results.
    void AfficheBoutons();
    // The results of the points recorded, in their panel.
    void AfficheResultats();
    // Brings the phase range to whole quarter turns within one half turn
    // on each side (done at every paint while the phase is measured).
    void ArrondiPhase();
    // Section "Bode" of the settings file (and the page dialog's parameter
    // name and unit from section "Constante").
    void LitConfig();
    void EcritConfig();

    // A text of the graph as shown on screen: the phase symbol "…" as φ and
    // "‹" (π in Kurvanta's font) as π.
    static QString TexteEcran(const QString& texte);

protected:
    bool EnregistrementPossible() const override;
    void Enregistre() override { EnregistreBtnClick(); }
    bool Occupee() const override { return lectureEnCours_ || balayageEnCours_; }
    bool FermetureOccupee() override;
    bool DemandeSauvegarde() const override;
    TReglagesRecuperation ReglagesRecuperation() const override;
    void AppliqueRecuperation(const TReglagesRecuperation& reglages) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void FormCreate();
    void InitVoies();
    // The settings' view of the phase channel on the panel and the graph.
    void AffichePhaseActive();
    void OscilloPaint(QPainter& painter, const QRect& zone);
    // Reads both curves and analyses them (the status line tells the
    // reading of each channel); a failed transfer is passed on.
    // How the last reading of a point ended.
    TPointBode dernierPoint_ = TPointBode::Mesure;
    TPointBode LectureCourbes(bool& gammeModifiee, const TOptionsPointBode& options);
    // The label text of a channel's current value, as shown.
    static QString TexteValeur(const Tvoie& v);
    // The whole graph is drawn again (the marks of the points recorded so
    // far as from a full drawing).
    void Redessine();

    bool lectureEnCours_ = false;
    bool balayageEnCours_ = false;
    bool arretDemande_ = false;
    bool fermetureDemandee_ = false; // closing asked during a sweep
    // Points from this index on were recorded since the last full drawing:
    // they show as plain squares.
    int premierCarre_ = 0;

    QFrame* ToolBar1 = nullptr;
    QToolButton* EnregistreBtn = nullptr;
    QFrame* BalayagePanel = nullptr;
    QProgressBar* BalayageProgress = nullptr;
    TLabelElide* BalayageLabel = nullptr;
    QToolButton* ArreterBtn = nullptr;
    TPaintBox* Oscillo = nullptr;
    QFrame* PanelValeur = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabelFreq = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* LabelGain = nullptr;
    QGroupBox* PhaseGB = nullptr;
    QLabel* LabelPhase = nullptr;
    TGroupeRadio* NumVoieRG = nullptr;
    QGroupBox* ResultatsGB = nullptr;
    QLabel* ResultatsLabel = nullptr;
};

// The window of this mode while it exists.
extern TBodeForm* BodeForm;
