// The reading of both curves shared by the oscilloscope window and the
// command line: a channel that delivers no samples is a failed reading.

#include "display/grapheosc.h"
#include "scope/session.h"
#include "modes/lecturecourbes.h"
#include "support/tvcscript.h"

#include <QTest>

namespace {

QString preambule(const QString& points, int items = 11) {
    QStringList p = {QStringLiteral("\"Ch1, DC coupling\""),
                     QStringLiteral("Y"),
                     QStringLiteral("1.0E-6"),
                     QStringLiteral("1250"),
                     QStringLiteral("-1.25E-3"),
                     QStringLiteral("\"s\""),
                     QStringLiteral("4.0E-2"),
                     QStringLiteral("0.0E0"),
                     QStringLiteral("0.0E0"),
                     QStringLiteral("\"Volts\""),
                     points};
    return p.mid(0, items).join(QChar(';'));
}

QString courbe(int n) {
    QStringList items;
    for (int i = 0; i < n; ++i)
        items.append(QString::number(i % 200 - 100));
    return items.join(QChar(','));
}

} // namespace

class TestLectureCourbes : public QObject {
    Q_OBJECT

    TTvcScript tvc_;
    TJournalTest log_;

    void scripte(const QString& preambuleCH1) {
        tvc_.reponses = {{"SEL:CH1?", "1"},
                         {"SEL:CH2?", "1"},
                         {"CH1:SCA?", "1.0E0"},
                         {"CH2:SCA?", "1.0E0"},
                         {"CURVe?", courbe(2500)},
                         {"WFMPre:CH1?", preambuleCH1},
                         {"WFMPre:CH2?", preambule(QStringLiteral("2500"))}};
    }

private slots:
    void init() { tvc_.ecrits.clear(); }

    void lectureComplete() {
        scripte(preambule(QStringLiteral("2500")));
        TSessionInstrument session(tvc_, log_.journal);
        TgrapheOsc graphe;
        LitCourbesOscillo(session, graphe);
        QCOMPARE(graphe.NbrePoints, 2500);
        QVERIFY(graphe.voie[1]->Active && graphe.voie[2]->Active);
        QCOMPARE(graphe.voie[1]->valeur[0], -100 * 0.04);
    }

    // Whatever item of CH1's preamble fails, CH1 is a failed channel even
    // when CH2 reads well.
    void voieSansEchantillons_data() {
        QTest::addColumn<QString>("preambuleCH1");
        QTest::addColumn<QString>("message");
        QTest::newRow("dix elements")
            << preambule(QStringLiteral("2500"), 10) << "CH1 : aucun point reçu";
        QTest::newRow("zero point") << preambule(QStringLiteral("0")) << "CH1 : aucun point reçu";
        QTest::newRow("nombre negatif")
            << preambule(QStringLiteral("-5")) << "CH1 : aucun point reçu";
        QTest::newRow("nombre illisible")
            << preambule(QStringLiteral("abc")) << "CH1 : aucun point reçu";
        // 1 to 50 announced points are never converted.
        QTest::newRow("un point") << preambule(QStringLiteral("1"))
                                  << "CH1 : courbe incomplète (0 points lus sur 1)";
    }
    void voieSansEchantillons() {
        QFETCH(QString, preambuleCH1);
        QFETCH(QString, message);
        scripte(preambuleCH1);
        TSessionInstrument session(tvc_, log_.journal);
        TgrapheOsc graphe;
        try {
            LitCourbesOscillo(session, graphe);
            QFAIL("a channel without samples was read as valid");
        } catch (const Erreur& e) {
            QCOMPARE(e.texte(), message);
        }
        QVERIFY(!graphe.voie[1]->Active);
        QVERIFY(!graphe.voie[2]->Active);
        QCOMPARE(graphe.NbrePoints, 0);
        QVERIFY(!tvc_.ecrits.contains(QStringLiteral("WFMPre:CH2?")));
    }

    // CH1 and CH2 with different point counts, in both orders: the second
    // channel read is the faulty one, with each count in its place; no
    // curve is kept.
    void comptesDifferents_data() {
        QTest::addColumn<int>("ch1");
        QTest::addColumn<int>("ch2");
        QTest::addColumn<QString>("message");
        QTest::newRow("CH2 plus courte") << 2500 << 2000 << "CH2 : 2000 points au lieu de 2500";
        QTest::newRow("CH2 plus longue") << 2000 << 2500 << "CH2 : 2500 points au lieu de 2000";
        QTest::newRow("un point d'écart") << 2500 << 2499 << "CH2 : 2499 points au lieu de 2500";
    }
    void comptesDifferents() {
        QFETCH(int, ch1);
        QFETCH(int, ch2);
        QFETCH(QString, message);
        scripte(preambule(QString::number(ch1)));
        tvc_.reponses[QStringLiteral("WFMPre:CH2?")] = preambule(QString::number(ch2));
        tvc_.suites[QStringLiteral("CURVe?")] = {courbe(ch1), courbe(ch2)};
        TSessionInstrument session(tvc_, log_.journal);
        TgrapheOsc graphe;
        try {
            LitCourbesOscillo(session, graphe);
            QFAIL("two channels of different lengths were read as valid");
        } catch (const Erreur& e) {
            QCOMPARE(e.texte(), message);
        }
        QVERIFY(!graphe.voie[2]->Active);
    }

    // With one channel asked for, the other one is neither asked nor read.
    void seuleVoie() {
        scripte(preambule(QStringLiteral("0")));
        TSessionInstrument session(tvc_, log_.journal);
        TgrapheOsc graphe;
        LitCourbesOscillo(session, graphe, {}, 2);
        QVERIFY(!graphe.voie[1]->Active);
        QVERIFY(graphe.voie[2]->Active);
        QCOMPARE(graphe.NbrePoints, 2500);
        QVERIFY(!tvc_.ecrits.contains(QStringLiteral("SEL:CH1?")));
        QVERIFY(!tvc_.ecrits.contains(QStringLiteral("WFMPre:CH1?")));
    }
};

QTEST_GUILESS_MAIN(TestLectureCourbes)
#include "test_lecturecourbes.moc"
