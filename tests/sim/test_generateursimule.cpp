// The simulated function generators: the SCPI one's commands (load,
// amplitude unit, offset, error queue) and faults, the DDS ones' serial
// protocols (FeelTech, JDS6600, FY3200S), the simulated oscilloscope's signal that
// follows them (and nothing else of the scope), the SCPI one's resource
// listed beside the scope's, and the generator link driving each of them
// in the program: its exact commands, the scope's signal at the amplitude
// asked, a scope or an unknown identity refused.
//
// Fixture from the JDS6600 protocol (Joy-IT): ":w23=25786,0." sets CH1 to
// 257.86 Hz and is acknowledged ":ok"; ":r23=0." reads ":r23=25786,0.".
// FeelTech: the FY6800 document's WMF in µHz ("WMF00001234500000"); what
// users of FY6300 V2.3.2 and FY6900 units report, the integer read in hertz
// ("WMF1000" shows 1 kHz, a µHz order sets the maximum) and a decimal point
// for hertz ("WMF01234.000000"). FY3200S: the published description of its
// protocol, "bf10000" for 100 Hz, "bf1a" read as "bf1", "cf0000000050"
// for 0.5 Hz, the model "FY3224S" from a.

#include "data/erreurs.h"
#include "data/nombres.h"
#include "generator/generateur.h"
#include "scope/session.h"
#include "transport/transport.h"
#include "sim/generateurddssimule.h"
#include "sim/generateursimule.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"
#include "support/localefr.h"
#include "support/texteerreur.h"
#include "support/tvcscript.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

const QString PasDeReponse = QStringLiteral("<pas de réponse>");

QString Demande(TInstrumentSimule& s, const QString& message) {
    s.Ecrit(message);
    const std::optional<QString> r = s.Lit();
    return r ? *r : PasDeReponse;
}

// A control whose session is a simulated instrument in the process, as
// the serial transport and the pseudo-terminal server would carry it: the
// CR of a CR LF family is dropped as the server drops it, each command is
// recorded, and the baud rates set are kept.
class TTvcSimule : public TTvc {
public:
    explicit TTvcSimule(TInstrumentSimule& instrument) : instrument_(instrument) {}
    QStringList ecrits;
    QVariantList vitesses;
    void Descriptor(const QString& d) override { descripteur_ = d; }
    QString Descriptor() const override { return descripteur_; }
    void WriteString(const QString& c) override {
        ecrits << c;
        instrument_.VideReponses();
        instrument_.Ecrit(c.endsWith(QLatin1Char('\r')) ? c.chopped(1) : c);
    }
    QString ReadString() override {
        if (const int delai = instrument_.DelaiReponseMs(); delai > 0) QTest::qWait(delai);
        const std::optional<QString> r = instrument_.Lit();
        if (!r) throw Erreur(QStringLiteral("délai de réponse dépassé"));
        return *r;
    }
    void Set_Attribute(quint32 id, const QVariant& v) override {
        if (id == VI_ATTR_ASRL_BAUD) vitesses << v;
    }

private:
    TInstrumentSimule& instrument_;
    QString descripteur_;
};

TConfigControle Config(const QString& sysfs, bool simulateur) {
    TConfigControle c;
    c.racineSysfs = sysfs;
    c.delaiMs = 200;
    c.simulateur = simulateur;
    return c;
}

} // namespace

class TestGenerateurSimule : public QObject {
    Q_OBJECT
private:
    QTemporaryDir sysfs_; // no USBTMC device

private slots:
    void init() { FixeSeparateurDecimal(QLatin1Char('.')); }

    // ------------------------------------------------------------ commands

    // A message, the reply it gets, and the generator's settings after it
    // (frequency, peak amplitude, offset, waveform, output), as the scope
    // sees them.
    void commandes_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<double>("frequence");
        QTest::addColumn<double>("amplitude"); // on the scope, volts peak
        QTest::addColumn<double>("decalage");
        QTest::addColumn<int>("forme");
        QTest::addColumn<QString>("erreur"); // SYST:ERR? afterwards
        const QString ok = QStringLiteral("0,\"No error\"");
        QTest::newRow("identité") << "*IDN?"
                                  << "ONDAXIS,GBF-SIM,G000001,1.0" << 1000.0 << 2.0 << 0.0
                                  << int(foSinus) << ok;
        QTest::newRow("mise en place SCPI")
            << "OUTP1:LOAD INF;SOUR1:FUNC SIN;SOUR1:VOLT:UNIT VPP;SOUR1:VOLT 0.5;"
               "SOUR1:VOLT:OFFS 0;OUTP1 ON;SOUR1:FREQ 2500;*OPC?"
            << "1" << 2500.0 << 0.25 << 0.0 << int(foSinus) << ok;
        // Into the 50 ohms of the power-on load, the scope's high impedance
        // sees twice the amplitude and offset set.
        QTest::newRow("formes longues, charge de 50 ohms")
            << ":SOURce1:FREQuency:CW 12.5;:SOURCE:VOLTAGE:AMPLITUDE 3;:OUTPUT:STATE 1"
            << PasDeReponse << 12.5 << 3.0 << 0.0 << int(foSinus) << ok;
        QTest::newRow("chemin relatif, sans SOURce")
            << "SOUR:VOLT:AMPL 2;OFFS 0.5;FREQ:FIX 1E5;FREQ?;VOLT?;VOLT:OFFS?"
            << "1.0E5;2.0E0;5.0E-1" << 1e5 << 2.0 << 1.0 << int(foSinus) << ok;
        QTest::newRow("charge de 50 ohms à la mise sous tension")
            << "OUTP:LOAD?;VOLT?;VOLT:UNIT?"
            << "5.0E1;2.0E0;VPP" << 1000.0 << 2.0 << 0.0 << int(foSinus) << ok;
        QTest::newRow("haute impédance") << "OUTP1:LOAD INF;VOLT 3;OUTP:LOAD?"
                                         << "9.9E37" << 1000.0 << 1.5 << 0.0 << int(foSinus) << ok;
        QTest::newRow("charge de 100 ohms") << "OUTP:LOAD 100;VOLT 2;VOLT:OFFS -0.2" << PasDeReponse
                                            << 1000.0 << 1.5 << -0.3 << int(foSinus) << ok;
        // The signal stays; its reading changes with the load.
        QTest::newRow("charge changée après l'amplitude")
            << "VOLT 2;OUTP:LOAD INF;VOLT?"
            << "4.0E0" << 1000.0 << 2.0 << 0.0 << int(foSinus) << ok;
        QTest::newRow("formes longues du Rigol DG1000Z")
            << ":OUTP1:IMP INF;:SOUR1:VOLT:LEV:IMM:AMPL 2;:SOUR1:VOLT:LEV:IMM:OFFS 0.5;"
               ":SOUR1:VOLT:UNIT?;:SYST:ERR?"
            << "VPP;0,\"No error\"" << 1000.0 << 1.0 << 0.5 << int(foSinus) << ok;
        QTest::newRow("valeur efficace d'un sinus")
            << "OUTP:LOAD INF;VOLT:UNIT VRMS;VOLT 1;VOLT:UNIT?;VOLT?"
            << "VRMS;1.0E0" << 1000.0 << std::sqrt(2.0) << 0.0 << int(foSinus) << ok;
        QTest::newRow("unité refusée")
            << "VOLT:UNIT DBM;VOLT:UNIT?"
            << "VPP" << 1000.0 << 2.0 << 0.0 << int(foSinus) << "-224,\"Illegal parameter value\"";
        // 1 ohm is the least load, 10 kohms the most.
        QTest::newRow("charge de 1 ohm") << "OUTP:LOAD 1;OUTP:LOAD?"
                                         << "1.0E0" << 1000.0 << 2.0 << 0.0 << int(foSinus) << ok;
        QTest::newRow("charge sous 1 ohm")
            << "OUTP:LOAD 0.99;OUTP:LOAD?"
            << "5.0E1" << 1000.0 << 2.0 << 0.0 << int(foSinus) << "-222,\"Data out of range\"";
        QTest::newRow("charge illisible") << "OUTP:LOAD BEAUCOUP" << PasDeReponse << 1000.0 << 2.0
                                          << 0.0 << int(foSinus) << "-104,\"Data type error\"";
        QTest::newRow("carré") << "FUNC SQU;FUNC?"
                               << "SQU" << 1000.0 << 2.0 << 0.0 << int(foCarre) << ok;
        QTest::newRow("rampe : triangle") << "FUNC:SHAP RAMP;FUNC?"
                                          << "TRI" << 1000.0 << 2.0 << 0.0 << int(foTriangle) << ok;
        QTest::newRow("sortie coupée") << "VOLT 3;VOLT:OFFS 1;OUTP1 OFF;OUTP?;VOLT?"
                                       << "0;3.0E0" << 1000.0 << 0.0 << 0.0 << int(foSinus) << ok;
        QTest::newRow("réglée coupée, rallumée")
            << "OUTP OFF;VOLT 3;OUTP ON;OUTP?"
            << "1" << 1000.0 << 3.0 << 0.0 << int(foSinus) << ok;
        QTest::newRow("RST : sortie coupée, 50 ohms")
            << "FREQ 50;OUTP:LOAD INF;VOLT:UNIT VRMS;*RST;FREQ?;OUTP?;OUTP:LOAD?;VOLT:UNIT?"
            << "1.0E3;0;5.0E1;VPP" << 1000.0 << 0.0 << 0.0 << int(foSinus) << ok;
        QTest::newRow("fréquence nulle") << "FREQ 0" << PasDeReponse << 1000.0 << 2.0 << 0.0
                                         << int(foSinus) << "-222,\"Data out of range\"";
        QTest::newRow("fréquence illisible") << "FREQ 1,5" << PasDeReponse << 1000.0 << 2.0 << 0.0
                                             << int(foSinus) << "-104,\"Data type error\"";
        QTest::newRow("amplitude négative") << "VOLT -1" << PasDeReponse << 1000.0 << 2.0 << 0.0
                                            << int(foSinus) << "-222,\"Data out of range\"";
        QTest::newRow("commande inconnue")
            << "SOUR1:BIDULE 3;FREQ?"
            << "1.0E3" << 1000.0 << 2.0 << 0.0 << int(foSinus) << "-113,\"Undefined header\"";
        QTest::newRow("charabia") << "::;?;*;FREQ?;:;SOUR1::FREQ 5;\"a;b\""
                                  << "1.0E3" << 1000.0 << 2.0 << 0.0 << int(foSinus)
                                  << "-113,\"Undefined header\"";
        QTest::newRow("sortie illisible")
            << "OUTP PEUT-ETRE" << PasDeReponse << 1000.0 << 2.0 << 0.0 << int(foSinus)
            << "-224,\"Illegal parameter value\"";
    }
    void commandes() {
        QFETCH(QString, message);
        QFETCH(QString, reponse);
        QFETCH(double, frequence);
        QFETCH(double, amplitude);
        QFETCH(double, decalage);
        QFETCH(int, forme);
        QFETCH(QString, erreur);
        TOscilloSimule oscillo;
        TGenerateurSimule g(oscillo);
        QCOMPARE(Demande(g, message), reponse);
        QCOMPARE(oscillo.Frequence(), frequence);
        QCOMPARE(oscillo.Amplitude(), amplitude);
        QCOMPARE(oscillo.Decalage(), decalage);
        QCOMPARE(int(oscillo.Forme()), forme);
        QCOMPARE(Demande(g, QStringLiteral("SYST:ERR?")), erreur);
        // Each error is read once; *CLS empties the queue.
        g.Ecrit(QStringLiteral("*CLS"));
        QCOMPARE(g.ErreursEnAttente(), 0);
        QCOMPARE(Demande(g, QStringLiteral("SYST:ERR?")), QStringLiteral("0,\"No error\""));
    }

    // Errors are read oldest first; the queue is bounded, keeping the oldest.
    void fileDErreurs() {
        TOscilloSimule oscillo;
        TGenerateurSimule g(oscillo);
        g.Ecrit(QStringLiteral("FREQ 0;BIDULE"));
        QCOMPARE(g.ErreursEnAttente(), 2);
        QCOMPARE(Demande(g, QStringLiteral("SYST:ERR?")),
                 QStringLiteral("-222,\"Data out of range\""));
        QCOMPARE(Demande(g, QStringLiteral("SYST:ERR:NEXT?")),
                 QStringLiteral("-113,\"Undefined header\""));
        QCOMPARE(Demande(g, QStringLiteral("SYST:ERR?")), QStringLiteral("0,\"No error\""));
        for (int i = 0; i < 40; ++i)
            g.Ecrit(i == 0 ? QStringLiteral("FREQ 0") : QStringLiteral("BIDULE"));
        QCOMPARE(g.ErreursEnAttente(), 32);
        QCOMPARE(Demande(g, QStringLiteral("SYST:ERR?")),
                 QStringLiteral("-222,\"Data out of range\""));
    }

    // Numbers are read with a point whatever the C library's locale.
    void sousLocaleFrancaise() {
        localefr::TLocaleFrancaise fr;
        EXIGE_LOCALE_FRANCAISE(fr.actif());
        FixeSeparateurDecimal(QLatin1Char(','));
        TOscilloSimule oscillo;
        TGenerateurSimule g(oscillo);
        QCOMPARE(Demande(g, QStringLiteral("OUTP:LOAD 62.5;FREQ 1584.893192;VOLT 0.5;FREQ?;VOLT?;"
                                           "OUTP:LOAD?")),
                 QStringLiteral("1.584893192E3;5.0E-1;6.25E1"));
        QCOMPARE(oscillo.Frequence(), 1584.893192);
        // Into 62.5 ohms: (62.5 + 50) / 62.5 = 1.8 times the 0.25 V peak.
        QCOMPARE(oscillo.Amplitude(), 0.45);
        TGenerateurDdsSimule fy(oscillo, TGenerateurDdsSimule::FeelTechMicro);
        fy.Ecrit(QStringLiteral("WMA1.2500"));
        fy.Ecrit(QStringLiteral("WMF00000012500000"));
        QCOMPARE(oscillo.Amplitude(), 0.625);
        QCOMPARE(oscillo.Frequence(), 12.5);
        fy.VideReponses();
        QCOMPARE(Demande(fy, QStringLiteral("RMF")), QStringLiteral("12.500000"));
    }

    // The panel follows the signal: one notice for a message that changes a
    // setting, none for queries or a value set again.
    void notification_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("notices");
        QTest::newRow("fréquence") << "FREQ 300" << 1;
        QTest::newRow("plusieurs réglages, un message") << "FREQ 300;VOLT 1;FUNC SQU" << 1;
        QTest::newRow("même valeur") << "FREQ 1000;VOLT 2" << 0;
        QTest::newRow("requêtes") << "FREQ?;VOLT?;*IDN?" << 0;
        QTest::newRow("amplitude sortie coupée") << "OUTP OFF" << 1;
        QTest::newRow("refusée") << "FREQ -5" << 0;
    }
    void notification() {
        QFETCH(QString, message);
        QFETCH(int, notices);
        TOscilloSimule oscillo;
        TGenerateurSimule g(oscillo);
        QSignalSpy espion(&g, &TGenerateurSimule::reglageChange);
        g.Ecrit(message);
        QCOMPARE(espion.count(), notices);
    }

    // Only the signal changes: the scope's time base, sensitivities and
    // positions stay as they were (no automatic setting), and its
    // measurements follow the new frequency.
    void oscilloscopeSuit() {
        TOscilloSimule oscillo;
        oscillo.SetEntetes(false);
        oscillo.SetSecondesParDivision(1e-3);
        oscillo.SetVoltsParDivision(1, 0.5);
        TGenerateurSimule g(oscillo);
        g.Ecrit(QStringLiteral("OUTP1:LOAD INF;SOUR1:FREQ 2500;SOUR1:VOLT 1"));
        QCOMPARE(oscillo.SecondesParDivision(), 1e-3);
        QCOMPARE(oscillo.VoltsParDivision(1), 0.5);
        oscillo.Ecrit(QStringLiteral("MEASU:IMM:SOU CH1;TYP FREQ;VAL?"));
        QCOMPARE(oscillo.Lit(), std::optional<QString>(QStringLiteral("2.5E3")));
        oscillo.Ecrit(QStringLiteral("MEASU:IMM:TYP PK2PK;VAL?"));
        QCOMPARE(oscillo.Lit(), std::optional<QString>(QStringLiteral("1.0E0")));
    }

    // Faults for the tests: garbage (the identity still answered), *OPC?
    // answering 0, a frequency refused with an error, a frequency that
    // takes effect late with its replies held back as long.
    void pannes_data() {
        QTest::addColumn<int>("panne");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<double>("frequence"); // right after the message
        QTest::addColumn<QString>("erreur");   // SYST:ERR? afterwards
        const QString ok = QStringLiteral("0,\"No error\"");
        QTest::newRow("charabia : identité") << int(pgCharabia) << "*IDN?"
                                             << "ONDAXIS,GBF-SIM,G000001,1.0" << 1000.0 << "#%!?&";
        QTest::newRow("charabia") << int(pgCharabia) << "FREQ 300;*OPC?"
                                  << "#%!?&" << 300.0 << "#%!?&";
        QTest::newRow("OPC à 0") << int(pgOpcZero) << "FREQ 300;*OPC?"
                                 << "0" << 300.0 << ok;
        QTest::newRow("fréquence refusée") << int(pgErreur) << "FREQ 300;*OPC?"
                                           << "1" << 1000.0 << "-222,\"Data out of range\"";
        QTest::newRow("retard") << int(pgRetard) << "FREQ 300;*OPC?"
                                << "1" << 1000.0 << ok;
    }
    void pannes() {
        QFETCH(int, panne);
        QFETCH(QString, message);
        QFETCH(QString, reponse);
        QFETCH(double, frequence);
        QFETCH(QString, erreur);
        TOscilloSimule oscillo;
        TGenerateurSimule g(oscillo);
        g.SetPanne(TPanneGenerateur(panne), 300);
        g.Ecrit(message);
        QCOMPARE(oscillo.Frequence(), frequence);
        if (panne == pgRetard) {
            // The reply waits until the frequency is there.
            QVERIFY2(g.DelaiReponseMs() > 200, qPrintable(QString::number(g.DelaiReponseMs())));
            QTRY_COMPARE_WITH_TIMEOUT(oscillo.Frequence(), 300.0, 2000);
            QCOMPARE(g.DelaiReponseMs(), 0);
        }
        QCOMPARE(g.Lit(), std::optional<QString>(reponse));
        QCOMPARE(Demande(g, QStringLiteral("SYST:ERR?")), erreur);
    }

    // ------------------------------------------------------------ DDS

    // Lines of the serial protocols, the replies they get, and the signal
    // the scope sees after them.
    void dds_data() {
        QTest::addColumn<int>("protocole");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("reponses");
        QTest::addColumn<double>("frequence");
        QTest::addColumn<double>("amplitude"); // volts peak on the scope
        QTest::addColumn<double>("decalage");
        QTest::addColumn<int>("forme");
        const int fy = TGenerateurDdsSimule::FeelTech;
        const int jds = TGenerateurDdsSimule::Jds6600;
        const int sin = foSinus;
        QTest::newRow("FeelTech : modèle")
            << fy << QStringList{"UMO"} << QStringList{"FY6900-60M"} << 1000.0 << 2.0 << 0.0 << sin;
        const int fy6800 = TGenerateurDdsSimule::FeelTechMicro;
        const int fy3200 = TGenerateurDdsSimule::Fy3200;
        QTest::newRow("FY6800 : modèle")
            << fy6800 << QStringList{"UMO"} << QStringList{"FY6800-60M"} << 1000.0 << 2.0 << 0.0
            << sin;
        QTest::newRow("FY6800 : fréquence en µHz")
            << fy6800 << QStringList{"WMF00001234500000"} << QStringList{""} << 1234.5 << 2.0 << 0.0
            << sin;
        QTest::newRow("FY6800 : fréquence en Hz")
            << fy6800 << QStringList{"WMF00000440.500000", "RMF"} << QStringList{"", "440.500000"}
            << 440.5 << 2.0 << 0.0 << sin;
        QTest::newRow("FeelTech : fréquence en Hz")
            << fy << QStringList{"WMF00000440.500000"} << QStringList{""} << 440.5 << 2.0 << 0.0
            << sin;
        QTest::newRow("FeelTech : l'entier en hertz")
            << fy << QStringList{"WMF1000", "RMF"} << QStringList{"", "1000.000000"} << 1000.0
            << 2.0 << 0.0 << sin;
        // A µHz order read in hertz: 1.2345 GHz, beyond the 60 MHz maximum,
        // which the generator takes.
        QTest::newRow("FeelTech : des µHz au maximum")
            << fy << QStringList{"WMF00001234500000", "RMF"} << QStringList{"", "60000000.000000"}
            << 60e6 << 2.0 << 0.0 << sin;
        QTest::newRow("FeelTech : 60 MHz tout juste")
            << fy << QStringList{"WMF60000000.000000"} << QStringList{""} << 60e6 << 2.0 << 0.0
            << sin;
        QTest::newRow("FY3200 : modèle")
            << fy3200 << QStringList{"a"} << QStringList{"FY3224S"} << 1000.0 << 2.0 << 0.0 << sin;
        QTest::newRow("FY3200 : fréquence en centièmes, sans réponse")
            << fy3200 << QStringList{"bf10000", "cf"} << QStringList{"cf0000010000"} << 100.0 << 2.0
            << 0.0 << sin;
        QTest::newRow("FY3200 : chiffres jusqu'au premier autre caractère")
            << fy3200 << QStringList{"bf1a", "cf"} << QStringList{"cf0000000001"} << 0.01 << 2.0
            << 0.0 << sin;
        QTest::newRow("FY3200 : amplitude, décalage, forme")
            << fy3200 << QStringList{"ba12.30", "bo-0.5", "bw1"} << QStringList() << 1000.0 << 6.15
            << -0.5 << int(foCarre);
        QTest::newRow("FY3200 : 24 MHz tout juste")
            << fy3200 << QStringList{"bf2400000000"} << QStringList() << 24e6 << 2.0 << 0.0 << sin;
        QTest::newRow("FY3200 : au-delà de 24 MHz") << fy3200 << QStringList{"bf2400000001"}
                                                    << QStringList() << 1000.0 << 2.0 << 0.0 << sin;
        QTest::newRow("FY3200 : majuscules ou autre protocole")
            << fy3200 << QStringList{"BF100", "UMO", "WMF1000", "bfabc", ":r00=0.", "A"}
            << QStringList() << 1000.0 << 2.0 << 0.0 << sin;
        QTest::newRow("FeelTech : amplitude, décalage, forme")
            << fy << QStringList{"WMA1.5000", "WMO-0.5", "WMW01"} << QStringList{"", "", ""}
            << 1000.0 << 0.75 << -0.5 << int(foCarre);
        QTest::newRow("FeelTech : triangle puis sinus")
            << fy << QStringList{"WMW07", "RMW", "WMW00", "RMW"} << QStringList{"", "7", "", "0"}
            << 1000.0 << 2.0 << 0.0 << sin;
        QTest::newRow("FeelTech : sortie coupée puis rallumée")
            << fy << QStringList{"WMN0", "RMN", "WMA3", "WMN1", "RMN"}
            << QStringList{"", "0", "", "", "255"} << 1000.0 << 1.5 << 0.0 << sin;
        QTest::newRow("FeelTech : relectures")
            << fy << QStringList{"RMF", "RMA", "RMO", "UID"}
            << QStringList{"1000.000000", "40000", "0", "18190542"} << 1000.0 << 2.0 << 0.0 << sin;
        QTest::newRow("FeelTech : inconnu ou illisible")
            << fy << QStringList{"*IDN?", "WMFabc", ":r00=0."} << QStringList() << 1000.0 << 2.0
            << 0.0 << sin;
        QTest::newRow("JDS6600 : modèle")
            << jds << QStringList{":r00=0.", ":r01=0."}
            << QStringList{":r00=60.", ":r01=1633880925."} << 1000.0 << 2.0 << 0.0 << sin;
        QTest::newRow("JDS6600 : fréquence du protocole")
            << jds << QStringList{":w23=25786,0.", ":r23=0."} << QStringList{":ok", ":r23=25786,0."}
            << 257.86 << 2.0 << 0.0 << sin;
        QTest::newRow("JDS6600 : fréquence en mHz")
            << jds << QStringList{":w23=440500,3.", ":r23=0."}
            << QStringList{":ok", ":r23=440500,3."} << 440.5 << 2.0 << 0.0 << sin;
        QTest::newRow("JDS6600 : amplitude, décalage, forme")
            << jds << QStringList{":w25=1000.", ":w27=950.", ":w21=3.", ":r25=0.", ":r27=0."}
            << QStringList{":ok", ":ok", ":ok", ":r25=1000.", ":r27=950."} << 1000.0 << 0.5 << -0.5
            << int(foTriangle);
        QTest::newRow("JDS6600 : sorties")
            << jds << QStringList{":w20=0,1.", ":r20=0.", ":w20=1,0.", ":r20=0."}
            << QStringList{":ok", ":r20=0,1.", ":ok", ":r20=1,0."} << 1000.0 << 2.0 << 0.0 << sin;
        QTest::newRow("JDS6600 : inconnu ou illisible")
            << jds << QStringList{"UMO", ":w99=1.", ":w23=abc,0.", ":w23=100,9.", ":r23=0"}
            << QStringList() << 1000.0 << 2.0 << 0.0 << sin;
    }
    void dds() {
        QFETCH(int, protocole);
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, reponses);
        QFETCH(double, frequence);
        QFETCH(double, amplitude);
        QFETCH(double, decalage);
        QFETCH(int, forme);
        TOscilloSimule oscillo;
        TGenerateurDdsSimule g(oscillo, TGenerateurDdsSimule::Protocole(protocole));
        QStringList recues;
        for (const QString& ligne : lignes) {
            g.Ecrit(ligne);
            while (const std::optional<QString> r = g.Lit())
                recues << *r;
        }
        QCOMPARE(recues, reponses);
        QCOMPARE(oscillo.Frequence(), frequence);
        QCOMPARE(oscillo.Amplitude(), amplitude);
        QCOMPARE(oscillo.Decalage(), decalage);
        QCOMPARE(int(oscillo.Forme()), forme);
        QCOMPARE(g.FinLigne(), protocole == TGenerateurDdsSimule::Jds6600 ? QByteArray("\r\n")
                                                                          : QByteArray("\n"));
    }

    // A DDS generator that garbles its acknowledgements (its model still
    // answered), or whose frequency comes late with its acknowledgement.
    void pannesDds() {
        TOscilloSimule oscillo;
        TGenerateurDdsSimule g(oscillo, TGenerateurDdsSimule::Jds6600);
        g.SetPanne(pgCharabia);
        QCOMPARE(Demande(g, QStringLiteral(":r00=0.")), QStringLiteral(":r00=60."));
        QCOMPARE(Demande(g, QStringLiteral(":w23=30000,0.")), QStringLiteral("#%!?&"));
        QCOMPARE(oscillo.Frequence(), 300.0);
        g.SetPanne(pgRetard, 300);
        g.Ecrit(QStringLiteral(":w23=50000,0."));
        QCOMPARE(oscillo.Frequence(), 300.0);
        QVERIFY(g.DelaiReponseMs() > 200);
        QTRY_COMPARE_WITH_TIMEOUT(oscillo.Frequence(), 500.0, 2000);
        QCOMPARE(g.Lit(), std::optional<QString>(QStringLiteral(":ok")));
    }

    // A device that echoes its input sends each line back and sets
    // nothing; an FY6800 whose firmware reads WMF in hertz still gives its
    // model, reads the integer in hertz and goes to its maximum for a µHz
    // order, a point still making the value hertz.
    void pannesDdsEchoEtHertz() {
        TOscilloSimule oscillo;
        TGenerateurDdsSimule echo(oscillo, TGenerateurDdsSimule::Jds6600);
        echo.SetPanne(pgEcho);
        QCOMPARE(Demande(echo, QStringLiteral(":r00=0.")), QStringLiteral(":r00=0."));
        QCOMPARE(Demande(echo, QStringLiteral(":w23=70000,0.")), QStringLiteral(":w23=70000,0."));
        QCOMPARE(oscillo.Frequence(), 1000.0);
        TGenerateurDdsSimule fy(oscillo, TGenerateurDdsSimule::FeelTechMicro);
        fy.SetPanne(pgWmfHertz);
        QCOMPARE(Demande(fy, QStringLiteral("UMO")), QStringLiteral("FY6800-60M"));
        QCOMPARE(Demande(fy, QStringLiteral("WMF00000000002500")), QString());
        QCOMPARE(oscillo.Frequence(), 2500.0);
        QCOMPARE(Demande(fy, QStringLiteral("WMF00001000000000")), QString());
        QCOMPARE(Demande(fy, QStringLiteral("RMF")), QStringLiteral("60000000.000000"));
        QCOMPARE(Demande(fy, QStringLiteral("WMF00001234.500000")), QString());
        QCOMPARE(oscillo.Frequence(), 1234.5);
    }

    // ------------------------------------------------------------ link

    // The program's link on each simulated generator, set wrong beforehand
    // (square, offset, output off): its exact commands, and the scope's
    // signal afterwards, a sine at the frequency and peak amplitude asked,
    // without offset.
    void liaisonSurChaqueFamille_data() {
        QTest::addColumn<int>("genre"); // -1 SCPI, or the DDS protocol
        QTest::addColumn<QString>("ressource");
        QTest::addColumn<QString>("famille");
        QTest::addColumn<QStringList>("ecrits");
        QTest::addColumn<QVariantList>("vitesses");
        QTest::newRow("SCPI") << -1 << "TCPIP0::127.0.0.1::5025::SOCKET"
                              << "SCPI"
                              << QStringList{"*IDN?",
                                             "SYST:ERR?",
                                             "OUTP1:LOAD INF",
                                             "SOUR1:FUNC SIN",
                                             "SOUR1:VOLT:UNIT VPP",
                                             "SOUR1:VOLT 1",
                                             "SOUR1:VOLT:OFFS 0",
                                             "OUTP1 ON",
                                             "*OPC?",
                                             "SYST:ERR?",
                                             "SOUR1:FREQ 1234.5",
                                             "*OPC?",
                                             "SYST:ERR?"}
                              << QVariantList();
        QTest::newRow("FeelTech FY6900")
            << int(TGenerateurDdsSimule::FeelTech) << "ASRL/dev/ttyUSB0::INSTR"
            << "FeelTech"
            << QStringList{"UMO", "WMW00", "WMA1.0000", "WMO0", "WMN1", "WMF00001234.500000", "RMF"}
            << QVariantList{115200};
        QTest::newRow("FeelTech FY6800")
            << int(TGenerateurDdsSimule::FeelTechMicro) << "ASRL/dev/ttyUSB0::INSTR"
            << "FeelTech"
            << QStringList{"UMO", "WMW00", "WMA1.0000", "WMO0", "WMN1", "WMF00001234500000", "RMF"}
            << QVariantList{115200};
        QTest::newRow("FeelTech FY3224S")
            << int(TGenerateurDdsSimule::Fy3200) << "ASRL/dev/ttyUSB0::INSTR"
            << "FY3200"
            << QStringList{"UMO", ":r00=0.\r", "a", "bw0", "ba1.00", "bo0.0", "bf123450", "cf"}
            << QVariantList{115200, 115200, 9600};
        QTest::newRow("JDS6600")
            << int(TGenerateurDdsSimule::Jds6600) << "ASRL/dev/ttyUSB0::INSTR"
            << "JDS6600"
            << QStringList{"UMO",          ":r00=0.\r",   ":w21=0.\r",       ":w25=1000.\r",
                           ":w27=1000.\r", ":w20=1,0.\r", ":w23=123450,0.\r"}
            << QVariantList{115200, 115200};
    }
    void liaisonSurChaqueFamille() {
        QFETCH(int, genre);
        QFETCH(QString, ressource);
        QFETCH(QString, famille);
        QFETCH(QStringList, ecrits);
        QFETCH(QVariantList, vitesses);
        TOscilloSimule oscillo;
        TGenerateurSimule scpi(oscillo);
        TGenerateurDdsSimule dds(oscillo, genre < 0 ? TGenerateurDdsSimule::FeelTech
                                                    : TGenerateurDdsSimule::Protocole(genre));
        TInstrumentSimule& instrument = genre < 0 ? static_cast<TInstrumentSimule&>(scpi)
                                                  : static_cast<TInstrumentSimule&>(dds);
        oscillo.SetForme(foCarre);
        oscillo.SetDecalage(0.7);
        // The FY3200S has no output switch: its amplitude is set low.
        if (genre < 0)
            scpi.Ecrit(QStringLiteral("OUTP OFF"));
        else if (genre == TGenerateurDdsSimule::Jds6600)
            dds.Ecrit(QStringLiteral(":w20=0,0."));
        else if (genre == TGenerateurDdsSimule::Fy3200)
            dds.Ecrit(QStringLiteral("ba0.1"));
        else
            dds.Ecrit(QStringLiteral("WMN0"));
        instrument.VideReponses();
        QCOMPARE(oscillo.Amplitude(), genre == TGenerateurDdsSimule::Fy3200 ? 0.05 : 0.0);

        auto* tvc = new TTvcSimule(instrument);
        TLiaisonGenerateur liaison{std::unique_ptr<TTvc>(tvc)};
        liaison.Ouvre(ressource);
        liaison.PrepareSortie(0.5);
        liaison.FixeFrequence(1234.5);
        QCOMPARE(liaison.Famille().nom, famille);
        QCOMPARE(tvc->ecrits, ecrits);
        QCOMPARE(tvc->vitesses, vitesses);
        QCOMPARE(oscillo.Frequence(), 1234.5);
        QCOMPARE(oscillo.Amplitude(), 0.5);
        QCOMPARE(oscillo.Decalage(), 0.0);
        QCOMPARE(oscillo.Forme(), foSinus);
    }

    // An FY6900 sent the documented µHz integer (the settings leave it no
    // model of the hertz form) goes to its maximum, as users report: the
    // read-back of the first frequency refuses it with both values.
    void relectureRefuseLeMaximum() {
        TOscilloSimule oscillo;
        TGenerateurDdsSimule dds(oscillo, TGenerateurDdsSimule::FeelTech);
        auto* tvc = new TTvcSimule(dds);
        TReglagesGenerateur reglages;
        reglages.familles = FamillesGenerateurIntegrees();
        for (TFamilleGenerateur& f : reglages.familles)
            f.modelesAutreFrequence.clear();
        TLiaisonGenerateur liaison{std::unique_ptr<TTvc>(tvc), reglages};
        liaison.Ouvre(QStringLiteral("ASRL/dev/ttyUSB0::INSTR"));
        liaison.PrepareSortie(0.5);
        QCOMPARE(TexteErreur([&] { liaison.FixeFrequence(1000); }),
                 QStringLiteral("Le générateur ASRL/dev/ttyUSB0::INSTR (« FY6900-60M ») ne suit "
                                "pas la fréquence commandée : 1000 Hz commandés, il indique "
                                "60000000 Hz (réponse « 60000000.000000 » à RMF). Son modèle lit "
                                "peut-être la commande de fréquence dans une autre unité : la "
                                "famille FeelTech ne peut pas l'employer ainsi (voir les clés "
                                "Frequence et ModelesAutreFrequence de [Generateur.FeelTech])."));
        QCOMPARE(tvc->ecrits.mid(tvc->ecrits.size() - 2),
                 (QStringList{"WMF00001000000000", "RMF"}));
        QCOMPARE(oscillo.Frequence(), 60e6);
    }

    // Faults of the simulated generator, as the program reports them.
    void liaisonEnPanne_data() {
        QTest::addColumn<int>("panne");
        QTest::addColumn<QString>("message");
        const QString g = QStringLiteral("Le générateur SIM0::GEN::INSTR ");
        QTest::newRow("charabia")
            << int(pgCharabia)
            << g + "a répondu « #%!?& » à SYST:ERR?, qui n'est pas une entrée de sa file "
                   "d'erreurs (0,\"No error\" attendu).";
        QTest::newRow("OPC à 0")
            << int(pgOpcZero)
            << g + "n'a pas confirmé ses réglages : il a répondu « 0 » à *OPC? au lieu de « 1 ».";
        QTest::newRow("fréquence refusée")
            << int(pgErreur)
            << g + "signale une erreur après la fréquence de 2500 Hz : -222,\"Data out of range\"";
        // Later than the control's time-out (200 ms).
        QTest::newRow("retard")
            << int(pgRetard)
            << g + "ne répond pas à *OPC? : Le générateur simulé n'a pas répondu dans le délai "
                   "de 200 ms.";
    }
    void liaisonEnPanne() {
        QFETCH(int, panne);
        QFETCH(QString, message);
        TTvc tvcScope(Config(sysfs_.path(), true));
        const TSimulateurs s = ActiveSimulateurs(tvcScope);
        auto tvc = std::make_unique<TTvc>(tvcScope.config());
        EnregistreSimulateurs(*tvc, s);
        TLiaisonGenerateur generateur(std::move(tvc));
        generateur.Ouvre(QStringLiteral("SIM0::GEN::INSTR"));
        s.generateur->SetPanne(TPanneGenerateur(panne), 400);
        QCOMPARE(TexteErreur([&] {
                     generateur.PrepareSortie(1.0);
                     generateur.FixeFrequence(2500);
                 }),
                 message);
    }

    // A lag shorter than the time-out: the link returns only once the
    // generator confirmed, so the scope already shows the new frequency.
    void liaisonAttendLaConfirmation() {
        TTvc tvcScope(Config(sysfs_.path(), true));
        const TSimulateurs s = ActiveSimulateurs(tvcScope);
        TConfigControle config = tvcScope.config();
        config.delaiMs = 2000;
        auto tvc = std::make_unique<TTvc>(config);
        EnregistreSimulateurs(*tvc, s);
        TLiaisonGenerateur generateur(std::move(tvc));
        generateur.Ouvre(QStringLiteral("SIM0::GEN::INSTR"));
        generateur.PrepareSortie(1.0);
        s.generateur->SetPanne(pgRetard, 300);
        QElapsedTimer montre;
        montre.start();
        generateur.FixeFrequence(2500);
        QVERIFY(montre.elapsed() >= 250);
        QCOMPARE(s.oscillo->Frequence(), 2500.0);
    }

    // The scope's resource, or a generator of unknown identity, is refused
    // before anything is set; imposing the family makes the unknown one
    // usable.
    void ressourcesQuiNeSontPasDesGenerateurs_data() {
        QTest::addColumn<QString>("ressource");
        QTest::addColumn<QString>("identite");
        QTest::addColumn<QString>("famille");
        QTest::addColumn<QString>("message");
        const QString familles = QStringLiteral("SCPI, BSWV, DG1000Z, FeelTech, JDS6600, FY3200");
        QTest::newRow("l'oscilloscope simulé")
            << "SIM0::TDS2012::INSTR" << QString() << QString()
            << "La ressource SIM0::TDS2012::INSTR est un oscilloscope (« TEKTRONIX,TDS 2012,"
               "C012345,CF:91.1CT FV:v22.11 »), pas un générateur : choisissez la ressource du "
               "générateur. Familles de générateurs servies : " +
                   familles + ".";
        QTest::newRow("identité inconnue")
            << "SIM0::GEN::INSTR"
            << "ACME,GBF 1,0,1" << QString()
            << "Générateur inconnu : la ressource SIM0::GEN::INSTR a répondu « ACME,GBF 1,0,1 » "
               "à *IDN?, qui n'est l'identité d'aucune des familles de générateurs servies (" +
                   familles +
                   "). Pour l'employer quand même, imposez sa famille dans les réglages : "
                   "[Generateur] Famille=<nom>.";
        QTest::newRow("identité inconnue, famille imposée") << "SIM0::GEN::INSTR"
                                                            << "ACME,GBF 1,0,1"
                                                            << "SCPI" << QString();
    }
    void ressourcesQuiNeSontPasDesGenerateurs() {
        QFETCH(QString, ressource);
        QFETCH(QString, identite);
        QFETCH(QString, famille);
        QFETCH(QString, message);
        TTvc tvcScope(Config(sysfs_.path(), true));
        const TSimulateurs s = ActiveSimulateurs(tvcScope);
        if (!identite.isEmpty()) s.generateur->SetIdentite(identite);
        auto tvc = std::make_unique<TTvc>(tvcScope.config());
        EnregistreSimulateurs(*tvc, s);
        TReglagesGenerateur reglages;
        reglages.famille = famille;
        TLiaisonGenerateur generateur(std::move(tvc), reglages);
        generateur.Ouvre(ressource);
        s.oscillo->SetFrequence(700);
        QCOMPARE(TexteErreur([&] {
                     generateur.PrepareSortie(1.0);
                     generateur.FixeFrequence(2500);
                 }),
                 message.isEmpty() ? QStringLiteral("<pas d'erreur>") : message);
        QCOMPARE(s.oscillo->Frequence(), message.isEmpty() ? 2500.0 : 700.0);
    }

    // ------------------------------------------------------------ program

    void liste_data() {
        QTest::addColumn<bool>("simulateur");
        QTest::addColumn<QVariant>("liste");
        QTest::newRow("simulateur activé")
            << true
            << QVariant(QVariantList{"TCPIP0::127.0.0.1::4000::SOCKET", "SIM0::TDS2012::INSTR",
                                     "SIM0::TBS1052C::INSTR", "SIM0::DS1054Z::INSTR",
                                     "SIM0::SDS1202X-E::INSTR", "SIM0::DSOX1102G::INSTR",
                                     "SIM0::GEN::INSTR"});
        QTest::newRow("simulateur éteint")
            << false << QVariant(QVariantList{"TCPIP0::127.0.0.1::4000::SOCKET"});
    }
    void liste() {
        QFETCH(bool, simulateur);
        QFETCH(QVariant, liste);
        TConfigControle config = Config(sysfs_.path(), simulateur);
        config.ressourcesSocket = QStringList{"TCPIP0::127.0.0.1::4000::SOCKET"};
        TTvc tvc(config);
        const TSimulateurs s = ActiveSimulateurs(tvc);
        QCOMPARE(bool(s), simulateur);
        QCOMPARE(s.generateur != nullptr, simulateur);
        QCOMPARE(tvc.FindList(), liste);
        // The control registered from the station's lists the same.
        TTvc autre(config);
        EnregistreSimulateurs(autre, s);
        QCOMPARE(autre.FindList(), liste);
    }

    void ressourcesRefusees_data() {
        QTest::addColumn<bool>("simulateur");
        QTest::addColumn<QString>("ressource");
        QTest::addColumn<QString>("message");
        QTest::newRow("modèle inconnu")
            << true << "SIM0::DG1022::INSTR"
            << "Instrument simulé inconnu : DG1022 (les oscilloscopes TDS2012, TBS1052C, DS1054Z, "
               "SDS1202X-E, DSOX1102G, et GEN, le générateur, sont simulés).";
        QTest::newRow("simulateur éteint") << false << "SIM0::GEN::INSTR"
                                           << "L'oscilloscope simulé n'est pas activé.";
    }
    void ressourcesRefusees() {
        QFETCH(bool, simulateur);
        QFETCH(QString, ressource);
        QFETCH(QString, message);
        TTvc tvc(Config(sysfs_.path(), simulateur));
        const TSimulateurs s = ActiveSimulateurs(tvc);
        try {
            tvc.Descriptor(ressource);
            QFAIL("ressource acceptée");
        } catch (const Erreur& e) {
            QCOMPARE(e.texte(), message);
        }
    }

    // The station's arrangement: the scope on its control, the generator
    // link on a control of its own registered with the same simulators.
    // Setting the generator changes what the scope measures.
    void liaisonGenerateur() {
        TTvc tvcScope(Config(sysfs_.path(), true));
        const TSimulateurs s = ActiveSimulateurs(tvcScope);
        auto tvcGenerateur = std::make_unique<TTvc>(tvcScope.config());
        EnregistreSimulateurs(*tvcGenerateur, s);
        TLiaisonGenerateur generateur(std::move(tvcGenerateur));
        generateur.Ouvre(QStringLiteral("sim0::gen::instr"));
        QCOMPARE(generateur.Identifie(), QStringLiteral("ONDAXIS,GBF-SIM,G000001,1.0"));
        QCOMPARE(generateur.Famille().nom, QStringLiteral("SCPI"));
        QCOMPARE(generateur.Tvc().Get_Attribute(VI_ATTR_RSRC_MANF_NAME).toString(),
                 QStringLiteral("Ondaxis générateur simulé"));
        QSignalSpy espion(s.generateur.get(), &TGenerateurSimule::reglageChange);

        generateur.PrepareSortie(0.5);
        generateur.FixeFrequence(2500);
        QCOMPARE(s.generateur->Frequence(), 2500.0);
        QCOMPARE(s.generateur->AmplitudeCrete(), 0.5);
        QCOMPARE(s.generateur->Charge(), TGenerateurSimule::ChargeInfinie);
        // The load (which changes how the amplitude reads), the amplitude,
        // then the frequency.
        QCOMPARE(espion.count(), 3);

        TJournalTest j;
        TSessionInstrument session(tvcScope, j.journal);
        tvcScope.Descriptor(QStringLiteral("SIM0::TDS2012::INSTR"));
        tvcScope.WriteString(QStringLiteral("HEAD OFF"));
        QCOMPARE(session.GetFloat(QStringLiteral("MEASU:IMM:SOU CH1;TYP FREQ;VAL?")), 2500.0);
        QCOMPARE(session.GetFloat(QStringLiteral("MEASU:IMM:SOU CH1;TYP PK2PK;VAL?")), 1.0);
        // Each control keeps its own session. At 40 Hz the scope's 2.5 ms
        // screen holds less than a period, until its time base is set.
        generateur.FixeFrequence(40);
        QVERIFY(std::isnan(session.GetFloat(QStringLiteral("MEASU:IMM:SOU CH1;TYP FREQ;VAL?"))));
        tvcScope.WriteString(QStringLiteral("HOR:SCA 10E-3"));
        QCOMPARE(session.GetFloat(QStringLiteral("MEASU:IMM:SOU CH1;TYP FREQ;VAL?")), 40.0);
    }

    // A simulated generator that stops answering: the link reports it with
    // the transport's time-out, and the settings still apply.
    void generateurMuet() {
        TTvc tvcScope(Config(sysfs_.path(), true));
        const TSimulateurs s = ActiveSimulateurs(tvcScope);
        auto tvc = std::make_unique<TTvc>(tvcScope.config());
        EnregistreSimulateurs(*tvc, s);
        TLiaisonGenerateur generateur(std::move(tvc));
        generateur.Ouvre(QStringLiteral("SIM0::GEN::INSTR"));
        generateur.Identifie();
        s.generateur->SetMuet(true);
        try {
            generateur.FixeFrequence(300);
            QFAIL("pas d'erreur");
        } catch (const Erreur& e) {
            QCOMPARE(e.texte(), QStringLiteral("Le générateur SIM0::GEN::INSTR ne répond pas à "
                                               "*OPC? : Le générateur simulé n'a pas répondu "
                                               "dans le délai de 200 ms."));
        }
        QCOMPARE(s.oscillo->Frequence(), 300.0);
        s.generateur->SetMuet(false);
        generateur.FixeFrequence(301);
        QCOMPARE(s.oscillo->Frequence(), 301.0);
    }
};

QTEST_GUILESS_MAIN(TestGenerateurSimule)
#include "test_generateursimule.moc"
