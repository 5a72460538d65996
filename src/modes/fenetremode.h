#pragma once
// What the acquisition windows share: a top-level window on the measuring
// station, owned by the main window and freed when it closes; its closing
// brings the program back to "no mode" (the main window listens to
// `fermee`).

#include <QWidget>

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

    TPosteMesure& poste_;
};
