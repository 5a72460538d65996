#pragma once
// What the mode windows share: the paint area of a graph, the flat buttons
// of their bars, the hourglass of a file write and the save question.

#include "data/dialogues.h"
#include "display/exportimage.h"

#include <QLabel>
#include <QWidget>

#include <functional>

class QMenu;
class QPainter;
class QToolButton;
class Tgraphe;
class TgrapheOsc;

// The paint area of a graph: Qt paints a widget only from its paint event,
// which hands a painter opened on the area to `Dessine`. Its context menu
// copies or saves a picture of the graph drawn by `Dessine` on a page of its
// own, with the legend `Legende` gives.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent);
    std::function<void(QPainter&, const QRect&)> Dessine;
    std::function<QList<TEntreeLegende>()> Legende;
    // How the picture is drawn when it differs from the screen (scales of
    // the ordinates for a report, no cursor); `Dessine` otherwise.
    std::function<void(QPainter&, const QRect&)> DessineImage;

    // The context menu: "Copier l'image", "Enregistrer l'image…" (actions
    // CopierImage and EnregistrerImage).
    QMenu* MenuImage();
    // The picture to the clipboard.
    void CopieImage();
    // The save question (PNG, SVG or PDF), then the file.
    void EnregistreImageClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QList<TEntreeLegende> legende() const;
    TDessinGraphe dessinImage() const { return DessineImage ? DessineImage : Dessine; }
    QMenu* menu_ = nullptr;
};

// The legends of the two kinds of graph: the abscissa, then each channel
// drawn, as "Nom (unité) : signification".
QList<TEntreeLegende> LegendeGraphe(const Tgraphe& g);
QList<TEntreeLegende> LegendeGrapheOsc(const TgrapheOsc& g);

// A one-line text that never widens its window: laid out without a width
// of its own, it shows what fits, cut with "…", and keeps the whole text
// as its status tip (shown in the status line under the mouse).
class TLabelElide : public QLabel {
public:
    explicit TLabelElide(QWidget* parent);
    void FixeTexte(const QString& texte);
    QString TexteComplet() const { return complet_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Coupe();
    QString complet_;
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
