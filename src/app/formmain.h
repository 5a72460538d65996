#pragma once
// The main window: search, connection and identification of the
// oscilloscope, the choice of the acquisition mode. It owns the only
// instrument session and the debug log, and offers the instrument queries
// to the mode windows.

#include "data/journal.h"
#include "data/voies.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class QPushButton;
class QDoubleSpinBox;
class TTvc;
class TSessionInstrument;
class TFormMode;

enum Tmode { mNone, mOsc, mMult, mBode };

class TFormMain : public QWidget {
    Q_OBJECT
public:
    // `tvc` is the instrument control; null when it could not be created,
    // which the window reports when it is first activated.
    explicit TFormMain(std::unique_ptr<TTvc> tvc, QWidget* parent = nullptr);
    ~TFormMain() override;

    TJournal fichierDebug;
    QString IdentiteScope;
    QString NomScope;
    Tmode AcquisitionEnCours = mNone;
    bool oscilloPresent = false;

    TTvc* Tvc1() const { return tvc_.get(); }
    // The instrument session behind the queries; the control must exist.
    TSessionInstrument& Session() const { return *session_; }

    void SetMode(Tmode Acq);

    // Instrument queries, for the mode windows.
    QString GetString(const QString& commande);
    double GetFloat(const QString& commande);
    bool active(indiceVoie v);
    void LitVoie(indiceVoie aVoie, VecteurOsc& valeur, VecteurOsc& valeurT, double& mini,
                 double& maxi, int& nbrePoints, double& xInc);

    // Brings the window back from the task bar and to the front.
    void Restaure();

    void FindBtnClick();
    void ConnectBtnClick();
    void OscBtnClick();
    void MultBtnClick();
    void BodeBtnClick();
    void AboutItemClick();
    void ExitItemClick();
    void ApplicationHint(const QString& hint);
    void ApplicationActivate();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormClose();
    void MontreBoutonMode(Tmode mode);
    TFormMode* FenetreMode(Tmode mode) const;
    void MetAJourGenerateur();

    std::unique_ptr<TTvc> tvc_;
    std::unique_ptr<TSessionInstrument> session_;
    bool sansControleSignale_ = false;

    QWidget* BoutonPanel = nullptr;
    QToolButton* MultBtn = nullptr;
    QToolButton* OscBtn = nullptr;
    QToolButton* BodeBtn = nullptr;
    QToolButton* AboutBtn = nullptr;
    QToolButton* ExitBtn = nullptr;
    QGroupBox* TekVisaGB = nullptr;
    QPushButton* FindBtn = nullptr;
    QComboBox* TekVisaList = nullptr;
    QPushButton* ConnectBtn = nullptr;
    QLabel* AidePanel = nullptr;
    QGroupBox* GenerateurGB = nullptr;
    QDoubleSpinBox* FrequenceEdit = nullptr;
    QDoubleSpinBox* AmplitudeEdit = nullptr;
};

extern TFormMain* FormMain;

// Long part of a hint "short|long"; a hint without '|' is both.
QString PartieLongue(const QString& hint);
