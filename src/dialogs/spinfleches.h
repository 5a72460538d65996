#pragma once
// A spin button without an edit of its own: two small arrow buttons, one
// above the other, that step a value shown elsewhere (a disabled edit
// beside it). Each click on an arrow emits one signal; holding an arrow
// down does not repeat, so every step is one deliberate click.

#include <QWidget>

class QToolButton;

class TSpinFleches : public QWidget {
    Q_OBJECT
public:
    // The arrows are named `nom` + "Up" and `nom` + "Down".
    explicit TSpinFleches(const QString& nom, QWidget* parent = nullptr);

    QToolButton* Haut() const { return haut_; }
    QToolButton* Bas() const { return bas_; }

signals:
    void UpClick();
    void DownClick();

private:
    QToolButton* haut_ = nullptr;
    QToolButton* bas_ = nullptr;
};
