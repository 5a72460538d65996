// Waveform transfer: preamble and curve turned into samples and times, the
// log of a read, failures before the conversion passed on, failures during
// it logged, and announced counts that do not fit the vectors.

#include "data/nombres.h"
#include "scope/session.h"
#include "support/tvcscript.h"

#include <QTest>

#include <cmath>

namespace {

// An eleven-item channel preamble, the form of "WFMPre:CHn?" with headers off.
QString preambule(const QString& xinc, const QString& trig, const QString& echelle,
                  const QString& zero, const QString& offset, const QString& points) {
    return QStringLiteral("\"Ch1, DC coupling, 1.0E0 V/div, 2.5E-1 s/div, %6 points, Sample "
                          "mode\";Y;%1;%2;-1.25;\"s\";%3;%4;%5;\"Volts\";%6")
        .arg(xinc, trig, echelle, zero, offset, points);
}

// n curve items: item i is (i mod 200) - 100, item 10 being `dix`.
QString courbe(int n, const QString& dix = QStringLiteral("10")) {
    QStringList items;
    for (int i = 0; i < n; ++i)
        items.append(i == 10 ? dix : QString::number(i % 200 - 100));
    return items.join(QChar(','));
}

QString lireFixture(const QString& nom) {
    QFile f(QStringLiteral(ONDAXIS_FIXTURES "/tds1002b/") + nom);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll());
}

const double sentinelle = 7.25;

struct Lecture {
    VecteurOsc valeur, valeurT;
    double mini = sentinelle, maxi = sentinelle, xInc = sentinelle;
    int nbrePoints = -99;
    Lecture() {
        valeur.fill(sentinelle);
        valeurT.fill(sentinelle);
    }
    void lit(TSessionInstrument& s, int voie) {
        s.LitVoie(voie, valeur, valeurT, mini, maxi, nbrePoints, xInc);
    }
};

} // namespace

class TestLitVoie : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    // Trigger at 1250, 1 ms a sample, scale 0.04, zero 0.5, offset 0.
    void lectureComplete() {
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses["CH1:SCA?"] = "5.0E-1";
        tvc.reponses["CURVe?"] = courbe(2500);
        tvc.reponses["WFMPre:CH1?"] = preambule("1.0E-3", "1250", "4.0E-2", "5.0E-1", "0", "2500");
        TSessionInstrument session(tvc, j.journal);
        Lecture l;
        l.lit(session, 1);

        QCOMPARE(l.maxi, 2.5);
        QCOMPARE(l.mini, -2.5);
        QCOMPARE(l.xInc, 0.001);
        QCOMPARE(l.nbrePoints, 2500);
        QCOMPARE(l.valeurT[0], -1.25);
        QCOMPARE(l.valeurT[1250], 0.0);
        QCOMPARE(l.valeurT[2499], 1.249);
        QCOMPARE(l.valeur[10], 0.9);
        QCOMPARE(l.valeur[0], -100 * 0.04 + 0.5);
        QCOMPARE(l.valeur[2499], (2499 % 200 - 100) * 0.04 + 0.5);
        QCOMPARE(l.valeur[2500], sentinelle);
        QCOMPARE(l.valeurT[2500], sentinelle);
        QCOMPARE(tvc.ecrits, (QStringList{"CH1:SCA?", "DATA:SOURCE CH1", "CURVe?", "WFMPre:CH1?"}));
        const QStringList attendu{"lecture de CH1",
                                  "Command:#CH1:SCA?#",
                                  "Réponse:#5.0E-1#",
                                  "Mini -2.50000000000000E+0000 ; Maxi  2.50000000000000E+0000",
                                  "DATA:SOURCE CH1",
                                  "Command:#CURVe?#",
                                  "Réponse:#" + tvc.reponses["CURVe?"] + "#",
                                  "Command:#WFMPre:CH1?#",
                                  "Réponse:#" + tvc.reponses["WFMPre:CH1?"] + "#",
                                  "Xinc 1.0E-3 ; TrigPos 1250 ; vUnit Volts ; hUnit s",
                                  "NbrePoints 2500",
                                  "Fin lecture voie"};
        QCOMPARE(j.lignes(), attendu);
    }

    // Announced counts: the vectors take at most 5001 samples, 50 points
    // or fewer are not converted, a negative count is no point.
    void nombreDePoints_data() {
        QTest::addColumn<QString>("annonces");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("nbrePoints");
        QTest::addColumn<int>("remplis"); // values stored
        QTest::addColumn<int>("temps");   // times stored
        QTest::addColumn<QStringList>("finJournal");
        const QStringList sansConversion{"Xinc 1.0E-3 ; TrigPos 0 ; vUnit Volts ; hUnit s",
                                         "Fin lecture voie"};
        QTest::newRow("50 points") << "50" << 50 << 50 << 0 << 0 << sansConversion;
        QTest::newRow("aucun point") << "0" << 0 << 0 << 0 << 0 << sansConversion;
        QTest::newRow("51 points")
            << "51" << 51 << 51 << 51 << 51 << QStringList{"NbrePoints 51", "Fin lecture voie"};
        QTest::newRow("5001 points") << "5001" << 5001 << 5001 << 5001 << 5001
                                     << QStringList{"NbrePoints 5001", "Fin lecture voie"};
        QTest::newRow("plus de 5001 points")
            << "6000" << 6000 << 5001 << 5001 << 5001
            << QStringList{"NbrePoints annoncés 6000 : limités à 5001", "NbrePoints 5001",
                           "Fin lecture voie"};
        QTest::newRow("énorme, courbe courte")
            << "2147483647" << 2500 << 5001 << 2500 << 2501
            << QStringList{"NbrePoints annoncés 2147483647 : limités à 5001", "NbrePoints 5001",
                           "Erreur lecture CH2", "Fin lecture voie"};
        QTest::newRow("négatif") << "-5" << 2500 << 0 << 0 << 0
                                 << QStringList{"Xinc 1.0E-3 ; TrigPos 0 ; vUnit Volts ; hUnit s",
                                                "NbrePoints annoncés -5 : ramenés à 0",
                                                "Fin lecture voie"};
    }
    void nombreDePoints() {
        QFETCH(QString, annonces);
        QFETCH(int, items);
        QFETCH(int, nbrePoints);
        QFETCH(int, remplis);
        QFETCH(int, temps);
        QFETCH(QStringList, finJournal);
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses["CH2:SCA?"] = "1.0E0";
        tvc.reponses["CURVe?"] = courbe(items);
        tvc.reponses["WFMPre:CH2?"] = preambule("1.0E-3", "0", "4.0E-2", "0", "0", annonces);
        TSessionInstrument session(tvc, j.journal);
        Lecture l;
        l.lit(session, 2);
        QCOMPARE(l.nbrePoints, nbrePoints);
        QCOMPARE(l.xInc, 0.001);
        QCOMPARE(l.maxi, 5.0);
        QCOMPARE(l.mini, -5.0);
        for (int i = 0; i < TailleVecteur; ++i) {
            QVERIFY2((l.valeur[i] != sentinelle) == (i < remplis), qPrintable(QString::number(i)));
            QVERIFY2((l.valeurT[i] != sentinelle) == (i < temps), qPrintable(QString::number(i)));
        }
        const QStringList lignes = j.lignes();
        QCOMPARE(lignes.mid(lignes.size() - finJournal.size()), finJournal);
        QCOMPARE(lignes.filter("NbrePoints").size(), finJournal.filter("NbrePoints").size());
    }

    // 2500 announced, 2499 sent: the time of entry 2499 is written, not its value.
    void courbeCourte() {
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses["CH2:SCA?"] = "1.0E0";
        tvc.reponses["CURVe?"] = courbe(2499);
        tvc.reponses["WFMPre:CH2?"] = preambule("1.0E-3", "1250", "4.0E-2", "0.5", "0", "2500");
        TSessionInstrument session(tvc, j.journal);
        Lecture l;
        l.lit(session, 2);
        QCOMPARE(l.nbrePoints, 2500);
        QCOMPARE(l.valeur[2498], (2498 % 200 - 100) * 0.04 + 0.5);
        QCOMPARE(l.valeurT[2499], 1.249);
        QCOMPARE(l.valeur[2499], sentinelle);
        QCOMPARE(j.lignes().mid(j.lignes().size() - 3),
                 (QStringList{"NbrePoints 2500", "Erreur lecture CH2", "Fin lecture voie"}));
    }

    // Failures during the conversion: logged, the read returns normally.
    void echecConversion_data() {
        QTest::addColumn<QString>("preambule");
        QTest::addColumn<QString>("courbe");
        QTest::addColumn<bool>("xincLigne");
        QTest::addColumn<int>("remplis");
        const QString bon = courbe(100);
        // Ten items hold everything the "Xinc" line needs; nine do not.
        QTest::newRow("préambule de 10 éléments")
            << "\"x\";Y;1.0E-3;0;0;\"s\";4.0E-2;0;0;\"Volts\"" << bon << true << 0;
        QTest::newRow("préambule de 9 éléments")
            << "\"x\";Y;1.0E-3;0;0;\"s\";4.0E-2;0;0" << bon << false << 0;
        QTest::newRow("nombre de points illisible")
            << preambule("1.0E-3", "0", "4.0E-2", "0", "0", "cent") << bon << true << 0;
        QTest::newRow("facteur d'échelle illisible")
            << preambule("1.0E-3", "0", "beaucoup", "0", "0", "100") << bon << true << 0;
        QTest::newRow("décalage illisible")
            << preambule("1.0E-3", "0", "4.0E-2", "0", "?", "100") << bon << true << 0;
        QTest::newRow("point de courbe illisible")
            << preambule("1.0E-3", "0", "4.0E-2", "0", "0", "100") << courbe(100, "1O") << true
            << 10;
        QTest::newRow("courbe non reçue")
            << preambule("1.0E-3", "0", "4.0E-2", "0", "0", "100") << QString() << true << 0;
    }
    void echecConversion() {
        QFETCH(QString, preambule);
        QFETCH(QString, courbe);
        QFETCH(bool, xincLigne);
        QFETCH(int, remplis);
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses["CH1:SCA?"] = "1.0E0";
        if (!courbe.isNull()) tvc.reponses["CURVe?"] = courbe;
        tvc.reponses["WFMPre:CH1?"] = preambule;
        TSessionInstrument session(tvc, j.journal);
        Lecture l;
        l.lit(session, 1);
        QCOMPARE(l.xInc, 0.001);
        for (int i = 0; i < 100; ++i)
            QVERIFY2((l.valeur[i] != sentinelle) == (i < remplis), qPrintable(QString::number(i)));
        const QStringList lignes = j.lignes();
        QCOMPARE(lignes.mid(lignes.size() - 2),
                 (QStringList{"Erreur lecture CH1", "Fin lecture voie"}));
        QCOMPARE(lignes.filter(QRegularExpression("^Xinc ")).size(), xincLigne ? 1 : 0);
    }

    // Failures before the conversion are passed on; the log stops there.
    void echecAvantConversion_data() {
        QTest::addColumn<QString>("preambule"); // null: unanswered
        QTest::addColumn<bool>("sourceRefusee");
        QTest::addColumn<QString>("derniereLigne");
        QTest::addColumn<bool>("xIncLu");
        const QString bonne = preambule("1.0E-3", "1250", "4.0E-2", "0", "0", "2500");
        QTest::newRow("préambule sans réponse")
            << QString() << false << "Command:#WFMPre:CH1?#" << false;
        QTest::newRow("préambule vide") << "" << false << "Réponse:##" << false;
        QTest::newRow("trois éléments") << "a;b;1.0E-3" << false << "Réponse:#a;b;1.0E-3#" << false;
        QTest::newRow("déclenchement non entier")
            << "x;Y;1.0E-3;12.5" << false << "Réponse:#x;Y;1.0E-3;12.5#" << false;
        QTest::newRow("incrément illisible")
            << "x;Y;vite;0" << false << "Réponse:#x;Y;vite;0#" << false;
        QTest::newRow("source refusée") << bonne << true << "DATA:SOURCE CH1" << false;
    }
    void echecAvantConversion() {
        QFETCH(QString, preambule);
        QFETCH(bool, sourceRefusee);
        QFETCH(QString, derniereLigne);
        QFETCH(bool, xIncLu);
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses["CH1:SCA?"] = "2.0E-1";
        tvc.reponses["CURVe?"] = courbe(2500);
        if (!preambule.isNull()) tvc.reponses["WFMPre:CH1?"] = preambule;
        if (sourceRefusee) tvc.refusees.insert("DATA:SOURCE CH1");
        TSessionInstrument session(tvc, j.journal);
        Lecture l;
        try {
            l.lit(session, 1);
            QFAIL("la lecture aurait dû échouer");
        } catch (const EFileError&) {
            QFAIL("erreur de journal inattendue");
        } catch (const Erreur& e) {
            QVERIFY2(e.texte().startsWith("Lecture de CH1 impossible"), qPrintable(e.texte()));
        }
        QCOMPARE(j.lignes().last(), derniereLigne);
        QCOMPARE(l.maxi, 1.0);
        QCOMPARE(l.mini, -1.0);
        QCOMPARE(l.xInc == sentinelle, !xIncLu);
        QCOMPARE(l.nbrePoints, -99);
        QCOMPARE(l.valeur[0], sentinelle);
    }

    // A failed scale query: the range is unknown, the samples are read.
    void echelleSansReponse() {
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses["CURVe?"] = courbe(100);
        tvc.reponses["WFMPre:CH1?"] = preambule("1.0E-3", "0", "4.0E-2", "0.5", "0", "100");
        TSessionInstrument session(tvc, j.journal);
        Lecture l;
        l.lit(session, 1);
        QVERIFY(std::isnan(l.mini));
        QVERIFY(std::isnan(l.maxi));
        QCOMPARE(l.nbrePoints, 100);
        QCOMPARE(l.valeur[10], 0.9);
        QCOMPARE(j.lignes().at(2),
                 "Mini " + QString(20, ' ') + "NAN ; Maxi " + QString(20, ' ') + "NAN");
    }

    // The record of a real TDS 1002B (CH1, 30 mV/div) gives the millivolts
    // that the experiment stored, whatever the locale separator.
    void tds1002b_data() {
        QTest::addColumn<QString>("separateur");
        QTest::newRow("point") << ".";
        QTest::newRow("virgule") << ",";
    }
    void tds1002b() {
        QFETCH(QString, separateur);
        FixeSeparateurDecimal(separateur.at(0));
        // WFMPre? answers 16 items; the channel query answers items 6..15 and then NR_PT.
        const QStringList general = DecoupeReponse(lireFixture("wfmpre.txt"), ';');
        QCOMPARE(general.size(), 16);
        QStringList canal;
        for (int i = 6; i < 16; ++i)
            canal.append(i == 6 || i == 11 || i == 15 ? '"' + general[i] + '"' : general[i]);
        canal.append(general[5]);
        const QString reponse = canal.join(';');
        QCOMPARE(reponse, "\"Ch1, DC coupling, 3.0E-2 V/div, 1.0E-6 s/div, 2500 points, Sample "
                          "mode\";Y;4.0E-9;0;-4.0E-7;\"s\";1.2E-3;0.0E0;1.13E2;\"Volts\";2500");

        const QStringList mV = DecoupeReponse(lireFixture("curve-mV.txt"), ',');
        QCOMPARE(mV.size(), 2500);
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses["CH1:SCA?"] = "3.0E-2";
        tvc.reponses["CURVe?"] = lireFixture("curve.txt").trimmed();
        tvc.reponses["WFMPre:CH1?"] = reponse;
        TSessionInstrument session(tvc, j.journal);
        Lecture l;
        l.lit(session, 1);
        QCOMPARE(l.nbrePoints, 2500);
        QCOMPARE(l.xInc, 4.0e-9);
        QCOMPARE(l.maxi, 0.15);
        for (int i = 0; i < 2500; ++i) {
            const double attendu = mV[i].toDouble() / 1000;
            QVERIFY2(std::fabs(l.valeur[i] - attendu) < 1e-9,
                     qPrintable(QString("%1: %2 / %3").arg(i).arg(l.valeur[i]).arg(attendu)));
            QCOMPARE(l.valeurT[i], i * 4.0e-9);
        }
        QCOMPARE(j.lignes().filter("Erreur").size(), 0);
        QVERIFY(j.lignes().contains("Xinc 4.0E-9 ; TrigPos 0 ; vUnit Volts ; hUnit s"));
    }

    void journalImpossible() {
        TTvcScript tvc;
        TJournal journal("/nonexistent-folder/Ondaxis.txt");
        TSessionInstrument session(tvc, journal);
        Lecture l;
        QVERIFY_THROWS_EXCEPTION(EFileError, l.lit(session, 1));
        QVERIFY(tvc.ecrits.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLitVoie)
#include "test_litvoie.moc"
