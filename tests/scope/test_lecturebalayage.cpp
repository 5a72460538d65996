// The sweep's read of a channel on a TDS: the curve as a RIBinary block of
// one signed byte a point, its preamble asked once and kept until the
// sweep forgets it or the curve's count differs, samples and times as the
// modes have them; a cut, garbled or oversized reply and a preamble that
// does not read end the read with the whole reason and nothing stored.

#include "data/nombres.h"
#include "scope/session.h"
#include "support/tvcscript.h"

#include <QTest>

namespace {

// An eleven-item channel preamble, headers off.
QString Preambule(const QString& ymult, const QString& points, const QString& xinc = "1.0E-3") {
    return QStringLiteral("\"Ch1, DC coupling, 1.0E0 V/div, 2.5E-1 s/div, %2 points, Sample "
                          "mode\";Y;%3;0;0.0E0;\"s\";%1;5.0E-1;1.0E1;\"Volts\";%2")
        .arg(ymult, points, xinc);
}

// A block of n signed bytes, byte i being (i mod 200) - 100, and its LF.
QByteArray Bloc(int n, bool finDeLigne = true) {
    QByteArray donnees;
    for (int i = 0; i < n; ++i)
        donnees.append(static_cast<char>(i % 200 - 100));
    const QByteArray longueur = QByteArray::number(n);
    return "#" + QByteArray::number(longueur.size()) + longueur + donnees +
           (finDeLigne ? "\n" : "");
}

const double Sentinelle = 7.25;

struct TLecture {
    VecteurOsc valeur, valeurT;
    TCourbeLue courbe;
    TLecture() {
        valeur.fill(Sentinelle);
        valeurT.fill(Sentinelle);
    }
};

} // namespace

class TestLectureBalayage : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    // Levels (byte - 10) x 0.04 + 0.5, the first sample at t = 0, the
    // screen five divisions of 25 levels each side; in both locales.
    void lecture_data() {
        QTest::addColumn<QChar>("separateur");
        QTest::newRow("point") << QChar('.');
        QTest::newRow("virgule") << QChar(',');
    }
    void lecture() {
        QFETCH(QChar, separateur);
        FixeSeparateurDecimal(separateur);
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses["WFMPre:CH2?"] = Preambule("4.0E-2", "2500");
        tvc.octets["CURVe?"] = Bloc(2500);
        TSessionInstrument session(tvc, j.journal);
        TPreambuleBalayage p;
        TLecture l;
        session.LitVoieBalayage(2, l.valeur, l.valeurT, l.courbe, p);
        QCOMPARE(tvc.ecrits, (QStringList{"DATA:ENC RIB", "DATA:WIDTH 1", "DATA:SOURCE CH2",
                                          "WFMPre:CH2?", "CURVe?"}));
        QCOMPARE(l.courbe.nbrePoints, 2500);
        QCOMPARE(l.courbe.xInc, 0.001);
        QCOMPARE(l.courbe.maxi, 5.0);
        QCOMPARE(l.courbe.mini, -5.0);
        QCOMPARE(l.valeur[0], (-100 - 10) * 0.04 + 0.5);
        QCOMPARE(l.valeur[2499], (2499 % 200 - 100 - 10) * 0.04 + 0.5);
        QCOMPARE(l.valeur[2500], Sentinelle);
        QCOMPARE(l.valeurT[0], 0.0);
        QCOMPARE(l.valeurT[2499], 2.499);
        QVERIFY(p.valide);
        QCOMPARE(p.points, 2500);
        QCOMPARE(p.voltsDiv, 1.0);
        const QStringList lignes = j.lignes();
        QCOMPARE(lignes.first(), QStringLiteral("lecture de CH2"));
        QCOMPARE(lignes.mid(lignes.size() - 2),
                 (QStringList{"NbrePoints 2500", "Fin lecture voie"}));
    }

    // The preamble kept: the next read asks only the source and the
    // curve; forgotten (a setting sent), it is asked again with the
    // encoding; a curve of another count than the kept preamble's makes it
    // asked again, and the new count is read.
    void preambuleGarde() {
        TTvcScript tvc;
        tvc.reponses["WFMPre:CH1?"] = Preambule("4.0E-2", "2500");
        tvc.octets["CURVe?"] = Bloc(2500);
        TJournal sansJournal;
        TSessionInstrument session(tvc, sansJournal);
        TPreambuleBalayage p;
        TLecture l;
        session.LitVoieBalayage(1, l.valeur, l.valeurT, l.courbe, p);
        tvc.ecrits.clear();
        session.LitVoieBalayage(1, l.valeur, l.valeurT, l.courbe, p);
        QCOMPARE(tvc.ecrits, (QStringList{"DATA:SOURCE CH1", "CURVe?"}));
        p.valide = false;
        tvc.ecrits.clear();
        session.LitVoieBalayage(1, l.valeur, l.valeurT, l.courbe, p);
        QCOMPARE(tvc.ecrits, (QStringList{"DATA:ENC RIB", "DATA:WIDTH 1", "DATA:SOURCE CH1",
                                          "WFMPre:CH1?", "CURVe?"}));
        // The record now 2000 points, behind the sweep.
        tvc.reponses["WFMPre:CH1?"] = Preambule("8.0E-2", "2000");
        tvc.octets["CURVe?"] = Bloc(2000);
        tvc.ecrits.clear();
        TLecture m;
        session.LitVoieBalayage(1, m.valeur, m.valeurT, m.courbe, p);
        QCOMPARE(tvc.ecrits, (QStringList{"DATA:SOURCE CH1", "CURVe?", "WFMPre:CH1?"}));
        QCOMPARE(m.courbe.nbrePoints, 2000);
        QCOMPARE(p.points, 2000);
        QCOMPARE(m.valeur[0], (-100 - 10) * 0.08 + 0.5);
        QCOMPARE(m.valeur[2000], Sentinelle);
    }

    // What the scope sends that cannot be read: the read fails with the
    // whole reason, no sample stored.
    void refus_data() {
        QTest::addColumn<QString>("preambule"); // empty: no reply
        QTest::addColumn<QByteArray>("courbe");
        QTest::addColumn<QString>("erreur");
        const QString bon = Preambule("4.0E-2", "2500");
        QTest::newRow("courbe coupée")
            << bon << Bloc(2500).left(1006)
            << "Lecture de CH1 impossible : Bloc binaire coupé : 2500 octets annoncés, 1000 reçus.";
        QTest::newRow("charabia")
            << bon << QByteArray(2507, 'x')
            << "Lecture de CH1 impossible : Bloc binaire absent : aucun « # » dans la réponse de "
               "2507 octets.";
        // 5001 samples fit the vectors; 5002 are refused before any is stored.
        QTest::newRow("5002 points") << Preambule("4.0E-2", "5002") << Bloc(5002)
                                     << "Lecture de CH1 impossible : Bloc binaire trop long : "
                                        "5002 octets annoncés, au plus 5001 admis.";
        QTest::newRow("courbe plus courte que le préambule")
            << bon << Bloc(2000)
            << "Lecture de CH1 impossible : courbe de 2000 octets, le préambule en annonce 2500.";
        QTest::newRow("préambule de dix éléments")
            << bon.section(QChar(';'), 0, 9) << Bloc(2500)
            << "Lecture de CH1 impossible : préambule de la courbe incomplet (10 éléments).";
        QTest::newRow("nombre de points illisible")
            << Preambule("4.0E-2", "25x0") << Bloc(2500)
            << "Lecture de CH1 impossible : préambule de la courbe illisible ('25x0' n'est pas "
               "une valeur entière correcte).";
        QTest::newRow("échelle nulle")
            << Preambule("0.0E0", "2500") << Bloc(2500)
            << "Lecture de CH1 impossible : préambule de la courbe hors limites (1.0E-3 ; 0.0E0 "
               "; 5.0E-1 ; 1.0E1 ; 2500).";
        QTest::newRow("pas de préambule")
            << "" << Bloc(2500)
            << "Lecture de CH1 impossible : l'oscilloscope n'a pas envoyé le préambule de la "
               "courbe (délai de réponse dépassé).";
    }
    void refus() {
        QFETCH(QString, preambule);
        QFETCH(QByteArray, courbe);
        QFETCH(QString, erreur);
        TTvcScript tvc;
        if (!preambule.isEmpty()) tvc.reponses["WFMPre:CH1?"] = preambule;
        tvc.octets["CURVe?"] = courbe;
        TJournal sansJournal;
        TSessionInstrument session(tvc, sansJournal);
        TPreambuleBalayage p;
        TLecture l;
        try {
            session.LitVoieBalayage(1, l.valeur, l.valeurT, l.courbe, p);
            QFAIL("lecture acceptée");
        } catch (const Erreur& e) {
            QCOMPARE(e.texte(), erreur);
        }
        QCOMPARE(l.valeur[0], Sentinelle);
        QCOMPARE(l.valeurT[0], Sentinelle);
        QCOMPARE(l.courbe.nbrePoints, 0);
        // A preamble that read stays kept; one that did not is not.
        QCOMPARE(p.valide, !erreur.contains(QStringLiteral("préambule de la courbe")));
    }

    // The largest curve the vectors take: 5001 points, all stored.
    void cinqMilleUnPoints() {
        TTvcScript tvc;
        tvc.reponses["WFMPre:CH1?"] = Preambule("4.0E-2", "5001");
        tvc.octets["CURVe?"] = Bloc(5001);
        TJournal sansJournal;
        TSessionInstrument session(tvc, sansJournal);
        TPreambuleBalayage p;
        TLecture l;
        session.LitVoieBalayage(1, l.valeur, l.valeurT, l.courbe, p);
        QCOMPARE(l.courbe.nbrePoints, 5001);
        QCOMPARE(l.valeur[5000], (5000 % 200 - 100 - 10) * 0.04 + 0.5);
    }
};

QTEST_GUILESS_MAIN(TestLectureBalayage)
#include "test_lecturebalayage.moc"
