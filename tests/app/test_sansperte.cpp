// Nothing lost on the command line: the real program, as a child process on
// its simulated oscilloscope, records a series or sweeps a Bode diagram; a
// signal after a few points ends it with every point in a valid file, the
// message and 128 + the signal; a kill -9 leaves a valid file too; "-"
// streams each row as soon as it is recorded.
#include "data/texte.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// The rows of a data file and whether it is whole: a tab text is its four
// header lines and rows of numbers; a Kurvanta file announces its row
// count before them. -1 for a file that is not whole.
int PointsValides(const QByteArray& octets, bool kurvanta) {
    QStringList l = DepuisWindows1252(octets).split(QStringLiteral("\r\n"));
    if (l.isEmpty() || !l.last().isEmpty()) return -1; // cut in a line
    l.removeLast();
    qsizetype debut = 4;
    int annonce = -1;
    if (kurvanta) {
        if (l.value(0) != QStringLiteral("MONDAVEL KURVANTA WINDOWS 1.0")) return -1;
        debut = -1;
        for (qsizetype i = 0; i < l.size(); ++i)
            if (l[i].endsWith(QStringLiteral(" VALEUR VAR"))) {
                annonce = l[i].mid(1, l[i].indexOf(QChar(' ')) - 1).toInt();
                debut = i + 1;
                break;
            }
        if (debut < 0) return -1;
    } else if (l.value(0) != QStringLiteral("Ondaxi")) {
        return -1;
    }
    const QStringList lignes = l.mid(debut);
    for (const QString& ligne : lignes) {
        const QStringList v = ligne.split(kurvanta ? QChar(' ') : QChar('\t'), Qt::SkipEmptyParts);
        if (v.size() < 2) return -1;
        for (QString x : v) {
            bool ok = false;
            x.replace(QChar(','), QChar('.'));
            x.toDouble(&ok);
            if (!ok) return -1;
        }
    }
    if (kurvanta && annonce != lignes.size()) return -1;
    return static_cast<int>(lignes.size());
}

QByteArray Contenu(const QString& nom) {
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSansPerte : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;

    QString chemin(const QString& nom) const { return dossier_.filePath(nom); }
    void prepare(QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dossier_.path());
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dossier_.path() + QStringLiteral("/.config"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dossier_.path());
    }
    static QStringList arguments(const QString& mode, const QString& cible,
                                 const QString& intervalle = QStringLiteral("0.05")) {
        QStringList a{"--simulateur", "--ressource", "SIM0::TDS2012::INSTR"};
        if (mode == QLatin1String("serie"))
            return a +
                   QStringList{"--serie", cible, "--points", "5000", "--intervalle", intervalle};
        return a + QStringList{"--bode", cible, "--generateur", "SIM0::GEN::INSTR",
                               "--de",   "10",  "--a",         "100000",
                               "--par-decade", "100"};
    }

private slots:
    void initTestCase() { QVERIFY(dossier_.isValid()); }

    // A run ended by a signal once its file holds `k` points. The first
    // signal decides the exit code, whatever follows it. A signal during
    // the wait between two points of a series (30 s) ends the run with no
    // further exchange: the debug log has no command after it.
    void signal_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("fois"); // signals sent in a row
        QTest::addColumn<int>("puis"); // another signal right after them, 0: none
        QTest::addColumn<bool>("pendantLAttente");
        for (const char* mode : {"serie", "bode"}) {
            const QString f = QString::fromLatin1(mode) +
                              (qstrcmp(mode, "serie") == 0 ? QStringLiteral(".txt")
                                                           : QStringLiteral(".kv3"));
            QTest::addRow("%s, SIGINT", mode) << mode << f << int(SIGINT) << 1 << 0 << false;
            QTest::addRow("%s, SIGTERM", mode) << mode << f << int(SIGTERM) << 1 << 0 << false;
            QTest::addRow("%s, SIGHUP", mode) << mode << f << int(SIGHUP) << 1 << 0 << false;
            QTest::addRow("%s, deux SIGINT", mode) << mode << f << int(SIGINT) << 2 << 0 << false;
            QTest::addRow("%s, SIGINT puis SIGTERM", mode)
                << mode << f << int(SIGINT) << 1 << int(SIGTERM) << false;
            QTest::addRow("%s, SIGKILL", mode) << mode << f << int(SIGKILL) << 1 << 0 << false;
        }
        QTest::newRow("serie, SIGINT pendant l'attente")
            << "serie"
            << "serie.txt" << int(SIGINT) << 1 << 0 << true;
    }
    void signal() {
        QFETCH(QString, mode);
        QFETCH(QString, fichier);
        QFETCH(int, signal);
        QFETCH(int, fois);
        QFETCH(int, puis);
        QFETCH(bool, pendantLAttente);
        const QString cible = chemin(fichier);
        QFile::remove(cible);
        const QString journal = chemin(QStringLiteral("journal.txt"));
        QFile::remove(journal);
        const bool kurvanta = fichier.endsWith(QLatin1String(".kv3"));
        const int k = pendantLAttente ? 1 : 3;
        QProcess p;
        prepare(p);
        const QString intervalle = pendantLAttente ? QStringLiteral("30") : QStringLiteral("0.05");
        p.start(QStringLiteral(ONDAXIS_PROGRAMME),
                arguments(mode, cible, intervalle) + QStringList{"--journal", journal});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(PointsValides(Contenu(cible), kurvanta) >= k, 60000);
        // The first point is written: the series waits 30 s for the next.
        const QByteArray avant = Contenu(journal);
        QVERIFY(avant.contains("Command:#"));
        for (int i = 0; i < fois; ++i)
            ::kill(static_cast<pid_t>(p.processId()), signal);
        if (puis != 0) ::kill(static_cast<pid_t>(p.processId()), puis);
        QVERIFY(p.waitForFinished(60000));
        if (pendantLAttente) {
            const QByteArray tout = Contenu(journal);
            QVERIFY(tout.startsWith(avant));
            QVERIFY2(!tout.mid(avant.size()).contains("Command:#"),
                     tout.mid(avant.size()).constData());
        }
        const int points = PointsValides(Contenu(cible), kurvanta);
        QVERIFY2(points >= k, qPrintable(QString::number(points)));
        const QString erreurs = QString::fromUtf8(p.readAllStandardError());
        if (signal == SIGKILL) {
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            return;
        }
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + signal);
        const QString debut = mode == QLatin1String("serie") ? QStringLiteral("Série interrompue")
                                                             : QStringLiteral("Balayage interrompu");
        QCOMPARE(erreurs.trimmed().split(QChar('\n')).last(),
                 QStringLiteral("ondaxis : %1 après %2 point(s), écrits dans %3")
                     .arg(debut)
                     .arg(points)
                     .arg(cible));
    }

    // "-": the header, then each row as soon as its point is recorded,
    // before the next cycle starts.
    void flux() {
        QProcess p;
        prepare(p);
        p.start(QStringLiteral(ONDAXIS_PROGRAMME),
                {"--simulateur", "--ressource", "SIM0::TDS2012::INSTR", "--serie", "-", "--points",
                 "3", "--intervalle", "3"});
        QVERIFY(p.waitForStarted());
        QByteArray lu;
        const auto lignes = [&] {
            lu += p.readAllStandardOutput();
            return lu.count("\r\n");
        };
        // The header and the first row while the second cycle waits.
        QTRY_VERIFY_WITH_TIMEOUT(lignes() >= 5, 20000);
        QCOMPARE(lignes(), 5);
        QCOMPARE(p.state(), QProcess::Running);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(lignes(), 7);
        QCOMPARE(PointsValides(lu, false), 3);
    }

    // A swept diagram on the standard output holds the bytes of the tab
    // text written to a file by the same sweep.
    void fluxBode() {
        QStringList a{"--simulateur", "--ressource", "SIM0::TDS2012::INSTR", "--generateur",
                      "SIM0::GEN::INSTR", "--de", "100", "--a", "10000", "--par-decade", "2",
                      "--bode"};
        QProcess fichier;
        prepare(fichier);
        fichier.start(QStringLiteral(ONDAXIS_PROGRAMME), a + QStringList{chemin("bode.txt")});
        QVERIFY(fichier.waitForFinished(60000));
        QCOMPARE(fichier.exitCode(), 0);
        QProcess flux;
        prepare(flux);
        flux.start(QStringLiteral(ONDAXIS_PROGRAMME), a + QStringList{"-"});
        QVERIFY(flux.waitForFinished(60000));
        QCOMPARE(flux.exitCode(), 0);
        const QByteArray octets = flux.readAllStandardOutput();
        QCOMPARE(PointsValides(octets, false), 5);
        QCOMPARE(octets, Contenu(chemin("bode.txt")));
    }
};

QTEST_GUILESS_MAIN(TestSansPerte)
#include "test_sansperte.moc"
