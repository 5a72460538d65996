// The simulated scope at its own speed: a single acquisition takes the
// re-arm and ten divisions of its time base, and starts once the
// generator's output has settled; a reply takes its latency and its bytes
// at the link's rate; free running at a slow time base the scope scans
// without trigger, so that two reads show two moments, while a single
// sequence holds one screen.
#include "sim/oscillosimule.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

class TestTempsReel : public QObject {
    Q_OBJECT

    static QString demande(TOscilloSimule& s, const QString& q) {
        s.Ecrit(q);
        return s.Lit().value_or(QString());
    }
    static TOscilloSimule::TTempsReel reel() {
        TOscilloSimule::TTempsReel t;
        t.actif = true;
        return t;
    }
    // Milliseconds from ACQ:STATE RUN until ACQ:STATE? answers 0.
    static qint64 dureeAcquisition(TOscilloSimule& s) {
        // From before the order: the acquisition cannot end sooner.
        QElapsedTimer d;
        d.start();
        s.Ecrit(QStringLiteral("ACQ:STATE RUN"));
        while (demande(s, QStringLiteral("ACQ:STATE?")) != QLatin1String("0")) {
            if (d.elapsed() > 10000) return -1;
            QThread::msleep(2);
        }
        return d.elapsed();
    }

private slots:
    // Off by default: an acquisition is done at once, a reply has no delay.
    void horsTempsReel() {
        TOscilloSimule s;
        s.Ecrit(QStringLiteral("HEAD OFF;ACQ:STOPA SEQ;HOR:SCA 0.5"));
        s.Ecrit(QStringLiteral("ACQ:STATE RUN"));
        QCOMPARE(demande(s, QStringLiteral("ACQ:STATE?")), QStringLiteral("0"));
        s.Ecrit(QStringLiteral("CURV?"));
        QCOMPARE(s.DelaiReponseMs(), 0);
    }

    // A reply: the latency, then its bytes (and the line end) at the rate.
    void delaiDeReponse() {
        TOscilloSimule s;
        TOscilloSimule::TTempsReel t = reel();
        t.latenceMs = 7;
        t.debit = 10000;
        s.SetTempsReel(t);
        s.Ecrit(QStringLiteral("HEAD OFF"));
        s.Ecrit(QStringLiteral("CURV?"));
        const int delai = s.DelaiReponseMs();
        const QString courbe = s.Lit().value_or(QString());
        QVERIFY(courbe.size() > 2500);
        QCOMPARE(delai, 7 + int(std::ceil((courbe.size() + 1) * 1000.0 / 10000)));
    }

    // A single sequence: the re-arm and ten divisions, after the settling of
    // a change of the generator.
    void dureeDUneAcquisition_data() {
        QTest::addColumn<bool>("changement");
        QTest::newRow("signal établi") << false;
        QTest::newRow("après un changement de fréquence") << true;
    }
    void dureeDUneAcquisition() {
        QFETCH(bool, changement);
        TOscilloSimule s;
        TOscilloSimule::TTempsReel t = reel();
        t.rearmementMs = 20;
        t.stabilisationMs = 300;
        t.latenceMs = 0;
        t.debit = 1e9;
        s.SetTempsReel(t);
        s.Ecrit(QStringLiteral("HEAD OFF;ACQ:STOPA SEQ;HOR:SCA 0.01")); // 100 ms a screen
        QCOMPARE(demande(s, QStringLiteral("ACQ:STOPA?")), QStringLiteral("SEQUENCE"));
        // Counted from before the change: the acquisition ends no sooner
        // than the settling (or the re-arm) and the ten divisions after it.
        QElapsedTimer depuis;
        depuis.start();
        if (changement) s.SetFrequence(500);
        const qint64 d = dureeAcquisition(s);
        const qint64 total = depuis.elapsed();
        const qint64 attendu = changement ? 300 + 100 : 20 + 100;
        QVERIFY2(d >= 0 && total >= attendu, qPrintable(QString::number(total)));
        QVERIFY2(total < attendu + 1000, qPrintable(QString::number(total)));
    }

    // Free running at 100 ms/div the scope scans: two reads, two moments.
    // A single sequence holds its screen, read as often as wanted.
    void balayageSansDeclenchement_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("memeEcran");
        QTest::newRow("libre, 100 ms/div") << "RUNST" << false;
        QTest::newRow("séquence unique") << "SEQ" << true;
    }
    void balayageSansDeclenchement() {
        QFETCH(QString, mode);
        QFETCH(bool, memeEcran);
        TOscilloSimule s;
        TOscilloSimule::TTempsReel t = reel();
        t.latenceMs = 0;
        t.debit = 1e9;
        t.stabilisationMs = 0;
        t.rearmementMs = 0;
        s.SetTempsReel(t);
        s.SetBruit(0.0);
        s.SetFrequence(3);
        s.Ecrit(QStringLiteral("HEAD OFF;HOR:SCA 0.1;ACQ:STOPA ") + mode);
        if (mode == QLatin1String("SEQ")) QVERIFY(dureeAcquisition(s) >= 1000);
        const std::vector<int> premiere = s.Acquisition(1);
        QThread::msleep(60);
        const std::vector<int> seconde = s.Acquisition(1);
        QCOMPARE(premiere == seconde, memeEcran);
    }

    // The trigger source and the run mode, as the sweep sets and restores
    // them; *RST brings back free running on CH1.
    void declenchementEtMarche() {
        TOscilloSimule s;
        s.Ecrit(QStringLiteral("HEAD OFF;TRIG:MAI:EDGE:SOU CH2;ACQ:STOPA SEQ"));
        QCOMPARE(demande(s, QStringLiteral("TRIG:MAI:EDGE:SOU?")), QStringLiteral("CH2"));
        QCOMPARE(s.SourceDeclenchement(), 2);
        QVERIFY(s.SequenceUnique());
        s.Ecrit(QStringLiteral("ACQ:STATE STOP"));
        QCOMPARE(demande(s, QStringLiteral("ACQ:STATE?")), QStringLiteral("0"));
        s.Ecrit(QStringLiteral("*RST"));
        QCOMPARE(s.SourceDeclenchement(), 1);
        QVERIFY(!s.SequenceUnique());
        QCOMPARE(demande(s, QStringLiteral("ACQ:STATE?")), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestTempsReel)
#include "test_tempsreel.moc"
