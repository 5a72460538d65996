#pragma once
// The point-series graph of the multimeter and Bode windows: a table of
// recorded points (one abscissa, one or two ordinates, each with its
// uncertainty) drawn over a grey grid with a linear or logarithmic abscissa,
// optional ordinate axes (linear or decibel), one filled mark per point whose
// height shows the uncertainty, and a cross for the current point.
//
// Drawing stores its scale corrections into the channels (an abscissa never
// starts below 1, a decibel axis never below 0.0001, an empty range is
// widened): the windows save and show the corrected ranges.

#include "data/voies.h"
#include "display/canvas.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <QFontMetrics>

#include <array>
#include <functional>
#include <memory>

class Tgraphe {
public:
    // One graduation of an axis: its screen coordinate, its value and its
    // label (empty for the unlabelled lines of a logarithmic abscissa).
    struct TGraduation {
        int position = 0;
        double valeur = 0;
        QString texte;
    };
    // What the ordinate axis of slot 1 or 2 shows.
    struct TAxeY {
        int xAxe = 0;     // the axis line
        int xLabels = 0;  // left edge of labels and title
        int sensTick = 1; // +1: ticks point right (slot 1), -1: left (slot 2)
        double pas = 0;
        double facteur = 1; // the labels are the values divided by this factor
        QList<TGraduation> graduations;
        QString titre;
        // Where the title starts: above the plot, in the band that the
        // titles have to themselves, and kept inside the drawing area.
        int xTitre = 0;
        int yTitre = 0;
    };

    Tgraphe();
    ~Tgraphe();
    Tgraphe(const Tgraphe&) = delete;
    Tgraphe& operator=(const Tgraphe&) = delete;

    int dimPoint = 1;
    TCanvas Canvas;
    // Slot 0: abscissa; slots 1 and 2: ordinates. Owned; the multimeter may
    // exchange slots 1 and 2 (std::swap of the pointers).
    std::array<std::unique_ptr<Tvoie>, NbreVoies> voie;
    int NbrePoints = 0;
    indiceVoie DerniereVoie = 1;
    QRect LimiteCourbe;
    bool PointCourantOK = false;
    bool avecAxeY = false;
    // The window's background colour, cleared before a full drawing.
    QColor CouleurFond;

    // Draws everything into `rect` of the canvas.
    void DrawG(const QRect& rect);
    // Grid, abscissa graduations, ordinate axes; called by DrawG.
    void DrawAxis();
    void LineG(int x1, int y1, int x2, int y2);
    // One mark of slot v at (xr, yr): a cross for the current point, else a
    // filled rectangle whose height shows dyr (none when dyr is NaN).
    void TraceCroix(double xr, double yr, double dxr, double dyr, indiceVoie v, bool Curseur);
    // Shows the current point of every slot in use; sets PointCourantOK.
    void AffichePointCourant(bool curseur);
    // Records the point last shown. Throws Erreur when the table is full.
    void EnregistrePointCourant();
    // Stable sort of the recorded points by increasing abscissa.
    void tri();
    // Sorts, then writes slots 0 .. DerniereVoie to a .KV3 file or a tab
    // text, by the file's extension. Throws EFileError.
    void SaveData(const QString& NomFichier);
    // The page comment of a .KV3 file SaveData writes (none when empty).
    std::function<QString()> CommentairePage;

    // What drawing decides, reachable without pixels.
    // Steps of DrawG before the axes: LimiteCourbe, dimPoint, the scale
    // corrections and the a, b of slots 0 .. DerniereVoie.
    void CalculeEchelles(const QRect& rect);
    // Abscissa graduations of the present scale.
    QList<TGraduation> GraduationsX() const;
    // The abscissa's labels as drawn: graduations inside the plot only, each
    // label starting at its graduation, or ending there when it would run
    // into the abscissa's name; one that fits neither way is left out, and
    // so is one that would come closer than EcartEtiquettes to the label
    // before it (a wide logarithmic range). `position` is the label's left
    // edge.
    static constexpr int EcartEtiquettes = 6;
    QList<TGraduation> EtiquettesX(const QFontMetrics& fm) const;
    // Left edge of the abscissa's name, right of the plot inside the area.
    int PositionNomX(const QFontMetrics& fm) const;
    // Ordinate axis of slot k (1 or 2) with the present scale; the width of
    // its title in `fm` keeps the right-hand one inside the drawing area.
    TAxeY AxeY(indiceVoie k) const;
    TAxeY AxeY(indiceVoie k, const QFontMetrics& fm) const;
    // The filled mark of a recorded point (Qt rectangle: width 2 x dimPoint).
    // An uncertainty that is not a finite number counts as none.
    QRect MarquePoint(double xr, double yr, double dyr, indiceVoie v) const;
    // Whether the right-hand axis (slot 2) is drawn.
    bool AxeDroitVisible() const { return avecAxeY && DerniereVoie >= 2; }
    // The font of every text of the graph.
    QFont Police() const;

private:
    QRect zone_;             // the rectangle given to DrawG
    int hauteurPolice_ = 13; // pixel height of the 10-point font
    void DessineAxeY(indiceVoie k);
    void Texte(int x, int y, const QString& texte);
};
