#pragma once
// The window of the oscilloscope mode: one click or the space bar reads the
// curves that CH1 and CH2 display, draws them on a black screen with the
// instrument's graticule, and lets the user name and comment each curve,
// save them to a file, copy them to the clipboard or send them to Kurvanta.

#include "modes/fenetremode.h"
#include "modes/outilsmode.h"

#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QProgressBar;
class QTimer;
class QToolButton;
class TgrapheOsc;

class TOscilloForm : public TFormMode {
    Q_OBJECT
public:
    // The window can be neither narrower than LargeurMin nor of another
    // height than Hauteur; its width stops 20 pixels short of the screen's.
    static constexpr int LargeurMin = 720;
    static constexpr int Hauteur = 480;
    // Divisions of the graticule, across and up (the vertical range of a
    // channel is five divisions on each side of zero).
    static constexpr int Divisions = 10;

    TOscilloForm(TPosteMesure& poste, QWidget* proprietaire);
    ~TOscilloForm() override;

    // The curves read from the instrument; created and freed with the window.
    std::unique_ptr<TgrapheOsc> grapheOsc;

    // Writes the current curves to the file: the analysis program's format
    // for a ".kv3" extension, a tab text otherwise. Throws EFileError.
    void SaveData(const QString& NomFichier);

    // True while a reading runs (from the click to the last status text).
    bool LectureEnCours() const { return lectureEnCours_; }

    void FormActivate() override;
    // The hints show in the caption; the status line tells the reading.
    void AfficheStatut(const QString& texte) override { setWindowTitle(texte); }
    bool AfficheStatutRepos() override;

    // Handlers of the controls.
    void EnregistreBtnClick();
    TSauvegarde SaveItemClick() override;
    void ClipSaveBtnClick();
    void RegSaveBtnClick();
    void ExitBtnClick();
    void TimerTimer();

protected:
    bool EnregistrementPossible() const override;
    void Enregistre() override { EnregistreBtnClick(); }
    bool Occupee() const override { return lectureEnCours_; }
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void FormCreate();
    void FormResize();
    void PaintBox1Paint(QPainter& painter, const QRect& zone);
    void EditNomChange(QLineEdit* edit);
    void EditCommChange(QLineEdit* edit);
    void AfficheBoutons(bool visible);
    void FixeLimitesTaille();
    void Journal(const QString& ligne);
    void CurseurEcranAttente(bool attente);

    bool lectureEnCours_ = false;
    bool curseurAttente_ = false;
    bool ecranSuivi_ = false;
    bool boutonsVisibles_ = true; // the save buttons, hidden during a reading

    QFrame* BoutonsPanel = nullptr;
    QToolButton* EnregistreBtn = nullptr;
    QCheckBox* XYBtn = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLineEdit* EditNomA = nullptr;
    QLineEdit* EditCommA = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* EditNomB = nullptr;
    QLineEdit* EditCommB = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer = nullptr;
};

// The window of this mode while it exists.
extern TOscilloForm* OscilloForm;
