// The Siglent SDS1000X-E / SDS2000X family: its reply parsers against the
// replies quoted from Siglent's "Digital Oscilloscopes Series Programming
// Guide" (PG01-E02D) and against the simulated SDS1202X-E's; bad replies
// with their whole messages; on the simulated model, the same curves and
// measurements as the simulated TDS, single acquisitions and the sweep's
// settings; channels of another pair.

#include "scope/famillesiglent.h"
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

namespace {

// 7.25 has an exact binary form, so a slot that nothing has written still compares equal to it.
// The voltages the curve tests expect stay below it, which keeps an untouched slot distinct from a
// converted sample.
constexpr double sentinelle = 7.25;

// A simulated scope of `modele` (SDS1202X-E or the reference TDS2012) on a
// control and a session, with one signal set-up shared by both models:
// sine 1 kHz of 2 V peak and 0.5 V offset, CH1 at 1 V/div 1 division up,
// CH2 at 0.5 V/div 2 divisions down.
struct TBanc {
    // The model is held by a shared pointer because the tests keep acting on it directly (display,
    // faults, real time) after the control has received it. The session `s` takes references to
    // `tvc` and `j`, so both must stay declared before it: members are built in this order and
    // destroyed in the reverse one.
    std::shared_ptr<TOscilloSimule> sim = std::make_shared<TOscilloSimule>();
    TTvc tvc;
    TJournalTest j;
    TSessionInstrument s{tvc, j.journal};

    // `delaiMs` is the time a query waits for its reply. Tests that expect silence pass a short
    // one, such as 50 ms, so that they don't wait the full 5 s.
    explicit TBanc(const QString& modele, int delaiMs = 5000) {
        sim->SetModele(modele);
        sim->SetForme(foSinus);
        sim->SetFrequence(1000);
        sim->SetAmplitude(2);
        // With a peak of 2 V around 0.5 V the signal runs from -1.5 V to 2.5 V.
        sim->SetDecalage(0.5);
        sim->SetVoltsParDivision(1, 1.0);
        // Positions are given here in divisions, while the scope's OFST speaks in volts: 1
        // division at 1 V/div reads back as 1.0 V, and the -2 divisions of CH2 at 0.5 V/div as
        // -1.0 V.
        sim->SetPositionVerticale(1, 1.0);
        sim->SetVoltsParDivision(2, 0.5);
        sim->SetPositionVerticale(2, -2.0);
        TConfigControle config;
        config.delaiMs = delaiMs;
        tvc.FixeConfig(config);
        tvc.EnregistreGenre(GenreSimulateur(sim));
        tvc.Descriptor(QStringLiteral("SIM0::%1::INSTR").arg(modele));
        // Identification has to come first: it chooses the family, and the set-up then sends that
        // family's commands, which here turn the reply headers off. A test that wants headers must
        // therefore send CHDR after building the bench.
        s.Identifie();
        s.MiseEnPlace();
    }
};

// Holds the output arguments of one channel read. Each starts at a value that a read doesn't
// produce, so the error tests can tell an output left alone from one that was reset.
struct Lecture {
    VecteurOsc valeur, valeurT;
    double mini = sentinelle, maxi = sentinelle, xInc = sentinelle;
    // -99 differs from the 0 that a failed curve read leaves, so a test that expects 0 proves that
    // the read did reset the count.
    int nbrePoints = -99;
    Lecture() {
        valeur.fill(sentinelle);
        valeurT.fill(sentinelle);
    }
    // `voie` is the session's channel, 1 or 2, which the session may map to another channel of the
    // scope. Errors are left to propagate, so the caller can wrap the call in `TexteErreur`.
    void lit(TSessionInstrument& s, int voie) {
        s.LitVoie(voie, valeur, valeurT, mini, maxi, nbrePoints, xInc);
    }
};

// A C<n>:WF? DAT2 reply: `prefixe`, a 9-digit block of `donnees`, `fin`.
QByteArray Bloc(const QByteArray& prefixe, const QByteArray& donnees,
                const QByteArray& fin = "\n\n") {
    // The digit after '#' tells how many length digits follow. For the data "abc" and the default
    // ending this gives "#9000000003abc" and two LF. The length is taken from `donnees`, so a
    // truncated block has to be written by hand in the test that needs one.
    return prefixe + "#9" + QByteArray::number(donnees.size()).rightJustified(9, '0') + donnees +
           fin;
}

// `n` bytes through all 256 values, LF and '#' among them.
QByteArray Motif(qsizetype n) {
    // LF is also the terminator and '#' also opens a block. With both inside the data, a parser
    // that searches for them instead of counting the announced bytes would cut the curve at the
    // wrong place.
    QByteArray b;
    for (qsizetype i = 0; i < n; ++i)
        b += static_cast<char>(i & 0xFF);
    return b;
}

// A script that answers the five settings of a read of channel `voie` with
// the guide's SHORT forms (WAVEFORM example: VDIV 0.5 V, OFST -0.5 V;
// TRIG_DELAY example: TRDL -5 ns, TDIV 5 ns, SARA 1 GSa/s) and the curve
// `bloc`.
void Script(TTvcScript& tvc, int voie, const QByteArray& bloc) {
    // Only VDIV, OFST and the curve take the channel prefix. The time base, the sampling rate and
    // the trigger delay are common to the channels. The keys are the exact text of the queries, so
    // a query for another channel finds no reply here.
    const QString c = QStringLiteral("C%1:").arg(voie);
    tvc.reponses[c + QStringLiteral("VDIV?")] = c + QStringLiteral("VDIV 5.00E-01V");
    tvc.reponses[c + QStringLiteral("OFST?")] = c + QStringLiteral("OFST -5.00E-01V");
    tvc.reponses[QStringLiteral("TDIV?")] = QStringLiteral("TDIV 5.00E-09S");
    tvc.reponses[QStringLiteral("SARA?")] = QStringLiteral("SARA 1.00GSa/s");
    tvc.reponses[QStringLiteral("TRDL?")] = QStringLiteral("TRDL -5.000000ns");
    // The curve goes into the byte replies and not the text ones, since it holds zero bytes and
    // values that are not text. A test that needs another setting overwrites its entry after this
    // call, otherwise the values above would replace it.
    tvc.octets[c + QStringLiteral("WF? DAT2")] = bloc;
}

bool Proches(double a, double b, double ecart) {
    // NaN isn't equal to itself, so two NaN are accepted explicitly. If only one side is NaN the
    // difference is NaN too, the comparison is false and the test fails, as it should.
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= ecart;
}

} // namespace

// Qt Test runs a slot once for each row of the slot of the same name ending in `_data`, and QFETCH
// requires the exact type declared by addColumn. The tests build their own control, session and
// model, so none depends on the order in which they run.
class TestFamilleSiglent : public QObject {
    Q_OBJECT
private slots:
    // ---------------------------------------------------------------------
    // Identity

    void identite_data() {
        // `modele` stays empty on the refused rows, as the model is read only from an identity
        // that the family accepts.
        QTest::addColumn<QString>("identite");
        QTest::addColumn<bool>("siglent");
        QTest::addColumn<QString>("modele");
        // The *IDN? reply of an SDS1202X-E (guide, *IDN?).
        QTest::newRow("SDS1202X-E") << "Siglent Technologies,SDS1202X-E,SDSMMEBX000001,8.2.6.1.37R9"
                                    << true << "SDS1202X-E";
        // The maker's name must be recognised whatever its case, and without the word that follows
        // it in the other accepted rows.
        QTest::newRow("maker in capitals, SDS2000X")
            << "SIGLENT,SDS2304X,SDS2XJBD1R0001,1.2.2.2 R10" << true << "SDS2304X";
        QTest::newRow("SDS1104X-E") << "Siglent Technologies,SDS1104X-E,SDSMMFCX000001,8.2.6.1.37R9"
                                    << true << "SDS1104X-E";
        // Another waveform command set and scaling: not this family's
        // (identities in the guides' *IDN? form, serials made up).
        QTest::newRow("SDS2000X Plus")
            << "Siglent Technologies,SDS2104X Plus,SDS2PAAA000001,1.3.5R3" << false << "";
        QTest::newRow("SDS1000X HD")
            << "Siglent Technologies,SDS1104X HD,SDS1HAAA000001,1.1.3.8" << false << "";
        QTest::newRow("SDS800X HD")
            << "Siglent Technologies,SDS804X HD,SDS08AAA000001,1.1.3.3" << false << "";
        // The right maker isn't enough: the model field must also name a scope of this command
        // set.
        QTest::newRow("a Siglent generator")
            << "Siglent Technologies,SDG2042X,SDG2XCAD2R0001,2.01.01.35R3" << false << "";
        // The serial number of this identity begins with SDS. A search for these letters through
        // the whole reply, instead of in the model field, would accept it.
        QTest::newRow("an SDS name of another maker")
            << "Teledyne LeCroy,T3DSO1204,SDS1ECDX2R0001,8.2.6.1.37R9" << false << "";
        QTest::newRow("Tektronix")
            << "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11" << false << "";
        QTest::newRow("Rigol") << "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4" << false
                               << "";
        // Without a comma there is no second field to examine, and the identity must be refused
        // without an error.
        QTest::newRow("no model field") << "Siglent Technologies" << false << "";
    }
    void identite() {
        QFETCH(QString, identite);
        QFETCH(bool, siglent);
        QFETCH(QString, modele);
        const TFamilleScope& f = FamilleSiglent();
        QCOMPARE(f.Reconnait(identite), siglent);
        // The addresses are compared, which works because `FamilleSiglent` returns a reference to
        // one lasting object, the same that the search by identity returns. On refused rows the
        // search must give some other result.
        QCOMPARE(FamillePourIdentite(identite) == &f, siglent);
        if (siglent) {
            // The model comes out without the maker, serial number and firmware fields. The loop
            // that follows keeps the result independent of the order in which the families are
            // tried: two families that accepted one identity would make the first in the list win.
            QCOMPARE(f.Modele(identite), modele);
            // No other family claims a Siglent scope.
            for (const TFamilleScope* autre : FamillesScope())
                if (autre != &f) QVERIFY2(!autre->Reconnait(identite), qPrintable(autre->Code()));
        }
    }

    // Goes through the whole chain, from the simulated identity to the family chosen and its
    // set-up, where the previous test gave the identities by hand.
    void simuleIdentifie() {
        TBanc b(QStringLiteral("SDS1202X-E"));
        QCOMPARE(b.s.Famille().Code(), QStringLiteral("SIGLENT"));
        QCOMPARE(b.s.Famille().Nom(), QStringLiteral("Siglent SDS1000X-E/SDS2000X"));
        // This width enters the number of samples expected on a screen and the check that a curve
        // covers it, so a wrong value here would refuse good curves.
        QCOMPARE(b.s.Famille().DivisionsHorizontales(), 14);
        // The set-up turned the headers off.
        QVERIFY(!b.sim->Entetes());
    }

    // ---------------------------------------------------------------------
    // Numbers of the replies

    void nombres_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("lisible");
        QTest::addColumn<double>("valeur");
        // Guide, COMM_HEADER: the three forms of C1:VDIV? at 200 mV/div.
        QTest::newRow("COMM_HEADER LONG") << "C1:VOLT_DIV 200E-3 V" << true << 0.2;
        QTest::newRow("COMM_HEADER SHORT") << "C1:VDIV 200E-3 V" << true << 0.2;
        QTest::newRow("COMM_HEADER OFF") << "200E-3" << true << 0.2;
        // Guide, WAVEFORM example: "C1:VDIV 5.00E-01V", "C1:OFST -5.00E-01V".
        QTest::newRow("VDIV, unit joined") << "C1:VDIV 5.00E-01V" << true << 0.5;
        QTest::newRow("OFST negative") << "C1:OFST -5.00E-01V" << true << -0.5;
        // Guide, TRIG_DELAY example: "TDIV 5.00E-09S", "SARA 1.00GSa/s",
        // "TRDL -5.000000ns".
        QTest::newRow("TDIV") << "TDIV 5.00E-09S" << true << 5e-9;
        QTest::newRow("SARA with prefix") << "SARA 1.00GSa/s" << true << 1e9;
        QTest::newRow("TRDL with prefix") << "TRDL -5.000000ns" << true << -5e-9;
        // The letter before the unit is a multiplier: 500 with "m" gives 500 x 1e-3 = 0.5.
        QTest::newRow("milli") << "500mV" << true << 0.5;
        QTest::newRow("kilo, no decimals") << "250kSa/s" << true << 250e3;
        // The micro sign is outside ASCII, so this row is built as a QString with an escape and
        // doesn't depend on how a plain literal is decoded.
        QTest::newRow("micro sign") << QStringLiteral("2.5\u00b5s") << true << 2.5e-6;
        // Blanks and line ends around the number are dropped before it is read.
        QTest::newRow("surrounding blanks") << "  1.5E+00\r\n" << true << 1.5;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("unit alone") << "V" << false << 0.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        // A number followed by an unknown unit is refused as a whole, and isn't read as 0.5 with
        // the rest ignored.
        QTest::newRow("unknown unit") << "5.00E-01X" << false << 0.0;
        QTest::newRow("exponent without digits") << "5.00E" << false << 0.0;
        QTest::newRow("two signs") << "--1" << false << 0.0;
        QTest::newRow("point alone") << "." << false << 0.0;
        // Reading stops at nothing less than the full text: taking the "0" before the comma would
        // give a plausible but false value.
        QTest::newRow("comma as decimal separator") << "0,5" << false << 0.0;
        // The text is a well-formed number but its value exceeds the range of a double, about
        // 1.8E308. It must come back as no value and not as infinity.
        QTest::newRow("beyond a double") << "1E999" << false << 0.0;
    }
    void nombres() {
        QFETCH(QString, reponse);
        QFETCH(bool, lisible);
        QFETCH(double, valeur);
        const std::optional<double> x = NombreSiglent(reponse);
        QCOMPARE(x.has_value(), lisible);
        // The tolerance is relative because the values go from 3.6e-9 or so up to 1e9, and because
        // applying a multiplier such as 1e-9 can round the last bits. An unreadable reply has no
        // number to compare.
        if (lisible)
            QVERIFY2(std::fabs(*x - valeur) <= 1e-12 * std::fabs(valeur), qPrintable(reponse));
    }

    // ---------------------------------------------------------------------
    // The five settings of a curve

    void preambule() {
        // The arguments follow the order VDIV, OFST, TDIV, SARA, TRDL. All are strings, so the
        // compiler wouldn't notice two of them exchanged. The second is given without header or
        // unit to show that each reply is read on its own, whatever the form of the others.
        const TPreambuleSiglent p =
            LitPreambuleSiglent(QStringLiteral("C1:VDIV 5.00E-01V"), QStringLiteral("-5.00E-01"),
                                QStringLiteral("TDIV 5.00E-09S"), QStringLiteral("SARA 1.00GSa/s"),
                                QStringLiteral("TRDL -5.000000ns"));
        // QCOMPARE on doubles accepts a relative difference of about 1e-12, which absorbs the
        // rounding of the multipliers.
        QCOMPARE(p.voltsDiv, 0.5);
        QCOMPARE(p.decalage, -0.5);
        QCOMPARE(p.secondesDiv, 5e-9);
        QCOMPARE(p.echantillonnage, 1e9);
        QCOMPARE(p.retard, -5e-9);
    }

    void preambuleErreurs_data() {
        // `rang` is the place of the bad reply among the five, in the order of the parser's
        // arguments. The messages separate three cases: nothing received, a text that isn't a
        // number, and a number that the setting can't have.
        QTest::addColumn<int>("rang");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        QTest::newRow("VDIV empty") << 0 << ""
                                    << "réponse vide à « VDIV? ».";
        QTest::newRow("VDIV blanks") << 0 << " \r\n"
                                     << "réponse vide à « VDIV? ».";
        // Zero is readable but impossible for a scale: all codes would give the same voltage. The
        // offset and the delay, in contrast, may be zero, as in the good replies used below, or
        // negative.
        QTest::newRow("VDIV zero") << 0 << "0.00E+00V"
                                   << "valeur impossible à « VDIV? » : « 0.00E+00V ».";
        QTest::newRow("VDIV negative") << 0 << "-1"
                                       << "valeur impossible à « VDIV? » : « -1 ».";
        QTest::newRow("OFST garbage") << 1 << "C1:OFST ?"
                                      << "réponse illisible à « OFST? » : « C1:OFST ? ».";
        // 9.9E37 parses as a number, but it marks the absence of a value. Taken as a time base it
        // would pass the test for a positive number, so it needs its own refusal.
        QTest::newRow("TDIV no value") << 2 << "9.9E37"
                                       << "valeur impossible à « TDIV? » : « 9.9E37 ».";
        QTest::newRow("SARA word") << 3 << "abc"
                                   << "réponse illisible à « SARA? » : « abc ».";
        // The marker is refused with either sign, which matters for a setting where negative
        // values are valid.
        QTest::newRow("TRDL no value") << 4 << "-9.9E37"
                                       << "valeur impossible à « TRDL? » : « -9.9E37 ».";
        // A reply shown in a message stops at 40 characters.
        QTest::newRow("reply of 40 characters")
            << 3 << QString(40, QChar('x'))
            << "réponse illisible à « SARA? » : « " + QString(40, QChar('x')) + " ».";
        // One character too many: the message keeps the first 40 and adds an ellipsis, where the
        // row above shows exactly 40 without one.
        QTest::newRow("reply of 41 characters")
            << 3 << QString(41, QChar('x'))
            << "réponse illisible à « SARA? » : « " + QString(40, QChar('x')) + "… ».";
    }
    void preambuleErreurs() {
        QFETCH(int, rang);
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        // Five good replies, of which the row replaces one. The error can then come only from that
        // reply, and its message must name the matching query.
        QStringList r{QStringLiteral("0.5"), QStringLiteral("0"), QStringLiteral("1E-3"),
                      QStringLiteral("1E6"), QStringLiteral("0")};
        r[rang] = reponse;
        // `TexteErreur` runs the call and returns the message of the error thrown, so the whole
        // text is compared, accents and quotes included.
        QCOMPARE(TexteErreur([&] { LitPreambuleSiglent(r[0], r[1], r[2], r[3], r[4]); }), message);
    }

    // WFSU SP: a screen's record (14 x TDIV x SARA samples) fits the vectors.
    void pas_data() {
        // The step is the number of samples on the screen divided by 5001 and rounded up. The rows
        // sit on either side of the bounds, where rounding the wrong way would overflow the
        // vectors or drop half the samples without need.
        QTest::addColumn<double>("tdiv");
        QTest::addColumn<double>("sara");
        QTest::addColumn<int>("pas");
        // 14 x 250e-6 s x 1e6 Sa/s = 3500 samples, fewer than 5001, so each sample is sent.
        QTest::newRow("simulated record, 3500 on the grid") << 250e-6 << 1e6 << 1;
        // At 0.5 s/div the screen lasts 7 s, so a rate of n / 7 puts n samples on it. 5001 / 7 has
        // no exact binary form: the rounding error of the product must not push the step from 1 to
        // 2.
        QTest::newRow("5001 samples, on the bound") << 0.5 << 5001.0 / 7 << 1;
        QTest::newRow("5002 samples, just past") << 0.5 << 5002.0 / 7 << 2;
        // 10002 is exactly 2 x 5001, so a step of 2 still fits. One more sample, in the next row,
        // needs 3.
        QTest::newRow("10002 samples") << 0.5 << 10002.0 / 7 << 2;
        QTest::newRow("10003 samples") << 0.5 << 10003.0 / 7 << 3;
        // 14e-3 s x 1e9 Sa/s is 14 million samples. Divided by 5001 that makes 2799.4, rounded up
        // to 2800.
        QTest::newRow("1 ms/div at 1 GSa/s") << 1e-3 << 1e9 << 2800;
        // The product, 1.4e61, is far beyond an int, and converting such a double to an int is
        // undefined behaviour in C++. The step must be capped while it is still a double.
        QTest::newRow("beyond any memory") << 1e30 << 1e30 << 1000000000;
    }
    void pas() {
        QFETCH(double, tdiv);
        QFETCH(double, sara);
        QFETCH(int, pas);
        TPreambuleSiglent p;
        p.secondesDiv = tdiv;
        p.echantillonnage = sara;
        QCOMPARE(PasSiglent(p), pas);
    }

    // ---------------------------------------------------------------------
    // The curve's block

    void donnees_data() {
        // Covers the accepted forms: the header may be present or not, and one or two LF may end
        // the reply. The data must come back exactly, without the prefix or the terminators.
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<QByteArray>("donnees");
        // Guide, WAVEFORM: "C1:WF DAT2,#9000001400", the data, then 0A 0A.
        QTest::newRow("guide, headers, LF LF") << Bloc("C1:WF DAT2,", Motif(1400)) << Motif(1400);
        QTest::newRow("headers off, LF LF") << Bloc("DAT2,", Motif(1400)) << Motif(1400);
        QTest::newRow("one LF") << Bloc("DAT2,", Motif(1400), "\n") << Motif(1400);
        // The block announces 2 bytes, "a" and an LF, and two more LF end the reply. Trimming the
        // line ends from the whole reply would remove the LF that belongs to the data.
        QTest::newRow("data ending with LF, then LF LF")
            << QByteArray("DAT2,#12a\n\n\n") << QByteArray("a\n");
        QTest::newRow("5001 bytes, on the bound") << Bloc("DAT2,", Motif(5001)) << Motif(5001);
        // A length of zero is a well-formed block, so the parser returns empty data and throws
        // nothing.
        QTest::newRow("empty block") << Bloc("DAT2,", QByteArray()) << QByteArray();
    }
    void donnees() {
        QFETCH(QByteArray, reponse);
        QFETCH(QByteArray, donnees);
        QCOMPARE(DonneesCourbeSiglent(reponse), donnees);
    }

    void donneesErreurs_data() {
        // Each row breaks one part of the block: the '#', the length, the data, the terminator or
        // the prefix. The expected messages carry the numbers and bytes found, so that a fault on
        // the link can be understood from the text alone.
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty reply") << QByteArray()
                                     << "Bloc binaire absent : aucun « # » dans la réponse de 0 "
                                        "octet.";
        // The block is complete and well-formed; it is refused on its announced length alone,
        // because the curve's vectors hold 5001 values.
        QTest::newRow("5002 bytes announced, just past")
            << Bloc("DAT2,", Motif(5002))
            << "Bloc binaire trop long : 5002 octets annoncés, au plus 5001 admis.";
        // Ten bytes are announced and four follow: the three letters and the LF, which counts as
        // received data since the block isn't finished.
        QTest::newRow("cut block") << QByteArray("DAT2,#9000000010abc\n")
                                   << "Bloc binaire coupé : 10 octets annoncés, 4 reçus.";
        QTest::newRow("length digits cut") << QByteArray("C1:WF DAT2,#9000")
                                           << "Bloc binaire coupé : longueur annoncée sur 9 "
                                              "chiffres, 3 reçus.";
        // Only five bytes follow the '9', yet the message speaks of wrong characters and not of a
        // cut: the bytes present are checked before their number. The LF is shown as \x0A to stay
        // visible.
        QTest::newRow("wrong length digits")
            << QByteArray("DAT2,#9000a\n")
            << "Bloc binaire incorrect : longueur « 000a\\x0A » annoncée sur 9 chiffres, qui ne "
               "sont pas tous des chiffres.";
        // All the data have arrived, but without an LF nothing shows that the reply ended there.
        QTest::newRow("missing terminator")
            << QByteArray("DAT2,#13abc")
            << "Bloc binaire sans fin de ligne : la réponse s'arrête après 3 octets de données, "
               "sans « \\n ».";
        // Two LF are the most that may follow the data. With a third one, all the bytes after the
        // block are counted and shown, not just the extra one.
        QTest::newRow("three LF")
            << QByteArray("DAT2,#13abc\n\n\n")
            << "Bloc binaire suivi d'octets en trop : 3 octets annoncés, puis 3 octets "
               "(« \\x0A\\x0A\\x0A ») au lieu de la seule fin de ligne.";
        // With "#0" the end of the data would have to be found by its LF, which binary samples can
        // contain. Only an announced length is accepted.
        QTest::newRow("indefinite length")
            << QByteArray("DAT2,#0abc\n")
            << "Bloc binaire de longueur indéfinie (« #0 ») : cet appareil doit annoncer sa "
               "longueur (#1 à #9).";
        // The block itself is good, but its prefix belongs to another query. Without this check, a
        // late reply to an earlier question could be drawn as a curve.
        QTest::newRow("another reply before the block")
            << QByteArray("C1:PAVA FREQ,#13abc\n")
            << "Bloc binaire précédé de « C1:PAVA FREQ, » au lieu de « C<n>:WF DAT2, ».";
        // Bytes that can't be printed appear as hexadecimal escapes, and the printable ones around
        // them stay as they are.
        QTest::newRow("binary garbage before the block")
            << QByteArray("\x01\xFFxyzDAT2#13abc\n", 15)
            << "Bloc binaire précédé de « \\x01\\xFFxyzDAT2 » au lieu de « C<n>:WF DAT2, ».";
    }
    void donneesErreurs() {
        QFETCH(QByteArray, reponse);
        QFETCH(QString, message);
        QCOMPARE(TexteErreur([&] { DonneesCourbeSiglent(reponse); }), message);
    }

    // Guide, WAVEFORM: code 2 at 0.5 V/div and -0.5 V offset is
    // 2 x (0.5 / 25) - (-0.5) = 0.54 V; TRIG_DELAY: TRDL -5 ns at 5 ns/div
    // puts the first point at -5 - 5 x 14 / 2 = -40 ns, the second at -39 ns
    // at 1 GSa/s.
    void conversion() {
        TPreambuleSiglent p;
        p.voltsDiv = 0.5;
        p.decalage = -0.5;
        p.secondesDiv = 5e-9;
        p.echantillonnage = 1e9;
        p.retard = -5e-9;
        VecteurOsc v, t;
        v.fill(sentinelle);
        t.fill(sentinelle);
        // The length is given because the data contain a zero byte, at which a plain C string
        // would end. The codes are signed bytes: 2, -4, 0, 127, -128 and -1.
        const QByteArray codes("\x02\xFC\x00\x7F\x80\xFF", 6);
        QCOMPARE(ConvertitCourbeSiglent(codes, p, 1, v, t), 6);
        // One code is 0.5 V / 25 = 0.02 V, and the offset is subtracted, hence + 0.5. The code
        // 0xFC is -4 and gives -0.08 + 0.5 = 0.42 V; read as unsigned, 252, it would give 5.54 V.
        // 0x7F and 0x80 check the two ends of the signed range.
        const double attendus[] = {
            0.54, -4 * 0.02 + 0.5, 0.5, 127 * 0.02 + 0.5, -128 * 0.02 + 0.5, -0.02 + 0.5};
        for (int i = 0; i < 6; ++i) {
            QVERIFY2(std::fabs(v[i] - attendus[i]) < 1e-12, qPrintable(QString::number(i)));
            // The tolerance is a billionth of the 1 ns between samples, so an error in the origin
            // or in the step can't hide in it.
            QVERIFY(std::fabs(t[i] - (-40e-9 + i * 1e-9)) < 1e-18);
        }
        // Only the six slots of the samples are written; the rest of the vector keeps what it
        // held, and the caller relies on the returned count.
        QCOMPARE(v[6], sentinelle);
        // Every fourth sample sent: four times the interval.
        QCOMPARE(ConvertitCourbeSiglent(codes.left(2), p, 4, v, t), 2);
        // The second point lies four samples after the first: -40 + 4 x 1 = -36 ns. The values of
        // the codes don't depend on the step.
        QVERIFY(std::fabs(t[1] - (-36e-9)) < 1e-18);
    }

    void conversionBorne_data() {
        QTest::addColumn<int>("octets");
        QTest::addColumn<QString>("message");
        // This text is what `TexteErreur` returns when the call throws nothing, which lets one
        // comparison serve both rows.
        QTest::newRow("5001 samples, on the bound") << 5001 << "<pas d'erreur>";
        QTest::newRow("5002 samples, just past")
            << 5002 << "Bloc binaire trop long pour une courbe : 5002 points, au plus 5001.";
    }
    void conversionBorne() {
        QFETCH(int, octets);
        QFETCH(QString, message);
        // Aggregate initialisation in the order of the fields: 1 V/div, no offset, 1 ms/div, 1
        // MSa/s, no delay. Adding or moving a field of the structure would change the meaning of
        // this line.
        TPreambuleSiglent p{1, 0, 1e-3, 1e6, 0};
        VecteurOsc v, t;
        v.fill(sentinelle);
        t.fill(sentinelle);
        // If the conversion throws, the assignment in the lambda doesn't take place and `n` stays
        // -1. That is how the two outcomes are told apart below.
        int n = -1;
        QCOMPARE(TexteErreur([&] { n = ConvertitCourbeSiglent(Motif(octets), p, 1, v, t); }),
                 message);
        if (n < 0) {
            QCOMPARE(v[0], sentinelle); // nothing written
            QCOMPARE(t[0], sentinelle);
        } else {
            QCOMPARE(n, 5001);
            // Checks the last slot of the vector. 5000 modulo 256 is 136, which as a signed byte
            // is -120, so the expected value is -120 / 25 = -4.8 V.
            QCOMPARE(v[5000], double(static_cast<signed char>(5000 & 0xFF)) / 25);
        }
    }

    // ---------------------------------------------------------------------
    // Measurements

    void mesures_data() {
        // Three outcomes are kept apart: a value, a reply that says the scope can't measure, and a
        // malformed reply, which throws and has its own test below. In the second case the item
        // name is still returned.
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("mesuree");
        QTest::addColumn<double>("valeur");
        // PARAMETER_VALUE's example of the guide's command set (B&K Precision
        // 2552-2559 programming manual, PARAMETER_VALUE?): "C2: PAVA RISE,
        // 3.6E-9S" with a blank after the comma.
        QTest::newRow("rise time, blank after comma") << "C2:PAVA RISE, 3.6E-9S"
                                                      << "RISE" << true << 3.6e-9;
        QTest::newRow("frequency, headers") << "C1:PAVA FREQ,1.000000E+03Hz"
                                            << "FREQ" << true << 1000.0;
        // With the headers off the item stays in front of the value; only the channel, the command
        // name and the unit disappear.
        QTest::newRow("headers off, units off") << "PKPK,2.000000E+00"
                                                << "PKPK" << true << 2.0;
        QTest::newRow("long header") << "C1:PARAMETER_VALUE MEAN,-1.5E-01V"
                                     << "MEAN" << true << -0.15;
        QTest::newRow("cannot measure") << "C1:PAVA FREQ,****"
                                        << "FREQ" << false << 0.0;
        QTest::newRow("cannot measure, headers off") << "PER,****"
                                                     << "PER" << false << 0.0;
        // The no-value number is treated like the four asterisks. Otherwise 9.9E37 would be shown
        // as a voltage.
        QTest::newRow("no value 9.9E37") << "C1:PAVA RMS,9.9E37"
                                         << "RMS" << false << 0.0;
    }
    void mesures() {
        QFETCH(QString, reponse);
        QFETCH(QString, item);
        QFETCH(bool, mesuree);
        QFETCH(double, valeur);
        const TMesureSiglent m = LitMesureSiglent(reponse);
        QCOMPARE(m.item, item);
        QCOMPARE(m.valeur.has_value(), mesuree);
        // A relative tolerance, for values that go from 3.6e-9 to 1000. The optional is read only
        // after the check that it holds a value when one is expected.
        if (mesuree) QVERIFY(std::fabs(*m.valeur - valeur) <= 1e-12 * std::fabs(valeur));
    }

    void mesuresErreurs_data() {
        // A good reply has exactly two parts around one comma, an item and a value. These rows
        // lack one, have one too many or hold a value that isn't a number.
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "réponse vide à « PAVA? ».";
        QTest::newRow("no value") << "C1:PAVA FREQ"
                                  << "réponse illisible à « PAVA? » : « C1:PAVA FREQ ».";
        QTest::newRow("garbage value") << "FREQ,abc"
                                       << "réponse illisible à « PAVA? » : « FREQ,abc ».";
        QTest::newRow("three items") << "FREQ,1,2"
                                     << "réponse illisible à « PAVA? » : « FREQ,1,2 ».";
        QTest::newRow("empty item") << ",1.0E3"
                                    << "réponse illisible à « PAVA? » : « ,1.0E3 ».";
    }
    void mesuresErreurs() {
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        QCOMPARE(TexteErreur([&] { LitMesureSiglent(reponse); }), message);
    }

    // The family: NaN when the scope cannot measure, answers another item,
    // answers nothing, or when the catalogue entry has no type.
    void mesureFamille_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<double>("valeur");
        QTest::newRow("measured") << "FREQ,1.000000E+03" << 1000.0;
        QTest::newRow("cannot measure") << "FREQ,****" << qQNaN();
        // The reply is well-formed but answers another question. The item is compared with the one
        // requested, otherwise 0.001 would be reported as a frequency.
        QTest::newRow("another item") << "PER,1.000000E-03" << qQNaN();
        // Malformed text ends as NaN at this level, while the parser used alone throws on such
        // replies. One bad measurement thus doesn't interrupt the caller.
        QTest::newRow("garbage") << "%%" << qQNaN();
    }
    void mesureFamille() {
        QFETCH(QString, reponse);
        QFETCH(double, valeur);
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        // The script holds no reply to an identification query, so the family is set by hand
        // instead of being found by the session.
        s.FixeFamille(FamilleSiglent());
        tvc.reponses[QStringLiteral("C1:PAVA? FREQ")] = reponse;
        const double x = s.Mesure(1, TMesureDemandee::De(QStringLiteral("FREQ")));
        QVERIFY(Proches(x, valeur, 1e-9));
        // An entry without a type asks nothing.
        tvc.ecrits.clear();
        // The second member of the request is left empty: the entry has a name but no measurement
        // type, so there is no item to put in a query.
        QVERIFY(std::isnan(s.Mesure(1, TMesureDemandee{QStringLiteral("SOMETHING"), {}})));
        // NaN alone wouldn't be enough, since an unanswered query could give it too. The empty
        // list of commands sent proves that the scope wasn't asked.
        QVERIFY(tvc.ecrits.isEmpty());
    }

    // ---------------------------------------------------------------------
    // Reads through a scripted control

    // The guide's worked example, replies in SHORT form: its three samples
    // begin a block that fills the screen (14 divisions of 5 ns at 1 GSa/s,
    // 70 samples).
    void lectureGuide() {
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleSiglent());
        const QByteArray guide("\x02\xFC\x00", 3);
        // The three samples of the example are completed with 67 zeros, for 70 in all. Alone they
        // would be refused, as they cover only 0.6 of the 14 divisions.
        Script(tvc, 1, Bloc("C1:WF DAT2,", guide + QByteArray(67, '\x00')));
        Lecture l;
        l.lit(s, 1);
        QCOMPARE(l.nbrePoints, 70);
        QCOMPARE(l.xInc, 1e-9);
        // These two limits aren't the extremes of the samples, which are 0.42 V and 0.54 V here.
        QCOMPARE(l.mini, -2.5);
        QCOMPARE(l.maxi, 2.5);
        QVERIFY(std::fabs(l.valeur[0] - 0.54) < 1e-12);
        QVERIFY(std::fabs(l.valeur[1] - 0.42) < 1e-12);
        QVERIFY(std::fabs(l.valeur[2] - 0.5) < 1e-12);
        // The guide's first sample is at -40 ns from the trigger (TRDL -5 ns,
        // 14 divisions of 5 ns): the program's axis starts at 0 all the same.
        QCOMPARE(l.valeurT[0], 0.0);
        QVERIFY(std::fabs(l.valeurT[2] - 2e-9) < 1e-18);
        // Slots past the last point are left alone, so `nbrePoints` is the only way to know where
        // the curve ends.
        QCOMPARE(l.valeur[70], sentinelle);
        // The 70 samples fit, so the step is 1. The command also sets the most points the vectors
        // can hold, 5001, and a start at the first sample of the record.
        QVERIFY(tvc.ecrits.contains(QStringLiteral("WFSU SP,1,NP,5001,FP,0")));
        const QStringList lignes = j.lignes();
        QVERIFY(lignes.contains(QStringLiteral("lecture de CH1")));
        QVERIFY(lignes.contains(QStringLiteral("NbrePoints 70")));
        // This line closes the log of a read, in success as in failure, and the absence of the
        // error line is what shows a success.
        QCOMPARE(lignes.last(), QStringLiteral("Fin lecture voie"));
        QVERIFY(!lignes.contains(QStringLiteral("Erreur lecture CH1")));
    }

    // A curve whose samples span the screen's 14 divisions within 2 % is
    // read (the shorter ones are refused, in lectureErreurs). At 50 ns/div
    // and 1 GSa/s the screen holds 700 samples; 686 are exactly 2 % short.
    void ecranCouvert_data() {
        // The tolerance allows a scope to send slightly fewer samples than the screen holds. 686 /
        // 700 = 0.98 is still accepted; 685 appears among the refused curves.
        QTest::addColumn<int>("points");
        QTest::newRow("the whole screen") << 700;
        QTest::newRow("on the tolerance") << 686;
    }
    void ecranCouvert() {
        QFETCH(int, points);
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleSiglent());
        Script(tvc, 1, Bloc("C1:WF DAT2,", QByteArray(points, '\x05')));
        // Must come after `Script`, which sets 5 ns/div. At 50 ns/div the screen lasts 14 x 50 =
        // 700 ns, that is 700 samples at 1 GSa/s.
        tvc.reponses[QStringLiteral("TDIV?")] = QStringLiteral("TDIV 5.00E-08S");
        Lecture l;
        l.lit(s, 1);
        QCOMPARE(l.nbrePoints, points);
        // Code 5 at 0.5 V/div, 25 codes a division, offset -0.5 V.
        QVERIFY(std::fabs(l.valeur[points - 1] - 0.6) < 1e-12);
        // The shorter curve isn't stretched or padded to reach the 14 divisions.
        QCOMPARE(l.valeur[points], sentinelle);
    }

    void lectureErreurs_data() {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QByteArray>("bloc");
        QTest::addColumn<QString>("message");
        // `journalise` tells whether the failure came once the curve itself was being read. A bad
        // setting is reported by its message alone, while a bad curve also leaves an error line in
        // the log.
        QTest::addColumn<bool>("journalise");
        // This block is well-formed but too short for a screen, so it would be refused if it were
        // reached. The rows that use it get the message of their setting, which shows that the
        // settings are checked before the curve.
        const QByteArray bon = Bloc("DAT2,", "abc");
        QTest::newRow("VDIV garbage")
            << "C1:VDIV?"
            << "abc" << bon
            << "Lecture de CH1 impossible : réponse illisible à « VDIV? » "
               ": « abc »."
            << false;
        // The interval between samples is the inverse of this rate, so zero has to be refused
        // before any division.
        QTest::newRow("SARA zero") << "SARA?"
                                   << "SARA 0Sa/s" << bon
                                   << "Lecture de CH1 impossible : valeur impossible à « SARA? » : "
                                      "« SARA 0Sa/s »."
                                   << false;
        // An empty `reponse` beside a command means no reply at all: the test removes the entry
        // from the script, and the control reports a timeout instead of an empty text.
        QTest::newRow("TRDL unanswered")
            << "TRDL?"
            << "" << bon << "Lecture de CH1 impossible : délai de réponse dépassé" << false;
        // Fewer samples than the screen holds (14 divisions, within 2 %).
        QTest::newRow("screen: just past the tolerance")
            << "TDIV?"
            << "TDIV 5.00E-08S" << Bloc("DAT2,", QByteArray(685, '\x05'))
            << "Lecture de CH1 impossible : la courbe ne couvre que 13.7 des 14 divisions de "
               "l'écran (685 points espacés de 1e-09 s à 5e-08 s/div)."
            << true;
        QTest::newRow("screen: the guide's three samples alone")
            << "" << "" << Bloc("DAT2,", QByteArray("\x02\xFC\x00", 3))
            << "Lecture de CH1 impossible : la courbe ne couvre que 0.6 des 14 divisions de "
               "l'écran (3 points espacés de 1e-09 s à 5e-09 s/div)."
            << true;
        QTest::newRow("cut block") << ""
                                   << "" << QByteArray("DAT2,#9000000010abc\n")
                                   << "Lecture de CH1 impossible : Bloc binaire coupé : 10 octets "
                                      "annoncés, 4 reçus."
                                   << true;
        // The refusal of the parser passes through the session unchanged, with the channel added
        // in front. Nothing is cut down to 5001 points to save the read.
        QTest::newRow("too many points announced")
            << ""
            << "" << Bloc("DAT2,", Motif(5002))
            << "Lecture de CH1 impossible : Bloc binaire trop long : 5002 octets annoncés, au plus "
               "5001 admis."
            << true;
        QTest::newRow("empty reply") << ""
                                     << "" << QByteArray()
                                     << "Lecture de CH1 impossible : Bloc binaire absent : aucun "
                                        "« # » dans la réponse de 0 octet."
                                     << true;
        QTest::newRow("missing terminator")
            << ""
            << "" << QByteArray("DAT2,#13abc")
            << "Lecture de CH1 impossible : Bloc binaire sans fin de ligne : la réponse s'arrête "
               "après 3 octets de données, sans « \\n »."
            << true;
    }
    void lectureErreurs() {
        QFETCH(QString, commande);
        QFETCH(QString, reponse);
        QFETCH(QByteArray, bloc);
        QFETCH(QString, message);
        QFETCH(bool, journalise);
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleSiglent());
        Script(tvc, 1, bloc);
        // Rows without a command keep the good settings of the script, so that only their block
        // can cause the error.
        if (!commande.isEmpty()) {
            if (reponse.isEmpty())
                tvc.reponses.remove(commande);
            else
                tvc.reponses[commande] = reponse;
        }
        Lecture l;
        QCOMPARE(TexteErreur([&] { l.lit(s, 1); }), message);
        // A read that fails leaves the caller's vectors as they were, so the previous curve isn't
        // half overwritten.
        QCOMPARE(l.valeur[0], sentinelle);
        QCOMPARE(l.valeurT[0], sentinelle);
        QCOMPARE(j.lignes().contains(QStringLiteral("Erreur lecture CH1")), journalise);
        if (journalise) {
            // The count goes to 0 once the curve's read has begun, even though the vectors keep
            // their values. A caller that looks at the count therefore sees no curve. Failures on
            // the settings aren't checked for this.
            QCOMPARE(l.nbrePoints, 0);
            QCOMPARE(j.lignes().last(), QStringLiteral("Fin lecture voie"));
        }
    }

    void lectureEcritureRefusee() {
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleSiglent());
        Script(tvc, 1, Bloc("DAT2,", "abc"));
        // The refusal is matched on the full text of the command, so this string has to follow any
        // change in the way the family writes it.
        tvc.refusees.insert(QStringLiteral("WFSU SP,1,NP,5001,FP,0"));
        Lecture l;
        QCOMPARE(TexteErreur([&] { l.lit(s, 1); }),
                 QStringLiteral("Lecture de CH1 impossible : écriture refusée"));
        // The step must be in force before the curve is requested. If the scope refused it and the
        // query went out all the same, the samples could arrive at another spacing than the one
        // used to compute their times.
        QVERIFY(!tvc.ecrits.contains(QStringLiteral("C1:WF? DAT2")));
    }

    // The modes' channels 1 and 2 as channels 3 and 4 of a four-channel SDS.
    void autrePaire() {
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleSiglent());
        // From here on the session's channels 1 and 2 stand for the scope's 3 and 4. The script
        // answers no query for C1 or C2, so a call that forgot the mapping would fail.
        s.FixePaire({3, 4});
        // A screen's 70 samples (14 divisions of 5 ns at 1 GSa/s).
        Script(tvc, 4, Bloc("C4:WF DAT2,", QByteArray("\x19", 1) + QByteArray(69, '\x00')));
        tvc.reponses[QStringLiteral("C3:TRA?")] = QStringLiteral("ON");
        tvc.reponses[QStringLiteral("C3:PAVA? PKPK")] = QStringLiteral("PKPK,1.500000E+00");
        QVERIFY(s.active(1));
        QCOMPARE(s.Sensibilite(2), 0.5);
        // The program's name for the measurement, PK2PK, is translated into the scope's item,
        // PKPK, both in the query and in the check of the reply.
        QCOMPARE(s.Mesure(1, TMesureDemandee::De(QStringLiteral("PK2PK"))), 1.5);
        Lecture l;
        l.lit(s, 2);
        QCOMPARE(l.nbrePoints, 70);
        // The byte 0x19 is 25, exactly one division: 25 x 0.02 = 0.5 V, plus 0.5 V from the
        // offset, makes 1 V.
        QVERIFY(std::fabs(l.valeur[0] - (25 * 0.02 + 0.5)) < 1e-12);
        // The full list fixes the order. C4:VDIV? appears twice, once for `Sensibilite` and once
        // in the curve's read, which asks for its settings afresh. WFSU comes after TDIV and SARA,
        // from which its step is computed, and before the curve it applies to.
        QCOMPARE(tvc.ecrits,
                 QStringList({"C3:TRA?", "C4:VDIV?", "C3:PAVA? PKPK", "C4:VDIV?", "C4:OFST?",
                              "TDIV?", "SARA?", "TRDL?", "WFSU SP,1,NP,5001,FP,0", "C4:WF? DAT2"}));
        const TFamilleScope& f = FamilleSiglent();
        // Used directly, the family takes the scope's own channel numbers; the mapping of the pair
        // belongs to the session.
        QCOMPARE(f.CommandeSensibilite(4, 0.5), QStringLiteral("C4:VDIV 0.5"));
        QCOMPARE(f.CommandePosition(3, 0), QStringLiteral("C3:OFST 0"));
        QCOMPARE(f.RequetePosition(4), QStringLiteral("C4:OFST?"));
        QCOMPARE(f.CommandeDeclenchementVoie(3), QStringLiteral("TRSE EDGE,SR,C3"));
    }

    // ---------------------------------------------------------------------
    // The simulated model's replies have the guide's forms

    void formesSimulees_data() {
        QTest::addColumn<bool>("entetes");
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("motif");
        // A mantissa with two decimals and an exponent with a sign and two digits, as in
        // "5.00E-01". The rows below join it to a header and a unit.
        const QString sci2 = QStringLiteral("-?\\d\\.\\d\\dE[+-]\\d\\d");
        // SHORT: the guide's examples, and the simulated replies of that form.
        QTest::newRow("VDIV SHORT") << true << "C1:VDIV?"
                                    << "C1:VDIV 5.00E-01V"
                                    << "^C1:VDIV " + sci2 + "V$";
        QTest::newRow("OFST SHORT") << true << "C2:OFST?"
                                    << "C2:OFST -5.00E-01V"
                                    << "^C2:OFST " + sci2 + "V$";
        QTest::newRow("TDIV SHORT") << true << "TDIV?"
                                    << "TDIV 5.00E-09S"
                                    << "^TDIV " + sci2 + "S$";
        QTest::newRow("SARA SHORT") << true << "SARA?"
                                    << "SARA 1.00GSa/s"
                                    << "^SARA \\d{1,3}(\\.\\d+)?[kMG]?Sa/s$";
        QTest::newRow("TRDL SHORT") << true << "TRDL?"
                                    << "TRDL -5.000000ns"
                                    << "^TRDL -?\\d{1,3}\\.\\d{6}[pnum]?s$";
        QTest::newRow("PAVA SHORT") << true << "C1:PAVA? FREQ"
                                    << "C1:PAVA FREQ,1.000000E+03Hz"
                                    << "^C1:PAVA FREQ,\\d\\.\\d{6}E[+-]\\d\\dHz$";
        QTest::newRow("TRA SHORT") << true << "C1:TRA?"
                                   << "C1:TRA ON"
                                   << "^C1:TRA (ON|OFF)$";
        // The source is limited to C1 or C2 because the simulated model has two channels.
        QTest::newRow("TRSE SHORT") << true << "TRSE?"
                                    << "TRSE EDGE,SR,C1,HT,OFF"
                                    << "^TRSE EDGE,SR,C[12],HT,OFF$";
        QTest::newRow("SAST SHORT") << true << "SAST?"
                                    << "SAST Stop"
                                    << "^SAST (Stop|Ready|Auto|Trig'd|Armed)$";
        // OFF (COMM_HEADER: "OFF 200E-3"): no header, no unit.
        QTest::newRow("VDIV OFF") << false << "C1:VDIV?"
                                  << "200E-3"
                                  << "^-?\\d+(\\.\\d+)?E[+-]?\\d+$";
        QTest::newRow("SARA OFF") << false << "SARA?"
                                  << "200E-3"
                                  << "^-?\\d+(\\.\\d+)?E[+-]?\\d+$";
        QTest::newRow("TRDL OFF") << false << "TRDL?"
                                  << "200E-3"
                                  << "^-?\\d+(\\.\\d+)?E[+-]?\\d+$";
        // Without headers the item name remains before the comma, which is what lets the family
        // check that the reply matches its question.
        QTest::newRow("PAVA OFF") << false << "C2:PAVA? PKPK"
                                  << "PKPK,200E-3"
                                  << "^PKPK,-?\\d+(\\.\\d+)?E[+-]?\\d+$";
    }
    void formesSimulees() {
        QFETCH(bool, entetes);
        QFETCH(QString, requete);
        QFETCH(QString, guide);
        QFETCH(QString, motif);
        const QRegularExpression forme(motif);
        // The pattern is tried first on the documented form. If it doesn't accept that one, the
        // pattern is wrong and the comparison with the simulator would prove nothing.
        QVERIFY2(forme.match(guide).hasMatch(), qPrintable(guide));
        TBanc b(QStringLiteral("SDS1202X-E"));
        // Sent after the bench is built, because its set-up has already turned the headers off and
        // would undo an earlier choice.
        b.s.Envoie(entetes ? QStringLiteral("CHDR SHORT") : QStringLiteral("CHDR OFF"));
        const QString reponse = b.s.GetString(requete);
        QVERIFY2(forme.match(reponse).hasMatch(), qPrintable(reponse));
    }

    // The numbers the simulated model gives read back as its settings, in
    // both header modes.
    void nombresSimules_data() {
        QTest::addColumn<bool>("entetes");
        QTest::newRow("CHDR SHORT") << true;
        QTest::newRow("CHDR OFF") << false;
    }
    void nombresSimules() {
        QFETCH(bool, entetes);
        TBanc b(QStringLiteral("SDS1202X-E"));
        b.s.Envoie(entetes ? QStringLiteral("CHDR SHORT") : QStringLiteral("CHDR OFF"));
        QCOMPARE(b.s.Sensibilite(2), 0.5);
        // The bench doesn't set the time base, so 250 us/div is the model's starting value. With
        // 7000 samples over 14 divisions it makes the 2 MSa/s expected below.
        QCOMPARE(b.s.BaseDeTemps(), 250e-6);
        // CH2 is 2 divisions down at 0.5 V/div, so the offset read is -2 x 0.5 = -1.0 V.
        QCOMPARE(FamilleSiglent().LitPosition(b.s.GetString(QStringLiteral("C2:OFST?"))),
                 std::optional<double>(-1.0));
        // The 7000 samples of the power-on record over 14 divisions.
        QCOMPARE(*NombreSiglent(b.s.GetString(QStringLiteral("SARA?"))), 7000 / (14 * 250e-6));
        // The trigger at the grid's centre, as at power-on.
        QCOMPARE(*NombreSiglent(b.s.GetString(QStringLiteral("TRDL?"))), 0.0);
        QVERIFY(b.s.active(1));
        // The display is changed on the model and not by a command, so the second answer shows
        // that the session asks again and doesn't keep the first one.
        b.sim->SetVoieAffichee(1, false);
        QVERIFY(!b.s.active(1));
    }

    void blocSimule_data() {
        QTest::addColumn<bool>("entetes");
        QTest::addColumn<QByteArray>("debut");
        QTest::newRow("CHDR SHORT") << true << QByteArray("C2:WF DAT2,#9000007000");
        QTest::newRow("CHDR OFF") << false << QByteArray("DAT2,#9000007000");
    }
    void blocSimule() {
        QFETCH(bool, entetes);
        QFETCH(QByteArray, debut);
        TBanc b(QStringLiteral("SDS1202X-E"));
        b.s.Envoie(entetes ? QStringLiteral("CHDR SHORT") : QStringLiteral("CHDR OFF"));
        // The query goes straight to the model, without the family's read and its WFSU, so this is
        // the record as the model sends it by default.
        const QByteArray bloc = b.s.GetOctets(QStringLiteral("C2:WF? DAT2"));
        QVERIFY(bloc.startsWith(debut));
        QVERIFY(bloc.endsWith("\n\n"));
        // The whole record, longer than the family reads without sparsing.
        QCOMPARE(bloc.size(), debut.size() + 7000 + 2);
        // Kept as the reference for the sparse read below. The comparison is possible because both
        // queries return the same record.
        const QByteArray tout = bloc.mid(debut.size(), 7000);
        // WFSU: every 4th sample from the 10th, 100 of them.
        b.s.Envoie(QStringLiteral("WFSU SP,4,NP,100,FP,10"));
        // The 100 samples are those of ranks 10, 14, 18 and so on up to 10 + 4 x 99 = 406. A start
        // counted in sent points instead of recorded ones would begin at rank 40.
        QCOMPARE(DonneesCourbeSiglent(b.s.GetOctets(QStringLiteral("C2:WF? DAT2"))), [&] {
            QByteArray attendu;
            for (int k = 0; k < 100; ++k)
                attendu += tout[10 + 4 * k];
            return attendu;
        }());
    }

    // ---------------------------------------------------------------------
    // The same physics as the simulated TDS

    void memesCourbes_data() {
        QTest::addColumn<int>("voie");
        QTest::newRow("CH1") << 1;
        QTest::newRow("CH2") << 2;
    }
    void memesCourbes() {
        QFETCH(int, voie);
        // Both benches apply the same signal, scales and positions, so the differences that remain
        // come from the models and their families.
        TBanc sds(QStringLiteral("SDS1202X-E"));
        TBanc tds(QStringLiteral("TDS2012"));
        QCOMPARE(tds.s.Famille().Code(), QStringLiteral("TDS"));
        Lecture a, r;
        a.lit(sds.s, voie);
        r.lit(tds.s, voie);
        // The SDS's record of 7000 samples over its 14 divisions, read one
        // sample in two, against the TDS's 2500 over 10: the same step, the
        // SDS's screen 2 divisions (500 samples) wider on either side.
        QCOMPARE(a.nbrePoints, 3500);
        // 2500 points over 10 divisions of 250 us are 1 us apart. The other model records at 2
        // MSa/s and sends one sample in two, which is 1 us as well.
        QCOMPARE(r.nbrePoints, 2500);
        QCOMPARE(a.mini, r.mini);
        QCOMPARE(a.maxi, r.maxi);
        QVERIFY(std::fabs(a.xInc - r.xInc) <= 1e-12 * r.xInc);
        // One code of the converter, 0.04 V on CH1 and 0.02 V on CH2. The two models may round the
        // same voltage to neighbouring codes, so a gap of one code is accepted, but no more.
        const double pas = sds.sim->VoltsParDivision(voie) / 25;
        for (int i = 0; i < r.nbrePoints; ++i) {
            // Both screens are centred on the same instant. 3500 - 2500 = 1000 extra samples are
            // split evenly, hence a shift of 500.
            const int k = i + 500;
            QVERIFY2(std::fabs(a.valeur[k] - r.valeur[i]) <= pas + 1e-12,
                     qPrintable(
                         QStringLiteral("%1 : %2 / %3").arg(i).arg(a.valeur[k]).arg(r.valeur[i])));
            // The TDS family's times: from the first sample (PT_OFF 0).
            QVERIFY2(std::fabs(a.valeurT[k] - a.valeurT[500] - r.valeurT[i]) <= 1e-9 * r.xInc,
                     qPrintable(QString::number(i)));
        }
        QCOMPARE(a.valeurT[0], 0.0);
        const QStringList lignes = sds.j.lignes();
        QVERIFY(lignes.contains(QStringLiteral("lecture de CH%1").arg(voie)));
        QCOMPARE(lignes.last(), QStringLiteral("Fin lecture voie"));
    }

    void memesMesures_data() {
        // The type is passed as an int because the loop below goes through the enumeration by
        // number, and QFETCH would need a registered type for the enumeration itself.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("secondesDiv");
        // Each scope measures its own screen: the SDS's 14 divisions, the
        // TDS's 10. At 500 us/div both hold whole periods of the 1 kHz
        // signal (7 and 5), so every measurement agrees. Within a period,
        // only those taken on the signal's edges and cycles do (none, or
        // the same edge); the mean, extremes and RMS of the screen differ.
        for (int t = 0; t < NombreTypesMesure; ++t) {
            // The loop follows `NombreTypesMesure`, so a type added to the enumeration is tested
            // without a change here, provided the values stay consecutive from 0.
            const auto type = static_cast<TTypeMesure>(t);
            const QString nom = NomTypeMesure(type);
            QTest::addRow("%s, 1 kHz over whole periods", qPrintable(nom)) << t << 500e-6;
            if (type != TTypeMesure::Moyenne && type != TTypeMesure::CreteACrete &&
                type != TTypeMesure::Efficace && type != TTypeMesure::Minimum &&
                type != TTypeMesure::Maximum)
                QTest::addRow("%s, less than a period", qPrintable(nom)) << t << 5e-6;
        }
    }
    void memesMesures() {
        QFETCH(int, type);
        QFETCH(double, secondesDiv);
        TBanc sds(QStringLiteral("SDS1202X-E"));
        TBanc tds(QStringLiteral("TDS2012"));
        sds.sim->SetSecondesParDivision(secondesDiv);
        tds.sim->SetSecondesParDivision(secondesDiv);
        // The request is built from the program's own name of the measurement, and each family
        // translates it into its own query.
        const TMesureDemandee m =
            TMesureDemandee::De(NomTypeMesure(static_cast<TTypeMesure>(type)));
        for (int voie = 1; voie <= 2; ++voie) {
            const double a = sds.s.Mesure(voie, m);
            const double r = tds.s.Mesure(voie, m);
            // The tolerance is one part in 10000 of the reference. Less than a period on the
            // screen can leave a measurement impossible, and then both scopes must answer NaN; a
            // number on one side only is a failure.
            QVERIFY2(Proches(a, r, 1e-4 * std::fabs(r)),
                     qPrintable(QStringLiteral("CH%1 : %2 / %3").arg(voie).arg(a).arg(r)));
        }
    }

    void pasDeMesureVoieEteinte() {
        TBanc b(QStringLiteral("SDS1202X-E"));
        b.sim->SetVoieAffichee(2, false);
        // Unlike a curve, a measurement of a hidden channel does get a reply, made of asterisks.
        // There is no timeout to wait for.
        QCOMPARE(b.s.GetString(QStringLiteral("C2:PAVA? FREQ")), QStringLiteral("FREQ,****"));
        // The session turns that reply into NaN and throws nothing.
        QVERIFY(std::isnan(b.s.Mesure(2, TMesureDemandee::De(QStringLiteral("FREQ")))));
    }

    // A channel that is not displayed gives no curve: the query times out.
    void voieEteinte() {
        // The 50 ms are both the wait that this test really endures and the figure expected in the
        // message.
        TBanc b(QStringLiteral("SDS1202X-E"), 50);
        b.sim->SetVoieAffichee(2, false);
        Lecture l;
        QCOMPARE(TexteErreur([&] { l.lit(b.s, 2); }),
                 QStringLiteral("Lecture de CH2 impossible : L'oscilloscope simulé n'a pas répondu "
                                "dans le délai de 50 ms."));
        QCOMPARE(l.valeur[0], sentinelle);
    }

    // A block cut on the way is told, never drawn.
    void blocCoupeSimule() {
        TBanc b(QStringLiteral("SDS1202X-E"));
        TPanne p;
        p.type = tpReponseCoupee;
        // Only the start of the curve's query is given, so the replies to the settings arrive
        // whole and the read gets as far as the curve.
        p.commande = QStringLiteral("C1:WF?");
        // The set-up has turned the headers off, so the reply begins with the 16 bytes
        // "DAT2,#9000003500". With 3500 samples and an LF it has 3517 bytes, and half of it is
        // 1758. Less the prefix, 1742 samples arrive, and the LF of the link makes the 1743
        // counted in the message.
        b.sim->AjoutePanne(p);
        Lecture l;
        // Half of "C1:WF DAT2,#9000003500" + 3500 bytes + LF, and the LF of
        // the link (one sample in two of the 7000-sample record).
        QCOMPARE(TexteErreur([&] { l.lit(b.s, 1); }),
                 QStringLiteral("Lecture de CH1 impossible : Bloc binaire coupé : 3500 octets "
                                "annoncés, 1743 reçus."));
        QCOMPARE(l.valeur[0], sentinelle);
        QVERIFY(b.j.lignes().contains(QStringLiteral("Erreur lecture CH1")));
    }

    // ---------------------------------------------------------------------
    // Single acquisitions

    void sequenceUnique_data() {
        QTest::addColumn<bool>("tempsReel");
        QTest::newRow("at once") << false;
        QTest::newRow("real time") << true;
    }
    void sequenceUnique() {
        QFETCH(bool, tempsReel);
        TBanc b(QStringLiteral("SDS1202X-E"));
        // In real time the acquisition takes a while to complete, which gives the intermediate
        // states a chance to be seen. Otherwise the model completes it as soon as it is started.
        if (tempsReel) {
            TOscilloSimule::TTempsReel t;
            t.actif = true;
            b.sim->SetTempsReel(t);
        }
        const TFamilleScope& f = b.s.Famille();
        // The scope is still running freely, which must not be taken for a completed acquisition.
        QCOMPARE(f.AcquisitionAchevee(b.s.GetString(f.RequeteEtatAcquisition())), false);
        for (const QString& c : f.CommandesSequenceUnique())
            b.s.Envoie(c);
        QVERIFY(b.sim->SequenceUnique());
        // The commands above put the scope in single mode, as the model confirms; this one then
        // starts the acquisition.
        b.s.Envoie(f.CommandeAcquisition());
        QCOMPARE(f.AcquisitionAchevee(b.s.GetString(f.RequeteEtatAcquisition())), !tempsReel);
        QElapsedTimer duree;
        duree.start();
        // Asks again until the scope reports the end, as a caller would. When the acquisition is
        // immediate the first answer ends the loop. The limit of 3 s turns an acquisition that
        // doesn't finish into a failure instead of an endless test.
        while (!f.AcquisitionAchevee(b.s.GetString(f.RequeteEtatAcquisition())))
            QVERIFY2(duree.elapsed() < 3000, "acquisition never complete");
        for (const QString& c : f.CommandesMarcheLibre())
            b.s.Envoie(c);
        // The return to free running must also cancel the single mode, or the scope would stop
        // again after its next trigger.
        QVERIFY(!b.sim->SequenceUnique());
        QCOMPARE(b.s.GetString(f.RequeteEtatAcquisition()), QStringLiteral("Auto"));
    }

    void etatsAcquisition_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("achevee");
        // Guide, SAMPLE_STATUS and the front panel's trigger states.
        QTest::newRow("Stop") << "Stop" << true;
        QTest::newRow("SAST Stop") << "SAST Stop" << true;
        QTest::newRow("capitals") << "STOP" << true;
        QTest::newRow("Ready") << "Ready" << false;
        QTest::newRow("Armed") << "Armed" << false;
        // The trigger has come but the record isn't finished, so reading now would give an
        // incomplete or earlier curve.
        QTest::newRow("Trig'd") << "Trig'd" << false;
        QTest::newRow("Auto") << "Auto" << false;
        // An absent reply says nothing about the acquisition, so it counts as not complete and the
        // wait goes on.
        QTest::newRow("no reply") << "" << false;
    }
    void etatsAcquisition() {
        QFETCH(QString, reponse);
        QFETCH(bool, achevee);
        QCOMPARE(FamilleSiglent().AcquisitionAchevee(reponse), achevee);
    }

    // ---------------------------------------------------------------------
    // The sweep's settings change what the model reports, and come back

    void reglagesBalayage() {
        TBanc b(QStringLiteral("SDS1202X-E"));
        const TFamilleScope& f = b.s.Famille();
        // Each setting is checked twice, by asking the scope and by looking at the model. A
        // command and a query that shared the same mistake in scale would agree with each other
        // but not with the model.
        b.s.Envoie(f.CommandeBaseDeTemps(1e-3));
        QCOMPARE(b.s.BaseDeTemps(), 1e-3);
        QCOMPARE(b.sim->SecondesParDivision(), 1e-3);
        b.s.Envoie(f.CommandeSensibilite(2, 0.2));
        QCOMPARE(b.s.Sensibilite(2), 0.2);

        // Position: read, centred, put back.
        const std::optional<double> position = f.LitPosition(b.s.GetString(f.RequetePosition(1)));
        // 1 division at 1 V/div. The family handles the position in volts, while
        // `PositionVerticale` counts divisions; the two are equal on this channel only because of
        // its scale.
        QCOMPARE(position, std::optional<double>(1.0));
        b.s.Envoie(f.CommandePosition(1, 0));
        QCOMPARE(b.sim->PositionVerticale(1), 0.0);
        // The value read can be given back without conversion, which is what allows a sweep to
        // restore the position it found.
        b.s.Envoie(f.CommandePosition(1, *position));
        QCOMPARE(b.sim->PositionVerticale(1), 1.0);

        // Trigger source: read, on CH2, put back.
        const QString declenchement = b.s.GetString(f.RequeteDeclenchement());
        QCOMPARE(declenchement, QStringLiteral("EDGE,SR,C1,HT,OFF"));
        b.s.Envoie(f.CommandeDeclenchementVoie(2));
        QCOMPARE(b.sim->SourceDeclenchement(), 2);
        // The reply has no header, so the family has to put TRSE in front of it to make a command.
        b.s.Envoie(f.CommandeDeclenchement(declenchement));
        QCOMPARE(b.sim->SourceDeclenchement(), 1);
        // The same from a reply with its header.
        b.s.Envoie(QStringLiteral("CHDR SHORT"));
        b.s.Envoie(f.CommandeDeclenchementVoie(2));
        const QString avecEntete = b.s.GetString(f.RequeteDeclenchement());
        QCOMPARE(avecEntete, QStringLiteral("TRSE EDGE,SR,C2,HT,OFF"));
        // A reply that already has its header is sent back as it is: a second TRSE would make the
        // command invalid.
        QCOMPARE(f.CommandeDeclenchement(avecEntete), QStringLiteral("TRSE EDGE,SR,C2,HT,OFF"));
    }

    void positions_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("lisible");
        QTest::addColumn<double>("volts");
        QTest::newRow("OFF") << "-5.00E-01" << true << -0.5;
        QTest::newRow("SHORT") << "C1:OFST -5.00E-01V" << true << -0.5;
        QTest::newRow("no reply") << "" << false << 0.0;
        // The same replies make the reading of a curve's settings throw. Here they give an empty
        // optional, so the caller has to test it before using the position.
        QTest::newRow("no value") << "9.9E37" << false << 0.0;
        QTest::newRow("garbage") << "C1:OFST ?" << false << 0.0;
    }
    void positions() {
        QFETCH(QString, reponse);
        QFETCH(bool, lisible);
        QFETCH(double, volts);
        const std::optional<double> x = FamilleSiglent().LitPosition(reponse);
        QCOMPARE(x.has_value(), lisible);
        if (lisible) QCOMPARE(*x, volts);
    }
};

// Runs the tests under a QCoreApplication, without a graphical display. The include that follows
// is required because the class with Q_OBJECT is defined in this source and not in a header:
// without it the meta-object code wouldn't be compiled and the link would fail.
QTEST_GUILESS_MAIN(TestFamilleSiglent)
#include "test_famillesiglent.moc"
