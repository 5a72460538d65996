// The Tektronix TBS family: its identity rule, the readers of its replies
// (preamble, binary curve, measurement) against the forms of the maker's
// manuals and against bad replies, and the family on the simulated
// TBS1052C, compared with the simulated TDS 2012 on the same signal.
//
// Manuals cited:
//   [2K] Tektronix "TBS2000 Series Programmer Manual" (077-1149);
//   [B]  Tektronix "TBS1000B and TBS1000B-EDU Series Oscilloscopes
//        Programmer Manual" (077-0897), the TDS 1000/2000 waveform group.

#include "data/journal.h"
#include "data/nombres.h"
#include "scope/familletbs.h"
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

#include <algorithm>
#include <cmath>
#include <memory>

// Lets typesMesure_data and mesuresCommeTDS_data carry a TTypeMesure in a column, since QTest
// keeps its cells as metatypes. The macro specialises a Qt template, so it stands at global scope,
// outside the anonymous namespace below.
Q_DECLARE_METATYPE(TTypeMesure)

namespace {

// The two identities differ in more than the model: this one is written without a space, the next
// with a space inside the model field ("TBS 1072B-EDU"), and they lead to different waveform
// headers, WFMOutpre here and WFMPre there.
const QString IdentiteTBS1052C = QStringLiteral("TEKTRONIX,TBS1052C,C010123,CF:91.1CT FV:v1.4.0");
const QString IdentiteTBS1072B = QStringLiteral("TEKTRONIX,TBS 1072B-EDU,C010456,CF:91.1CT FV:v4.05");

// The names of the seven preamble values as the error messages print them, in the order of the
// reply's fields. The expected messages of preambuleIncorrect_data and lectureEchoue_data are
// built from it.
const QString Items = QStringLiteral("NR_PT, XINCR, XZERO, PT_OFF, YMULT, YOFF, YZERO");

// Fills the vectors before a conversion. An entry that still holds it afterwards was not written,
// which is how the tests tell "nothing stored" and "nothing past the last point" from a real
// sample.
const double sentinelle = 7.25;

// A block as CURVe? sends it ([2K], CURVe: "#<x><yyy><data><newline>"):
// the signed bytes `codes`, their count written on as many digits as it
// needs, then the line end.
QByteArray Bloc(const std::vector<int>& codes, const QByteArray& fin = "\n") {
    // The length field is built in two stages: the count in decimal, then the number of its
    // digits. Ten codes give "10", two digits, hence "#210"; 500 give "#3500"; an empty list gives
    // "#10" and no data.
    const QByteArray compte = QByteArray::number(static_cast<qsizetype>(codes.size()));
    QByteArray b = "#" + QByteArray::number(compte.size()) + compte;
    // A code must lie in -128..127 to survive the cast to one signed byte. -128 travels as 0x80
    // and -1 as 0xFF, and the tests read them back through signed char for the same reason.
    for (const int c : codes)
        b += static_cast<char>(static_cast<signed char>(c));
    return b + fin;
}

// n codes: code i is (i mod 256) - 128, all 256 levels in turn.
std::vector<int> Rampe(int n) {
    // Rampe(500) has -128 at index 0, -1 at 127, 0 at 128, 127 at 255 and -128 again at 256. A
    // ramp of 164 points or more also holds code 10 (index 138) and code 35 (index 163), the bytes
    // of a line feed and of "#", so a reader that searched the data for either, and did not count,
    // would cut the block.
    std::vector<int> codes;
    for (int i = 0; i < n; ++i)
        codes.push_back(i % 256 - 128);
    return codes;
}

// A preamble already decoded, for the tests that start at the curve. The conversion they expect is
// value = (code - yOff) x yMult + yZero and time = xZero + (i - ptOff) x xIncr. With these
// defaults code -128 gives (-128 - 25) x 0.04 + 0.5 = -5.62.
TPreambuleTBS Preambule(int nrPt, double xIncr = 1e-3, double xZero = -0.5, int ptOff = 0,
                        double yMult = 0.04, double yOff = 25, double yZero = 0.5) {
    TPreambuleTBS p;
    p.nrPt = nrPt;
    p.xIncr = xIncr;
    p.xZero = xZero;
    p.ptOff = ptOff;
    p.yMult = yMult;
    p.yOff = yOff;
    p.yZero = yZero;
    return p;
}

// The seven items with headers off, as the TBS1052C sends them.
QString TextePreambule(const QString& nrPt, const QString& xIncr = QStringLiteral("4.0000E-6"),
                       const QString& xZero = QStringLiteral("-5.0000E-3"),
                       const QString& ptOff = QStringLiteral("0"),
                       const QString& yMult = QStringLiteral("40.0000E-3"),
                       const QString& yOff = QStringLiteral("0.0000E+0"),
                       const QString& yZero = QStringLiteral("0.0000E+0")) {
    // The order of the list is the order of the items in RequetePreambuleTBS, and the reader tells
    // the values apart by position alone when there are no headers. The text has no line end; a
    // test that wants one adds it. To change a late item such as YZERO, a caller has to write the
    // ones before it too.
    return QStringList{nrPt, xIncr, xZero, ptOff, yMult, yOff, yZero}.join(QChar(';'));
}

// The two output vectors of a read, values and times, prefilled with the sentinel. Each test makes
// its own, so that what a previous read stored cannot pass for the result of this one.
struct Vecteurs {
    VecteurOsc valeur, valeurT;
    Vecteurs() {
        valeur.fill(sentinelle);
        valeurT.fill(sentinelle);
    }
};

// A session on a simulated scope of model `modele`, identified and set up;
// 200 ms of time-out so that a refused query fails quickly.
struct Banc {
    // The tests act on the model through this pointer (signal, scales, record) while the session
    // reaches the same model through tvc. Comparing the two sides is what the simulated tests do.
    std::shared_ptr<TOscilloSimule> sim = std::make_shared<TOscilloSimule>();
    TTvc tvc;
    TJournalTest j;
    // Declared last, so destroyed first: the session was built on tvc and on j.journal, and
    // members are destroyed in the reverse order of their declaration.
    std::unique_ptr<TSessionInstrument> s;

    explicit Banc(const QString& modele) {
        TConfigControle config;
        config.delaiMs = 200;
        tvc.FixeConfig(config);
        tvc.EnregistreGenre(GenreSimulateur(sim));
        // The middle part of the resource name selects the simulated model:
        // "SIM0::TBS1052C::INSTR" for the scope under test, "SIM0::TDS2012::INSTR" for the
        // reference. The kind registered just before must be there for the SIM name to be served.
        tvc.Descriptor(QStringLiteral("SIM0::%1::INSTR").arg(modele));
        s = std::make_unique<TSessionInstrument>(tvc, j.journal);
        // Identification comes before the set-up, because it picks the family and the family
        // decides which set-up commands are sent.
        s->Identifie();
        s->MiseEnPlace();
    }
    // The same signal and settings on every bench of a comparison.
    void regle(double vdiv1, double pos1, double vdiv2, double pos2, double sdiv) {
        sim->SetForme(foSinus);
        // A period of 1 ms. At 250 µs/div the ten divisions hold 2.5 periods, at 10 µs/div a tenth
        // of one, and mesuresCommeTDS relies on both cases.
        sim->SetFrequence(1000);
        sim->SetAmplitude(2.0);
        sim->SetDecalage(0.3);
        sim->SetVoltsParDivision(1, vdiv1);
        sim->SetPositionVerticale(1, pos1);
        sim->SetVoltsParDivision(2, vdiv2);
        sim->SetPositionVerticale(2, pos2);
        sim->SetSecondesParDivision(sdiv);
    }
    // Passes the two vectors of v separately, as LitVoie wants them. The four references after v
    // are outputs too: the bounds of the vertical scale, the number of points and the sampling
    // interval.
    void lit(int voie, Vecteurs& v, double& mini, double& maxi, int& n, double& xInc) {
        s->LitVoie(voie, v.valeur, v.valeurT, mini, maxi, n, xInc);
    }
};

// The scripted scope of the reads without simulator: a TBS1052C whose
// curve of 10 points is `bloc`.
void Scripte(TTvcScript& tvc, const QByteArray& bloc, int voie = 1) {
    // The scale sets the bounds a read returns: at 1 V/div, five divisions each way give mini = -5
    // and maxi = 5. The channel is the scope's own number, so a test with a mapped pair passes the
    // mapped one.
    tvc.reponses[QStringLiteral("CH%1:SCA?").arg(voie)] = QStringLiteral("1.0000E+0");
    // 1 ms/div: the ten points 1 ms apart span the ten divisions. The
    // record, 1000 points, is read whole.
    tvc.reponses[QStringLiteral("HOR:SCA?")] = QStringLiteral("1.0000E-3");
    tvc.reponses[QStringLiteral("HOR:RECO?")] = QStringLiteral("1000");
    // A read asks for the identity again, even after FixeFamille, so this reply is needed for
    // every LitVoie. A test of another model has to write its own identity after calling Scripte,
    // which overwrites it here.
    tvc.reponses[QStringLiteral("*IDN?")] = IdentiteTBS1052C;
    // The reply is keyed by the exact text of the query, so it serves a scope that uses the
    // WFMOutpre header. A read that asked with WFMPre would get no answer.
    tvc.reponses[RequetePreambuleTBS(TVarianteTBS::WFMOutpre)] =
        TextePreambule(QStringLiteral("10"), QStringLiteral("1.0000E-3"),
                       QStringLiteral("-5.0000E-3"), QStringLiteral("0"),
                       QStringLiteral("40.0000E-3"), QStringLiteral("25.0000E+0"),
                       QStringLiteral("0.0000E+0"));
    // Binary replies are scripted in octets, text replies in reponses. Replacing or removing this
    // entry is how lectureEchoue damages the curve without touching the preamble.
    tvc.octets[QStringLiteral("CURV?")] = bloc;
}

// Equality within an inclusive tolerance, where two NaN count as equal. NaN stands for "no value"
// here and never equals itself, so a plain comparison would fail on two scopes that both have no
// value. A NaN against a number is false whatever the tolerance.
bool Proches(double a, double b, double tolerance) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::fabs(a - b) <= tolerance;
}

} // namespace

// Each private slot is a test, and a slot named after another with "_data" fills its table: QTest
// runs the test once for each row and QFETCH takes the cells by column name. The groups go from
// the pure readers, to the simulated scope, to the scripted one, so when a reader breaks the first
// failures name it directly.
class TestFamilleTBS : public QObject {
    Q_OBJECT
private slots:
    // The separator belongs to the whole program, not to a test. QTest calls init and cleanup
    // around each row, also when a comparison ended the test early, so the comma set by
    // preambuleLocaleFrancaise does not reach the tests after it.
    void init() { FixeSeparateurDecimal(QChar('.')); }
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    // ---------------------------------------------------------------
    // Identity

    void identite_data() {
        // The cells of a row follow the order of the addColumn calls, and their types must match
        // exactly. The variant travels as an int so that -1 can stand for "not a TBS", which the
        // enumeration does not have.
        QTest::addColumn<QString>("identite");
        QTest::addColumn<bool>("tbs");
        QTest::addColumn<int>("variante"); // -1 none, 0 WFMPre, 1 WFMOutpre
        QTest::addColumn<bool>("tds");     // the TDS family takes it
        // The three forms named by the manuals' *IDN? examples.
        QTest::newRow("TBS1052C") << IdentiteTBS1052C << true << 1 << false;
        QTest::newRow("TBS 1072B-EDU") << IdentiteTBS1072B << true << 0 << false;
        // The letter at the end does not decide the header alone: a 2000 with a B has WFMOutpre,
        // while the TBS1102B below, a 1000 with a B, has WFMPre.
        QTest::newRow("TBS2072B") << "TEKTRONIX,TBS2072B,C000001,CF:91.1CT FV:v1.16" << true << 1
                                  << false;
        // No letter after the digits, which the rule has to accept in this series.
        QTest::newRow("TBS2104 sans lettre") << "TEKTRONIX,TBS2104,C000002,CF:91.1CT FV:v1.0"
                                             << true << 1 << false;
        QTest::newRow("TBS1102B") << "TEKTRONIX,TBS1102B,C010789,CF:91.1CT FV:v2.03" << true << 0
                                  << false;
        // Manufacturer and model are compared without regard to case, and the "-EDU" suffix
        // changes nothing.
        QTest::newRow("TBS1202C-EDU minuscules") << "tektronix,tbs1202c-edu,C1,FV:v1.0" << true
                                                 << 1 << false;
        QTest::newRow("TDS 2012") << "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11" << false
                                  << -1 << true;
        QTest::newRow("MSO 2024B") << "TEKTRONIX,MSO2024B,C000003,CF:91.1CT FV:v1.52" << false
                                   << -1 << true;
        // Only the second field is the model. A search for "TBS" in the whole reply would take
        // this TDS, whose serial number looks like a TBS model.
        QTest::newRow("TBS dans le numéro de série") << "TEKTRONIX,TDS 1002B,TBS1052C,FV:v1"
                                                     << false << -1 << true;
        // The rule wants four digits after "TBS". The reply is still a Tektronix one, so it falls
        // to the TDS family, as the MSO above does.
        QTest::newRow("modèle à trois chiffres") << "TEKTRONIX,TBS105,C1,FV:v1" << false << -1
                                                 << true;
        // A good model name under another manufacturer is refused by both families: the first
        // field counts as much as the second.
        QTest::newRow("autre fabricant") << "ACME,TBS1052C,1,1.0" << false << -1 << false;
        QTest::newRow("Rigol") << "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4"
                               << false << -1 << false;
        // With no manufacturer field the model name alone proves nothing, and neither family takes
        // the reply.
        QTest::newRow("un seul champ") << "TBS1052C" << false << -1 << false;
        QTest::newRow("vide") << "" << false << -1 << false;
    }
    void identite() {
        QFETCH(QString, identite);
        QFETCH(bool, tbs);
        QFETCH(int, variante);
        QFETCH(bool, tds);
        QCOMPARE(FamilleTBS().Reconnait(identite), tbs);
        // VarianteTBS must be empty exactly where Reconnait refuses, so each row checks the two
        // functions against each other as well as against the table.
        const std::optional<TVarianteTBS> v = VarianteTBS(identite);
        QCOMPARE(v.has_value() ? static_cast<int>(*v) : -1, variante);
        // The TDS family defers to this one: never both.
        QCOMPARE(FamilleTDS().Reconnait(identite), tds);
        // Compares addresses: a family is one shared object and FamilleTBS() returns a reference
        // to it. For the replies that neither family recognises, the test asks only that the
        // result is not the TBS family.
        const TFamilleScope* f = FamillePourIdentite(identite);
        QCOMPARE(f == &FamilleTBS(), tbs);
        if (tds) QCOMPARE(f, &FamilleTDS());
    }

    void nomsEtModele_data() {
        QTest::addColumn<QString>("identite");
        QTest::addColumn<QString>("modele");
        QTest::newRow("TBS1052C") << IdentiteTBS1052C << "TBS1052C";
        QTest::newRow("TBS 1072B-EDU") << IdentiteTBS1072B << "TBS 1072B-EDU";
    }
    void nomsEtModele() {
        QFETCH(QString, identite);
        QFETCH(QString, modele);
        // The model is given as the scope wrote it: the space in "TBS 1072B-EDU" and the suffix
        // are kept, not brought to a common form.
        QCOMPARE(FamilleTBS().Modele(identite), modele);
        QCOMPARE(FamilleTBS().Code(), QStringLiteral("TBS"));
        QCOMPARE(FamilleTBS().Nom(), QStringLiteral("Tektronix TBS1000B/1000C/2000"));
        QCOMPARE(FamilleTBS().Fabricant(), QStringLiteral("Tektronix"));
        // A family is found by its code without regard to case: "tbs" finds the family whose
        // Code() is "TBS".
        QCOMPARE(FamilleNommee(QStringLiteral("tbs")), &FamilleTBS());
    }

    // ---------------------------------------------------------------
    // Preamble

    void requetePreambule_data() {
        // Carried as an int and cast back in the test, so that the enumeration needs no metatype
        // declaration.
        QTest::addColumn<int>("variante");
        QTest::addColumn<QString>("requete");
        QTest::newRow("WFMPre") << static_cast<int>(TVarianteTBS::WFMPre)
                                << ":WFMP:NR_Pt?;:WFMP:XINcr?;:WFMP:XZEro?;:WFMP:PT_Off?;"
                                   ":WFMP:YMUlt?;:WFMP:YOFf?;:WFMP:YZEro?";
        QTest::newRow("WFMOutpre") << static_cast<int>(TVarianteTBS::WFMOutpre)
                                   << ":WFMO:NR_Pt?;:WFMO:XINcr?;:WFMO:XZEro?;:WFMO:PT_Off?;"
                                      ":WFMO:YMUlt?;:WFMO:YOFf?;:WFMO:YZEro?";
    }
    void requetePreambule() {
        QFETCH(int, variante);
        QFETCH(QString, requete);
        // The whole text is compared because its order fixes the meaning of the seven values in
        // the reply. Each item begins with a colon, which takes the scope's command parser back to
        // the root after the semicolon. The scripted tests also use this text as the key of their
        // reply.
        QCOMPARE(RequetePreambuleTBS(static_cast<TVarianteTBS>(variante)), requete);
    }

    void preambule_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<int>("nrPt");
        QTest::addColumn<double>("xIncr");
        QTest::addColumn<double>("xZero");
        QTest::addColumn<int>("ptOff");
        QTest::addColumn<double>("yMult");
        QTest::addColumn<double>("yOff");
        QTest::addColumn<double>("yZero");
        // Headers on, each item in the number form of the manual's examples:
        // "40.0000E-3" ([2K], WFMInpre:YMUlt: "might return :WFMINPRE:YMULT
        // 40.0000E-3") and "-7.5000E-6" ([2K], WFMInpre:XZEro: "might return
        // :WFMINPRE:XZEro -7.5000E-6"), the outgoing items being written
        // alike.
        QTest::newRow("manuel, en-têtes WFMOutpre")
            << ":WFMOUTPRE:NR_PT 2500;:WFMOUTPRE:XINCR 4.0000E-6;:WFMOUTPRE:XZERO -7.5000E-6;"
               ":WFMOUTPRE:PT_OFF 0;:WFMOUTPRE:YMULT 40.0000E-3;:WFMOUTPRE:YOFF 0.0000E+0;"
               ":WFMOUTPRE:YZERO 0.0000E+0"
            << 2500 << 4e-6 << -7.5e-6 << 0 << 0.04 << 0.0 << 0.0;
        // [B], WFMPre: the TDS 1000/2000 forms ("XINCR 10.00E-6", "YMULT
        // 4.000E-3", "YOFF 0.0E+0"), short headers.
        QTest::newRow("TBS1000B, en-têtes WFMPre")
            << ":WFMPRE:NR_PT 2500;:WFMPRE:XINCR 10.00E-6;:WFMPRE:XZERO 8.15E-6;:WFMPRE:PT_OFF 0;"
               ":WFMPRE:YMULT 4.000E-3;:WFMPRE:YOFF 0.0E+0;:WFMPRE:YZERO 0.0E+0"
            << 2500 << 1e-5 << 8.15e-6 << 0 << 0.004 << 0.0 << 0.0;
        // A line end after the last item is dropped before the numbers are read. Left in place, it
        // would belong to YZERO and make it unreadable.
        QTest::newRow("sans en-têtes, fin de ligne")
            << TextePreambule(QStringLiteral("2500")) + QStringLiteral("\r\n") << 2500 << 4e-6
            << -5e-3 << 0 << 0.04 << 0.0 << 0.0;
        // PT_OFF may be negative, and so may YOFF with a fraction. An offset of -40 puts sample 0
        // at 40 intervals after XZERO.
        QTest::newRow("déclenchement dans l'enregistrement")
            << TextePreambule(QStringLiteral("100"), QStringLiteral("1.0E-3"),
                              QStringLiteral("0"), QStringLiteral("-40"),
                              QStringLiteral("80.0000E-3"), QStringLiteral("-37.5000E+0"),
                              QStringLiteral("1.5"))
            << 100 << 1e-3 << 0.0 << -40 << 0.08 << -37.5 << 1.5;
        // Bounds: 0 and TailleVecteur points; 1E37 is still a value.
        QTest::newRow("0 point") << TextePreambule(QStringLiteral("0")) << 0 << 4e-6 << -5e-3 << 0
                                 << 0.04 << 0.0 << 0.0;
        // The largest count accepted, the size of the vectors. The next one, 5002, is refused in
        // preambuleIncorrect_data.
        QTest::newRow("5001 points") << TextePreambule(QStringLiteral("5001")) << 5001 << 4e-6
                                     << -5e-3 << 0 << 0.04 << 0.0 << 0.0;
        QTest::newRow("YOFF 1E37")
            << TextePreambule(QStringLiteral("10"), QStringLiteral("1E-3"), QStringLiteral("0"),
                              QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1E37"))
            << 10 << 1e-3 << 0.0 << 0 << 1.0 << 1e37 << 0.0;
    }
    void preambule() {
        QFETCH(QString, reponse);
        QFETCH(int, nrPt);
        QFETCH(double, xIncr);
        QFETCH(double, xZero);
        QFETCH(int, ptOff);
        QFETCH(double, yMult);
        QFETCH(double, yOff);
        QFETCH(double, yZero);
        // QCOMPARE allows doubles a tiny relative difference, so 4.0000E-6 read from text may
        // differ from 4e-6 in its last bits. Where the table expects 0.0 that margin is nil, and
        // the value read must be zero itself.
        const TPreambuleTBS p = LitPreambuleTBS(reponse);
        QCOMPARE(p.nrPt, nrPt);
        QCOMPARE(p.xIncr, xIncr);
        QCOMPARE(p.xZero, xZero);
        QCOMPARE(p.ptOff, ptOff);
        QCOMPARE(p.yMult, yMult);
        QCOMPARE(p.yOff, yOff);
        QCOMPARE(p.yZero, yZero);
    }

    void preambuleIncorrect_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        const QString debut = QStringLiteral("Préambule de la courbe ");
        QTest::newRow("vide") << "" << debut + "vide : aucune des 7 valeurs (" + Items + ") reçue.";
        // White space and a line end count as nothing received, so the message is that of an empty
        // reply and not "1 valeur reçue".
        QTest::newRow("blancs") << " \r\n" << debut + "vide : aucune des 7 valeurs (" + Items +
                                                  ") reçue.";
        // The singular, "1 valeur reçue", is part of what is checked; the next row has the plural.
        QTest::newRow("une valeur") << "2500" << debut + "incomplet : 1 valeur reçue, 7 attendues (" +
                                                       Items + ").";
        // A reply cut at a separator still has six good numbers. The count is checked first, since
        // nothing in the numbers themselves shows that YZERO is the one that is missing.
        QTest::newRow("six valeurs (coupé)")
            << "2500;4.0000E-6;-5.0000E-3;0;40.0000E-3;0.0000E+0"
            << debut + "incomplet : 6 valeurs reçues, 7 attendues (" + Items + ").";
        // Too many values is "incorrect", too few is "incomplet": the two wordings tell a reply
        // that was cut from one that holds something else.
        QTest::newRow("huit valeurs")
            << TextePreambule(QStringLiteral("2500")) + ";1"
            << debut + "incorrect : 8 valeurs reçues, 7 attendues (" + Items + ").";
        // A count with a fraction is refused, not rounded: NR_PT and PT_OFF are read as integers,
        // the other five as real numbers.
        QTest::newRow("NR_PT décimal")
            << TextePreambule(QStringLiteral("2500.5"))
            << debut + "illisible : NR_PT « 2500.5 » n'est pas un nombre entier.";
        QTest::newRow("XINCR charabia")
            << TextePreambule(QStringLiteral("2500"), QStringLiteral("#?aZ"))
            << debut + "illisible : XINCR « #?aZ » n'est pas un nombre.";
        // The scope writes a point. A comma is refused even though the program can display one, or
        // "-5,0000E-3" could be read as -5.
        QTest::newRow("XZERO virgule décimale")
            << TextePreambule(QStringLiteral("2500"), QStringLiteral("4.0000E-6"),
                              QStringLiteral("-5,0000E-3"))
            << debut + "illisible : XZERO « -5,0000E-3 » n'est pas un nombre.";
        // An empty field still counts as one of the seven, so the reply passes the count and fails
        // on the item, which the message can then name.
        QTest::newRow("PT_OFF vide")
            << TextePreambule(QStringLiteral("2500"), QStringLiteral("4.0000E-6"),
                              QStringLiteral("-5.0000E-3"), QString())
            << debut + "illisible : PT_OFF «  » n'est pas un nombre entier.";
        // 9.9E37 is a well-formed number but means "no value". In a measurement it becomes NaN; in
        // a preamble it is an error, since every sample would be scaled by it.
        QTest::newRow("YMULT pas de valeur")
            << TextePreambule(QStringLiteral("2500"), QStringLiteral("4.0000E-6"),
                              QStringLiteral("-5.0000E-3"), QStringLiteral("0"),
                              QStringLiteral("9.9E37"))
            << debut + "illisible : YMULT « 9.9E37 » n'est pas une valeur utilisable.";
        QTest::newRow("YOFF juste au-delà de 1E37")
            << TextePreambule(QStringLiteral("2500"), QStringLiteral("4.0000E-6"),
                              QStringLiteral("-5.0000E-3"), QStringLiteral("0"),
                              QStringLiteral("40.0000E-3"), QStringLiteral("1.0001E37"))
            << debut + "illisible : YOFF « 1.0001E37 » n'est pas une valeur utilisable.";
        // 1E400 is beyond the range of a double (about 1.8E308), so the conversion itself fails
        // and the message is "n'est pas un nombre", not the one for values over 1E37.
        QTest::newRow("YZERO infini")
            << TextePreambule(QStringLiteral("2500"), QStringLiteral("4.0000E-6"),
                              QStringLiteral("-5.0000E-3"), QStringLiteral("0"),
                              QStringLiteral("40.0000E-3"), QStringLiteral("0"),
                              QStringLiteral("1E400"))
            << debut + "illisible : YZERO « 1E400 » n'est pas un nombre.";
        // The interval must be above zero. At 0 the samples would share one time, and a negative
        // one would make the time run backwards.
        QTest::newRow("XINCR nul")
            << TextePreambule(QStringLiteral("2500"), QStringLiteral("0.0000E+0"))
            << debut + "incorrect : XINCR « 0.0000E+0 » n'est pas un intervalle positif.";
        QTest::newRow("XINCR négatif")
            << TextePreambule(QStringLiteral("2500"), QStringLiteral("-4.0000E-6"))
            << debut + "incorrect : XINCR « -4.0000E-6 » n'est pas un intervalle positif.";
        // Checked as a value, after the integer was read: "-1" is a good integer and a bad count,
        // so the message differs from that of "2500.5".
        QTest::newRow("NR_PT négatif") << TextePreambule(QStringLiteral("-1"))
                                       << debut + "incorrect : nombre de points négatif (-1).";
        // One past the vectors' 5001 samples.
        QTest::newRow("5002 points") << TextePreambule(QStringLiteral("5002"))
                                     << debut + "incorrect : 5002 points annoncés, au plus 5001.";
        // Beyond the 32-bit range (2147483647 at most). The conversion refuses it, so it cannot
        // wrap to a smaller count that would look possible.
        QTest::newRow("NR_PT hors des entiers")
            << TextePreambule(QStringLiteral("99999999999"))
            << debut + "illisible : NR_PT « 99999999999 » n'est pas un nombre entier.";
    }
    void preambuleIncorrect() {
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        // TexteErreur runs the call and returns the message of its error, or "<pas d'erreur>" when
        // there is none. A bad reply that was accepted therefore shows up as a wrong text.
        QCOMPARE(TexteErreur([&] { LitPreambuleTBS(reponse); }), message);
    }

    // The numbers read the same under a French C locale (decimal comma in
    // the C library), and with the program's own separator set to a comma.
    void preambuleLocaleFrancaise() {
        // A conversion that followed the C locale would stop at the point here and read
        // "4.0000E-6" as 4. The object is a named local so that it lasts until the readers below
        // have run, and the next line checks that the French locale is really in force.
        localefr::TLocaleFrancaise fr;
        EXIGE_LOCALE_FRANCAISE(fr.actif());
        // The second source of commas, separate from the C library's locale. It concerns what the
        // program writes and reads for its user, and must not reach the replies of the scope.
        FixeSeparateurDecimal(QChar(','));
        const TPreambuleTBS p = LitPreambuleTBS(TextePreambule(QStringLiteral("2500")));
        QCOMPARE(p.xIncr, 4e-6);
        QCOMPARE(p.yMult, 0.04);
        QCOMPARE(LitMesureTBS(QStringLiteral("1.2500E+3")), 1250.0);
    }

    // ---------------------------------------------------------------
    // Binary curve

    // [2K], CURVe: "if <yyy>=500, then <x>=3": a block "#3500", 500 bytes
    // and the newline.
    void courbeManuel() {
        const QByteArray bloc = Bloc(Rampe(500));
        QVERIFY(bloc.startsWith("#3500"));
        Vecteurs v;
        const TPreambuleTBS p = Preambule(500, 1e-3, -0.25, 0, 0.04, 25, 0.5);
        QCOMPARE(ConvertitCourbeTBS(bloc, p, v.valeur, v.valeurT), 500);
        // The indices are the places where a mistake would show: both ends, the change of sign
        // between codes -1 and 0 (127, 128), and the return from 127 to -128 (255, 256). At 499
        // the time is -0.25 + 0.499 = 0.249 s.
        for (const int i : {0, 1, 127, 128, 255, 256, 499}) {
            const int code = i % 256 - 128;
            QCOMPARE(v.valeur[i], (code - 25) * 0.04 + 0.5);
            QCOMPARE(v.valeurT[i], -0.25 + i * 1e-3);
        }
        // The conversion writes as many entries as there are points and leaves the rest of the
        // vectors as it was, so the caller must go by the returned count.
        QCOMPARE(v.valeur[500], sentinelle);
        QCOMPARE(v.valeurT[500], sentinelle);
    }

    void courbe_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<int>("ptOff");
        QTest::addColumn<int>("points");
        // Both ends of the signed byte, the change of sign around 0, and a few levels between.
        // Read as unsigned bytes, -128 would become 128 and -1 would become 255.
        const std::vector<int> dix{-128, -1, 0, 1, 127, 25, 26, 24, -25, 100};
        QTest::newRow("LF") << Bloc(dix) << 0 << 10;
        QTest::newRow("CR LF") << Bloc(dix, "\r\n") << 0 << 10;
        // HEADer ON: [2K], CURVe, example ":CURVE 61,62,..." for ASCII data.
        QTest::newRow("en-tête :CURVE") << QByteArray(":CURVE ") + Bloc(dix) << 0 << 10;
        // Sample 4 falls on XZERO, so sample 0 comes four intervals earlier: -1e-3 - 4 x 2e-6 =
        // -1.008e-3 s.
        QTest::newRow("déclenchement au point 4") << Bloc(dix) << 4 << 10;
        // The shortest block with data: one digit of length, one byte.
        QTest::newRow("un octet #11") << Bloc({-7}) << 0 << 1;
        // A length of zero is a valid block. The conversion returns 0, and the checks on entry 0
        // at the end of the test show that it wrote nothing.
        QTest::newRow("aucun point #10") << QByteArray("#10\n") << 0 << 0;
        // Exactly the vectors' size.
        QTest::newRow("5001 points") << Bloc(Rampe(5001)) << 0 << 5001;
    }
    void courbe() {
        QFETCH(QByteArray, reponse);
        QFETCH(int, ptOff);
        QFETCH(int, points);
        Vecteurs v;
        const TPreambuleTBS p = Preambule(points, 2e-6, -1e-3, ptOff, 0.08, -12.5, 0.25);
        QCOMPARE(ConvertitCourbeTBS(reponse, p, v.valeur, v.valeurT), points);
        // The data bytes are taken out again with the block reader and the TBS rules, so the loop
        // below is the same for a plain block and for one that follows the ":CURVE " header.
        const QByteArray donnees = LitBlocBinaire(reponse, ReglesBlocTBS());
        for (int i = 0; i < points; ++i) {
            const int code = static_cast<signed char>(donnees[i]);
            // yOff is -12.5 in this test, so subtracting it adds 12.5. Code 25 gives 37.5 x 0.08 +
            // 0.25 = 3.25.
            QCOMPARE(v.valeur[i], (code + 12.5) * 0.08 + 0.25);
            QCOMPARE(v.valeurT[i], -1e-3 + (i - ptOff) * 2e-6);
        }
        // With 5001 points the vectors are full and entry `points` does not exist, so the check
        // past the end is skipped.
        if (points < TailleVecteur) {
            QCOMPARE(v.valeur[points], sentinelle);
            QCOMPARE(v.valeurT[points], sentinelle);
        }
    }

    void courbeIncorrecte_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<int>("nrPt");
        QTest::addColumn<QString>("message");
        // Fifteen bytes: "#210", ten of data and the line feed. The rows below cut or extend this
        // block at known places.
        const QByteArray dix = Bloc(Rampe(10));
        QTest::newRow("réponse vide") << QByteArray() << 10
                                      << "Bloc binaire absent : aucun « # » dans la réponse de 0 "
                                         "octet.";
        // What a scope may answer in place of a curve. Its 7 bytes include the line feed.
        QTest::newRow("texte sans bloc") << QByteArray("9.9E37\n") << 10
                                         << "Bloc binaire absent : aucun « # » dans la réponse de "
                                            "7 octets.";
        // The first ten bytes of the block are four of header and six of data, hence "10 octets
        // annoncés, 6 reçus". The announced length is what reveals the cut.
        QTest::newRow("bloc coupé") << dix.left(10) << 10
                                    << "Bloc binaire coupé : 10 octets annoncés, 6 reçus.";
        QTest::newRow("coupé après #") << QByteArray("#") << 10
                                       << "Bloc binaire coupé après « # » : le nombre de chiffres "
                                          "de la longueur manque.";
        // "4" promises four digits of length and one follows. The reply is cut inside the header,
        // so there is no byte count to compare yet.
        QTest::newRow("longueur coupée") << QByteArray("#42") << 10
                                         << "Bloc binaire coupé : longueur annoncée sur 4 chiffres, "
                                            "1 reçu.";
        QTest::newRow("chiffres de longueur faux")
            << QByteArray("#31x0") + QByteArray(10, 'a') + "\n" << 10
            << "Bloc binaire incorrect : longueur « 1x0 » annoncée sur 3 chiffres, qui ne sont pas "
               "tous des chiffres.";
        QTest::newRow("nombre de chiffres absent")
            << QByteArray("#A10") << 10
            << "Bloc binaire incorrect : « A » après « # » au lieu du nombre de chiffres de la "
               "longueur (1 à 9).";
        // All ten data bytes are there, yet the block is refused: the line end is the sign that
        // the reply was received to its end.
        QTest::newRow("sans fin de ligne") << dix.left(dix.size() - 1) << 10
                                           << "Bloc binaire sans fin de ligne : la réponse "
                                              "s'arrête après 10 octets de données, sans « \\n ».";
        // The three bytes after the data are "x", "y" and the line feed, which the message shows
        // as \x0A. The line end must come straight after the last data byte.
        QTest::newRow("octets en trop") << dix.left(dix.size() - 1) + "xy\n" << 10
                                        << "Bloc binaire suivi d'octets en trop : 10 octets "
                                           "annoncés, puis 3 octets (« xy\\x0A ») au lieu de la "
                                           "seule fin de ligne.";
        // "#0" is the standard's block without a length, ended by the line end alone. Without a
        // count a cut curve could not be told from a whole one, so the TBS rules refuse it.
        QTest::newRow("longueur indéfinie #0")
            << QByteArray("#0") + QByteArray(10, 'a') + "\n" << 10
            << "Bloc binaire de longueur indéfinie (« #0 ») : cet appareil doit annoncer sa "
               "longueur (#1 à #9).";
        // One past the vectors' 5001 samples.
        QTest::newRow("5002 points") << Bloc(Rampe(5002)) << 5001
                                     << "Bloc binaire trop long : 5002 octets annoncés, au plus "
                                        "5001 admis.";
        // A block with nothing wrong in it can still disagree with the preamble. Fewer points and
        // more points are both errors: the curve is neither padded nor shortened to fit.
        QTest::newRow("moins de points que le préambule")
            << Bloc(Rampe(9)) << 10 << "Courbe de 9 points alors que le préambule en annonce 10.";
        QTest::newRow("plus de points que le préambule")
            << Bloc(Rampe(11)) << 10 << "Courbe de 11 points alors que le préambule en annonce 10.";
        QTest::newRow("un point pour aucun") << Bloc({5}) << 0
                                             << "Courbe de 1 point alors que le préambule en "
                                                "annonce 0.";
    }
    void courbeIncorrecte() {
        QFETCH(QByteArray, reponse);
        QFETCH(int, nrPt);
        QFETCH(QString, message);
        Vecteurs v;
        QCOMPARE(TexteErreur([&] {
                     ConvertitCourbeTBS(reponse, Preambule(nrPt), v.valeur, v.valeurT);
                 }),
                 message);
        // Nothing written: never a wrong curve.
        for (const int i : {0, 1, 9, 10, 5000}) {
            // The first two samples, the tenth (the last one the preamble announces in most rows),
            // the one after it, and the last of the vectors.
            QCOMPARE(v.valeur[i], sentinelle);
            QCOMPARE(v.valeurT[i], sentinelle);
        }
    }

    // ---------------------------------------------------------------
    // Measurements

    void mesureReponse_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<double>("valeur");
        const double nan = std::nan("");
        QTest::newRow("forme du manuel") << "1.0000E+3" << 1000.0;
        // [2K], TRIGger:A:LEVel:CH<x>: "might return :TRIGGER:A:LEVEL:CH2
        // 1.3000E+00": a value after its header.
        QTest::newRow("en-tête, exposant à deux chiffres") << ":TRIGGER:A:LEVEL:CH2 1.3000E+00"
                                                           << 1.3;
        QTest::newRow("en-tête de mesure") << ":MEASUREMENT:IMMED:VALUE -2.5000E-3\n" << -2.5e-3;
        QTest::newRow("ingénieur") << "707.1068E-3" << 0.7071068;
        // The scope's "no value" ([2K] and [B], MEASUrement:IMMed:VALue?: 9.9E37).
        QTest::newRow("9.9E37") << "9.9E37" << nan;
        // 99.0000E+36 is 9.9E37 written another way. The test for "no value" is on the number, not
        // on the text.
        QTest::newRow("9.9000E+36 x 10") << "99.0000E+36" << nan;
        QTest::newRow("1E37 sur la borne") << "1.0E37" << 1e37;
        QTest::newRow("juste au-delà de 1E37") << "1.0001E37" << nan;
        // The limit of 1E37 applies to the magnitude, so the negative form is "no value" as well.
        QTest::newRow("-9.9E37") << "-9.9E37" << nan;
        // Where the preamble reader raises an error, the measurement reader returns NaN: stars, an
        // empty reply and a decimal comma all mean that there is nothing to show.
        QTest::newRow("étoiles") << "****" << nan;
        QTest::newRow("vide") << "" << nan;
        QTest::newRow("virgule décimale") << "1,5" << nan;
    }
    void mesureReponse() {
        QFETCH(QString, reponse);
        QFETCH(double, valeur);
        const double lu = LitMesureTBS(reponse);
        // The tolerance is relative, a few units in the last place of a double. For the NaN rows
        // it is NaN itself, which does no harm because Proches settles those before using it.
        // Seventeen digits are enough to tell two neighbouring doubles apart in the message.
        QVERIFY2(Proches(lu, valeur, std::fabs(valeur) * 1e-15),
                 qPrintable(QString::number(lu, 'g', 17)));
    }

    // Each catalogue type as a long form of its mnemonic, which the TBS1000B
    // and TBS2000 accept whatever their short forms.
    void typesMesure_data() {
        QTest::addColumn<TTypeMesure>("type");
        // Runs over the whole catalogue by number, so a type added to it gets a row here without a
        // change to this test.
        for (int k = 0; k < NombreTypesMesure; ++k) {
            const auto type = static_cast<TTypeMesure>(k);
            QTest::newRow(qPrintable(NomTypeMesure(type))) << type;
        }
    }
    void typesMesure() {
        QFETCH(TTypeMesure, type);
        const QString texte = TypeMesureTBS(type);
        // The TBS name is the TDS mnemonic in capitals, and the next line reads it back to the
        // same type, which ties the two tables together in both directions.
        QCOMPARE(texte, MnemoniqueTDS(type).toUpper());
        QCOMPARE(TypeMesureNomme(texte), std::optional<TTypeMesure>(type));
    }

    // ---------------------------------------------------------------
    // The simulated TBS1052C

    void identifieSimule() {
        Banc b(QStringLiteral("TBS1052C"));
        QCOMPARE(&b.s->Famille(), &FamilleTBS());
        QCOMPARE(b.s->Famille().Modele(b.sim->Identite()), QStringLiteral("TBS1052C"));
        // The set-up: no headers, one signed byte a point; the part of the
        // record is left to each read (the power-on 1 to 20000 here).
        QCOMPARE(b.s->GetString(QStringLiteral("HEAD?;:DAT:ENC?;:DAT:WID?;:DAT:STAR?;:DAT:STOP?")),
                 QStringLiteral("0;RIBINARY;1;1;20000"));
        // Set up again after the headers were turned on: off again.
        b.s->Envoie(QStringLiteral("HEAD ON"));
        // With headers on, the reply begins with ":DATA:SOURCE", which proves that HEAD ON was
        // taken. Without this check the second MiseEnPlace could pass while doing nothing.
        QCOMPARE(b.s->GetString(QStringLiteral("DAT:SOU?")), QStringLiteral(":DATA:SOURCE CH1"));
        b.s->MiseEnPlace();
        QCOMPARE(b.s->GetString(QStringLiteral("DAT:SOU?")), QStringLiteral("CH1"));
    }

    // The model's replies have the manual's forms, and the readers take them.
    void formesSimulees() {
        Banc b(QStringLiteral("TBS1052C"));
        b.regle(1.0, 0.0, 0.5, 0.0, 1e-3);
        // A record the program holds (the power-on 20000 is over it); the
        // power-on DAT:STOP 20000 sends up to its end.
        b.sim->SetEnregistrement(2000);
        // "40.0000E-3", "-7.5000E-6" ([2K], WFMInpre:YMUlt, WFMInpre:XZEro).
        const QRegularExpression ingenieur(QStringLiteral("^-?\\d{1,3}\\.\\d{4}E[+-]\\d+$"));
        const QString preambule = b.s->GetString(RequetePreambuleTBS(TVarianteTBS::WFMOutpre));
        const QStringList items = preambule.split(QChar(';'));
        QCOMPARE(items.size(), 7);
        QCOMPARE(items[0], QStringLiteral("2000"));
        QCOMPARE(items[3], QStringLiteral("0"));
        // The five real-valued items. Items 0 and 3, NR_PT and PT_OFF, are plain integers and were
        // compared just above.
        for (const int k : {1, 2, 4, 5, 6})
            QVERIFY2(ingenieur.match(items[k]).hasMatch(), qPrintable(items[k]));
        // 1 V/div over 25 levels a division is 40 mV a level, written with an exponent that is a
        // multiple of three.
        QCOMPARE(items[4], QStringLiteral("40.0000E-3"));
        const TPreambuleTBS p = LitPreambuleTBS(preambule);
        // 2000 points over ten divisions make 200 a division, so 1 ms/div gives 5 µs between
        // samples.
        QCOMPARE(p.xIncr, b.sim->SecondesParDivision() / 200);
        QCOMPARE(p.xZero, b.sim->TempsEchantillon(0));
        QCOMPARE(p.yMult, 0.04);

        // CURVe?: "#42000", 2000 bytes, the newline ([2K], CURVe).
        b.s->Envoie(QStringLiteral("DAT:SOU CH2"));
        // Read as bytes, not with GetString: a block may hold any of the 256 values, a line feed
        // among them.
        const QByteArray bloc = b.s->GetOctets(QStringLiteral("CURV?"));
        QVERIFY(bloc.startsWith("#42000"));
        // Six bytes of header ("#", "4" and "2000"), the data, then one line feed. The same 6 is
        // the offset of sample 0 in the loop below.
        QCOMPARE(bloc.size(), 6 + 2000 + 1);
        QVERIFY(bloc.endsWith('\n'));
        const std::vector<int> niveaux = b.sim->Acquisition(2);
        for (const int i : {0, 700, 1000, 1999})
            QCOMPARE(static_cast<int>(static_cast<signed char>(bloc[6 + i])),
                     niveaux[static_cast<size_t>(i)]);

        // Settings in the same form.
        for (const QString& q : {QStringLiteral("CH1:SCA?"), QStringLiteral("HOR:SCA?"),
                                 QStringLiteral("CH1:POS?")})
            QVERIFY2(ingenieur.match(b.s->GetString(q)).hasMatch(), qPrintable(q));
        QCOMPARE(b.s->GetString(QStringLiteral("HOR:SCA?")), QStringLiteral("1.0000E-3"));
        QCOMPARE(b.s->GetString(QStringLiteral("CH2:SCA?")), QStringLiteral("500.0000E-3"));
        // A channel that is not displayed: no value for its measurements.
        b.sim->SetVoieAffichee(2, false);
        // Source, type and value go in one message, in that order, so the value asked for belongs
        // to the channel and type just set.
        QCOMPARE(b.s->GetString(QStringLiteral("MEASU:IMM:SOU1 CH2;:MEASU:IMM:TYP FREQUENCY;"
                                               ":MEASU:IMM:VAL?")),
                 QStringLiteral("9.9E37"));
    }

    // Both channels as the TDS 2012 reads them on the same signal, within
    // one vertical step; the times from the trigger as the model places its
    // samples. The TBS1052C's power-on record (20000) is set to 2000 by the
    // read: every fourth of its samples falls on every fifth of the TDS's.
    void litVoieCommeTDS_data() {
        QTest::addColumn<double>("vdiv1");
        QTest::addColumn<double>("pos1");
        QTest::addColumn<double>("vdiv2");
        QTest::addColumn<double>("pos2");
        QTest::addColumn<double>("sdiv");
        QTest::newRow("1 V, 500 mV, positions") << 1.0 << 1.5 << 0.5 << -2.0 << 250e-6;
        QTest::newRow("2 V, 200 mV, 1 ms") << 2.0 << -0.5 << 0.2 << 0.75 << 1e-3;
        QTest::newRow("200 mV écrêté, 5 V, 100 µs") << 0.2 << 0.0 << 5.0 << 3.0 << 100e-6;
    }
    void litVoieCommeTDS() {
        QFETCH(double, vdiv1);
        QFETCH(double, pos1);
        QFETCH(double, vdiv2);
        QFETCH(double, pos2);
        QFETCH(double, sdiv);
        Banc tbs(QStringLiteral("TBS1052C"));
        Banc tds(QStringLiteral("TDS2012"));
        QCOMPARE(tds.s->Famille().Code(), QStringLiteral("TDS"));
        // Both benches get the same settings before either is read, so a difference between the
        // curves comes from the families and the models' formats.
        tbs.regle(vdiv1, pos1, vdiv2, pos2, sdiv);
        tds.regle(vdiv1, pos1, vdiv2, pos2, sdiv);
        for (int voie = 1; voie <= 2; ++voie) {
            Vecteurs a, r;
            double miniA = 0, maxiA = 0, xIncA = 0, miniR = 0, maxiR = 0, xIncR = 0;
            int nA = 0, nR = 0;
            tbs.lit(voie, a, miniA, maxiA, nA, xIncA);
            tds.lit(voie, r, miniR, maxiR, nR, xIncR);
            QCOMPARE(nA, 2000);
            QCOMPARE(nR, 2500);
            // Both records cover the same ten divisions, one in 2000 points and the other in 2500.
            // At 1 ms/div that is 5 µs against 4 µs, a ratio of 1.25.
            QCOMPARE(xIncA, xIncR * 1.25);
            QCOMPARE(miniA, miniR);
            QCOMPARE(maxiA, maxiR);
            // The bounds are those of the screen, five divisions each way from the scale of the
            // channel, and not the extremes of the samples.
            QCOMPARE(maxiA, 5 * tbs.sim->VoltsParDivision(voie));
            const double pas = tbs.sim->VoltsParDivision(voie) / 25;
            for (int i = 0; i < nA; i += 4) {
                // Four intervals of the TBS last as long as five of the TDS (4 x 5 µs = 5 x 4 µs),
                // so sample 8 goes with sample 10. The last pair is 1996 and 2495, inside both
                // records.
                const int k = i / 4 * 5;
                QVERIFY2(Proches(a.valeur[i], r.valeur[k], pas),
                         qPrintable(QStringLiteral("CH%1[%2] : %3 / %4")
                                        .arg(voie)
                                        .arg(i)
                                        .arg(a.valeur[i])
                                        .arg(r.valeur[k])));
                // A millionth of an interval: enough for rounding in the two computations, far too
                // small to accept a pairing that is off by one sample.
                QVERIFY(Proches(a.valeurT[i], r.valeurT[k], xIncA * 1e-6));
            }
            QCOMPARE(a.valeur[2000], sentinelle);
            // The first sample at t = 0, as on the TDS.
            QCOMPARE(a.valeurT[0], 0.0);
        }
        // The log is read after both channels, so one start line for each and two end lines are
        // expected.
        const QStringList lignes = tbs.j.lignes();
        QVERIFY(lignes.contains(QStringLiteral("lecture de CH1")));
        QVERIFY(lignes.contains(QStringLiteral("lecture de CH2")));
        QCOMPARE(lignes.count(QStringLiteral("Fin lecture voie")), 2);
        QVERIFY(!lignes.contains(QStringLiteral("Erreur lecture CH1")));
    }

    // A channel that is not displayed refuses its preamble: the read fails
    // with the control's reason, nothing stored.
    void voieNonAffichee() {
        Banc b(QStringLiteral("TBS1052C"));
        b.sim->SetVoieAffichee(2, false);
        Vecteurs v;
        double mini = 0, maxi = 0, xInc = 0;
        int n = 0;
        QCOMPARE(TexteErreur([&] { b.lit(2, v, mini, maxi, n, xInc); }),
                 QStringLiteral("Lecture de CH2 impossible : l'oscilloscope n'a pas envoyé le "
                                "préambule de la courbe (L'oscilloscope simulé n'a pas répondu "
                                "dans le délai de 200 ms.)."));
        // The preamble is refused before a curve is asked for, so the vector keeps its sentinel.
        // The state of the two channels is then read to show that the refusal concerns CH2 alone.
        QCOMPARE(v.valeur[0], sentinelle);
        QCOMPARE(b.s->active(2), false);
        QCOMPARE(b.s->active(1), true);
    }

    // Each of the 13 measurements as the TDS 2012 gives it (or no value on
    // both); at 10 µs/div the record holds less than a period.
    void mesuresCommeTDS_data() {
        QTest::addColumn<TTypeMesure>("type");
        QTest::addColumn<double>("sdiv");
        QTest::addColumn<int>("voie");
        for (int k = 0; k < NombreTypesMesure; ++k) {
            const auto type = static_cast<TTypeMesure>(k);
            const QByteArray nom = NomTypeMesure(type).toLatin1();
            // Three rows for each type: both channels at 250 µs/div, where the signal repeats on
            // the screen, and CH1 at 10 µs/div, where it does not.
            QTest::newRow(nom + " CH1 250 µs") << type << 250e-6 << 1;
            QTest::newRow(nom + " CH2 250 µs") << type << 250e-6 << 2;
            QTest::newRow(nom + " CH1 10 µs") << type << 10e-6 << 1;
        }
    }
    void mesuresCommeTDS() {
        QFETCH(TTypeMesure, type);
        QFETCH(double, sdiv);
        QFETCH(int, voie);
        Banc tbs(QStringLiteral("TBS1052C"));
        Banc tds(QStringLiteral("TDS2012"));
        tbs.regle(1.0, 0.5, 0.5, -1.0, sdiv);
        tds.regle(1.0, 0.5, 0.5, -1.0, sdiv);
        // The two requests name the same type by different ways, the enumeration for the TBS and
        // the mnemonic for the TDS.
        const TMesureDemandee m{QString(), type};
        const double a = tbs.s->Mesure(voie, m);
        const double r = tds.s->Mesure(voie, TMesureDemandee::De(MnemoniqueTDS(type)));
        // The TDS writes five significant digits, the TBS seven at most.
        QVERIFY2(Proches(a, r, std::max(std::fabs(r) * 1e-4, 1e-9)),
                 qPrintable(QStringLiteral("%1 / %2").arg(a).arg(r)));
        // At 10 µs/div the screen holds 100 µs of a 1 ms period, so there is no frequency to
        // measure.
        if (sdiv < 100e-6 && type == TTypeMesure::Frequence) QVERIFY(std::isnan(a));
        // At 250 µs/div every type must give a number. Proches accepts NaN on both sides, so
        // without this line two scopes that measured nothing would pass.
        if (sdiv > 100e-6) QVERIFY(!std::isnan(a));
    }

    // No type: no value, and nothing asked of the scope.
    void mesureSansType() {
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleTBS());
        // "AMPlitude" is not a type of the catalogue, so the request carries none and Mesure
        // returns NaN. The list of written messages is then empty: the decision is taken before
        // the exchange.
        QVERIFY(std::isnan(s.Mesure(1, TMesureDemandee::De(QStringLiteral("AMPlitude")))));
        QVERIFY(tvc.ecrits.isEmpty());
    }

    // CommandesSequenceUnique, CommandeAcquisition, then the state until it
    // is complete; at the scope's own speed it is not complete at once.
    void sequenceUnique_data() {
        QTest::addColumn<bool>("tempsReel");
        QTest::newRow("instantané") << false;
        QTest::newRow("temps réel") << true;
    }
    void sequenceUnique() {
        QFETCH(bool, tempsReel);
        Banc b(QStringLiteral("TBS1052C"));
        const TFamilleScope& f = b.s->Famille();
        // By default the model completes an acquisition at once. The real-time mode makes the
        // state stay pending for a while, which is what the polling loop below needs to be tried.
        if (tempsReel) {
            TOscilloSimule::TTempsReel t;
            t.actif = true;
            t.rearmementMs = 60;
            b.sim->SetTempsReel(t);
        }
        for (const QString& c : f.CommandesSequenceUnique())
            b.s->Envoie(c);
        QVERIFY(b.sim->SequenceUnique());
        b.s->Envoie(f.CommandeAcquisition());
        // Asked straight after the start, once: true in the instant case, false in real time. It
        // tells a state that is really read from one that would always answer "complete".
        const bool aussitot = f.AcquisitionAchevee(b.s->GetString(f.RequeteEtatAcquisition()));
        QCOMPARE(aussitot, !tempsReel);
        QElapsedTimer chrono;
        chrono.start();
        bool achevee = aussitot;
        // Polls every 5 ms and gives up after 3 s, so a state that never changes fails the test
        // and does not hang it.
        while (!achevee && chrono.elapsed() < 3000) {
            QThread::msleep(5);
            achevee = f.AcquisitionAchevee(b.s->GetString(f.RequeteEtatAcquisition()));
        }
        QVERIFY(achevee);
        for (const QString& c : f.CommandesMarcheLibre())
            b.s->Envoie(c);
        QVERIFY(!b.sim->SequenceUnique());
        // In free run the state stays at "1", acquisition in progress, and AcquisitionAchevee must
        // not take it for a finished one.
        QCOMPARE(b.s->GetString(f.RequeteEtatAcquisition()), QStringLiteral("1"));
        QVERIFY(!f.AcquisitionAchevee(QStringLiteral("1")));
    }

    // The sweep's setting texts change what the model reports, and the
    // texts built from the saved values set it back.
    void reglagesBalayage_data() {
        QTest::addColumn<QString>("reglage");
        QTest::newRow("base de temps") << "base de temps";
        QTest::newRow("sensibilité") << "sensibilité";
        QTest::newRow("position") << "position";
        QTest::newRow("déclenchement") << "déclenchement";
    }
    void reglagesBalayage() {
        QFETCH(QString, reglage);
        Banc b(QStringLiteral("TBS1052C"));
        b.regle(1.0, 0.5, 0.5, -1.0, 250e-6);
        TSessionInstrument& s = *b.s;
        const TFamilleScope& f = s.Famille();
        if (reglage == QStringLiteral("base de temps")) {
            // The pattern of every branch: read the present setting, change it, check the change
            // on the model, then send back the value read and check that the model is as before.
            const double avant = s.BaseDeTemps();
            QCOMPARE(avant, 250e-6);
            s.Envoie(f.CommandeBaseDeTemps(2.5e-3));
            QCOMPARE(b.sim->SecondesParDivision(), 2.5e-3);
            QCOMPARE(s.BaseDeTemps(), 2.5e-3);
            s.Envoie(f.CommandeBaseDeTemps(avant));
            QCOMPARE(b.sim->SecondesParDivision(), 250e-6);
        } else if (reglage == QStringLiteral("sensibilité")) {
            const double avant = s.Sensibilite(2);
            QCOMPARE(avant, 0.5);
            s.Envoie(f.CommandeSensibilite(2, 0.02));
            QCOMPARE(b.sim->VoltsParDivision(2), 0.02);
            QCOMPARE(s.Sensibilite(2), 0.02);
            // The other channel must not move: the channel number in the command is the one that
            // was asked for.
            QCOMPARE(b.sim->VoltsParDivision(1), 1.0);
            s.Envoie(f.CommandeSensibilite(2, avant));
            QCOMPARE(b.sim->VoltsParDivision(2), 0.5);
        } else if (reglage == QStringLiteral("position")) {
            const std::optional<double> avant = f.LitPosition(s.GetString(f.RequetePosition(1)));
            QCOMPARE(avant, std::optional<double>(0.5));
            s.Envoie(f.CommandePosition(1, -2.25));
            QCOMPARE(b.sim->PositionVerticale(1), -2.25);
            QCOMPARE(f.LitPosition(s.GetString(f.RequetePosition(1))),
                     std::optional<double>(-2.25));
            s.Envoie(f.CommandePosition(1, *avant));
            QCOMPARE(b.sim->PositionVerticale(1), 0.5);
            // An unreadable reply gives an empty optional and not 0, which is a valid position and
            // would be sent to the scope when the setting is put back.
            QCOMPARE(f.LitPosition(QStringLiteral("****")), std::optional<double>());
        } else {
            // The source is saved as the scope's own text and handed back to CommandeDeclenchement
            // as it is, unlike the other settings, which are saved as numbers.
            const QString avant = s.GetString(f.RequeteDeclenchement());
            QCOMPARE(avant, QStringLiteral("CH1"));
            s.Envoie(f.CommandeDeclenchementVoie(2));
            QCOMPARE(b.sim->SourceDeclenchement(), 2);
            QCOMPARE(s.GetString(f.RequeteDeclenchement()), QStringLiteral("CH2"));
            s.Envoie(f.CommandeDeclenchement(avant));
            QCOMPARE(b.sim->SourceDeclenchement(), 1);
            // From a reply with its header as well.
            s.Envoie(f.CommandeDeclenchement(QStringLiteral(":TRIGGER:A:EDGE:SOURCE CH2")));
            QCOMPARE(b.sim->SourceDeclenchement(), 2);
        }
    }

    // ---------------------------------------------------------------
    // Scripted scope: the channel numbers and the failures of a read

    // The modes' pair mapped to CH3 and CH4: every exchange names them.
    void paireTroisQuatre() {
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleTBS());
        // From here channel 1 of the session is CH3 on the scope and channel 2 is CH4. The replies
        // below exist for CH3 and CH4 only as far as each call needs them, so a call with the
        // wrong number finds no answer.
        s.FixePaire({3, 4});
        tvc.reponses[QStringLiteral("SEL:CH3?")] = QStringLiteral("1");
        tvc.reponses[QStringLiteral("CH4:SCA?")] = QStringLiteral("200.0000E-3");
        tvc.reponses[QStringLiteral("MEASU:IMM:SOU1 CH4;:MEASU:IMM:TYP PK2PK;:MEASU:IMM:VAL?")] =
            QStringLiteral("1.5000E+0");
        Scripte(tvc, Bloc(Rampe(10)), 3);
        QVERIFY(s.active(1));
        QCOMPARE(s.Sensibilite(2), 0.2);
        QCOMPARE(s.Mesure(2, TMesureDemandee::De(QStringLiteral("PK2PK"))), 1.5);
        Vecteurs v;
        double mini = 0, maxi = 0, xInc = 0;
        int n = 0;
        // Channel 1 for the caller, CH3 on the wire, which is why Scripte was given 3. The scale
        // of 1 V/div makes maxi 5.
        s.LitVoie(1, v.valeur, v.valeurT, mini, maxi, n, xInc);
        QCOMPARE(n, 10);
        QCOMPARE(maxi, 5.0);
        QCOMPARE(xInc, 1e-3);
        // The whole conversation, in order. In the read, the source and the part of the record are
        // set before the preamble, which describes the curve about to be sent, and the preamble is
        // read before CURV?, whose bytes mean nothing without it.
        QCOMPARE(tvc.ecrits,
                 (QStringList{QStringLiteral("SEL:CH3?"), QStringLiteral("CH4:SCA?"),
                              QStringLiteral("MEASU:IMM:SOU1 CH4;:MEASU:IMM:TYP PK2PK;"
                                             ":MEASU:IMM:VAL?"),
                              QStringLiteral("CH3:SCA?"), QStringLiteral("*IDN?"),
                              QStringLiteral("HOR:SCA?"), QStringLiteral("HOR:RECO?"),
                              QStringLiteral("DAT:SOU CH3"), QStringLiteral("DAT:STAR 1"),
                              QStringLiteral("DAT:STOP 1000"),
                              RequetePreambuleTBS(TVarianteTBS::WFMOutpre),
                              QStringLiteral("CURV?")}));
        const TFamilleScope& f = FamilleTBS();
        // The functions of the family take the scope's own channel number. The mapping of the pair
        // belongs to the session, so 4 stays CH4 here.
        QCOMPARE(f.CommandeSensibilite(4, 0.05), QStringLiteral("CH4:SCA 0.05"));
        QCOMPARE(f.CommandePosition(3, -1.5), QStringLiteral("CH3:POS -1.5"));
        QCOMPARE(f.RequetePosition(4), QStringLiteral("CH4:POS?"));
        QCOMPARE(f.CommandeDeclenchementVoie(4), QStringLiteral("TRIG:A:EDGE:SOU CH4"));
    }

    // The model's own trigger node and screen width.
    void variantesDesModeles_data() {
        QTest::addColumn<QString>("identite");
        QTest::addColumn<QString>("declenchement");
        QTest::addColumn<int>("divisions");
        QTest::newRow("TBS1052C") << "TEKTRONIX,TBS1052C,C010123,CF:91.1CT FV:v1.4.0"
                                  << "TRIG:A:EDGE:SOU CH1" << 10;
        QTest::newRow("TBS 1072B-EDU") << "TEKTRONIX,TBS 1072B-EDU,C012345,CF:91.1CT FV:v4.05"
                                       << "TRIG:MAI:EDGE:SOU CH1" << 10;
        QTest::newRow("TBS2072B") << "TEKTRONIX,TBS2072B,C012345,CF:91.1CT FV:v1.30"
                                  << "TRIG:A:EDGE:SOU CH1" << 15;
    }
    void variantesDesModeles() {
        QFETCH(QString, identite);
        QFETCH(QString, declenchement);
        QFETCH(int, divisions);
        // PourIdentite gives the family suited to one model. The trigger node and the width of the
        // screen change with the identity, while Code() stays "TBS", so code that tests the
        // family's name is not affected.
        const TFamilleScope& f = FamilleTBS().PourIdentite(identite);
        QCOMPARE(f.CommandeDeclenchementVoie(1), declenchement);
        QCOMPARE(f.DivisionsHorizontales(), divisions);
        QCOMPARE(f.Code(), QStringLiteral("TBS"));
    }

    // The preamble's header follows the identity: WFMPre on a TBS1000B.
    void preambuleTBS1000B() {
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        // The reply must be there before Identifie. Scripte is not used in this test, as it would
        // answer with the identity and the header of a TBS1052C.
        tvc.reponses[QStringLiteral("*IDN?")] = IdentiteTBS1072B;
        s.Identifie();
        QCOMPARE(s.Famille().Code(), QStringLiteral("TBS"));
        // The TBS1000B's trigger keeps the TDS's node.
        QCOMPARE(s.Famille().RequeteDeclenchement(), QStringLiteral("TRIG:MAI:EDGE:SOU?"));
        QCOMPARE(s.Famille().CommandeDeclenchementVoie(2), QStringLiteral("TRIG:MAI:EDGE:SOU CH2"));
        QCOMPARE(s.Famille().DivisionsHorizontales(), 10);
        tvc.reponses[QStringLiteral("CH1:SCA?")] = QStringLiteral("1.0E0");
        tvc.reponses[QStringLiteral("HOR:SCA?")] = QStringLiteral("1.0E-3");
        // Only the WFMPre query has an answer, so a read with the other header would fail here
        // before the checks on the written messages.
        tvc.reponses[RequetePreambuleTBS(TVarianteTBS::WFMPre)] =
            QStringLiteral("10;1.0E-3;-5.0E-3;0;4.0E-2;0.0E0;0.0E0");
        tvc.octets[QStringLiteral("CURV?")] = Bloc(Rampe(10));
        Vecteurs v;
        double mini = 0, maxi = 0, xInc = 0;
        int n = 0;
        s.LitVoie(1, v.valeur, v.valeurT, mini, maxi, n, xInc);
        QCOMPARE(n, 10);
        // YOFF and YZERO are zero, so the first code, -128, gives -5.12 V. The value lies below
        // the lower bound of -5 V and is stored all the same.
        QCOMPARE(v.valeur[0], -128 * 0.04);
        // XZERO -5 ms: the program's axis starts at 0 all the same.
        QCOMPARE(v.valeurT[0], 0.0);
        QCOMPARE(v.valeurT[9], 9e-3);
        QVERIFY(tvc.ecrits.contains(RequetePreambuleTBS(TVarianteTBS::WFMPre)));
        QVERIFY(!tvc.ecrits.contains(RequetePreambuleTBS(TVarianteTBS::WFMOutpre)));
        // [B]: a record of 2500 points always, and no HORizontal:RECOrdlength.
        QVERIFY(!tvc.ecrits.contains(QStringLiteral("HOR:RECO?")));
        QVERIFY(tvc.ecrits.contains(QStringLiteral("DAT:STOP 2500")));
    }

    void miseEnPlaceScriptee() {
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleTBS());
        s.MiseEnPlace();
        // The part of the record is set at each read, not here.
        QCOMPARE(tvc.ecrits, (QStringList{QStringLiteral("HEAD OFF"), QStringLiteral("DAT:ENC RIB"),
                                          QStringLiteral("DAT:WID 1")}));
    }

    // A read that fails: its whole message, the log, and no sample stored.
    void lectureEchoue_data() {
        QTest::addColumn<QString>("panne");
        QTest::addColumn<QString>("message");
        // True for the two rows where a block arrived and its conversion failed. A missing reply,
        // a bad preamble or identity and a refused write stop the read earlier and leave other
        // lines in the log.
        QTest::addColumn<bool>("erreurConversion"); // "Erreur lecture CH1" in the log
        const QString debut = QStringLiteral("Lecture de CH1 impossible : ");
        QTest::newRow("bloc coupé") << "bloc coupé"
                                    << debut + "Bloc binaire coupé : 10 octets annoncés, 6 reçus."
                                    << true;
        QTest::newRow("bloc sans fin de ligne")
            << "sans fin de ligne"
            << debut + "Bloc binaire sans fin de ligne : la réponse s'arrête après 10 octets de "
                       "données, sans « \\n »."
            << true;
        QTest::newRow("courbe sans réponse") << "courbe sans réponse"
                                             << debut + "délai de réponse dépassé" << false;
        QTest::newRow("préambule absent") << "préambule absent"
                                          << debut + "l'oscilloscope n'a pas envoyé le préambule "
                                                     "de la courbe (délai de réponse dépassé)."
                                          << false;
        QTest::newRow("préambule charabia")
            << "préambule charabia"
            << debut + "Préambule de la courbe incomplet : 1 valeur reçue, 7 attendues (" + Items +
                   ")."
            << false;
        // The family was fixed by hand, but the read asks the scope who it is before it chooses
        // the preamble's header. Without an identity it stops there.
        QTest::newRow("identité absente") << "identité absente"
                                          << debut + "l'oscilloscope ne répond pas à *IDN? (délai "
                                                     "de réponse dépassé)."
                                          << false;
        // A scope of another family is refused by name at the same point, although the session was
        // told that it is a TBS.
        QTest::newRow("identité étrangère")
            << "identité étrangère"
            << debut + "« TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11 » n'est pas un "
                       "oscilloscope TBS."
            << false;
        QTest::newRow("source refusée") << "source refusée" << debut + "écriture refusée" << false;
    }
    void lectureEchoue() {
        QFETCH(QString, panne);
        QFETCH(QString, message);
        QFETCH(bool, erreurConversion);
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleTBS());
        const QByteArray dix = Bloc(Rampe(10));
        // Starts from a scope on which the read succeeds, then damages one thing, so the error can
        // come from that change alone.
        Scripte(tvc, dix);
        const QString requete = RequetePreambuleTBS(TVarianteTBS::WFMOutpre);
        if (panne == QStringLiteral("bloc coupé"))
            tvc.octets[QStringLiteral("CURV?")] = dix.left(10);
        else if (panne == QStringLiteral("sans fin de ligne"))
            tvc.octets[QStringLiteral("CURV?")] = dix.left(dix.size() - 1);
        else if (panne == QStringLiteral("courbe sans réponse"))
            tvc.octets.remove(QStringLiteral("CURV?"));
        else if (panne == QStringLiteral("préambule absent"))
            tvc.reponses.remove(requete);
        else if (panne == QStringLiteral("préambule charabia"))
            tvc.reponses[requete] = QStringLiteral("\x01#?aZ\xe9");
        else if (panne == QStringLiteral("identité absente"))
            tvc.reponses.remove(QStringLiteral("*IDN?"));
        else if (panne == QStringLiteral("identité étrangère"))
            tvc.reponses[QStringLiteral("*IDN?")] =
                QStringLiteral("TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11");
        else if (panne == QStringLiteral("source refusée"))
            tvc.refusees.insert(QStringLiteral("DAT:SOU CH1"));
        Vecteurs v;
        double mini = 0, maxi = 0, xInc = 0;
        // A value that no row produces, so that the 0 expected after a conversion error must have
        // been written by the read.
        int n = 99;
        QCOMPARE(TexteErreur([&] { s.LitVoie(1, v.valeur, v.valeurT, mini, maxi, n, xInc); }),
                 message);
        QCOMPARE(v.valeur[0], sentinelle);
        QCOMPARE(v.valeurT[0], sentinelle);
        // The bounds are set even though the read failed: the scale is asked for first, and 1
        // V/div gives ±5 before anything goes wrong.
        QCOMPARE(maxi, 5.0);
        QCOMPARE(mini, -5.0);
        const QStringList lignes = j.lignes();
        QCOMPARE(lignes.first(), QStringLiteral("lecture de CH1"));
        QCOMPARE(lignes.contains(QStringLiteral("Erreur lecture CH1")), erreurConversion);
        // After a conversion error the log has the error line and the end line too; after the
        // earlier failures it has neither.
        QCOMPARE(lignes.contains(QStringLiteral("Fin lecture voie")), erreurConversion);
        if (erreurConversion) QCOMPARE(n, 0);
    }

    // The record length at each read ([C] and [2K], HORizontal:RECOrdlength?
    // answers <NR1>, "20000"; with headers on ":HORIZONTAL:RECORDLENGTH
    // 20000"): read whole up to the program's 5001 samples, else set to the
    // longest record of the model that fits (2000 on the TBS1000C, whose
    // records are 1k, 2k and 20k, the TBS1000C datasheet; 2000 on the
    // TBS2000), said in the log. Each row: the model, the replies to
    // HOR:RECO? in turn, the record commands written, the log line, the
    // error (none when the read succeeds).
    void enregistrement_data() {
        QTest::addColumn<QString>("identite");
        QTest::addColumn<QStringList>("reponses");
        QTest::addColumn<QStringList>("envois");
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("message");
        const QString tbs2072b = QStringLiteral("TEKTRONIX,TBS2072B,C012345,CF:91.1CT FV:v1.30");
        const QString debut = QStringLiteral("Lecture de CH1 impossible : ");
        // Builds the log line of a shortened record from the length the scope had. Both 2000 and
        // 5001 are fixed, since each row that shortens ends at 2000 points.
        const auto regle = [](int de) {
            return QStringLiteral("Enregistrement de %1 points, au plus 5001 lus : réglé à 2000 "
                                  "points")
                .arg(de);
        };
        QTest::newRow("2000, lu entier")
            << IdentiteTBS1052C << QStringList{"2000"} << QStringList{"DAT:STAR 1", "DAT:STOP 2000"}
            << QString() << QString();
        QTest::newRow("en-tête") << IdentiteTBS1052C << QStringList{":HORIZONTAL:RECORDLENGTH 1000"}
                                 << QStringList{"DAT:STAR 1", "DAT:STOP 1000"} << QString()
                                 << QString();
        // The limit is inclusive: 5001 points are read whole, with no HOR:RECO command. The next
        // row, one point more, shortens the record.
        QTest::newRow("5001, au plus juste")
            << IdentiteTBS1052C << QStringList{"5001"} << QStringList{"DAT:STAR 1", "DAT:STOP 5001"}
            << QString() << QString();
        QTest::newRow("5002, juste au-delà")
            << IdentiteTBS1052C << QStringList{"5002", "2000"}
            << QStringList{"HOR:RECO 2000", "DAT:STAR 1", "DAT:STOP 2000"} << regle(5002)
            << QString();
        QTest::newRow("TBS1052C, 20000")
            << IdentiteTBS1052C << QStringList{"20000", "2000"}
            << QStringList{"HOR:RECO 2000", "DAT:STAR 1", "DAT:STOP 2000"} << regle(20000)
            << QString();
        QTest::newRow("TBS2072B, 20M")
            << tbs2072b << QStringList{"20000000", "2000"}
            << QStringList{"HOR:RECO 2000", "DAT:STAR 1", "DAT:STOP 2000"} << regle(20000000)
            << QString();
        // The length is asked for again after the setting. The scope still says 20000, so the read
        // stops before DAT:STAR and DAT:STOP, and does not take a part of the record for the
        // whole.
        QTest::newRow("réglage non pris")
            << IdentiteTBS1052C << QStringList{"20000", "20000"} << QStringList{"HOR:RECO 2000"}
            << regle(20000)
            << debut + "l'oscilloscope garde un enregistrement de 20000 points (HOR:RECO 2000 non "
                       "pris), au plus 5001 lus.";
        QTest::newRow("illisible") << IdentiteTBS1052C << QStringList{"ABC"} << QStringList{}
                                   << QString()
                                   << debut + "longueur d'enregistrement illisible : « ABC ».";
        // Zero is a good integer but not a possible length, so it is treated like unreadable text.
        QTest::newRow("nulle") << IdentiteTBS1052C << QStringList{"0"} << QStringList{} << QString()
                               << debut + "longueur d'enregistrement illisible : « 0 ».";
        QTest::newRow("sans réponse")
            << IdentiteTBS1052C << QStringList{} << QStringList{} << QString()
            << debut + "l'oscilloscope ne donne pas la longueur de son enregistrement (délai de "
                       "réponse dépassé).";
    }
    void enregistrement() {
        QFETCH(QString, identite);
        QFETCH(QStringList, reponses);
        QFETCH(QStringList, envois);
        QFETCH(QString, ligne);
        QFETCH(QString, message);
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        tvc.reponses[QStringLiteral("*IDN?")] = identite;
        s.Identifie();
        Scripte(tvc, Bloc(Rampe(10)));
        // Scripte has just put the identity of the TBS1052C back, so the row's own identity is
        // written again. The session was identified with it above, and the read asks once more.
        tvc.reponses[QStringLiteral("*IDN?")] = identite;
        tvc.reponses.remove(QStringLiteral("HOR:RECO?"));
        // The successive replies to one query: the first is the length found, the second the
        // length after the setting. The fixed reply was removed just above so that it cannot
        // answer in their place.
        tvc.suites[QStringLiteral("HOR:RECO?")] = reponses;
        // The TBS2000's 15 divisions: the ten points span them at 2/3 ms/div.
        if (identite.contains(QLatin1String("TBS2")))
            tvc.reponses[QStringLiteral("HOR:SCA?")] = QStringLiteral("666.6667E-6");
        // Forgets what the identification wrote, so the list holds the messages of the read alone.
        tvc.ecrits.clear();
        Vecteurs v;
        double mini = 0, maxi = 0, xInc = 0;
        int n = 0;
        const QString erreur =
            TexteErreur([&] { s.LitVoie(1, v.valeur, v.valeurT, mini, maxi, n, xInc); });
        QCOMPARE(erreur, message.isEmpty() ? QStringLiteral("<pas d'erreur>") : message);
        // The space after "HOR:RECO" keeps the command and leaves out the query "HOR:RECO?", which
        // each row sends as well.
        const QStringList reglages = tvc.ecrits.filter(
            QRegularExpression(QStringLiteral("^(HOR:RECO |DAT:STAR|DAT:STOP)")));
        QCOMPARE(reglages, envois);
        const QStringList lignes = j.lignes();
        QCOMPARE(lignes.filter(QStringLiteral("Enregistrement de")),
                 ligne.isEmpty() ? QStringList{} : QStringList{ligne});
        if (message.isEmpty()) {
            // Ten points whatever the length of the record: the count comes from the preamble,
            // which is scripted at 10 in every row, and the curve agrees with it.
            QCOMPARE(n, 10);
            QCOMPARE(v.valeurT[9], 9e-3);
        } else {
            QCOMPARE(v.valeur[0], sentinelle);
        }
    }

    // A curve whose samples do not span the screen (count x interval against
    // 10 divisions x HORizontal:SCAle, 2 % allowed) is an error, never data:
    // the TBS1052C that sent 2500 points of its 20000-point record showed
    // 1.25 divisions. Each row: points, interval, seconds a division, the
    // error (none when the curve is taken).
    void ecranCouvert_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("xIncr");
        QTest::addColumn<QString>("secondesDiv");
        QTest::addColumn<QString>("message");
        const QString debut = QStringLiteral("Lecture de CH1 impossible : ");
        // 50 points x 200 µs = 10 ms, exactly ten divisions of 1 ms.
        QTest::newRow("l'écran entier") << 50 << "200.0000E-6" << "1.0000E-3" << QString();
        // 49 x 200 µs = 9.8 ms. This is 2 % short, on the tolerance itself, and is accepted; 48
        // points make 9.6 divisions and are refused in the next row.
        QTest::newRow("sur la tolérance, 9.8 divisions")
            << 49 << "200.0000E-6" << "1.0000E-3" << QString();
        QTest::newRow("juste au-delà, 9.6 divisions")
            << 48 << "200.0000E-6" << "1.0000E-3"
            << debut + "la courbe ne couvre que 9.6 des 10 divisions de l'écran (48 points "
                       "espacés de 0.0002 s à 0.001 s/div).";
        // 2500 x 500 ns = 1.25 ms, or 1.25 divisions. The block and the preamble agree with each
        // other here, so only the comparison with the time base reveals the error.
        QTest::newRow("2500 points d'un enregistrement de 20000")
            << 2500 << "500.0000E-9" << "1.0000E-3"
            << debut + "la courbe ne couvre que 1.25 des 10 divisions de l'écran (2500 points "
                       "espacés de 5e-07 s à 0.001 s/div).";
        // An empty scale means that the query gets no reply. The width cannot then be checked, and
        // the read fails instead of skipping the check.
        QTest::newRow("base de temps sans réponse")
            << 50 << "200.0000E-6" << QString()
            << debut + "base de temps illisible (délai de réponse dépassé).";
        QTest::newRow("base de temps nulle")
            << 50 << "200.0000E-6" << "0.0000E+0" << debut + "base de temps illisible.";
    }
    void ecranCouvert() {
        QFETCH(int, points);
        QFETCH(QString, xIncr);
        QFETCH(QString, secondesDiv);
        QFETCH(QString, message);
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleTBS());
        Scripte(tvc, Bloc(Rampe(points)));
        // The record has as many points as the curve, and no more than 5001, so the read does not
        // change its length and the time base is the only thing under test.
        tvc.reponses[QStringLiteral("HOR:RECO?")] = QString::number(points);
        tvc.reponses[RequetePreambuleTBS(TVarianteTBS::WFMOutpre)] =
            TextePreambule(QString::number(points), xIncr);
        if (secondesDiv.isEmpty())
            tvc.reponses.remove(QStringLiteral("HOR:SCA?"));
        else
            tvc.reponses[QStringLiteral("HOR:SCA?")] = secondesDiv;
        Vecteurs v;
        double mini = 0, maxi = 0, xInc = 0;
        int n = 99;
        QCOMPARE(TexteErreur([&] { s.LitVoie(1, v.valeur, v.valeurT, mini, maxi, n, xInc); }),
                 message.isEmpty() ? QStringLiteral("<pas d'erreur>") : message);
        if (message.isEmpty()) {
            QCOMPARE(n, points);
            // The last point is looked at because a read that stopped early would still have
            // filled the first ones.
            QVERIFY(v.valeur[points - 1] != sentinelle);
        } else {
            QCOMPARE(v.valeur[0], sentinelle);
            QCOMPARE(v.valeurT[0], sentinelle);
        }
    }

    // The simulated TBS1052C starts with its 20000-point record, as the real
    // one: the read sets 2000 and the curve spans the screen.
    void enregistrementSimule() {
        Banc b(QStringLiteral("TBS1052C"));
        QCOMPARE(b.sim->Enregistrement(), 20000);
        QCOMPARE(b.s->GetString(QStringLiteral("HOR:RECO?")), QStringLiteral("20000"));
        b.regle(1.0, 0.0, 0.5, 0.0, 1e-3);
        Vecteurs v;
        double mini = 0, maxi = 0, xInc = 0;
        int n = 0;
        b.lit(1, v, mini, maxi, n, xInc);
        QCOMPARE(b.sim->Enregistrement(), 2000);
        QCOMPARE(n, 2000);
        // 1 ms/div x 10 divisions / 2000 points = 5 µs. The times start at 0, so the last is 1999
        // intervals later.
        QCOMPARE(xInc, 5e-6);
        QCOMPARE(v.valeurT[n - 1], (n - 1) * 5e-6);
        QVERIFY(b.j.lignes().contains(QStringLiteral(
            "Enregistrement de 20000 points, au plus 5001 lus : réglé à 2000 points")));
        // The records the model offers; another is refused, the record kept.
        b.s->Envoie(QStringLiteral("HOR:RECO 1000"));
        QCOMPARE(b.s->GetString(QStringLiteral("HOR:RECO?")), QStringLiteral("1000"));
        // 2500 is not one of the model's lengths. The command is sent without an error, and only
        // the length read back shows that 1000 was kept.
        b.s->Envoie(QStringLiteral("HOR:RECO 2500"));
        QCOMPARE(b.s->GetString(QStringLiteral("HOR:RECO?")), QStringLiteral("1000"));
        // A second read on the same session must follow the new record: 1000 points, hence 10 µs
        // for the same ten divisions, with nothing kept from the 2000 set before.
        b.lit(1, v, mini, maxi, n, xInc);
        QCOMPARE(n, 1000);
        QCOMPARE(xInc, 1e-5);
    }

    // The displayed state as SELect:CH<x>? answers it.
    void affichee_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("affichee");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("en-tête") << ":SELECT:CH1 1" << true;
        QTest::newRow("ON") << "ON" << true;
        QTest::newRow("OFF") << "OFF" << false;
        // The whole value is compared: a test on the first character would take "10" for "1".
        QTest::newRow("10") << "10" << false;
        // With no usable answer the channel counts as not displayed, and no error is raised.
        QTest::newRow("vide") << "" << false;
    }
    void affichee() {
        QFETCH(QString, reponse);
        QFETCH(bool, affichee);
        TTvcScript tvc;
        TJournalTest j;
        TSessionInstrument s(tvc, j.journal);
        s.FixeFamille(FamilleTBS());
        tvc.reponses[QStringLiteral("SEL:CH1?")] = reponse;
        QCOMPARE(s.active(1), affichee);
    }
};

// A main without a graphical interface, so the tests run where there is no display. The .moc file
// is included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestFamilleTBS)
#include "test_familletbs.moc"
