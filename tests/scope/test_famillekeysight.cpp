// The Keysight InfiniiVision family: its reply parsers on replies in the
// forms of the "Keysight InfiniiVision 1000 X-Series Oscilloscopes
// Programmer's Guide" and on bad replies (whole messages), its identity
// rule, and its exchanges with the simulated DSOX1102G compared with the
// simulated TDS on the same signal: curves, measurements, single
// acquisitions, the sweep's settings, and a pair of channels other than
// (1, 2).

#include "data/journal.h"
#include "data/nombres.h"
#include "scope/famillekeysight.h"
#include "scope/famillescope.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"
#include "support/localefr.h"
#include "support/texteerreur.h"
#include "support/tvcscript.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <cmath>
#include <memory>

namespace {

// Fixtures from the programmer's guide.
// *IDN? of a 1000 X scope, and of an Agilent 2000 X (guide, *IDN: "KEYSIGHT
// TECHNOLOGIES,<model>,<serial number>,X.XX.XX").
const QString IdnKeysight = QStringLiteral("KEYSIGHT TECHNOLOGIES,DSO-X 1102G,CN00000001,02.12.2021071625");
// The older maker's name, which the family must recognise too. The model is the second
// comma-separated field.
const QString IdnAgilent = QStringLiteral("AGILENT TECHNOLOGIES,DSO-X 2002A,MY00000001,02.43.2018020635");
// :WAVeform:DATA?, "Data Format for Transfer": 'if 1000 points will be
// transferred ... the block header "#800001000" would be sent'.
const QByteArray EnteteManuel = "#800001000";
// "Infinity Representation": "The representation of infinity is
// +9.9E+37. This is also the value returned when a measurement cannot be
// made."
const QString PasDeMesureManuel = QStringLiteral("+9.9E+37");
// :WAVeform:PREamble?, built on its "Return Format" (ten fields, NR1 and
// NR3; the guide gives no numeric example): BYTE, NORMal, 1000 points,
// count 1, 1 us a point from -500 us, 40 mV a step, yreference 128.
const QString PreambuleManuel = QStringLiteral(
    "+0,+0,+1000,+1,+1.00000000E-06,-5.00000000E-04,+0,+4.00000000E-02,+0.00000000E+00,+128");
// The form of each preamble field: NR1 with its sign, or NR3.
const QRegularExpression FormePreambule(QStringLiteral(
    "^[+-]\\d+,[+-]\\d+,[+-]\\d+,[+-]\\d+,(?:[+-]\\d\\.\\d{8}E[+-]\\d{2,3},){2}[+-]\\d+,"
    "(?:[+-]\\d\\.\\d{8}E[+-]\\d{2,3},){2}[+-]\\d+$"));
// The sign and the eight decimals are required and the exponent has two or three digits, so "1000"
// or "+1.0E+03" does not match.
const QRegularExpression FormeNr3(QStringLiteral("^[+-]\\d\\.\\d{8}E[+-]\\d{2,3}$"));

// A :WAVeform:DATA? reply: "#8", eight length digits, the bytes, NL.
QByteArray Bloc(const QByteArray& donnees, bool finLigne = true) {
    // Four bytes give "#800000004", the four bytes and the line end: 15 bytes in all, the size
    // that autrePaire expects in the log. Without finLigne the reply stops right after the data.
    return "#8" + QByteArray::number(donnees.size()).rightJustified(8, '0') + donnees +
           (finLigne ? QByteArray("\n") : QByteArray());
}

// n bytes: byte i is (i mod 200) + 28.
QByteArray Octets(int n) {
    QByteArray b(n, '\0');
    // The values run from 28 to 227, on both sides of the reference 128, and begin again every 200
    // bytes. The line-end byte, 10, is outside this range, so the data cannot hold one by
    // accident.
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(i % 200 + 28);
    return b;
}

// The format gets a plus sign from the pattern but the point count is written as it is, which lets
// a test ask for -1 points. xinc is a text so that a test can put an unreadable field in its
// place.
QString Preambule(int format, int points, const QString& xinc = QStringLiteral("+1.00000000E-06")) {
    return QStringLiteral("+%1,+0,%2,+1,%3,-5.00000000E-04,+0,+4.00000000E-02,+0.00000000E+00,+128")
        .arg(format)
        .arg(points)
        .arg(xinc);
}

// Marks an element that nothing has written. At 0.04 V a step it would lie 181.25 steps from the
// reference, or 168.75 with an origin of 0.5 V, so no converted sample in these tests can equal
// it.
const double sentinelle = 7.25;

// Both vectors start full of the sentinel. A test can then tell a sample that was written from one
// left alone, after a failed conversion as well as past the last point.
struct Vecteurs {
    VecteurOsc valeur, valeurT;
    Vecteurs() {
        valeur.fill(sentinelle);
        valeurT.fill(sentinelle);
    }
};

TConfigControle ConfigRapide() {
    TConfigControle c;
    c.delaiMs = 300;
    return c;
}

// A session on a simulated scope, identified and set up.
struct Banc {
    // The order of the members matters. Members are destroyed in reverse order, so the session s
    // goes before the log and the transport it was built on. The simulator is shared because the
    // transport is given it too, while the tests keep changing its settings through sim.
    std::shared_ptr<TOscilloSimule> sim = std::make_shared<TOscilloSimule>();
    TTvc tvc{ConfigRapide()};
    TJournalTest j;
    std::unique_ptr<TSessionInstrument> s;
    QString identite;

    // The steps depend on one another: the model is set before the session asks for the identity,
    // the simulator is registered before a descriptor refers to it, and the identity selects the
    // family whose set-up commands MiseEnPlace then sends.
    explicit Banc(const QString& modele) {
        sim->SetModele(modele);
        tvc.EnregistreGenre(GenreSimulateur(sim));
        // The descriptor names the model the simulator plays.
        tvc.Descriptor(QStringLiteral("SIM0::%1::INSTR").arg(modele));
        s = std::make_unique<TSessionInstrument>(tvc, j.journal);
        identite = s->Identifie();
        s->MiseEnPlace();
    }
    // The same settings on any model.
    void regle(double vdiv1, double pos1, double vdiv2, double pos2, double sdiv) {
        // Scales are in volts and seconds per division, positions in divisions. The settings go
        // straight into the simulator, not through the session, so they add no exchange to the
        // log.
        sim->SetVoltsParDivision(1, vdiv1);
        sim->SetPositionVerticale(1, pos1);
        sim->SetVoltsParDivision(2, vdiv2);
        sim->SetPositionVerticale(2, pos2);
        sim->SetSecondesParDivision(sdiv);
    }
};

// The outputs of one channel reading, preset to values that a reading does not give. After a
// failure they show how far it went: voieEteinte finds maxi set but no sample, conversionEchouee
// finds n brought to 0.
struct Lecture {
    Vecteurs v;
    double mini = sentinelle, maxi = sentinelle, xInc = sentinelle;
    int n = -99;
    void lit(TSessionInstrument& s, int voie) { s.LitVoie(voie, v.valeur, v.valeurT, mini, maxi, n, xInc); }
};

// Compares two measurements with a relative tolerance of 1e-4: 1000 and 1000.05 agree, 1000 and
// 1000.2 do not. The added 1e-12 lets two values very close to zero agree, where the relative part
// vanishes.
bool MemeMesure(double a, double b) {
    // NaN has to be handled first. Comparisons with it are false, so two measurements that both
    // could not be made would otherwise count as different.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::fabs(a - b) <= 1e-4 * std::max(std::fabs(a), std::fabs(b)) + 1e-12;
}

} // namespace

// Tests in three layers. The parsers are called directly on reply texts. The session is then run
// on the simulator through Banc, where both ends can be looked at. Last, it is run on TTvcScript,
// which gives prepared replies and records what was written, so that the exact order of the
// exchanges can be compared. Error tests compare whole messages, so a changed wording must be
// changed here too.
class TestFamilleKeysight : public QObject {
    Q_OBJECT
private slots:
    // Runs after each row, even a failed one: a failing check leaves its slot at once, and a comma
    // set there would otherwise remain for the rows that follow.
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    // ---------------------------------------------------------------- parsers

    void preambule_data() {
        // The columns after the reply are its fields 3, 5, 6, 8 and 10. The remaining fields are
        // either the same in all rows and checked in preambule, or not looked at here.
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("xinc");
        QTest::addColumn<double>("xorigine");
        QTest::addColumn<double>("yinc");
        QTest::addColumn<int>("yref");
        QTest::newRow("forme du guide") << PreambuleManuel << 1000 << 1e-6 << -5e-4 << 0.04 << 128;
        QTest::newRow("fin de ligne et blancs")
            << (QStringLiteral(" ") + PreambuleManuel + QStringLiteral("\n")) << 1000 << 1e-6 << -5e-4
            << 0.04 << 128;
        QTest::newRow("sans signes") << QStringLiteral("0,0,250,1,4E-6,-1E-3,0,0.08,-1.5,128") << 250
                                     << 4e-6 << -1e-3 << 0.08 << 128;
        // 5001 is the largest count accepted; preambuleIncorrect_data has 5002 just past it.
        QTest::newRow("5001 points (borne)") << Preambule(0, 5001) << 5001 << 1e-6 << -5e-4 << 0.04 << 128;
        // A preamble that announces no point is valid for the parser and is not treated as an
        // error.
        QTest::newRow("aucun point") << Preambule(0, 0) << 0 << 1e-6 << -5e-4 << 0.04 << 128;
    }
    void preambule() {
        QFETCH(QString, reponse);
        QFETCH(int, points);
        QFETCH(double, xinc);
        QFETCH(double, xorigine);
        QFETCH(double, yinc);
        QFETCH(int, yref);
        // The program's own separator may be a comma: instrument numbers
        // keep their point.
        for (const QChar sep : {QChar('.'), QChar(',')}) {
            // The separator is set before the reply is parsed, so the same text is read once under
            // each setting and must give the same numbers.
            FixeSeparateurDecimal(sep);
            const TPreambuleKeysight p = LitPreambuleKeysight(reponse);
            QCOMPARE(p.format, 0);
            QCOMPARE(p.points, points);
            QCOMPARE(p.xIncrement, xinc);
            QCOMPARE(p.xOrigine, xorigine);
            QCOMPARE(p.yIncrement, yinc);
            QCOMPARE(p.yReference, yref);
            QCOMPARE(p.xReference, 0);
        }
    }

    void preambuleSousLocaleFrancaise() {
        // The C library's strtod follows the locale: under a comma locale it would stop at the
        // point of +4.00000000E-02 and give 4. The parsers must not be affected, so 0.04 is
        // expected here.
        localefr::TLocaleFrancaise fr;
        EXIGE_LOCALE_FRANCAISE(fr.actif());
        const TPreambuleKeysight p = LitPreambuleKeysight(PreambuleManuel);
        QCOMPARE(p.xIncrement, 1e-6);
        QCOMPARE(p.yIncrement, 0.04);
        QCOMPARE(LitMesureKeysight(QStringLiteral("+1.25000000E+03")), 1250.0);
    }

    // Together the rows show the order of the checks: an empty reply first, then the number of
    // fields, then whether a field can be read, and last whether its value is in range. A reply
    // with several faults is reported by the first of these.
    void preambuleIncorrect_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        QTest::newRow("vide") << QString()
                              << "Préambule de la courbe vide : l'oscilloscope n'a rien envoyé.";
        QTest::newRow("neuf champs") << QStringLiteral("+0,+0,+1000,+1,+1E-06,-5E-04,+0,+4E-02,+0")
                                     << "Préambule de la courbe incorrect : 9 champs au lieu de 10.";
        QTest::newRow("onze champs") << PreambuleManuel + QStringLiteral(",+1")
                                     << "Préambule de la courbe incorrect : 11 champs au lieu de 10.";
        // Semicolons do not separate fields, so this text counts as one field, and the message
        // uses the singular.
        QTest::newRow("charabia") << QStringLiteral("#?é;;\u0001")
                                  << "Préambule de la courbe incorrect : 1 champ au lieu de 10.";
        // The replacement finds its text because Preambule writes the count without a sign:
        // "+0,+0,0," becomes "+0,+0,1.5,". If the helper wrote "+0" for the count, nothing would
        // be replaced and the row would test a valid preamble.
        QTest::newRow("points décimal") << Preambule(0, 0).replace(QStringLiteral("+0,+0,0,"), QStringLiteral("+0,+0,1.5,"))
                                        << "Préambule de la courbe illisible : points « 1.5 » n'est pas un entier.";
        // The decimal comma cuts the field in two, "1" and "0E-6;". The reply is therefore refused
        // for its 11 fields before the number itself is looked at.
        QTest::newRow("xincrement illisible") << Preambule(0, 1000, QStringLiteral("1,0E-6;"))
                                              << "Préambule de la courbe incorrect : 11 champs au lieu de 10.";
        QTest::newRow("xincrement texte") << Preambule(0, 1000, QStringLiteral("abc"))
                                          << "Préambule de la courbe illisible : xincrement « abc » n'est pas un nombre.";
        // An empty field keeps its place: there are still ten fields, and the message names the
        // one that is empty.
        QTest::newRow("yorigin vide")
            << QStringLiteral("+0,+0,+1000,+1,+1E-06,-5E-04,+0,+4E-02,,+128")
            << "Préambule de la courbe illisible : yorigin «  » n'est pas un nombre.";
        QTest::newRow("5002 points (juste après la borne)")
            << Preambule(0, 5002) << "Préambule de la courbe incorrect : 5002 points annoncés, entre 0 et 5001 attendus.";
        QTest::newRow("points négatifs") << Preambule(0, -1)
                                         << "Préambule de la courbe incorrect : -1 points annoncés, entre 0 et 5001 attendus.";
        // The text is a readable number, so this is refused by the range check. The message quotes
        // the field as received, not a reformatted zero.
        QTest::newRow("xincrement nul") << Preambule(0, 1000, QStringLiteral("+0.00000000E+00"))
                                        << "Préambule de la courbe incorrect : intervalle entre points "
                                           "(xincrement) +0.00000000E+00 au lieu d'une durée positive.";
    }
    void preambuleIncorrect() {
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        QCOMPARE(TexteErreur([&] { LitPreambuleKeysight(reponse); }), message);
    }

    // A block scaled with its preamble: volts, times, count; the vectors
    // past the count are left alone.
    void conversion() {
        // The x reference is 1 here, not 0 as in the other preambles, and the y origin is 0.5 V. A
        // conversion that ignored either of them would pass the other tests but fail this one.
        const QString texte = QStringLiteral(
            "+0,+0,+4,+1,+1.00000000E-03,-2.00000000E-03,+1,+4.00000000E-02,+5.00000000E-01,+128");
        const TPreambuleKeysight p = LitPreambuleKeysight(texte);
        Vecteurs v;
        // The bytes are 128, 153, 103 and 255, that is 0, +25, -25 and +127 steps from the
        // reference. 0xFF must be read as unsigned: as a signed char it would be -1 and the sample
        // would fall far below the others.
        const QByteArray octets("\x80\x99\x67\xFF", 4);
        QCOMPARE(ConvertitCourbeKeysight(Bloc(octets), p, v.valeur, v.valeurT), 4);
        // (byte - 128) x 0.04 + 0.5; (i - 1) x 1 ms - 2 ms.
        QCOMPARE(v.valeur[0], 0.5);
        QCOMPARE(v.valeur[1], 0.5 + 25 * 0.04);
        QCOMPARE(v.valeur[2], 0.5 - 25 * 0.04);
        QCOMPARE(v.valeur[3], 0.5 + 127 * 0.04);
        // Point 0 lies one interval before the reference point: (0 - 1) x 1 ms - 2 ms = -3 ms.
        // Point 3 gives 2 ms - 2 ms = 0.
        QCOMPARE(v.valeurT[0], -0.003);
        QCOMPARE(v.valeurT[1], -0.002);
        QCOMPARE(v.valeurT[3], 0.0);
        QCOMPARE(v.valeur[4], sentinelle);
        QCOMPARE(v.valeurT[4], sentinelle);
    }

    void bloc_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("attendus");
        QTest::newRow("en-tête du guide") << (EnteteManuel + Octets(1000) + "\n") << 1000 << 1000;
        // A carriage return before the line feed is accepted as part of the line end and not
        // counted as an extra byte.
        QTest::newRow("CR LF") << (Bloc(Octets(10), false) + "\r\n") << 10 << 10;
        QTest::newRow("5001 octets (borne)") << Bloc(Octets(5001)) << 5001 << 5001;
        QTest::newRow("un octet") << Bloc(Octets(1)) << 1 << 1;
    }
    void bloc() {
        QFETCH(QByteArray, reponse);
        QFETCH(int, points);
        QFETCH(int, attendus);
        QCOMPARE(DonneesCourbeKeysight(reponse).size(), attendus);
        Vecteurs v;
        // The preamble is built with the same count as the block, since ConvertitCourbeKeysight
        // refuses the pair when the two differ.
        const TPreambuleKeysight p = LitPreambuleKeysight(Preambule(0, points));
        QCOMPARE(ConvertitCourbeKeysight(reponse, p, v.valeur, v.valeurT), attendus);
        const QByteArray octets = Octets(attendus);
        // First, middle and last sample. For the one-byte block the three indices are all 0.
        for (const int i : {0, attendus / 2, attendus - 1}) {
            // The cast to unsigned char matters from sample 100 on, where the byte reaches 128 and
            // a signed char would turn negative. Sample 0 has byte 28, so -100 steps of 0.04 V, or
            // -4 V.
            QCOMPARE(v.valeur[i], (static_cast<unsigned char>(octets[i]) - 128) * 0.04);
            QCOMPARE(v.valeurT[i], i * 1e-6 - 5e-4);
        }
        // A block that fills the whole vector has no element after its last sample, and reading
        // one would be out of bounds.
        if (attendus < TailleVecteur) QCOMPARE(v.valeur[attendus], sentinelle);
    }

    // A bad block or a block that disagrees with its preamble: the whole
    // message, and not one sample written.
    void blocIncorrect_data() {
        // The block is checked by itself first, then against its preamble. Rows that are wrong in
        // both ways expect the message about the block.
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<QString>("preambule");
        QTest::addColumn<QString>("message");
        QTest::newRow("vide") << QByteArray() << Preambule(0, 1000)
                              << "Bloc binaire absent : aucun « # » dans la réponse de 0 octet.";
        QTest::newRow("coupé") << (EnteteManuel + Octets(500)) << Preambule(0, 1000)
                               << "Bloc binaire coupé : 1000 octets annoncés, 500 reçus.";
        // The 8 after # promises eight length digits, and only four follow. This is reported apart
        // from missing data, because the announced size is not known yet.
        QTest::newRow("longueur coupée") << QByteArray("#80000") << Preambule(0, 1000)
                                         << "Bloc binaire coupé : longueur annoncée sur 8 chiffres, 4 reçus.";
        QTest::newRow("chiffres de longueur faux")
            << (QByteArray("#80000a000") + Octets(1000) + "\n") << Preambule(0, 1000)
            << "Bloc binaire incorrect : longueur « 0000a000 » annoncée sur 8 chiffres, qui ne sont pas "
               "tous des chiffres.";
        QTest::newRow("sans fin de ligne") << Bloc(Octets(1000), false) << Preambule(0, 1000)
                                           << "Bloc binaire sans fin de ligne : la réponse s'arrête après "
                                              "1000 octets de données, sans « \\n ».";
        // Three extra bytes are counted, not two: a, b and the line end that follows them. The
        // message shows the line end as \x0A.
        QTest::newRow("octets en trop") << (Bloc(Octets(4), false) + "ab\n") << Preambule(0, 4)
                                        << "Bloc binaire suivi d'octets en trop : 4 octets annoncés, puis 3 "
                                           "octets (« ab\\x0A ») au lieu de la seule fin de ligne.";
        QTest::newRow("longueur indéfinie") << QByteArray("#0\x80\x80\n") << Preambule(0, 2)
                                            << "Bloc binaire de longueur indéfinie (« #0 ») : cet appareil "
                                               "doit annoncer sa longueur (#1 à #9).";
        // The count also differs from the 5001 points of the preamble, but the size limit is
        // checked first, so its message is the one expected.
        QTest::newRow("5002 octets (juste après la borne)") << Bloc(Octets(5002)) << Preambule(0, 5001)
                                                           << "Bloc binaire trop long : 5002 octets annoncés, "
                                                              "au plus 5001 admis.";
        QTest::newRow("moins d'octets que de points") << Bloc(Octets(999)) << Preambule(0, 1000)
                                                      << "Courbe incohérente : 999 octets reçus pour 1000 "
                                                         "points annoncés par le préambule.";
        QTest::newRow("plus d'octets que de points") << Bloc(Octets(1001)) << Preambule(0, 1000)
                                                     << "Courbe incohérente : 1001 octets reçus pour 1000 "
                                                        "points annoncés par le préambule.";
        // 2000 bytes would suit 1000 points of two bytes each, but they also differ from the point
        // count. The message expected is the one about the format, so the format is checked before
        // the counts are compared.
        QTest::newRow("format WORD") << Bloc(Octets(2000)) << Preambule(1, 1000)
                                     << "Courbe au format 1 au lieu de 0 (BYTE) : le préambule ne "
                                        "correspond pas à la mise en place (:WAV:FORM BYTE).";
    }
    void blocIncorrect() {
        QFETCH(QByteArray, reponse);
        QFETCH(QString, preambule);
        QFETCH(QString, message);
        // Parsed outside the call that collects the error, so the preamble must be valid in each
        // row and the message can come only from the conversion.
        const TPreambuleKeysight p = LitPreambuleKeysight(preambule);
        Vecteurs v;
        QCOMPARE(TexteErreur([&] { ConvertitCourbeKeysight(reponse, p, v.valeur, v.valeurT); }), message);
        // The first elements still hold the sentinel, so the checks come before the first write
        // and a refused block leaves the caller's vectors as they were.
        QCOMPARE(v.valeur[0], sentinelle);
        QCOMPARE(v.valeurT[0], sentinelle);
    }

    // A size above 1E37, of either sign, means that no measurement could be made and is read as
    // NaN. 1E37 itself is still a number, and +1.00000001E+37 is already past the limit.
    void mesure_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<double>("valeur");
        QTest::newRow("NR3") << QStringLiteral("+1.00000000E+03") << 1000.0;
        QTest::newRow("négatif") << QStringLiteral("-2.50000000E-01\n") << -0.25;
        QTest::newRow("ne peut mesurer (guide)") << PasDeMesureManuel << qQNaN();
        QTest::newRow("moins l'infini") << QStringLiteral("-9.9E+37") << qQNaN();
        QTest::newRow("1E37 (borne)") << QStringLiteral("+1.00000000E+37") << 1e37;
        QTest::newRow("juste après 1E37") << QStringLiteral("+1.00000001E+37") << qQNaN();
    }
    void mesure() {
        QFETCH(QString, reponse);
        QFETCH(double, valeur);
        const double lu = LitMesureKeysight(reponse);
        // NaN needs its own branch because it is not equal to itself.
        if (std::isnan(valeur))
            QVERIFY2(std::isnan(lu), qPrintable(QString::number(lu)));
        else
            QCOMPARE(lu, valeur);
    }

    void mesureIncorrecte_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        QTest::newRow("vide") << QString() << "Mesure vide : l'oscilloscope n'a rien envoyé.";
        QTest::newRow("étoiles") << QStringLiteral("****") << "Mesure illisible : « **** » n'est pas un nombre.";
        // A number followed by a unit is refused as a whole; the part that could be read, 1.0E3,
        // is not returned.
        QTest::newRow("avec unité") << QStringLiteral("1.0E3Hz") << "Mesure illisible : « 1.0E3Hz » n'est pas un nombre.";
    }
    void mesureIncorrecte() {
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        QCOMPARE(TexteErreur([&] { LitMesureKeysight(reponse); }), message);
    }

    // The Run bit (8) of :OPER:COND?: clear once a :SINGle is complete.
    void acquisitionAchevee_data() {
        // The rows isolate the bit of value 8. 40 is 32 + 8, so the scope is still running; 32
        // alone is complete. 65535 has all sixteen bits set, and 65527 is the same without the 8.
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("achevee");
        QTest::newRow("arrêtée") << QStringLiteral("+0") << true;
        QTest::newRow("en marche") << QStringLiteral("+8") << false;
        QTest::newRow("en marche et attente") << QStringLiteral("+40") << false;
        QTest::newRow("autres bits seuls") << QStringLiteral("+32\n") << true;
        QTest::newRow("65535 (borne), bit 3 levé") << QStringLiteral("65535") << false;
        QTest::newRow("65527 (borne sans bit 3)") << QStringLiteral("65527") << true;
        QTest::newRow("65536 (juste après la borne)") << QStringLiteral("65536") << false;
        // A reply that cannot be read means "not complete yet" and raises no error, so a loop
        // waiting on AcquisitionAchevee just asks again. Such a loop needs a time limit of its
        // own, as in sequenceUnique.
        QTest::newRow("vide") << QString() << false;
        QTest::newRow("charabia") << QStringLiteral("RUN") << false;
    }
    void acquisitionAchevee() {
        QFETCH(QString, reponse);
        QFETCH(bool, achevee);
        QCOMPARE(FamilleKeysight().AcquisitionAchevee(reponse), achevee);
    }

    void registreIncorrect_data() {
        // The strict side of the same register: LitRegistreKeysight throws for the empty text and
        // for 65536, where AcquisitionAchevee answers false.
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        QTest::newRow("vide") << QString() << "Registre d'état illisible : «  » au lieu d'un entier de 0 à 65535.";
        QTest::newRow("65536") << QStringLiteral("+65536")
                               << "Registre d'état illisible : « +65536 » au lieu d'un entier de 0 à 65535.";
        QTest::newRow("négatif") << QStringLiteral("-1")
                                 << "Registre d'état illisible : « -1 » au lieu d'un entier de 0 à 65535.";
        QTest::newRow("réel") << QStringLiteral("8.0")
                              << "Registre d'état illisible : « 8.0 » au lieu d'un entier de 0 à 65535.";
    }
    void registreIncorrect() {
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        QCOMPARE(TexteErreur([&] { LitRegistreKeysight(reponse); }), message);
    }

    // -------------------------------------------------------------- identity

    void reconnait_data() {
        // Recognition needs both the maker and the model: a fitting model from another maker is
        // refused, and so is another instrument from the right maker. The model name is extracted
        // in both cases, which lets a caller name an instrument that it does not support.
        QTest::addColumn<QString>("identite");
        QTest::addColumn<bool>("reconnue");
        QTest::addColumn<QString>("modele");
        QTest::newRow("Keysight 1000 X") << IdnKeysight << true << "DSO-X 1102G";
        QTest::newRow("Agilent 2000 X") << IdnAgilent << true << "DSO-X 2002A";
        QTest::newRow("MSO-X 3000") << QStringLiteral("AGILENT TECHNOLOGIES,MSO-X 3054A,MY1,02.41") << true
                                    << "MSO-X 3054A";
        QTest::newRow("EDUX") << QStringLiteral("KEYSIGHT TECHNOLOGIES,EDUX1002G,CN1,02.12") << true << "EDUX1002G";
        QTest::newRow("DSOX sans tiret") << QStringLiteral("KEYSIGHT TECHNOLOGIES,DSOX1204G,CN1,02.12") << true
                                         << "DSOX1204G";
        QTest::newRow("Tektronix TDS") << QStringLiteral("TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11") << false
                                       << "TDS 2012";
        QTest::newRow("Rigol") << QStringLiteral("RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4") << false
                               << "DS1054Z";
        QTest::newRow("Siglent") << QStringLiteral("Siglent Technologies,SDS1202X-E,SDSMMEBX000001,8.2.6.1.37R9")
                                 << false << "SDS1202X-E";
        QTest::newRow("InfiniiVision 6000 (pas un X)")
            << QStringLiteral("AGILENT TECHNOLOGIES,DSO6014A,MY1,05.10") << false << "DSO6014A";
        QTest::newRow("Infiniium S") << QStringLiteral("KEYSIGHT TECHNOLOGIES,DSOS604A,MY1,06.40") << false
                                     << "DSOS604A";
        QTest::newRow("générateur Agilent") << QStringLiteral("Agilent Technologies,33220A,MY1,2.02") << false
                                            << "33220A";
        QTest::newRow("modèle X d'un autre fabricant") << QStringLiteral("ACME,DSO-X 1102G,1,1") << false
                                                       << "DSO-X 1102G";
        // No identity at all gives false and an empty model, not an error.
        QTest::newRow("vide") << QString() << false << QString();
    }
    void reconnait() {
        QFETCH(QString, identite);
        QFETCH(bool, reconnue);
        QFETCH(QString, modele);
        QCOMPARE(FamilleKeysight().Reconnait(identite), reconnue);
        QCOMPARE(FamilleKeysight().Modele(identite), modele);
    }

    void identite() {
        Banc b(QStringLiteral("DSOX1102G"));
        QCOMPARE(b.identite, IdnKeysight);
        QCOMPARE(b.s->Famille().Code(), QStringLiteral("KEYSIGHT"));
        QCOMPARE(b.s->Famille().Nom(), QStringLiteral("Keysight InfiniiVision"));
        // The name is given in lower case while Code() is in capitals, so the search ignores case
        // here. Comparing addresses shows that the family is one shared object and not a copy.
        QCOMPARE(FamilleNommee(QStringLiteral("keysight")), &FamilleKeysight());
        QCOMPARE(FamilleKeysight().DivisionsHorizontales(), 10);
    }

    // ---------------------------------------------------- simulated model

    // The model's replies have the guide's forms.
    void formesDuModele() {
        Banc b(QStringLiteral("DSOX1102G"));
        // Hidden from the start so that the queries on channel 2 further down get the answers of a
        // channel that is off, while channel 1 still gives its curve.
        b.sim->SetVoieAffichee(2, false);
        // The screen's 1000 time buckets, as in the guide's example.
        b.s->Envoie(QStringLiteral(":WAV:POIN:MODE NORM"));
        b.s->Envoie(QStringLiteral(":WAV:POIN 1000"));
        const QString pre = b.s->GetString(QStringLiteral(":WAV:PRE?"));
        QVERIFY2(FormePreambule.match(pre).hasMatch(), qPrintable(pre));
        const TPreambuleKeysight p = LitPreambuleKeysight(pre);
        QCOMPARE(p.points, 1000);
        QCOMPARE(p.yReference, 128);
        const QByteArray bloc = b.s->GetOctets(QStringLiteral(":WAV:DATA?"));
        QCOMPARE(bloc.left(10), EnteteManuel);
        // Ten characters of header, 1000 samples of one byte and the line end.
        QCOMPARE(bloc.size(), 10 + 1000 + 1);
        QVERIFY(bloc.endsWith('\n'));
        QCOMPARE(DonneesCourbeKeysight(bloc).size(), 1000);
        for (const char* q : {":CHAN1:SCAL?", ":TIM:SCAL?", ":MEAS:FREQ? CHAN1", ":CHAN1:OFFS?"}) {
            const QString r = b.s->GetString(QString::fromLatin1(q));
            QVERIFY2(FormeNr3.match(r).hasMatch(), qPrintable(QString::fromLatin1(q) + " -> " + r));
        }
        // A channel that is not displayed cannot be measured.
        QCOMPARE(b.s->GetString(QStringLiteral(":MEAS:FREQ? CHAN2")), PasDeMesureManuel);
        QCOMPARE(b.s->GetString(QStringLiteral(":CHAN2:DISP?")), QStringLiteral("0"));
        QCOMPARE(b.s->GetString(QStringLiteral(":TRIG:EDGE:SOUR?")), QStringLiteral("CHAN1"));
        QCOMPARE(b.s->GetString(QStringLiteral(":WAV:POIN?")), QStringLiteral("+1000"));
        // The Run bit alone is set: the model has been acquiring freely since it was created.
        // AcquisitionAchevee reads this same reply.
        QCOMPARE(b.s->GetString(QStringLiteral(":OPER:COND?")), QStringLiteral("+8"));
    }

    // Both channels read as the TDS model reads them with the same settings,
    // within one vertical step, each sample at the model's time of the TDS
    // sample it stands for.
    void courbesCommeLeTDS_data() {
        // The rows vary scale and position separately on the two channels, so that a reading which
        // took the settings of the wrong channel would show. In the clipped row the signal leaves
        // the screen, and both models must cut it at the same level.
        QTest::addColumn<double>("vdiv1");
        QTest::addColumn<double>("pos1");
        QTest::addColumn<double>("vdiv2");
        QTest::addColumn<double>("pos2");
        QTest::addColumn<double>("sdiv");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("points");
        // The family's set-up (MAXimum, 5000 asked): the model's 2500.
        QTest::newRow("1 V, 0,5 V, centrées") << 1.0 << 0.0 << 0.5 << 0.0 << 250e-6 << QString() << 2500;
        QTest::newRow("2 V haut, 0,5 V bas") << 2.0 << 1.2 << 0.5 << -0.8 << 500e-6 << QString() << 2500;
        QTest::newRow("0,5 V écrêtée, 1 V") << 0.5 << -2.0 << 1.0 << 3.0 << 100e-6 << QString() << 2500;
        // The screen's 1000 time buckets of NORMal mode.
        QTest::newRow("NORMal, 1000 points") << 2.0 << 1.2 << 0.5 << -0.8 << 500e-6 << "NORM" << 1000;
        // The text carries two commands. courbesCommeLeTDS puts ":WAV:POIN:MODE " before it, and
        // the scope receives ":WAV:POIN:MODE NORM;:WAV:POIN 250" as a single message.
        QTest::newRow("NORMal, 250 points") << 1.0 << 0.0 << 0.5 << 0.0 << 250e-6 << "NORM;:WAV:POIN 250"
                                            << 250;
    }
    void courbesCommeLeTDS() {
        QFETCH(double, vdiv1);
        QFETCH(double, pos1);
        QFETCH(double, vdiv2);
        QFETCH(double, pos2);
        QFETCH(double, sdiv);
        QFETCH(QString, mode);
        QFETCH(int, points);
        Banc k(QStringLiteral("DSOX1102G"));
        Banc t(QStringLiteral("TDS2012"));
        // Both simulators get the same settings after their set-up, so differences between the
        // curves come from the two families' own ways of reading them.
        k.regle(vdiv1, pos1, vdiv2, pos2, sdiv);
        t.regle(vdiv1, pos1, vdiv2, pos2, sdiv);
        // An empty mode leaves what MiseEnPlace asked for in the constructor of Banc.
        if (!mode.isEmpty()) k.s->Envoie(QStringLiteral(":WAV:POIN:MODE ") + mode);
        for (int voie = 1; voie <= 2; ++voie) {
            const double vdiv = voie == 1 ? vdiv1 : vdiv2;
            Lecture lk, lt;
            lk.lit(*k.s, voie);
            lt.lit(*t.s, voie);
            QCOMPARE(lt.n, 2500);
            QCOMPARE(lk.n, points);
            // The ten divisions are shared among the points: at 250 us a division, 2500 points are
            // 1 us apart; at 500 us a division, 1000 points are 5 us apart.
            QCOMPARE(lk.xInc, 10 * sdiv / points);
            // The limits depend on the scale alone: five divisions each way, 2.5 V at 0.5 V/div,
            // whatever the vertical position.
            QCOMPARE(lk.maxi, 5 * vdiv);
            QCOMPARE(lk.mini, -5 * vdiv);
            QCOMPARE(lk.mini, lt.mini);
            // The first sample at t = 0, as on the TDS.
            QCOMPARE(lk.v.valeurT[0], 0.0);
            // Sample i stands for the TDS's sample 2500 i / n when whole.
            int compares = 0;
            for (int i = 0; i < points; ++i) {
                // With 1000 points, sample i falls on 2.5 i, which is whole for even i only; the
                // odd ones have no counterpart and are skipped. With 250 points it is 10 i, and
                // with 2500 it is i itself.
                if ((i * 2500) % points != 0) continue;
                const int j = i * 2500 / points;
                // Both count their times from the first sample.
                QVERIFY2(std::fabs(lk.v.valeurT[i] - lt.v.valeurT[j]) <= 1e-6 * sdiv,
                         qPrintable(QStringLiteral("t[%1]").arg(i)));
                // One division is 25 steps, so the tolerance is 0.04 V at 1 V/div. The 1e-9
                // absorbs the rounding of a difference of exactly one step.
                QVERIFY2(std::fabs(lk.v.valeur[i] - lt.v.valeur[j]) <= vdiv / 25 + 1e-9,
                         qPrintable(QStringLiteral("CH%1 v[%2] %3 / %4")
                                        .arg(voie)
                                        .arg(i)
                                        .arg(lk.v.valeur[i])
                                        .arg(lt.v.valeur[j])));
                ++compares;
            }
            // Makes sure that the loop really compared samples: 500 of the 1000 points, or all of
            // them for 250 and 2500. Without it a wrong skip rule could pass with nothing
            // compared.
            QCOMPARE(compares, points == 1000 ? 500 : points);
            QCOMPARE(lk.v.valeur[points], sentinelle);
        }
        // Taken after the loop, so the end of the log belongs to the reading of channel 2.
        const QStringList lignes = k.j.lignes();
        QVERIFY(lignes.contains(QStringLiteral("lecture de CH2")));
        QVERIFY(lignes.contains(QStringLiteral("Command:#:WAV:SOUR CHAN2#")));
        QVERIFY(lignes.contains(QStringLiteral("NbrePoints %1").arg(points)));
        QCOMPARE(lignes.last(), QStringLiteral("Fin lecture voie"));
    }

    // Every catalogue type measures what the TDS model measures, or NaN on
    // both; a measurement without type is NaN.
    void mesuresCommeLeTDS_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("voie");
        QTest::addColumn<double>("sdiv");
        // The rows come from the catalogue itself, three for each type, so a type added there is
        // tested with no change here.
        for (int i = 0; i < NombreTypesMesure; ++i) {
            const QString nom = NomTypeMesure(static_cast<TTypeMesure>(i));
            QTest::addRow("%s CH1", qPrintable(nom)) << i << 1 << 250e-6;
            QTest::addRow("%s CH2", qPrintable(nom)) << i << 2 << 250e-6;
            // 50 ns/div: less than one period on the screen.
            QTest::addRow("%s sans période", qPrintable(nom)) << i << 1 << 50e-9;
        }
    }
    void mesuresCommeLeTDS() {
        QFETCH(int, type);
        QFETCH(int, voie);
        QFETCH(double, sdiv);
        Banc k(QStringLiteral("DSOX1102G"));
        Banc t(QStringLiteral("TDS2012"));
        // The channels differ in scale and position, so a measurement taken on the wrong channel
        // has little chance of agreeing.
        k.regle(1.0, 0.4, 0.5, -0.6, sdiv);
        t.regle(1.0, 0.4, 0.5, -0.6, sdiv);
        const TMesureDemandee m = TMesureDemandee::De(NomTypeMesure(static_cast<TTypeMesure>(type)));
        // A measurement without a type gives NaN. If the name were not found, both sides would
        // return NaN and the comparison would pass without having tested anything.
        QVERIFY(m.type.has_value());
        const double vk = k.s->Mesure(voie, m);
        const double vt = t.s->Mesure(voie, m);
        QVERIFY2(MemeMesure(vk, vt), qPrintable(QStringLiteral("%1 / %2").arg(vk).arg(vt)));
        // Two NaN count as equal in MemeMesure, so at 250 us a division a real value is required
        // as well. At 50 ns the screen covers just 500 ns and NaN is allowed.
        if (sdiv > 1e-6) QVERIFY(!std::isnan(vk));
    }

    void mesureSansTypeNiVoie() {
        Banc k(QStringLiteral("DSOX1102G"));
        // An unknown name with no type gives NaN and does not throw.
        QVERIFY(std::isnan(k.s->Mesure(1, TMesureDemandee{QStringLiteral("XYZ"), std::nullopt})));
        k.sim->SetVoieAffichee(2, false);
        // The scope answers with its "cannot be made" number, which the parser turns into NaN. The
        // next line checks that hiding channel 2 has no effect on channel 1.
        QVERIFY(std::isnan(k.s->Mesure(2, TMesureDemandee::De(QStringLiteral("FREQ")))));
        QVERIFY(!std::isnan(k.s->Mesure(1, TMesureDemandee::De(QStringLiteral("FREQ")))));
    }

    // A channel that is not displayed: the scope does not send its preamble.
    void voieEteinte() {
        Banc k(QStringLiteral("DSOX1102G"));
        k.sim->SetVoieAffichee(2, false);
        QVERIFY(!k.s->active(2));
        QVERIFY(k.s->active(1));
        Lecture l;
        QCOMPARE(TexteErreur([&] { l.lit(*k.s, 2); }),
                 QStringLiteral("Lecture de CH2 impossible : l'oscilloscope n'a pas envoyé le préambule "
                                "de la courbe."));
        // The scale is asked before the preamble, so the upper limit, five divisions of 1 V, is
        // already known when the read fails. The samples have not been touched.
        QCOMPARE(l.maxi, 5.0);
        QCOMPARE(l.v.valeur[0], sentinelle);
    }

    // Faults of the model's link: a cut block, a preamble cut to its first
    // fields (its first field alone is the "+0" of a DSO-X 2022A, below)
    // once, which *CLS and a second query get over, or twice, which fails
    // quoting it. An empty message: the read succeeds.
    void pannes_data() {
        QTest::addColumn<QString>("commande");
        // For a preamble this is the number of fields kept: 4 leaves "+0,+0,+2500,+1". For the
        // block, -1 cuts the reply in half: 2510 characters become 1255, that is the header and
        // 1245 bytes.
        QTest::addColumn<int>("longueur");
        // One cut is used up by the first query, and the query repeated after *CLS gets the whole
        // reply. With two, the repeated query is cut as well and the read gives up.
        QTest::addColumn<int>("fois");
        QTest::addColumn<QString>("message");
        // Half the block's characters: 10 of header, 1245 bytes, then the
        // line end the link adds.
        QTest::newRow("bloc coupé")
            << ":WAV:DATA?" << -1 << 1
            << "Lecture de CH1 impossible : Bloc binaire coupé : 2500 octets annoncés, "
               "1246 reçus.";
        QTest::newRow("préambule coupé deux fois")
            << ":WAV:PRE?" << 4 << 2
            << "Lecture de CH1 impossible : préambule de la courbe incomplet même après *CLS "
               "(« +0,+0,+2500,+1 », 4 champs au lieu de 10).";
        QTest::newRow("+0 deux fois")
            << ":WAV:PRE?" << 1 << 2
            << "Lecture de CH1 impossible : préambule de la courbe incomplet "
               "même après *CLS (« +0 », 1 champ au lieu de 10).";
        QTest::newRow("+0 une fois") << ":WAV:PRE?" << 1 << 1 << "";
        QTest::newRow("préambule coupé une fois") << ":WAV:PRE?" << 4 << 1 << "";
    }
    void pannes() {
        QFETCH(QString, commande);
        QFETCH(int, longueur);
        QFETCH(int, fois);
        QFETCH(QString, message);
        Banc k(QStringLiteral("DSOX1102G"));
        TPanne p;
        p.type = tpReponseCoupee;
        p.commande = commande;
        p.longueur = longueur;
        p.fois = fois;
        // The fault is armed after Banc has identified and set up the scope, so it can strike only
        // during the reading below.
        k.sim->AjoutePanne(p);
        Lecture l;
        if (message.isEmpty()) {
            l.lit(*k.s, 1);
            QCOMPARE(l.n, 2500);
            // The fault must have been used. If it were still armed, the read would have succeeded
            // without meeting it and would prove nothing about the repeated query.
            QCOMPARE(k.sim->PannesArmees(), 0);
            const QStringList lignes = k.j.lignes();
            QVERIFY(lignes.contains(QStringLiteral("Command:#*CLS#")));
            return;
        }
        QCOMPARE(TexteErreur([&] { l.lit(*k.s, 1); }), message);
        QCOMPARE(l.v.valeur[0], sentinelle);
        // The next read is whole again.
        Lecture suite;
        // The faults are used up and the failed read left nothing behind in the session: the same
        // session reads the full record with no new set-up.
        suite.lit(*k.s, 1);
        QCOMPARE(suite.n, 2500);
    }

    // One single acquisition as the sweep takes it.
    void sequenceUnique_data() {
        QTest::addColumn<bool>("tempsReel");
        QTest::newRow("immédiate") << false;
        QTest::newRow("temps réel") << true;
    }
    void sequenceUnique() {
        QFETCH(bool, tempsReel);
        Banc k(QStringLiteral("DSOX1102G"));
        // Ten divisions of 2 ms make a screen of 20 ms, long enough for several questions when the
        // model runs at its own speed.
        k.sim->SetSecondesParDivision(2e-3);
        const TFamilleScope& f = k.s->Famille();
        // Free running: the Run bit is up.
        QVERIFY(!f.AcquisitionAchevee(k.s->GetString(f.RequeteEtatAcquisition())));
        if (tempsReel) {
            // Without this block the model completes the acquisition at once, which the test
            // checks by expecting exactly one question.
            TOscilloSimule::TTempsReel t;
            t.actif = true;
            t.latenceMs = 1;
            t.debit = 1e7;
            k.sim->SetTempsReel(t);
        }
        for (const QString& c : f.CommandesSequenceUnique())
            k.s->Envoie(c);
        // The sequence commands must have left automatic sweep, in which a scope triggers by
        // itself when no event comes. They are sent before the acquisition is started.
        QCOMPARE(k.s->GetString(QStringLiteral(":TRIG:SWE?")), QStringLiteral("NORM"));
        k.s->Envoie(f.CommandeAcquisition());
        QVERIFY(k.sim->SequenceUnique());
        QElapsedTimer duree;
        duree.start();
        int questions = 0;
        bool achevee = false;
        // The time limit of 3 s turns a Run bit that does not fall into a failed check instead of
        // a test that hangs.
        while (!achevee && duree.elapsed() < 3000) {
            achevee = f.AcquisitionAchevee(k.s->GetString(f.RequeteEtatAcquisition()));
            ++questions;
            // The 5 ms pause is well below the 20 ms of the screen, so in real time the Run bit is
            // seen up at least once before it falls.
            if (!achevee) QThread::msleep(5);
        }
        QVERIFY(achevee);
        // At the scope's own speed the 20 ms of the screen and the re-arm
        // are not over at the first question.
        if (tempsReel)
            QVERIFY2(questions > 1, qPrintable(QString::number(questions)));
        else
            QCOMPARE(questions, 1);
        Lecture l;
        l.lit(*k.s, 1);
        QCOMPARE(l.n, 2500);
        // Back to free running.
        for (const QString& c : f.CommandesMarcheLibre())
            k.s->Envoie(c);
        // Three views of the return: the model has left single mode, the sweep is automatic again,
        // and the Run bit is up. A scope left in single mode would keep showing its last curve.
        QVERIFY(!k.sim->SequenceUnique());
        QCOMPARE(k.s->GetString(QStringLiteral(":TRIG:SWE?")), QStringLiteral("AUTO"));
        QVERIFY(!f.AcquisitionAchevee(k.s->GetString(f.RequeteEtatAcquisition())));
    }

    // The sweep's setting texts change what the model reports, and the
    // values read before put it back.
    void reglagesDuBalayage() {
        Banc k(QStringLiteral("DSOX1102G"));
        k.regle(1.0, 0.0, 0.5, 0.0, 250e-6);
        // Replaces the position 0 just given to channel 2, so that there is something other than
        // zero to save and put back.
        k.sim->SetPositionVerticale(2, 2.0);
        const TFamilleScope& f = k.s->Famille();

        k.s->Envoie(f.CommandeBaseDeTemps(1e-3));
        // Each setting is checked twice, in the simulator's state and through the session's own
        // query, so an error made both in writing and in reading cannot cancel out.
        QCOMPARE(k.sim->SecondesParDivision(), 1e-3);
        QCOMPARE(k.s->BaseDeTemps(), 1e-3);

        k.s->Envoie(f.CommandeSensibilite(2, 0.2));
        QCOMPARE(k.sim->VoltsParDivision(2), 0.2);
        QCOMPARE(k.s->Sensibilite(2), 0.2);
        // The command for channel 2 must leave the scale of channel 1 alone.
        QCOMPARE(k.sim->VoltsParDivision(1), 1.0);

        // Position: the offset, in volts (2 divisions up at 0.2 V/div show
        // -0.4 V at the centre).
        const std::optional<double> avant = f.LitPosition(k.s->GetString(f.RequetePosition(2)));
        QVERIFY(avant.has_value());
        // The sign is reversed and the unit is volts: 2 divisions x 0.2 V/div gives -0.4 V.
        QCOMPARE(*avant, -0.4);
        k.s->Envoie(f.CommandePosition(2, 0));
        QCOMPARE(k.sim->PositionVerticale(2), 0.0);
        // If the reply could not be read, value_or gives 99 and the check fails, where reading an
        // empty optional would be undefined.
        QCOMPARE(f.LitPosition(k.s->GetString(f.RequetePosition(2))).value_or(99), 0.0);
        // The saved value goes back unchanged, in volts. -0.4 V means 2 divisions only at 0.2
        // V/div, so the scale must be the one in force when the value was read.
        k.s->Envoie(f.CommandePosition(2, *avant));
        QCOMPARE(k.sim->PositionVerticale(2), 2.0);
        // An unreadable position gives an empty result, not an exception and not 0, which would be
        // a valid position.
        QVERIFY(!f.LitPosition(QStringLiteral("**")).has_value());

        const QString declenchement = k.s->GetString(f.RequeteDeclenchement());
        QCOMPARE(declenchement, QStringLiteral("CHAN1"));
        k.s->Envoie(f.CommandeDeclenchementVoie(2));
        QCOMPARE(k.sim->SourceDeclenchement(), 2);
        // The reply saved earlier is passed back as received. CommandeDeclenchement takes the
        // scope's own text, while CommandeDeclenchementVoie takes a channel number.
        k.s->Envoie(f.CommandeDeclenchement(declenchement));
        QCOMPARE(k.sim->SourceDeclenchement(), 1);
    }

    // The settings are written with a point under any separator.
    void textesAvecPoint() {
        FixeSeparateurDecimal(QChar(','));
        const TFamilleScope& f = FamilleKeysight();
        QCOMPARE(f.CommandeBaseDeTemps(2.5e-4), QStringLiteral(":TIM:SCAL ") + NombreToStrPoint(2.5e-4));
        // These commands hold a single number, so a comma could come only from the decimal
        // separator. The check above builds its expected text with NombreToStrPoint and would not
        // notice a comma produced there.
        QVERIFY(!f.CommandeBaseDeTemps(2.5e-4).contains(QChar(',')));
        QVERIFY(!f.CommandeSensibilite(1, 0.5).contains(QChar(',')));
        QVERIFY(!f.CommandePosition(1, -1.5).contains(QChar(',')));
    }

    // A pair other than (1, 2): every exchange names the scope's channels.
    void autrePaire() {
        TJournalTest j;
        TTvcScript tvc;
        // The script answers by command text. Replies are given for channels 3 and 4 and for the
        // time base, none for channels 1 or 2, so a query that used the position in the pair as
        // the channel would find no answer.
        tvc.reponses[":CHAN3:DISP?"] = "1";
        tvc.reponses[":CHAN4:DISP?"] = "0";
        tvc.reponses[":CHAN4:SCAL?"] = "+5.00000000E-01";
        tvc.reponses[":CHAN3:SCAL?"] = "+1.00000000E+00";
        // 0.4 ms/div: the four samples 1 ms apart span the 10 divisions.
        tvc.reponses[":TIM:SCAL?"] = "+4.00000000E-04";
        tvc.reponses[":MEAS:FREQ? CHAN4"] = "+1.00000000E+03";
        tvc.reponses[":MEAS:VRMS? CYCL,DC,CHAN3"] = PasDeMesureManuel;
        tvc.reponses[":WAV:PRE?"] =
            "+0,+0,+4,+1,+1.00000000E-03,-2.00000000E-03,+0,+4.00000000E-02,+5.00000000E-01,+128";
        tvc.octets[":WAV:DATA?"] = Bloc(QByteArray("\x80\x99\x67\xFF", 4));
        TSessionInstrument s(tvc, j.journal);
        // The family is set by hand instead of being found by Identifie, so no identity query
        // appears among the recorded commands.
        s.FixeFamille(FamilleKeysight());
        // From here the session's channel 1 is the scope's channel 3 and its channel 2 is channel
        // 4. Callers keep using 1 and 2.
        s.FixePaire({3, 4});
        QVERIFY(s.active(1));
        QVERIFY(!s.active(2));
        QCOMPARE(s.Sensibilite(2), 0.5);
        QCOMPARE(s.BaseDeTemps(), 4e-4);
        QCOMPARE(s.Mesure(2, TMesureDemandee::De(QStringLiteral("FREQ"))), 1000.0);
        // The reply is the "cannot be made" number. The query carries extra words before the
        // channel, so this also checks that the channel is placed correctly after them.
        QVERIFY(std::isnan(s.Mesure(1, TMesureDemandee::De(QStringLiteral("CRMS")))));
        Lecture l;
        l.lit(s, 1);
        QCOMPARE(l.n, 4);
        QCOMPARE(l.maxi, 5.0);
        QCOMPARE(l.xInc, 1e-3);
        // Byte 153 is 25 steps above the reference: 25 x 0.04 + 0.5 = 1.5 V.
        QCOMPARE(l.v.valeur[1], 1.5);
        // From 0 on the first sample, whatever the preamble's origin.
        QCOMPARE(l.v.valeurT[0], 0.0);
        // With the preamble's origin of -2 ms, point 2 would be at 0. The session moves the times
        // so that point 0 is at 0, which puts this one at 2 ms.
        QCOMPARE(l.v.valeurT[2], 2e-3);
        // The order is part of the check. The source is chosen before the preamble is asked, since
        // the preamble and the data describe the selected source, and the preamble comes before
        // the data that it scales.
        QCOMPARE(tvc.ecrits, (QStringList{":CHAN3:DISP?", ":CHAN4:DISP?", ":CHAN4:SCAL?", ":TIM:SCAL?",
                                          ":MEAS:FREQ? CHAN4", ":MEAS:VRMS? CYCL,DC,CHAN3", ":CHAN3:SCAL?",
                                          ":TIM:SCAL?", ":WAV:SOUR CHAN3", ":WAV:PRE?", ":WAV:DATA?"}));
        // The family's own functions take the scope's channel number directly. The translation
        // from the pair is done in the session, not here.
        const TFamilleScope& f = FamilleKeysight();
        QCOMPARE(f.CommandeDeclenchementVoie(4), QStringLiteral(":TRIG:EDGE:SOUR CHAN4"));
        QVERIFY(f.CommandeSensibilite(3, 0.5).startsWith(QStringLiteral(":CHAN3:SCAL ")));
        QVERIFY(f.CommandePosition(4, 0).startsWith(QStringLiteral(":CHAN4:OFFS ")));
        QCOMPARE(f.RequetePosition(3), QStringLiteral(":CHAN3:OFFS?"));
        // The binary reply is logged by its size alone, 10 + 4 + 1 bytes. Positive numbers carry a
        // leading space in place of the sign, hence the double spaces. Xorigin is logged as the
        // preamble gives it, -2 ms, although the times returned start at 0.
        const QStringList attendu{"lecture de CH3",
                                  "Command:#:CHAN3:SCAL?#",
                                  "Réponse:#+1.00000000E+00#",
                                  "Mini -5.00000000000000E+0000 ; Maxi  5.00000000000000E+0000",
                                  "Command:#:TIM:SCAL?#",
                                  "Réponse:#+4.00000000E-04#",
                                  "Command:#:WAV:SOUR CHAN3#",
                                  "Command:#:WAV:PRE?#",
                                  "Réponse:#" + tvc.reponses[":WAV:PRE?"] + "#",
                                  "Command:#:WAV:DATA?#",
                                  "Réponse:#15 octets#",
                                  "Xinc  1.00000000000000E-0003 ; Xorigin -2.00000000000000E-0003 ; Yinc  "
                                  "4.00000000000000E-0002 ; Yorigin  5.00000000000000E-0001 ; Yref 128",
                                  "NbrePoints 4",
                                  "Fin lecture voie"};
        const QStringList lignes = j.lignes();
        // The queries made earlier in the test are logged too, so only the end of the log is
        // compared.
        QCOMPARE(lignes.mid(lignes.size() - attendu.size()), attendu);
    }

    // A curve that does not convert is logged and thrown; none stored.
    void conversionEchouee_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("message");
        // The header announces 1000 bytes while the preamble says 4 points. The cut is reported,
        // not the disagreement, because the block is checked by itself first.
        QTest::newRow("bloc coupé") << (EnteteManuel + Octets(10))
                                    << "Lecture de CH1 impossible : Bloc binaire coupé : 1000 octets annoncés, 10 reçus.";
        QTest::newRow("sans fin de ligne") << Bloc(Octets(4), false)
                                           << "Lecture de CH1 impossible : Bloc binaire sans fin de ligne : la "
                                              "réponse s'arrête après 4 octets de données, sans « \\n ».";
        QTest::newRow("trop de points") << Bloc(Octets(5002))
                                        << "Lecture de CH1 impossible : Bloc binaire trop long : 5002 octets "
                                           "annoncés, au plus 5001 admis.";
    }
    void conversionEchouee() {
        QFETCH(QByteArray, octets);
        QFETCH(QString, message);
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses[":CHAN1:SCAL?"] = "+1.00000000E+00";
        // The four points 1 us apart span the 10 divisions at 0.4 us/div.
        tvc.reponses[":TIM:SCAL?"] = "+4.00000000E-07";
        tvc.reponses[":WAV:PRE?"] = Preambule(0, 4);
        tvc.octets[":WAV:DATA?"] = octets;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleKeysight());
        Lecture l;
        QCOMPARE(TexteErreur([&] { l.lit(s, 1); }), message);
        // The count started at -99, so the read has set it to 0: a caller that catches the error
        // finds no points to draw.
        QCOMPARE(l.n, 0);
        QCOMPARE(l.v.valeur[0], sentinelle);
        const QStringList lignes = j.lignes();
        // The closing line is written after the error too, so a reading that began in the log also
        // ends there.
        QCOMPARE(lignes.mid(lignes.size() - 2),
                 (QStringList{QStringLiteral("Erreur lecture CH1"),
                              QStringLiteral("Fin lecture voie")}));
    }

    void lectureSansReponse_data() {
        QTest::addColumn<QString>("preambule");
        QTest::addColumn<bool>("bloc");
        QTest::addColumn<QString>("message");
        QTest::newRow("sans préambule") << QString() << true
                                        << "Lecture de CH1 impossible : l'oscilloscope n'a pas envoyé le préambule "
                                           "de la courbe.";
        QTest::newRow("préambule illisible") << QStringLiteral("0,0,4,1,x,0,0,1,0,128") << true
                                             << "Lecture de CH1 impossible : Préambule de la courbe illisible : "
                                                "xincrement « x » n'est pas un nombre.";
        // Here the preamble is good and the wait for the block runs out. The transport's own
        // message is kept after the usual beginning.
        QTest::newRow("sans bloc") << Preambule(0, 4) << false
                                   << "Lecture de CH1 impossible : délai de réponse dépassé";
    }
    void lectureSansReponse() {
        QFETCH(QString, preambule);
        QFETCH(bool, bloc);
        QFETCH(QString, message);
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses[":CHAN1:SCAL?"] = "+1.00000000E+00";
        // The four points 1 us apart span the 10 divisions at 0.4 us/div.
        tvc.reponses[":TIM:SCAL?"] = "+4.00000000E-07";
        // An empty column means that the script has no reply for the query, which is not the same
        // as a reply with no text.
        if (!preambule.isEmpty()) tvc.reponses[":WAV:PRE?"] = preambule;
        if (bloc) tvc.octets[":WAV:DATA?"] = Bloc(Octets(4));
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleKeysight());
        Lecture l;
        QCOMPARE(TexteErreur([&] { l.lit(s, 1); }), message);
        QCOMPARE(l.v.valeur[0], sentinelle);
    }

    // The :WAV:PRE? replies of a DSO-X 2022A: "+0" alone at times, once its
    // acquisition is complete (its owner's report, ngscopeclient/scopehal
    // pull request 1015, "Fixes for Agilent DSO-X 2022A": "my scope replies
    // with `+0` in response to `:WAV:PRE?`"), then the whole preamble (in
    // the guide's return format). An empty message: the read succeeds.
    void preambuleIncomplet_data() {
        // The successive replies to :WAV:PRE?, one for each query, in order. When they run out the
        // query gets no answer.
        QTest::addColumn<QStringList>("preambules");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("ecrits");
        // The commands sent in all the cases, up to the first preamble query. What follows shows
        // whether the read tried again, went on to the data or stopped.
        const QStringList lecture{":CHAN1:SCAL?", ":TIM:SCAL?", ":WAV:SOUR CHAN1", ":WAV:PRE?"};
        QTest::newRow("+0 puis le préambule")
            << QStringList{"+0", Preambule(0, 4)} << ""
            << lecture + QStringList{"*CLS", ":WAV:PRE?", ":WAV:DATA?"};
        // There is one retry and no more, and the data is not asked for, since it could not be
        // scaled without a preamble.
        QTest::newRow("+0 deux fois")
            << QStringList{"+0", "+0"}
            << "Lecture de CH1 impossible : préambule de la courbe incomplet même après *CLS "
               "(« +0 », 1 champ au lieu de 10)."
            << lecture + QStringList{"*CLS", ":WAV:PRE?"};
        // The second query gets nothing at all, so the message speaks of a missing preamble and
        // not of an incomplete one.
        QTest::newRow("+0 puis rien")
            << QStringList{"+0"}
            << "Lecture de CH1 impossible : l'oscilloscope n'a pas envoyé le préambule de la "
               "courbe."
            << lecture + QStringList{"*CLS", ":WAV:PRE?"};
        // A whole preamble is asked once.
        QTest::newRow("préambule entier")
            << QStringList{Preambule(0, 4)} << "" << lecture + QStringList{":WAV:DATA?"};
    }
    void preambuleIncomplet() {
        QFETCH(QStringList, preambules);
        QFETCH(QString, message);
        QFETCH(QStringList, ecrits);
        TJournalTest j;
        TTvcScript tvc;
        tvc.reponses[":CHAN1:SCAL?"] = "+1.00000000E+00";
        // The four points 1 us apart span the 10 divisions at 0.4 us/div.
        tvc.reponses[":TIM:SCAL?"] = "+4.00000000E-07";
        tvc.suites[":WAV:PRE?"] = preambules;
        tvc.octets[":WAV:DATA?"] = Bloc(Octets(4));
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleKeysight());
        Lecture l;
        if (message.isEmpty()) {
            l.lit(s, 1);
            QCOMPARE(l.n, 4);
            // The first byte of Octets is 28, 100 steps below the reference: -4 V.
            QCOMPARE(l.v.valeur[0], (28 - 128) * 0.04);
        } else {
            QCOMPARE(TexteErreur([&] { l.lit(s, 1); }), message);
            QCOMPARE(l.v.valeur[0], sentinelle);
        }
        // Checked after success and failure alike, so that a failed read which sent one command
        // too many is found as well.
        QCOMPARE(tvc.ecrits, ecrits);
    }

    void miseEnPlace() {
        TJournalTest j;
        TTvcScript tvc;
        TSessionInstrument s(tvc, j.journal);
        // The family comes first, because the commands that MiseEnPlace sends are the family's
        // own.
        s.FixeFamille(FamilleKeysight());
        s.MiseEnPlace();
        // Two of these settings are needed by the conversion, which refuses a format other than 0
        // and reads the bytes as unsigned. The other two ask for the largest record, and the scope
        // may give fewer points than asked.
        QCOMPARE(tvc.ecrits, (QStringList{":WAV:FORM BYTE", ":WAV:UNS ON", ":WAV:POIN:MODE MAX", ":WAV:POIN 5000"}));
        // On the model: what the parsers expect.
        Banc k(QStringLiteral("DSOX1102G"));
        // Banc has already run MiseEnPlace, so these queries show what the model made of the four
        // commands.
        QCOMPARE(k.s->GetString(QStringLiteral(":WAV:FORM?")), QStringLiteral("BYTE"));
        QCOMPARE(k.s->GetString(QStringLiteral(":WAV:UNS?")), QStringLiteral("1"));
        QCOMPARE(k.s->GetString(QStringLiteral(":WAV:POIN:MODE?")), QStringLiteral("MAX"));
        // 5000 asked, the model's whole record given.
        QCOMPARE(k.s->GetString(QStringLiteral(":WAV:POIN?")), QStringLiteral("+2500"));
    }
};

QTEST_GUILESS_MAIN(TestFamilleKeysight)
#include "test_famillekeysight.moc"
