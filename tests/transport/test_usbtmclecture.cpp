// How the USBTMC transport gathers one reply from the driver's reads, with
// a driver that gives scripted bytes: where a reply ends, the read errors,
// and the limit that stops an endless sender.

#include "transport/limitereponse.h"
#include "transport/usbtmc.h"

#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// A driver that holds one message (`message`), or an endless one, and
// gives it in reads of at most the size asked: a shorter read is its end.
struct TPiloteFactice {
    QByteArray message;
    bool sansFin = false;
    int erreur = 0;        // errno of the first read, 0 for none
    int interruptions = 0; // first reads that fail with EINTR
    int lectures = 0;
    qsizetype lu = 0;

    std::pair<qint64, int> lit(char* tampon, qint64 taille) {
        ++lectures;
        if (interruptions > 0) {
            --interruptions;
            return {-1, EINTR};
        }
        if (erreur != 0) return {-1, erreur};
        const qint64 n = sansFin ? taille : std::min<qint64>(taille, message.size() - lu);
        if (sansFin)
            std::memset(tampon, '7', static_cast<size_t>(n));
        else
            std::memcpy(tampon, message.constData() + lu, static_cast<size_t>(n));
        lu += n;
        return {n, 0};
    }
};

} // namespace

class TestUsbtmcLecture : public QObject {
    Q_OBJECT
private slots:
    void reponses_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("sansFin");
        QTest::addColumn<QByteArray>("attendu");
        QTest::addColumn<bool>("tropLongue");
        QTest::addColumn<int>("lecturesMaxi");
        const QByteArray limite = QByteArray(ReponseMaxi - 1, '7') + '\n';
        const QByteArray deTrop = QByteArray(ReponseMaxi, '7') + '\n';
        QTest::newRow("courte") << QByteArray("1.0E3\n") << false << QByteArray("1.0E3\n") << false
                                << 1;
        QTest::newRow("sans fin de ligne, lecture courte")
            << QByteArray("1,2") << false << QByteArray("1,2") << false << 1;
        QTest::newRow("à la limite") << limite << false << limite << false << 1;
        QTest::newRow("à la limite sans fin de ligne")
            << QByteArray(ReponseMaxi, '7') << false << QByteArray(ReponseMaxi, '7') << false << 2;
        QTest::newRow("un octet de trop") << deTrop << false << QByteArray() << true << 2;
        QTest::newRow("16 Mio") << QByteArray(16 << 20, '7') + '\n'
                                << false << QByteArray() << true << 2;
        QTest::newRow("sans fin") << QByteArray() << true << QByteArray() << true << 2;
    }
    void reponses() {
        QFETCH(QByteArray, message);
        QFETCH(bool, sansFin);
        QFETCH(QByteArray, attendu);
        QFETCH(bool, tropLongue);
        QFETCH(int, lecturesMaxi);
        TPiloteFactice pilote{message, sansFin};
        const TReponseUsbtmc r =
            AssembleReponseUsbtmc([&](char* t, qint64 n) { return pilote.lit(t, n); });
        QCOMPARE(r.code, 0);
        QCOMPARE(r.tropLongue, tropLongue);
        QCOMPARE(r.octets, attendu);
        QVERIFY2(pilote.lectures <= lecturesMaxi, qPrintable(QString::number(pilote.lectures)));
        // Never more than the limit read from the driver past one read.
        QVERIFY(pilote.lu <= 2 * ReponseMaxi);
    }

    // A failed read gives its errno; an interrupted one is tried again.
    void erreurs() {
        TPiloteFactice pilote{QByteArray("1\n")};
        pilote.erreur = ETIMEDOUT;
        TReponseUsbtmc r =
            AssembleReponseUsbtmc([&](char* t, qint64 n) { return pilote.lit(t, n); });
        QCOMPARE(r.code, ETIMEDOUT);
        QVERIFY(r.octets.isEmpty());

        TPiloteFactice interrompu{QByteArray("1\n")};
        interrompu.interruptions = 2;
        r = AssembleReponseUsbtmc([&](char* t, qint64 n) { return interrompu.lit(t, n); });
        QCOMPARE(r.code, 0);
        QCOMPARE(r.octets, QByteArray("1\n"));
        QCOMPARE(interrompu.lectures, 3);
    }
};

QTEST_GUILESS_MAIN(TestUsbtmcLecture)
#include "test_usbtmclecture.moc"
