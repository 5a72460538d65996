#pragma once
// Pictures of a graph for lab reports: the graph drawn by its own painting
// code (never a screen grab) on a page of its own, under a legend line that
// names each channel with its unit, as PNG (300 dpi), SVG or PDF.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// One entry of the legend: "Ve (V) : tension efficace" in its channel's colour.
struct TEntreeLegende {
    QString texte;
    QColor couleur;
};

// How a window draws its graph into a rectangle of a painter.
using TDessinGraphe = std::function<void(QPainter&, const QRect&)>;

// The page of an exported picture, in pixels at 96 per inch (26.5 x 16.5 cm).
inline constexpr QSize TailleExport(1000, 625);
// The PNG picture is drawn this many times larger and stored at 300 dpi.
inline constexpr int EchelleImage = 3;

// The legend line and the graph into `zone`.
void DessineExport(QPainter& p, const QRect& zone, const TDessinGraphe& dessin,
                   const QList<TEntreeLegende>& legende);

// The picture for the clipboard and the PNG file.
QImage ImageExport(const TDessinGraphe& dessin, const QList<TEntreeLegende>& legende);

// The bytes of the picture in the format of `fichier`'s extension (.png,
// .svg, .pdf, any case). Throws EFileError for another extension.
QByteArray OctetsImage(const QString& fichier, const TDessinGraphe& dessin,
                       const QList<TEntreeLegende>& legende);

// Writes the picture; an old file is replaced only by a whole one. Throws
// EFileError with the reason.
void EnregistreImage(const QString& fichier, const TDessinGraphe& dessin,
                     const QList<TEntreeLegende>& legende);
