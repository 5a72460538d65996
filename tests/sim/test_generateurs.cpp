// The program's generator link as a user meets it, against the tds-sim
// program run as a process: the DDS generators on a pseudo-terminal
// through the serial transport (the simulated scope's signal follows), the
// SCPI generator's faults (garbage, *OPC? not 1, an error in SYST:ERR?, a
// lagging frequency), and the scope's own port given as the generator.

#include "data/erreurs.h"
#include "data/nombres.h"
#include "generator/generateur.h"
#include "transport/transport.h"
#include "transport/tvc.h"
#include "support/texteerreur.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// tds-sim started with options; its announced ports and terminal.
class TTdsSim {
public:
    quint16 port = 0;
    quint16 portGenerateur = 0;
    QString serie;

    ~TTdsSim() {
        processus_.terminate();
        processus_.waitForFinished(10000);
    }
    // Starts it and reads its announcements; false when they do not come.
    bool Lance(const QStringList& options) {
        processus_.setProgram(QStringLiteral(ONDAXIS_TDS_SIM));
        processus_.setArguments(QStringList{"--port", "0", "--sans-entetes"} + options);
        processus_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processus_.start();
        if (!processus_.waitForStarted(10000)) return false;
        const int lignes = 1 + int(options.contains(QStringLiteral("--port-generateur"))) +
                           int(options.contains(QStringLiteral("--generateur-serie")));
        QByteArray annonce;
        while (annonce.count('\n') < lignes && processus_.waitForReadyRead(10000))
            annonce += processus_.readAllStandardOutput();
        const QString texte = QString::fromLatin1(annonce);
        const auto capture = [&](const char* motif) {
            return QRegularExpression(QLatin1String(motif), QRegularExpression::MultilineOption)
                .match(texte)
                .captured(1);
        };
        port = capture("^tds-sim: port (\\d+)$").toUShort();
        portGenerateur = capture("^tds-sim: generateur port (\\d+)$").toUShort();
        serie = capture("^tds-sim: generateur serie (\\S+)$");
        return port != 0 && annonce.count('\n') == lignes;
    }

private:
    QProcess processus_;
};

// One question to the simulated scope's port, its reply without "\n".
QByteArray Demande(QTcpSocket& socket, const QByteArray& message) {
    socket.write(message + '\n');
    if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 10000)) return {};
    QByteArray ligne = socket.readLine();
    ligne.chop(1);
    return ligne;
}

const QString Familles = QStringLiteral("SCPI, BSWV, DG1000Z, FeelTech, JDS6600, FY3200");

} // namespace

class TestGenerateurs : public QObject {
    Q_OBJECT
private:
    QTemporaryDir vide_; // no USBTMC device, no serial port to list

    TConfigControle config(int delaiMs) const {
        TConfigControle c;
        c.racineSysfs = vide_.path();
        c.racineDev = vide_.path();
        c.delaiMs = delaiMs;
        return c;
    }

private slots:
    void init() { FixeSeparateurDecimal(QLatin1Char('.')); }

    // A DDS generator on tds-sim's pseudo-terminal, reached as a serial
    // resource: recognised by its model read-back, set up at the
    // amplitude asked, and the simulated scope shows its frequency.
    void generateurSerie_data() {
        QTest::addColumn<QString>("protocole");
        QTest::addColumn<QString>("famille");
        QTest::addColumn<QString>("identite");
        QTest::addColumn<int>("vitesse");
        QTest::addColumn<int>("bitsArret");
        QTest::newRow("FeelTech") << "feeltech"
                                  << "FeelTech"
                                  << "FY6900-60M" << 115200 << VI_ASRL_STOP_TWO;
        QTest::newRow("FeelTech FY6900") << "fy6900"
                                         << "FeelTech"
                                         << "FY6900-60M" << 115200 << VI_ASRL_STOP_TWO;
        QTest::newRow("FeelTech FY6800") << "fy6800"
                                         << "FeelTech"
                                         << "FY6800-60M" << 115200 << VI_ASRL_STOP_TWO;
        QTest::newRow("FeelTech FY3224S") << "fy3200"
                                          << "FY3200"
                                          << "FY3224S" << 9600 << VI_ASRL_STOP_TWO;
        QTest::newRow("JDS6600") << "jds6600"
                                 << "JDS6600"
                                 << ":r00=60." << 115200 << VI_ASRL_STOP_ONE;
    }
    void generateurSerie() {
        QFETCH(QString, protocole);
        QFETCH(QString, famille);
        QFETCH(QString, identite);
        QFETCH(int, vitesse);
        QFETCH(int, bitsArret);
        TTdsSim sim;
        QVERIFY(sim.Lance({"--generateur-serie", protocole, "--frequence", "700"}));
        QVERIFY2(sim.serie.startsWith(QLatin1String("/dev/")), qPrintable(sim.serie));
        TLiaisonGenerateur liaison{std::make_unique<TTvc>(config(1000))};
        liaison.Ouvre(QStringLiteral("ASRL%1::INSTR").arg(sim.serie));
        QCOMPARE(liaison.Identifie(), identite);
        QCOMPARE(liaison.Famille().nom, famille);
        QCOMPARE(liaison.Tvc().Get_Attribute(VI_ATTR_ASRL_BAUD).toInt(), vitesse);
        QCOMPARE(liaison.Tvc().Get_Attribute(VI_ATTR_ASRL_STOP_BITS).toInt(), bitsArret);
        QCOMPARE(liaison.Tvc().Get_Attribute(VI_ATTR_RSRC_MANF_NAME).toString(),
                 QStringLiteral("Ondaxis port série (Qt Serial Port)"));
        liaison.PrepareSortie(0.5);
        liaison.FixeFrequence(2500);

        QTcpSocket scope;
        scope.connectToHost(QHostAddress::LocalHost, sim.port);
        QVERIFY(scope.waitForConnected(10000));
        QCOMPARE(Demande(scope, "HOR:SCA 1E-4;:MEASU:IMM:SOU CH1;TYP FREQ;VAL?"),
                 QByteArray("2.5E3"));
        QCOMPARE(Demande(scope, "MEASU:IMM:TYP PK2PK;VAL?"), QByteArray("1.0E0"));
        liaison.FixeFrequence(40);
        QCOMPARE(Demande(scope, "HOR:SCA 1E-2;:MEASU:IMM:SOU CH1;TYP FREQ;VAL?"),
                 QByteArray("4.0E1"));
    }

    // A DDS generator that garbles its acknowledgements stops the set-up
    // at its first command.
    void generateurSerieCharabia() {
        TTdsSim sim;
        QVERIFY(sim.Lance({"--generateur-serie", "jds6600", "--panne-generateur", "charabia"}));
        const QString ressource = QStringLiteral("ASRL%1::INSTR").arg(sim.serie);
        TLiaisonGenerateur liaison{std::make_unique<TTvc>(config(1000))};
        liaison.Ouvre(ressource);
        QCOMPARE(TexteErreur([&] { liaison.PrepareSortie(1.0); }),
                 "Le générateur " + ressource +
                     " n'a pas accepté la commande « :w21=0. » : il a répondu « #%!?& » au lieu "
                     "de « :ok ».");
        QCOMPARE(liaison.Famille().nom, QStringLiteral("JDS6600"));
    }

    // The SCPI generator's faults, as the sweep's set-up and first
    // frequency report them.
    void pannesGenerateur_data() {
        QTest::addColumn<QString>("panne");
        QTest::addColumn<int>("delaiMs");     // the link's time-out
        QTest::addColumn<QString>("message"); // %1: the resource, %2: its port
        QTest::newRow("charabia")
            << "charabia" << 3000
            << "Le générateur %1 a répondu « #%!?& » à SYST:ERR?, qui n'est pas une entrée de "
               "sa file d'erreurs (0,\"No error\" attendu).";
        QTest::newRow("*OPC? à 0")
            << "opc-zero" << 3000
            << "Le générateur %1 n'a pas confirmé ses réglages : il a répondu « 0 » à *OPC? au "
               "lieu de « 1 ».";
        QTest::newRow("erreur dans SYST:ERR?")
            << "erreur" << 3000
            << "Le générateur %1 signale une erreur après la fréquence de 2500 Hz : "
               "-222,\"Data out of range\"";
        QTest::newRow("fréquence en retard sur le délai")
            << "retard,delai=2500" << 500
            << "Le générateur %1 ne répond pas à *OPC? : L'instrument 127.0.0.1:%2 n'a pas "
               "répondu dans le délai de 500 ms.";
        // Within the time-out: *OPC? comes once the frequency is there.
        QTest::newRow("fréquence en retard dans le délai")
            << "retard,delai=300" << 3000 << QString();
    }
    void pannesGenerateur() {
        QFETCH(QString, panne);
        QFETCH(int, delaiMs);
        QFETCH(QString, message);
        TTdsSim sim;
        QVERIFY(sim.Lance({"--port-generateur", "0", "--panne-generateur", panne}));
        const QString ressource =
            QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(sim.portGenerateur);
        TLiaisonGenerateur liaison{std::make_unique<TTvc>(config(delaiMs))};
        liaison.Ouvre(ressource);
        QCOMPARE(TexteErreur([&] {
                     liaison.PrepareSortie(1.0);
                     liaison.FixeFrequence(2500);
                 }),
                 message.isEmpty()
                     ? QStringLiteral("<pas d'erreur>")
                     : QString(message)
                           .replace(QLatin1String("%1"), ressource)
                           .replace(QLatin1String("%2"), QString::number(sim.portGenerateur)));
        QTcpSocket scope;
        scope.connectToHost(QHostAddress::LocalHost, sim.port);
        QVERIFY(scope.waitForConnected(10000));
        if (message.isEmpty())
            QCOMPARE(Demande(scope, "MEASU:IMM:SOU CH1;TYP FREQ;VAL?"), QByteArray("2.5E3"));
    }

    // The scope's port given as the generator: refused before anything is
    // sent to it.
    void oscilloscopeCommeGenerateur() {
        TTdsSim sim;
        QVERIFY(sim.Lance({"--frequence", "700"}));
        const QString ressource = QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(sim.port);
        TLiaisonGenerateur liaison{std::make_unique<TTvc>(config(3000))};
        liaison.Ouvre(ressource);
        QCOMPARE(TexteErreur([&] {
                     liaison.PrepareSortie(1.0);
                     liaison.FixeFrequence(2500);
                 }),
                 "La ressource " + ressource +
                     " est un oscilloscope (« TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11 »), "
                     "pas un générateur : choisissez la ressource du générateur. Familles de "
                     "générateurs servies : " +
                     Familles + ".");
        QTcpSocket scope;
        scope.connectToHost(QHostAddress::LocalHost, sim.port);
        QVERIFY(scope.waitForConnected(10000));
        QCOMPARE(Demande(scope, "HOR:SCA 1E-3;:MEASU:IMM:SOU CH1;TYP FREQ;VAL?"),
                 QByteArray("7.0E2"));
    }
};

QTEST_GUILESS_MAIN(TestGenerateurs)
#include "test_generateurs.moc"
