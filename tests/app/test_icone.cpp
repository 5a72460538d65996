// The program's icon: the PNG files of the desktop entry are the picture the
// program draws for its windows.
//
// After a change of the drawing, ONDAXIS_ECRIT_ICONES=1 writes the files anew.

#include "display/glyphes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

class TestIcone : public QObject {
    Q_OBJECT

    static QString fichier(int taille) {
        return QStringLiteral("%1/contrib/icons/hicolor/%2x%2/apps/ondaxis.png")
            .arg(QStringLiteral(ONDAXIS_SOURCE_DIR))
            .arg(taille);
    }

private slots:
    void fichiersDuBureau_data() {
        QTest::addColumn<int>("taille");
        for (int t : {16, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(t))) << t;
    }
    void fichiersDuBureau() {
        QFETCH(int, taille);
        const QImage dessin = DessineIconeApplication(taille);
        QCOMPARE(dessin.size(), QSize(taille, taille));
        if (qEnvironmentVariableIntValue("ONDAXIS_ECRIT_ICONES") == 1) {
            QDir().mkpath(QFileInfo(fichier(taille)).path());
            QVERIFY(dessin.save(fichier(taille)));
        }
        QImage fichierPng(fichier(taille));
        QVERIFY2(!fichierPng.isNull(), qPrintable(fichier(taille)));
        fichierPng = fichierPng.convertToFormat(QImage::Format_ARGB32);
        const QImage attendu = dessin.convertToFormat(QImage::Format_ARGB32);
        // Antialiasing may differ by a shade from one build to another.
        int ecart = 0;
        for (int y = 0; y < taille; ++y)
            for (int x = 0; x < taille; ++x) {
                const QRgb a = attendu.pixel(x, y), b = fichierPng.pixel(x, y);
                ecart =
                    std::max({ecart, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        QVERIFY2(ecart <= 8, qPrintable(QStringLiteral("écart %1").arg(ecart)));
    }

    // The scalable icon of the desktop is the same drawing: rendered at
    // 64 pixels it matches the picture within antialiasing.
    void fichierSvg() {
        const QString nom = QStringLiteral("%1/contrib/icons/hicolor/scalable/apps/ondaxis.svg")
                                .arg(QStringLiteral(ONDAXIS_SOURCE_DIR));
        if (qEnvironmentVariableIntValue("ONDAXIS_ECRIT_ICONES") == 1) {
            QDir().mkpath(QFileInfo(nom).path());
            QFile f(nom);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(IconeApplicationSvg());
        }
        QSvgRenderer rendu(nom);
        QVERIFY2(rendu.isValid(), qPrintable(nom));
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            rendu.render(&p);
        }
        const QImage attendu = DessineIconeApplication(64).convertToFormat(QImage::Format_ARGB32);
        long somme = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const QRgb a = attendu.pixel(x, y), b = image.pixel(x, y);
                somme += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        // On average less than one shade per channel.
        QVERIFY2(somme < 64 * 64 * 4, qPrintable(QString::number(somme)));
    }

    // Opaque in the middle, transparent in the corners beyond the rounding:
    // an icon, not a square.
    void forme() {
        const QImage i = DessineIconeApplication(256);
        QCOMPARE(qAlpha(i.pixel(128, 128)), 255);
        QCOMPARE(qAlpha(i.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(i.pixel(255, 255)), 0);
    }
};

QTEST_MAIN(TestIcone)
#include "test_icone.moc"
