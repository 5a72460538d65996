// The command line run as a script would: the built program against the
// tds-sim server on a loopback port.
#include "data/texte.h"
#include "transport/limitereponse.h"
#include "support/fauxscope.h"
#include "support/localefr.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct TResultat {
    int code = -1;
    QString sortie;
    QString erreurs;
    QByteArray octets; // standard output as written
};

QByteArray contenu(const QString& nom) {
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// What a TDS answers to *IDN?, which the command line asks first.
const QByteArray IdentiteTds = QByteArrayLiteral("TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11\n");

class TestLigneCommande : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    QProcess serveur_;
    QString ressource_;
    QStringList optionsServeur_;

    void demarreServeur(const QStringList& options, bool francais = false) {
        arreteServeur();
        serveur_.setProcessEnvironment(
            francais ? localefr::Environnement(QProcessEnvironment::systemEnvironment())
                     : QProcessEnvironment::systemEnvironment());
        serveur_.start(QStringLiteral(ONDAXIS_TDS_SIM),
                       QStringList{QStringLiteral("--port"), QStringLiteral("0")} + options);
        QVERIFY(serveur_.waitForStarted());
        QString ligne;
        QTRY_VERIFY_WITH_TIMEOUT(
            (ligne += QString::fromUtf8(serveur_.readAllStandardOutput())).contains(QChar('\n')),
            10000);
        const auto m = QRegularExpression(QStringLiteral("port (\\d+)")).match(ligne);
        QVERIFY(m.hasMatch());
        ressource_ = QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(m.captured(1));
    }
    // tds-sim with `options` and a generator, the first two lines it prints
    // read: the scope's resource in ressource_, and the generator's named
    // by `motif`'s capture put in `forme`; empty when either is missing.
    QString demarreAvecUnGenerateur(const QStringList& options, const QString& motif,
                                    const QString& forme) {
        arreteServeur();
        serveur_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        serveur_.start(QStringLiteral(ONDAXIS_TDS_SIM),
                       QStringList{QStringLiteral("--port"), QStringLiteral("0")} + options);
        if (!serveur_.waitForStarted()) return {};
        QString lu;
        QElapsedTimer duree;
        duree.start();
        while (lu.count(QChar('\n')) < 2 && duree.elapsed() < 10000) {
            serveur_.waitForReadyRead(100);
            lu += QString::fromUtf8(serveur_.readAllStandardOutput());
        }
        const auto p = QRegularExpression(QStringLiteral("tds-sim: port (\\d+)")).match(lu);
        const auto g = QRegularExpression(motif).match(lu);
        if (!p.hasMatch() || !g.hasMatch()) return {};
        ressource_ = QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(p.captured(1));
        return forme.arg(g.captured(1));
    }
    // tds-sim with its generator on a second port.
    QString demarreAvecGenerateur(const QStringList& options) {
        return demarreAvecUnGenerateur(
            QStringList{QStringLiteral("--port-generateur"), QStringLiteral("0")} + options,
            QStringLiteral("generateur port (\\d+)"),
            QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET"));
    }
    // tds-sim with a DDS generator on a pseudo-terminal (`protocole`); the
    // generator's resource is ASRL<device>::INSTR.
    QString demarreAvecGenerateurSerie(const QString& protocole, const QStringList& options) {
        return demarreAvecUnGenerateur(
            QStringList{QStringLiteral("--generateur-serie"), protocole} + options,
            QStringLiteral("generateur serie (\\S+)"), QStringLiteral("ASRL%1::INSTR"));
    }
    // One exchange with the scope of ressource_ on its own connection, as
    // another program sharing it would: `commande`, then `requete`'s reply.
    QString demandeAuScope(const QString& commande, const QString& requete) {
        const auto m = QRegularExpression(QStringLiteral("::(\\d+)::SOCKET$")).match(ressource_);
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), m.captured(1).toUShort());
        if (!s.waitForConnected(10000)) return QStringLiteral("(pas de connexion)");
        s.write((commande + QChar('\n') + requete + QChar('\n')).toLatin1());
        if (!QTest::qWaitFor([&] { return s.canReadLine(); }, 10000))
            return QStringLiteral("(pas de réponse)");
        return QString::fromLatin1(s.readLine()).trimmed();
    }
    // The lines of a log the command line wrote.
    static QStringList lignesJournal(const QString& nom) {
        QFile f(nom);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return DepuisWindows1252(f.readAll())
            .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }
    // The gains of a tab-text Bode file by frequency.
    static std::map<double, double> gains(const QStringList& l) {
        std::map<double, double> r;
        for (qsizetype i = 4; i < l.size(); ++i) {
            const QStringList c = l[i].split(QChar('\t'));
            r[c.value(0).toDouble()] = c.value(1).toDouble();
        }
        return r;
    }
    // The gains more than 1 % off the 1 kHz RC low-pass's, one a line.
    static QStringList ecartsRC(const std::map<double, double>& g) {
        QStringList ecarts;
        for (const auto& [f, gain] : g) {
            const double theorie = 1 / std::sqrt(1 + (f / 1000) * (f / 1000));
            if (!(std::fabs(gain / theorie - 1) < 0.01))
                ecarts << QStringLiteral("%1 Hz : %2 au lieu de %3").arg(f).arg(gain).arg(theorie);
        }
        return ecarts;
    }
    void arreteServeur() {
        if (serveur_.state() != QProcess::NotRunning) {
            serveur_.kill();
            serveur_.waitForFinished();
        }
    }
    // `bureau`: a desktop whose only locale variable is LANG=bureau (the
    // interface's language follows it); otherwise the test command's.
    TResultat lance(const QStringList& arguments, bool francais = false,
                    const QString& bureau = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (francais) env = localefr::Environnement(env);
        if (!bureau.isEmpty()) {
            for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
                env.remove(QString::fromLatin1(v));
            env.insert(QStringLiteral("LANG"), bureau);
        }
        env.insert(QStringLiteral("HOME"), dossier_.path());
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dossier_.path() + QStringLiteral("/.config"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // no display needed
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dossier_.path());
        p.start(QStringLiteral(ONDAXIS_PROGRAMME), arguments);
        TResultat r;
        if (!p.waitForFinished(60000)) return r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.octets = p.readAllStandardOutput();
        r.sortie = QString::fromUtf8(r.octets);
        r.erreurs = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // tds-sim run to its end (its --help, a wrong option), on a desktop
    // whose only locale variable is LANG=bureau.
    TResultat lanceSim(const QStringList& arguments, const QString& bureau) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("LANG"), bureau);
        env.insert(QStringLiteral("HOME"), dossier_.path());
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ONDAXIS_TDS_SIM), arguments);
        TResultat r;
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.octets = p.readAllStandardOutput();
        r.sortie = QString::fromUtf8(r.octets);
        r.erreurs = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // The options of a --help of Qt's parser and their descriptions, the
    // continuation lines joined: "--port <N>" -> "Port TCP (0 : ...".
    static QList<std::pair<QString, QString>> optionsAide(const QString& aide) {
        QList<std::pair<QString, QString>> r;
        static const QRegularExpression debut(QStringLiteral("^  (-\\S.*?)(?: {2,}(\\S.*))?$"));
        bool options = false;
        for (const QString& ligne : aide.split(QChar('\n'))) {
            if (ligne == QLatin1String("Options:")) options = true;
            if (!options || ligne.trimmed().isEmpty()) continue;
            const QRegularExpressionMatch m = debut.match(ligne);
            if (m.hasMatch())
                r.append({m.captured(1).trimmed(), m.captured(2)});
            else if (!r.isEmpty() && ligne.startsWith(QLatin1String("   ")))
                r.last().second += QChar(' ') + ligne.trimmed();
        }
        return r;
    }
    QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
    static QStringList lignes(const QString& nom) {
        QFile f(nom);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList l = DepuisWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }

private slots:


    // The family at the command line's connection: an identity no family
    // serves is refused with the families served, unless the settings force
    // one; settings that cannot be used are told before any exchange.
    void familleALaConnexion_data() {
        QTest::addColumn<QByteArray>("reglages"); // section [Oscilloscope]
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<QString>("erreurs");
        QTest::newRow("non reconnu")
            << QByteArray() << 1 << QString()
            << QStringLiteral(
                   "ondaxis : Oscilloscope non reconnu (« HAMEG,HMO1002,012345,05.886 ») : Ondaxis "
                   "sert les familles Tektronix TDS 1000/2000, Tektronix TBS1000B/1000C/2000, "
                   "Rigol DS1000Z/MSO1000Z, Siglent SDS1000X-E/SDS2000X, Keysight InfiniiVision. "
                   "Une famille peut être imposée par la clé Famille de la section [Oscilloscope] "
                   "des réglages.\n");
        QTest::newRow("TDS imposée") << QByteArray("Famille=tds\r\n") << 0
                                     << QStringLiteral("1000\n") << QString();
        QTest::newRow("famille inconnue")
            << QByteArray("Famille=Hameg\r\n") << 1 << QString()
            << QStringLiteral("ondaxis : Famille d'oscilloscope inconnue dans les réglages : « "
                              "Hameg » (TDS, TBS, RIGOL, SIGLENT, KEYSIGHT).\n");
        QTest::newRow("voies incorrectes")
            << QByteArray("Famille=TDS\r\nVoies=1,1\r\n") << 1 << QString()
            << QStringLiteral("ondaxis : Voies incorrectes dans les réglages : « 1,1 » (deux voies "
                              "différentes de 1 à 4, par exemple 3,4).\n");
    }
    void familleALaConnexion() {
        QFETCH(QByteArray, reglages);
        QFETCH(int, code);
        QFETCH(QString, sortie);
        QFETCH(QString, erreurs);
        demarreServeur({"--identite", "HAMEG,HMO1002,012345,05.886"});
        QFile ini(chemin(QStringLiteral("Documents/Kurvanta/Ondaxis.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Oscilloscope]\r\n" + reglages);
        ini.close();
        const TResultat r = lance({"--ressource", ressource_, "--mesure", "FREQ"});
        QFile::remove(ini.fileName());
        QCOMPARE(r.erreurs, erreurs);
        QCOMPARE(r.sortie, sortie);
        QCOMPARE(r.code, code);
        arreteServeur();
    }

    // Each simulated model served by tds-sim over a socket: its binary
    // curves reach the program byte for byte (the same text as the model
    // in the program), and a curve cut by the link is an error that names
    // the channel, never a shorter curve.
    void famillesParLeReseau_data() {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<QString>("courbe"); // header of the curve's query
        QTest::newRow("TBS1052C") << "TBS1052C" << "CURVe?";
        QTest::newRow("DS1054Z") << "DS1054Z" << ":WAV:DATA?";
        QTest::newRow("SDS1202X-E") << "SDS1202X-E" << "C1:WF?";
        QTest::newRow("DSOX1102G") << "DSOX1102G" << ":WAV:DATA?";
    }
    void famillesParLeReseau() {
        QFETCH(QString, modele);
        QFETCH(QString, courbe);
        const TResultat local = lance({"--simulateur", "--ressource",
                                       QStringLiteral("SIM0::%1::INSTR").arg(modele), "--lire", "-"});
        QCOMPARE(local.code, 0);
        demarreServeur({"--modele", modele});
        const TResultat distant = lance({"--ressource", ressource_, "--lire", "-"});
        QCOMPARE(distant.erreurs, QString());
        QCOMPARE(distant.code, 0);
        QCOMPARE(distant.octets, local.octets);

        demarreServeur({"--modele", modele, "--panne", "coupee,commande=" + courbe + ",voie=1"});
        const TResultat coupe = lance({"--ressource", ressource_, "--delai", "1", "--lire", "-"});
        QCOMPARE(coupe.code, 1);
        QCOMPARE(coupe.sortie, QString());
        const QString hote = ressource_.mid(8).remove(QStringLiteral("::SOCKET")).replace(
            QStringLiteral("::"), QStringLiteral(":"));
        QCOMPARE(coupe.erreurs,
                 QStringLiteral("ondaxis : Lecture de CH1 impossible : L'instrument %1 n'a pas "
                                "répondu dans le délai de 1000 ms.\n")
                     .arg(hote));
        arreteServeur();
    }

    // Every simulated family gives the TDS's physical values: both curves
    // within one vertical step, a measurement, a series and a Bode sweep
    // within their display precision. Each run is compared with the same
    // run on the simulated TDS.
    void famillesSimulees_data() {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<QStringList>("action");
        QTest::addColumn<double>("tolerance");
        const QStringList modeles{"TBS1052C", "DS1054Z", "SDS1202X-E", "DSOX1102G"};
        for (const QString& m : modeles) {
            const QByteArray n = m.toLatin1();
            // 1 V/div: one vertical step of 25 per division is 0.04 V.
            QTest::newRow(n + " --lire") << m << QStringList{"--lire", "-"} << 0.04;
            QTest::newRow(n + " --mesure FREQ")
                << m << QStringList{"--mesure", "FREQ", "--voie", "1"} << 1.0;
            QTest::newRow(n + " --mesure CRMS CH2")
                << m << QStringList{"--mesure", "CRMS", "--voie", "2"} << 1e-3;
            QTest::newRow(n + " --serie")
                << m << QStringList{"--serie", "-", "--points", "2", "--intervalle", "0.1"} << 1e-3;
            // The sweep's gain and phase are fitted to each model's own
            // samples: the DS1054Z's 1200 over 12 divisions give them within
            // 1 % of the TDS's 2500 (0.25 % on the gain at 1 kHz, 0.04 degree
            // on a 5.7 degree phase at 100 Hz), the others within 0.2 %.
            QTest::newRow(n + " --bode")
                << m
                << QStringList{"--bode", "-", "--generateur", "SIM0::GEN::INSTR", "--de", "100",
                               "--a", "10000", "--par-decade", "2"}
                << (m == QLatin1String("DS1054Z") ? 1e-2 : 2e-3);
        }
    }
    void famillesSimulees() {
        QFETCH(QString, modele);
        QFETCH(QStringList, action);
        QFETCH(double, tolerance);
        const auto valeurs = [](const QString& texte, QStringList& autres) {
            // Numbers of each line; the lines that hold none are kept as text.
            QList<QList<double>> lignes;
            for (const QString& ligne : texte.split(QChar('\n'), Qt::SkipEmptyParts)) {
                const QString l = ligne.trimmed();
                QList<double> v;
                bool tout = true;
                for (const QString& c : l.split(QChar('\t'), Qt::SkipEmptyParts)) {
                    bool ok = false;
                    const double x = QString(c).replace(QChar(','), QChar('.')).toDouble(&ok);
                    tout = tout && ok;
                    v << x;
                }
                if (tout && !v.isEmpty())
                    lignes << v;
                else
                    autres << l;
            }
            return lignes;
        };
        const TResultat tds =
            lance(QStringList{"--simulateur", "--ressource", "SIM0::TDS2012::INSTR"} + action);
        const TResultat autre = lance(
            QStringList{"--simulateur", "--ressource", QStringLiteral("SIM0::%1::INSTR").arg(modele)} +
            action);
        QCOMPARE(tds.code, 0);
        // The sweep's summary: the same lines, its numbers within 1 % (or
        // 0.05) of the TDS's, each model fitting its own screen's samples
        // (2000 of the TBS1052C's, the DS1054Z's 1200 over 12 divisions).
        static const QRegularExpression nombre(QStringLiteral("-?[0-9]+(\\.[0-9]+)?"));
        const QStringList resumeA = autre.erreurs.split(QChar('\n'));
        const QStringList resumeT = tds.erreurs.split(QChar('\n'));
        QCOMPARE(resumeA.size(), resumeT.size());
        for (qsizetype i = 0; i < resumeT.size(); ++i) {
            QCOMPARE(QString(resumeA[i]).replace(nombre, QStringLiteral("#")),
                     QString(resumeT[i]).replace(nombre, QStringLiteral("#")));
            auto a = nombre.globalMatch(resumeA[i]);
            auto t = nombre.globalMatch(resumeT[i]);
            while (t.hasNext() && a.hasNext()) {
                const double x = a.next().captured().toDouble();
                const double y = t.next().captured().toDouble();
                QVERIFY2(std::fabs(x - y) <= std::max(0.05, 0.01 * std::fabs(y)),
                         qPrintable(resumeA[i] + QStringLiteral(" / ") + resumeT[i]));
            }
        }
        QCOMPARE(autre.code, 0);
        QStringList textesTds, textesAutre;
        const auto vt = valeurs(tds.sortie, textesTds);
        const auto va = valeurs(autre.sortie, textesAutre);
        // The first line of a curve's text names the model.
        if (action.first() == QLatin1String("--lire")) {
            QVERIFY(!textesAutre.isEmpty() && !textesTds.isEmpty());
            textesAutre.removeFirst();
            textesTds.removeFirst();
        }
        QCOMPARE(textesAutre, textesTds);
        QVERIFY(!vt.isEmpty());
        if (action.first() == QLatin1String("--lire")) {
            // Each family reads its own screen: 2000 of the TBS1052C's
            // points over 10 divisions, the DS1054Z's 1200 over 12, the
            // SDS's 3500 over 14, the DSO-X's 1000 over 10, against the
            // TDS's 2500 over 10. Every screen is centred on the trigger:
            // the samples that fall at a time of the TDS's are compared
            // with its own, within one vertical step.
            QVERIFY(va.size() > 1 && vt.size() > 1);
            // Every family's times start at 0 on the first sample, as the TDS's.
            QCOMPARE(va[0][0], 0.0);
            const double pasT = vt[1][0] - vt[0][0];
            const double pasA = va[1][0] - va[0][0];
            const double decalage = (va.size() * pasA - vt.size() * pasT) / 2;
            int comparees = 0;
            for (qsizetype i = 0; i < va.size(); ++i) {
                const double k = (va[i][0] - decalage) / pasT;
                const qsizetype j = std::llround(k);
                if (std::fabs(k - j) > 1e-3 || j < 0 || j >= vt.size()) continue;
                QCOMPARE(va[i].size(), vt[j].size());
                for (qsizetype c = 1; c < vt[j].size(); ++c)
                    if (std::fabs(va[i][c] - vt[j][c]) > tolerance + 1e-12)
                        QFAIL(qPrintable(QStringLiteral("ligne %1 (%2 du TDS), colonne %3 : %4 au "
                                                        "lieu de %5")
                                             .arg(i)
                                             .arg(j)
                                             .arg(c)
                                             .arg(va[i][c])
                                             .arg(vt[j][c])));
                ++comparees;
            }
            QVERIFY2(comparees >= 500, qPrintable(QString::number(comparees)));
            return;
        }
        QCOMPARE(va.size(), vt.size());
        for (qsizetype i = 0; i < vt.size(); ++i) {
            QCOMPARE(va[i].size(), vt[i].size());
            for (qsizetype k = 0; k < vt[i].size(); ++k) {
                // A curve: its times within a sample interval (1 µs at the
                // simulator's 250 µs/div), its volts within one vertical step.
                // Other numbers: relative to their size.
                // Every family's times start at 0 on the first sample, as
                // the TDS's do.
                const bool courbe = action.first() == QLatin1String("--lire");
                const double tol = courbe ? (k == 0 ? 1e-6 : tolerance)
                                          : tolerance * std::max(1.0, std::fabs(vt[i][k]));
                const double a = va[i][k];
                const double t = vt[i][k];
                if (std::fabs(a - t) > tol + 1e-12)
                    QFAIL(qPrintable(QStringLiteral("ligne %1, colonne %2 : %3 au lieu de %4")
                                         .arg(i)
                                         .arg(k)
                                         .arg(a)
                                         .arg(t)));
            }
        }
    }

    void initTestCase() {
        QVERIFY(dossier_.isValid());
        // A log of the program with windows, which the command line must leave alone.
        QDir().mkpath(chemin(QStringLiteral("Documents/Kurvanta")));
        QFile f(chemin(QStringLiteral("Documents/Kurvanta/Ondaxis.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("journal des fenetres\r\n");
    }
    void init() { demarreServeur({}); }
    void cleanup() { arreteServeur(); }
    void cleanupTestCase() {
        QCOMPARE(lignes(chemin(QStringLiteral("Documents/Kurvanta/Ondaxis.txt"))),
                 QStringList{QStringLiteral("journal des fenetres")});
        QVERIFY(QFile::exists(chemin(QStringLiteral("Documents/Kurvanta/Ondaxis-commande.txt"))));
    }

    void liste() {
        QFile ini(chemin(QStringLiteral("Documents/Kurvanta/Ondaxis.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(("[General]\r\nRessourcesSocket=" + ressource_ + "\r\n").toUtf8());
        ini.close();
        const TResultat r = lance({QStringLiteral("--liste"), QStringLiteral("--simulateur"),
                                   QStringLiteral("--racine-sysfs-inutile")});
        QCOMPARE(r.code, 2); // an unknown option is refused
        QVERIFY(r.erreurs.contains(QStringLiteral("Option inconnue")));
        const TResultat ok = lance({QStringLiteral("--liste"), QStringLiteral("--simulateur")});
        QFile::remove(ini.fileName());
        QCOMPARE(ok.code, 0);
        QCOMPARE(ok.sortie.split(QChar('\n'), Qt::SkipEmptyParts).mid(0),
                 (QStringList{ressource_, QStringLiteral("SIM0::TDS2012::INSTR"),
                              QStringLiteral("SIM0::TBS1052C::INSTR"),
                              QStringLiteral("SIM0::DS1054Z::INSTR"),
                              QStringLiteral("SIM0::SDS1202X-E::INSTR"),
                              QStringLiteral("SIM0::DSOX1102G::INSTR"),
                              QStringLiteral("SIM0::GEN::INSTR")}));
    }

    void identite() {
        const TResultat r =
            lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--identite")});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.sortie.startsWith(QStringLiteral("TEKTRONIX,TDS")), qPrintable(r.sortie));
    }

    void lecture_data() {
        QTest::addColumn<QStringList>("serveur");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<bool>("unePeriode");
        QTest::addColumn<QStringList>("noms");
        QTest::newRow("kv3, deux voies")
            << QStringList{} << "courbes.kv3" << false << QStringList{"t", "V1", "V2"};
        QTest::newRow("txt, deux voies")
            << QStringList{} << "courbes.txt" << false << QStringList{"t", "V1", "V2"};
        QTest::newRow("txt, CH2 seule")
            << QStringList{"--sans-ch1"} << "ch2.txt" << false << QStringList{"t", "V2"};
        QTest::newRow("txt, une periode")
            << QStringList{} << "periode.txt" << true << QStringList{"t", "V1", "V2"};
    }
    void lecture() {
        QFETCH(QStringList, serveur);
        QFETCH(QString, fichier);
        QFETCH(bool, unePeriode);
        QFETCH(QStringList, noms);
        // 1 kHz on 250 us/div: 1000 samples per period, 2.5 periods.
        demarreServeur(serveur + QStringList{"--frequence", "1000", "--secondes-div", "2.5E-4"});
        QStringList args{QStringLiteral("--ressource"), ressource_, QStringLiteral("--lire"),
                         chemin(fichier)};
        if (unePeriode) args << QStringLiteral("--une-periode");
        const TResultat r = lance(args);
        QVERIFY2(r.code == 0, qPrintable(r.erreurs));
        const QStringList l = lignes(chemin(fichier));
        if (fichier.endsWith(QStringLiteral(".kv3"))) {
            QCOMPARE(l.value(0), QStringLiteral("MONDAVEL KURVANTA WINDOWS 1.0"));
            QVERIFY(l.contains(QStringLiteral("&2500 VALEUR VAR")));
            return;
        }
        QCOMPARE(l.value(0), QStringLiteral("TDS 2012,C012345,"));
        QCOMPARE(l.value(1).split(QChar('\t'), Qt::SkipEmptyParts), noms);
        const int rangees = l.size() - 4;
        if (unePeriode)
            QVERIFY2(rangees >= 990 && rangees <= 1010, qPrintable(QString::number(rangees)));
        else
            QCOMPARE(rangees, 2500);
        QCOMPARE(l.value(4).split(QChar('\t'), Qt::SkipEmptyParts).size(), noms.size());
    }

    void mesure() {
        const TResultat r =
            lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--mesure"),
                   QStringLiteral("FREQ"), QStringLiteral("--voie"), QStringLiteral("1")});
        QCOMPARE(r.code, 0);
        QVERIFY2(qAbs(r.sortie.trimmed().toDouble() - 1000) < 10, qPrintable(r.sortie));
    }

    // A French desktop changes nothing in what is read from the scope, be it
    // the in-process simulator or tds-sim (itself under a French locale).
    void sousLocaleFrancaise_data() {
        QTest::addColumn<bool>("simulateur");
        QTest::newRow("tds-sim") << false;
        QTest::newRow("simulateur") << true;
    }
    void sousLocaleFrancaise() {
        QFETCH(bool, simulateur);
        EXIGE_LOCALE_FRANCAISE(localefr::Disponible());
        demarreServeur({QStringLiteral("--frequence"), QStringLiteral("1000")}, true);
        const QStringList source =
            simulateur ? QStringList{QStringLiteral("--simulateur"), QStringLiteral("--ressource"),
                                     QStringLiteral("SIM0::TDS2012::INSTR")}
                       : QStringList{QStringLiteral("--ressource"), ressource_};
        const TResultat m =
            lance(source + QStringList{QStringLiteral("--mesure"), QStringLiteral("FREQ")}, true);
        QCOMPARE(m.code, 0);
        QCOMPARE(m.sortie, QStringLiteral("1000\n"));
        for (const QString& nom : {QStringLiteral("fr.txt"), QStringLiteral("fr.kv3")}) {
            const TResultat fr =
                lance(source + QStringList{QStringLiteral("--lire"), chemin(nom)}, true);
            QCOMPARE(fr.code, 0);
            const TResultat c =
                lance(source + QStringList{QStringLiteral("--lire"), chemin(QChar('c') + nom)});
            QCOMPARE(c.code, 0);
            QVERIFY(contenu(chemin(nom)).size() > 50000);
            QCOMPARE(contenu(chemin(nom)), contenu(chemin(QChar('c') + nom)));
        }
    }

    // A type the family does not know is refused before anything is sent;
    // a known type the scope does not take is an error, not the previous value.
    void typeDeMesure_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<QString>("erreurs");
        QTest::newRow("court") << "FREQ" << 0 << "1000\n"
                               << "";
        QTest::newRow("long, minuscules") << "frequency" << 0 << "1000\n"
                                          << "";
        QTest::newRow("faute de frappe")
            << "FRQ" << 2 << ""
            << "ondaxis : Type de mesure inconnu : FRQ (voir --help).\n";
        QTest::newRow("trop court") << "FRE" << 2 << ""
                                    << "ondaxis : Type de mesure inconnu : FRE (voir --help).\n";
        QTest::newRow("trop long")
            << "FREQUENCYS" << 2 << ""
            << "ondaxis : Type de mesure inconnu : FREQUENCYS (voir --help).\n";
        QTest::newRow("commande glissee")
            << "FREQ;*RST" << 2 << ""
            << "ondaxis : Type de mesure inconnu : FREQ;*RST (voir --help).\n";
    }
    void typeDeMesure() {
        QFETCH(QString, type);
        QFETCH(int, code);
        QFETCH(QString, sortie);
        QFETCH(QString, erreurs);
        demarreServeur({QStringLiteral("--frequence"), QStringLiteral("1000")});
        // The scope's present measurement is something else: a value of it
        // must never come out.
        lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--mesure"),
               QStringLiteral("CRMS")});
        const TResultat r =
            lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--mesure"), type});
        QCOMPARE(r.sortie, sortie);
        QCOMPARE(r.erreurs, erreurs);
        QCOMPARE(r.code, code);
    }

    void typeNonPris() {
        // A scope that ignores the type asked keeps the previous one.
        demarreServeur({QStringLiteral("--panne"),
                        QStringLiteral("retenue,commande=MEASU:IMM:TYP?,fois=toujours")});
        const TResultat r =
            lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--mesure"),
                   QStringLiteral("PERIOD"), QStringLiteral("--delai"), QStringLiteral("0.3")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.sortie, QString());
        QCOMPARE(r.erreurs, QStringLiteral("ondaxis : L'oscilloscope ne prend pas la mesure "
                                           "PERIOD sur CH1 (il répond rien sur CH1).\n"));
    }

    // The scope measured on another channel than the one asked: no value
    // comes out, the reply is told, whichever channel was asked.
    void mesureSurUneAutreVoie_data() {
        QTest::addColumn<QString>("voie");
        QTest::addColumn<QByteArray>("repondue");
        QTest::newRow("CH1 demandée, CH2 mesurée") << "1" << QByteArray("CH2");
        QTest::newRow("CH2 demandée, CH1 mesurée") << "2" << QByteArray("CH1");
    }
    void mesureSurUneAutreVoie() {
        QFETCH(QString, voie);
        QFETCH(QByteArray, repondue);
        // The identity, the four set-up lines, then the value, the type and
        // the source.
        QList<QByteArray> script{IdentiteTds};
        script << QList<QByteArray>(4) << "1000\n" << "FREQUENCY\n" << repondue + '\n';
        TFauxScope faux(script);
        QVERIFY(faux.port() != 0);
        const TResultat r = lance({QStringLiteral("--ressource"),
                                   QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(faux.port()),
                                   QStringLiteral("--mesure"), QStringLiteral("FREQ"),
                                   QStringLiteral("--voie"), voie});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.sortie, QString());
        QCOMPARE(r.erreurs, QStringLiteral("ondaxis : L'oscilloscope ne prend pas la mesure FREQ "
                                           "sur CH%1 (il répond FREQUENCY sur %2).\n")
                                .arg(voie, QString::fromLatin1(repondue)));
    }

    // The count of points on its bounds: 5000 goes on to the scope (here
    // one that is not there), 5001 is refused before.
    void pointsALaLimite_data() {
        QTest::addColumn<QString>("points");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("5000") << "5000" << 1
                              << "Instrument simulé inconnu : ABSENT (les oscilloscopes TDS2012, TBS1052C, "
                                 "DS1054Z, SDS1202X-E, DSOX1102G, et GEN, le générateur, sont "
                                 "simulés).";
        QTest::newRow("5001") << "5001" << 2 << "Nombre de points incorrect : 5001 (de 1 à 5000).";
        QTest::newRow("1") << "1" << 1 << "Instrument simulé inconnu : ABSENT (les oscilloscopes TDS2012, TBS1052C, "
                                 "DS1054Z, SDS1202X-E, DSOX1102G, et GEN, le générateur, sont "
                                 "simulés).";
        QTest::newRow("0") << "0" << 2 << "Nombre de points incorrect : 0 (de 1 à 5000).";
    }
    void pointsALaLimite() {
        QFETCH(QString, points);
        QFETCH(int, code);
        QFETCH(QString, message);
        const TResultat r = lance({"--simulateur", "--ressource", "SIM0::ABSENT::INSTR", "--serie",
                                   chemin("limite.txt"), "--points", points});
        QCOMPARE(r.code, code);
        QCOMPARE(r.erreurs.split(QChar('\n')).first(), QStringLiteral("ondaxis : ") + message);
    }

    void mesureImpossible() {
        demarreServeur({QStringLiteral("--sans-ch2")});
        const TResultat r =
            lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--mesure"),
                   QStringLiteral("FREQ"), QStringLiteral("--voie"), QStringLiteral("2")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.sortie.trimmed(), QStringLiteral("erreur"));
    }

    // "-" is standard output, as tab text unless --format kv3 asks otherwise;
    // --voie reads one channel only.
    void sortieStandard_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("premiereLigne");
        QTest::addColumn<QStringList>("noms");
        QTest::newRow("texte") << QStringList{} << "TDS 2012,C012345,"
                               << QStringList{"t", "V1", "V2"};
        QTest::newRow("kv3") << QStringList{"--format", "kv3"} << "MONDAVEL KURVANTA WINDOWS 1.0"
                             << QStringList{};
        QTest::newRow("voie 2 seule")
            << QStringList{"--voie", "2"} << "TDS 2012,C012345," << QStringList{"t", "V2"};
        QTest::newRow("voie 1 seule")
            << QStringList{"--voie", "1"} << "TDS 2012,C012345," << QStringList{"t", "V1"};
    }
    void sortieStandard() {
        QFETCH(QStringList, options);
        QFETCH(QString, premiereLigne);
        QFETCH(QStringList, noms);
        const TResultat r = lance(QStringList{QStringLiteral("--ressource"), ressource_,
                                              QStringLiteral("--lire"), QStringLiteral("-")} +
                                  options);
        QVERIFY2(r.code == 0, qPrintable(r.erreurs));
        QVERIFY(!QFile::exists(chemin(QStringLiteral("-"))));
        const QStringList l = DepuisWindows1252(r.octets).split(QStringLiteral("\r\n"));
        QCOMPARE(l.value(0), premiereLigne);
        if (!noms.isEmpty()) {
            QCOMPARE(l.value(1).split(QChar('\t'), Qt::SkipEmptyParts), noms);
            QCOMPARE(l.size(), 4 + 2500 + 1);
        }
    }

    void voieNonAffichee() {
        demarreServeur({QStringLiteral("--sans-ch2")});
        const TResultat r =
            lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--lire"),
                   QStringLiteral("-"), QStringLiteral("--voie"), QStringLiteral("2")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.sortie, QString());
        QCOMPARE(r.erreurs,
                 QStringLiteral("ondaxis : CH2 n'est pas affichée sur l'oscilloscope.\n"));
    }

    // A failed CH1 (no usable point count) leaves the old file whole even
    // though CH2 reads well.
    void ch1SansPointsGardeAncienFichier() {
        demarreServeur({QStringLiteral("--panne"),
                        QStringLiteral("preambule-court,commande=WFMPre:CH1?,longueur=10")});
        const QString nom = chemin(QStringLiteral("ancien-ch1.txt"));
        QFile f(nom);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ancien\r\n");
        f.close();
        const TResultat r =
            lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--lire"), nom});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.erreurs, QStringLiteral("ondaxis : CH1 : aucun point reçu\n"));
        QCOMPARE(lignes(nom), QStringList{QStringLiteral("ancien")});
    }

    // The command line's own log is rotated past its size: one previous file.
    void journalBorne() {
        const QString nom = chemin(QStringLiteral("Documents/Kurvanta/Ondaxis-commande.txt"));
        for (const qint64 taille : {qint64(1024 * 1024), qint64(1024 * 1024 + 1)}) {
            QFile::remove(nom + QStringLiteral(".1"));
            QFile f(nom);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.resize(taille));
            f.close();
            QCOMPARE(
                lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--identite")})
                    .code,
                0);
            const bool tourne = taille > 1024 * 1024;
            QCOMPARE(QFile::exists(nom + QStringLiteral(".1")), tourne);
            if (tourne) {
                QCOMPARE(QFileInfo(nom + QStringLiteral(".1")).size(), taille);
                QVERIFY(QFileInfo(nom).size() < 4096);
            } else {
                QVERIFY(QFileInfo(nom).size() > taille);
            }
        }
    }

    void delaiDepasse() {
        demarreServeur(
            {QStringLiteral("--panne"), QStringLiteral("retenue,commande=*IDN?,fois=toujours")});
        const TResultat r =
            lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--identite"),
                   QStringLiteral("--delai"), QStringLiteral("0.3")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.erreurs, QStringLiteral("ondaxis : L'instrument %1 n'a pas répondu dans le "
                                           "délai de 300 ms.\n")
                                .arg(QString(ressource_)
                                         .remove(QStringLiteral("TCPIP0::"))
                                         .remove(QStringLiteral("::SOCKET"))
                                         .replace(QStringLiteral("::"), QStringLiteral(":"))));
    }

    // A peer that sends an endless line: the command ends at once with the
    // reason, whatever the action, and takes little memory.
    void reponseSansFin_data() {
        QTest::addColumn<QStringList>("action");
        QTest::addColumn<int>("reglages"); // set-up lines sent before the query
        QTest::newRow("identite") << QStringList{"--identite"} << 0;
        QTest::newRow("mesure") << QStringList{"--mesure", "FREQ"} << 4;
        // The identity is the first query of a reading.
        QTest::newRow("lecture") << QStringList{"--lire", "sansfin.txt"} << 0;
    }
    void reponseSansFin() {
        QFETCH(QStringList, action);
        QFETCH(int, reglages);
        // The identity first, which tells the scope's family, then the
        // set-up lines.
        QList<QByteArray> script;
        if (reglages > 0) script << IdentiteTds;
        script << QList<QByteArray>(reglages);
        script << TFauxScope::SansFin();
        TFauxScope faux(script);
        QVERIFY(faux.port() != 0);
        const TResultat r =
            lance(QStringList{QStringLiteral("--ressource"),
                              QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(faux.port())} +
                  action);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.erreurs,
                 QStringLiteral("ondaxis : ") +
                     MessageReponseTropLongue(QStringLiteral("127.0.0.1:%1").arg(faux.port())) +
                     QChar('\n'));
        QVERIFY(!QFileInfo::exists(chemin(QStringLiteral("sansfin.txt"))));
        QTRY_VERIFY(faux.sansFinTermine());
    }

    void fichierImpossible() {
        QFile bloque(chemin(QStringLiteral("bloque")));
        QVERIFY(bloque.open(QIODevice::WriteOnly));
        bloque.close();
        const TResultat r =
            lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--lire"),
                   chemin(QStringLiteral("bloque/courbes.txt"))});
        QCOMPARE(r.code, 1);
        QVERIFY(r.erreurs.contains(QStringLiteral("bloque/courbes.txt")));
        QVERIFY2(r.erreurs.contains(QStringLiteral("n'est pas un dossier")), qPrintable(r.erreurs));
    }

    void courbeCoupeeGardeAncienFichier() {
        demarreServeur(
            {QStringLiteral("--panne"), QStringLiteral("coupee,commande=CURVe?,voie=2")});
        const QString nom = chemin(QStringLiteral("ancien.txt"));
        QFile f(nom);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ancien\r\n");
        f.close();
        const TResultat r =
            lance({QStringLiteral("--ressource"), ressource_, QStringLiteral("--lire"), nom});
        QCOMPARE(r.code, 1);
        QCOMPARE(lignes(nom), QStringList{QStringLiteral("ancien")});
    }

    // A series of points, as the multimeter records them, on the simulator
    // in the program and on tds-sim, to a file or the standard output.
    void serie_data() {
        QTest::addColumn<bool>("tdsSim");
        QTest::addColumn<QString>("cible");
        QTest::addColumn<int>("n");
        QTest::newRow("simulateur, kv3") << false << "serie.kv3" << 3;
        QTest::newRow("simulateur, texte") << false << "serie.txt" << 2;
        QTest::newRow("tds-sim, sortie standard") << true << "-" << 2;
    }
    void serie() {
        QFETCH(bool, tdsSim);
        QFETCH(QString, cible);
        QFETCH(int, n);
        const QString fichier = cible == QLatin1String("-") ? cible : chemin(cible);
        QStringList arguments{"--serie",          fichier,        "--points",
                              QString::number(n), "--intervalle", "0"};
        arguments << (tdsSim ? QStringList{"--ressource", ressource_}
                             : QStringList{"--simulateur", "--ressource", "SIM0::TDS2012::INSTR"});
        const TResultat r = lance(arguments);
        QCOMPARE(r.erreurs, QString());
        QCOMPARE(r.code, 0);
        QStringList l;
        if (cible == QLatin1String("-")) {
            l = DepuisWindows1252(r.octets).split(QStringLiteral("\r\n"));
            l.removeLast();
        } else {
            l = lignes(fichier);
        }
        if (cible.endsWith(QLatin1String(".kv3"))) {
            QCOMPARE(l.value(0), QStringLiteral("MONDAVEL KURVANTA WINDOWS 1.0"));
            QCOMPARE(l.value(1), QStringLiteral("£3 NOM VAR"));
            QCOMPARE(l.mid(2, 3), (QStringList{"f", "Ve", "Vs"}));
            QCOMPARE(l.value(17), QStringLiteral("&%1 VALEUR VAR").arg(n));
            QCOMPARE(l.size(), 18 + n);
        } else {
            QCOMPARE(l.value(0), QStringLiteral("Ondaxi"));
            QCOMPARE(l.value(1), QStringLiteral("f\tVe\tVs\t"));
            QCOMPARE(l.size(), 4 + n);
            // The simulator's generator: 1 kHz.
            QCOMPARE(l.value(4).split(QChar('\t')).value(0).left(3), QStringLiteral("100"));
        }
    }

    // A measurement the scope never answers: each cycle is logged and
    // skipped; after ten in a row the series stops. The file, written at
    // the start, holds the series with no point.
    void serieSansMesure() {
        demarreServeur({QStringLiteral("--panne"),
                        QStringLiteral("retenue,commande=MEASU:IMM:VAL?,voie=2,fois=toujours")});
        const TResultat r = lance({"--ressource", ressource_, "--serie", chemin("vide.txt"),
                                   "--points", "2", "--intervalle", "0", "--delai", "0.1"});
        QCOMPARE(r.code, 1);
        const QStringList l = r.erreurs.split(QChar('\n'));
        QCOMPARE(l.size(), 12);
        QVERIFY2(l.value(0).startsWith(QStringLiteral("ondaxis : Mesure sans point : f=1")),
                 qPrintable(l.value(0)));
        QVERIFY2(l.value(0).endsWith(QStringLiteral(", Vs=erreur")), qPrintable(l.value(0)));
        QCOMPARE(l.value(10), QStringLiteral("ondaxis : Aucun point complet en 10 mesures de "
                                             "suite : la série s'arrête après 0 point(s)."));
        QCOMPARE(lignes(chemin("vide.txt")),
                 (QStringList{"Ondaxi", "f\tVe\tVs\t", "Hz\tV\tV\t",
                              "Fréquence\tTension efficace\tTension efficace\t"}));
    }

    void serieFichierImpossible() {
        const TResultat r = lance({"--simulateur", "--ressource", "SIM0::TDS2012::INSTR", "--serie",
                                   chemin("absent/serie.txt"), "--points", "1"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.erreurs.startsWith(QStringLiteral("ondaxis : ")), qPrintable(r.erreurs));
        QVERIFY2(r.erreurs.contains(QStringLiteral("absent/serie.txt")), qPrintable(r.erreurs));
    }

    // A Bode diagram swept with the simulated generator: the low-pass's
    // gain and phase, written as Kurvanta's file or a tab text.
    void bode_data() {
        QTest::addColumn<QString>("cible");
        QTest::newRow("texte") << "bode.txt";
        QTest::newRow("kv3") << "bode.kv3";
    }
    void bode() {
        QFETCH(QString, cible);
        const TResultat r = lance({"--simulateur", "--ressource", "SIM0::TDS2012::INSTR", "--bode",
                                   chemin(cible), "--generateur", "SIM0::GEN::INSTR", "--de", "100",
                                   "--a", "10000", "--par-decade", "2"});
        // The results of the diagram, one a line: the RC low-pass's cut-off
        // at 1 kHz from the gain of the lowest point.
        const QStringList resultats{"Gain de la bande passante : -0.04 dB",
                                    "Fréquence de coupure haute (-3 dB) : 1.007 kHz",
                                    "Bande passante (-3 dB) : 1.007 kHz",
                                    "Pente aux basses fréquences : -2.98 dB/décade",
                                    "Pente aux hautes fréquences : -17.02 dB/décade"};
        QCOMPARE(r.erreurs, resultats.join(QChar('\n')) + QChar('\n'));
        QCOMPARE(r.code, 0);
        const QStringList l = lignes(chemin(cible));
        if (cible.endsWith(QLatin1String(".kv3"))) {
            QCOMPARE(l.value(0), QStringLiteral("MONDAVEL KURVANTA WINDOWS 1.0"));
            // The page comment holds the results.
            QCOMPARE(l.value(16), resultats.join(QStringLiteral(" ; ")));
            QCOMPARE(l.value(17), QStringLiteral("&5 VALEUR VAR"));
            QCOMPARE(l.size(), 23);
        } else {
            QCOMPARE(l.value(1), QStringLiteral("f\tG\t\u2026\t"));
            QCOMPARE(l.size(), 4 + 5);
            // 1 kHz, the cut-off: gain 1/sqrt(2), phase -45°.
            const QStringList m = l.value(6).split(QChar('\t'));
            QCOMPARE(m.value(0), QStringLiteral("1000"));
            QVERIFY(std::fabs(m.value(1).toDouble() - 1 / std::sqrt(2.0)) < 0.005);
            QVERIFY(std::fabs(m.value(2).toDouble() + 45) < 0.5);
        }
    }

    // The sweep with a generator that does not follow, served by tds-sim
    // beside its scope: each fault ends the run with the generator's own
    // reason, and the scope's socket given as generator is refused.
    void bodeGenerateurFautif_data() {
        QTest::addColumn<QString>("panne");
        QTest::addColumn<QString>("message"); // %1: the generator's resource
        QTest::newRow("oscilloscope pris pour générateur")
            << "oscilloscope"
            << "La ressource %1 est un oscilloscope (« TEKTRONIX,TDS 2012,C012345,CF:91.1CT "
               "FV:v22.11 »), pas un générateur : choisissez la ressource du générateur. Familles "
               "de générateurs servies : SCPI, BSWV, DG1000Z, FeelTech, JDS6600, FY3200.";
        QTest::newRow("réponses illisibles")
            << "charabia"
            << "Le générateur %1 a répondu « #%!?& » à SYST:ERR?, qui n'est pas une entrée de sa "
               "file d'erreurs (0,\"No error\" attendu).";
        QTest::newRow("réglages non confirmés")
            << "opc-zero"
            << "Le générateur %1 n'a pas confirmé ses réglages : il a répondu « 0 » à *OPC? au "
               "lieu de « 1 ».";
        QTest::newRow("fréquence refusée")
            << "erreur"
            << "Balayage interrompu après 0 point(s) : Le générateur %1 signale une erreur après "
               "la fréquence de 100 Hz : -222,\"Data out of range\"";
    }
    void bodeGenerateurFautif() {
        QFETCH(QString, panne);
        QFETCH(QString, message);
        QStringList options{QStringLiteral("--port-generateur"), QStringLiteral("0")};
        if (panne != QLatin1String("oscilloscope"))
            options << QStringLiteral("--panne-generateur") << panne;
        arreteServeur();
        serveur_.start(QStringLiteral(ONDAXIS_TDS_SIM),
                       QStringList{QStringLiteral("--port"), QStringLiteral("0")} + options);
        QVERIFY(serveur_.waitForStarted());
        QString lu;
        QTRY_VERIFY_WITH_TIMEOUT(
            (lu += QString::fromUtf8(serveur_.readAllStandardOutput())).count(QChar('\n')) >= 2,
            10000);
        const auto p = QRegularExpression(QStringLiteral("tds-sim: port (\\d+)")).match(lu);
        const auto g = QRegularExpression(QStringLiteral("generateur port (\\d+)")).match(lu);
        QVERIFY(p.hasMatch() && g.hasMatch());
        ressource_ = QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(p.captured(1));
        const QString generateur = panne == QLatin1String("oscilloscope")
                                       ? ressource_
                                       : QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET")
                                             .arg(g.captured(1));
        const TResultat r = lance({"--ressource", ressource_, "--bode", "-", "--generateur",
                                   generateur, "--de", "100", "--a", "1000", "--par-decade", "1",
                                   "--delai", "1"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.erreurs, QStringLiteral("ondaxis : ") + message.arg(generateur) + QChar('\n'));
    }

    // A sweep that records no point fails (exit 1) and says why; when the
    // frequency check refused the points, that the generator did not
    // follow, with a frequency commanded and the one measured: here a
    // generator 3 % off what it is told.
    void bodeSansPoint() {
        const QString generateur =
            demarreAvecGenerateur({QStringLiteral("--panne-generateur"), QStringLiteral("ecart")});
        QVERIFY(!generateur.isEmpty());
        const TResultat r = lance({"--ressource", ressource_, "--bode", chemin("rien.txt"),
                                   "--generateur", generateur, "--de", "100", "--a", "1000",
                                   "--par-decade", "1", "--delai", "1"});
        QCOMPARE(r.code, 1);
        // Each point's refusal as it comes, then the run's failure.
        const QStringList l = r.erreurs.split(QChar('\n'), Qt::SkipEmptyParts);
        QCOMPARE(l.size(), 3);
        const QRegularExpression point(
            QStringLiteral("^Fréquence mesurée ([0-9.]+) Hz, commandée (100|1000) Hz : écart de "
                           "plus de 2 %, le point n'est pas enregistré\\.$"));
        for (int i = 0; i < 2; ++i)
            QVERIFY2(point.match(l[i]).hasMatch(), qPrintable(l[i]));
        const auto m = QRegularExpression(
                           QStringLiteral("^ondaxis : Aucun point enregistré : le générateur n'a "
                                          "pas suivi \\(fréquence commandée 1000 Hz, mesurée "
                                          "([0-9.]+) Hz\\)\\.$"))
                           .match(l[2]);
        QVERIFY2(m.hasMatch(), qPrintable(l[2]));
        QVERIFY2(std::fabs(m.captured(1).toDouble() / 1030 - 1) < 0.005,
                 qPrintable(m.captured(1)));
        QCOMPARE(lignes(chemin("rien.txt")).size(), 4); // the header only
    }

    // A DC level under the signal, and a x10 probe: the sweep judges each
    // curve on its swing around its DC level (centred by the position, or
    // in AC coupling when the position cannot reach it, which the log
    // says), and on the sensitivity the scope took, so that every point it
    // records is the RC low-pass's own gain; a swing it cannot resolve is
    // refused with its reason, never recorded.
    void bodeNiveauContinu_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("amplitude");
        QTest::addColumn<QString>("motif");   // why the 100 kHz point is refused; empty: kept
        QTest::addColumn<QString>("reglage"); // the start of the log's line on CH2; empty: none
        const QString mince = QStringLiteral(
            "L'excursion de CH2 (%1 V crête) tient sur moins d'une division à %2 V/div, le plus "
            "petit calibre que l'oscilloscope a pris : le point n'est pas enregistré.");
        QTest::newRow("étage polarisé, 1.5 V sous 1 V crête")
            << QStringList{"--continu-sortie", "1.5"} << "1" << ""
            << "Balayage : CH2 centrée sur son niveau continu de ";
        // 1 mV at 100 kHz: less than a division at 2 mV/div, refused.
        QTest::newRow("alimentation simple, 2.5 V sous 0.1 V crête")
            << QStringList{"--continu-sortie", "2.5"} << "0.1" << mince.arg("0.00096", "0.002")
            << "Balayage : CH2 en couplage alternatif : son niveau continu de ";
        // The scope keeps 20 mV/div when asked 2 or 5: 2 mV and 5 mV of
        // swing are refused at the sensitivity it took.
        QTest::newRow("sonde x10, 0.2 V crête")
            << QStringList{"--sonde", "10"} << "0.2" << mince.arg("0.0016", "0.02") << "";
        QTest::newRow("sonde x10, 0.5 V crête")
            << QStringList{"--sonde", "10"} << "0.5" << mince.arg("0.0048", "0.02") << "";
    }
    void bodeNiveauContinu() {
        QFETCH(QStringList, options);
        QFETCH(QString, amplitude);
        QFETCH(QString, motif);
        QFETCH(QString, reglage);
        const QString generateur = demarreAvecGenerateur(options);
        QVERIFY(!generateur.isEmpty());
        const QString journal = chemin("continu.log");
        QFile::remove(journal);
        const TResultat r = lance({"--ressource", ressource_, "--bode", chemin("continu.txt"),
                                   "--generateur", generateur, "--amplitude", amplitude, "--de",
                                   "100", "--a", "100000", "--par-decade", "1", "--delai", "1",
                                   "--journal", journal});
        QCOMPARE(r.code, 0);
        const std::map<double, double> g = gains(lignes(chemin("continu.txt")));
        QCOMPARE(int(g.size()), motif.isEmpty() ? 4 : 3);
        QCOMPARE(ecartsRC(g), QStringList{});
        // The point the scope cannot resolve is the 100 kHz one, refused
        // with its reason, then counted.
        if (!motif.isEmpty()) QVERIFY(!g.count(100000.0));
        const QStringList l = r.erreurs.split(QChar('\n'), Qt::SkipEmptyParts);
        const QString compte = QStringLiteral("ondaxis : 1 point(s) refusé(s).");
        const QStringList refus = motif.isEmpty() ? QStringList{} : QStringList{motif, compte};
        QCOMPARE(l.filter(QRegularExpression(QStringLiteral("^(L'excursion|ondaxis)"))), refus);
        // What was done to CH2, in the log.
        const QStringList notes = lignesJournal(journal).filter(QStringLiteral("Balayage : CH2"));
        if (reglage.isEmpty()) {
            QCOMPARE(notes, QStringList{});
        } else {
            QVERIFY2(!notes.isEmpty() && notes.last().startsWith(reglage),
                     qPrintable(notes.join(QChar('|'))));
        }
    }

    // A trigger level left where the reference never reaches (0.5 V for a
    // reference of 0.2 V peak), by another program sharing the scope: the
    // sweep sets the level at the reference's middle, so that each single
    // acquisition completes, and puts the level back at the end.
    void bodeNiveauDeclenchement() {
        const QString generateur = demarreAvecGenerateur({});
        QVERIFY(!generateur.isEmpty());
        const QString niveau = QStringLiteral("TRIG:MAI:LEV?");
        const QString avant = demandeAuScope(QStringLiteral("HEAD OFF;:TRIG:MAI:LEV 0.5"), niveau);
        QCOMPARE(avant.toDouble(), 0.5);
        const TResultat r = lance({"--ressource", ressource_, "--bode", chemin("declenche.txt"),
                                   "--generateur", generateur, "--amplitude", "0.2", "--de", "100",
                                   "--a", "10000", "--par-decade", "1", "--delai", "1"});
        QCOMPARE(r.code, 0);
        const std::map<double, double> g = gains(lignes(chemin("declenche.txt")));
        QCOMPARE(int(g.size()), 3);
        QCOMPARE(ecartsRC(g), QStringList{});
        QCOMPARE(demandeAuScope(QStringLiteral("HEAD OFF"), niveau), avant);
    }

    // The school generators on tds-sim's pseudo-terminal as --bode drives
    // them: each model's frequency form (hertz with a point for the
    // FY6900, the µHz integer for the FY6800, hundredths of a hertz for the
    // FY3224S at 9600 bauds and the JDS6600) gives the RC low-pass's gains.
    // An FY6800 whose firmware reads WMF in hertz is refused by the
    // read-back of its first frequency, with both values; a device that
    // echoes its input is no JDS6600.
    void bodeGenerateurSerie_data() {
        QTest::addColumn<QString>("protocole");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message"); // %1: the generator's resource; empty: no error
        QTest::newRow("FeelTech FY6900") << "fy6900" << QStringList{} << "";
        QTest::newRow("FeelTech FY6800") << "fy6800" << QStringList{} << "";
        QTest::newRow("FeelTech FY3224S") << "fy3200" << QStringList{} << "";
        QTest::newRow("JDS6600") << "jds6600" << QStringList{} << "";
        QTest::newRow("FY6800 qui lit WMF en hertz")
            << "fy6800" << QStringList{"--panne-generateur", "hertz"}
            << "Balayage interrompu après 0 point(s) : Le générateur %1 (« FY6800-60M ») ne "
               "suit pas la fréquence commandée : 100 Hz commandés, il indique 60000000 Hz "
               "(réponse « 60000000.000000 » à RMF). Son modèle lit peut-être la commande de "
               "fréquence dans une autre unité : la famille FeelTech ne peut pas l'employer "
               "ainsi (voir les clés Frequence et ModelesAutreFrequence de "
               "[Generateur.FeelTech]).";
        QTest::newRow("appareil qui renvoie ce qu'il reçoit")
            << "jds6600" << QStringList{"--panne-generateur", "echo"}
            << "Générateur inconnu : la ressource %1 a répondu « UMO » à UMO, qui n'est "
               "l'identité d'aucune des familles de générateurs servies (SCPI, BSWV, DG1000Z, "
               "FeelTech, JDS6600, FY3200). Pour l'employer quand même, imposez sa famille dans "
               "les réglages : [Generateur] Famille=<nom>.";
    }
    void bodeGenerateurSerie() {
        QFETCH(QString, protocole);
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        const QString generateur = demarreAvecGenerateurSerie(protocole, options);
        QVERIFY(!generateur.isEmpty());
        const TResultat r = lance({"--ressource", ressource_, "--bode", chemin("serie.txt"),
                                   "--generateur", generateur, "--de", "100", "--a", "10000",
                                   "--par-decade", "1", "--delai", "1"});
        if (!message.isEmpty()) {
            QCOMPARE(r.erreurs,
                     QStringLiteral("ondaxis : ") + message.arg(generateur) + QChar('\n'));
            QCOMPARE(r.code, 1);
            return;
        }
        QCOMPARE(r.code, 0);
        const std::map<double, double> g = gains(lignes(chemin("serie.txt")));
        QCOMPARE(int(g.size()), 3);
        QCOMPARE(ecartsRC(g), QStringList{});
    }

    // A sweep that never reaches the pass band (the RC low-pass's cut-off
    // at 100 Hz, swept from 2 kHz to 20 kHz): --bode gives the slopes of
    // the skirt alone, no pass-band gain, cut-off or bandwidth, and the
    // .kv3 file's page comment says the same.
    void bodeSansBandePassante() {
        const QString generateur = demarreAvecGenerateur({"--coupure", "100"});
        QVERIFY(!generateur.isEmpty());
        const TResultat r = lance({"--ressource", ressource_, "--bode", chemin("jupe.kv3"),
                                   "--generateur", generateur, "--amplitude", "2", "--de", "2000",
                                   "--a", "20000", "--par-decade", "2", "--delai", "1"});
        QCOMPARE(r.code, 0);
        const QStringList l = r.erreurs.split(QChar('\n'), Qt::SkipEmptyParts);
        QVERIFY2(l.size() == 2, qPrintable(r.erreurs));
        const QStringList noms{QStringLiteral("Pente aux basses fréquences"),
                               QStringLiteral("Pente aux hautes fréquences")};
        for (int i = 0; i < 2; ++i) {
            const auto m =
                QRegularExpression(QStringLiteral("^(.*) : (-?\\d+(\\.\\d+)?) dB/décade$"))
                    .match(l[i]);
            QVERIFY2(m.hasMatch(), qPrintable(r.erreurs));
            QCOMPARE(m.captured(1), noms[i]);
            QVERIFY2(std::fabs(m.captured(2).toDouble() + 20) < 0.5, qPrintable(r.erreurs));
        }
        const QStringList kv3 = lignes(chemin("jupe.kv3"));
        QCOMPARE(kv3.value(15), QStringLiteral("\u00a31 PAGE COMMENT"));
        QCOMPARE(kv3.value(16), l.join(QStringLiteral(" ; ")));
    }

    void bodeErreurs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QStringList base{"--simulateur", "--ressource", "SIM0::TDS2012::INSTR", "--bode",
                               "-"};
        QTest::newRow("sans générateur") << base + QStringList{"--de", "100", "--a", "1000"} << 2
                                         << "Indiquez le générateur avec --generateur.";
        QTest::newRow("sans fréquences") << base + QStringList{"--generateur", "SIM0::GEN::INSTR"}
                                         << 2 << "Indiquez les fréquences avec --de et --a.";
        QTest::newRow("fréquences à l'envers")
            << base + QStringList{"--generateur", "SIM0::GEN::INSTR", "--de", "1000", "--a", "100"}
            << 2 << "La fréquence d'arrivée doit être plus grande que celle de départ.";
        QTest::newRow("par décade hors bornes")
            << base + QStringList{"--generateur", "SIM0::GEN::INSTR", "--de", "100", "--a",
                                  "1000",         "--par-decade",     "101"}
            << 2 << "Le nombre de points par décade va de 1 à 100.";
        QTest::newRow("générateur sans --bode")
            << QStringList{"--liste", "--generateur", "SIM0::GEN::INSTR"} << 2
            << "--generateur ne s'emploie qu'avec --bode.";
        const QStringList balayage = base + QStringList{"--generateur", "SIM0::GEN::INSTR", "--de",
                                                        "100", "--a", "1000"};
        QTest::newRow("moyenne 0") << balayage + QStringList{"--moyenne", "0"} << 2
                                   << "La moyenne va de 1 à 128 acquisitions.";
        QTest::newRow("moyenne 129") << balayage + QStringList{"--moyenne", "129"} << 2
                                     << "La moyenne va de 1 à 128 acquisitions.";
        QTest::newRow("stabilisation négative")
            << balayage + QStringList{"--stabilisation", "-1"} << 2
            << "Stabilisation incorrecte : -1 (en millisecondes, de 0 à 600000).";
        QTest::newRow("stabilisation de 600001 ms")
            << balayage + QStringList{"--stabilisation", "600001"} << 2
            << "Stabilisation incorrecte : 600001 (en millisecondes, de 0 à 600000).";
        QTest::newRow("stabilisation sans --bode")
            << QStringList{"--liste", "--stabilisation", "10"} << 2
            << "--stabilisation ne s'emploie qu'avec --bode.";
        QTest::newRow("générateur simulé absent")
            << QStringList{"--ressource",  "SIM0::TDS2012::INSTR", "--simulateur", "--bode", "-",
                           "--generateur", "SIM0::XYZ::INSTR",     "--de",         "100",    "--a",
                           "1000"}
            << 1 << "";
    }
    void bodeErreurs() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        const TResultat r = lance(arguments);
        QCOMPARE(r.code, code);
        if (!message.isEmpty())
            QCOMPARE(r.erreurs, QStringLiteral("ondaxis : ") + message + QChar('\n'));
        else
            QCOMPARE(r.erreurs.count(QChar('\n')), 1);
        QCOMPARE(r.octets, QByteArray());
    }

    void usageSerie_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QStringList base{"--simulateur", "--ressource", "SIM0::TDS2012::INSTR", "--serie",
                               "-"};
        QTest::newRow("sans nombre de points")
            << base << "Indiquez le nombre de points avec --points.";
        QTest::newRow("0 point") << base + QStringList{"--points", "0"}
                                 << "Nombre de points incorrect : 0 (de 1 à 5000).";
        QTest::newRow("5001 points") << base + QStringList{"--points", "5001"}
                                     << "Nombre de points incorrect : 5001 (de 1 à 5000).";
        QTest::newRow("intervalle negatif")
            << base + QStringList{"--points", "1", "--intervalle", "-1"}
            << "Intervalle incorrect : -1 (en secondes, de 0 à 86400).";
        QTest::newRow("points sans serie")
            << QStringList{"--liste", "--points", "3"}
            << "--points et --intervalle ne s'emploient qu'avec --serie.";
    }
    void usageSerie() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const TResultat r = lance(arguments);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.erreurs, QStringLiteral("ondaxis : ") + message + QChar('\n'));
    }

    void usage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("deux actions") << QStringList{"--liste", "--identite"};
        QTest::newRow("sans ressource") << QStringList{"--identite"};
        QTest::newRow("voie 3") << QStringList{
            "--ressource", "SIM0::TDS2012::INSTR", "--mesure", "FREQ", "--voie", "3"};
        QTest::newRow("delai negatif") << QStringList{"--liste", "--delai", "-1"};
        QTest::newRow("une periode seule") << QStringList{"--liste", "--une-periode"};
        QTest::newRow("voie sans mesure ni lecture") << QStringList{"--liste", "--voie", "1"};
        QTest::newRow("format sans lecture") << QStringList{"--liste", "--format", "kv3"};
        QTest::newRow("format inconnu")
            << QStringList{"--ressource", "SIM0::TDS2012::INSTR", "--lire", "-", "--format", "csv"};
    }
    void usage() {
        QFETCH(QStringList, arguments);
        const TResultat r = lance(arguments);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.erreurs.count(QChar('\n')), 1);
    }

    void aide_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("-h") << "-h";
        QTest::newRow("-?") << "-?";
    }
    void aide() {
        QFETCH(QString, option);
        const TResultat r = lance({option});
        QCOMPARE(r.code, 0);
        QVERIFY(r.sortie.startsWith(QStringLiteral("Usage : ondaxis")));
        for (const char* mot :
             {"--liste", "--identite", "--lire", "--une-periode", "--mesure", "--serie", "--points",
              "--intervalle", "--voie", "--simulateur", "--delai", "--ressource"})
            QVERIFY2(r.sortie.contains(QLatin1String(mot)), mot);
    }

    // The messages in the desktop's language, or in the one --langue asks;
    // the whole message each time.
    void langueDesMessages_data() {
        QTest::addColumn<QString>("bureau");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("erreurs");
        const QString fr = QStringLiteral("fr_FR.UTF-8");
        const QString en = QStringLiteral("en_US.UTF-8");
        QTest::newRow("option inconnue, fr")
            << fr << QStringList{"--inconnue"} << 2
            << "ondaxis : Option inconnue : --inconnue (voir --help).\n";
        QTest::newRow("option inconnue, en")
            << en << QStringList{"--inconnue"} << 2
            << "ondaxis: Unknown option: --inconnue (see --help).\n";
        QTest::newRow("option inconnue, C")
            << QStringLiteral("C.UTF-8") << QStringList{"--inconnue"} << 2
            << "ondaxis: Unknown option: --inconnue (see --help).\n";
        QTest::newRow("deux actions, en")
            << en << QStringList{"--liste", "--identite"} << 2
            << "ondaxis: Give one action and only one: --liste, --identite, --lire, --mesure, "
               "--serie or --bode (see --help).\n";
        QTest::newRow("nombre, en") << en
                                    << QStringList{"--simulateur",
                                                   "--ressource",
                                                   "SIM0::TDS2012::INSTR",
                                                   "--bode",
                                                   "b.txt",
                                                   "--generateur",
                                                   "SIM0::GEN::INSTR",
                                                   "--de",
                                                   "dix",
                                                   "--a",
                                                   "100"}
                                    << 2 << "ondaxis: --de: \"dix\" is not a number.\n";
        QTest::newRow("points, en")
            << en << QStringList{"--simulateur",
                                 "--ressource",
                                 "SIM0::TDS2012::INSTR",
                                 "--serie",
                                 "-",
                                 "--points",
                                 "0"}
            << 2 << "ondaxis: Wrong number of points: 0 (from 1 to 5000).\n";
        QTest::newRow("--langue en sur un bureau français")
            << fr << QStringList{"--langue", "en", "--liste", "--voie", "1"} << 2
            << "ondaxis: --voie is only used with --mesure or --lire.\n";
        QTest::newRow("--langue=fr sur un bureau anglais")
            << en << QStringList{"--langue=fr", "--liste", "--voie", "1"} << 2
            << "ondaxis : --voie ne s'emploie qu'avec --mesure ou --lire.\n";
        QTest::newRow("langue inconnue, en") << en << QStringList{"--langue", "de", "--liste"} << 2
                                             << "ondaxis: Unknown language: de (fr or en).\n";
        QTest::newRow("langue inconnue, fr") << fr << QStringList{"--langue", "de", "--liste"} << 2
                                             << "ondaxis : Langue inconnue : de (fr ou en).\n";
        QTest::newRow("voie incorrecte, en") << en << QStringList{"--simulateur",
                                                                  "--ressource",
                                                                  "SIM0::TDS2012::INSTR",
                                                                  "--lire",
                                                                  "-",
                                                                  "--voie",
                                                                  "3"}
                                             << 2 << "ondaxis: Wrong channel: 3 (1 or 2).\n";
    }
    void langueDesMessages() {
        QFETCH(QString, bureau);
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, erreurs);
        const TResultat r = lance(arguments, false, bureau);
        QCOMPARE(r.erreurs, erreurs);
        QCOMPARE(r.code, code);
        QCOMPARE(r.sortie, QString());
    }

    // The settings' Langue= decides when --langue is not given.
    void langueDesReglages() {
        QFile ini(chemin(QStringLiteral("Documents/Kurvanta/Ondaxis.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\r\nLangue=en\r\n");
        ini.close();
        const TResultat r =
            lance({QStringLiteral("--inconnue")}, false, QStringLiteral("fr_FR.UTF-8"));
        QVERIFY(ini.remove());
        QCOMPARE(r.erreurs, QStringLiteral("ondaxis: Unknown option: --inconnue (see --help).\n"));
    }

    // --help in English: the same options, lines as long as the French's at most.
    void aideAnglaise() {
        const TResultat en =
            lance({QStringLiteral("--help")}, false, QStringLiteral("en_GB.UTF-8"));
        const TResultat fr =
            lance({QStringLiteral("--help")}, false, QStringLiteral("fr_FR.UTF-8"));
        QCOMPARE(en.code, 0);
        QCOMPARE(fr.code, 0);
        QVERIFY(
            en.sortie.startsWith(QStringLiteral("Usage: ondaxis [action] [options]\n"
                                                "Without an action, the Ondaxis window opens.\n")));
        QVERIFY(
            fr.sortie.startsWith(QStringLiteral("Usage : ondaxis [action] [options]\n"
                                                "Sans action, la fenêtre d'Ondaxis s'ouvre.\n")));
        // The same options, in the same order.
        const QRegularExpression option(QStringLiteral("(?:^|[ ,])(--?[a-z?][a-z-]*)"));
        const auto options = [&](const QString& aide) {
            QStringList r;
            for (const QString& ligne : aide.split(QChar('\n')))
                if (ligne.startsWith(QLatin1String("  -"))) r << option.match(ligne).captured(1);
            return r;
        };
        // No line longer than the French's longest.
        qsizetype largeur = 0;
        for (const QString& ligne : fr.sortie.split(QChar('\n')))
            largeur = std::max(largeur, ligne.size());
        for (const QString& ligne : en.sortie.split(QChar('\n')))
            QVERIFY2(ligne.size() <= largeur, qPrintable(ligne));
        QCOMPARE(options(en.sortie), options(fr.sortie));
        QVERIFY(options(en.sortie).contains(QStringLiteral("--langue")));
        QCOMPARE(en.sortie.count(QChar('\n')), fr.sortie.count(QChar('\n')));
    }

    // The sweep's results on the error output in the interface's language,
    // the numbers the same bytes; the .KV3 file's page comment holds them
    // in French in both languages (the whole file's bytes: memesSorties).
    void bodeSelonLangue_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QStringList>("resultats");
        QTest::newRow("fr") << "fr"
                            << QStringList{"Gain de la bande passante : -0.04 dB",
                                           "Fréquence de coupure haute (-3 dB) : 1.007 kHz",
                                           "Bande passante (-3 dB) : 1.007 kHz",
                                           "Pente aux basses fréquences : -2.98 dB/décade",
                                           "Pente aux hautes fréquences : -17.02 dB/décade"};
        QTest::newRow("en") << "en"
                            << QStringList{"Pass-band gain: -0.04 dB",
                                           "High cut-off frequency (-3 dB): 1.007 kHz",
                                           "Bandwidth (-3 dB): 1.007 kHz",
                                           "Slope at low frequencies: -2.98 dB/decade",
                                           "Slope at high frequencies: -17.02 dB/decade"};
    }
    void bodeSelonLangue() {
        QFETCH(QString, langue);
        QFETCH(QStringList, resultats);
        const QString cible = chemin(QStringLiteral("langue.kv3"));
        QFile::remove(cible);
        const TResultat r = lance({"--simulateur", "--ressource", "SIM0::TDS2012::INSTR", "--bode",
                                   cible, "--generateur", "SIM0::GEN::INSTR", "--de", "100", "--a",
                                   "10000", "--par-decade", "2", "--langue", langue});
        QCOMPARE(r.erreurs, resultats.join(QChar('\n')) + QChar('\n'));
        QCOMPARE(r.code, 0);
        QCOMPARE(lignes(cible).value(16),
                 QStringLiteral("Gain de la bande passante : -0.04 dB ; Fréquence de coupure haute "
                                "(-3 dB) : 1.007 kHz ; Bande passante (-3 dB) : 1.007 kHz ; Pente "
                                "aux basses fréquences : -2.98 dB/décade ; Pente aux hautes "
                                "fréquences : -17.02 dB/décade"));
    }

    // tds-sim's messages in the desktop's language, or in the one --langue
    // asks, as Ondaxis chooses its own; the whole message each time.
    void tdsSimMessages_data() {
        QTest::addColumn<QString>("bureau");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("erreurs");
        const QString fr = QStringLiteral("fr_FR.UTF-8");
        const QString en = QStringLiteral("en_US.UTF-8");
        QTest::newRow("forme inconnue, fr") << fr << QStringList{"--forme", "scie"}
                                            << "tds-sim: Forme inconnue : « scie »\n";
        QTest::newRow("forme inconnue, en") << en << QStringList{"--forme", "scie"}
                                            << "tds-sim: Unknown waveform: \"scie\"\n";
        // A refusal of the simulated scope itself.
        QTest::newRow("sonde, fr") << fr << QStringList{"--sonde", "3"}
                                   << "tds-sim: Sonde incorrecte : 3 (1 ou 10)\n";
        QTest::newRow("sonde, C") << QStringLiteral("C.UTF-8") << QStringList{"--sonde", "3"}
                                  << "tds-sim: Wrong probe: 3 (1 or 10)\n";
        QTest::newRow("--langue en sur un bureau français")
            << fr << QStringList{"--langue", "en", "--port", "70000"}
            << "tds-sim: Invalid port: 70000\n";
        QTest::newRow("--langue=fr sur un bureau anglais")
            << en << QStringList{"--langue=fr", "--port", "70000"}
            << "tds-sim: Port invalide : 70000\n";
        QTest::newRow("langue inconnue, en") << en << QStringList{"--langue", "de"}
                                             << "tds-sim: Unknown language: de (fr or en).\n";
        QTest::newRow("langue inconnue, fr") << fr << QStringList{"--langue", "de"}
                                             << "tds-sim: Langue inconnue : de (fr ou en).\n";
    }
    void tdsSimMessages() {
        QFETCH(QString, bureau);
        QFETCH(QStringList, arguments);
        QFETCH(QString, erreurs);
        const TResultat r = lanceSim(arguments, bureau);
        QCOMPARE(r.erreurs, erreurs);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.sortie, QString());
    }

    // tds-sim --help in each language: the same options in the same order,
    // each one described in the language asked (only Qt's own --help and
    // --help-all lines are the same text), the French texts as they were.
    void tdsSimAide() {
        const TResultat fr = lanceSim({QStringLiteral("--help")}, QStringLiteral("fr_FR.UTF-8"));
        const TResultat en = lanceSim({QStringLiteral("--help")}, QStringLiteral("en_GB.UTF-8"));
        QCOMPARE(fr.code, 0);
        QCOMPARE(en.code, 0);
        // After Qt's "Usage: <program> [options]", the description.
        QVERIFY2(fr.sortie.section(QChar('\n'), 1).startsWith(QStringLiteral(
                     "Oscilloscope Tektronix TDS à deux voies simulé, servi comme socket SCPI "
                     "brut : une ligne reçue est un message, ")),
                 qPrintable(fr.sortie));
        QVERIFY2(en.sortie.section(QChar('\n'), 1).startsWith(QStringLiteral(
                     "Simulated two-channel Tektronix TDS oscilloscope, served as a raw SCPI "
                     "socket: a line received is a message, ")),
                 qPrintable(en.sortie));
        const auto optionsFr = optionsAide(fr.sortie);
        const auto optionsEn = optionsAide(en.sortie);
        QVERIFY(optionsFr.size() > 30);
        QCOMPARE(optionsEn.size(), optionsFr.size());
        QStringList fautes;
        for (qsizetype i = 0; i < optionsFr.size(); ++i) {
            const auto& [nom, francais] = optionsFr[i];
            const auto& [nomEn, anglais] = optionsEn[i];
            // The value's name ("<adresse>", "<address>") is a word too.
            static const QRegularExpression valeur(QStringLiteral(" <[^>]*>$"));
            if (QString(nomEn).remove(valeur) != QString(nom).remove(valeur))
                fautes << QStringLiteral("option %1 en français, %2 en anglais").arg(nom, nomEn);
            else if (francais.isEmpty() || anglais.isEmpty())
                fautes << QStringLiteral("%1 sans description").arg(nom);
            else if (anglais == francais && !nom.startsWith(QLatin1String("-h, --help")) &&
                     nom != QLatin1String("--help-all")) // Qt's own texts
                fautes << QStringLiteral("%1 en français en anglais : %2").arg(nom, anglais);
        }
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QChar('\n'))));
        // Two descriptions whole, in each language.
        const std::map<QString, QString> fr1(optionsFr.cbegin(), optionsFr.cend());
        const std::map<QString, QString> en1(optionsEn.cbegin(), optionsEn.cend());
        QCOMPARE(fr1.at(QStringLiteral("--port <N>")),
                 QStringLiteral("Port TCP (0 : un port libre). Défaut : 5025."));
        QCOMPARE(en1.at(QStringLiteral("--port <N>")),
                 QStringLiteral("TCP port (0: a free port). Default: 5025."));
        QCOMPARE(fr1.at(QStringLiteral("--hote <adresse>")),
                 QStringLiteral("Adresse d'écoute. Défaut : 127.0.0.1."));
        QCOMPARE(en1.at(QStringLiteral("--hote <address>")),
                 QStringLiteral("Listening address. Default: 127.0.0.1."));
    }

    // The outputs are the same bytes in both languages: files, the standard
    // output, the sweep's file. Only the language changes between the two
    // runs: the numbers of the files follow the desktop's separator, in any
    // language.
    void memesSorties_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fichier"); // compared as well, when given
        const QStringList sim{"--simulateur", "--ressource", "SIM0::TDS2012::INSTR"};
        QTest::newRow("--lire -") << sim + QStringList{"--lire", "-"} << QString();
        QTest::newRow("--lire kv3") << sim + QStringList{"--lire", "l.kv3"} << "l.kv3";
        QTest::newRow("--mesure") << sim + QStringList{"--mesure", "FREQ"} << QString();
        QTest::newRow("--identite") << sim + QStringList{"--identite"} << QString();
        QTest::newRow("--serie -")
            << sim + QStringList{"--serie", "-", "--points", "2", "--intervalle", "0"} << QString();
        QTest::newRow("--bode kv3")
            << sim + QStringList{"--bode", "b.kv3", "--generateur", "SIM0::GEN::INSTR", "--de",
                                 "100",    "--a",   "10000",        "--par-decade",     "1"}
            << "b.kv3";
    }
    void memesSorties() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fichier);
        QByteArray octets[2], fichiers[2];
        QString erreurs[2];
        for (int i = 0; i < 2; ++i) {
            if (!fichier.isEmpty()) QFile::remove(chemin(fichier));
            const TResultat r = lance(
                arguments + QStringList{QStringLiteral("--langue"),
                                        i == 0 ? QStringLiteral("fr") : QStringLiteral("en")});
            QVERIFY2(r.code == 0, qPrintable(r.erreurs));
            octets[i] = r.octets;
            erreurs[i] = r.erreurs;
            if (!fichier.isEmpty()) fichiers[i] = contenu(chemin(fichier));
        }
        QVERIFY(!octets[0].isEmpty() || !fichiers[0].isEmpty());
        QCOMPARE(octets[1], octets[0]);
        QCOMPARE(fichiers[1], fichiers[0]);
        // What goes to the standard error (the sweep's results) has the
        // same lines with the same numbers.
        QCOMPARE(erreurs[1].count(QChar('\n')), erreurs[0].count(QChar('\n')));
    }
};

QTEST_GUILESS_MAIN(TestLigneCommande)
#include "test_lignecommande.moc"
