// Instrument queries: every exchange logged, failures turned into an empty
// text, NaN or false, only a failed log write passed on.

#include "data/nombres.h"
#include "scope/session.h"
#include "support/tvcscript.h"

#include <QTest>

#include <cmath>

class TestRequetes : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    void getStringJournal_data() {
        QTest::addColumn<bool>("repond");
        QTest::addColumn<bool>("refusee");
        QTest::addColumn<bool>("echecSysteme");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QStringList>("lignes");
        const QString idn = "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11";
        QTest::newRow("réponse") << true << false << false << idn
                                 << QStringList{"Command:#*IDN?#", "Réponse:#" + idn + "#"};
        QTest::newRow("lecture échouée")
            << false << false << false << QString() << QStringList{"Command:#*IDN?#"};
        QTest::newRow("écriture échouée")
            << true << true << false << QString() << QStringList{"Command:#*IDN?#"};
        QTest::newRow("erreur système à la lecture")
            << true << false << true << QString() << QStringList{"Command:#*IDN?#"};
    }
    void getStringJournal() {
        QFETCH(bool, repond);
        QFETCH(bool, refusee);
        QFETCH(bool, echecSysteme);
        QFETCH(QString, attendu);
        QFETCH(QStringList, lignes);
        TJournalTest j;
        TTvcScript tvc;
        if (repond) tvc.reponses["*IDN?"] = "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11";
        if (refusee) tvc.refusees.insert("*IDN?");
        if (echecSysteme) tvc.echecsSysteme.insert("*IDN?");
        TSessionInstrument session(tvc, j.journal);
        QCOMPARE(session.GetString("*IDN?"), attendu);
        QCOMPARE(j.lignes(), lignes);
    }

    void getStringReponseVide() {
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses["DIS:FORM?"] = "";
        TSessionInstrument session(tvc, j.journal);
        QCOMPARE(session.GetString("DIS:FORM?"), QString());
        QCOMPARE(j.lignes(), (QStringList{"Command:#DIS:FORM?#", "Réponse:##"}));
    }

    void journalImpossible() {
        TTvcScript tvc;
        tvc.reponses["*IDN?"] = "TEK";
        TJournal journal("/nonexistent-folder/Ondaxis.txt");
        TSessionInstrument session(tvc, journal);
        QVERIFY_THROWS_EXCEPTION(EFileError, session.GetString("*IDN?"));
        QVERIFY_THROWS_EXCEPTION(EFileError, session.GetFloat("*IDN?"));
        QVERIFY_THROWS_EXCEPTION(EFileError, session.active(1));
    }

    void getFloat_data() {
        QTest::addColumn<QString>("separateur");
        QTest::addColumn<bool>("repond");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<double>("valeur"); // NaN: no value
        const double nan = std::nan("");
        QTest::newRow("9.9E37 sans valeur") << "." << true << "9.9E37" << nan;
        QTest::newRow("-9.9E37 sans valeur") << "." << true << "-9.9E37" << nan;
        QTest::newRow("1E37 passe") << "." << true << "1E37" << 1e37;
        QTest::newRow("-1E37 passe") << "." << true << "-1E37" << -1e37;
        QTest::newRow("locale virgule") << "," << true << "2.0E-3" << 0.002;
        QTest::newRow("locale point") << "." << true << "5.0E-1" << 0.5;
        QTest::newRow("réponse vide") << "." << true << "" << nan;
        QTest::newRow("sans réponse") << "." << false << "" << nan;
        QTest::newRow("pas un nombre") << "." << true << "CH1" << nan;
        QTest::newRow("virgule en locale point") << "." << true << "1,5" << nan;
        QTest::newRow("trop grand") << "." << true << "1E400" << nan;
    }
    void getFloat() {
        QFETCH(QString, separateur);
        QFETCH(bool, repond);
        QFETCH(QString, reponse);
        QFETCH(double, valeur);
        FixeSeparateurDecimal(separateur.at(0));
        TJournalTest j;
        TTvcScript tvc;
        if (repond) tvc.reponses["CH1:SCA?"] = reponse;
        TSessionInstrument session(tvc, j.journal);
        const double v = session.GetFloat("CH1:SCA?");
        if (std::isnan(valeur))
            QVERIFY2(std::isnan(v), qPrintable(QString::number(v)));
        else
            QCOMPARE(v, valeur);
    }

    void active_data() {
        QTest::addColumn<bool>("repond");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("affichee");
        QTest::newRow("ON") << true << "ON" << true;
        QTest::newRow("1") << true << "1" << true;
        QTest::newRow("OFF") << true << "OFF" << false;
        QTest::newRow("0") << true << "0" << false;
        QTest::newRow("casse") << true << "on" << false;
        QTest::newRow("vide") << true << "" << false;
        QTest::newRow("sans réponse") << false << "" << false;
    }
    void active() {
        QFETCH(bool, repond);
        QFETCH(QString, reponse);
        QFETCH(bool, affichee);
        TJournalTest j;
        TTvcScript tvc;
        if (repond) tvc.reponses["SEL:CH2?"] = reponse;
        TSessionInstrument session(tvc, j.journal);
        QCOMPARE(session.active(2), affichee);
        QCOMPARE(tvc.ecrits, QStringList{"SEL:CH2?"});
    }
};

QTEST_GUILESS_MAIN(TestRequetes)
#include "test_requetes.moc"
