// A second copy of the program hands over to the first one and ends
// without a window; the first one restores and raises its main window.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestInstance : public QObject {
    Q_OBJECT

    static QProcessEnvironment environnement(const QTemporaryDir& d) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), d.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.path() + QStringLiteral("/.config"));
        return env;
    }

private slots:
    void secondeCopie() {
        QTemporaryDir d;
        QVERIFY(d.isValid());
        QProcess premiere;
        premiere.setProcessEnvironment(environnement(d));
        premiere.start(QStringLiteral(ONDAXIS_PROGRAMME), {QStringLiteral("--simulateur")});
        QVERIFY(premiere.waitForStarted());
        // The first copy listens once its start-up is done; its log then exists.
        const QString prise = d.path() + QStringLiteral("/ondaxis-instance");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(prise), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(d.path() + QStringLiteral("/Documents/Kurvanta/Ondaxis.txt")), 20000);

        QProcess seconde;
        seconde.setProcessEnvironment(environnement(d));
        seconde.start(QStringLiteral(ONDAXIS_PROGRAMME), {QStringLiteral("--simulateur")});
        QVERIFY(seconde.waitForFinished(20000));
        QCOMPARE(seconde.exitStatus(), QProcess::NormalExit);
        QCOMPARE(seconde.exitCode(), 0);

        QString sortie;
        QTRY_VERIFY_WITH_TIMEOUT((sortie += QString::fromUtf8(premiere.readAllStandardError()))
                                     .contains(QStringLiteral("fenêtre principale restaurée")),
                                 10000);
        QCOMPARE(premiere.state(), QProcess::Running);
        premiere.terminate();
        QVERIFY(premiere.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "test_instance.moc"
