#pragma once
// What the three acquisition windows share with the main window: a
// top-level window owned by the main window, freed when it closes, whose
// closing brings the program back to "no mode".

#include <QWidget>

class TFormMode : public QWidget {
    Q_OBJECT
public:
    explicit TFormMode(QWidget* proprietaire);

    // Shows the window again and brings it to the front.
    void Montre();
    // The window becomes active (also run when the application is
    // reactivated while this mode is current).
    virtual void FormActivate() {}
    // Where the main window routes the long hints in this mode.
    virtual void AfficheStatut(const QString& texte) { setWindowTitle(texte); }

protected:
    // Work to do before closing (save questions...).
    virtual void FormClose() {}
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
};
