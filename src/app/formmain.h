#pragma once
// The main window: search, connection and identification of the
// oscilloscope, the choice of the acquisition mode. It works on the
// measuring station (control, session, log, identity, mode), builds its
// mode buttons from the table of modes and creates the mode windows.

#include "data/voies.h"
#include "station/postemesure.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class QPushButton;
class QDoubleSpinBox;
class TTvc;
class TSessionInstrument;
class TFormMode;
struct TDescriptionMode;

class TFormMain : public QWidget {
    Q_OBJECT
public:
    // A station without control (it could not be created) is reported
    // when the window is first activated.
    explicit TFormMain(TPosteMesure& poste, QWidget* parent = nullptr);
    ~TFormMain() override;

    TPosteMesure& poste() const { return poste_; }
    TTvc* Tvc1() const { return poste_.Tvc1(); }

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
    // A mode button: enters the mode, or brings its window forward.
    void ModeBtnClick(Tmode mode);
    void OscBtnClick() { ModeBtnClick(mOsc); }
    void MultBtnClick() { ModeBtnClick(mMult); }
    void BodeBtnClick() { ModeBtnClick(mBode); }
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
    TFormMode* FenetreMode(Tmode mode) const;
    void MetAJourGenerateur();
    // Brings the current mode's window forward when the mode asks for it,
    // the main window otherwise.
    void PremierPlan();

    TPosteMesure& poste_;
    bool sansControleSignale_ = false;

    QWidget* BoutonPanel = nullptr;
    // One per entry of the table of modes, in its order.
    std::vector<std::pair<const TDescriptionMode*, QToolButton*>> boutonsModes_;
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
