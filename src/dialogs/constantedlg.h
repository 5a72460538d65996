#pragma once
// The page information dialog: what goes to the analysis program with a
// data set besides the data. A page parameter (name, unit, value), a page
// comment, and whether the data open a new file or a new page of the
// current one. It has no behaviour of its own: the mode windows fill and
// show it, the transfers read it, the link server sets the choice. It
// lives for the whole run, so what the user typed stays from one transfer
// to the next.

#include <QDialog>
#include <QFont>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TConstanteDlg : public QDialog {
    Q_OBJECT
public:
    // Items of NewPageCB.
    static constexpr int NouveauFichier = 0;
    static constexpr int NouvellePage = 1;

    explicit TConstanteDlg(QWidget* parent = nullptr);
    ~TConstanteDlg() override;

    QGroupBox* GroupBoxParametre = nullptr; // "Paramètre"
    QLineEdit* NomConstEdit = nullptr;
    QLineEdit* UniteConstEdit = nullptr;
    QLineEdit* ValeurConstEdit = nullptr;
    QGroupBox* GroupBoxCommentaire = nullptr; // "Commentaire"
    QLineEdit* EditComm = nullptr;
    // Radio group "Données vers Kurvanta": "Nouveau fichier", "Nouvelle page".
    QGroupBox* NewPageCB = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The item chosen in NewPageCB (0 or 1).
    int NewPageIndex() const;
    // Chooses an item; another value than 0 or 1 is ignored.
    void SetNewPageIndex(int index);

    // `base` with the analysis program's font "Kurvanta" first and the
    // family of `base` behind it, used when that font is not installed.
    static QFont PoliceKurvanta(const QFont& base);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* choix_ = nullptr;
};

// The dialog, from its creation at start-up to the end of the run.
extern TConstanteDlg* ConstanteDlg;
