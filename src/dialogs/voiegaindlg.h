#pragma once
// The gain axis dialog of the Bode graph: colour of the gain channel (slot
// 1), ratio or decibel axis, and its range. The decibel range is stepped
// with spin buttons by a factor of 3 (about 10 dB) and shown rounded to
// whole decibels; the ratio axis takes a maximum typed by the user and
// starts at 0. The gain itself is always stored as a plain ratio.
//
// The spin buttons change the channel at once; Cancel does not undo them.
// Colour, axis type and the typed maximum wait for OK.
//
// The dialog edits the graph it is given; it must not outlive it (the Bode
// window creates it as its child).

#include "dialogs/voieaxedlg.h"

class QCheckBox;
class QStackedWidget;

class TVoieGainDlg : public TVoieAxeDlg {
    Q_OBJECT
public:
    explicit TVoieGainDlg(Tgraphe& Graphe, QWidget* parent = nullptr);
    ~TVoieGainDlg() override;

    TBoiteCouleur* CouleurGain = nullptr; // in GroupBoxCouleur
    QGroupBox* GroupBoxAxe = nullptr;     // "Axe du gain"
    QCheckBox* decibelCB = nullptr;       // "en décibel"
    // Pages without tabs: DecibelTS for the decibel axis, NormalTS for the
    // ratio axis.
    QStackedWidget* GammePC = nullptr;
    QWidget* DecibelTS = nullptr;
    QWidget* NormalTS = nullptr;
    QGroupBox* GroupBoxMaxidB = nullptr; // "Gain maxi" of DecibelTS
    QLineEdit* EditMaxidb = nullptr;
    TBoutonsFleches* MaxiSpin = nullptr;
    QGroupBox* GroupBoxMinidB = nullptr; // "Gain mini" of DecibelTS
    QLineEdit* EditMinidB = nullptr;
    TBoutonsFleches* MiniSpin = nullptr;
    QGroupBox* GroupBoxMaxi = nullptr; // "Gain maxi" of NormalTS
    QLineEdit* EditMaxi = nullptr;

    // Rounds the gain x to a whole number of decibels, in place, and returns
    // that number followed by "dB" ("20dB", "-20dB", "0dB"). Throws
    // EMathError for a gain that is zero, negative or not a finite number.
    static QString ArrondiDecibel(double& x);

public slots:
    // Shows the page of the axis type checked.
    void decibelCBClick();

protected:
    // The axis type and both pages, the decibel range rounded.
    void Remplit() override;
    // The axis type, and the typed maximum on the ratio axis.
    void Applique() override;
    // By a factor of 3, the maximum up to 120 dB and the minimum down to
    // -120 dB, a decade apart.
    void PasBorne(bool maxi, bool haut) override;
};

// The dialog while it exists (created by the Bode window on first use).
extern TVoieGainDlg* VoieGainDlg;
