#pragma once
// The spin buttons of the gain and phase axis dialogs: two arrow buttons,
// one above the other, without a value of their own. Each click on an arrow
// (or the Up / Down key while the pair has the focus) emits one signal, and
// the dialog steps the value it shows in the disabled edit beside them.
// Holding an arrow down does not repeat: every step is one click, since a
// refused step writes its reason in the dialog's status line.

#include <QWidget>

class QToolButton;

class TBoutonsFleches : public QWidget {
    Q_OBJECT
public:
    // `nom` is the pair's objectName; the arrows are named "UpButton" and
    // "DownButton" inside it.
    explicit TBoutonsFleches(const QString& nom, QWidget* parent = nullptr);

    QToolButton* UpButton = nullptr;
    QToolButton* DownButton = nullptr;

signals:
    void UpClick();
    void DownClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
