// Pictures of the graphs: PNG at print resolution, SVG with its texts, PDF
// of the page's size, drawn by the graphs' own painting code.
#include "data/erreurs.h"
#include "display/exportimage.h"
#include "display/graphe.h"
#include "display/grapheosc.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// A Bode-like series on a log abscissa.
void Remplit(Tgraphe& g) {
    g.DerniereVoie = 2;
    g.NbrePoints = 5;
    const double f[] = {100, 300, 1000, 3000, 10000};
    for (int i = 0; i < 5; ++i) {
        g.voie[0]->valeur[i] = f[i];
        g.voie[1]->valeur[i] = 1;
        g.voie[2]->valeur[i] = 1 / std::sqrt(1 + f[i] * f[i] / 1e6);
    }
}

TDessinGraphe DessinDe(Tgraphe& g) {
    return [&g](QPainter& p, const QRect& zone) {
        g.Canvas.painter = &p;
        g.Canvas.ClipRect = zone;
        g.DrawG(zone);
        g.Canvas.painter = nullptr;
    };
}

const QList<TEntreeLegende> Legende{{QStringLiteral("f (Hz) : Fréquence"), Qt::black},
                                    {QStringLiteral("Ve (V) : Tension efficace"), Qt::red}};

} // namespace

class TestExportImage : public QObject {
    Q_OBJECT
    QTemporaryDir dossier_;

private slots:
    void png() {
        Tgraphe g;
        Remplit(g);
        const QString nom = dossier_.filePath(QStringLiteral("bode.PNG"));
        EnregistreImage(nom, DessinDe(g), Legende);
        QImage image(nom);
        QCOMPARE(image.size(), QSize(3000, 1875));
        QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), 300);
        // Not a blank page: the marks of the red channel are there.
        int rouges = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                rouges += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        QVERIFY2(rouges > 100, qPrintable(QString::number(rouges)));
    }

    // With a legend the graph starts below its band (the coloured square of
    // each entry in it); without one the graph takes the whole page.
    void legende_data() {
        QTest::addColumn<bool>("avecLegende");
        QTest::addColumn<int>("haut");
        QTest::newRow("avec légende") << true << 28;
        QTest::newRow("sans légende") << false << 0;
    }
    void legende() {
        QFETCH(bool, avecLegende);
        QFETCH(int, haut);
        QRect zone;
        const TDessinGraphe dessin = [&zone](QPainter& p, const QRect& z) {
            zone = z;
            p.fillRect(z, Qt::blue);
        };
        const QList<TEntreeLegende> legende{{QStringLiteral("Ve (V)"), Qt::red}};
        const QImage image = ImageExport(dessin, avecLegende ? legende : QList<TEntreeLegende>{});
        // The page is drawn at 300 dpi: three pixels a point of the page.
        const int e = image.height() / (zone.bottom() + 1);
        QCOMPARE(e, 3);
        QCOMPARE(zone.top(), haut);
        // The square of the entry, at the left of the band.
        QCOMPARE(image.pixelColor(14 * e, 14 * e),
                 avecLegende ? QColor(Qt::red) : QColor(Qt::blue));
        QCOMPARE(image.pixelColor(image.width() / 2, haut * e), QColor(Qt::blue));
        if (avecLegende) QCOMPARE(image.pixelColor(image.width() - 5, 5), QColor(Qt::white));
    }

    // The SVG keeps its texts: the abscissa's labels and the legend.
    void svg() {
        Tgraphe g;
        Remplit(g);
        const QByteArray octets = OctetsImage(QStringLiteral("bode.svg"), DessinDe(g), Legende);
        QVERIFY(octets.startsWith("<?xml"));
        QVERIFY(octets.contains("<svg"));
        QVERIFY(octets.contains("viewBox=\"0 0 1000 625\""));
        const QString texte = QString::fromUtf8(octets);
        for (const QString& t : {QStringLiteral("100 Hz"), QStringLiteral("1 kHz"),
                                 QStringLiteral("Ve (V) : Tension efficace")})
            QVERIFY2(texte.contains(t), qPrintable(t));
    }

    // A PDF of one page of the export's size (265 x 165 mm).
    void pdf() {
        TgrapheOsc g;
        g.NbrePoints = 2500;
        for (int i = 0; i < 2500; ++i) {
            g.voie[0]->valeur[i] = i * 1e-5;
            g.voie[1]->valeur[i] = std::sin(i * 0.01);
            g.voie[2]->valeur[i] = 0.5 * std::sin(i * 0.01 - 0.7);
        }
        const QByteArray octets = OctetsImage(QStringLiteral("courbes.pdf"),
                                              [&g](QPainter& p, const QRect& zone) {
                                                  g.Canvas.painter = &p;
                                                  g.Canvas.ClipRect = zone;
                                                  g.DrawG(zone);
                                                  g.Canvas.painter = nullptr;
                                              },
                                              {});
        QVERIFY(octets.startsWith("%PDF-"));
        QVERIFY(octets.contains("/Count 1"));
        // 1000 x 625 pixels at 96 per inch: 750 x 469 points.
        QVERIFY2(octets.contains("/MediaBox [0 0 750.000000 469.000000]"),
                 octets.mid(octets.indexOf("/MediaBox"), 40).constData());
    }

    void formatInconnu_data() {
        QTest::addColumn<QString>("nom");
        QTest::newRow("bmp") << "graphe.bmp";
        QTest::newRow("sans extension") << "graphe";
    }
    void formatInconnu() {
        QFETCH(QString, nom);
        Tgraphe g;
        try {
            OctetsImage(nom, DessinDe(g), {});
            QFAIL("pas d'erreur");
        } catch (const EFileError& e) {
            QCOMPARE(e.texte(), QStringLiteral("Format d'image inconnu : « %1 » (PNG, SVG ou "
                                               "PDF).")
                                    .arg(nom));
        }
    }

    // A folder that does not exist: the reason, and nothing written.
    void dossierAbsent() {
        Tgraphe g;
        const QString nom = dossier_.filePath(QStringLiteral("absent/bode.png"));
        QVERIFY_THROWS_EXCEPTION(EFileError, EnregistreImage(nom, DessinDe(g), {}));
        QVERIFY(!QFile::exists(nom));
    }
};

QTEST_MAIN(TestExportImage)
#include "test_exportimage.moc"
