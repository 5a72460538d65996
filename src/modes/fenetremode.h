#pragma once
// What the acquisition windows share: a top-level window on the measuring
// station, owned by the main window and freed when it closes; its closing
// brings the program back to "no mode" (the main window listens to
// `fermee`).
//
// The frame builds what the three windows have in common, each window
// saying only what is its own:
// - the tool bar, from a table of actions (name, caption, picture, hint,
//   the rules that show and enable each button); its buttons never take
//   the keyboard focus, so that a space bar that does not record never
//   clicks one;
// - the clickable channel panels, one click opening one dialog, and none
//   while the window is busy (a reading, a sweep);
// - the graph's paint area with its picture menu, the status line;
// - the space bar as recording key, from any control;
// - the closing: the "Sauvegarde" question for unsaved points with "Oui",
//   "Non" and "Annuler"; "Annuler", Escape on the question, a cancelled
//   file question or a save that fails keep the window open with its
//   points;
// - the keys: Ctrl+S saves, Escape leaves the mode as "Quitter" does;
// - the unsaved flag and the save of a series.

#include "modes/recuperation.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QFrame;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QKeyEvent;
class QLabel;
class QStatusBar;
class QToolButton;
class TFichierIni;
class TPaintBox;
class TPosteMesure;
class Tgraphe;

// One button of a mode window's tool bar.
struct TActionMode {
    const char* nom = "";   // objectName of the button
    QString texte;          // caption
    QString hint;           // "short|long": the long part is the status tip
    int glyphe = -1;        // a QStyle::StandardPixmap, or -1 for none
    std::function<void()> clic;
    // Rules applied by AppliqueRegles: shown, enabled (always when empty).
    std::function<bool()> visible;
    std::function<bool()> actif;
};

class TFormMode : public QWidget {
    Q_OBJECT
public:
    TFormMode(TPosteMesure& poste, QWidget* proprietaire);

    // Shows the window again and brings it to the front.
    void Montre();
    // The window becomes active (also run when the application is
    // reactivated while this mode is current, for the modes that ask it).
    virtual void FormActivate() {}
    // The window is no longer the active one.
    virtual void FormDeactivate() {}
    // Where the main window routes the long hints in this mode: the status
    // line when the window has one, its caption otherwise.
    virtual void AfficheStatut(const QString& texte);
    // What the window shows when no hint is given; false when it has
    // nothing of its own (the main window then shows the identity).
    virtual bool AfficheStatutRepos() { return false; }

    // Points were recorded since the last save or accepted transfer.
    bool NonSauve = false;

    // How a save ended.
    enum class TSauvegarde { Faite, Annulee, Echouee };

    // The recovery file of this window's series, if it keeps one.
    const TRecuperation* Recuperation() const { return recuperation_.get(); }

signals:
    void fermee();

protected:
    // --- Built by the window's constructor -------------------------------
    // The window's name and caption, and its column of bars and body.
    QVBoxLayout* CreeFenetre(const char* nom, const QString& titre);
    // The tool bar `nom` with one flat button per action, left to right.
    QFrame* CreeBarre(const char* nom, const std::vector<TActionMode>& actions);
    // A button of the tool bar.
    QToolButton* Bouton(const char* nom) const;
    // Shows and enables the buttons by their rules.
    void AppliqueRegles();
    // A channel panel: a group box `nom` captioned `titre` holding a bold
    // label `nomLabel`, both with a hand cursor and the long part of `hint`;
    // a left click on either runs `clic` once, unless the window is busy.
    QGroupBox* CreePanneau(QWidget* parent, const char* nom, const QString& titre,
                           const char* nomLabel, QLabel*& label, const QString& hint,
                           std::function<void()> clic);
    // The graph's paint area, with its picture menu.
    TPaintBox* CreeGraphe(const char* nom);
    // The body of a series window: the graph `Oscillo` filling the left and
    // the panel `PanelValeur`, `largeur` pixels wide, on the right; the
    // panel's column takes the channel panels.
    QHBoxLayout* CreeCorps(int largeur, int marge, TPaintBox*& graphe, QFrame*& panneau,
                           QVBoxLayout*& colonne);
    // The status line at the bottom, where the hints go.
    QStatusBar* CreeLigneEtat(const char* nom);
    void Statut(const QString& texte);
    // Last step of a constructor: the window sees the keys and the panel
    // clicks of every control before it, and no tool button takes focus.
    void SuitControles();

    // --- What each window says of itself ---------------------------------
    // The space bar records now.
    virtual bool EnregistrementPossible() const { return false; }
    virtual void Enregistre() {}
    // A reading or a sweep writes into the window: panels do not open.
    virtual bool Occupee() const { return false; }
    // Closing was asked while busy; true when the window may close now.
    virtual bool FermetureOccupee() { return false; }
    // Closing asks "Sauvegarde" first.
    virtual bool DemandeSauvegarde() const { return false; }
    // The save question and the file write.
    virtual TSauvegarde SaveItemClick() { return TSauvegarde::Annulee; }
    // Ctrl+S: the save button's click where the window shows one, the save
    // of unsaved points otherwise.
    virtual void SauvegardeClavier();
    // Before the question at closing (a timer stops...).
    virtual void FormClose() {}
    // The closing did not happen (a failed save): the window goes on.
    virtual void FermetureRefusee() {}

    // The page dialog's parameter name and unit, from section "Constante"
    // of the settings (only read, never written).
    static void LitConstante(const TFichierIni& ini);

    // --- The recovery file of a series window ----------------------------
    // The window keeps the series of `graphe` in the recovery file of
    // `mode`; one found there is offered back now.
    void ActiveRecuperation(const QString& mode, Tgraphe& graphe);
    // The series changed: the file follows, durable when this returns.
    void NoteSerie();
    // The user discarded the series: its recovery file goes aside.
    void AbandonneSerie();
    // The mode's own settings the file keeps, and their return.
    virtual TReglagesRecuperation ReglagesRecuperation() const { return {}; }
    virtual void AppliqueRecuperation(const TReglagesRecuperation&) {}

    // The save question, then `ecrit` on the chosen file under the
    // hourglass; a failure is reported. Clears NonSauve when done.
    TSauvegarde Sauvegarde(const std::function<void(const QString&)>& ecrit);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The hints of the window's own controls, when nothing above (the main
    // window's filter of every hint) took them first.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

    // The space bar from any control: a space without modifier records
    // once per press when recording is possible (its repeats are swallowed
    // too). A space that does not record reaches only a control that takes
    // keys (an edit, a list), never a button. True when the key was taken.
    bool TouchePressee(QObject* cible, QKeyEvent* event);

    TPosteMesure& poste_;

private:
    struct TBouton {
        QToolButton* bouton;
        TActionMode action;
    };
    std::vector<TBouton> boutons_;
    std::map<const QObject*, std::function<void()>> panneaux_;
    QStatusBar* ligneEtat_ = nullptr;
    std::unique_ptr<TRecuperation> recuperation_;
    Tgraphe* grapheRecupere_ = nullptr;
};
