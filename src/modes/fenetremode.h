#pragma once
// What the acquisition windows share: a top-level window on the measuring
// station, owned by the main window and freed when it closes; its closing
// brings the program back to "no mode" (the main window listens to
// `fermee`).

#include <QWidget>

#include <functional>

class QKeyEvent;

class TPosteMesure;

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
    // Where the main window routes the long hints in this mode.
    virtual void AfficheStatut(const QString& texte) { setWindowTitle(texte); }
    // What the window shows when no hint is given; false when it has
    // nothing of its own (the main window then shows the identity).
    virtual bool AfficheStatutRepos() { return false; }

signals:
    void fermee();

protected:
    // Work to do before closing (save questions...).
    virtual void FormClose() {}
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The hints of the window's own controls, when nothing above (the main
    // window's filter of every hint) took them first.
    bool event(QEvent* event) override;
    // A key for the window before its controls; true when it was taken.
    virtual bool FormKeyPress(QKeyEvent*) { return false; }
    void keyPressEvent(QKeyEvent* event) override;
    // The space bar as the recording key, from any control: a space without
    // modifier, when `possible`, runs `enregistre` once per press (its
    // repeats are swallowed too, so that none is typed into an edit or
    // toggles a control). True when the key was taken.
    static bool EspaceEnregistre(QKeyEvent* event, bool possible,
                                 const std::function<void()>& enregistre);

    TPosteMesure& poste_;
};
