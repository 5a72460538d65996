#pragma once
// The window of the multimeter mode: every 3 s, while it is active, it asks
// the oscilloscope for one abscissa and one or two ordinate quantities
// (automatic measurements), shows them in its side panel and as a cursor
// cross on the graph, and records the current point on a click or the
// space bar. The series can be saved, copied, sent to Kurvanta or added to
// its current page.

#include "modes/fenetremode.h"
#include "modes/outilsmode.h"

#include <QElapsedTimer>

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QPainter;
class QTimer;
class Tgraphe;

class TMultimetreForm : public TFormMode {
    Q_OBJECT
public:
    // Interval of the measurement cycles.
    static constexpr int IntervalleMs = 3000;

    // Throws Erreur (and no window is left) when the settings file gives no
    // measurement description.
    TMultimetreForm(TPosteMesure& poste, QWidget* proprietaire);
    ~TMultimetreForm() override;

    // The recorded series and the current point; created and freed with
    // the window.
    std::unique_ptr<Tgraphe> GrapheMult;

    void FormActivate() override;
    void FormDeactivate() override;

    // Handlers of the controls.
    void TimerTimer();
    void EnregistreBtnClick();
    void UndoBtnClick();
    void ResetDataBtnClick();
    TSauvegarde SaveItemClick() override;
    void ClipSaveBtnClick();
    void RegSaveBtnClick();
    void AddDataBtnClick();
    void VoieFreqClick();
    // The measurement channel dialog on ordinate slot `tag` (1 or 2).
    void VoieAnaClick(int tag);
    void ExitBtnClick();

    // One measurement cycle; skipped while another exchange with the
    // instrument waits.
    void Mesure();
    void AfficheBoutons();
    void AfficheVoies();
    // True while a cycle waits for the instrument.
    bool CycleEnCours() const { return cycleEnCours_; }

protected:
    bool EnregistrementPossible() const override;
    void Enregistre() override { EnregistreBtnClick(); }
    bool Occupee() const override { return cycleEnCours_; }
    bool DemandeSauvegarde() const override;
    void FormClose() override;
    void FermetureRefusee() override;
    void AppliqueRecuperation(const TReglagesRecuperation& reglages) override;

private:
    void FormCreate();
    void OscilloPaint(QPainter& painter, const QRect& zone);
    void LitConfig();
    void EcritConfig();
    // The channels or their settings changed: the current point is no
    // longer one of theirs, and only a new cycle makes one recordable.
    void EffacePointCourant();
    // Starts the cycles unless they run: the next cycle comes one period
    // after the last one, whatever restarted them.
    void DemarreCycles();

    bool cycleEnCours_ = false;
    bool pointMesure_ = false; // a cycle has given a current point to draw
    bool pointEnregistre_ = false; // the current point is recorded already
    bool fermeture_ = false;   // closing: no cycle starts any more
    QElapsedTimer dernierCycle_;

    QFrame* BoutonsPanel = nullptr;
    TPaintBox* Oscillo = nullptr;
    QFrame* PanelValeur = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* PanelErreurLecture = nullptr;
    QTimer* Timer = nullptr;
};

// The window of this mode while it exists.
extern TMultimetreForm* MultimetreForm;
