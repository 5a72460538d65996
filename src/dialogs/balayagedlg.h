#pragma once
// The dialog of an automatic Bode sweep: the generator's resource, the
// start and stop frequencies, the points per decade, the generator's
// amplitude and the settling delay. OK is refused with the reason while
// the values cannot run.

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TBalayageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBalayageDlg(QWidget* parent = nullptr);

    QComboBox* RessourceCB = nullptr;   // generator resource, editable
    QLineEdit* DeEdit = nullptr;        // start frequency, Hz
    QLineEdit* AEdit = nullptr;         // stop frequency, Hz
    QSpinBox* ParDecadeSpin = nullptr;  // points per decade
    QLineEdit* AmplitudeEdit = nullptr; // V peak
    QSpinBox* AttenteSpin = nullptr;    // settling delay, ms
    QSpinBox* MoyenneSpin = nullptr;    // acquisitions averaged a point
    QLabel* ErreurLabel = nullptr;      // why OK is refused
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The resources offered (the control's list); the text typed stays.
    void FixeRessources(const QStringList& ressources);

    // What the dialog holds; the numbers read with the user's decimal
    // separator or a point.
    QString Ressource() const;
    double De() const;
    double A() const;
    int ParDecade() const;
    double Amplitude() const;
    int AttenteMs() const;
    int Moyenne() const;
    // Empty when the values can run, else the reason shown: the fields'
    // own checks, then `Verification` (the run's bounds, given by the
    // window that runs it).
    QString Verifie() const;
    std::function<QString(const TBalayageDlg&)> Verification;

    // Fills the fields (from the settings).
    void Fixe(const QString& ressource, double de, double a, int parDecade, double amplitude,
              int attenteMs, int moyenne = 1);

    void OKBtnClick();
};
