#pragma once
// What the gain and phase axis dialogs of the Bode graph have in common.
// Each edits one channel of the graph it is given: its colour, its range
// stepped by two pairs of arrows (maximum and minimum) beside display-only
// edits, and settings of its own. The arrows change the channel at once and
// write in the status line why a step was refused or corrected; Cancel does
// not undo them. The colour and the dialog's own settings wait for OK.
//
// A dialog builds its own controls, and those built here when their turn
// comes (the order of creation is the order of the Tab key): the colour
// group, the range groups, then OK / Annuler and the status line, which
// also lay the dialog out.
//
// The dialog edits the graph it is given; it must not outlive it (the Bode
// window creates it as its child).

#include <QDialog>

#include <initializer_list>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TBoiteCouleur;
class TBoutonsFleches;
class Tgraphe;
class Tvoie;

class TVoieAxeDlg : public QDialog {
    Q_OBJECT
public:
    QGroupBox* GroupBoxCouleur = nullptr; // "Couleur"
    QPushButton* ActiveBtn = nullptr;     // "&OK"
    QPushButton* CancelBtn = nullptr;     // "&Annuler"
    QStatusBar* StatusBar1 = nullptr;

public slots:
    // Fills the controls from the channel (each time the dialog shows) and
    // clears the status line.
    void FormActivate();
    // One step of the range, each a click on an arrow.
    void MaxiSpinUpClick() { PasBorne(true, true); }
    void MaxiSpinDownClick() { PasBorne(true, false); }
    void MiniSpinUpClick() { PasBorne(false, true); }
    void MiniSpinDownClick() { PasBorne(false, false); }
    // Applies the colour and the dialog's own settings, and closes with OK.
    void ActiveBtnClick();

protected:
    // `voie` is the slot of the channel edited in the graph; `nom` the
    // dialog's objectName.
    TVoieAxeDlg(Tgraphe& graphe, int voie, const char* nom, const QString& titre, QWidget* parent);

    Tgraphe& Graphe;
    Tvoie& Voie() const;

    // A group box titled `titre`, named `nom`.
    static QGroupBox* Groupe(const QString& titre, const char* nom, QWidget* parent);
    // The group "Couleur" (GroupBoxCouleur) and the colour box in it.
    TBoiteCouleur* CreeCouleur(const char* nomBoite);
    // A range group: its display-only edit and the arrows beside it, which
    // step the maximum (`maxi`) or the minimum through the slots above.
    QGroupBox* CreeBorne(bool maxi, const QString& titre, const char* nomGroupe, QLineEdit*& edit,
                         const char* nomEdit, TBoutonsFleches*& fleches, const char* nomFleches,
                         QWidget* parent);
    // Creates OK, Annuler and the status line, then lays the dialog out:
    // `gauche` one above the other, `milieu` (if any) beside them, the
    // buttons on the right, the status line below.
    void CreeBoutons(std::initializer_list<QWidget*> gauche, QWidget* milieu = nullptr);

    // Writes in the status line why a step was refused or corrected.
    void Refus(const char* texte);

    // The dialog's own part of FormActivate and of ActiveBtnClick.
    virtual void Remplit() = 0;
    virtual void Applique() = 0;
    // Steps the maximum (`maxi`) or the minimum up (`haut`) or down, within
    // the dialog's limits, and shows it.
    virtual void PasBorne(bool maxi, bool haut) = 0;

    void showEvent(QShowEvent* event) override;

private:
    int voie_;
    TBoiteCouleur* couleur_ = nullptr;
};
