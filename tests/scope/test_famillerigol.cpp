// The Rigol DS1000Z / MSO1000Z family: its reply parsers against the replies
// quoted from Rigol's "MSO1000Z/DS1000Z Series Programming Guide" and
// against the simulated DS1054Z, every bad reply with its whole message,
// then the family on the simulated scope compared with the TDS path on the
// same signal (curves, the 13 measurements), single acquisitions, the
// sweep's settings, and the channel pair of a four-channel scope.

#include "data/erreurs.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "scope/famillerigol.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"
#include "support/texteerreur.h"
#include "support/tvcscript.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <memory>

// Checks the replies and commands of one oscilloscope family at two levels: reply parsers called
// directly on literal text, and whole session reads that go through a transport. Qt Test pairs
// each `_data` slot, which fills a table, with the slot of the same name, which runs once per row
// and takes its columns with QFETCH. Session tests build a TBanc (simulated scope) or a TScript
// (canned replies), settle the signal or the replies, then read into a Lecture prefilled with a
// sentinel, so that a failed read can be shown to have stored no sample. Refusals are compared as
// full message text through TexteErreur. This declaration lets a TPreambuleRigol travel in a table
// column.
Q_DECLARE_METATYPE(TPreambuleRigol)

namespace {

// Serves two purposes: TScript gives it as the reply to *IDN?, and the test `identifie` demands
// the same text from the simulated DS1054Z. The fields are separated by commas, the maker first
// and the model second.
const QString IdentiteDS1054Z =
    QStringLiteral("RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4");

// Rigol MSO1000Z/DS1000Z Programming Guide, :WAVeform:PREamble?, example:
// "/*The query returns 0,2,6000000,1,1.000000e-09,-3.000000e-03,0,4.132813e-01,0,122*/".
const QString PreambuleGuide =
    QStringLiteral("0,2,6000000,1,1.000000e-09,-3.000000e-03,0,4.132813e-01,0,122");
// DS1000Z Programming Guide (earlier edition), :WAVeform:PREamble?, example:
// "/*The query returns 0,2,600,2,0.000000,-0.000006,0,0.008000,50,127*/".
const QString PreambuleGuideAncien =
    QStringLiteral("0,2,600,2,0.000000,-0.000006,0,0.008000,50,127");

// `n` bytes going through all 256 values from `premier`. The guide's figure
// of :WAVeform:DATA? shows 8E as the first data byte after "#9000001200".
QByteArray Motif(int n, int premier) {
    QByteArray b;
    // The mask wraps past 255: from 0x8E (142), byte 113 is FF and byte 114 is 00. Any run of 256
    // bytes or more thus holds both the lowest and the highest level.
    for (int i = 0; i < n; ++i)
        b += static_cast<char>((premier + i) & 0xFF);
    return b;
}

// The block of the guide's form: "#9" and nine digits, the bytes, LF.
QByteArray Bloc(const QByteArray& donnees, const QByteArray& fin = "\n") {
    // 1200 bytes give "#9000001200", a header of 11 characters; tests that cut a block count from
    // there. `fin` is replaced to try CR LF, padding bytes or no line end at all.
    return "#9" + QByteArray::number(donnees.size()).rightJustified(9, '0') + donnees + fin;
}

// The preamble of the guide's example as a NORMal BYTE curve of `points`.
TPreambuleRigol PreambuleOctets(int points) {
    // `moyennes`, `xReference` and `yOrigine` keep the defaults of TPreambuleRigol, and the curve
    // tests count on 0 for the last two. The type is 0 (NORMal) here, while the guide's reply has
    // 2 (RAW).
    TPreambuleRigol p;
    p.format = 0;
    p.type = 0;
    p.points = points;
    p.xIncrement = 1e-9;
    p.xOrigine = -3e-3;
    p.yIncrement = 0.4132813;
    p.yReference = 122;
    return p;
}

// A number's form: each digit as 'd', sign dropped ("-3.000000e-03" gives
// "d.dddddde-dd").
QString Forme(QString texte) {
    // The leading sign alone goes; the sign of the exponent stays part of the form. "4.132813e-01"
    // and "-3.000000e-03" therefore match, whereas "1e-06" gives "de-dd" and does not.
    if (texte.startsWith(QChar('-'))) texte.remove(0, 1);
    return texte.replace(QRegularExpression(QStringLiteral("[0-9]")), QStringLiteral("d"));
}

// Two NaN count as equal, one NaN against a number does not. The tolerance is absolute: callers
// that want a relative one multiply it by the expected size themselves. A test that must exclude
// NaN has to check for it first, since a pair of NaN passes here.
bool Proche(double a, double b, double tolerance) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::fabs(a - b) <= tolerance;
}

// 7.25 has an exact binary form, so comparing it with == or != needs no tolerance. A curve that
// really contained this value would be taken for an untouched cell.
const double Sentinelle = 7.25;

// Holds what one LitVoie call fills in. The count starts at -99, which no read returns, so that a
// count of 0 after a failure proves that the session set it.
struct Lecture {
    VecteurOsc valeur, valeurT;
    double mini = Sentinelle, maxi = Sentinelle, xInc = Sentinelle;
    int nbrePoints = -99;
    // The vectors have no initialiser of their own, so they are filled here over their whole
    // length; `intacte` and the checks just past the last point depend on it.
    Lecture() {
        valeur.fill(Sentinelle);
        valeurT.fill(Sentinelle);
    }
    // `voie` is the session's channel, 1 or 2, whatever channel of the scope stands behind it. A
    // second call writes over the first result without putting the sentinel back, so a test that
    // checks `intacte` after a successful read needs a new Lecture.
    void lit(TSessionInstrument& s, int voie) {
        s.LitVoie(voie, valeur, valeurT, mini, maxi, nbrePoints, xInc);
    }
    // No sample stored: the vectors still hold the sentinel.
    bool intacte() const {
        // Both vectors are scanned to TailleVecteur, not to the number of points, so a write
        // anywhere in them is seen.
        for (int i = 0; i < TailleVecteur; ++i)
            if (valeur[i] != Sentinelle || valeurT[i] != Sentinelle) return false;
        return true;
    }
};

// A simulated scope of model `modele` behind a session, identified and set up.
struct TBanc {
    // Shared with the transport, so a test can change the signal, hide a channel or plant a fault
    // while the session is in use, and look at the model's state after a command.
    std::shared_ptr<TOscilloSimule> sim = std::make_shared<TOscilloSimule>();
    TTvc tvc;
    TJournalTest journal;
    // Built from `tvc` and `journal`, so it has to stay declared after them: members are
    // constructed in the order of declaration and destroyed in the reverse order.
    TSessionInstrument s{tvc, journal.journal};

    // `delaiMs` goes into the transport's configuration as its delay. Nothing is sent to the scope
    // here: a test may still set up the model before it calls `ouvre`.
    explicit TBanc(const QString& modele, int delaiMs = 2000) : tvc(Config(delaiMs)) {
        sim->SetModele(modele);
        // Gives the transport the very model held in `sim`; the descriptor below then names it by
        // a SIM0 address, for instance "SIM0::DS1054Z::INSTR".
        tvc.EnregistreGenre(GenreSimulateur(sim));
        tvc.Descriptor(QStringLiteral("SIM0::%1::INSTR").arg(modele));
    }
    // Static because it runs in the initialiser list, before the members exist. Fields other than
    // the delay keep their defaults.
    static TConfigControle Config(int delaiMs) {
        TConfigControle c;
        c.delaiMs = delaiMs;
        return c;
    }
    // The order matters: the identity decides the session's family, and the set-up commands depend
    // on that family.
    void ouvre() {
        s.Identifie();
        s.MiseEnPlace();
    }
    // The same signal and settings on both channels of two benches.
    void regle(double vdiv1, double vdiv2, double pos1, double pos2, double sdiv) {
        // A 1 kHz sine, so 1 ms per period. The volts per division and the vertical position,
        // counted in divisions, are set for each channel, while the time base is common to both.
        sim->SetForme(foSinus);
        sim->SetFrequence(1000);
        sim->SetAmplitude(1.5);
        sim->SetVoltsParDivision(1, vdiv1);
        sim->SetVoltsParDivision(2, vdiv2);
        sim->SetPositionVerticale(1, pos1);
        sim->SetPositionVerticale(2, pos2);
        sim->SetSecondesParDivision(sdiv);
    }
    // The reply of the simulated scope to a query, straight from the model.
    QString reponse(const QString& requete) {
        // Goes round the transport and the session, so the query leaves no trace in the journal.
        // No reply gives an empty string, which then fails the caller's comparison.
        sim->Ecrit(requete);
        return sim->Lit().value_or(QString());
    }
};

// A scripted Rigol scope: identity, and what LitVoie reads of channel `voie`.
struct TScript {
    TTvcScript tvc;
    TJournalTest journal;
    // Same dependence on the declaration order as in TBanc: the transport and the journal come
    // first.
    TSessionInstrument s{tvc, journal.journal};

    // The reply to *IDN? must be in the script before Identifie asks for it. MiseEnPlace is not
    // called, so at the start of a test the identity query is all that has been written, which
    // `paireAutre` relies on when it drops the first entry.
    TScript() {
        tvc.reponses[QStringLiteral("*IDN?")] = IdentiteDS1054Z;
        s.Identifie();
    }
    // `voie` is the scope's own channel number here, unlike in Lecture::lit: `paireAutre` scripts
    // channel 3 and then reads the session's channel 1. A second call replaces the replies of the
    // first.
    void courbe(int voie, const QString& preambule, const QByteArray& donnees) {
        // With 1 V per division the limits of the read are -5 V and +5 V.
        tvc.reponses[QStringLiteral(":CHAN%1:SCAL?").arg(voie)] = QStringLiteral("1.000000e+00");
        // A null preamble adds no entry, so the query goes unanswered; an empty but non-null text
        // would be stored as an empty reply. The rows that test a missing preamble rely on the
        // difference.
        if (!preambule.isNull()) tvc.reponses[QStringLiteral(":WAV:PRE?")] = preambule;
        tvc.octets[QStringLiteral(":WAV:DATA?")] = donnees;
        // The time base whose 12 divisions the curve spans (points x
        // xincrement); 1 us/div when the preamble does not tell.
        const QStringList items = preambule.split(QChar(','));
        // A preamble without exactly ten items, such as "0,0,4", falls back to 0 and hence to the
        // default time base. The bad preamble is then what the read reports, not the time base.
        const double points = items.size() == 10 ? items[2].toDouble() : 0;
        const double xinc = items.size() == 10 ? items[4].toDouble() : 0;
        // Makes short curves fill the screen, which LitVoie checks. 4 points at 1 us give 4e-6 /
        // 12 = 3.333333e-07 s/div, so the 4 points span 12 divisions; with a fixed 1 us/div they
        // would span 4 and be refused.
        tvc.reponses[QStringLiteral(":TIM:MAIN:SCAL?")] =
            points > 0 && xinc > 0 ? QString::number(points * xinc / 12, 'e', 6)
                                   : QStringLiteral("1.000000e-06");
    }
};

} // namespace

// No scope is kept as a member: each test that needs one builds its own TBanc or TScript, so a
// fault, a hidden channel or a changed setting cannot leak from one row into the next.
class TestFamilleRigol : public QObject {
    Q_OBJECT
private slots:
    // Qt Test knows this name and calls it after each row. It puts the decimal separator back to a
    // point, so that no test inherits another one.
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    // --- The preamble -----------------------------------------------------

    void preambule_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<TPreambuleRigol>("attendu");
        // The assignments follow the order of the reply: format, type, points, count (here
        // `moyennes`), then increment, origin and reference for x, and the same three for y.
        TPreambuleRigol guide;
        guide.format = 0;
        guide.type = 2;
        // Far more than the 5001 samples of a vector, yet the parser accepts it: the limit on the
        // points is CourbeRigol's concern, tested with the same number in `courbeErreur`.
        guide.points = 6000000;
        guide.moyennes = 1;
        guide.xIncrement = 1e-9;
        guide.xOrigine = -3e-3;
        guide.xReference = 0;
        guide.yIncrement = 0.4132813;
        guide.yOrigine = 0;
        guide.yReference = 122;
        QTest::newRow("guide MSO1000Z/DS1000Z") << PreambuleGuide << guide;
        // `xReference` is not set, so this row also expects a default of 0 in TPreambuleRigol. The
        // non-zero `yOrigine` of 50 would show up a swap of the last two items.
        TPreambuleRigol ancien;
        ancien.format = 0;
        ancien.type = 2;
        ancien.points = 600;
        ancien.moyennes = 2;
        ancien.xIncrement = 0; // the guide's "0.000000": accepted, positive or zero
        ancien.xOrigine = -0.000006;
        ancien.yIncrement = 0.008;
        ancien.yOrigine = 50;
        ancien.yReference = 127;
        QTest::newRow("guide DS1000Z, réels à six décimales") << PreambuleGuideAncien << ancien;
        TPreambuleRigol un = guide;
        un.points = 1;
        QTest::newRow("1 point, le minimum")
            << QStringLiteral("0,2,1,1,1.000000e-09,-3.000000e-03,0,4.132813e-01,0,122") << un;
        // Blanks before an item and a CR LF after the last one are dropped before the conversion,
        // so the result must equal that of the plain reply.
        QTest::newRow("blancs et fin de ligne")
            << QStringLiteral(" 0, 2,6000000,1,1.000000e-09,-3.000000e-03,0,4.132813e-01,0,122\r\n")
            << guide;
    }
    void preambule() {
        QFETCH(QString, reponse);
        QFETCH(TPreambuleRigol, attendu);
        const TPreambuleRigol p = LitPreambuleRigol(reponse);
        // Compared field by field so that a failure names the field at fault.
        QCOMPARE(p.format, attendu.format);
        QCOMPARE(p.type, attendu.type);
        QCOMPARE(p.points, attendu.points);
        QCOMPARE(p.moyennes, attendu.moyennes);
        // QCOMPARE on doubles allows a relative difference of about 1e-12. Against 0, as for the
        // older guide's increment, it demands exactly 0.
        QCOMPARE(p.xIncrement, attendu.xIncrement);
        QCOMPARE(p.xOrigine, attendu.xOrigine);
        QCOMPARE(p.xReference, attendu.xReference);
        QCOMPARE(p.yIncrement, attendu.yIncrement);
        QCOMPARE(p.yOrigine, attendu.yOrigine);
        QCOMPARE(p.yReference, attendu.yReference);
    }

    // The simulated DS1054Z's preamble has the guide's form, item by item,
    // and describes its settings.
    void preambuleSimule_data() {
        QTest::addColumn<double>("voltsDiv");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("secondesDiv");
        QTest::newRow("1 V, centre, 250 µs") << 1.0 << 0.0 << 250e-6;
        QTest::newRow("0,2 V, +1 div, 1 ms") << 0.2 << 1.0 << 1e-3;
        QTest::newRow("5 V, -2 div, 10 µs") << 5.0 << -2.0 << 10e-6;
    }
    void preambuleSimule() {
        QFETCH(double, voltsDiv);
        QFETCH(double, position);
        QFETCH(double, secondesDiv);
        // The bench is not opened: the session would send its own set-up, while this test sends
        // the :WAV: settings itself and questions the model directly.
        TBanc b(QStringLiteral("DS1054Z"));
        b.sim->SetVoltsParDivision(1, voltsDiv);
        b.sim->SetPositionVerticale(1, position);
        b.sim->SetSecondesParDivision(secondesDiv);
        b.sim->Ecrit(QStringLiteral(":WAV:SOUR CHAN1;:WAV:MODE NORM;:WAV:FORM BYTE"));
        const QString texte = b.reponse(QStringLiteral(":WAV:PRE?"));
        const QStringList items = texte.split(QChar(','));
        const QStringList guide = PreambuleGuide.split(QChar(','));
        // Must come before the loops, which index items 0 to 9: a failed QCOMPARE leaves the test,
        // so a shorter reply is never indexed past its end.
        QCOMPARE(items.size(), guide.size());
        // Reals as in the guide ("1.000000e-09"), integers as integers.
        for (const int k : {4, 5, 7})
            QCOMPARE(Forme(items[k]), Forme(guide[k]));
        // The sign is allowed because yorigin goes negative with a trace below the centre, as in
        // the row at -2 divisions.
        for (const int k : {0, 1, 2, 3, 6, 8, 9})
            QVERIFY2(QRegularExpression(QStringLiteral("^-?[0-9]+$")).match(items[k]).hasMatch(),
                     qPrintable(items[k]));
        const TPreambuleRigol p = LitPreambuleRigol(texte);
        QCOMPARE(p.format, 0);
        QCOMPARE(p.type, 0);
        // A NORMal read: the screen's 1200 points over its 12 divisions.
        QCOMPARE(p.points, 1200);
        // 1200 points over 12 divisions make 100 points per division: at 250 us/div the step is
        // 2.5 us.
        QVERIFY(Proche(p.xIncrement, secondesDiv / 100, 1e-6 * p.xIncrement));
        // The origin must be the model's own time for its first sample, which ties the preamble to
        // the curve it describes.
        QVERIFY(Proche(p.xOrigine, b.sim->TempsEchantillon(0), 1e-6 * std::fabs(p.xOrigine)));
        QVERIFY(Proche(p.yIncrement, voltsDiv / TOscilloSimule::NiveauxParDivision, 1e-9));
        // yorigin counts levels, not volts or divisions: the position in divisions times the
        // levels in one division, with the sign of the position.
        QCOMPARE(p.yOrigine, position * TOscilloSimule::NiveauxParDivision);
    }

    void preambuleErreur_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        // Nine valid items, the last one missing. Adding ",127" would complete it, so the rows
        // built from it are wrong by their number of items alone.
        const QString neuf = QStringLiteral("0,0,1200,1,1.0e-06,-6.0e-04,0,4.0e-02,0");
        QTest::newRow("vide") << QString()
                              << QStringLiteral("Préambule de courbe vide : l'oscilloscope n'a "
                                                "rien envoyé.");
        QTest::newRow("blancs seuls") << QStringLiteral(" \r\n")
                                      << QStringLiteral("Préambule de courbe vide : "
                                                        "l'oscilloscope n'a rien envoyé.");
        QTest::newRow("9 éléments")
            << neuf
            << QStringLiteral("Préambule de courbe de 9 éléments au lieu de 10 : « %1 ».")
                   .arg(neuf);
        QTest::newRow("11 éléments")
            << neuf + QStringLiteral(",127,5")
            << QStringLiteral("Préambule de courbe de 11 éléments au lieu de 10 : « %1,127,5 ».")
                   .arg(neuf);
        // A final comma opens an empty eleventh item, which is counted rather than ignored.
        QTest::newRow("virgule finale")
            << neuf + QStringLiteral(",127,")
            << QStringLiteral("Préambule de courbe de 11 éléments au lieu de 10 : « %1,127, ».")
                   .arg(neuf);
        // A long reply is quoted up to 60 characters and then an ellipsis, so that noise on the
        // line cannot swamp the message. The row also holds the singular "1 élément".
        QTest::newRow("un seul élément, montré coupé")
            << QString(100, QChar('x'))
            << QStringLiteral("Préambule de courbe de 1 élément au lieu de 10 : « %1… ».")
                   .arg(QString(60, QChar('x')));
        QTest::newRow("points illisibles")
            << QStringLiteral("0,0,12x0,1,1.0e-06,-6.0e-04,0,4.0e-02,0,127")
            << QStringLiteral("Préambule de courbe illisible : <points> vaut « 12x0 », qui n'est "
                              "pas un entier.");
        // Above the largest 32-bit integer, 2147483647. The item is refused as it stands and not
        // wrapped to some other number of points.
        QTest::newRow("points au-delà d'un entier")
            << QStringLiteral("0,0,99999999999,1,1.0e-06,-6.0e-04,0,4.0e-02,0,127")
            << QStringLiteral("Préambule de courbe illisible : <points> vaut « 99999999999 », qui "
                              "n'est pas un entier.");
        // An integer item has to be written as one: "0.0" is refused although its value is a valid
        // format.
        QTest::newRow("format réel")
            << QStringLiteral("0.0,0,1200,1,1.0e-06,-6.0e-04,0,4.0e-02,0,127")
            << QStringLiteral("Préambule de courbe illisible : <format> vaut « 0.0 », qui n'est "
                              "pas un entier.");
        QTest::newRow("xincrement illisible")
            << QStringLiteral("0,0,1200,1,abc,-6.0e-04,0,4.0e-02,0,127")
            << QStringLiteral("Préambule de courbe illisible : <xincrement> vaut « abc », qui "
                              "n'est pas un nombre fini.");
        // The whole item must convert. Stopping at the first foreign character would turn
        // "4;0e-02" into 4, a step a hundred times too large.
        QTest::newRow("point-virgule dans un réel")
            << QStringLiteral("0,0,1200,1,1.0e-06,-6.0e-04,0,4;0e-02,0,127")
            << QStringLiteral("Préambule de courbe illisible : <yincrement> vaut « 4;0e-02 », qui "
                              "n'est pas un nombre fini.");
        // A number conversion may accept "inf", so finiteness is a condition of its own; an
        // infinite reference would make each sample infinite.
        QTest::newRow("yreference infinie")
            << QStringLiteral("0,0,1200,1,1.0e-06,-6.0e-04,0,4.0e-02,0,inf")
            << QStringLiteral("Préambule de courbe illisible : <yreference> vaut « inf », qui "
                              "n'est pas un nombre fini.");
        // 1e400 is well formed but beyond a double, whose limit is about 1.8e308; it gets the same
        // message as text that is not a number.
        QTest::newRow("yorigin hors des réels")
            << QStringLiteral("0,0,1200,1,1.0e-06,-6.0e-04,0,4.0e-02,1e400,127")
            << QStringLiteral("Préambule de courbe illisible : <yorigin> vaut « 1e400 », qui "
                              "n'est pas un nombre fini.");
        // Bounds: format and type 0..2, points and count from 1.
        QTest::newRow("format 3, juste au-delà")
            << QStringLiteral("3,0,1200,1,1.0e-06,-6.0e-04,0,4.0e-02,0,127")
            << QStringLiteral("Préambule de courbe incorrect : <format> vaut 3, hors de 0 (BYTE), "
                              "1 (WORD) et 2 (ASC).");
        QTest::newRow("type -1")
            << QStringLiteral("0,-1,1200,1,1.0e-06,-6.0e-04,0,4.0e-02,0,127")
            << QStringLiteral("Préambule de courbe incorrect : <type> vaut -1, hors de 0 (NORMal), "
                              "1 (MAXimum) et 2 (RAW).");
        // Zero is readable, hence the word "incorrect" where the rows above have "illisible": the
        // conversion comes first, the range check after it.
        QTest::newRow("0 point, juste en deçà")
            << QStringLiteral("0,0,0,1,1.0e-06,-6.0e-04,0,4.0e-02,0,127")
            << QStringLiteral("Préambule de courbe incorrect : <points> vaut 0, au moins 1 "
                              "attendu.");
        QTest::newRow("count 0")
            << QStringLiteral("0,0,1200,0,1.0e-06,-6.0e-04,0,4.0e-02,0,127")
            << QStringLiteral("Préambule de courbe incorrect : <count> vaut 0, au moins 1 "
                              "attendu.");
        // Zero passes and a negative step does not. The message shows the converted value,
        // "-1e-06", not the text "-1.0e-06" that was received.
        QTest::newRow("xincrement négatif")
            << QStringLiteral("0,0,1200,1,-1.0e-06,-6.0e-04,0,4.0e-02,0,127")
            << QStringLiteral("Préambule de courbe incorrect : <xincrement> vaut -1e-06, positif "
                              "ou nul attendu.");
    }
    void preambuleErreur() {
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        // TexteErreur runs the lambda and gives back the text of the error it throws, so a parser
        // that accepted the reply would fail the comparison too.
        QCOMPARE(TexteErreur([&] { LitPreambuleRigol(reponse); }), message);
    }

    // --- The curve --------------------------------------------------------

    void courbe_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<int>("points");
        QTest::addColumn<QByteArray>("donnees");
        // Guide, :WAVeform:DATA?: "#9000001200", 1200 bytes from 8E, LF.
        QTest::newRow("guide, 1200 points") << Bloc(Motif(1200, 0x8E)) << 1200 << Motif(1200, 0x8E);
        // The shortest curve, and its byte 00 is the lowest level: it must count as a sample, not
        // as the end of a string.
        QTest::newRow("1 point") << Bloc(Motif(1, 0x00)) << 1 << Motif(1, 0x00);
        // TailleVecteur points fill the vectors to their last cell, so there is no cell beyond to
        // check in this row.
        QTest::newRow("5001 points, le maximum")
            << Bloc(Motif(TailleVecteur, 0x10)) << TailleVecteur << Motif(TailleVecteur, 0x10);
        QTest::newRow("CR LF toléré") << Bloc(Motif(300, 0xF0), "\r\n") << 300 << Motif(300, 0xF0);
        // The length in the header marks the end of the data, not a search for LF or "#". The
        // explicit size of 6 keeps the NUL, at which a plain C string would stop.
        QTest::newRow("octets # et LF dans les données")
            << Bloc(QByteArray("#\n\r\0#9", 6)) << 6 << QByteArray("#\n\r\0#9", 6);
        // A padding byte after the LF, as DS1000Z units send at times (the
        // issue's captures of :WAV:DATA? replies): the reply's, not an error.
        QTest::newRow("octet de bourrage après LF")
            << Bloc(Motif(1200, 0x8E), QByteArray("\n\0", 2)) << 1200 << Motif(1200, 0x8E);
        // The value of the padding byte does not matter: 00 in the row above, FF here.
        QTest::newRow("octet de bourrage après CR LF")
            << Bloc(Motif(4, 0x80), QByteArray("\r\n\xFF", 3)) << 4 << Motif(4, 0x80);
    }
    void courbe() {
        QFETCH(QByteArray, reponse);
        QFETCH(int, points);
        QFETCH(QByteArray, donnees);
        const TPreambuleRigol p = PreambuleOctets(points);
        Lecture l;
        // The return value is the number of samples stored, equal to the points of the preamble.
        QCOMPARE(CourbeRigol(reponse, p, l.valeur, l.valeurT), points);
        for (int i = 0; i < points; ++i) {
            // `char` may be signed: without the cast, 8E would read as -114 instead of 142 and the
            // expected voltage would be wrong.
            const int octet = static_cast<unsigned char>(donnees[i]);
            // Volts are (byte - yorigin - yreference) x yincrement; the 0.0 stands for the yorigin
            // that PreambuleOctets leaves at its default.
            QCOMPARE(l.valeur[i], (octet - 0.0 - 122.0) * 0.4132813);
            QCOMPARE(l.valeurT[i], i * 1e-9 - 3e-3);
        }
        // Beyond the curve nothing is written.
        if (points < TailleVecteur) {
            // One cell past the end is enough to catch a loop that runs one sample too far.
            QCOMPARE(l.valeur[points], Sentinelle);
            QCOMPARE(l.valeurT[points], Sentinelle);
        }
    }

    // The guide's first sample, worked by hand: byte 8E (142), yorigin 0,
    // yreference 122, yincrement 0.4132813: 20 x 0.4132813 V at -3 ms; the
    // sample 114 is byte 00: -122 x 0.4132813 V; xreference 10 moves the
    // times by 10 increments.
    void courbeCalculeeAMain() {
        TPreambuleRigol p = PreambuleOctets(1200);
        Lecture l;
        CourbeRigol(Bloc(Motif(1200, 0x8E)), p, l.valeur, l.valeurT);
        QVERIFY(Proche(l.valeur[0], 8.265626, 1e-9));
        QVERIFY(Proche(l.valeurT[0], -0.003, 1e-15));
        QVERIFY(Proche(l.valeur[114], -50.4203186, 1e-9));
        // The last sample is 1199 steps of 1 ns after the first: -0.003 + 0.000001199 s.
        QVERIFY(Proche(l.valeurT[1199], -0.002998801, 1e-15));
        p.xReference = 10;
        // The origin is subtracted, so -20 raises the trace: 142 + 20 - 122 = 40 levels. A sign
        // error would give 0 here.
        p.yOrigine = -20;
        CourbeRigol(Bloc(Motif(1200, 0x8E)), p, l.valeur, l.valeurT);
        QVERIFY(Proche(l.valeur[0], 40 * 0.4132813, 1e-9));
        // With a reference of 10, sample 10 is the one that falls on xorigin: (10 - 10) x 1 ns - 3
        // ms.
        QVERIFY(Proche(l.valeurT[10], -0.003, 1e-15));
    }

    void courbeErreur_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("message");
        QTest::newRow("réponse vide")
            << QByteArray() << 1200 << 0
            << QStringLiteral("Bloc binaire absent : pas de « # » à la position 0 de la réponse de "
                              "0 octet.");
        // The block must start at the first byte. The 26 bytes are 10 of prefix, 11 of header, 4
        // of data and the LF.
        QTest::newRow("en-tête devant le bloc")
            << ":WAV:DATA " + Bloc(Motif(4, 0)) << 4 << 0
            << QStringLiteral("Bloc binaire absent : pas de « # » à la position 0 de la réponse de "
                              "26 octets.");
        // 11 bytes of header and 600 of data are kept, so the message must count the data alone.
        QTest::newRow("bloc coupé")
            << Bloc(Motif(1200, 0x8E)).left(11 + 600) << 1200 << 0
            << QStringLiteral("Bloc binaire coupé : 1200 octets annoncés, 600 reçus.");
        // Cut before the length is known: 9 digits were promised by "#9" and 5 arrived, so the
        // message counts digits, not bytes.
        QTest::newRow("coupé dans la longueur")
            << QByteArray("#900000") << 1200 << 0
            << QStringLiteral("Bloc binaire coupé : longueur annoncée sur 9 chiffres, 5 reçus.");
        QTest::newRow("chiffres de longueur faux")
            << QByteArray("#9000001x00") + Motif(1200, 0) + "\n"
            << 1200 << 0
            << QStringLiteral("Bloc binaire incorrect : longueur « 000001x00 » annoncée sur 9 "
                              "chiffres, qui ne sont pas tous des chiffres.");
        // The data is complete, but without the LF nothing shows that the reply ended there, so it
        // is refused.
        QTest::newRow("sans fin de ligne")
            << Bloc(Motif(1200, 0x8E), QByteArray()) << 1200 << 0
            << QStringLiteral("Bloc binaire sans fin de ligne : la réponse s'arrête après 1200 "
                              "octets de données, sans « \\n ».");
        // One padding byte is taken; two are not padding.
        QTest::newRow("octets en trop")
            << Bloc(QByteArray("abcd"), "\nXY") << 4 << 0
            << QStringLiteral("Bloc binaire suivi d'octets en trop : 4 octets annoncés, puis 3 "
                              "octets (« \\x0AXY ») au lieu de la seule fin de ligne.");
        QTest::newRow("longueur indéfinie")
            << QByteArray("#0abcd\n") << 4 << 0
            << QStringLiteral("Bloc binaire de longueur indéfinie (« #0 ») : cet appareil doit "
                              "annoncer sa longueur (#1 à #9).");
        // The block itself is sound in this row and the next: it is the disagreement with the
        // preamble that is refused, one byte short or one byte over.
        QTest::newRow("moins d'octets que de points")
            << Bloc(Motif(1199, 0)) << 1200 << 0
            << QStringLiteral("Courbe de 1199 octets alors que le préambule annonce 1200 points.");
        QTest::newRow("plus d'octets que de points")
            << Bloc(Motif(1201, 0)) << 1200 << 0
            << QStringLiteral("Courbe de 1201 octets alors que le préambule annonce 1200 points.");
        QTest::newRow("bloc vide") << Bloc(QByteArray()) << 1 << 0
                                   << QStringLiteral("Courbe de 0 octet alors que le préambule "
                                                     "annonce 1 point.");
        // Bounds of the vectors: 5001 points, one more is refused.
        QTest::newRow("5002 points annoncés, juste au-delà")
            << Bloc(Motif(TailleVecteur + 1, 0)) << TailleVecteur + 1 << 0
            << QStringLiteral("Courbe de 5002 points annoncés par le préambule, au plus 5001.");
        // The block holds 10 bytes, yet the message speaks of the points: the preamble's limit is
        // checked before the block is compared with it.
        QTest::newRow("6 000 000 points du guide")
            << Bloc(Motif(10, 0)) << 6000000 << 0
            << QStringLiteral("Courbe de 6000000 points annoncés par le préambule, au plus 5001.");
        // The preamble is within bounds here, so it is the block's own limit that stops the 5002nd
        // byte.
        QTest::newRow("bloc de 5002 octets pour 5001 points")
            << Bloc(Motif(TailleVecteur + 1, 0)) << TailleVecteur << 0
            << QStringLiteral("Bloc binaire trop long : 5002 octets annoncés, au plus 5001 admis.");
        // Three bytes and an LF follow the announced 999999999. The answer is "too long", not
        // "cut": the limit is applied to the announced length before the bytes are counted.
        QTest::newRow("bloc de 999999999 octets annoncés")
            << QByteArray("#9999999999abc\n") << 1200 << 0
            << QStringLiteral("Bloc binaire trop long : 999999999 octets annoncés, au plus 5001 "
                              "admis.");
        // 8 bytes for 4 points, as two-byte samples would give. The format is refused first,
        // otherwise the message would be about 8 bytes against 4 points.
        QTest::newRow("format WORD")
            << Bloc(Motif(8, 0)) << 4 << 1
            << QStringLiteral("Courbe au format 1 (WORD) au lieu de BYTE (0) : le réglage "
                              ":WAV:FORM BYTE n'a pas été pris.");
        // The length is right, since "-1.0e+00,1" has 10 characters, so the format is the one
        // thing that can be refused before the points.
        QTest::newRow("format ASC")
            << QByteArray("#9000000010-1.0e+00,1\n") << 2 << 2
            << QStringLiteral("Courbe au format 2 (ASC) au lieu de BYTE (0) : le réglage "
                              ":WAV:FORM BYTE n'a pas été pris.");
    }
    void courbeErreur() {
        QFETCH(QByteArray, reponse);
        QFETCH(int, points);
        QFETCH(int, format);
        QFETCH(QString, message);
        TPreambuleRigol p = PreambuleOctets(points);
        // Set after PreambuleOctets, which writes 0 (BYTE).
        p.format = format;
        Lecture l;
        QCOMPARE(TexteErreur([&] { CourbeRigol(reponse, p, l.valeur, l.valeurT); }), message);
        // Never a wrong curve: nothing is written.
        QVERIFY(l.intacte());
    }

    // --- Measurements -----------------------------------------------------

    void mesure_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<double>("valeur");
        // NaN in the expected column means "the scope has no value", which is a result and not an
        // error.
        const double nan = std::nan("");
        QTest::newRow("scientifique") << QStringLiteral("1.000000e+03") << 1000.0;
        QTest::newRow("négatif") << QStringLiteral("-2.560000e-01") << -0.256;
        QTest::newRow("fin de ligne") << QStringLiteral("4.132813e-01\n") << 0.4132813;
        // The guide's invalid measurement, in both cases.
        QTest::newRow("9.9E37") << QStringLiteral("9.9E37") << nan;
        QTest::newRow("9.9e37") << QStringLiteral("9.9e37") << nan;
        // The test for "no value" is on the magnitude, so the negative form counts as well.
        QTest::newRow("-9.9E37") << QStringLiteral("-9.9E37") << nan;
        // Bound of "no value": 1e37 is a value, just above it is not.
        QTest::newRow("1e37, sur la borne") << QStringLiteral("1.000000e+37") << 1e37;
        QTest::newRow("1.000001e37, juste au-delà") << QStringLiteral("1.000001e+37") << nan;
    }
    void mesure() {
        QFETCH(QString, reponse);
        QFETCH(double, valeur);
        const double lu = LitMesureRigol(reponse);
        // NaN is unequal to itself, so it is tested apart; on a failure the message shows the
        // number that was read instead.
        if (std::isnan(valeur))
            QVERIFY2(std::isnan(lu), qPrintable(QString::number(lu)));
        else
            QCOMPARE(lu, valeur);
    }

    void mesureErreur_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        QTest::newRow("vide") << QString() << QStringLiteral("Mesure illisible : réponse vide.");
        QTest::newRow("étoiles") << QStringLiteral("****")
                                 << QStringLiteral("Mesure illisible : « **** » n'est pas un "
                                                   "nombre.");
        // A comma is refused even though it is a decimal separator in some languages: the scope
        // writes a point, and "1,5" must not be cut down to 1.
        QTest::newRow("virgule décimale") << QStringLiteral("1,5")
                                          << QStringLiteral("Mesure illisible : « 1,5 » n'est pas "
                                                            "un nombre.");
        // The word "nan" is an error, whereas 9.9E37 gives NaN. An unreadable reply thus stays
        // distinct from a measurement that the scope says it cannot make.
        QTest::newRow("nan") << QStringLiteral("nan")
                             << QStringLiteral("Mesure illisible : « nan » n'est pas un nombre.");
    }
    void mesureErreur() {
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        QCOMPARE(TexteErreur([&] { LitMesureRigol(reponse); }), message);
    }

    // Guide, :MEASure:ITEM, <item>: the catalogue's 13 types.
    void itemsMesure_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("item");
        QTest::newRow("FREQ") << "FREQ"
                              << "FREQuency";
        QTest::newRow("PERI") << "PERI"
                              << "PERiod";
        QTest::newRow("MEAN") << "MEAN"
                              << "VAVG";
        // The null string stands for the absence of an item: `itemsMesure` turns an empty optional
        // into it.
        QTest::newRow("CMEAN absente") << "CMEAN" << QString();
        QTest::newRow("PK2PK") << "PK2PK"
                               << "VPP";
        QTest::newRow("RMS") << "RMS"
                             << "VRMS";
        // RMS and CRMS must not be confused: VRMS covers the screen, PVRMS a period.
        QTest::newRow("CRMS") << "CRMS"
                              << "PVRMS";
        QTest::newRow("MINI") << "MINI"
                              << "VMIN";
        QTest::newRow("MAXI") << "MAXI"
                              << "VMAX";
        QTest::newRow("RISE") << "RISE"
                              << "RTIMe";
        QTest::newRow("FALL") << "FALL"
                              << "FTIMe";
        QTest::newRow("PWIDTH") << "PWIDTH"
                                << "PWIDth";
        QTest::newRow("NWIDTH") << "NWIDTH"
                                << "NWIDth";
    }
    void itemsMesure() {
        QFETCH(QString, nom);
        QFETCH(QString, item);
        const std::optional<TTypeMesure> type = TypeMesureNomme(nom);
        // Dereferencing an empty optional is undefined behaviour, so an unknown name has to stop
        // the test here.
        QVERIFY(type);
        QCOMPARE(ItemMesureRigol(*type).value_or(QString()), item);
    }

    // --- Identity ---------------------------------------------------------

    void identite_data() {
        QTest::addColumn<QString>("identite");
        QTest::addColumn<bool>("rigol");
        QTest::addColumn<QString>("modele");
        QTest::newRow("DS1054Z") << IdentiteDS1054Z << true << "DS1054Z";
        QTest::newRow("MSO1104Z") << "RIGOL TECHNOLOGIES,MSO1104Z,DS1ZA1234,00.04.04.SP4" << true
                                  << "MSO1104Z";
        // The model runs to the next comma, blanks included: "DS1104Z Plus" stays whole.
        QTest::newRow("DS1104Z Plus")
            << "RIGOL TECHNOLOGIES,DS1104Z Plus,DS1ZC2020,00.04.05.SP2" << true << "DS1104Z Plus";
        // The Z need not be the last letter: suffixes such as "-E" and "-S" are accepted.
        QTest::newRow("DS1202Z-E")
            << "RIGOL TECHNOLOGIES,DS1202Z-E,DS1ZE2301,00.06.02" << true << "DS1202Z-E";
        QTest::newRow("MSO1074Z-S")
            << "RIGOL TECHNOLOGIES,MSO1074Z-S,DS1ZB0001,00.04.04" << true << "MSO1074Z-S";
        // The same maker and a DS1 prefix, but no Z: the maker's name does not suffice, and
        // neither does the start of the model.
        QTest::newRow("Rigol DS1102E")
            << "Rigol Technologies,DS1102E,DS1EB1234,00.04.02" << false << QString();
        QTest::newRow("Rigol DS2072A")
            << "RIGOL TECHNOLOGIES,DS2072A,DS2D1234,00.03.05" << false << QString();
        QTest::newRow("Rigol MSO5074")
            << "RIGOL TECHNOLOGIES,MSO5074,MS5A1234,00.01.02" << false << QString();
        QTest::newRow("Rigol DS1204B")
            << "Rigol Technologies,DS1204B,DS1BA1234,00.02.06" << false << QString();
        QTest::newRow("Tektronix TDS")
            << "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11" << false << QString();
        QTest::newRow("Siglent") << "Siglent Technologies,SDS1202X-E,SDSMMEBX000001,8.2.6.1.37R9"
                                 << false << QString();
        // The reverse case: a model name of the family under another maker's name is refused.
        QTest::newRow("modèle Z d'un autre") << "ACME,DS1054Z,0,1" << false << QString();
        QTest::newRow("sans modèle") << "RIGOL TECHNOLOGIES" << false << QString();
        QTest::newRow("vide") << QString() << false << QString();
    }
    void identite() {
        QFETCH(QString, identite);
        QFETCH(bool, rigol);
        QFETCH(QString, modele);
        QCOMPARE(FamilleRigol().Reconnait(identite), rigol);
        // Exactly one family or none: the Rigol one only when it is a Z.
        const TFamilleScope* f = FamillePourIdentite(identite);
        // Addresses are compared, as each family is a single object. For other identities the
        // result may be another family or none; it just must not be this one.
        QCOMPARE(f == &FamilleRigol(), rigol);
        // The model is asked only of an identity that the family recognises.
        if (rigol) QCOMPARE(FamilleRigol().Modele(identite), modele);
    }

    // --- On the simulated DS1054Z -----------------------------------------

    void identifie() {
        TBanc b(QStringLiteral("DS1054Z"));
        QCOMPARE(b.s.Identifie(), IdentiteDS1054Z);
        QCOMPARE(&b.s.Famille(), &FamilleRigol());
        QCOMPARE(b.s.Famille().Code(), QStringLiteral("RIGOL"));
        QCOMPARE(b.s.Famille().Nom(), QStringLiteral("Rigol DS1000Z/MSO1000Z"));
        QCOMPARE(b.s.Famille().Modele(IdentiteDS1054Z), QStringLiteral("DS1054Z"));
        // The TDS path counts 10. This number enters the time step when the preamble has none, and
        // the check that a curve covers the screen.
        QCOMPARE(b.s.Famille().DivisionsHorizontales(), 12);
        // The set-up asks for what the parsers read.
        b.s.MiseEnPlace();
        QCOMPARE(b.reponse(QStringLiteral(":WAV:MODE?")), QStringLiteral("NORM"));
        QCOMPARE(b.reponse(QStringLiteral(":WAV:FORM?")), QStringLiteral("BYTE"));
    }

    // Both channels read by the Rigol family give the TDS path's volts
    // within one vertical step, and times from the trigger.
    void litVoieCommeTDS_data() {
        QTest::addColumn<double>("vdiv1");
        QTest::addColumn<double>("vdiv2");
        QTest::addColumn<double>("pos1");
        QTest::addColumn<double>("pos2");
        QTest::addColumn<double>("sdiv");
        QTest::newRow("1 V et 0,5 V, centrées") << 1.0 << 0.5 << 0.0 << 0.0 << 250e-6;
        QTest::newRow("0,5 V et 1 V, +1 et -2 div") << 0.5 << 1.0 << 1.0 << -2.0 << 500e-6;
        QTest::newRow("2 V et 0,2 V, -0,4 et +0,52 div") << 2.0 << 0.2 << -0.4 << 0.52 << 100e-6;
    }
    void litVoieCommeTDS() {
        QFETCH(double, vdiv1);
        QFETCH(double, vdiv2);
        QFETCH(double, pos1);
        QFETCH(double, pos2);
        QFETCH(double, sdiv);
        // Two separate models with the same settings; the signal is set before `ouvre`, so both
        // sessions start from the same state.
        TBanc rigol(QStringLiteral("DS1054Z"));
        TBanc tds(QStringLiteral("TDS2012"));
        for (TBanc* b : {&rigol, &tds}) {
            b->regle(vdiv1, vdiv2, pos1, pos2, sdiv);
            b->ouvre();
        }
        // Without this check, a wrong choice of family would compare the Rigol path with itself
        // and pass.
        QCOMPARE(&tds.s.Famille(), &FamilleTDS());
        for (const int voie : {1, 2}) {
            Lecture r, t;
            r.lit(rigol.s, voie);
            t.lit(tds.s, voie);
            const double vdiv = voie == 1 ? vdiv1 : vdiv2;
            // 1200 points over 12 divisions against the TDS's 2500 over 10:
            // every second Rigol sample i from 100 to 1098 is at the time of
            // the TDS's sample 1250 + 2.5 (i - 600), one division later on
            // the Rigol's axis, which starts a division earlier.
            QCOMPARE(r.nbrePoints, 1200);
            QCOMPARE(t.nbrePoints, 2500);
            // A division holds 100 Rigol samples and 250 TDS samples, hence a ratio of 2.5 between
            // the steps.
            QVERIFY(Proche(r.xInc, 2.5 * t.xInc, 1e-6 * t.xInc));
            // The limits are five divisions on either side of zero and do not follow the vertical
            // position.
            QCOMPARE(r.maxi, 5 * vdiv);
            QCOMPARE(r.mini, -5 * vdiv);
            QCOMPARE(r.maxi, t.maxi);
            QCOMPARE(r.mini, t.mini);
            int differents = 0;
            // Even samples only: 2.5 (i - 600) is whole when i is even, so no interpolation is
            // needed.
            for (int i = 100; i < 1100; i += 2) {
                // Multiplying before dividing keeps the integer result exact: i = 100 gives 1250 -
                // 1250 = 0 and i = 1098 gives 1250 + 1245 = 2495, both inside the 2500 samples.
                const int k = 1250 + (i - 600) * 5 / 2;
                QVERIFY2(Proche(r.valeur[i], t.valeur[k], vdiv / 25),
                         qPrintable(QStringLiteral("CH%1 point %2 : %3 au lieu de %4")
                                        .arg(voie)
                                        .arg(i)
                                        .arg(r.valeur[i])
                                        .arg(t.valeur[k])));
                // Each axis starts at 0 on its own left edge. Sample 100 of the Rigol is at one
                // division, while the TDS sample for the same instant is number 0, at time 0.
                QVERIFY(Proche(r.valeurT[i], t.valeurT[k] + sdiv, 1e-6 * sdiv));
                if (r.valeur[i] != r.valeur[100]) ++differents;
            }
            // A sine, not a flat line.
            QVERIFY(differents > 100);
            // The cell after the 1200th sample is untouched, so the count returned and the number
            // of samples written agree.
            QCOMPARE(r.valeur[1200], Sentinelle);
        }
    }

    // Each of the 13 measurements equals the TDS model's value, or NaN on
    // both; the cycle mean, which the DS1000Z lacks, is NaN.
    void mesuresCommeTDS_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("absente");
        // CMEAN is left out of this list and gets its own row below, because the item table has no
        // entry for it.
        for (const char* nom : {"FREQ", "PERI", "MEAN", "PK2PK", "RMS", "CRMS", "MINI", "MAXI",
                                "RISE", "FALL", "PWIDTH", "NWIDTH"})
            QTest::newRow(nom) << QString::fromLatin1(nom) << false;
        QTest::newRow("CMEAN") << QStringLiteral("CMEAN") << true;
    }
    void mesuresCommeTDS() {
        QFETCH(QString, nom);
        QFETCH(bool, absente);
        TBanc rigol(QStringLiteral("DS1054Z"));
        TBanc tds(QStringLiteral("TDS2012"));
        // 500 us/div and a DC level: the DS1054Z's 12 divisions hold 6
        // periods, the TDS's 10 hold 5, so that the measurements over the
        // screen (mean, RMS, extremes) agree as on the real scopes.
        for (TBanc* b : {&rigol, &tds}) {
            b->regle(0.5, 0.5, 1.0, -1.0, 500e-6);
            // The DC level also keeps the mean away from 0, where the relative tolerance of 1e-4
            // below would shrink to nothing.
            b->sim->SetDecalage(0.3);
            b->ouvre();
        }
        for (const int voie : {1, 2}) {
            const double r = rigol.s.Mesure(voie, TMesureDemandee::De(nom));
            const double t = tds.s.Mesure(voie, TMesureDemandee::De(nom));
            // Checked first because Proche accepts a pair of NaN: otherwise two measurements that
            // both failed would pass as equal.
            QVERIFY2(!std::isnan(t), qPrintable(nom));
            if (absente) {
                QVERIFY(std::isnan(r));
                continue;
            }
            QVERIFY2(
                Proche(r, t, 1e-4 * std::fabs(t)),
                qPrintable(
                    QStringLiteral("CH%1 %2 : %3 au lieu de %4").arg(voie).arg(nom).arg(r).arg(t)));
        }
    }

    // What the scope cannot measure is NaN, as on the TDS path.
    void mesureImpossible_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("cachee");
        QTest::newRow("fréquence d'un signal plat") << QStringLiteral("FREQ") << false;
        QTest::newRow("montée d'un signal plat") << QStringLiteral("RISE") << false;
        QTest::newRow("crête à crête d'une voie éteinte") << QStringLiteral("PK2PK") << true;
        // No type at all: the Rigol side must give NaN, and the comparisons that need an item are
        // skipped for it.
        QTest::newRow("type vide") << QString() << false;
    }
    void mesureImpossible() {
        QFETCH(QString, nom);
        QFETCH(bool, cachee);
        TBanc rigol(QStringLiteral("DS1054Z"));
        TBanc tds(QStringLiteral("TDS2012"));
        for (TBanc* b : {&rigol, &tds}) {
            b->regle(1.0, 1.0, 0.0, 0.0, 250e-6);
            b->sim->SetAmplitude(0);
            if (cachee) {
                // Gives the signal its amplitude back, so that NaN in this row comes from the
                // hidden channel and not from a flat line.
                b->sim->SetAmplitude(1);
                b->sim->SetVoieAffichee(1, false);
            }
            b->ouvre();
        }
        QVERIFY(std::isnan(rigol.s.Mesure(1, TMesureDemandee::De(nom))));
        // TypeMesureNomme finds no type for an empty name, and its result is dereferenced below.
        if (!nom.isEmpty()) {
            QVERIFY(std::isnan(tds.s.Mesure(1, TMesureDemandee::De(nom))));
            // The model writes the guide's "no value".
            const QString item = ItemMesureRigol(*TypeMesureNomme(nom)).value();
            // Asks the model directly, which shows that the NaN above came from a converted
            // "9.9E37" and not from a reply that failed to arrive.
            QCOMPARE(rigol.reponse(QStringLiteral(":MEAS:ITEM? %1,CHAN1").arg(item)),
                     QStringLiteral("9.9E37"));
        }
    }

    void affichee() {
        TBanc b(QStringLiteral("DS1054Z"));
        b.ouvre();
        QVERIFY(b.s.active(1));
        QVERIFY(b.s.active(2));
        // The model changes behind the session's back, without a new set-up: `active` has to ask
        // the scope at each call and not remember an earlier reply.
        b.sim->SetVoieAffichee(2, false);
        QVERIFY(b.s.active(1));
        QVERIFY(!b.s.active(2));
        b.sim->SetAffichageXY(true);
        // In XY mode the screen shows one channel against the other; this call has to bring back
        // the display against time.
        b.s.Famille().AffichageTemporel(b.s);
        QVERIFY(!b.sim->AffichageXY());
    }

    // A channel that is not displayed has no curve: its preamble never comes.
    void voieEteinte() {
        // A shorter delay, 200 ms: the test waits for a preamble that never arrives, and would
        // otherwise last the bench's usual two seconds.
        TBanc b(QStringLiteral("DS1054Z"), 200);
        b.ouvre();
        b.sim->SetVoieAffichee(2, false);
        Lecture l;
        QCOMPARE(TexteErreur([&] { l.lit(b.s, 2); }),
                 QStringLiteral("Lecture de CH2 impossible : l'oscilloscope n'a pas envoyé le "
                                "préambule de la courbe."));
        QVERIFY(l.intacte());
        // The limits are already set when the read fails, since they come from the sensitivity,
        // which is asked before the curve. A caller can therefore find new limits beside old
        // samples.
        QCOMPARE(l.mini, -5.0);
        QCOMPARE(l.maxi, 5.0);
    }

    // A curve cut on the way is an error, not a shorter curve.
    void courbeCoupeeSimulee() {
        TBanc b(QStringLiteral("DS1054Z"));
        b.ouvre();
        TPanne panne;
        panne.type = tpReponseCoupee;
        panne.commande = QStringLiteral(":WAV:DATA?");
        // Planted after `ouvre`, and tied to the data query, so the identity, the set-up and the
        // preamble go through whole.
        b.sim->AjoutePanne(panne);
        Lecture l;
        // Half of "#9000001200" and its 1200 bytes: 594 data bytes, and the
        // LF the transport adds.
        QCOMPARE(TexteErreur([&] { l.lit(b.s, 1); }),
                 QStringLiteral("Lecture de CH1 impossible : Bloc binaire coupé : 1200 octets "
                                "annoncés, 595 reçus."));
        // The count is brought to 0 and not left at its former value, so a caller that ignores the
        // error finds no points to draw.
        QCOMPARE(l.nbrePoints, 0);
        QVERIFY(l.intacte());
        const QStringList lignes = b.journal.lignes();
        QVERIFY(lignes.contains(QStringLiteral("Erreur lecture CH1")));
        // The closing line is written after a failure too, so that each read in the log has an
        // end.
        QCOMPARE(lignes.constLast(), QStringLiteral("Fin lecture voie"));
        // The next read is whole again.
        l.lit(b.s, 1);
        // The fault acted once, and nothing of the cut reply is left over to be mistaken for the
        // start of the next one.
        QCOMPARE(l.nbrePoints, 1200);
    }

    void sequenceUnique_data() {
        QTest::addColumn<bool>("tempsReel");
        QTest::newRow("instantanée") << false;
        QTest::newRow("en temps réel") << true;
    }
    void sequenceUnique() {
        QFETCH(bool, tempsReel);
        TBanc b(QStringLiteral("DS1054Z"));
        b.regle(1.0, 1.0, 0.0, 0.0, 1e-3);
        b.ouvre();
        // Otherwise the model finishes an acquisition at once, and the waiting loop below is not
        // entered.
        if (tempsReel) {
            TOscilloSimule::TTempsReel t;
            t.actif = true;
            b.sim->SetTempsReel(t);
        }
        const TFamilleScope& f = b.s.Famille();
        // The mode is prepared first and the acquisition started after it; the state is meaningful
        // only once both have been sent.
        for (const QString& c : f.CommandesSequenceUnique())
            b.s.Envoie(c);
        b.s.Envoie(f.CommandeAcquisition());
        QVERIFY(b.sim->SequenceUnique());
        // Asked once before the loop, because the first state is what tells the two rows apart:
        // STOP at once, or WAIT.
        const QString premier = b.s.GetString(f.RequeteEtatAcquisition());
        // At the scope's speed the acquisition takes its 10 ms and re-arm.
        QCOMPARE(f.AcquisitionAchevee(premier), !tempsReel);
        QCOMPARE(premier, tempsReel ? QStringLiteral("WAIT") : QStringLiteral("STOP"));
        QElapsedTimer chrono;
        chrono.start();
        QString etat = premier;
        // The limit of 3 s turns an acquisition that never ends into a failed comparison below
        // instead of a test that hangs.
        while (!f.AcquisitionAchevee(etat) && chrono.elapsed() < 3000) {
            QTest::qWait(5);
            etat = b.s.GetString(f.RequeteEtatAcquisition());
        }
        QCOMPARE(etat, QStringLiteral("STOP"));
        // Free running again.
        for (const QString& c : f.CommandesMarcheLibre())
            b.s.Envoie(c);
        QVERIFY(!b.sim->SequenceUnique());
        etat = b.s.GetString(f.RequeteEtatAcquisition());
        // TD means triggered, not finished: while the scope runs freely the end of an acquisition
        // must not be reported.
        QCOMPARE(etat, QStringLiteral("TD"));
        QVERIFY(!f.AcquisitionAchevee(etat));
    }

    void etatsAcquisition_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("achevee");
        // Guide, :TRIGger:STATus?: TD, WAIT, RUN, AUTO or STOP.
        QTest::newRow("TD") << "TD" << false;
        QTest::newRow("WAIT") << "WAIT" << false;
        QTest::newRow("RUN") << "RUN" << false;
        QTest::newRow("AUTO") << "AUTO" << false;
        QTest::newRow("STOP") << "STOP" << true;
        QTest::newRow("STOP et fin de ligne") << "STOP\n" << true;
        // A lost reply does not count as the end, so a waiting loop goes on until its own time
        // limit.
        QTest::newRow("vide") << QString() << false;
        // The whole word is compared, not its beginning.
        QTest::newRow("STOPPED") << "STOPPED" << false;
    }
    void etatsAcquisition() {
        QFETCH(QString, reponse);
        QFETCH(bool, achevee);
        QCOMPARE(FamilleRigol().AcquisitionAchevee(reponse), achevee);
    }

    // The sweep's settings change what the model reports, and restore.
    void baseDeTemps_data() {
        QTest::addColumn<double>("secondes");
        QTest::newRow("1 ms") << 1e-3;
        QTest::newRow("2,5 µs") << 2.5e-6;
        QTest::newRow("50 s") << 50.0;
    }
    void baseDeTemps() {
        QFETCH(double, secondes);
        TBanc b(QStringLiteral("DS1054Z"));
        b.ouvre();
        const TFamilleScope& f = b.s.Famille();
        // A sweep reads the setting before changing it and sends it back at the end; the test
        // follows the same three steps.
        const double avant = b.s.BaseDeTemps();
        QCOMPARE(avant, b.sim->SecondesParDivision());
        b.s.Envoie(f.CommandeBaseDeTemps(secondes));
        // The value has travelled as text, so the command must write enough digits: 2.5 us must
        // not be rounded to 2 or 3.
        QCOMPARE(b.sim->SecondesParDivision(), secondes);
        QCOMPARE(b.s.BaseDeTemps(), secondes);
        b.s.Envoie(f.CommandeBaseDeTemps(avant));
        QCOMPARE(b.sim->SecondesParDivision(), avant);
    }

    void sensibilite_data() {
        QTest::addColumn<int>("voie");
        // The range of rows runs from 2 mV to 20 V, so small values must survive being written as
        // text just as large ones do.
        QTest::addColumn<double>("volts");
        QTest::newRow("CH1 0,5 V") << 1 << 0.5;
        QTest::newRow("CH2 2 mV") << 2 << 0.002;
        QTest::newRow("CH2 20 V") << 2 << 20.0;
    }
    void sensibilite() {
        QFETCH(int, voie);
        QFETCH(double, volts);
        TBanc b(QStringLiteral("DS1054Z"));
        b.ouvre();
        const TFamilleScope& f = b.s.Famille();
        const double avant = b.s.Sensibilite(voie);
        QCOMPARE(avant, b.sim->VoltsParDivision(voie));
        // The family's commands take the channel of the scope. The session's channel is the same
        // number here because the pair is still the default one.
        b.s.Envoie(f.CommandeSensibilite(voie, volts));
        QCOMPARE(b.sim->VoltsParDivision(voie), volts);
        QCOMPARE(b.s.Sensibilite(voie), volts);
        b.s.Envoie(f.CommandeSensibilite(voie, avant));
        QCOMPARE(b.sim->VoltsParDivision(voie), avant);
    }

    // The position is the offset in volts: position x volts/div.
    void position_data() {
        QTest::addColumn<int>("voie");
        QTest::addColumn<double>("depart");
        QTest::addColumn<double>("offset");
        QTest::newRow("CH1 de 0 à +1,5 V") << 1 << 0.0 << 1.5;
        QTest::newRow("CH2 de +2 div à -0,25 V") << 2 << 2.0 << -0.25;
    }
    void position() {
        QFETCH(int, voie);
        QFETCH(double, depart);
        QFETCH(double, offset);
        TBanc b(QStringLiteral("DS1054Z"));
        // At 0.5 V/div, volts and divisions differ by a factor of 2, so mistaking one for the
        // other shows: +1.5 V is 3 divisions and -0.25 V is -0.5.
        b.sim->SetVoltsParDivision(voie, 0.5);
        b.sim->SetPositionVerticale(voie, depart);
        b.ouvre();
        const TFamilleScope& f = b.s.Famille();
        const QString reponse = b.s.GetString(f.RequetePosition(voie));
        const std::optional<double> avant = f.LitPosition(reponse);
        QVERIFY(avant);
        // A start at +2 divisions reads back as 1.0 V.
        QCOMPARE(*avant, depart * 0.5);
        b.s.Envoie(f.CommandePosition(voie, offset));
        QCOMPARE(b.sim->PositionVerticale(voie), offset / 0.5);
        // NAN replaces an unreadable reply, so that the comparison fails instead of the test
        // dereferencing an empty optional.
        QCOMPARE(f.LitPosition(b.s.GetString(f.RequetePosition(voie))).value_or(NAN), offset);
        // What goes back is the offset in volts as it was read, with no conversion by the caller;
        // the model must land on its first position in divisions.
        b.s.Envoie(f.CommandePosition(voie, *avant));
        QCOMPARE(b.sim->PositionVerticale(voie), depart);
    }

    void positionIllisible() {
        // An unreadable position gives no value rather than 0, which would be a real position, the
        // centre of the screen.
        QVERIFY(!FamilleRigol().LitPosition(QString()));
        QVERIFY(!FamilleRigol().LitPosition(QStringLiteral("****")));
        QCOMPARE(FamilleRigol().LitPosition(QStringLiteral("-2.500000e-01")).value_or(NAN), -0.25);
    }

    void declenchement_data() {
        QTest::addColumn<int>("depart");
        QTest::addColumn<int>("voie");
        QTest::newRow("de CH1 à CH2") << 1 << 2;
        QTest::newRow("de CH2 à CH1") << 2 << 1;
    }
    void declenchement() {
        QFETCH(int, depart);
        QFETCH(int, voie);
        TBanc b(QStringLiteral("DS1054Z"));
        b.ouvre();
        const TFamilleScope& f = b.s.Famille();
        b.s.Envoie(f.CommandeDeclenchementVoie(depart));
        QCOMPARE(b.sim->SourceDeclenchement(), depart);
        // The reply is kept as text, "CHAN1" for example, and sent back unchanged by
        // CommandeDeclenchement. The caller need not know what the source means.
        const QString sauve = b.s.GetString(f.RequeteDeclenchement());
        QCOMPARE(sauve, QStringLiteral("CHAN%1").arg(depart));
        b.s.Envoie(f.CommandeDeclenchementVoie(voie));
        QCOMPARE(b.sim->SourceDeclenchement(), voie);
        b.s.Envoie(f.CommandeDeclenchement(sauve));
        QCOMPARE(b.sim->SourceDeclenchement(), depart);
    }

    // --- Scripted replies -------------------------------------------------

    // Channels 3 and 4 of a four-channel scope: every exchange names them.
    void paireAutre() {
        TScript sc;
        // From here on the session's channel 1 is the scope's channel 3, and its channel 2 is
        // channel 4.
        sc.s.FixePaire({3, 4});
        sc.tvc.reponses[QStringLiteral(":CHAN4:DISP?")] = QStringLiteral("1");
        sc.tvc.reponses[QStringLiteral(":MEAS:ITEM? FREQuency,CHAN4")] =
            QStringLiteral("1.000000e+03");
        sc.courbe(3, QStringLiteral("0,0,4,1,1.000000e-06,-2.000000e-06,0,4.000000e-02,0,128"),
                  Bloc(QByteArray("\x80\x81\x7F\xFF", 4)));
        const TFamilleScope& f = sc.s.Famille();
        QVERIFY(sc.s.active(2));
        QCOMPARE(sc.s.Sensibilite(1), 1.0);
        QCOMPARE(sc.s.Mesure(2, TMesureDemandee::De(QStringLiteral("FREQ"))), 1000.0);
        Lecture l;
        l.lit(sc.s, 1);
        QCOMPARE(l.nbrePoints, 4);
        // The reference is 128, so bytes 80, 81, 7F and FF are 0, +1, -1 and +127 levels of 0.04
        // V.
        QCOMPARE(l.valeur[1], 0.04);
        QCOMPARE(l.valeur[2], -0.04);
        QCOMPARE(l.valeur[3], 127 * 0.04);
        // The TDS's time axis: from 0, whatever the xorigin.
        QCOMPARE(l.valeurT[0], 0.0);
        QCOMPARE(l.valeurT[3], 3e-6);
        // The commands need the scope's numbers, so VoieScope translates: 2 becomes 4. A plain 2
        // would act on a channel outside the pair.
        sc.s.Envoie(f.CommandeSensibilite(sc.s.VoieScope(2), 0.5));
        sc.s.Envoie(f.CommandePosition(sc.s.VoieScope(1), 0.25));
        sc.s.Envoie(f.CommandeDeclenchementVoie(sc.s.VoieScope(2)));
        // Each read sets the points of the screen (:WAV:STAR, :WAV:STOP).
        const QStringList attendus = {
            ":CHAN4:DISP?",    ":CHAN3:SCAL?",    ":MEAS:ITEM? FREQuency,CHAN4",
            ":CHAN3:SCAL?",    ":TIM:MAIN:SCAL?", ":WAV:SOUR CHAN3",
            ":WAV:STAR 1",     ":WAV:STOP 1200",  ":WAV:PRE?",
            ":WAV:DATA?",      ":CHAN4:SCAL 0.5", ":CHAN3:OFFS 0.25",
            ":TRIG:EDG:SOUR CHAN4"};
        // The identity query is dropped and the order of the rest counts. The first :CHAN3:SCAL?
        // comes from Sensibilite, the second from the read, whose source and range are set before
        // the preamble is asked. The stop is 1200 although this preamble announces 4 points.
        QCOMPARE(sc.tvc.ecrits.mid(1), attendus);
    }

    // The log of a read, whole and failed.
    void journal() {
        TScript sc;
        sc.courbe(1, QStringLiteral("0,0,4,1,1.000000e-06,0.000000e+00,0,4.000000e-02,0,128"),
                  Bloc(QByteArray("\x80\x80\x80\x80", 4)));
        Lecture l;
        l.lit(sc.s, 1);
        QStringList lignes = sc.journal.lignes();
        const qsizetype debut = lignes.indexOf(QStringLiteral("lecture de CH1"));
        QVERIFY(debut >= 0);
        // The order is checked as well as the presence: the number of points has to follow the
        // opening line of the read.
        QVERIFY(lignes.indexOf(QStringLiteral("NbrePoints 4")) > debut);
        QVERIFY(!lignes.contains(QStringLiteral("Erreur lecture CH1")));
        QCOMPARE(lignes.constLast(), QStringLiteral("Fin lecture voie"));

        // Same session, one reply changed: 5 points announced for 4 bytes, so the failure arises
        // in the conversion.
        sc.courbe(1, QStringLiteral("0,0,5,1,1.000000e-06,0.000000e+00,0,4.000000e-02,0,128"),
                  Bloc(QByteArray("\x80\x80\x80\x80", 4)));
        // A new Lecture, because the first one now holds a curve and could no longer show that
        // nothing was written.
        Lecture echec;
        QCOMPARE(TexteErreur([&] { echec.lit(sc.s, 1); }),
                 QStringLiteral("Lecture de CH1 impossible : Courbe de 4 octets alors que le "
                                "préambule annonce 5 points."));
        QCOMPARE(echec.nbrePoints, 0);
        QVERIFY(echec.intacte());
        lignes = sc.journal.lignes();
        // The journal keeps the lines of the first read, hence the look at the last two alone. The
        // parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(lignes.mid(lignes.size() - 2), (QStringList{QStringLiteral("Erreur lecture CH1"),
                                                             QStringLiteral("Fin lecture voie")}));
    }

    // Failures before the conversion, thrown with the reason.
    void litVoieErreur_data() {
        QTest::addColumn<QString>("preambule");
        QTest::addColumn<QByteArray>("donnees");
        QTest::addColumn<QString>("message");
        const QString bon =
            QStringLiteral("0,0,4,1,1.000000e-06,0.000000e+00,0,4.000000e-02,0,128");
        // The null string makes TScript::courbe leave the query without a reply, so this is
        // silence and not an empty preamble.
        QTest::newRow("pas de préambule")
            << QString() << Bloc("abcd")
            << QStringLiteral("Lecture de CH1 impossible : l'oscilloscope n'a pas envoyé le "
                              "préambule de la courbe.");
        QTest::newRow("préambule incomplet")
            << QStringLiteral("0,0,4") << Bloc("abcd")
            << QStringLiteral("Lecture de CH1 impossible : Préambule de courbe de 3 éléments au "
                              "lieu de 10 : « 0,0,4 ».");
        // The block is consistent with its preamble, 5002 bytes for 5002 points, so the size of
        // the vectors is the sole reason for the refusal.
        QTest::newRow("trop de points annoncés")
            << QStringLiteral("0,0,5002,1,1.000000e-06,0.000000e+00,0,4.000000e-02,0,128")
            << Bloc(Motif(5002, 0))
            << QStringLiteral("Lecture de CH1 impossible : Courbe de 5002 points annoncés par le "
                              "préambule, au plus 5001.");
        // 11 bytes of header and 2 of the 4 data bytes remain: "#9000000004ab".
        QTest::newRow("bloc coupé") << bon << Bloc("abcd").left(13)
                                    << QStringLiteral("Lecture de CH1 impossible : Bloc binaire "
                                                      "coupé : 4 octets annoncés, 2 reçus.");
    }
    void litVoieErreur() {
        QFETCH(QString, preambule);
        QFETCH(QByteArray, donnees);
        QFETCH(QString, message);
        TScript sc;
        sc.courbe(1, preambule, donnees);
        Lecture l;
        // The session puts the channel in front of the parser's own message, so the reason stays
        // readable in full.
        QCOMPARE(TexteErreur([&] { l.lit(sc.s, 1); }), message);
        QVERIFY(l.intacte());
        QCOMPARE(l.nbrePoints, 0);
    }

    // The guide's preamble with "0.000000" as xincrement: the step comes
    // from the time base, 12 divisions over the points.
    void pasDeTempsNul() {
        TScript sc;
        sc.courbe(1, QStringLiteral("0,0,4,1,0.000000,-0.000006,0,0.008000,0,127"),
                  Bloc(QByteArray("\x7F\x80\x7E\x7F", 4)));
        // The zero step made TScript fall back to this very value; it is written out here because
        // the result below is computed from it.
        sc.tvc.reponses[QStringLiteral(":TIM:MAIN:SCAL?")] = QStringLiteral("1.000000e-06");
        Lecture l;
        l.lit(sc.s, 1);
        QCOMPARE(l.nbrePoints, 4);
        // 12 divisions of 1 us over 4 points: 3 us from one sample to the next.
        QCOMPARE(l.xInc, 3e-6);
        QVERIFY(Proche(l.valeurT[2], 2 * 3e-6, 1e-18));
        QVERIFY(Proche(l.valeur[1], 0.008, 1e-15));
        QVERIFY(Proche(l.valeur[2], -0.008, 1e-15));

        TScript sans;
        sans.courbe(1, QStringLiteral("0,0,4,1,0.000000,-0.000006,0,0.008000,0,127"),
                    Bloc(QByteArray("\x7F\x80\x7E\x7F", 4)));
        // Without a step in the preamble and without a time base there is nothing to space the
        // samples with, so the read must fail instead of storing them all at one instant.
        sans.tvc.reponses.remove(QStringLiteral(":TIM:MAIN:SCAL?"));
        Lecture echec;
        QCOMPARE(TexteErreur([&] { echec.lit(sans.s, 1); }),
                 QStringLiteral("Lecture de CH1 impossible : base de temps illisible (délai de "
                                "réponse dépassé)."));
        QVERIFY(echec.intacte());
    }

    // A curve that spans less than the 12 divisions is an error: one
    // sample (what a NORMal read gives after another program's RAW read
    // left :WAV:STAR past 1200) is not a curve. On the tolerance (98 % of
    // the screen) the curve is taken; just past it, refused.
    void ecranCouvert_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("message");
        const QString debut = QStringLiteral("Lecture de CH1 impossible : ");
        QTest::newRow("1200 points") << 1200 << QString();
        // 1176 points of 1 us at 100 us/div cover 11.76 divisions, exactly 98 % of 12; one point
        // less gives 11.75.
        QTest::newRow("1176 points, sur la tolérance") << 1176 << QString();
        QTest::newRow("1175 points, juste au-delà")
            << 1175
            << debut + "la courbe ne couvre que 11.75 des 12 divisions de l'écran (1175 points "
                       "espacés de 1e-06 s à 0.0001 s/div).";
        QTest::newRow("1 point") << 1
                                 << debut + "la courbe ne couvre que 0.01 des 12 divisions de "
                                            "l'écran (1 point espacé de 1e-06 s à 0.0001 s/div).";
    }
    void ecranCouvert() {
        QFETCH(int, points);
        QFETCH(QString, message);
        TScript sc;
        sc.courbe(1,
                  QStringLiteral("0,0,%1,1,1.000000e-06,-6.000000e-04,0,4.000000e-02,0,128")
                      .arg(points),
                  Bloc(Motif(points, 0x80)));
        // Has to come after `courbe`, which sets a time base that makes any curve span 12
        // divisions and would hide the case under test.
        sc.tvc.reponses[QStringLiteral(":TIM:MAIN:SCAL?")] = QStringLiteral("1.000000e-04");
        Lecture l;
        // "<pas d'erreur>" is what TexteErreur returns when nothing is thrown, so accepted and
        // refused curves share this one comparison.
        QCOMPARE(TexteErreur([&] { l.lit(sc.s, 1); }),
                 message.isEmpty() ? QStringLiteral("<pas d'erreur>") : message);
        if (message.isEmpty())
            QCOMPARE(l.nbrePoints, points);
        else
            QVERIFY(l.intacte());
    }

    // Another program's RAW read leaves :WAV:STAR and :WAV:STOP past the
    // screen's 1200 points: the simulated DS1054Z then gives one point to a
    // NORMal read, as the real one; each read sets both again.
    void plageLaisseeParRaw() {
        TBanc b(QStringLiteral("DS1054Z"));
        // The RAW mode comes first, as the range goes well beyond the 1200 points of the screen.
        // Going back to NORM afterwards does not bring the range back.
        b.sim->Ecrit(QStringLiteral(":WAV:MODE RAW;:WAV:STAR 250001;:WAV:STOP 500000"));
        b.sim->Ecrit(QStringLiteral(":WAV:MODE NORM"));
        // The third item of the preamble is the number of points. This confirms that the model is
        // really in the bad state before the session has to get out of it.
        QCOMPARE(b.reponse(QStringLiteral(":WAV:PRE?")).section(QChar(','), 2, 2),
                 QStringLiteral("1"));
        b.ouvre();
        Lecture l;
        l.lit(b.s, 1);
        QCOMPARE(l.nbrePoints, 1200);
        // The range stays at the whole screen after the read, so a later NORMal read by whatever
        // program finds 1200 points.
        QCOMPARE(b.reponse(QStringLiteral(":WAV:STAR?;:WAV:STOP?")), QStringLiteral("1;1200"));
    }
};

// Runs the slots under an application object without a graphical interface, so the tests need no
// display. The .moc file is included below because the Q_OBJECT class is defined in this source
// and not in a header.
QTEST_GUILESS_MAIN(TestFamilleRigol)
#include "test_famillerigol.moc"
