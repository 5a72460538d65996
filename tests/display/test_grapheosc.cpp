// The waveform graph: black area below 16 samples, time and voltage scales,
// the +-0.05 V floor, inactive channels, colours and drawing order.
#include "display/grapheosc.h"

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
const QColor Noir(0, 0, 0), Bleu(0, 0, 255), Rouge(255, 0, 0);

QImage Rendu(TgrapheOsc& g) {
    QImage image(Zone.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    g.Canvas.painter = &p;
    g.DrawG(Zone);
    p.end();
    g.Canvas.painter = nullptr;
    return image;
}

int Compte(const QImage& image, QColor couleur) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == couleur) ++n;
    return n;
}

// n samples over 1 ms: a sine of amplitude a1 on CH1 and a2 on CH2, with
// the instrument's +-5 division range of `echelle` per division.
void Remplit(TgrapheOsc& g, int n, double a1, double a2, double echelle = 0.5) {
    g.NbrePoints = n;
    for (int i = 0; i < n; ++i) {
        const double t = -0.0005 + 0.001 * i / (n - 1);
        g.voie[0]->valeur[i] = t;
        g.voie[1]->valeur[i] = a1 * std::sin(2 * M_PI * 2000 * t);
        g.voie[2]->valeur[i] = a2 * std::sin(2 * M_PI * 2000 * t - 1);
    }
    for (int k = 1; k <= 2; ++k) {
        g.voie[k]->maxi = 5 * echelle;
        g.voie[k]->mini = -5 * echelle;
    }
}

} // namespace

class TestGrapheOsc : public QObject {
    Q_OBJECT
private slots:
    void creation() {
        TgrapheOsc g;
        QCOMPARE(g.voie[0]->Nom, QString("t"));
        QCOMPARE(g.voie[0]->Unite, QString("s"));
        QCOMPARE(g.voie[0]->Signif, QString("temps"));
        QCOMPARE(g.voie[1]->Nom, QString("V1"));
        QCOMPARE(g.voie[1]->couleur, 16711680u);
        QCOMPARE(g.voie[2]->Nom, QString("V2"));
        QCOMPARE(g.voie[2]->couleur, 255u);
        QCOMPARE(g.voie[2]->Signif, QString("tension"));
        QCOMPARE(g.NbrePoints, 0);
    }

    // Below 16 samples the area stays black and no range is touched.
    void seizeEchantillons_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("trace");
        QTest::newRow("aucun") << 0 << false;
        QTest::newRow("15") << 15 << false;
        QTest::newRow("16") << 16 << true;
        QTest::newRow("annonce hors limites") << 100000 << true;
    }
    void seizeEchantillons() {
        QFETCH(int, n);
        QFETCH(bool, trace);
        TgrapheOsc g;
        Remplit(g, std::min(n, TailleVecteur), 1, 1, 0.002);
        g.NbrePoints = n;
        const QImage image = Rendu(g);
        QCOMPARE(Compte(image, Noir) == image.width() * image.height(), !trace);
        QCOMPARE(Compte(image, Bleu) > 0, trace);
        QCOMPARE(Compte(image, Rouge) > 0, trace);
        QCOMPARE(g.voie[1]->maxi, trace ? 0.05 : 0.01);
    }

    // The first sample on the left edge, the last on the right edge; the
    // range symmetric around zero on the middle line.
    void echelles() {
        TgrapheOsc g;
        Remplit(g, 2500, 1, 1);
        g.voie[1]->mini = -1; // the range is made symmetric from maxi
        QVERIFY(g.CalculeEchelles(Zone));
        QCOMPARE(g.voie[0]->mini, -0.0005);
        QCOMPARE(g.voie[0]->maxi, 0.0005);
        QCOMPARE(g.voie[0]->GrandeurToEcran(0), Zone.left());
        QCOMPARE(g.voie[0]->GrandeurToEcran(2499), Zone.right());
        const TvoieOsc& v = *g.voie[1];
        QCOMPARE(v.mini, -2.5);
        QCOMPARE(v.a * 2.5 + v.b, double(Zone.top()));
        QCOMPARE(v.a * -2.5 + v.b, double(Zone.bottom()));
        QCOMPARE(v.a * 0 + v.b, (Zone.top() + Zone.bottom()) / 2.0);
        const QPolygon trace = g.Trace(1);
        QCOMPARE(trace.size(), 2500);
        QCOMPARE(trace.first().x(), Zone.left());
        QCOMPARE(trace.last().x(), Zone.right());
    }

    void plancherDeCinqCentiemes_data() {
        QTest::addColumn<double>("maxi");
        QTest::addColumn<double>("maxiLu");
        QTest::newRow("0,01 V") << 0.01 << 0.05;
        QTest::newRow("NaN") << NaN << 0.05;
        QTest::newRow("negatif") << -3.0 << 0.05;
        QTest::newRow("0,05 V") << 0.05 << 0.05;
        QTest::newRow("2 V") << 2.0 << 2.0;
    }
    void plancherDeCinqCentiemes() {
        QFETCH(double, maxi);
        QFETCH(double, maxiLu);
        TgrapheOsc g;
        Remplit(g, 100, 0.001, 0.001);
        g.voie[2]->maxi = maxi;
        QVERIFY(g.CalculeEchelles(Zone));
        QCOMPARE(g.voie[2]->maxi, maxiLu);
        QCOMPARE(g.voie[2]->mini, -maxiLu);
    }

    void voieInactive() {
        TgrapheOsc g;
        Remplit(g, 500, 1, 1);
        g.voie[1]->Active = false;
        g.voie[1]->maxi = 0.01;
        g.voie[1]->mini = 0.002;
        g.voie[1]->a = 7;
        g.voie[1]->b = 3;
        const QImage image = Rendu(g);
        QCOMPARE(g.voie[1]->maxi, 0.01);
        QCOMPARE(g.voie[1]->mini, 0.002);
        QCOMPARE(g.voie[1]->a, 7.0);
        QCOMPARE(g.voie[1]->b, 3.0);
        QCOMPARE(Compte(image, Bleu), 0);
        QVERIFY(Compte(image, Rouge) > 500);
    }

    // CH2 is drawn over CH1: equal curves show red only.
    void ch2SurCh1() {
        TgrapheOsc g;
        Remplit(g, 1000, 1, 1);
        for (int i = 0; i < 1000; ++i)
            g.voie[2]->valeur[i] = g.voie[1]->valeur[i];
        const QImage image = Rendu(g);
        QCOMPARE(Compte(image, Bleu), 0);
        QVERIFY(Compte(image, Rouge) > 1000);
    }

    // A sample that cannot be mapped goes to coordinate 0.
    void echantillonNaN() {
        TgrapheOsc g;
        Remplit(g, 100, 1, 1);
        g.voie[1]->valeur[50] = NaN;
        QVERIFY(g.CalculeEchelles(Zone));
        const QPolygon trace = g.Trace(1);
        QCOMPARE(trace[50].y(), 0);
        QVERIFY(trace[49].y() > 0);
    }

    // Garbage from the instrument draws without fault: equal times, huge
    // and infinite samples, an infinite range.
    void echantillonsAberrants() {
        TgrapheOsc g;
        Remplit(g, 200, 1, 1);
        for (int i = 0; i < 200; ++i) {
            g.voie[0]->valeur[i] = 1;
            g.voie[1]->valeur[i] = (i % 2 ? 1e300 : -std::numeric_limits<double>::infinity());
        }
        g.voie[2]->maxi = std::numeric_limits<double>::infinity();
        const QImage image = Rendu(g);
        QCOMPARE(image.pixelColor(500, 240), Noir);
        QCOMPARE(g.Trace(1).size(), 200);
    }

    // A full reading: black background, blue CH1, red CH2, both within
    // the area, saved for a look.
    void imageRendue() {
        TgrapheOsc g;
        Remplit(g, 2500, 1.8, 0.9);
        const QImage image = Rendu(g);
        QVERIFY(image.save("/tmp/grapheosc.png"));
        QCOMPARE(image.pixelColor(0, 0), Noir);
        QCOMPARE(image.pixelColor(999, 479), Noir);
        QVERIFY(Compte(image, Noir) > 900 * 480);
        // CH1 peaks at 1.8 of 2.5 V: its highest pixel is 0.36 of the
        // half-height below the top.
        int haut = 480;
        for (int y = 0; y < 480 && haut == 480; ++y)
            for (int x = 0; x < 1000; ++x)
                if (image.pixelColor(x, y) == Bleu) {
                    haut = y;
                    break;
                }
        QVERIFY(std::abs(haut - qRound(239.5 * (1 - 1.8 / 2.5))) <= 1);
        QVERIFY(Compte(image, Bleu) > 990); // a pixel in every column at least
        QVERIFY(Compte(image, Rouge) > 990);
    }

    void sauvegarde() {
        QTemporaryDir dir;
        TgrapheOsc g;
        Remplit(g, 3, 1, 1);
        g.voie[1]->Active = false;
        const QString chemin = dir.filePath("courbes.txt");
        g.SaveData(chemin, "TEKTRONIX,TDS 1002B");
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lignes = f.readAll().split('\n');
        QCOMPARE(lignes.at(0), QByteArray("TEKTRONIX,TDS 1002B\r"));
        QCOMPARE(lignes.at(1), QByteArray("t\tV2\t\r"));
        QCOMPARE(lignes.size(), 4 + 3 + 1);
    }
};

QTEST_MAIN(TestGrapheOsc)
#include "test_grapheosc.moc"
