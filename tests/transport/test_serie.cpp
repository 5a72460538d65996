// The serial transport (ASRL<path>::INSTR) against a pseudo-terminal that
// plays the device: the bytes of a command, the replies read up to their
// line end, the time-out, a late reply thrown away, the bound on a reply's
// size, the baud rate set on the port, and the ports listed by the search.

#include "data/erreurs.h"
#include "transport/limitereponse.h"
#include "transport/transport.h"
#include "transport/tvc.h"
#include "support/texteerreur.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal: the test holds the device's side (maitre), the
// transport opens `chemin`.
class TTerminal {
public:
    TTerminal() {
        maitre = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (maitre < 0 || ::grantpt(maitre) != 0 || ::unlockpt(maitre) != 0) return;
        char nom[256];
        if (::ptsname_r(maitre, nom, sizeof nom) != 0) return;
        chemin = QString::fromLocal8Bit(nom);
        // Raw from the start, so that nothing is echoed before the
        // transport sets the port up; kept open so the terminal stays.
        esclave_ = ::open(nom, O_RDWR | O_NOCTTY);
        termios t{};
        ::tcgetattr(esclave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(esclave_, TCSANOW, &t);
    }
    ~TTerminal() {
        if (esclave_ >= 0) ::close(esclave_);
        if (maitre >= 0) ::close(maitre);
    }
    bool pret() const { return !chemin.isEmpty() && esclave_ >= 0; }
    QString ressource() const { return QStringLiteral("ASRL%1::INSTR").arg(chemin); }
    // What the device received within `ms`.
    QByteArray recu(int ms = 500) {
        QByteArray octets;
        QElapsedTimer montre;
        montre.start();
        while (montre.elapsed() < ms) {
            pollfd p{maitre, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                if (octets.endsWith('\n')) break;
                continue;
            }
            char tampon[256];
            const ssize_t n = ::read(maitre, tampon, sizeof tampon);
            if (n > 0) octets.append(tampon, n);
        }
        return octets;
    }
    void envoie(const QByteArray& octets) {
        qsizetype fait = 0;
        while (fait < octets.size()) {
            const ssize_t n = ::write(maitre, octets.constData() + fait, octets.size() - fait);
            if (n < 0 && errno != EINTR && errno != EAGAIN) return;
            if (n > 0) fait += n;
        }
    }
    // The baud rate the port is set to.
    speed_t vitesse() const {
        termios t{};
        ::tcgetattr(esclave_, &t);
        return ::cfgetospeed(&t);
    }
    // Whether the port is set to two stop bits.
    bool deuxBitsArret() const {
        termios t{};
        ::tcgetattr(esclave_, &t);
        return (t.c_cflag & CSTOPB) != 0;
    }

    int maitre = -1;
    QString chemin;

private:
    int esclave_ = -1;
};

} // namespace

class TestSerie : public QObject {
    Q_OBJECT
private:
    QTemporaryDir vide_;

    TConfigControle config(int delaiMs = 300) const {
        TConfigControle c;
        c.racineSysfs = vide_.path();
        c.racineDev = vide_.path();
        c.delaiMs = delaiMs;
        return c;
    }

private slots:
    // A command goes out with its LF; the reply is read up to its LF, a CR
    // before it dropped.
    void echange_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<QString>("lu");
        QTest::newRow("ligne LF") << QByteArray("FY6900-60M\n") << "FY6900-60M";
        QTest::newRow("ligne CR LF") << QByteArray(":r00=60.\r\n") << ":r00=60.";
        QTest::newRow("ligne vide") << QByteArray("\n") << "";
        QTest::newRow("CR au milieu") << QByteArray("a\rb\n") << "a\rb";
        QTest::newRow("deux lignes : la première")
            << QByteArray("1000.000000\n\n") << "1000.000000";
    }
    void echange() {
        QFETCH(QByteArray, reponse);
        QFETCH(QString, lu);
        TTerminal t;
        QVERIFY(t.pret());
        TTvc tvc(config());
        tvc.Descriptor(t.ressource());
        tvc.WriteString(QStringLiteral(":r00=0.\r"));
        QCOMPARE(t.recu(), QByteArray(":r00=0.\r\n"));
        t.envoie(reponse);
        QCOMPARE(tvc.ReadString(), lu);
    }

    // No reply: the read fails after the time-out; a reply that comes too
    // late is thrown away before the next command.
    void delaiEtReponseTardive() {
        TTerminal t;
        QVERIFY(t.pret());
        TTvc tvc(config(200));
        tvc.Descriptor(t.ressource());
        tvc.WriteString(QStringLiteral("UMO"));
        QElapsedTimer montre;
        montre.start();
        QCOMPARE(TexteErreur([&] { tvc.ReadString(); }),
                 QStringLiteral("L'instrument du port série %1 n'a pas répondu dans le délai de "
                                "200 ms.")
                     .arg(t.chemin));
        QVERIFY(montre.elapsed() >= 190);
        t.envoie("FY6900-60M\n"); // late
        QTest::qWait(50);
        QCOMPARE(t.recu(), QByteArray("UMO\n"));
        tvc.WriteString(QStringLiteral("RMF"));
        QCOMPARE(t.recu(), QByteArray("RMF\n"));
        t.envoie("1000.000000\n");
        QCOMPARE(tvc.ReadString(), QStringLiteral("1000.000000"));
    }

    // A reply of ReponseMaxi bytes with its LF is read; one more byte
    // before the LF is too long.
    void reponseTropLongue_data() {
        QTest::addColumn<int>("longueur"); // bytes before the LF
        QTest::addColumn<bool>("lue");
        QTest::newRow("à la limite") << int(ReponseMaxi - 1) << true;
        QTest::newRow("un octet de trop") << int(ReponseMaxi) << false;
    }
    void reponseTropLongue() {
        QFETCH(int, longueur);
        QFETCH(bool, lue);
        TTerminal t;
        QVERIFY(t.pret());
        TTvc tvc(config(3000));
        tvc.Descriptor(t.ressource());
        tvc.WriteString(QStringLiteral("RMF"));
        QCOMPARE(t.recu(), QByteArray("RMF\n"));
        // The terminal holds less than a reply: the device writes while
        // the transport reads.
        std::thread ecrivain([&] { t.envoie(QByteArray(longueur, 'A') + '\n'); });
        QString texte;
        const QString erreur = TexteErreur([&] { texte = tvc.ReadString(); });
        ecrivain.join();
        if (lue) {
            QCOMPARE(erreur, QStringLiteral("<pas d'erreur>"));
            QCOMPARE(texte.size(), longueur);
        } else {
            QCOMPARE(erreur, MessageReponseTropLongue(t.chemin));
        }
    }

    // The port opens at the configured rate; the baud rate attribute sets
    // the port itself; a rate the port refuses says so.
    void vitesse() {
        TTerminal t;
        QVERIFY(t.pret());
        TConfigControle c = config();
        c.vitesseSerie = 19200;
        TTvc tvc(c);
        tvc.Descriptor(t.ressource());
        QCOMPARE(tvc.Get_Attribute(VI_ATTR_ASRL_BAUD).toInt(), 19200);
        QCOMPARE(t.vitesse(), speed_t(B19200));
        tvc.Set_Attribute(VI_ATTR_ASRL_BAUD, 115200);
        QCOMPARE(tvc.Get_Attribute(VI_ATTR_ASRL_BAUD).toInt(), 115200);
        QCOMPARE(t.vitesse(), speed_t(B115200));
        QCOMPARE(TexteErreur([&] { tvc.Set_Attribute(VI_ATTR_ASRL_BAUD, 0); }),
                 QStringLiteral("Vitesse refusée par le port série %1 : 0 bauds.").arg(t.chemin));
        QCOMPARE(tvc.Get_Attribute(VI_ATTR_RSRC_MANF_NAME).toString(),
                 QStringLiteral("Ondaxis port série (Qt Serial Port)"));
        QCOMPARE(
            TexteErreur([&] { tvc.Set_Attribute(0x3FFF0018u, 10); }),
            QStringLiteral("Attribut VISA non modifiable sur %1 : 0x3FFF0018").arg(t.ressource()));
    }

    // The port opens with one stop bit; the stop bits attribute gives it
    // two (VISA's 20) or one (10), and refuses any other value.
    void bitsDArret_data() {
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<bool>("deux");
        QTest::addColumn<QString>("message"); // %1: the port's path
        QTest::newRow("deux") << QVariant(VI_ASRL_STOP_TWO) << true << QString();
        QTest::newRow("un") << QVariant(VI_ASRL_STOP_ONE) << false << QString();
        QTest::newRow("un et demi")
            << QVariant(15) << false << "Bits d'arrêt refusés par le port série %1 : 15.";
        QTest::newRow("pas un nombre") << QVariant(QStringLiteral("deux")) << false
                                       << "Bits d'arrêt refusés par le port série %1 : deux.";
    }
    void bitsDArret() {
        QFETCH(QVariant, valeur);
        QFETCH(bool, deux);
        QFETCH(QString, message);
        TTerminal t;
        QVERIFY(t.pret());
        TTvc tvc(config());
        tvc.Descriptor(t.ressource());
        QCOMPARE(tvc.Get_Attribute(VI_ATTR_ASRL_STOP_BITS).toInt(), VI_ASRL_STOP_ONE);
        QVERIFY(!t.deuxBitsArret());
        QCOMPARE(TexteErreur([&] { tvc.Set_Attribute(VI_ATTR_ASRL_STOP_BITS, valeur); }),
                 message.isEmpty() ? QStringLiteral("<pas d'erreur>") : message.arg(t.chemin));
        QCOMPARE(tvc.Get_Attribute(VI_ATTR_ASRL_STOP_BITS).toInt(),
                 deux ? VI_ASRL_STOP_TWO : VI_ASRL_STOP_ONE);
        QCOMPARE(t.deuxBitsArret(), deux);
    }

    // A port that is not there.
    void portAbsent() {
        TTvc tvc(config());
        const QString chemin = vide_.filePath(QStringLiteral("ttyUSB7"));
        QCOMPARE(TexteErreur([&] { tvc.Descriptor("ASRL" + chemin + "::INSTR"); }),
                 QStringLiteral("Port série %1 absent : vérifiez que le générateur est branché "
                                "et allumé, puis relancez la recherche.")
                     .arg(chemin));
        QVERIFY(!tvc.ouvert());
    }

    // The search lists the USB serial adapters of the device folder, in
    // natural order, after the socket resources; other terminals are not
    // listed.
    void recherche() {
        QTemporaryDir dev;
        for (const char* nom : {"ttyUSB10", "ttyS0", "ttyACM0", "ttyUSB2", "tty1", "usbtmc0"}) {
            QFile f(dev.filePath(QLatin1String(nom)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        TConfigControle c = config();
        c.racineDev = dev.path();
        c.ressourcesSocket = QStringList{"TCPIP0::10.0.0.5::4000::SOCKET"};
        TTvc tvc(c);
        QStringList textes;
        for (const QVariant& v : tvc.FindList().toList())
            textes << v.toString();
        const QString d = dev.path();
        QCOMPARE(textes,
                 (QStringList{"TCPIP0::10.0.0.5::4000::SOCKET", "ASRL" + d + "/ttyACM0::INSTR",
                              "ASRL" + d + "/ttyUSB2::INSTR", "ASRL" + d + "/ttyUSB10::INSTR"}));
    }

    // Attributes of a link that has none to set, and of no session.
    void attributNonModifiable() {
        TTvc tvc(config());
        QCOMPARE(TexteErreur([&] { tvc.Set_Attribute(VI_ATTR_ASRL_BAUD, 9600); }),
                 QStringLiteral("Aucune session ouverte avec un oscilloscope : connectez-le "
                                "d'abord."));
    }
};

QTEST_GUILESS_MAIN(TestSerie)
#include "test_serie.moc"
