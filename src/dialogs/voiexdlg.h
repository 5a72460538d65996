#pragma once
// The frequency axis dialog: the range, the axis type and the input of the
// abscissa channel (a frequency) of a point-series graph. The range moves
// along the 1-2-5 series with two spin buttons, which change the channel
// at once; OK applies the input and the axis type. Cancel applies nothing
// more, so the range changes made by the arrows (and the rounding done
// when the dialog shows) stay.
//
// The dialog lives for the whole run and is shared by the windows whose
// graph has a frequency abscissa: each sets `voieLue` to its abscissa
// channel before showing it.

#include "data/voies.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TGroupeRadio;
class TBoutonsFleches;

class TVoieXDlg : public QDialog {
    Q_OBJECT
public:
    explicit TVoieXDlg(QWidget* parent = nullptr);
    ~TVoieXDlg() override;

    // The channel edited (mini, maxi, NumVoie, AxeLog); not owned. Set by
    // the caller before each showing; nothing is done while it is null.
    Tvoie* voieLue = nullptr;

    QGroupBox* GroupBoxAbscisse = nullptr; // "Abscisse fréquence"
    QGroupBox* GroupBoxMaxi = nullptr;     // "Fréquence Maxi"
    QLineEdit* EditMaxi = nullptr;         // display only
    TBoutonsFleches* MaxiSpin = nullptr;
    QGroupBox* GroupBoxMini = nullptr; // "Fréquence Mini"
    QLineEdit* EditMini = nullptr;
    TBoutonsFleches* MiniSpin = nullptr;
    QPlainTextEdit* MemoDecade = nullptr;
    QGroupBox* GroupBoxOptions = nullptr; // "Options"
    QCheckBox* logCB = nullptr;           // "Axe logarithmique"
    TGroupeRadio* NumVoieRG = nullptr;    // "Source": CH1, CH2
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Rounds the frequency x in place to the 1-2-5 series (leading digit
    // 1 or 2 kept, 3..5 to 5, 6..9 to the next decade; sign dropped) and
    // returns its text: "50 mHz", "100 Hz", "5 kHz", "2 MHz". Throws
    // EMathError when x is zero or not a finite number.
    static QString ArrondiFrequence(double& x);

    // Handlers.
    void FormActivate();
    void MaxiSpinUpClick();
    void MaxiSpinDownClick();
    void MiniSpinUpClick();
    void MiniSpinDownClick();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// The dialog, once created.
extern TVoieXDlg* VoieXDlg;
