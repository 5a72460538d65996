// The simulated oscilloscope as the instrument layer sees it: reply forms of
// a real TDS 1000/2000, quantisation, the RC model, the measurements and the
// injected faults.

#include "data/erreurs.h"
#include "sim/oscillosimule.h"
#include "sim/scpi.h"
#include "support/localefr.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <limits>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

// Stands for "no reply at all". An empty reply comes back from Demande as an empty string instead,
// so a test can tell silence from a reply cut to nothing.
const QString PasDeReponse = QStringLiteral("<pas de réponse>");

// Sends one message and takes one reply from the scope's queue. The queue hands out its oldest
// reply first, so a test that leaves a reply unread would get that one here instead of its own.
// Several queries in one message come back joined by ';' as a single reply, which is why one Lit()
// is enough.
QString Demande(TOscilloSimule& s, const QString& message) {
    s.Ecrit(message);
    const std::optional<QString> r = s.Lit();
    return r ? *r : PasDeReponse;
}

// The curve and preamble of a channel, read as the instrument layer reads
// them (headers off), converted to volts.
struct Courbe {
    // volts and niveaux run in parallel: entry i of both is sample i of the same curve.
    std::vector<double> volts;
    std::vector<int> niveaux;
    // Seconds between two samples, for example 1e-6 at 250 us/div.
    double xincr = 0;
};

// Leaves its mark on the scope: headers stay off and DATA:SOURCE stays on the channel read. It
// also consumes any armed fault that matches the preamble or the curve, since it goes through the
// same messages as a real reader.
Courbe LitCourbe(TOscilloSimule& s, int voie) {
    Courbe c;
    const QStringList pre = DecoupeHorsGuillemets(
        Demande(s, QStringLiteral("HEAD OFF;WFMPRE:CH%1?").arg(voie)), QLatin1Char(';'));
    // value() gives an empty string past the end of the list, so a short preamble turns into zeros
    // here instead of an index out of range.
    const double ymult = pre.value(6).toDouble();
    const double yzero = pre.value(7).toDouble();
    const double yoff = pre.value(8).toDouble();
    c.xincr = pre.value(2).toDouble();
    const QStringList items =
        Demande(s, QStringLiteral("DATA:SOURCE CH%1;CURVE?").arg(voie)).split(QLatin1Char(','));
    for (const QString& item : items) {
        c.niveaux.push_back(item.toInt());
        // Example at 50 mV/div and 4.52 divisions up: ymult is 2E-3 and yoff is 113, so level 113
        // reads 0 V and level 123 reads 20 mV.
        c.volts.push_back((item.toInt() - yoff) * ymult + yzero);
    }
    return c;
}

// Complex amplitude of the component at frequency f over the first whole
// periods of the record (sample k at time k xincr).
std::complex<double> Fondamental(const Courbe& c, double f) {
    // Not rounded, since a period need not hold a whole number of samples. At 1 kHz and 1 us a
    // sample it is 1000.
    const double echantillonsParPeriode = 1.0 / (f * c.xincr);
    // Keeps whole periods, because only over whole periods do the mean and the harmonics cancel
    // out of the sum. With 2500 samples of 1000 a period, floor(2.5) x 1000 keeps 2000 samples.
    // The record must hold at least one period: below that n is 0 and the final division has no
    // value.
    const auto n = static_cast<size_t>(
        std::floor(static_cast<double>(c.volts.size()) / echantillonsParPeriode) *
        echantillonsParPeriode);
    std::complex<double> somme = 0;
    for (size_t k = 0; k < n; ++k)
        somme += c.volts[k] * std::polar(1.0, -2 * std::numbers::pi * f * k * c.xincr);
    // A real sine of peak A has half its amplitude at +f and half at -f, hence the factor 2 that
    // gives back A. The absolute phase depends on where sample 0 falls, so callers use the ratio
    // of two channels, where that part cancels.
    return 2.0 * somme / static_cast<double>(n);
}

// One digit, a point, at least one decimal, then E and an exponent without a plus sign: "4.0E-2"
// and "-4.0E-7" match, "500" and "1E3" do not. The anchors make it cover the whole reply, even
// when used through contains().
const QRegularExpression FormeNr3(QStringLiteral("^-?\\d\\.\\d+E-?\\d+$"));

} // namespace

// Each test builds its own TOscilloSimule, so no setting, pending reply or armed fault passes from
// one test or data row to the next. Many expected values lean on the scope's starting state: a 1
// kHz sine of 2 V peak, a low-pass cut at 1 kHz, 1 V/div, 250 us/div, the trigger at sample 1250
// and headers on. Changing one of those defaults breaks rows that never mention it.
class TestOscilloSimule : public QObject {
    Q_OBJECT
private slots:
    // ---------------------------------------------------------------- replies

    void formesDesReponses_data() {
        // entetes and verbeux are sent as HEAD and VERB before the message. verbeux shows in the
        // rows with headers, where it picks long or short names. The expected text is the complete
        // reply, or PasDeReponse where the scope must stay silent.
        QTest::addColumn<bool>("entetes");
        QTest::addColumn<bool>("verbeux");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("attendu");
        const QString idn = QStringLiteral("TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11");
        QTest::newRow("idn") << false << true << "*IDN?" << idn;
        // The replies to *IDN? and *OPC? carry no header even when headers are on.
        QTest::newRow("idn sans entete meme HEAD ON") << true << true << "*IDN?" << idn;
        QTest::newRow("sel") << false << true << "SEL:CH1?"
                             << "1";
        QTest::newRow("sel entete") << true << true << "SEL:CH1?"
                                    << ":SELECT:CH1 1";
        QTest::newRow("sel entete courte") << true << false << "SEL:CH1?"
                                           << ":SEL:CH1 1";
        QTest::newRow("sel off") << false << true << "SEL:CH2 OFF;SEL:CH2?"
                                 << "0";
        QTest::newRow("sel 0 puis 1") << false << true << "SEL:CH2 0;:SEL:CH2 1;:SEL:CH2?"
                                      << "1";
        QTest::newRow("echelle") << false << true << "CH1:SCA?"
                                 << "1.0E0";
        QTest::newRow("echelle reglee") << false << true << "CH1:SCA 0.5;CH1:SCA?"
                                        << "5.0E-1";
        // Sensitivities go by steps of 1, 2 and 5, and a request takes the nearest one: 0.3 lies
        // 0.1 from 0.2 and 0.2 from 0.5, so 0.2 is set.
        QTest::newRow("echelle arrondie") << false << true << "CH2:SCALE 0.3;:CH2:SCALE?"
                                          << "2.0E-1";
        QTest::newRow("echelle entete") << true << true << "CH2:SCA?"
                                        << ":CH2:SCALE 1.0E0";
        QTest::newRow("base de temps") << false << true << "HOR:SCA?"
                                       << "2.5E-4";
        QTest::newRow("base de temps reglee") << false << true << "HOR:SCA 1E-3;HOR:SCA?"
                                              << "1.0E-3";
        // The header names the full path of the setting, not the form used to ask for it: HOR:SCA?
        // is answered as HORIZONTAL:MAIN:SCALE.
        QTest::newRow("base de temps entete") << true << true << "HOR:SCA?"
                                              << ":HORIZONTAL:MAIN:SCALE 2.5E-4";
        QTest::newRow("base de temps courte") << true << false << "HOR:MAI:SCA?"
                                              << ":HOR:MAI:SCA 2.5E-4";
        QTest::newRow("affichage") << false << true << "DIS:FORM?"
                                   << "YT";
        QTest::newRow("affichage xy") << false << true << "DIS:FORM XY;DIS:FORM?"
                                      << "XY";
        QTest::newRow("affichage entete") << true << true << "DISPLAY:FORMAT?"
                                          << ":DISPLAY:FORMAT YT";
        // TYP and VAL? are sent without a path and take the MEASU:IMM of the command before them.
        // Only VAL? is a query, so the reply holds one number.
        QTest::newRow("mesure") << false << true << "MEASU:IMM:SOU CH1; TYP FREQ; VAL?"
                                << "1.0E3";
        QTest::newRow("mesure entete") << true << true << "MEASU:IMM:SOU CH1; TYP FREQ; VAL?"
                                       << ":MEASUREMENT:IMMED:VALUE 1.0E3";
        // The low-pass at its cut-off turns 2 V peak into 1.414 V, whose RMS is 1.414 / 1.414 = 1
        // V.
        QTest::newRow("mesure formes longues")
            << false << true << "MEASUREMENT:IMMED:SOURCE1 CH2;TYPE CRMS;VALUE?"
            << "1.0E0";
        QTest::newRow("type lu") << false << true << "MEASU:IMM:TYP PK2;TYP?"
                                 << "PK2PK";
        // An unknown type is dropped without a reply and without stopping the message: PERI stays
        // in force and the query that follows is still answered, under its long name.
        QTest::newRow("type inconnu garde le precedent")
            << false << true << "MEASU:IMM:TYP PERI;TYP BIDON;TYP?"
            << "PERIOD";
        QTest::newRow("unite") << false << true << "MEASU:IMM:TYP FREQ;UNI?"
                               << "\"Hz\"";
        QTest::newRow("plusieurs requetes") << false << true << "CH1:SCA?;CH2:SCA?"
                                            << "1.0E0;1.0E0";
        QTest::newRow("plusieurs requetes entetes")
            << true << true << "CH1:SCA?;:HOR:SCA?"
            << ":CH1:SCALE 1.0E0;:HORIZONTAL:MAIN:SCALE 2.5E-4";
        QTest::newRow("entete lue") << true << true << "HEAD?"
                                    << ":HEADER 1";
        QTest::newRow("source") << false << true << "DAT:SOU CH2;DAT:SOU?"
                                << "CH2";
        QTest::newRow("codage") << false << true << "DATA:ENC ASCII;DATA:ENC?"
                                << "ASCII";
        QTest::newRow("base de temps 2.5E-4") << false << true << "HOR:SCA 2.4E-4;HOR:SCA?"
                                              << "2.5E-4";
        QTest::newRow("mesure de frequence") << false << true << "MEASU:IMM:SOU CH1;TYP FREQ;VAL?"
                                             << "1.0E3";
        // The bounds of the window are clamped to the record, which counts its points from 1 to
        // 2500.
        QTest::newRow("debut fin")
            << false << true << "DAT:STAR 0;DAT:STOP 3000;DAT:STAR?;DAT:STOP?"
            << "1;2500";
        QTest::newRow("position horizontale") << false << true << "HOR:POS 1E-4;HOR:POS?"
                                              << "1.0E-4";
        QTest::newRow("opc") << true << true << "*OPC?"
                             << "1";
        QTest::newRow("commande inconnue") << false << true << "FOO?" << PasDeReponse;
        QTest::newRow("voie inexistante") << false << true << "CH3:SCA?" << PasDeReponse;
        QTest::newRow("reglage sans reponse") << false << true << "HEAD OFF" << PasDeReponse;
        QTest::newRow("requete d'un reglage seul") << false << true << "*RST?" << PasDeReponse;
        // The path is not kept between messages, so TYP and VAL? on their own name no command
        // here. A sender has to repeat MEASU:IMM in each message.
        QTest::newRow("chemin perdu d'un message a l'autre")
            << false << true << "TYP FREQ;VAL?" << PasDeReponse;
        // Asking for the curve or the preamble of a channel that is off gets silence, whereas a
        // measurement on such a channel is answered with 9.9E37.
        QTest::newRow("courbe d'une voie eteinte")
            << false << true << "SEL:CH2 0;DAT:SOU CH2;CURV?" << PasDeReponse;
        QTest::newRow("preambule d'une voie eteinte")
            << false << true << "SEL:CH1 0;WFMP:CH1?" << PasDeReponse;
    }
    void formesDesReponses() {
        QFETCH(bool, entetes);
        QFETCH(bool, verbeux);
        QFETCH(QString, message);
        QFETCH(QString, attendu);
        // Builds a new scope at each call, so the settings made by the message in the first run
        // are not there in the second. A failed QCOMPARE in here leaves only the lambda, so the
        // second run still takes place and reports its own result.
        const auto verifie = [&] {
            TOscilloSimule s;
            s.Ecrit(entetes ? QStringLiteral("HEAD ON") : QStringLiteral("HEAD OFF"));
            s.Ecrit(verbeux ? QStringLiteral("VERB ON") : QStringLiteral("VERB OFF"));
            QCOMPARE(Demande(s, message), attendu);
            // One message makes at most one entry in the queue, whatever the number of its
            // queries; a leftover here would mean a reply had been split.
            QCOMPARE(s.ReponsesEnAttente(), 0);
        };
        // Runs once before the French locale object exists and once after. A C library set to
        // French writes and reads a decimal comma, which would turn 2.5E-4 into 2,5E-4 if the
        // scope formatted its numbers through it.
        verifie();
        // The same replies on a French desktop's C library.
        localefr::TLocaleFrancaise fr;
        EXIGE_LOCALE_FRANCAISE(fr.actif());
        verifie();
    }

    // Short, long and mixed-case forms name the same command.
    void formesCourtesEtLongues_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("courbe") << "CURVe?"
                                << "curve?";
        QTest::newRow("courbe courte") << "CURV?"
                                       << ":CURVE?";
        QTest::newRow("preambule") << "WFMPre:CH2?"
                                   << "wfmp:ch2?";
        QTest::newRow("preambule long") << "WFMPRE:CH1?"
                                        << "WFMP:CH1?";
        QTest::newRow("source") << "DATA:SOURCE CH2;CURV?"
                                << "DAT:SOU CH2;CURVE?";
        QTest::newRow("mesure") << "MEASUrement:IMMed:SOUrce CH2;TYPe MAXImum;VALue?"
                                << "measu:imm:sou ch2; typ maxi; val?";
        QTest::newRow("echelle") << "CH1:VOLts?"
                                 << "CH1:SCAle?";
        QTest::newRow("base de temps") << "HORizontal:MAIn:SECdiv?"
                                       << "HOR:SCA?";
    }
    // Both forms go to the same scope, a first. The curve rows can compare two successive
    // acquisitions because no noise is set, so the same settings give the same samples.
    void formesCourtesEtLongues() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        TOscilloSimule s;
        s.SetEntetes(false);
        const QString ra = Demande(s, a);
        // Without this check two forms that are both unknown would compare equal, each being
        // PasDeReponse.
        QVERIFY(ra != PasDeReponse);
        QCOMPARE(Demande(s, b), ra);
    }

    void nr3_data() {
        QTest::addColumn<double>("x");
        // Number of significant digits kept. Trailing zeros are then dropped, down to one decimal
        // that stays in place: 1000 with 6 digits is "1.0E3".
        QTest::addColumn<int>("chiffres");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("mille") << 1000.0 << 6 << "1.0E3";
        QTest::newRow("2.5E-4") << 2.5e-4 << 6 << "2.5E-4";
        QTest::newRow("negatif") << -4e-7 << 6 << "-4.0E-7";
        QTest::newRow("zero") << 0.0 << 6 << "0.0E0";
        QTest::newRow("113") << 113.0 << 6 << "1.13E2";
        // Rounding to 5 digits carries into the next power of ten: 9.99996 becomes 10.000, which
        // must be written 1.0E1 and not 10.0E0.
        QTest::newRow("arrondi avec retenue") << 9.99996 << 5 << "1.0E1";
        QTest::newRow("racine de deux") << std::sqrt(2.0) << 5 << "1.4142E0";
        // Infinity has no form of its own on the wire and takes the scope's "no value" number.
        QTest::newRow("infini") << std::numeric_limits<double>::infinity() << 6 << "9.9E37";
        QTest::newRow("pas de mesure") << 9.9e37 << 6 << "9.9E37";
    }
    void nr3() {
        QFETCH(double, x);
        QFETCH(int, chiffres);
        QFETCH(QString, attendu);
        QCOMPARE(Nr3(x, chiffres), attendu);
        localefr::TLocaleFrancaise fr;
        EXIGE_LOCALE_FRANCAISE(fr.actif());
        QCOMPARE(Nr3(x, chiffres), attendu);
    }

    // The eleven items of the channel preamble, in the real scope's forms.
    void preambuleVoie() {
        TOscilloSimule s;
        s.SetEntetes(false);
        const QString reponse = Demande(s, QStringLiteral("WFMPre:CH1?"));
        // The numbers follow from the defaults: 2.5E-4 s/div over 250 samples a division is 1.0E-6
        // s, the first sample lies 1250 of those before the trigger at -1.25E-3 s, and 1 V/div
        // over 25 levels is 4.0E-2 V.
        QCOMPARE(
            reponse,
            QStringLiteral("\"Ch1, DC coupling, 1.0E0 V/div, 2.5E-4 s/div, 2500 points, Sample "
                           "mode\";Y;1.0E-6;0;-1.25E-3;\"s\";4.0E-2;0.0E0;0.0E0;\"Volts\";2500"));
        // These settings give 0.05 / 25 = 2.0E-3 V a level, 4.52 x 25 = 113 levels of offset, 1E-6
        // / 250 = 4.0E-9 s a sample, and a first sample at -100 x 4.0E-9 = -4.0E-7 s.
        s.SetVoltsParDivision(2, 0.05);
        s.SetPositionVerticale(2, 4.52);
        s.SetSecondesParDivision(1e-6);
        s.SetPointDeclenchement(100);
        const QStringList items =
            DecoupeHorsGuillemets(Demande(s, QStringLiteral("WFMPre:CH2?")), QLatin1Char(';'));
        // Has to come before the items are indexed: QCOMPARE returns from the test on a mismatch,
        // so items[8] is never reached on a shorter list.
        QCOMPARE(items.size(), 11);
        QCOMPARE(items[0],
                 QStringLiteral("\"Ch2, DC coupling, 5.0E-2 V/div, 1.0E-6 s/div, 2500 points, "
                                "Sample mode\""));
        QCOMPARE(items[2], QStringLiteral("4.0E-9"));
        QCOMPARE(items[4], QStringLiteral("-4.0E-7")); // as in the real record
        QCOMPARE(items[6], QStringLiteral("2.0E-3"));
        QCOMPARE(items[8], QStringLiteral("1.13E2")); // as in the real record
        for (int i : {2, 4, 6, 7, 8})
            QVERIFY2(FormeNr3.match(items[i]).hasMatch(), qPrintable(items[i]));
    }

    // Nothing turns headers on here, so the test also fixes that a new scope starts with them on.
    // Only the first item carries the full path; the following ones carry just their own name.
    void preambuleAvecEntetes() {
        TOscilloSimule s;
        QCOMPARE(
            Demande(s, QStringLiteral("WFMPre:CH2?")),
            QStringLiteral(":WFMPRE:CH2:WFID \"Ch2, DC coupling, 1.0E0 V/div, 2.5E-4 s/div, 2500 "
                           "points, Sample mode\";PT_FMT Y;XINCR 1.0E-6;PT_OFF 0;XZERO -1.25E-3;"
                           "XUNIT \"s\";YMULT 4.0E-2;YZERO 0.0E0;YOFF 0.0E0;YUNIT \"Volts\";NR_PT "
                           "2500"));
        s.Ecrit(QStringLiteral("VERB OFF"));
        QVERIFY(Demande(s, QStringLiteral("WFMPre:CH2?"))
                    .startsWith(QStringLiteral(":WFMP:CH2:WFI \"Ch2")));
    }

    // The whole preamble has the items of the real TDS 1002B record, the same
    // fixed items in the same places.
    void preambuleCompletCommeLeVrai() {
        QFile f(QStringLiteral(ONDAXIS_FIXTURES "/tds1002b/wfmpre.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList vrai =
            DecoupeHorsGuillemets(QString::fromLatin1(f.readAll()).trimmed(), QLatin1Char(';'));
        TOscilloSimule s;
        // The encoding and the transfer window show up in the full preamble, so they are set
        // explicitly before the comparison with the recorded one instead of relying on defaults.
        s.Ecrit(QStringLiteral("HEAD OFF;DATA:ENC ASCII;DAT:STAR 1;DAT:STOP 2500"));
        const QStringList simule =
            DecoupeHorsGuillemets(Demande(s, QStringLiteral("WFMPre?")), QLatin1Char(';'));
        QCOMPARE(simule.size(), vrai.size());
        // These items must be equal to the record's text. Items 8, 10, 12 and 14 are numbers that
        // follow the scales, position and trigger of the moment, so just their form is checked.
        // Item 6 is in neither list.
        for (int i : {0, 1, 2, 3, 4, 5, 7, 9, 11, 13, 15})
            QCOMPARE(simule[i], vrai[i]);
        for (int i : {8, 10, 12, 14})
            QVERIFY2(FormeNr3.match(simule[i]).hasMatch(), qPrintable(simule[i]));
    }

    // A transfer window: NR_PT and XZERO follow DATa:STARt and DATa:STOP.
    void fenetreDeTransfert() {
        TOscilloSimule s;
        s.SetEntetes(false);
        // The full record, taken before the window is narrowed, is the reference for the
        // transferred part. With no noise the later acquisition made by CURVe? has the same
        // samples.
        const std::vector<int> tout = s.Acquisition(1);
        s.Ecrit(QStringLiteral("DATA:START 1001;DATA:STOP 1500"));
        const QStringList pre =
            DecoupeHorsGuillemets(Demande(s, QStringLiteral("WFMPre:CH1?")), QLatin1Char(';'));
        // 1001 to 1500 inclusive is 500 points. Point 1001 is index 1000, that is 250 samples
        // before the trigger, hence -2.5E-4 s at 1 us a sample.
        QCOMPARE(pre[10], QStringLiteral("500"));
        QCOMPARE(pre[4], QStringLiteral("-2.5E-4"));
        const QStringList courbe = Demande(s, QStringLiteral("CURVe?")).split(QLatin1Char(','));
        QCOMPARE(courbe.size(), 500);
        for (int k = 0; k < 500; ++k)
            QCOMPARE(courbe[k].toInt(), tout[static_cast<size_t>(1000 + k)]);
    }

    // ---------------------------------------------------------- quantisation

    void quantification_data() {
        QTest::addColumn<int>("forme");
        QTest::addColumn<int>("voie");
        QTest::addColumn<double>("voltsDiv");
        QTest::addColumn<double>("position");
        // True when the curve reaches level 127 or -128. The unclipped rows are chosen to stay
        // inside: CH2 at 0.5 V/div, 2 divisions up, peaks at 1.414 / 0.02 + 50 = 120.7. The
        // clipped one would need 2 / 0.008 = 250 levels.
        QTest::addColumn<bool>("ecrete");
        QTest::newRow("sinus CH1") << int(foSinus) << 1 << 1.0 << 0.0 << false;
        QTest::newRow("sinus CH2 decale") << int(foSinus) << 2 << 0.5 << 2.0 << false;
        QTest::newRow("carre CH1 fin") << int(foCarre) << 1 << 0.5 << 0.0 << false;
        QTest::newRow("triangle CH2") << int(foTriangle) << 2 << 0.5 << -1.0 << false;
        QTest::newRow("sinus ecrete") << int(foSinus) << 1 << 0.2 << 0.0 << true;
    }
    void quantification() {
        QFETCH(int, forme);
        QFETCH(int, voie);
        QFETCH(double, voltsDiv);
        QFETCH(double, position);
        QFETCH(bool, ecrete);
        TOscilloSimule s;
        s.SetForme(static_cast<TFormeOnde>(forme));
        s.SetVoltsParDivision(voie, voltsDiv);
        s.SetPositionVerticale(voie, position);
        const Courbe c = LitCourbe(s, voie);
        QCOMPARE(c.niveaux.size(), size_t(2500));
        // A division is 25 levels, both for the voltage step and for the vertical position.
        const double ymult = voltsDiv / 25;
        const double yoff = position * 25;
        bool bordAtteint = false;
        for (int i = 0; i < 2500; ++i) {
            const int n = c.niveaux[static_cast<size_t>(i)];
            QVERIFY(n >= -128 && n <= 127);
            const double exact = s.Tension(voie, s.TempsEchantillon(i));
            // The order matters: the sum is rounded first and clamped afterwards, so a voltage far
            // off the screen lands exactly on the end level.
            const double attendu = std::clamp(std::round(exact / ymult + yoff), -128.0, 127.0);
            QCOMPARE(n, static_cast<int>(attendu));
            bordAtteint = bordAtteint || n == 127 || n == -128;
            // Inside the screen the error of reading back is at most half a level; the factor just
            // above 1 absorbs floating-point rounding on exact halves. Samples on an end level are
            // left out, because a clipped one can be off by any amount.
            if (n > -128 && n < 127)
                QVERIFY(std::fabs(c.volts[static_cast<size_t>(i)] - exact) <= ymult / 2 * 1.000001);
        }
        QCOMPARE(bordAtteint, ecrete);
    }

    // Time base and sensitivity set by commands, as the automatic sweep
    // sets them: the record and its levels follow them (sample i at
    // (i - 1250) x s/div / 250 from the trigger, level = volts x 25 / V/div),
    // and a curve taller than the screen saturates at the top and bottom
    // levels, the measurements seeing the clipped curve. A peak exactly on
    // level 127 is whole; just above, the top is cut.
    void reglagesParCommandes_data() {
        QTest::addColumn<QString>("commandes");
        QTest::addColumn<int>("voie");
        QTest::addColumn<double>("amplitude");
        // The expected step is written out in the table, not read back from the scope, so an error
        // in the rounding of a command shows up in the sample times as well.
        QTest::addColumn<double>("secondesDiv"); // as set, after rounding
        QTest::addColumn<double>("voltsDiv");
        QTest::addColumn<bool>("ecrete");
        QTest::addColumn<double>("maxi"); // MEASU MAXI
        QTest::newRow("1 ms, 0.5 V")
            << "HOR:SCA 1E-3;CH1:SCA 0.5" << 1 << 1.0 << 1e-3 << 0.5 << false << 1.0;
        QTest::newRow("arrondis") << "HORIZONTAL:MAIN:SECDIV 2.4E-3;:CH1:VOLTS 0.3" << 1 << 0.5
                                  << 2.5e-3 << 0.2 << false << 0.5;
        QTest::newRow("CH2, 0.5 ms") << "HOR:MAI:SCA 5E-4;CH2:SCA 0.1" << 2 << 0.5 << 5e-4 << 0.1
                                     << false << 0.5 / std::sqrt(2.0);
        // At 1 V/div a level is 0.04 V: 5.08 V is 127 levels exactly and fits, while the 5.2 V of
        // the next row would be 130 levels and is cut back to 127 x 0.04 = 5.08 V.
        QTest::newRow("crête sur le niveau 127")
            << "CH1:SCA 1" << 1 << 5.08 << 2.5e-4 << 1.0 << false << 5.08;
        QTest::newRow("crête juste au-dessus")
            << "CH1:SCA 1" << 1 << 5.2 << 2.5e-4 << 1.0 << true << 5.08;
        QTest::newRow("sensibilité trop fine")
            << "CH1:SCA 2E-3;HOR:SCA 1E-4" << 1 << 2.0 << 1e-4 << 2e-3 << true << 127 * 2e-3 / 25;
    }
    void reglagesParCommandes() {
        QFETCH(QString, commandes);
        QFETCH(int, voie);
        QFETCH(double, amplitude);
        QFETCH(double, secondesDiv);
        QFETCH(double, voltsDiv);
        QFETCH(bool, ecrete);
        QFETCH(double, maxi);
        TOscilloSimule s;
        s.SetAmplitude(amplitude);
        s.Ecrit(commandes);
        // Settings answer nothing. A reply left here would also be read by LitCourbe in place of
        // its preamble.
        QCOMPARE(s.ReponsesEnAttente(), 0);
        const Courbe c = LitCourbe(s, voie);
        QCOMPARE(c.xincr, secondesDiv / 250);
        QCOMPARE(c.niveaux.size(), size_t(2500));
        bool coupe = false;
        for (int i = 0; i < 2500; ++i) {
            // The time is worked out from the expected s/div rather than asked of the scope
            // through TempsEchantillon, which ties the samples to the time base itself.
            const double exact = s.Tension(voie, (i - 1250) * (secondesDiv / 250));
            const double niveau = std::round(exact / (voltsDiv / 25));
            const int n = c.niveaux[static_cast<size_t>(i)];
            QCOMPARE(n, static_cast<int>(std::clamp(niveau, -128.0, 127.0)));
            // Looks at the level before clamping, unlike the quantisation test: a peak exactly on
            // 127 is complete and must not count as cut.
            coupe = coupe || niveau > 127 || niveau < -128;
        }
        QCOMPARE(coupe, ecrete);
        // The measurement sees the curve clipped to the screen but not rounded to levels. In the
        // row "arrondis" 0.5 V is 62.5 levels of 8 mV; the nearest whole levels are 4 mV away,
        // well outside the 1 mV accepted below.
        const double mesure =
            Demande(s, QStringLiteral("MEASU:IMM:SOU CH%1;TYP MAXI;VAL?").arg(voie)).toDouble();
        QVERIFY2(std::fabs(mesure - maxi) <= 2e-3 * maxi,
                 qPrintable(QString("%1 / %2").arg(mesure).arg(maxi)));
    }

    // The trigger is the rising crossing of CH1 through its offset, at the
    // trigger point.
    void declenchement() {
        for (int point : {1250, 300}) {
            TOscilloSimule s;
            s.SetDecalage(0.5);
            // Moves the trace down by half a division so that the 0.5 V offset, 12.5 levels, falls
            // on level 0. The crossing can then be read from the sign of the levels.
            s.SetPositionVerticale(1, -0.5);
            s.SetPointDeclenchement(point);
            const std::vector<int> n = s.Acquisition(1);
            const auto i = static_cast<size_t>(point);
            QCOMPARE(n[i], 0); // 0.5 V at 1 V/div, position -0.5 div
            // Three samples away, because the sine climbs 2 x 2 pi x 1000 x 1E-6 = 0.0126 V a
            // sample, about 0.31 level. The direct neighbours of the trigger still round to 0;
            // after three samples it is 0.94 level, which rounds to 1.
            QVERIFY(n[i - 3] < 0 && n[i + 3] > 0);
        }
    }

    void codageBinaire_data() {
        QTest::addColumn<QString>("codage");
        // What the encoding adds to a level: RIB sends it as a signed byte, RPB as an unsigned
        // byte with 128 added, so that -128 becomes 0.
        QTest::addColumn<int>("decalage");
        QTest::newRow("RIBinary") << "RIB" << 0;
        QTest::newRow("RPBinary") << "RPBINARY" << 128;
    }
    void codageBinaire() {
        QFETCH(QString, codage);
        QFETCH(int, decalage);
        TOscilloSimule s;
        s.SetEntetes(false);
        const std::vector<int> niveaux = s.Acquisition(1);
        const QString bloc = Demande(s, QStringLiteral("DATA:ENC %1;CURV?").arg(codage));
        // The block starts with '#', then 4, the number of digits that follow, then 2500, the
        // number of data bytes. The data therefore begins at character 6.
        QVERIFY(bloc.startsWith(QStringLiteral("#42500")));
        QCOMPARE(bloc.size(), 6 + 2500);
        for (int i = 0; i < 2500; ++i) {
            const int octet = bloc[6 + i].unicode();
            // The reply holds one character per byte, from 0 to 255. The same byte 206 means 206 -
            // 128 = 78 in RPB, but -50 in RIB, where the cast to signed char brings back the sign.
            const int n = decalage ? octet - decalage : static_cast<signed char>(octet);
            QCOMPARE(n, niveaux[static_cast<size_t>(i)]);
        }
        QCOMPARE(Demande(s, QStringLiteral("WFMPre?")).section(QLatin1Char(';'), 2, 3),
                 decalage ? QStringLiteral("BIN;RP") : QStringLiteral("BIN;RI"));
    }

    // The noise comes from a fixed seed: two runs give the same curves.
    void bruitReproductible() {
        TOscilloSimule a;
        TOscilloSimule b;
        TOscilloSimule propre;
        a.SetBruit(0.1, 7);
        b.SetBruit(0.1, 7);
        const std::vector<int> na = a.Acquisition(2);
        // Equal because each scope is at its first acquisition. The noise moves on with each
        // acquisition, so two scopes with the same seed agree only if they have made the same ones
        // in the same order.
        QVERIFY(na == b.Acquisition(2));
        const std::vector<int> np = propre.Acquisition(2);
        double somme2 = 0;
        for (size_t i = 0; i < na.size(); ++i)
            somme2 += double(na[i] - np[i]) * (na[i] - np[i]);
        const double ecart = std::sqrt(somme2 / na.size());
        // Measured against the noiseless scope, in levels of 0.04 V. Rounding both curves widens
        // the spread slightly, from 2.5 to about 2.53, and the bounds leave room for the chance of
        // 2500 draws.
        QVERIFY2(ecart > 2.2 && ecart < 2.8,
                 qPrintable(QString::number(ecart))); // 0.1 V = 2.5 levels
        QVERIFY(a.Acquisition(2) != na);              // a new acquisition, new noise
    }

    // ---------------------------------------------------------- the circuit

    // Gain and phase of CH2 against CH1, from the curves as the program reads
    // them, are those of the circuit within the quantisation.
    void gainEtPhase_data() {
        QTest::addColumn<int>("circuit");
        QTest::addColumn<int>("forme");
        QTest::addColumn<double>("frequence");
        const int formes[] = {foSinus, foCarre, foTriangle};
        const char* noms[] = {"sinus", "carre", "triangle"};
        // From a quarter of the cut-off to four times it, so the gain of the low-pass runs from
        // about 0.97 down to 0.24. Square and triangle can be held to the same theory as the sine
        // because Fondamental keeps just their component at f.
        for (int k = 0; k < 3; ++k)
            for (double f : {250.0, 500.0, 1000.0, 2000.0, 4000.0})
                QTest::addRow("passe-bas %s %g Hz", noms[k], f)
                    << int(crPasseBas) << formes[k] << f;
        for (double f : {250.0, 1000.0, 4000.0})
            QTest::addRow("passe-haut sinus %g Hz", f) << int(crPasseHaut) << int(foSinus) << f;
        QTest::newRow("direct carre") << int(crDirect) << int(foCarre) << 1000.0;
    }
    void gainEtPhase() {
        QFETCH(int, circuit);
        QFETCH(int, forme);
        QFETCH(double, frequence);
        TOscilloSimule s;
        s.SetCircuit(static_cast<TCircuit>(circuit));
        s.SetForme(static_cast<TFormeOnde>(forme));
        s.SetFrequence(frequence);
        // Fits the scales to the frequency and to the amplitude of each channel. Fondamental needs
        // at least one whole period in the record, and a curve of only a few levels would put
        // quantisation errors above the 1 % accepted.
        s.Autoreglage();
        // The two channels come from two separate readings. Their phases can still be compared,
        // since both records are placed on the same trigger and no noise is set.
        const std::complex<double> h1 = Fondamental(LitCourbe(s, 1), frequence);
        const std::complex<double> h2 = Fondamental(LitCourbe(s, 2), frequence);
        const std::complex<double> attendu = s.Transmittance(frequence);
        const double r = frequence / 1000.0;
        // First-order formulas with r = f / fc, fc being the default 1 kHz. At r = 1 the low-pass
        // gives 1 / (1 + j): a gain of 0.707 and a phase of -45 degrees.
        const std::complex<double> theorique =
            circuit == crPasseBas
                ? 1.0 / std::complex<double>(1, r)
                : (circuit == crPasseHaut ? std::complex<double>(0, r) / std::complex<double>(1, r)
                                          : 1.0);
        // Checks the scope's own formula almost to machine precision first. The curves are then
        // compared with that value, at 1 % and 0.01 rad, so a failure tells whether the formula or
        // the samples are wrong.
        QVERIFY(std::abs(attendu - theorique) < 1e-12);
        const double gain = std::abs(h2) / std::abs(h1);
        // The argument of the ratio stays between -pi and pi. Subtracting two separate arguments
        // could be off by a full turn.
        const double phase = std::arg(h2 / h1);
        QVERIFY2(
            std::fabs(gain / std::abs(attendu) - 1) < 0.01,
            qPrintable(QStringLiteral("gain %1 au lieu de %2").arg(gain).arg(std::abs(attendu))));
        QVERIFY2(
            std::fabs(phase - std::arg(attendu)) < 0.01,
            qPrintable(QStringLiteral("phase %1 au lieu de %2").arg(phase).arg(std::arg(attendu))));
    }

    // The exact steady state of the low-pass agrees with a step-by-step
    // integration of tau y' + y = x run long enough to settle.
    void regimePermanentExact_data() {
        QTest::addColumn<int>("forme");
        QTest::addColumn<double>("frequence");
        QTest::addColumn<double>("decalage");
        QTest::newRow("carre f = fc") << int(foCarre) << 1000.0 << 0.0;
        QTest::newRow("carre lent decale") << int(foCarre) << 150.0 << 1.0;
        QTest::newRow("carre rapide") << int(foCarre) << 8000.0 << 0.0;
        QTest::newRow("triangle") << int(foTriangle) << 1000.0 << -0.5;
        QTest::newRow("triangle rapide") << int(foTriangle) << 5000.0 << 0.0;
    }
    void regimePermanentExact() {
        QFETCH(int, forme);
        QFETCH(double, frequence);
        QFETCH(double, decalage);
        TOscilloSimule s;
        s.SetForme(static_cast<TFormeOnde>(forme));
        s.SetFrequence(frequence);
        s.SetDecalage(decalage);
        // Time constant of the default 1 kHz cut-off, about 159 us. It must be changed along with
        // that default.
        const double tau = 1 / (2 * std::numbers::pi * 1000.0);
        const double T = 1 / frequence;
        const int pas = 4000; // steps a period, a multiple of 4: the corners fall on steps
        const double dt = T / pas;
        // The decay over one step. With the input held constant during the step, y e + x (1 - e)
        // is the exact solution, so the one approximation is taking the input at the middle of the
        // step. That midpoint also keeps the samples off the jumps of the square wave.
        const double e = std::exp(-dt / tau);
        // At least 40 time constants before the period that is compared, so the arbitrary start at
        // y = 0 has faded by a factor of exp(-40). At 1 kHz that is ceil(6.37) + 2 = 9 periods, at
        // 150 Hz it is 3.
        const int periodes = static_cast<int>(std::ceil(40 * tau / T)) + 2;
        double y = 0;
        double ecartMaxi = 0;
        for (int k = 0; k < periodes * pas; ++k) {
            const double t = k * dt;
            y = y * e + s.Tension(1, t + dt / 2) * (1 - e);
            // Only the last period is compared. y now holds the value at the end of the step, so
            // it is set against the output at t + dt, not at t.
            if (k >= (periodes - 1) * pas)
                ecartMaxi = std::max(ecartMaxi, std::fabs(y - s.Tension(2, t + dt)));
        }
        QVERIFY2(ecartMaxi < 2e-3, qPrintable(QString::number(ecartMaxi)));
    }

    // ---------------------------------------------------------- measurements

    void mesures_data() {
        QTest::addColumn<int>("forme");
        QTest::addColumn<double>("frequence");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<double>("decalage");
        // The record lasts ten divisions. At 250 us/div it is 2.5 ms, a quarter of a period at 100
        // Hz: FREQ and CRMS then have no value, while MAXI still reads the end of the record, 2
        // sin(pi/4) V. Its 1 us step also puts 600 kHz beyond the 500 kHz that can be resolved.
        QTest::addColumn<double>("secondesDiv");
        // Set on the measured channel. At 0.2 V/div a level is 8 mV and the screen spans 255
        // steps, so a 4 V swing measures 2.04 V peak to peak. At 1 V/div a 10 mV signal is a
        // quarter of a level: too small to time, yet MAXI still gives 0.01.
        QTest::addColumn<double>("voltsDiv");
        QTest::addColumn<bool>("affichee");
        QTest::addColumn<int>("voie");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("attendu"); // 9.9e37: the scope cannot measure
        const double T = 1e-3;
        const double pas = 9.9e37;
        const double s = std::sqrt(2.0);
        // The sine passes from -0.8 to 0.8 of its peak in 2 asin(0.8) radians of the 2 pi in a
        // period, about 0.295 ms here.
        const double montee = T * std::asin(0.8) / std::numbers::pi;
        // A settled first-order step takes tau ln 9 from 10 % to 90 %, about 0.35 ms. The row that
        // uses it runs at 200 Hz, where each half-period of 2.5 ms lasts nearly 16 tau, enough to
        // settle.
        const double tau = 1 / (2 * std::numbers::pi * 1000.0);
        const int si = foSinus, ca = foCarre, tr = foTriangle;
        // Returns a pointer because a row cannot be copied and a lambda without a declared return
        // type would drop the reference that newRow gives. Each row therefore starts with a '*'.
        auto ligne = [](const char* nom) { return &QTest::newRow(nom); };
        *ligne("FREQ") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "FREQ" << 1e3;
        *ligne("PERI") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "PERI" << T;
        *ligne("CRMS CH1") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "CRMS" << s;
        *ligne("CRMS CH2 a fc") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 2 << "CRMS"
                                << 1.0;
        *ligne("CRMS avec decalage")
            << si << 1e3 << 1.0 << 1.0 << 250e-6 << 1.0 << true << 1 << "CRMS" << std::sqrt(1.5);
        *ligne("CMEAN avec decalage")
            << si << 1e3 << 1.0 << 1.0 << 250e-6 << 1.0 << true << 1 << "CMEAN" << 1.0;
        *ligne("MEAN avec decalage")
            << si << 1e3 << 1.0 << 1.0 << 250e-6 << 1.0 << true << 1 << "MEAN" << 1.0;
        *ligne("RMS") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "RMS" << s;
        *ligne("PK2PK") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "PK2PK" << 4.0;
        *ligne("MINI") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "MINI" << -2.0;
        *ligne("MAXI") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "MAXI" << 2.0;
        *ligne("RISE sinus") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "RIS"
                             << montee;
        *ligne("FALL sinus") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "FALL"
                             << montee;
        *ligne("PWIDTH sinus") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "PWI"
                               << T / 2;
        *ligne("NWIDTH sinus") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "NWI"
                               << T / 2;
        *ligne("CRMS carre") << ca << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "CRMS"
                             << 2.0;
        *ligne("CRMS triangle") << tr << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "CRMS"
                                << 2 / std::sqrt(3.0);
        *ligne("RISE carre filtre etabli") << ca << 200.0 << 2.0 << 0.0 << 1e-3 << 1.0 << true << 2
                                           << "RISE" << tau * std::log(9.0);
        *ligne("PWIDTH carre filtre")
            << ca << 200.0 << 2.0 << 0.0 << 1e-3 << 1.0 << true << 2 << "PWID" << 2.5e-3;
        *ligne("PK2PK ecrete") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 0.2 << true << 1 << "PK2PK"
                               << 255 * 0.008;
        *ligne("voie eteinte") << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << false << 2 << "FREQ"
                               << pas;
        *ligne("voie eteinte MEAN")
            << si << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << false << 1 << "MEAN" << pas;
        *ligne("moins d'une periode")
            << si << 100.0 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "FREQ" << pas;
        *ligne("moins d'une periode CRMS")
            << si << 100.0 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "CRMS" << pas;
        *ligne("moins d'une periode MAXI") << si << 100.0 << 2.0 << 0.0 << 250e-6 << 1.0 << true
                                           << 1 << "MAXI" << 2 * std::sin(std::numbers::pi / 4);
        *ligne("signal trop faible")
            << si << 1e3 << 0.01 << 0.0 << 250e-6 << 1.0 << true << 1 << "FREQ" << pas;
        *ligne("signal trop faible MAXI")
            << si << 1e3 << 0.01 << 0.0 << 250e-6 << 1.0 << true << 1 << "MAXI" << 0.01;
        *ligne("au-dela de Nyquist")
            << si << 6e5 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "FREQ" << pas;
        *ligne("front trop raide")
            << ca << 1e3 << 2.0 << 0.0 << 250e-6 << 1.0 << true << 1 << "RISE" << pas;
    }
    void mesures() {
        QFETCH(int, forme);
        QFETCH(double, frequence);
        QFETCH(double, amplitude);
        QFETCH(double, decalage);
        QFETCH(double, secondesDiv);
        QFETCH(double, voltsDiv);
        QFETCH(bool, affichee);
        QFETCH(int, voie);
        QFETCH(QString, type);
        QFETCH(double, attendu);
        TOscilloSimule s;
        s.SetEntetes(false);
        s.SetForme(static_cast<TFormeOnde>(forme));
        s.SetFrequence(frequence);
        s.SetAmplitude(amplitude);
        s.SetDecalage(decalage);
        s.SetSecondesParDivision(secondesDiv);
        s.SetVoltsParDivision(voie, voltsDiv);
        s.SetVoieAffichee(voie, affichee);
        const QString reponse =
            Demande(s, QStringLiteral("MEASU:IMM:SOU CH%1; TYP %2; VAL?").arg(voie).arg(type));
        // An exact comparison of doubles is right here: the table holds this very constant, not a
        // computed value. The reply is then compared as text.
        if (attendu == 9.9e37) {
            QCOMPARE(reponse, QStringLiteral("9.9E37"));
            return;
        }
        QVERIFY2(FormeNr3.match(reponse).hasMatch(), qPrintable(reponse));
        const double valeur = reponse.toDouble();
        // The tolerance is purely relative, so an expected value of 0 would demand an exact 0. A
        // new row of that kind needs a bound of its own.
        QVERIFY2(std::fabs(valeur - attendu) <= 1e-3 * std::fabs(attendu),
                 qPrintable(QStringLiteral("%1 au lieu de %2").arg(reponse).arg(attendu)));
    }

    // ---------------------------------------------------------- settings

    void reglagesArrondis_data() {
        // Chooses the setter under test: true for the time base, false for the sensitivity of CH2.
        QTest::addColumn<bool>("temps");
        QTest::addColumn<double>("demande");
        QTest::addColumn<double>("obtenu");
        QTest::newRow("0.3 V") << false << 0.3 << 0.2;
        QTest::newRow("0.04 V") << false << 0.04 << 0.05;
        // Outside the range the nearest end is taken and nothing is thrown: 2 mV and 50 V per
        // division for the sensitivity, 5 ns at the short end of the time base.
        QTest::newRow("trop petit") << false << 1e-6 << 2e-3;
        QTest::newRow("trop grand") << false << 1000.0 << 50.0;
        QTest::newRow("3E-4 s") << true << 3e-4 << 2.5e-4;
        // The time base goes by 1, 2.5 and 5: 1.9E-6 is 0.6E-6 from 2.5E-6 and 0.9E-6 from 1E-6.
        QTest::newRow("1.9E-6 s") << true << 1.9e-6 << 2.5e-6;
        QTest::newRow("1 ns") << true << 1e-9 << 5e-9;
    }
    void reglagesArrondis() {
        QFETCH(bool, temps);
        QFETCH(double, demande);
        QFETCH(double, obtenu);
        TOscilloSimule s;
        if (temps) {
            s.SetSecondesParDivision(demande);
            QCOMPARE(s.SecondesParDivision(), obtenu);
        } else {
            s.SetVoltsParDivision(2, demande);
            QCOMPARE(s.VoltsParDivision(2), obtenu);
        }
    }

    // Two ways of refusing: the setters called from C++ throw Erreur, whereas a bad argument in a
    // command is ignored in silence, as nobody is there to catch it. In both cases the former
    // value stays.
    void reglagesRefuses() {
        TOscilloSimule s;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(Erreur, s.SetFrequence(0));
        // NaN needs its own check, since every ordering comparison with it is false and a test
        // such as x <= 0 would let it through.
        QVERIFY_THROWS_EXCEPTION(Erreur, s.SetFrequence(nan));
        QVERIFY_THROWS_EXCEPTION(Erreur, s.SetAmplitude(-1));
        QVERIFY_THROWS_EXCEPTION(Erreur, s.SetCoupure(0));
        QVERIFY_THROWS_EXCEPTION(Erreur, s.SetBruit(-0.1));
        QVERIFY_THROWS_EXCEPTION(Erreur, s.SetVoltsParDivision(3, 1.0));
        QVERIFY_THROWS_EXCEPTION(Erreur, s.SetSecondesParDivision(0));
        // The trigger point is an index into the 2500 samples, so 2499 is the last one accepted.
        QVERIFY_THROWS_EXCEPTION(Erreur, s.SetPointDeclenchement(2500));
        QCOMPARE(s.Frequence(), 1000.0); // nothing changed
        QCOMPARE(s.Amplitude(), 2.0);
        // Through the commands, an unusable argument changes nothing either.
        s.Ecrit(QStringLiteral("CH1:SCA -1;CH1:SCA abc;HOR:SCA 0;SEL:CH1 PEUT-ETRE;DAT:SOU CH9"));
        QCOMPARE(s.VoltsParDivision(1), 1.0);
        QCOMPARE(s.SecondesParDivision(), 250e-6);
        QVERIFY(s.VoieAffichee(1));
        QCOMPARE(Demande(s, QStringLiteral("HEAD OFF;DAT:SOU?")), QStringLiteral("CH1"));
    }

    // Settings at the ends of their ranges leave the model without a value
    // (0 x infinity): every sample is still a level of the 8-bit range.
    void reglagesExtremes_data() {
        QTest::addColumn<int>("forme");
        QTest::addColumn<double>("frequence");
        QTest::addColumn<double>("coupure");
        // 5e-324 is the smallest positive double. It passes the "greater than zero" check of the
        // setters, yet its inverse overflows to infinity.
        QTest::newRow("carré, coupure minuscule") << int(foCarre) << 1000.0 << 5e-324;
        QTest::newRow("triangle, fréquence minuscule") << int(foTriangle) << 5e-324 << 1000.0;
    }
    void reglagesExtremes() {
        QFETCH(int, forme);
        QFETCH(double, frequence);
        QFETCH(double, coupure);
        TOscilloSimule s;
        s.SetForme(static_cast<TFormeOnde>(forme));
        s.SetFrequence(frequence);
        s.SetCoupure(coupure);
        for (int voie = 1; voie <= 2; ++voie) {
            const std::vector<int> n = s.Acquisition(voie);
            QCOMPARE(n.size(), size_t(TOscilloSimule::NbrePoints));
            const auto [bas, haut] = std::minmax_element(n.begin(), n.end());
            QVERIFY2(*bas >= -128 && *haut <= 127,
                     qPrintable(QString("%1 %2").arg(*bas).arg(*haut)));
        }
        // The measurement must also come out as one well-formed number; the scope's 9.9E37
        // satisfies the pattern too.
        QVERIFY(Demande(s, QStringLiteral("HEAD OFF;MEASU:IMM:SOU CH2;TYP CRMS;VAL?"))
                    .contains(FormeNr3));
    }

    void autoreglage_data() {
        QTest::addColumn<double>("frequence");
        QTest::addColumn<double>("amplitude");
        QTest::newRow("50 Hz") << 50.0 << 0.3;
        QTest::newRow("1 kHz") << 1000.0 << 2.0;
        QTest::newRow("33 kHz") << 33000.0 << 7.0;
    }
    void autoreglage() {
        QFETCH(double, frequence);
        QFETCH(double, amplitude);
        TOscilloSimule s;
        s.SetFrequence(frequence);
        s.SetAmplitude(amplitude);
        // Moves CH1 off centre beforehand, so that the check of the position below proves that the
        // autoset brings it back to 0.
        s.SetPositionVerticale(1, 3);
        s.Ecrit(QStringLiteral("AUTOSET EXECUTE"));
        // Periods over the ten divisions of the screen. The bounds are a factor 2.5 apart, the
        // widest gap between two steps of the time base (1 to 2.5), so there is a step that fits
        // for any frequency within its range.
        const double periodes = frequence * 10 * s.SecondesParDivision();
        QVERIFY2(periodes >= 2.5 && periodes <= 6.25, qPrintable(QString::number(periodes)));
        for (int voie = 1; voie <= 2; ++voie) {
            QCOMPARE(s.PositionVerticale(voie), 0.0);
            const std::vector<int> n = s.Acquisition(voie);
            const auto [bas, haut] = std::minmax_element(n.begin(), n.end());
            // CH2 needs a sensitivity of its own to pass both checks: at 33 kHz the low-pass
            // leaves about 0.21 V of the 7 V, which would be a nearly flat line on the scale of
            // CH1.
            QVERIFY(*haut <= 100 && *bas >= -100); // within +-4 divisions
            QVERIFY(*haut - *bas > 40);            // and not tiny
        }
    }

    void reinitialisation() {
        TOscilloSimule s;
        // Moves each setting queried below away from its default, so a setting that *RST forgot
        // would show.
        s.Ecrit(QStringLiteral("HEAD OFF;SEL:CH2 0;CH1:SCA 5;HOR:SCA 1;DIS:FORM XY;DAT:SOU CH2"));
        s.Ecrit(QStringLiteral("*RST"));
        QCOMPARE(Demande(s, QStringLiteral("SEL:CH2?;CH1:SCA?;HOR:SCA?;DIS:FORM?;DAT:SOU?")),
                 QStringLiteral("1;1.0E0;2.5E-4;YT;CH1"));
        QVERIFY(!s.Entetes()); // *RST leaves the link settings alone
    }

    // ---------------------------------------------------------- faults

    // Which messages a fault hits.
    void panneCible_data() {
        // An empty command matches any reply, and channel 0 any channel. For a curve the channel
        // is the one chosen by DATA:SOURCE, for a measurement the one chosen by MEASU:IMM:SOU.
        QTest::addColumn<QString>("commande");
        QTest::addColumn<int>("voie");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("touche");
        QTest::newRow("toute reponse") << "" << 0 << "HOR:SCA?" << true;
        QTest::newRow("courbe") << "CURVe?" << 0 << "DATA:SOURCE CH1;CURV?" << true;
        QTest::newRow("courbe CH2 sur CH2") << "CURVe?" << 2 << "DATA:SOURCE CH2;CURVE?" << true;
        QTest::newRow("courbe CH2 sur CH1") << "CURVe?" << 2 << "DATA:SOURCE CH1;CURVE?" << false;
        QTest::newRow("preambule CH2 sur CH1") << "WFMPre:CH2?" << 0 << "WFMP:CH1?" << false;
        QTest::newRow("preambule CH2") << "WFMPre:CH2?" << 0 << "WFMPRE:CH2?" << true;
        // When the command itself names a channel, that one decides and the voie of the fault is
        // not looked at.
        QTest::newRow("voie de l'entete gagne") << "WFMPre:CH2?" << 1 << "WFMPRE:CH2?" << true;
        QTest::newRow("alias de la base de temps")
            << "HOR:SCA?" << 0 << "HORIZONTAL:MAIN:SCALE?" << true;
        QTest::newRow("mesure dans un message")
            << "MEASU:IMM:VAL?" << 2 << "MEASU:IMM:SOU CH2; TYP FREQ; VAL?" << true;
        QTest::newRow("mesure d'une autre voie")
            << "MEASU:IMM:VAL?" << 2 << "MEASU:IMM:SOU CH1; TYP FREQ; VAL?" << false;
        QTest::newRow("autre commande") << "CH1:SCA?" << 0 << "CH2:SCA?" << false;
        // One query hit is enough to withhold the reply of the whole message, including the answer
        // to CH1:SCA?.
        QTest::newRow("un message a plusieurs requetes")
            << "CH2:SCA?" << 0 << "CH1:SCA?;CH2:SCA?" << true;
    }
    void panneCible() {
        QFETCH(QString, commande);
        QFETCH(int, voie);
        QFETCH(QString, message);
        QFETCH(bool, touche);
        TOscilloSimule s;
        s.SetEntetes(false);
        TPanne p;
        p.type = tpReponseRetenue;
        p.commande = commande;
        p.voie = voie;
        s.AjoutePanne(p);
        QCOMPARE(Demande(s, message) == PasDeReponse, touche);
        // A fault lasts for one hit unless told otherwise, and a message that it does not match
        // leaves it armed.
        QCOMPARE(s.PannesArmees(), touche ? 0 : 1);
        // Once used up, the same message is answered.
        if (touche) QVERIFY(Demande(s, message) != PasDeReponse);
    }

    void panneInconnueRefusee() {
        TOscilloSimule s;
        TPanne p;
        p.commande = QStringLiteral("BIDULE?");
        QVERIFY_THROWS_EXCEPTION(Erreur, s.AjoutePanne(p));
        // Cleared so that the second refusal can come only from the channel, which has to be 0, 1
        // or 2.
        p.commande.clear();
        p.voie = 3;
        QVERIFY_THROWS_EXCEPTION(Erreur, s.AjoutePanne(p));
        QCOMPARE(s.PannesArmees(), 0);
    }

    // N hits, or for ever.
    void panneRepetee_data() {
        QTest::addColumn<int>("fois");
        // Number of *IDN? left unanswered out of the six sent below; six means that the fault
        // never wears out.
        QTest::addColumn<int>("retenues");
        QTest::newRow("deux fois") << 2 << 2;
        QTest::newRow("toujours") << int(TPanne::Toujours) << 6;
    }
    void panneRepetee() {
        QFETCH(int, fois);
        QFETCH(int, retenues);
        TOscilloSimule s;
        TPanne p;
        p.commande = QStringLiteral("*IDN?");
        p.fois = fois;
        s.AjoutePanne(p);
        int sansReponse = 0;
        for (int i = 0; i < 6; ++i) {
            s.Ecrit(QStringLiteral("HOR:SCA?")); // not hit, not counted
            QVERIFY(s.Lit());
            sansReponse += Demande(s, QStringLiteral("*IDN?")) == PasDeReponse;
        }
        QCOMPARE(sansReponse, retenues);
        // A fault without end is still armed after its hits and goes away through EffacePannes.
        QCOMPARE(s.PannesArmees(), fois == TPanne::Toujours ? 1 : 0);
        s.EffacePannes();
        QCOMPARE(Demande(s, QStringLiteral("*IDN?")), s.Identite());
    }

    void courbeCoupee_data() {
        // For a curve the length counts points, and -1 means half of the characters, which may
        // fall in the middle of a number. A length of 0 leaves an empty text, which split() turns
        // into one empty item, hence the 1 in that row.
        QTest::addColumn<int>("longueur");
        QTest::addColumn<int>("items");
        QTest::newRow("moitie des caracteres") << -1 << -1;
        QTest::newRow("2499 points") << 2499 << 2499;
        QTest::newRow("rien") << 0 << 1;
    }
    void courbeCoupee() {
        QFETCH(int, longueur);
        QFETCH(int, items);
        TOscilloSimule s;
        s.SetEntetes(false);
        // Both reference curves are read before the fault is armed; reading CH2 afterwards would
        // use it up.
        const QString entiere = Demande(s, QStringLiteral("DATA:SOURCE CH2;CURV?"));
        const QString ch1 = Demande(s, QStringLiteral("DATA:SOURCE CH1;CURV?"));
        TPanne p;
        p.type = tpReponseCoupee;
        p.commande = QStringLiteral("CURVe?");
        p.voie = 2;
        p.longueur = longueur;
        s.AjoutePanne(p);
        QCOMPARE(Demande(s, QStringLiteral("DATA:SOURCE CH1;CURVe?")), ch1); // CH1 untouched
        const QString coupee = Demande(s, QStringLiteral("DATA:SOURCE CH2;CURVe?"));
        QVERIFY(coupee.size() < entiere.size());
        if (items < 0)
            QCOMPARE(coupee.size(), entiere.size() / 2);
        else
            QCOMPARE(coupee.split(QLatin1Char(',')).size(), items);
        // DATA:SOURCE is still CH2, so this is the very query that was cut, now answered in full.
        QCOMPARE(Demande(s, QStringLiteral("CURVe?")).split(QLatin1Char(',')).size(), 2500); // once
    }

    void charabia() {
        TOscilloSimule s;
        s.SetEntetes(false);
        const QString propre = Demande(s, QStringLiteral("WFMPre:CH1?"));
        TPanne p;
        p.type = tpCharabia;
        p.commande = QStringLiteral("WFMPre:CH1?");
        s.AjoutePanne(p);
        const QString sale = Demande(s, QStringLiteral("WFMPre:CH1?"));
        // The garbled reply keeps its length and holds no line end, so a reader that works by
        // lines still receives it as one reply and has to notice the damage in the content.
        QCOMPARE(sale.size(), propre.size());
        QVERIFY(sale != propre);
        QVERIFY(!sale.contains(QLatin1Char('\n')) && !sale.contains(QLatin1Char('\r')));
        QCOMPARE(Demande(s, QStringLiteral("WFMPre:CH1?")), propre);
    }

    void preambuleCourt_data() {
        // For a preamble the length counts items, and -1 drops just the last of the eleven. Items
        // are taken off the end, so those that remain keep their positions.
        QTest::addColumn<int>("longueur");
        QTest::addColumn<int>("items");
        QTest::newRow("dix items") << -1 << 10;
        QTest::newRow("trois items") << 3 << 3;
    }
    void preambuleCourt() {
        QFETCH(int, longueur);
        QFETCH(int, items);
        TOscilloSimule s;
        s.SetEntetes(false);
        TPanne p;
        p.type = tpPreambuleCourt;
        // The fault is given in the short form and the query below uses the long one: commands are
        // matched by meaning, not by spelling.
        p.commande = QStringLiteral("WFMP:CH2?");
        p.longueur = longueur;
        s.AjoutePanne(p);
        const QStringList pre =
            DecoupeHorsGuillemets(Demande(s, QStringLiteral("WFMPre:CH2?")), QLatin1Char(';'));
        QCOMPARE(pre.size(), items);
        QVERIFY(pre[0].startsWith(QStringLiteral("\"Ch2, DC coupling")));
    }

    // The message that closes the link is carried out, its reply is lost,
    // and the link stays closed until it is reopened.
    void connexionFermee() {
        TOscilloSimule s;
        s.SetEntetes(false);
        s.Ecrit(QStringLiteral("HOR:SCA?")); // a reply left unread is lost too
        TPanne p;
        p.type = tpConnexionFermee;
        // A fault can also aim at a setting, which has no reply of its own. The setting is still
        // carried out, as the CH2 read after the reconnection shows.
        p.commande = QStringLiteral("DATA:SOURCE");
        s.AjoutePanne(p);
        s.Ecrit(QStringLiteral("CH1:SCA 2"));
        QVERIFY(!s.ConnexionFermee());
        s.Ecrit(QStringLiteral("DATA:SOURCE CH2;DAT:SOU?"));
        QVERIFY(s.ConnexionFermee());
        QVERIFY(!s.Lit());
        // A message sent while the link is closed is lost: it gets no reply now and none after the
        // reconnection.
        s.Ecrit(QStringLiteral("*IDN?"));
        QVERIFY(!s.Lit());
        QCOMPARE(s.DelaiReponseMs(), 0);
        s.RetablitConnexion();
        QVERIFY(!s.ConnexionFermee());
        // Gets the reply to this message and not the one to HOR:SCA? left unread at the start, so
        // closing the link emptied the queue. The 2.0E0 comes from the setting made before the
        // fault.
        QCOMPARE(Demande(s, QStringLiteral("DAT:SOU?;CH1:SCA?")), QStringLiteral("CH2;2.0E0"));
    }

    void delai() {
        TOscilloSimule s;
        s.SetEntetes(false);
        TPanne p;
        p.type = tpDelai;
        p.commande = QStringLiteral("SEL:CH1?");
        p.delaiMs = 300;
        s.AjoutePanne(p);
        QCOMPARE(s.DelaiReponseMs(), 0); // nothing pending
        s.Ecrit(QStringLiteral("SEL:CH1?"));
        s.Ecrit(QStringLiteral("SEL:CH2?"));
        QCOMPARE(s.ReponsesEnAttente(), 2);
        // The delay belongs to the reply at the head of the queue. Once that one is read, the next
        // has its own delay, here 0.
        QCOMPARE(s.DelaiReponseMs(), 300);
        QCOMPARE(s.Lit().value_or(PasDeReponse), QStringLiteral("1")); // the reply is whole
        QCOMPARE(s.DelaiReponseMs(), 0);
        QCOMPARE(s.Lit().value_or(PasDeReponse), QStringLiteral("1"));
        s.Ecrit(QStringLiteral("SEL:CH1?"));
        s.VideReponses();
        QVERIFY(!s.Lit());
    }

    // Faults act in order: a delayed and cut reply.
    void pannesCombinees() {
        TOscilloSimule s;
        s.SetEntetes(false);
        TPanne coupe;
        coupe.type = tpReponseCoupee;
        coupe.longueur = 10;
        TPanne retard;
        retard.type = tpDelai;
        retard.delaiMs = 20;
        // Neither fault names a command, so both match the same reply and are both used up by it.
        s.AjoutePanne(coupe);
        s.AjoutePanne(retard);
        s.Ecrit(QStringLiteral("CURVe?"));
        QCOMPARE(s.DelaiReponseMs(), 20);
        QCOMPARE(s.Lit().value_or(PasDeReponse).split(QLatin1Char(',')).size(), 10);
        QCOMPARE(s.PannesArmees(), 0);
    }

    // Two long delays add up to the longest a timer takes, not to a
    // negative sum.
    void delaisCumules_data() {
        QTest::addColumn<int>("premier");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("attendu");
        // Adding past this value would overflow a signed int, which C++ leaves undefined. The rows
        // stop exactly on the maximum, go one past it, and then far past it.
        constexpr int maxi = std::numeric_limits<int>::max();
        QTest::newRow("somme ordinaire") << 20 << 30 << 50;
        QTest::newRow("somme au maximum") << maxi - 10 << 10 << maxi;
        QTest::newRow("somme au-delà") << maxi - 10 << 11 << maxi;
        QTest::newRow("deux maxima") << maxi << maxi << maxi;
    }
    void delaisCumules() {
        QFETCH(int, premier);
        QFETCH(int, second);
        QFETCH(int, attendu);
        TOscilloSimule s;
        s.SetEntetes(false);
        for (int d : {premier, second}) {
            TPanne p;
            p.type = tpDelai;
            p.delaiMs = d;
            s.AjoutePanne(p);
        }
        s.Ecrit(QStringLiteral("SEL:CH1?"));
        QCOMPARE(s.DelaiReponseMs(), attendu);
    }

    // A message asking more than the output queue holds: the queries past
    // the bound are not answered.
    void reponseBornee_data() {
        QTest::addColumn<int>("requetes");
        QTest::addColumn<int>("reponses");
        // Each reply of 63 characters takes 64 with its ';'.
        constexpr int auBord = int(TOscilloSimule::ReponseMaxi / 64);
        QTest::newRow("sous la borne") << auBord << auBord;
        QTest::newRow("la borne atteinte") << auBord + 1 << auBord + 1;
        QTest::newRow("au-delà") << auBord + 2 << auBord + 1;
        QTest::newRow("bien au-delà") << 4 * auBord << auBord + 1;
    }
    void reponseBornee() {
        QFETCH(int, requetes);
        QFETCH(int, reponses);
        TOscilloSimule s;
        s.SetEntetes(false);
        // 28 characters and 35 fillers make the 63 that the row counts rely on. The text must hold
        // no ';', since the replies are counted by splitting on it.
        const QString identite = QStringLiteral("TEKTRONIX,TDS 1002B,C061073,") + QString(35, 'X');
        QCOMPARE(identite.size(), 63);
        s.SetIdentite(identite);
        QStringList message;
        for (int i = 0; i < requetes; ++i)
            message << QStringLiteral("*IDN?");
        s.Ecrit(message.join(QLatin1Char(';')));
        const QStringList parts = s.Lit().value_or(PasDeReponse).split(QLatin1Char(';'));
        QCOMPARE(parts.size(), reponses);
        QCOMPARE(parts.constLast(), identite);
    }
};

// Runs the slots with a core application only, without a display. The include below it brings in
// the meta-object code that a Q_OBJECT class needs when it is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestOscilloSimule)
#include "test_oscillosimule.moc"
