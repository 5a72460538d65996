// Replies that hold a binary block travel as bytes: where such a reply ends
// whatever bytes its data hold, and a socket link that delivers it whole,
// its line ends inside the data included.

#include "data/journal.h"
#include "scope/session.h"
#include "transport/transport.h"
#include "transport/tvc.h"
#include "support/fauxscope.h"
#include "support/texteerreur.h"
#include "support/tvcscript.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A control with a session open on the fake scope's socket.
std::unique_ptr<TTvc> Ouvre(const TFauxScope& faux, int delaiMs) {
    TConfigControle config;
    config.delaiMs = delaiMs;
    config.racineSysfs = QStringLiteral("/inexistant");
    auto tvc = std::make_unique<TTvc>(config);
    tvc->Descriptor(QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(faux.port()));
    return tvc;
}

} // namespace

class TestLectureBloc : public QObject {
    Q_OBJECT
private slots:
    // Each row: the bytes received so far and where the reply ends (-1:
    // not complete yet).
    void finReponseBloc_data() {
        QTest::addColumn<QByteArray>("recu");
        QTest::addColumn<int>("fin");
        QTest::newRow("texte") << QByteArray("1.0E0\n") << 6;
        QTest::newRow("texte sans fin de ligne") << QByteArray("1.0E0") << -1;
        QTest::newRow("rien") << QByteArray() << -1;
        QTest::newRow("dièse seul") << QByteArray("#") << -1;
        QTest::newRow("chiffres incomplets") << QByteArray("#2") << -1;
        QTest::newRow("un chiffre sur deux") << QByteArray("#21") << -1;
        // Line ends inside the data are data.
        QTest::newRow("données avec LF") << QByteArray("#15ab\ncd\n") << 9;
        QTest::newRow("données coupées après un LF") << QByteArray("#15ab\n") << -1;
        QTest::newRow("données complètes, LF à venir") << QByteArray("#15ab\ncd") << -1;
        QTest::newRow("données suivies de CR LF") << QByteArray("#13abc\r\nX") << 8;
        QTest::newRow("en-tête Siglent, deux LF") << QByteArray("C1:WF DAT2,#13\n\n\n\n\n") << 18;
        QTest::newRow("en-tête avant le bloc") << QByteArray(":CURVE #14\x00\x0a\x80\xff\n", 15)
                                                << 15;
        QTest::newRow("LF avant le dièse") << QByteArray("ERR\n#13abc\n") << 4;
        QTest::newRow("bloc indéfini") << QByteArray("#0ab\x0a") << 5;
        QTest::newRow("longueur illisible") << QByteArray("#2a5xxxx\nyy\n") << 9;
        QTest::newRow("longueur nulle") << QByteArray("#10\n") << 4;
        QTest::newRow("neuf chiffres") << QByteArray("#9000000002ab\n") << 14;
        QTest::newRow("neuf chiffres, données à venir") << QByteArray("#9000000003ab\n") << -1;
    }
    void finReponseBloc() {
        QFETCH(QByteArray, recu);
        QFETCH(int, fin);
        QCOMPARE(FinReponseBloc(recu), qsizetype(fin));
    }

    // Over a socket: the block's LF, CR and high bytes arrive as they were
    // sent, the next reply after it stays whole.
    void blocSurSocket() {
        QByteArray bloc("#18");
        bloc.append("\n\r\x00\xff\x80\n\n\x7f", 8);
        bloc.append('\n');
        TFauxScope faux({bloc, QByteArrayLiteral("1.0E0\n")});
        QVERIFY(faux.port() != 0);
        const auto controle = Ouvre(faux, 2000);
        TTvc& tvc = *controle;
        tvc.WriteString(QStringLiteral("CURV?"));
        QCOMPARE(tvc.ReadBytes(), bloc);
        tvc.WriteString(QStringLiteral("CH1:SCA?"));
        QCOMPARE(tvc.ReadString(), QStringLiteral("1.0E0"));
    }

    // A block ended by two line ends (older Siglent firmware): both go
    // with it, and the next query reads its own reply.
    void blocADeuxFinsDeLigne() {
        TFauxScope faux({QByteArrayLiteral("DAT2,#13\n\n\n\n\n"), QByteArrayLiteral("5.0E-1\n")});
        QVERIFY(faux.port() != 0);
        const auto controle = Ouvre(faux, 2000);
        TTvc& tvc = *controle;
        tvc.WriteString(QStringLiteral("C1:WF? DAT2"));
        QCOMPARE(tvc.ReadBytes(), QByteArrayLiteral("DAT2,#13\n\n\n\n\n"));
        tvc.WriteString(QStringLiteral("C1:VDIV?"));
        QCOMPARE(tvc.ReadString(), QStringLiteral("5.0E-1"));
    }

    // A block followed by a padding byte after its LF (Rigol DS1000Z, as
    // captured from real units): the byte goes with the block, and the next
    // query reads its own reply.
    void blocEtOctetDeBourrage() {
        const QByteArray bloc("#9000000004\x80\x81\x7f\xff\n\0", 17);
        TFauxScope faux({bloc, QByteArrayLiteral("1.000000e+00\n")});
        QVERIFY(faux.port() != 0);
        const auto controle = Ouvre(faux, 2000);
        TTvc& tvc = *controle;
        tvc.WriteString(QStringLiteral(":WAV:DATA?"));
        QCOMPARE(tvc.ReadBytes(), bloc);
        tvc.WriteString(QStringLiteral(":CHAN1:SCAL?"));
        QCOMPARE(tvc.ReadString(), QStringLiteral("1.000000e+00"));
    }

    // A block that announces more than comes: the time-out, never a
    // shorter curve.
    void blocCoupeSurSocket() {
        // A second reply keeps the peer's connection open.
        TFauxScope faux({QByteArrayLiteral("#15ab\n"), QByteArrayLiteral("1\n")});
        QVERIFY(faux.port() != 0);
        const auto controle = Ouvre(faux, 300);
        TTvc& tvc = *controle;
        tvc.WriteString(QStringLiteral("CURV?"));
        QCOMPARE(TexteErreur([&] { tvc.ReadBytes(); }),
                 QStringLiteral("L'instrument 127.0.0.1:%1 n'a pas répondu dans le délai de 300 "
                                "ms.")
                     .arg(faux.port()));
    }

    // The session logs a binary query and the size of its reply, never its
    // bytes.
    void journalDesOctets() {
        QTemporaryDir d;
        TJournal journal(d.filePath(QStringLiteral("journal.txt")));
        TTvcScript tvc;
        tvc.octets[QStringLiteral(":WAV:DATA?")] = QByteArray("#13\x01\x0a\x02\n", 7);
        TSessionInstrument s(tvc, journal);
        QCOMPARE(s.GetOctets(QStringLiteral(":WAV:DATA?")), QByteArray("#13\x01\x0a\x02\n", 7));
        QFile f(d.filePath(QStringLiteral("journal.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lignes = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"),
                                                                          Qt::SkipEmptyParts);
        QCOMPARE(lignes.mid(lignes.size() - 2),
                 (QStringList{QStringLiteral("Command:#:WAV:DATA?#"),
                              QStringLiteral("R\xe9ponse:#7 octets#")}));
    }

    // A link that carries no scope refuses a binary read with its reason.
    void lienSansBloc() {
        struct TTexteSeul : TTransport {
            void Ecrit(const QString&) override {}
            QString Lit() override { return {}; }
            void Efface() override {}
            QVariant Attribut(quint32) const override { return {}; }
        } t;
        QCOMPARE(TexteErreur([&] { t.LitOctets(); }),
                 QStringLiteral("Ce lien ne transmet pas de courbe binaire."));
    }
};

QTEST_GUILESS_MAIN(TestLectureBloc)
#include "test_lecturebloc.moc"
