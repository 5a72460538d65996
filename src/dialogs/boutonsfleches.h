#pragma once
// A spin button without a value of its own: two arrow buttons, one above
// the other, that step a value the dialog shows in a disabled edit beside
// them. Each click on an arrow (or the Up / Down key while the pair has the
// focus) emits one signal. Holding an arrow down does not repeat: every
// step is one deliberate click, and a refused step says why in the dialog.

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QToolButton;

class TBoutonsFleches : public QWidget {
    Q_OBJECT
public:
    // How the arrows are named.
    enum class Noms {
        Internes, // "UpButton" and "DownButton", found inside the pair
        Prefixes, // the pair's name + "Up" and + "Down", unique in the dialog
    };

    // `nom` is the pair's objectName.
    explicit TBoutonsFleches(const QString& nom, QWidget* parent = nullptr,
                             Noms noms = Noms::Internes);

    QToolButton* UpButton = nullptr;
    QToolButton* DownButton = nullptr;

signals:
    void UpClick();
    void DownClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A group box titled `titre` holding a display-only (disabled) edit and,
// beside it, the arrows that step the value it shows. Returns the group;
// `edit` and `fleches` receive the two controls.
QGroupBox* GroupeFleches(const QString& titre, const char* nomGroupe, QLineEdit*& edit,
                         const char* nomEdit, TBoutonsFleches*& fleches, const char* nomFleches,
                         QWidget* parent,
                         TBoutonsFleches::Noms noms = TBoutonsFleches::Noms::Internes);
