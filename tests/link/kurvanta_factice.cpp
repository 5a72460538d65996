// A stand-in for the analysis program Kurvanta, for the tests only. It speaks
// the link protocol from its description alone (none of the program's link
// code), holds the semaphore that marks its run, serves "Kurvanta" /
// "ServeurDDE", and writes every event to a journal, one line each:
//
//   DEMARRAGE <pid>            started
//   PRET | SANS SERVICE        serving, or holding the semaphore only
//   OCCUPE                     another copy serves already: this one ends
//   CONNEXION <topic> ACCEPTEE|REFUSEE
//   AVIS <item> ACCEPTE|REFUSE
//   MACRO <text> ACCEPTEE|REFUSEE   (CR and LF written as \r and \n)
//   PRESSE-PAPIERS <text>      what the clipboard held on a CLIP| macro
//   DECONNEXION
//   FIN
//
// Options, on the command line or, when it is started without arguments,
// in the environment (KURVANTA_FACTICE_JOURNAL, _SEMAPHORE, _MODE):
//   --journal <file>     the journal
//   --semaphore <name>   POSIX semaphore held while it runs (created, removed at the end)
//   --mode <mode>        normal | refuse-connexion | refuse-macros | sans-service
//   --duree <ms>         ends by itself after this time (default 120000)
// The macro QUITTE ends it.

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <csignal>
#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

namespace {

QString journal;
int tube[2] = {-1, -1};

void Note(const QString& ligne) {
    QFile f(journal);
    if (!f.open(QIODevice::Append)) return;
    f.write(ligne.toUtf8() + '\n');
}

QString Echappe(QString t) {
    t.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    t.replace(QLatin1String("\r"), QLatin1String("\\r"));
    t.replace(QLatin1String("\n"), QLatin1String("\\n"));
    t.replace(QLatin1String("\t"), QLatin1String("\\t"));
    return t;
}

QByteArray Trame(char type, const QByteArray& charge = {}) {
    QByteArray r(1, type);
    char n[4];
    qToBigEndian(static_cast<quint32>(charge.size()), n);
    r.append(n, 4);
    return r + charge;
}

// Windows-1252 up to the first NUL; only the printable Latin range matters here.
QString Texte1252(const QByteArray& b) {
    const qsizetype fin = b.indexOf('\0');
    return QString::fromLatin1(fin < 0 ? b : b.left(fin));
}

void SurSignal(int) {
    const char c = 'q';
    [[maybe_unused]] const auto n = ::write(tube[1], &c, 1);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString semaphore = qEnvironmentVariable("KURVANTA_FACTICE_SEMAPHORE");
    QString mode = qEnvironmentVariable("KURVANTA_FACTICE_MODE", QStringLiteral("normal"));
    journal = qEnvironmentVariable("KURVANTA_FACTICE_JOURNAL");
    int duree = 120000;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QString& o = args.at(i);
        const QString& v = args.at(i + 1);
        if (o == QLatin1String("--journal"))
            journal = v;
        else if (o == QLatin1String("--semaphore"))
            semaphore = v;
        else if (o == QLatin1String("--mode"))
            mode = v;
        else if (o == QLatin1String("--duree"))
            duree = v.toInt();
    }
    Note(QStringLiteral("DEMARRAGE %1").arg(getpid()));

    // The service's socket, as described: runtime folder, name in lower case.
    const QString chemin = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                           QStringLiteral("/kurvanta.dde");
    QLocalServer serveur;
    serveur.setSocketOptions(QLocalServer::UserAccessOption);
    if (mode != QLatin1String("sans-service")) {
        // One copy serves; a later one leaves it alone.
        QLocalSocket essai;
        essai.connectToServer(chemin);
        if (essai.waitForConnected(500)) {
            Note(QStringLiteral("OCCUPE"));
            return 0;
        }
        QLocalServer::removeServer(chemin);
        if (!serveur.listen(chemin)) {
            Note(QStringLiteral("ECHEC ECOUTE"));
            return 1;
        }
    }

    sem_t* sem = SEM_FAILED;
    const QByteArray nomSem = semaphore.toLocal8Bit();
    if (!semaphore.isEmpty()) sem = sem_open(nomSem.constData(), O_CREAT, 0600, 0);

    if (::pipe(tube) == 0) {
        std::signal(SIGTERM, SurSignal);
        std::signal(SIGINT, SurSignal);
    }
    QSocketNotifier fin(tube[0], QSocketNotifier::Read);
    QObject::connect(&fin, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    QTimer::singleShot(duree, &app, &QCoreApplication::quit);

    QObject::connect(&serveur, &QLocalServer::newConnection, &app, [&] {
        while (QLocalSocket* s = serveur.nextPendingConnection()) {
            auto* tampon = new QByteArray;
            auto* connecte = new bool(false);
            const auto lit = [s, tampon, connecte, &mode, &app] {
                tampon->append(s->readAll());
                while (tampon->size() >= 5) {
                    const quint32 n = qFromBigEndian<quint32>(tampon->constData() + 1);
                    if (tampon->size() < 5 + static_cast<qsizetype>(n)) break;
                    const char type = tampon->at(0);
                    const QByteArray charge = tampon->mid(5, n);
                    tampon->remove(0, 5 + n);
                    if (type == 'C') {
                        const QString sujet = QString::fromUtf8(charge);
                        const bool ok =
                            mode != QLatin1String("refuse-connexion") &&
                            sujet.compare(QLatin1String("ServeurDDE"), Qt::CaseInsensitive) == 0;
                        Note(QStringLiteral("CONNEXION %1 %2")
                                 .arg(sujet, ok ? "ACCEPTEE" : "REFUSEE"));
                        s->write(Trame(ok ? 'A' : 'N'));
                        *connecte = ok;
                        if (!ok) s->disconnectFromServer();
                    } else if (type == 'V') {
                        Note(QStringLiteral("AVIS %1 ACCEPTE").arg(QString::fromUtf8(charge)));
                        s->write(Trame(*connecte ? 'A' : 'N'));
                    } else if (type == 'X') {
                        const QString macro = Texte1252(charge);
                        const bool ok = *connecte && mode != QLatin1String("refuse-macros");
                        Note(QStringLiteral("MACRO %1 %2")
                                 .arg(Echappe(macro), ok ? "ACCEPTEE" : "REFUSEE"));
                        if (ok && macro.startsWith(QLatin1String("CLIP|")))
                            Note(QStringLiteral("PRESSE-PAPIERS ") +
                                 Echappe(QGuiApplication::clipboard()->text()));
                        s->write(Trame(ok ? 'A' : 'N'));
                        if (ok && macro == QLatin1String("QUITTE")) {
                            s->flush();
                            QTimer::singleShot(0, &app, &QCoreApplication::quit);
                        }
                    }
                }
            };
            QObject::connect(s, &QLocalSocket::readyRead, s, lit);
            QObject::connect(s, &QLocalSocket::disconnected, s, [s, tampon, connecte, lit] {
                lit(); // what arrived just before the close
                Note(QStringLiteral("DECONNEXION"));
                delete tampon;
                delete connecte;
                s->deleteLater();
            });
        }
    });

    Note(mode == QLatin1String("sans-service") ? QStringLiteral("SANS SERVICE")
                                               : QStringLiteral("PRET"));
    const int code = app.exec();
    serveur.close();
    if (sem != SEM_FAILED) {
        sem_close(sem);
        sem_unlink(nomSem.constData());
    }
    Note(QStringLiteral("FIN"));
    return code;
}
