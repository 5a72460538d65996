// The simulated oscilloscope over a raw SCPI socket: the tds-sim program run
// as a process, and the server in-process for the line protocol and the
// faults that touch the link.

#include "generator/generateur.h"
#include "transport/tvc.h"
#include "sim/generateursimule.h"
#include "sim/oscillosimule.h"
#include "sim/serveursimule.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// One reply line, without its "\n"; empty when nothing came. The wait runs
// the event loop, so that an in-process server answers meanwhile.
QByteArray LitLigne(QTcpSocket& socket) {
    if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 10000)) return {};
    QByteArray ligne = socket.readLine();
    ligne.chop(1);
    return ligne;
}

QByteArray Demande(QTcpSocket& socket, const QByteArray& message) {
    socket.write(message + '\n');
    return LitLigne(socket);
}

bool Deconnecte(QTcpSocket& socket) {
    return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; },
                           10000);
}

// tds-sim started in `sim` with `arguments`: the port it announces on its
// first line ("tds-sim: port N"), 0 when it does not start or says anything
// else (then in `annonce`).
quint16 LanceSim(QProcess& sim, const QStringList& arguments, QByteArray& annonce) {
    sim.setProgram(QStringLiteral(ONDAXIS_TDS_SIM));
    sim.setArguments(arguments);
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start();
    if (!sim.waitForStarted(10000)) return 0;
    while (!annonce.contains('\n') && sim.waitForReadyRead(10000))
        annonce += sim.readAllStandardOutput();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^tds-sim: port (\\d+)\n$"))
            .match(QString::fromLatin1(annonce));
    return m.hasMatch() ? m.captured(1).toUShort() : 0;
}

} // namespace

class TestTdsSim : public QObject {
    Q_OBJECT
private slots:
    // The program on a free loopback port, asked its identity and a curve.
    void programme() {
        QProcess sim;
        QByteArray annonce;
        const quint16 port =
            LanceSim(sim,
                     {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--identite"),
                      QStringLiteral("TEKTRONIX,TDS 1002B,C061073,CF:91.1CT FV:v22.11")},
                     annonce);
        QVERIFY2(port != 0, annonce.constData());

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(10000));
        QCOMPARE(Demande(socket, "*IDN?"),
                 QByteArray("TEKTRONIX,TDS 1002B,C061073,CF:91.1CT FV:v22.11"));
        socket.write("HEAD OFF\r\nDATA:ENC ASCII\nDAT:STAR 1\nDAT:STOP 2500\n");
        const QList<QByteArray> courbe = Demande(socket, "CURVe?").split(',');
        QCOMPARE(courbe.size(), 2500);
        for (const QByteArray& item : courbe) {
            bool ok = false;
            const int n = item.toInt(&ok);
            QVERIFY(ok && n >= -128 && n <= 127);
        }
        QCOMPARE(Demande(socket, "SEL:CH1?\r"), QByteArray("1"));

        socket.disconnectFromHost();
        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
    }

    // The generator on a second port: a socket client sets it, the scope's
    // clients see the signal change; the generator link of the program
    // drives it over the socket transport.
    void generateurSurSecondPort() {
        QProcess sim;
        sim.setProgram(QStringLiteral(ONDAXIS_TDS_SIM));
        sim.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--port-generateur"), QStringLiteral("0"),
                          QStringLiteral("--sans-entetes")});
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start();
        QVERIFY(sim.waitForStarted(10000));
        QByteArray annonce;
        while (annonce.count('\n') < 2 && sim.waitForReadyRead(10000))
            annonce += sim.readAllStandardOutput();
        const QRegularExpressionMatch m =
            QRegularExpression(
                QStringLiteral("^tds-sim: port (\\d+)\ntds-sim: generateur port (\\d+)\n$"))
                .match(QString::fromLatin1(annonce));
        QVERIFY2(m.hasMatch(), annonce.constData());
        const quint16 portScope = m.captured(1).toUShort();
        const quint16 portGenerateur = m.captured(2).toUShort();
        QVERIFY(portScope != 0 && portGenerateur != 0 && portScope != portGenerateur);

        QTcpSocket scope;
        QTcpSocket generateur;
        scope.connectToHost(QHostAddress::LocalHost, portScope);
        generateur.connectToHost(QHostAddress::LocalHost, portGenerateur);
        QVERIFY(scope.waitForConnected(10000) && generateur.waitForConnected(10000));
        QCOMPARE(Demande(generateur, "*IDN?"), QByteArray("ONDAXIS,GBF-SIM,G000001,1.0"));
        // Its load is 50 ohms at power-on, as on a real generator: set for
        // the scope's high impedance, 1 Vpp is 1 Vpp on the scope.
        QCOMPARE(Demande(generateur, "OUTP1:LOAD INF;SOUR1:FREQ 2500;SOUR1:VOLT 1\r\n*OPC?"),
                 QByteArray("1"));
        QCOMPARE(Demande(scope, "MEASU:IMM:SOU CH1;TYP FREQ;VAL?;:MEASU:IMM:TYP PK2PK;VAL?"),
                 QByteArray("2.5E3;1.0E0"));
        QCOMPARE(Demande(scope, "HOR:SCA?"), QByteArray("2.5E-4")); // not set by the generator

        QTemporaryDir sysfs;
        TConfigControle config;
        config.racineSysfs = sysfs.path();
        config.delaiMs = 5000;
        TLiaisonGenerateur liaison{std::make_unique<TTvc>(config)};
        liaison.Ouvre(QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(portGenerateur));
        QCOMPARE(liaison.Identifie(), QStringLiteral("ONDAXIS,GBF-SIM,G000001,1.0"));
        liaison.PrepareSortie(0.25);
        liaison.FixeFrequence(12.5);
        QCOMPARE(Demande(generateur, "FREQ?;VOLT?;OUTP?"), QByteArray("1.25E1;5.0E-1;1"));
        QCOMPARE(Demande(scope, "HOR:SCA 0.05;:MEASU:IMM:SOU CH1;TYP FREQ;VAL?"),
                 QByteArray("1.25E1"));

        scope.disconnectFromHost();
        generateur.disconnectFromHost();
        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
    }

    // Without the option, only the scope is served and announced.
    void sansGenerateur() {
        QProcess sim;
        sim.start(QStringLiteral(ONDAXIS_TDS_SIM), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(sim.waitForStarted(10000));
        QByteArray annonce;
        while (!annonce.contains('\n') && sim.waitForReadyRead(10000))
            annonce += sim.readAllStandardOutput();
        QTest::qWait(100);
        annonce += sim.readAllStandardOutput();
        QVERIFY2(QRegularExpression(QStringLiteral("^tds-sim: port \\d+\n$"))
                     .match(QString::fromLatin1(annonce))
                     .hasMatch(),
                 annonce.constData());
        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
    }

    // The in-process server serves the generator like the scope.
    void serveurDuGenerateur() {
        TOscilloSimule oscillo;
        TGenerateurSimule generateur(oscillo);
        TServeurSimule serveur(generateur);
        QVERIFY(serveur.Ecoute(QHostAddress::LocalHost, 0));
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, serveur.Port());
        QVERIFY(socket.waitForConnected(10000));
        socket.write("FUNC SQU\nFREQ 440\n");
        QCOMPARE(Demande(socket, "FUNC?;FREQ?"), QByteArray("SQU;4.4E2"));
        QCOMPARE(oscillo.Forme(), foCarre);
        QCOMPARE(oscillo.Frequence(), 440.0);
    }

    // Options refused with a message, and no server started.
    void optionsRefusees_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("adresse du reseau sans --distant")
            << QStringList{"--port", "0", "--hote", "192.0.2.1"} << "--distant";
        QTest::newRow("frequence illisible")
            << QStringList{"--frequence", "beaucoup"} << "--frequence";
        QTest::newRow("frequence nulle") << QStringList{"--frequence", "0"} << "Fréquence";
        QTest::newRow("panne inconnue") << QStringList{"--panne", "explosion"} << "explosion";
        QTest::newRow("commande de panne inconnue")
            << QStringList{"--panne", "retenue,commande=BIDULE?"} << "BIDULE";
        QTest::newRow("port hors limites") << QStringList{"--port", "70000"} << "70000";
        QTest::newRow("port du générateur hors limites")
            << QStringList{"--port", "0", "--port-generateur", "65536"}
            << "tds-sim: Port du générateur invalide : 65536\n";
        QTest::newRow("port du générateur illisible")
            << QStringList{"--port", "0", "--port-generateur", "x"}
            << "tds-sim: Nombre entier attendu pour --port-generateur : « x »\n";
        QTest::newRow("protocole série inconnu")
            << QStringList{"--port", "0", "--generateur-serie", "hp33120"}
            << "tds-sim: Protocole de générateur série inconnu : « hp33120 » (feeltech, "
               "fy6900, fy6800, fy3200 ou jds6600)\n";
        QTest::newRow("panne du générateur inconnue")
            << QStringList{"--port", "0", "--panne-generateur", "fumee"}
            << "tds-sim: Type de panne du générateur inconnu : « fumee »\n";
        QTest::newRow("délai de panne du générateur négatif")
            << QStringList{"--port", "0", "--panne-generateur", "retard,delai=-1"}
            << "tds-sim: Délai négatif pour --panne-generateur : -1\n";
        QTest::newRow("circuit inconnu") << QStringList{"--port", "0", "--circuit", "coupe-bande"}
                                         << "tds-sim: Circuit inconnu : « coupe-bande »\n";
        QTest::newRow("qualité juste sous 0,01")
            << QStringList{"--port", "0", "--circuit", "passe-bande", "--qualite", "0.0099"}
            << "tds-sim: Facteur de qualité invalide : entre 0,01 et 1000\n";
        QTest::newRow("modèle inconnu")
            << QStringList{"--port", "0", "--modele", "DS1102E"}
            << "tds-sim: Modèle simulé inconnu : DS1102E (TDS2012, TBS1052C, DS1054Z, SDS1202X-E, "
               "DSOX1102G).\n";
        // A fault names a command of the model's own dialect.
        QTest::newRow("panne d'un autre dialecte")
            << QStringList{"--port",  "0",       "--modele",
                           "DS1054Z", "--panne", "retenue,commande=CURVe?"}
            << "tds-sim: Commande inconnue pour la panne : CURVe?\n";
        // The TBS1000C datasheet, Record length: 20k, 2k and 1k.
        QTest::newRow("enregistrement absent du modèle")
            << QStringList{"--port", "0", "--modele", "TBS1052C", "--enregistrement", "2500"}
            << "tds-sim: Longueur d'enregistrement invalide pour le TBS1052C : 2500 (1000, 2000, "
               "20000).\n";
        QTest::newRow("qualité illisible")
            << QStringList{"--port", "0", "--qualite", "haute"}
            << "tds-sim: Valeur invalide pour --qualite : « haute »\n";
        QTest::newRow("sonde x3") << QStringList{"--port", "0", "--sonde", "3"}
                                  << "tds-sim: Sonde incorrecte : 3 (1 ou 10)\n";
        QTest::newRow("niveau continu illisible")
            << QStringList{"--port", "0", "--continu-sortie", "haut"}
            << "tds-sim: Valeur invalide pour --continu-sortie : « haut »\n";
    }
    void optionsRefusees() {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        QProcess sim;
        sim.start(QStringLiteral(ONDAXIS_TDS_SIM), options);
        QVERIFY(sim.waitForFinished(10000));
        QCOMPARE(sim.exitCode(), 2);
        QVERIFY(sim.readAllStandardOutput().isEmpty());
        const QString erreur = QString::fromUtf8(sim.readAllStandardError());
        QVERIFY2(erreur.contains(message), qPrintable(erreur));
    }

    void aide() {
        QProcess sim;
        sim.start(QStringLiteral(ONDAXIS_TDS_SIM), {QStringLiteral("--help")});
        QVERIFY(sim.waitForFinished(10000));
        QCOMPARE(sim.exitCode(), 0);
        const QString aide = QString::fromUtf8(sim.readAllStandardOutput());
        for (const char* option :
             {"--port", "--hote", "--distant", "--forme", "--frequence", "--amplitude", "--coupure",
              "--circuit", "--qualite", "passe-bande", "echelle-rc", "--bruit", "--panne",
              "--port-generateur", "--generateur-serie", "--panne-generateur",
              "--enregistrement"})
            QVERIFY2(aide.contains(QLatin1String(option)), option);
    }

    // The circuits chosen by option: the ratio of the peak-to-peak values of
    // CH2 and CH1 at the band-pass's -3 dB edge (Q = 5, f0 = 1 kHz) and where
    // the ladder's phase is -180 (gain 1/29).
    void circuitChoisi_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<double>("gain");
        QTest::newRow("passe-bande")
            << QStringList{"--circuit",   "passe-bande",
                           "--qualite",   "5",
                           "--frequence", QString::number(1000 * (std::sqrt(1.01) + 0.1), 'g', 15)}
            << std::sqrt(0.5);
        QTest::newRow("échelle RC")
            << QStringList{"--circuit",   "echelle-rc",
                           "--coupure",   "500",
                           "--frequence", QString::number(500 * std::sqrt(6.0), 'g', 15)}
            << 1 / 29.0;
    }
    void circuitChoisi() {
        QFETCH(QStringList, options);
        QFETCH(double, gain);
        QProcess sim;
        QByteArray annonce;
        const quint16 port = LanceSim(
            sim, QStringList{"--port", "0", "--sans-entetes", "--autoreglage"} + options, annonce);
        QVERIFY2(port != 0, annonce.constData());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(10000));
        const double ch1 = Demande(socket, "MEASU:IMM:SOU CH1;TYP PK2PK;VAL?").toDouble();
        const double ch2 = Demande(socket, "MEASU:IMM:SOU CH2;TYP PK2PK;VAL?").toDouble();
        QVERIFY2(std::fabs(ch2 / ch1 / gain - 1) < 0.005, qPrintable(QString::number(ch2 / ch1)));
        socket.disconnectFromHost();
        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
    }

    // Each model's power-on record, and the one --enregistrement sets: the
    // TBS1052C starts with 20000 points (HORizontal:RECOrdlength?, TBS1000C
    // Series Programmer Manual), its preamble's NR_Pt with it.
    void enregistrementChoisi_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("requete");
        QTest::addColumn<QByteArray>("reponse");
        QTest::newRow("TBS1052C à la mise sous tension")
            << QStringList{"--modele", "TBS1052C"} << QByteArray("HOR:RECO?;:WFMO:NR_PT?")
            << QByteArray("20000;20000");
        QTest::newRow("TBS1052C, --enregistrement 1000")
            << QStringList{"--modele", "TBS1052C", "--enregistrement", "1000"}
            << QByteArray("HOR:RECO?;:WFMO:NR_PT?") << QByteArray("1000;1000");
        QTest::newRow("DS1054Z, les 1200 points de l'écran")
            << QStringList{"--modele", "DS1054Z"} << QByteArray(":WAV:PRE?")
            << QByteArray("0,0,1200,1,2.500000e-06,-1.500000e-03,0,4.000000e-02,0,128");
    }
    void enregistrementChoisi() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, requete);
        QFETCH(QByteArray, reponse);
        QProcess sim;
        QByteArray annonce;
        const quint16 port = LanceSim(sim, QStringList{"--port", "0"} + options, annonce);
        QVERIFY2(port != 0, annonce.constData());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(10000));
        QCOMPARE(Demande(socket, requete), reponse);
        socket.disconnectFromHost();
        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
    }

    // A bench's DC level and probes: --continu-sortie adds a DC level to
    // the circuit's output (CH2) alone; with --sonde 10 the scope takes
    // 20 mV/div at the least (asked 2 mV/div, it keeps 20 mV/div; 50 mV/div
    // is taken as asked), as a TDS with x10 probes does.
    void niveauContinuEtSonde_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("requete");
        QTest::addColumn<QByteArray>("reponse");
        // Ten periods of 1 kHz on the screen: the sine adds nothing to a mean.
        const QByteArray moyennes =
            "HOR:SCA 1E-3;:MEASU:IMM:SOU CH1;TYP MEAN;VAL?;:MEASU:IMM:SOU CH2;VAL?";
        QTest::newRow("sans niveau continu")
            << QStringList{} << moyennes << QByteArray("0.0E0;0.0E0");
        QTest::newRow("étage polarisé à 2.5 V")
            << QStringList{"--continu-sortie", "2.5"} << moyennes << QByteArray("0.0E0;2.5E0");
        QTest::newRow("sonde x1, 2 mV/div") << QStringList{} << QByteArray("CH1:SCA 0.002;SCA?")
                                            << QByteArray("2.0E-3");
        QTest::newRow("sonde x10, 2 mV/div demandés")
            << QStringList{"--sonde", "10"} << QByteArray("CH1:SCA 0.002;SCA?")
            << QByteArray("2.0E-2");
        QTest::newRow("sonde x10, 10 mV/div demandés")
            << QStringList{"--sonde", "10"} << QByteArray("CH2:SCA 0.01;SCA?")
            << QByteArray("2.0E-2");
        QTest::newRow("sonde x10, 50 mV/div") << QStringList{"--sonde", "10"}
                                              << QByteArray("CH1:SCA 0.05;SCA?")
                                              << QByteArray("5.0E-2");
    }
    void niveauContinuEtSonde() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, requete);
        QFETCH(QByteArray, reponse);
        QProcess sim;
        QByteArray annonce;
        const quint16 port =
            LanceSim(sim, QStringList{"--port", "0", "--sans-entetes"} + options, annonce);
        QVERIFY2(port != 0, annonce.constData());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(10000));
        // The values, to the rounding of a mean over the record.
        const QByteArray lu = Demande(socket, requete);
        const QList<QByteArray> valeurs = lu.split(';'), attendues = reponse.split(';');
        QCOMPARE(valeurs.size(), attendues.size());
        for (qsizetype i = 0; i < valeurs.size(); ++i) {
            bool ok = false;
            const double x = valeurs[i].toDouble(&ok);
            QVERIFY2(ok && std::fabs(x - attendues[i].toDouble()) < 1e-9, lu.constData());
        }
        socket.disconnectFromHost();
        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
    }

    // Replies go to the client that asked, in order, a late one holding back
    // the next; settings are shared between clients.
    void clientsEtRetard() {
        TOscilloSimule oscillo;
        oscillo.SetEntetes(false);
        TPanne retard;
        retard.type = tpDelai;
        retard.commande = QStringLiteral("HOR:SCA?");
        retard.delaiMs = 50;
        oscillo.AjoutePanne(retard);
        TServeurSimule serveur(oscillo);
        QVERIFY(serveur.Ecoute(QHostAddress::LocalHost, 0));
        QTcpSocket a;
        QTcpSocket b;
        a.connectToHost(QHostAddress::LocalHost, serveur.Port());
        b.connectToHost(QHostAddress::LocalHost, serveur.Port());
        QVERIFY(a.waitForConnected(10000) && b.waitForConnected(10000));
        a.write("HOR:SCA?\nSEL:CH2?\n");
        QCOMPARE(LitLigne(a), QByteArray("2.5E-4"));
        QCOMPARE(LitLigne(a), QByteArray("1"));
        // A setting made by one client (no reply of its own)...
        QCOMPARE(Demande(b, "SEL:CH2 0;*OPC?"), QByteArray("1"));
        QCOMPARE(Demande(a, "SEL:CH2?"), QByteArray("0")); // ...is seen by the other
        QCOMPARE(b.bytesAvailable(), 0);
    }

    // A closed-connection fault closes the socket of the client that sent
    // the message; a new connection works.
    void connexionFermee() {
        TOscilloSimule oscillo;
        oscillo.SetEntetes(false);
        TPanne p;
        p.type = tpConnexionFermee;
        p.commande = QStringLiteral("CURVe?");
        oscillo.AjoutePanne(p);
        TServeurSimule serveur(oscillo);
        QVERIFY(serveur.Ecoute(QHostAddress::LocalHost, 0));
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, serveur.Port());
        QVERIFY(socket.waitForConnected(10000));
        socket.write("CURVe?\n");
        QVERIFY(Deconnecte(socket));
        QVERIFY(!socket.canReadLine());
        QTcpSocket autre;
        autre.connectToHost(QHostAddress::LocalHost, serveur.Port());
        QVERIFY(autre.waitForConnected(10000));
        QCOMPARE(Demande(autre, "CURVe?").count(','), 2499);
    }

    // A client that asks and never reads: once its replies pile up, the
    // server stops reading it, so what it holds stays bounded. Once the
    // client reads, every question gets its answer.
    void clientQuiNeLitPas() {
        TOscilloSimule oscillo;
        TServeurSimule serveur(oscillo);
        QVERIFY(serveur.Ecoute(QHostAddress::LocalHost, 0));
        QTcpSocket socket;
        socket.setReadBufferSize(1); // the client takes almost nothing from the system
        socket.connectToHost(QHostAddress::LocalHost, serveur.Port());
        QVERIFY(socket.waitForConnected(10000));
        socket.write("HEAD OFF;DATA:ENC ASCII\n");
        constexpr int n = 600; // 600 curves of 2500 points: 6 MB of replies
        QByteArray flot;
        for (int i = 0; i < n; ++i)
            flot += "CURV?\n";
        socket.write(flot);
        qint64 recus = 0;
        qint64 aEnvoyer = 0;
        QTimer echantillon;
        connect(&echantillon, &QTimer::timeout, this, [&] {
            recus = std::max(recus, serveur.OctetsRecus());
            aEnvoyer = std::max(aEnvoyer, serveur.OctetsAEnvoyer());
        });
        echantillon.start(1);
        // Until the server stops reading.
        qint64 avant = -1;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const qint64 n = serveur.OctetsAEnvoyer();
                const bool stable = n == avant;
                avant = n;
                return stable && n > TServeurSimule::SortieMaxi;
            },
            20000));
        QTest::qWait(100);
        // One curve is the longest reply that can pass the bound.
        const qint64 courbe = 2500 * 5;
        QVERIFY2(aEnvoyer <= TServeurSimule::SortieMaxi + courbe,
                 qPrintable(QString::number(aEnvoyer)));
        QVERIFY2(recus <= 2 * TServeurSimule::Lecture, qPrintable(QString::number(recus)));
        socket.setReadBufferSize(0);
        int courbes = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                courbes += int(socket.readAll().count('\n'));
                return courbes >= n;
            },
            60000));
        echantillon.stop();
        QCOMPARE(courbes, n);
        QVERIFY2(aEnvoyer <= TServeurSimule::SortieMaxi + courbe,
                 qPrintable(QString::number(aEnvoyer)));
        QVERIFY2(recus <= 2 * TServeurSimule::Lecture, qPrintable(QString::number(recus)));
    }

    // A client that sends an endless line is cut off.
    void ligneSansFin() {
        TOscilloSimule oscillo;
        TServeurSimule serveur(oscillo);
        QVERIFY(serveur.Ecoute(QHostAddress::LocalHost, 0));
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, serveur.Port());
        QVERIFY(socket.waitForConnected(10000));
        socket.write(QByteArray(TServeurSimule::LigneMaxi + 10, 'A'));
        QVERIFY(Deconnecte(socket));
    }
};

QTEST_GUILESS_MAIN(TestTdsSim)
#include "test_tdssim.moc"
