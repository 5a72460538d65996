#pragma once
// What the mode windows share: the paint area of a graph, the flat buttons
// of their bars, the hourglass of a file write and the save question.

#include "data/dialogues.h"

#include <QWidget>

#include <functional>

class QPainter;
class QToolButton;

// The paint area of a graph: Qt paints a widget only from its paint event,
// which hands a painter opened on the area to `Dessine`.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent);
    std::function<void(QPainter&, const QRect&)> Dessine;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A flat button of a mode window's bar; the long part of `hint` is its
// status tip.
QToolButton* BoutonPlat(QWidget* parent, const char* nom, const QString& texte,
                        const QString& hint);

// The hourglass for the time of a file write, whatever ends it.
class TSablier {
public:
    TSablier();
    ~TSablier();
    TSablier(const TSablier&) = delete;
    TSablier& operator=(const TSablier&) = delete;
};

// The question "Sauvegarde des données" (Kurvanta or tab text), opening in
// the folder of the last save of this run, or the settings folder.
TQuestionFichier QuestionSauvegarde();
// Remembers the folder of a file just saved for the next question.
void RetientRepertoire(const QString& fichier);
