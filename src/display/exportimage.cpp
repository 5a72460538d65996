#include "display/exportimage.h"

#include "data/erreurs.h"
#include "data/texte.h"
#include "data/tr.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace {

constexpr int HauteurLegende = 28;
constexpr double PixelsParMetre300dpi = 300 / 0.0254;

} // namespace

void DessineExport(QPainter& p, const QRect& zone, const TDessinGraphe& dessin,
                   const QList<TEntreeLegende>& legende) {
    p.save();
    p.fillRect(zone, Qt::white);
    QFont f = p.font();
    f.setPointSize(10);
    p.setFont(f);
    const QFontMetrics fm(f, p.device());
    int x = zone.left() + 10;
    const int y = zone.top() + HauteurLegende / 2;
    for (const TEntreeLegende& e : legende) {
        p.fillRect(QRect(x, y - 5, 10, 10), e.couleur);
        x += 16;
        p.setPen(Qt::black);
        p.drawText(QPoint(x, y + fm.ascent() / 2 - 1), e.texte);
        x += fm.horizontalAdvance(e.texte) + 24;
    }
    p.restore();
    const QRect graphe = legende.isEmpty() ? zone : zone.adjusted(0, HauteurLegende, 0, 0);
    p.save();
    p.setClipRect(graphe);
    dessin(p, graphe);
    p.restore();
}

QImage ImageExport(const TDessinGraphe& dessin, const QList<TEntreeLegende>& legende) {
    QImage image(TailleExport * EchelleImage, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        // Fonts, pens and marks grow together: the picture is the page seen
        // through a magnifier.
        p.scale(EchelleImage, EchelleImage);
        DessineExport(p, QRect(QPoint(0, 0), TailleExport), dessin, legende);
    }
    image.setDotsPerMeterX(qRound(PixelsParMetre300dpi));
    image.setDotsPerMeterY(qRound(PixelsParMetre300dpi));
    return image;
}

QByteArray OctetsImage(const QString& fichier, const TDessinGraphe& dessin,
                       const QList<TEntreeLegende>& legende) {
    const QString extension = QFileInfo(fichier).suffix().toLower();
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    const QRect page(QPoint(0, 0), TailleExport);
    if (extension == QLatin1String("png")) {
        ImageExport(dessin, legende).save(&tampon, "PNG");
    } else if (extension == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&tampon);
        svg.setSize(TailleExport);
        svg.setViewBox(page);
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("Ondaxis"));
        QPainter p(&svg);
        DessineExport(p, page, dessin, legende);
    } else if (extension == QLatin1String("pdf")) {
        QPdfWriter pdf(&tampon);
        pdf.setResolution(96);
        pdf.setPageSize(
            QPageSize(QSizeF(TailleExport.width() * 25.4 / 96, TailleExport.height() * 25.4 / 96),
                      QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("Ondaxis"));
        QPainter p(&pdf);
        DessineExport(p, page, dessin, legende);
    } else {
        throw EFileError(Ondaxis::tr("Format d'image inconnu : « %1 » (PNG, SVG ou PDF).")
                             .arg(QFileInfo(fichier).fileName()));
    }
    return tampon.data();
}

void EnregistreImage(const QString& fichier, const TDessinGraphe& dessin,
                     const QList<TEntreeLegende>& legende) {
    EcritFichierAtomique(fichier, OctetsImage(fichier, dessin, legende));
}
