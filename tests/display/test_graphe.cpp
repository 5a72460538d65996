// The point-series graph: scale corrections, graduations, marks, the current
// point, recording, sorting and saving; a few rendered images.
#include "data/nombres.h"
#include "display/graphe.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const QRect Zone(0, 0, 1000, 480);

// Draws the graph into a 1000 x 480 image; `apres` runs with the same painter.
template <typename F> QImage Rendu(Tgraphe& g, F apres) {
    QImage image(Zone.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    g.Canvas.painter = &p;
    g.DrawG(Zone);
    apres();
    p.end();
    g.Canvas.painter = nullptr;
    return image;
}
QImage Rendu(Tgraphe& g) {
    return Rendu(g, [] {});
}

int Compte(const QImage& image, QColor couleur, QRect zone = QRect()) {
    if (zone.isNull()) zone = image.rect();
    zone &= image.rect();
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (image.pixelColor(x, y) == couleur) ++n;
    return n;
}

const QColor Rouge(255, 0, 0), Vert(0, 128, 0), Gris(128, 128, 128);

void Point(Tgraphe& g, double x, double y1, double y2, double dy1 = 0) {
    const int j = g.NbrePoints++;
    g.voie[0]->valeur[j] = x;
    g.voie[1]->valeur[j] = y1;
    g.voie[2]->valeur[j] = y2;
    g.voie[1]->incertitude[j] = dy1;
}

} // namespace

class TestGraphe : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    void creation() {
        Tgraphe g;
        QCOMPARE(g.voie[0]->Nom, QString("f"));
        QCOMPARE(g.voie[1]->couleur, 255u);
        QCOMPARE(g.voie[2]->couleur, 32768u);
        QCOMPARE(g.voie[2]->NumVoie, 2);
        QVERIFY(g.voie[0]->AxeLog);
        QCOMPARE(g.DerniereVoie, 1);
        QCOMPARE(g.NbrePoints, 0);
        QVERIFY(!g.avecAxeY && !g.PointCourantOK);
    }

    // The abscissa is at least 1 and its range never empty; the corrected
    // range is kept and spans the plot.
    void abscisseCorrigee_data() {
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<bool>("log");
        QTest::addColumn<double>("miniLu");
        QTest::addColumn<double>("maxiLu");
        QTest::newRow("0..50 lineaire") << 0.0 << 50.0 << false << 1.0 << 50.0;
        QTest::newRow("0..50 log") << 0.0 << 50.0 << true << 1.0 << 50.0;
        QTest::newRow("mini NaN") << NaN << 100.0 << true << 1.0 << 100.0;
        QTest::newRow("maxi sous mini") << 200.0 << 100.0 << true << 200.0 << 2000.0;
        QTest::newRow("maxi NaN") << 100.0 << NaN << false << 100.0 << 1000.0;
        QTest::newRow("100..10000") << 100.0 << 10000.0 << true << 100.0 << 10000.0;
    }
    void abscisseCorrigee() {
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(bool, log);
        QFETCH(double, miniLu);
        QFETCH(double, maxiLu);
        Tgraphe g;
        Tvoie& x = *g.voie[0];
        x.mini = mini;
        x.maxi = maxi;
        x.AxeLog = log;
        Rendu(g);
        QCOMPARE(x.mini, miniLu);
        QCOMPARE(x.maxi, maxiLu);
        QCOMPARE(x.GrandeurToEcran(miniLu), g.LimiteCourbe.left());
        QCOMPARE(x.GrandeurToEcran(maxiLu), g.LimiteCourbe.right());
    }

    void margesEtDimPoint() {
        Tgraphe g;
        g.CalculeEchelles(Zone);
        const QRect sans = g.LimiteCourbe;
        QCOMPARE(sans.left(), 0);
        QCOMPARE(sans.right(), Zone.right());
        QCOMPARE(sans.top(), 2);
        QVERIFY(sans.bottom() < Zone.bottom() - 20); // room for the abscissa labels
        QCOMPARE(g.dimPoint, (sans.bottom() - sans.top()) / 240 + 1);
        g.avecAxeY = true;
        g.CalculeEchelles(Zone);
        QVERIFY(g.LimiteCourbe.left() > 20);
        QCOMPARE(g.LimiteCourbe.left(), Zone.right() - g.LimiteCourbe.right());
        QCOMPARE(g.LimiteCourbe.bottom(), sans.bottom());
    }

    void ordonneeCorrigee_data() {
        QTest::addColumn<bool>("dB");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<double>("miniLu");
        QTest::addColumn<double>("maxiLu");
        QTest::newRow("dB depuis zero") << true << 0.0 << 10.0 << 0.0001 << 10.0;
        QTest::newRow("dB negatif") << true << -1.0 << 10.0 << 0.0001 << 10.0;
        QTest::newRow("dB vide") << true << 0.0 << 0.0 << 0.0001 << 0.001;
        QTest::newRow("dB normal") << true << 0.1 << 10.0 << 0.1 << 10.0;
        QTest::newRow("lineaire vide") << false << 2.0 << 2.0 << 2.0 << 3.0;
        QTest::newRow("lineaire signe") << false << -5.0 << 5.0 << -5.0 << 5.0;
    }
    void ordonneeCorrigee() {
        QFETCH(bool, dB);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(double, miniLu);
        QFETCH(double, maxiLu);
        Tgraphe g;
        Tvoie& y = *g.voie[1];
        y.AxedB = dB;
        y.mini = mini;
        y.maxi = maxi;
        g.CalculeEchelles(Zone);
        QCOMPARE(y.mini, miniLu);
        QCOMPARE(y.maxi, maxiLu);
        QCOMPARE(y.GrandeurToEcran(miniLu), g.LimiteCourbe.bottom());
        QCOMPARE(y.GrandeurToEcran(maxiLu), g.LimiteCourbe.top());
    }

    void graduationsY_data() {
        QTest::addColumn<bool>("dB");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<QString>("unite");
        QTest::addColumn<QList<double>>("valeurs");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("titre");
        QTest::newRow("0..5") << false << 0.0 << 5.0 << "V" << QList<double>{0, 1, 2, 3, 4}
                              << QStringList{"0 ", "1 ", "2 ", "3 ", "4 "} << "Ve(V)";
        QTest::newRow("0..0,5 en mV")
            << false << 0.0 << 0.5 << "V" << QList<double>{0, 0.1, 0.2, 0.3, 0.4}
            << QStringList{"0 ", "100 ", "200 ", "300 ", "400 "} << "Ve(mV)";
        QTest::newRow("-5..5") << false << -5.0 << 5.0 << "V" << QList<double>{-4, -2, 0, 2, 4}
                               << QStringList{"-4 ", "-2 ", "0 ", "2 ", "4 "} << "Ve(V)";
        QTest::newRow("0..1,5") << false << 0.0 << 1.5 << "V"
                                << QList<double>{0, 0.2, 0.4, 0.6, 0.8, 1, 1.2, 1.4}
                                << QStringList{"0 ",    "200 m", "400 m", "600 m",
                                               "800 m", "1 ",    "1.2 ",  "1.4 "}
                                << "Ve(V)";
        QTest::newRow("0..5000 en kV")
            << false << 0.0 << 5000.0 << "V" << QList<double>{0, 1000, 2000, 3000, 4000}
            << QStringList{"0 ", "1 ", "2 ", "3 ", "4 "} << "Ve(kV)";
        QTest::newRow("sans unite")
            << false << 0.0 << 0.5 << "" << QList<double>{0, 0.1, 0.2, 0.3, 0.4}
            << QStringList{"0 ", "100 ", "200 ", "300 ", "400 "} << "Ve(×1E-3)";
        QTest::newRow("phase") << false << -180.0 << 180.0 << "°"
                               << QList<double>{-150, -100, -50, 0, 50, 100, 150}
                               << QStringList{"-150 ", "-100 ", "-50 ", "0 ", "50 ", "100 ", "150 "}
                               << "Ve(°)";
        QTest::newRow("gain dB") << true << 0.1 << 10.0 << ""
                                 << QList<double>{-20, -15, -10, -5, 0, 5, 10, 15}
                                 << QStringList{"-20 ", "-15 ", "-10 ", "-5 ",
                                                "0 ",   "5 ",   "10 ",  "15 "}
                                 << "VedB";
        QTest::newRow("dB depuis 0,0001")
            << true << 0.0 << 1.0 << "" << QList<double>{-80, -75, -70, -65, -60, -55, -50, -45,
                                                         -40, -35, -30, -25, -20, -15, -10, -5}
            << QStringList{"-80 ", "-75 ", "-70 ", "-65 ", "-60 ", "-55 ", "-50 ", "-45 ",
                           "-40 ", "-35 ", "-30 ", "-25 ", "-20 ", "-15 ", "-10 ", "-5 "}
            << "VedB";
        // Decibels and radians are read as they stand, never with a prefix.
        QTest::newRow("dB étroit")
            << true << 0.9 << 1.1 << ""
            << QList<double>{-0.8, -0.6, -0.4, -0.2, 0, 0.2, 0.4, 0.6, 0.8}
            << QStringList{"-0.8 ", "-0.6 ", "-0.4 ", "-0.2 ", "0 ", "0.2 ", "0.4 ", "0.6 ", "0.8 "}
            << "VedB";
        QTest::newRow("radians 0..pi/2")
            << false << 0.0 << M_PI / 2 << "rad"
            << QList<double>{0, 0.2, 0.4, 0.6, 0.8, 1, 1.2, 1.4}
            << QStringList{"0 ", "0.2 ", "0.4 ", "0.6 ", "0.8 ", "1 ", "1.2 ", "1.4 "} << "Ve(rad)";
    }
    void graduationsY() {
        QFETCH(bool, dB);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(QString, unite);
        QFETCH(QList<double>, valeurs);
        QFETCH(QStringList, labels);
        QFETCH(QString, titre);
        Tgraphe g;
        g.avecAxeY = true;
        Tvoie& y = *g.voie[1];
        y.AxedB = dB;
        y.mini = mini;
        y.maxi = maxi;
        y.Unite = unite;
        g.CalculeEchelles(Zone);
        const Tgraphe::TAxeY axe = g.AxeY(1);
        QCOMPARE(axe.graduations.size(), valeurs.size());
        QStringList lus;
        for (int i = 0; i < valeurs.size(); ++i) {
            const auto& gr = axe.graduations[i];
            QVERIFY2(std::fabs(gr.valeur - valeurs[i]) < 1e-9, qPrintable(gr.texte));
            lus << gr.texte;
            // Graduations go up the screen, within the plot.
            QVERIFY(gr.position <= g.LimiteCourbe.bottom() && gr.position > g.LimiteCourbe.top());
            if (i > 0) QVERIFY(gr.position < axe.graduations[i - 1].position);
        }
        QCOMPARE(lus, labels);
        QCOMPARE(axe.titre, titre);
        if (valeurs.first() == 20 * std::log10(y.mini) || valeurs.first() == y.mini)
            QCOMPARE(axe.graduations.first().position, g.LimiteCourbe.bottom());
        QCOMPARE(axe.xAxe, g.LimiteCourbe.left());
        QCOMPARE(axe.xLabels, 6);
        QCOMPARE(axe.sensTick, 1);
    }

    void axeDroit() {
        Tgraphe g;
        g.avecAxeY = true;
        g.DerniereVoie = 2;
        g.CalculeEchelles(Zone);
        const Tgraphe::TAxeY axe = g.AxeY(2);
        QCOMPARE(axe.xAxe, g.LimiteCourbe.right());
        QCOMPARE(axe.xLabels, g.LimiteCourbe.right() + 6);
        QCOMPARE(axe.sensTick, -1);
        QVERIFY(g.AxeDroitVisible());
        const QRect margeDroite(g.LimiteCourbe.right() + 1, 0, 1000, 480);
        QVERIFY(Compte(Rendu(g), Vert, margeDroite) > 20);

        // Slot 2 unused: no right axis.
        g.DerniereVoie = 1;
        QVERIFY(!g.AxeDroitVisible());
        QCOMPARE(Compte(Rendu(g), Vert, margeDroite), 0);
    }

    // Decade lines labelled; from 2 to 9 times each decade unlabelled while
    // the axis spans at most four decades, even beyond the right edge.
    void abscisseLog_data() {
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<QList<double>>("decades");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("intermediaires");
        QTest::newRow("100..10000") << 100.0 << 10000.0 << QList<double>{100, 1000, 10000}
                                    << QStringList{"100 Hz", "1 kHz", "10 kHz"} << 24;
        QTest::newRow("quatre decades")
            << 1.0 << 10000.0 << QList<double>{1, 10, 100, 1000, 10000}
            << QStringList{"1 Hz", "10 Hz", "100 Hz", "1 kHz", "10 kHz"} << 40;
        QTest::newRow("six decades")
            << 1.0 << 1e6 << QList<double>{1, 10, 100, 1000, 1e4, 1e5, 1e6}
            << QStringList{"1 Hz", "10 Hz", "100 Hz", "1 kHz", "10 kHz", "100 kHz", "1 MHz"} << 0;
    }
    void abscisseLog() {
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(QList<double>, decades);
        QFETCH(QStringList, labels);
        QFETCH(int, intermediaires);
        Tgraphe g;
        g.voie[0]->mini = mini;
        g.voie[0]->maxi = maxi;
        g.CalculeEchelles(Zone);
        QList<double> lues;
        QStringList textes;
        QList<int> positions;
        QList<double> autres;
        for (const auto& gr : g.GraduationsX()) {
            if (gr.texte.isEmpty()) {
                autres << gr.valeur;
            } else {
                lues << gr.valeur;
                textes << gr.texte;
                positions << gr.position;
            }
        }
        QCOMPARE(lues, decades);
        QCOMPARE(textes, labels);
        QCOMPARE(autres.size(), intermediaires);
        QCOMPARE(positions.first(), g.LimiteCourbe.left());
        QCOMPARE(positions.last(), g.LimiteCourbe.right());
        for (int i = 2; i < positions.size(); ++i) // equally spaced decades
            QVERIFY(std::abs((positions[i] - positions[i - 1]) - (positions[1] - positions[0])) <=
                    1);
        if (intermediaires) {
            QCOMPARE(autres.first(), 2 * mini);
            QCOMPARE(autres.last(), 9 * maxi); // beyond the right edge
            QVERIFY(g.voie[0]->GrandeurToEcran(autres.last()) > g.LimiteCourbe.right());
        }
    }

    // Labels stand at their graduations, inside the plot: a decade beyond
    // the right edge has none, and the last one at the edge ends there.
    void etiquettesX_data() {
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<bool>("log");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("log 100..5000") << 100.0 << 5000.0 << true << QStringList{"100 Hz", "1 kHz"};
        QTest::newRow("log 100..10000")
            << 100.0 << 10000.0 << true << QStringList{"100 Hz", "1 kHz", "10 kHz"};
        QTest::newRow("log 100..10001")
            << 100.0 << 10001.0 << true << QStringList{"100 Hz", "1 kHz", "10 kHz"};
        QTest::newRow("log 100..9000") << 100.0 << 9000.0 << true << QStringList{"100 Hz", "1 kHz"};
        QTest::newRow("lineaire") << 0.0 << 50.0 << false
                                  << QStringList{"10 Hz", "20 Hz", "30 Hz", "40 Hz"};
    }
    void etiquettesX() {
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(bool, log);
        QFETCH(QStringList, labels);
        Tgraphe g;
        g.avecAxeY = true;
        g.voie[0]->AxeLog = log;
        g.voie[0]->mini = mini;
        g.voie[0]->maxi = maxi;
        g.CalculeEchelles(Zone);
        const QFontMetrics fm(g.Police());
        QStringList textes;
        for (const auto& e : g.EtiquettesX(fm)) {
            textes << e.texte;
            const int graduation = g.voie[0]->GrandeurToEcran(e.valeur);
            QVERIFY(graduation >= g.LimiteCourbe.left() && graduation <= g.LimiteCourbe.right());
            const int largeur = fm.horizontalAdvance(e.texte);
            QVERIFY2(e.position == graduation || e.position + largeur == graduation,
                     qPrintable(e.texte));
            QVERIFY(e.position + largeur < g.PositionNomX(fm));
        }
        QCOMPARE(textes, labels);
    }

    void abscisseLineaire() {
        Tgraphe g;
        g.voie[0]->AxeLog = false;
        g.voie[0]->mini = 0;
        g.voie[0]->maxi = 50;
        g.CalculeEchelles(Zone);
        QList<double> valeurs;
        QStringList labels;
        for (const auto& gr : g.GraduationsX()) {
            valeurs << gr.valeur;
            labels << gr.texte;
            QCOMPARE(gr.position, g.voie[0]->GrandeurToEcran(gr.valeur));
        }
        QCOMPARE(valeurs, (QList<double>{10, 20, 30, 40}));
        QCOMPARE(labels, (QStringList{"10 Hz", "20 Hz", "30 Hz", "40 Hz"}));
    }

    // The mark's height shows the ordinate's uncertainty; without one it is
    // a square of side 2 x dimPoint.
    void marque_data() {
        QTest::addColumn<double>("dy");
        QTest::newRow("sans incertitude") << 0.0;
        QTest::newRow("petite incertitude") << 0.001;
        QTest::newRow("grande incertitude") << 0.5;
    }
    void marque() {
        QFETCH(double, dy);
        Tgraphe g;
        g.voie[1]->mini = 0;
        g.voie[1]->maxi = 5;
        g.CalculeEchelles(Zone);
        const QRect r = g.MarquePoint(1000, 2.5, dy, 1);
        QCOMPARE(r.width(), 2 * g.dimPoint);
        const int y1 = g.voie[1]->GrandeurToEcran(2.5 - dy);
        const int y2 = g.voie[1]->GrandeurToEcran(2.5 + dy);
        const int h = std::max((y1 - y2) / 2, g.dimPoint);
        QCOMPARE(r.height(), 2 * h);
        QCOMPARE(r.left(), g.voie[0]->GrandeurToEcran(1000) - g.dimPoint);
        QCOMPARE(r.top(), (y1 + y2) / 2 - h);
        QVERIFY(g.MarquePoint(NaN, 2.5, dy, 1).isNull());
    }

    // An uncertainty that could not be computed (the instrument's scale
    // unreadable) leaves the mark and the cross at the value, like none.
    void incertitudeManquante_data() {
        QTest::addColumn<double>("dy");
        QTest::newRow("NaN") << NaN;
        QTest::newRow("infinie") << std::numeric_limits<double>::infinity();
    }
    void incertitudeManquante() {
        QFETCH(double, dy);
        Tgraphe g;
        g.voie[1]->mini = 0;
        g.voie[1]->maxi = 5;
        g.CalculeEchelles(Zone);
        QCOMPARE(g.MarquePoint(1000, 2.5, dy, 1), g.MarquePoint(1000, 2.5, 0, 1));

        g.voie[0]->valeurCourante = 1000;
        g.voie[1]->valeurCourante = 2.5;
        g.voie[1]->incertitudeCourante = dy;
        const QImage image = Rendu(g, [&] { g.AffichePointCourant(true); });
        QVERIFY(g.PointCourantOK);
        const int xs = g.voie[0]->GrandeurToEcran(1000);
        const int ys = g.voie[1]->GrandeurToEcran(2.5);
        QCOMPARE(image.pixelColor(xs + 3 * g.dimPoint - 1, ys), Rouge);
        QCOMPARE(image.pixelColor(xs, ys - 3 * g.dimPoint + 1), Rouge);
    }

    void marqueRendue() {
        Tgraphe g;
        Point(g, 1000, 2.5, 0);
        const QImage image = Rendu(g);
        QVERIFY(g.dimPoint >= 2);
        QCOMPARE(Compte(image, Rouge), 4 * g.dimPoint * g.dimPoint);
        const QRect r = g.MarquePoint(1000, 2.5, 0, 1);
        QCOMPARE(image.pixelColor(r.center()), Rouge);
        QVERIFY(!g.PointCourantOK);
    }

    // A recorded point with a missing ordinate (a NaN gain) shows no mark.
    void pointManquantSansMarque() {
        Tgraphe g;
        Point(g, 1000, NaN, 0);
        QCOMPARE(Compte(Rendu(g), Rouge), 0);
    }

    void pointCourant_data() {
        QTest::addColumn<int>("derniere");
        QTest::addColumn<double>("y2");
        QTest::addColumn<bool>("montre");
        QTest::newRow("deux voies") << 2 << 1.0 << true;
        QTest::newRow("NaN dans une voie en service") << 2 << NaN << false;
        QTest::newRow("NaN dans une voie hors service") << 1 << NaN << true;
    }
    void pointCourant() {
        QFETCH(int, derniere);
        QFETCH(double, y2);
        QFETCH(bool, montre);
        Tgraphe g;
        g.DerniereVoie = derniere;
        for (auto& v : g.voie)
            v->valeurAff = 7;
        g.voie[0]->valeurCourante = 1000;
        g.voie[1]->valeurCourante = 2.5;
        g.voie[2]->valeurCourante = y2;
        const QImage image = Rendu(g, [&] { g.AffichePointCourant(true); });
        const QImage fond = Rendu(g);
        QCOMPARE(g.PointCourantOK, false); // a full drawing removes the current point
        g.AffichePointCourant(false);      // without a canvas: state only
        QCOMPARE(g.PointCourantOK, montre);
        QCOMPARE(g.voie[1]->valeurAff, montre ? 2.5 : 7.0);
        if (montre) {
            const int xs = g.voie[0]->GrandeurToEcran(1000);
            const int ys = g.voie[1]->GrandeurToEcran(2.5);
            // A cross three pixels thick, 3 x dimPoint each side.
            QCOMPARE(image.pixelColor(xs + 3 * g.dimPoint - 1, ys), Rouge);
            QCOMPARE(image.pixelColor(xs, ys - 3 * g.dimPoint + 1), Rouge);
            QCOMPARE(image.pixelColor(xs + 1, ys + 1), Rouge);
            QCOMPARE(image.pixelColor(xs + 3, ys + 3), fond.pixelColor(xs + 3, ys + 3));
        } else {
            QCOMPARE(image, fond);
        }
    }

    // Recording stores the value last shown, not a newer reading.
    void enregistrement() {
        Tgraphe g;
        g.DerniereVoie = 2;
        g.voie[0]->valeurCourante = 100;
        g.voie[1]->valeurCourante = 1;
        g.voie[2]->valeurCourante = 2;
        g.voie[1]->incertitudeCourante = 0.01;
        g.AffichePointCourant(true);
        g.voie[0]->valeurCourante = 200;
        g.EnregistrePointCourant();
        QCOMPARE(g.NbrePoints, 1);
        QCOMPARE(g.voie[0]->valeur[0], 100.0);
        QCOMPARE(g.voie[2]->valeur[0], 2.0);
        QCOMPARE(g.voie[1]->incertitude[0], 0.01);
        QVERIFY(g.PointCourantOK);
        QCOMPARE(g.voie[0]->valeurAff, 200.0); // shown again as a permanent mark

        g.NbrePoints = TailleVecteur;
        QVERIFY_THROWS_EXCEPTION(Erreur, g.EnregistrePointCourant());
        QCOMPARE(g.NbrePoints, TailleVecteur);
    }

    void tri_data() {
        QTest::addColumn<QList<double>>("x");
        QTest::addColumn<QList<double>>("xTries");
        QTest::addColumn<QList<int>>("ordre");
        QTest::newRow("3 1 2") << QList<double>{3, 1, 2} << QList<double>{1, 2, 3}
                               << QList<int>{1, 2, 0};
        QTest::newRow("egaux dans l'ordre d'enregistrement")
            << QList<double>{2, 1, 2, 1} << QList<double>{1, 1, 2, 2} << QList<int>{1, 3, 0, 2};
        QTest::newRow("deja trie")
            << QList<double>{1, 2, 2} << QList<double>{1, 2, 2} << QList<int>{0, 1, 2};
        // A NaN abscissa stays in place and no point passes it.
        QTest::newRow("NaN") << QList<double>{3, NaN, 2, 1} << QList<double>{3, NaN, 1, 2}
                             << QList<int>{0, 1, 3, 2};
    }
    void tri() {
        QFETCH(QList<double>, x);
        QFETCH(QList<double>, xTries);
        QFETCH(QList<int>, ordre);
        Tgraphe g;
        for (int j = 0; j < x.size(); ++j) {
            Point(g, x[j], 10 + j, 20 + j, 0.1 * (j + 1));
            g.voie[0]->incertitude[j] = x[j] / 10;
            g.voie[2]->incertitude[j] = 0.5 * j;
        }
        g.tri();
        QCOMPARE(g.NbrePoints, x.size());
        for (int j = 0; j < x.size(); ++j) {
            const int o = ordre[j];
            const double xj = g.voie[0]->valeur[j];
            QVERIFY(xj == xTries[j] || (std::isnan(xj) && std::isnan(xTries[j])));
            QCOMPARE(g.voie[1]->valeur[j], 10.0 + o);
            QCOMPARE(g.voie[2]->valeur[j], 20.0 + o);
            QCOMPARE(g.voie[1]->incertitude[j], 0.1 * (o + 1));
            QCOMPARE(g.voie[2]->incertitude[j], 0.5 * o);
        }
    }

    void triIncertitudes() {
        Tgraphe g;
        const double x[3] = {3, 1, 2};
        for (int j = 0; j < 3; ++j) {
            Point(g, x[j], 0, 0);
            g.voie[0]->incertitude[j] = x[j] / 10;
        }
        g.tri();
        for (int j = 0; j < 3; ++j) {
            QCOMPARE(g.voie[0]->valeur[j], j + 1.0);
            QCOMPARE(g.voie[0]->incertitude[j], (j + 1) / 10.0);
        }
    }

    // 5000 points in decreasing order with repeated abscissas.
    void triCinqMillePoints() {
        Tgraphe g;
        for (int j = 0; j < 5000; ++j)
            Point(g, (4999 - j) / 7, j, 0);
        g.tri();
        for (int j = 1; j < 5000; ++j) {
            const double x0 = g.voie[0]->valeur[j - 1], x1 = g.voie[0]->valeur[j];
            QVERIFY(x0 < x1 || (x0 == x1 && g.voie[1]->valeur[j - 1] < g.voie[1]->valeur[j]));
        }
    }

    // Saving writes the rows in abscissa order and the graph keeps it.
    void sauvegardeTriee() {
        QTemporaryDir dir;
        Tgraphe g;
        Point(g, 3, 0.3, 0);
        Point(g, 1, 0.1, 0);
        Point(g, 2, 0.2, 0);
        FixeSeparateurDecimal(QChar(','));
        const QString chemin = dir.filePath("mesures.kv3");
        g.SaveData(chemin);
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().endsWith("&3 VALEUR VAR\r\n1 0,1 \r\n2 0,2 \r\n3 0,3 \r\n"));
        for (int j = 0; j < 3; ++j)
            QCOMPARE(g.voie[0]->valeur[j], j + 1.0);
        QVERIFY_THROWS_EXCEPTION(EFileError, g.SaveData(dir.filePath("absent/x.txt")));
    }

    // Ranges typed or grown to absurd values draw without hanging or
    // reading out of bounds.
    void plagesExtremes_data() {
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<bool>("dB");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("infinis") << -inf << inf << false;
        QTest::newRow("NaN") << NaN << NaN << false;
        QTest::newRow("immense") << -1e308 << 1e308 << false;
        QTest::newRow("minuscule") << 0.0 << 1e-320 << false;
        QTest::newRow("dB immense") << 1e-300 << 1e300 << true;
        QTest::newRow("dB infini") << 1.0 << inf << true;
    }
    void plagesExtremes() {
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(bool, dB);
        Tgraphe g;
        g.avecAxeY = true;
        g.DerniereVoie = 2;
        for (int k = 0; k < NbreVoies; ++k) {
            g.voie[k]->mini = mini;
            g.voie[k]->maxi = maxi;
        }
        g.voie[1]->AxedB = dB;
        Point(g, 5, 1e300, -1e300, 1e308);
        Point(g, 1e300, 0, NaN);
        Rendu(g);
        QVERIFY(g.AxeY(1).graduations.size() <= 10000);
        QVERIFY(g.GraduationsX().size() <= 10000);
    }

    // The titles of the ordinates stand above the plot, inside the drawing
    // area, clear of every graduation's label and of the plot's top edge.
    void titresAxesY_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("unite");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        const QString phi(QChar(0x03C6));
        QTest::newRow("radians") << phi << "rad" << -M_PI << M_PI;
        QTest::newRow("degrés") << phi << "°" << -180.0 << 180.0;
        QTest::newRow("radians 0..pi") << phi << "rad" << 0.0 << M_PI;
        // A title wider than the right margin ends at the area's edge.
        QTest::newRow("titre long") << "Ueff" << "V" << 0.0 << 0.5;
    }
    void titresAxesY() {
        QFETCH(QString, nom);
        QFETCH(QString, unite);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        Tgraphe g;
        g.avecAxeY = true;
        g.DerniereVoie = 2;
        g.voie[1]->Nom = "G";
        g.voie[1]->Unite.clear();
        g.voie[1]->AxedB = true;
        g.voie[1]->mini = 0.1;
        g.voie[1]->maxi = 10;
        g.voie[2]->Nom = nom;
        g.voie[2]->Unite = unite;
        g.voie[2]->Positive = false;
        g.voie[2]->mini = mini;
        g.voie[2]->maxi = maxi;
        QImage image(Zone.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        g.Canvas.painter = &p;
        g.DrawG(Zone);
        const QFontMetrics fm = p.fontMetrics();
        for (int k = 1; k <= 2; ++k) {
            const Tgraphe::TAxeY axe = g.AxeY(k, fm);
            const QRect titre(axe.xTitre, axe.yTitre, fm.horizontalAdvance(axe.titre), fm.height());
            QVERIFY2(Zone.contains(titre), qPrintable(axe.titre));
            QVERIFY(titre.bottom() < g.LimiteCourbe.top());
            for (const auto& gr : axe.graduations) {
                const QRect label(axe.xLabels, gr.position - 6, fm.horizontalAdvance(gr.texte),
                                  fm.height());
                QVERIFY2(!titre.intersects(label), qPrintable(axe.titre + " / " + gr.texte));
            }
        }
        p.end();
        g.Canvas.painter = nullptr;
        QVERIFY(g.AxeY(2).titre.startsWith(nom + "("));
    }

    // On a wide logarithmic range the decades' labels do not run into each
    // other: one that would come closer than EcartEtiquettes to the one
    // before is left out, the first decade always kept.
    void etiquettesXSansChevauchement_data() {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<int>("laissees"); // labels left out at least
        QTest::newRow("1 Hz..1 GHz sur 1000") << 1000 << 1.0 << 1e9 << 0;
        QTest::newRow("1 Hz..100 MHz sur 500") << 500 << 1.0 << 1e8 << 1;
        QTest::newRow("1 Hz..1 EHz sur 1000") << 1000 << 1.0 << 1e18 << 1;
    }
    void etiquettesXSansChevauchement() {
        QFETCH(int, largeur);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(int, laissees);
        Tgraphe g;
        g.avecAxeY = true;
        g.voie[0]->mini = mini;
        g.voie[0]->maxi = maxi;
        g.CalculeEchelles(QRect(0, 0, largeur, 480));
        const QFontMetrics fm(g.Police());
        const QList<Tgraphe::TGraduation> e = g.EtiquettesX(fm);
        QVERIFY(!e.isEmpty());
        QCOMPARE(e.first().valeur, mini);
        for (qsizetype i = 1; i < e.size(); ++i)
            QVERIFY2(e[i].position >= e[i - 1].position + fm.horizontalAdvance(e[i - 1].texte) +
                                          Tgraphe::EcartEtiquettes,
                     qPrintable(e[i - 1].texte + e[i].texte));
        int decades = 0;
        for (const auto& gr : g.GraduationsX())
            if (!gr.texte.isEmpty() && gr.position <= g.LimiteCourbe.right()) ++decades;
        QVERIFY2(decades - e.size() >= laissees, qPrintable(QString::number(e.size())));
    }

    // A point beyond the gain axis's range is cut at the plot's edge: none
    // of it over the abscissa's labels; one on the edge shows its half.
    void pointHorsAxe_data() {
        QTest::addColumn<double>("gain");
        QTest::addColumn<bool>("visible");
        QTest::newRow("au minimum") << 0.1 << true;
        QTest::newRow("sous le minimum") << 0.09 << false;
        QTest::newRow("bien sous le minimum") << 0.08 << false;
    }
    void pointHorsAxe() {
        QFETCH(double, gain);
        QFETCH(bool, visible);
        Tgraphe g;
        g.avecAxeY = true;
        g.voie[1]->AxedB = true;
        g.voie[1]->mini = 0.1;
        g.voie[1]->maxi = 10;
        Point(g, 1000, gain, NaN);
        const QImage image = Rendu(g);
        const QRect c = g.LimiteCourbe;
        const QRect dessous(c.left() + 1, c.bottom() + 1, c.width() - 2,
                            Zone.bottom() - c.bottom());
        QCOMPARE(Compte(image, Rouge, dessous), 0);
        QCOMPARE(Compte(image, Rouge, c.adjusted(7, 0, 0, 0)) > 0, visible);
    }

    // A multimeter graph and a Bode graph, saved for a look.
    void imagesRendues() {
        Tgraphe m;
        m.DerniereVoie = 2;
        m.voie[1]->maxi = 2;
        m.voie[2]->maxi = 2;
        for (int j = 0; j < 12; ++j) {
            const double f = 150 * std::pow(1.4, j);
            const double h = 1 / std::sqrt(1 + f * f / 1e6);
            Point(m, f, 1.5, 1.5 * h, 0.02 + 0.01 * j);
        }
        m.voie[0]->valeurCourante = 6000;
        m.voie[1]->valeurCourante = 1.5;
        m.voie[2]->valeurCourante = 0.25;
        const QImage multimetre = Rendu(m, [&] { m.AffichePointCourant(true); });
        QVERIFY(multimetre.save("/tmp/graphe_multimetre.png"));
        QCOMPARE(multimetre.pixelColor(1, 1), m.CouleurFond);
        QVERIFY(Compte(multimetre, Gris) > 1000);
        QVERIFY(Compte(multimetre, Rouge) > 12 * 16);
        QVERIFY(Compte(multimetre, Vert) > 12 * 16);

        Tgraphe b;
        b.avecAxeY = true;
        b.DerniereVoie = 2;
        b.voie[1]->Nom = "G";
        b.voie[1]->Unite = "";
        b.voie[1]->AxedB = true;
        b.voie[1]->mini = 0.01;
        b.voie[1]->maxi = 10;
        b.voie[2]->Nom = QString(QChar(0x2026));
        b.voie[2]->Unite = "°";
        b.voie[2]->Positive = false;
        b.voie[2]->mini = -180;
        b.voie[2]->maxi = 180;
        for (int j = 0; j < 20; ++j) {
            const double f = 100 * std::pow(10.0, j / 10.0);
            Point(b, f, 1 / std::sqrt(1 + f * f / 1e6), -std::atan(f / 1000) * 180 / M_PI);
        }
        const QImage bode = Rendu(b);
        QVERIFY(bode.save("/tmp/graphe_bode.png"));
        QVERIFY(Compte(bode, Rouge, QRect(0, 0, b.LimiteCourbe.left(), 480)) > 20);
        QVERIFY(Compte(bode, Vert, QRect(b.LimiteCourbe.right() + 1, 0, 100, 480)) > 20);
    }
};

QTEST_MAIN(TestGraphe)
#include "test_graphe.moc"
