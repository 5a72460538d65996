// The simulated function generator: its SCPI commands, the simulated
// oscilloscope's signal that follows it (and nothing else of the scope),
// its resource listed beside the scope's, and the generator link driving
// it in the program.

#include "data/nombres.h"
#include "instrument/generateur.h"
#include "instrument/session.h"
#include "instrument/transport.h"
#include "sim/generateursimule.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"
#include "support/localefr.h"
#include "support/tvcscript.h"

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
        QTest::newRow("SCPI courant")
            << "SOUR1:FUNC SIN;SOUR1:VOLT 0.5;OUTP1 ON;SOUR1:FREQ 2500;*OPC?"
            << "1" << 2500.0 << 0.25 << 0.0 << int(foSinus) << ok;
        QTest::newRow("formes longues")
            << ":SOURce1:FREQuency:CW 12.5;:SOURCE:VOLTAGE:AMPLITUDE 3;:OUTPUT:STATE 1"
            << PasDeReponse << 12.5 << 1.5 << 0.0 << int(foSinus) << ok;
        QTest::newRow("chemin relatif, sans SOURce")
            << "SOUR:VOLT:AMPL 2;OFFS 0.5;FREQ:FIX 1E5;FREQ?;VOLT?;VOLT:OFFS?"
            << "1.0E5;2.0E0;5.0E-1" << 1e5 << 1.0 << 0.5 << int(foSinus) << ok;
        QTest::newRow("carré") << "FUNC SQU;FUNC?"
                               << "SQU" << 1000.0 << 2.0 << 0.0 << int(foCarre) << ok;
        QTest::newRow("rampe : triangle") << "FUNC:SHAP RAMP;FUNC?"
                                          << "TRI" << 1000.0 << 2.0 << 0.0 << int(foTriangle) << ok;
        QTest::newRow("sortie coupée") << "VOLT 3;VOLT:OFFS 1;OUTP1 OFF;OUTP?;VOLT?"
                                       << "0;3.0E0" << 1000.0 << 0.0 << 0.0 << int(foSinus) << ok;
        QTest::newRow("réglée coupée, rallumée")
            << "OUTP OFF;VOLT 3;OUTP ON;OUTP?"
            << "1" << 1000.0 << 1.5 << 0.0 << int(foSinus) << ok;
        QTest::newRow("RST : sortie coupée")
            << "FREQ 50;*RST;FREQ?;OUTP?"
            << "1.0E3;0" << 1000.0 << 0.0 << 0.0 << int(foSinus) << ok;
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
        QCOMPARE(Demande(g, QStringLiteral("FREQ 1584.893192;VOLT 0.5;FREQ?;VOLT?")),
                 QStringLiteral("1.584893192E3;5.0E-1"));
        QCOMPARE(oscillo.Frequence(), 1584.893192);
        QCOMPARE(oscillo.Amplitude(), 0.25);
    }

    // The panel follows the signal: one notice for a message that changes a
    // setting, none for queries or a value set again.
    void notification_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("notices");
        QTest::newRow("fréquence") << "FREQ 300" << 1;
        QTest::newRow("plusieurs réglages, un message") << "FREQ 300;VOLT 1;FUNC SQU" << 1;
        QTest::newRow("même valeur") << "FREQ 1000;VOLT 4" << 0;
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
        g.Ecrit(QStringLiteral("SOUR1:FREQ 2500;SOUR1:VOLT 1"));
        QCOMPARE(oscillo.SecondesParDivision(), 1e-3);
        QCOMPARE(oscillo.VoltsParDivision(1), 0.5);
        oscillo.Ecrit(QStringLiteral("MEASU:IMM:SOU CH1;TYP FREQ;VAL?"));
        QCOMPARE(oscillo.Lit(), std::optional<QString>(QStringLiteral("2.5E3")));
        oscillo.Ecrit(QStringLiteral("MEASU:IMM:TYP PK2PK;VAL?"));
        QCOMPARE(oscillo.Lit(), std::optional<QString>(QStringLiteral("1.0E0")));
    }

    // ------------------------------------------------------------ program

    void liste_data() {
        QTest::addColumn<bool>("simulateur");
        QTest::addColumn<QVariant>("liste");
        QTest::newRow("simulateur activé")
            << true
            << QVariant(QVariantList{"TCPIP0::127.0.0.1::4000::SOCKET", "SIM0::TDS2012::INSTR",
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
            << "Instrument simulé inconnu : DG1022 (TDS2012, l'oscilloscope, et GEN, le "
               "générateur, sont simulés).";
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
        QCOMPARE(espion.count(), 2);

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
