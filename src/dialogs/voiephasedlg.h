#pragma once
// The phase axis dialog of the Bode graph: colour of the phase channel
// (slot 2), degrees or radians, the range in quarter turns, and whether the
// phase is measured at all. The unit switch and the spin buttons change
// the channel (and the unit switch AngleDegre) at once; Cancel does not
// undo them. Colour, unit and "Lecture de la phase" are applied on OK,
// with the graph's last slot in use (2 with the phase, 1 without).
//
// Radian values are shown as whole multiples of pi/2 ("1 π/2 rad"); the
// phase range kept in the channel is in the unit of AngleDegre.
//
// The dialog edits the graph it is given; it must not outlive it (the Bode
// window creates it as its child).

#include "dialogs/voieaxedlg.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;

class TVoiePhaseDlg : public TVoieAxeDlg {
    Q_OBJECT
public:
    explicit TVoiePhaseDlg(Tgraphe& Graphe, QWidget* parent = nullptr);
    ~TVoiePhaseDlg() override;

    // Radio group "Phase": item 0 "en radian" (RadianBtn), 1 "en degré"
    // (DegreBtn).
    QGroupBox* DegreRG = nullptr;
    QRadioButton* RadianBtn = nullptr;
    QRadioButton* DegreBtn = nullptr;
    TBoiteCouleur* CouleurPhase = nullptr; // in GroupBoxCouleur
    QGroupBox* GroupBoxEchelle = nullptr;  // "Echelle"
    QGroupBox* GroupBoxMaxi = nullptr;     // "Maxi"
    QLineEdit* EditPhaseMax = nullptr;
    TBoutonsFleches* MaxiSpinPhase = nullptr;
    QGroupBox* GroupBoxMini = nullptr; // "Mini"
    QLineEdit* EditPhaseMin = nullptr;
    TBoutonsFleches* MiniSpinPhase = nullptr;
    QCheckBox* AvecPhaseCB = nullptr; // "Lecture de la phase"

    // The item chosen in DegreRG (0 radians, 1 degrees).
    int DegreIndex() const;

    // One quarter turn in the unit of AngleDegre: 90 degrees, or 1.57 in
    // radians (a little under pi/2, as the ranges were always stepped).
    static double QuartDeTour();
    // The text of an angle in the unit of AngleDegre, as a whole number of
    // quarter turns (nearest, ties to even): "-90 °", or "1 π/2 rad".
    static QString TextePhase(double x);

public slots:
    // The unit chosen by the user, at once.
    void DegreRGClick();

protected:
    // The unit and the range, "Lecture de la phase".
    void Remplit() override;
    // The unit and "Lecture de la phase", with the graph's last slot.
    void Applique() override;
    // By a quarter turn, the maximum between 0 and 180 degrees and the
    // minimum between -180 degrees and 0, a quarter turn apart at least.
    void PasBorne(bool maxi, bool haut) override;

private:
    QButtonGroup* unite_ = nullptr;
    void Affiche();
};

// The dialog while it exists (created by the Bode window on first use).
extern TVoiePhaseDlg* VoiePhaseDlg;
