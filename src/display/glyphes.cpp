#include "display/glyphes.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgGenerator>

#include <cmath>

namespace {

// A sine of `periodes` periods across [x0, x1], centred on y, amplitude a,
// starting at phase `phase` (radians).
QPainterPath Sinus(double x0, double x1, double y, double a, double periodes, double phase) {
    QPainterPath courbe;
    const int n = 64;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const QPointF pt(x0 + t * (x1 - x0), y - a * std::sin(2 * M_PI * periodes * t + phase));
        i == 0 ? courbe.moveTo(pt) : courbe.lineTo(pt);
    }
    return courbe;
}

void DessineApplication(QPainter& g) {
    // Bezel, then the screen with its graticule, in a 32 x 32 frame.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(40, 70, 120));
    g.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
    g.setBrush(QColor(12, 22, 16));
    g.drawRoundedRect(QRectF(3, 3, 26, 26), 2.5, 2.5);
    g.setPen(QPen(QColor(70, 95, 80), 0.5));
    for (int i = 1; i < 4; ++i) {
        g.drawLine(QPointF(3 + i * 6.5, 3.5), QPointF(3 + i * 6.5, 28.5));
        g.drawLine(QPointF(3.5, 3 + i * 6.5), QPointF(28.5, 3 + i * 6.5));
    }
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(80, 200, 255), 1.6, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(Sinus(4.5, 27.5, 18.5, 4.5, 1.5, -1.1));
    g.setPen(QPen(QColor(255, 220, 0), 2.0, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(Sinus(4.5, 27.5, 13.5, 7.5, 1.5, 0));
}

QImage Image(TGlyphe glyphe, int taille) {
    QImage p(taille, taille, QImage::Format_ARGB32_Premultiplied);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(taille / 32.0, taille / 32.0);
    switch (glyphe) {
    case TGlyphe::Application:
        DessineApplication(g);
        break;
    case TGlyphe::Oscilloscope: {
        g.setPen(QPen(QColor(60, 60, 60), 1.5));
        g.setBrush(QColor(20, 30, 20));
        g.drawRoundedRect(QRectF(2, 5, 28, 22), 3, 3);
        QPainterPath courbe;
        for (int i = 0; i <= 24; ++i) {
            const QPointF pt(4 + i, 16 - 7 * std::sin(i * 2 * M_PI / 12));
            i == 0 ? courbe.moveTo(pt) : courbe.lineTo(pt);
        }
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(QColor(255, 220, 0), 1.8));
        g.drawPath(courbe);
        break;
    }
    case TGlyphe::Multimetre: {
        g.setPen(QPen(QColor(60, 60, 60), 1.5));
        g.setBrush(QColor(250, 200, 40));
        g.drawRoundedRect(QRectF(5, 2, 22, 28), 3, 3);
        g.setBrush(QColor(200, 220, 200));
        g.drawRect(QRectF(8, 5, 16, 8));
        QFont f = g.font();
        f.setPixelSize(7);
        f.setBold(true);
        g.setFont(f);
        g.setPen(Qt::black);
        g.drawText(QRectF(8, 5, 16, 8), Qt::AlignCenter, QStringLiteral("1.23"));
        g.setBrush(QColor(80, 80, 80));
        g.drawEllipse(QPointF(16, 22), 4.5, 4.5);
        g.setPen(QPen(Qt::white, 1.5));
        g.drawLine(QPointF(16, 22), QPointF(19, 19));
        break;
    }
    case TGlyphe::Bode: {
        g.setPen(QPen(QColor(60, 60, 60), 1.5));
        g.drawLine(QPointF(4, 3), QPointF(4, 29));
        g.drawLine(QPointF(4, 29), QPointF(30, 29));
        g.setPen(QPen(QColor(200, 30, 30), 2));
        QPainterPath gain;
        gain.moveTo(5, 9);
        gain.lineTo(14, 9);
        gain.quadTo(19, 9, 22, 15);
        gain.lineTo(29, 26);
        g.drawPath(gain);
        g.setPen(QPen(QColor(30, 140, 30), 2));
        QPainterPath phase;
        phase.moveTo(5, 14);
        phase.cubicTo(16, 14, 16, 24, 29, 24);
        g.drawPath(phase);
        break;
    }
    }
    return p;
}

QPixmap Dessine(TGlyphe glyphe, int taille) {
    return QPixmap::fromImage(Image(glyphe, taille));
}

} // namespace

QIcon DessineGlyphe(TGlyphe glyphe) {
    QIcon icone;
    if (glyphe == TGlyphe::Application) {
        for (int taille : {16, 24, 32, 48, 64, 128, 256})
            icone.addPixmap(Dessine(glyphe, taille));
        return icone;
    }
    for (int taille : {16, 32, 64})
        icone.addPixmap(Dessine(glyphe, taille));
    return icone;
}

QImage DessineIconeApplication(int taille) {
    return Image(TGlyphe::Application, taille);
}

QByteArray IconeApplicationSvg() {
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&tampon);
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRectF(0, 0, 32, 32));
    svg.setTitle(QStringLiteral("Ondaxis"));
    svg.setDescription(QStringLiteral("Icône d'Ondaxis"));
    {
        QPainter g(&svg);
        g.setRenderHint(QPainter::Antialiasing);
        DessineApplication(g);
    }
    return tampon.data();
}
