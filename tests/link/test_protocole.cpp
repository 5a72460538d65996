// The link protocol: frames cut from any stream of pieces, the macro
// encoding, the socket of a service, and a client and a server talking
// through a real local socket.
#include "transport/attente.h"
#include "link/clientlien.h"
#include "link/protocole.h"
#include "link/serveurlien.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QtEndian>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

using namespace lien;

namespace {

// The runtime folder of a test is made by the build; the link wants it private.
void DossierPrive() {
    const QByteArray d = qgetenv("XDG_RUNTIME_DIR");
    if (!d.isEmpty())
        QFile::setPermissions(QString::fromLocal8Bit(d),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestProtocole : public QObject {
    Q_OBJECT

    // What the server's handler saw.
    QList<QStringList> recues_;
    std::unique_ptr<TServeurLien> serveur_;
    // Macros handled, for the floods (their lines are not kept).
    int traitees_ = 0;

    void serveurCompteur() {
        serveur_ = std::make_unique<TServeurLien>();
        serveur_->AjouteSujet(QStringLiteral("ServeurDDE"),
                              [this](const QStringList&) { ++traitees_; });
        QVERIFY(serveur_->Ecoute(QStringLiteral("Essai")));
    }
    // Reads the client's answers until `n` acknowledgements came (at most 60 s).
    static int accuses(QLocalSocket& s, TLecteurTrames& l, int n) {
        int recus = 0;
        AttendJusqua(
            [&] {
                l.Ajoute(s.readAll());
                while (auto m = l.Suivant())
                    recus += m->type == TTrame::Accuse ? 1 : 0;
                return recus >= n;
            },
            60000);
        return recus;
    }

    void nouveauServeur(const QString& service = QStringLiteral("Essai")) {
        serveur_ = std::make_unique<TServeurLien>();
        serveur_->AjouteSujet(QStringLiteral("ServeurDDE"),
                              [this](const QStringList& l) { recues_.append(l); });
        QVERIFY(serveur_->Ecoute(service));
    }
    static void client(TClientLien& c, const QString& sujet = QStringLiteral("ServeurDDE")) {
        c.DdeService = QStringLiteral("Essai");
        c.DdeTopic = sujet;
        c.DdeItem = QStringLiteral("ServeurItem");
        c.Lanceur = [](const QString&) { return false; };
    }

private slots:
    void initTestCase() { DossierPrive(); }
    void init() {
        recues_.clear();
        traitees_ = 0;
        serveur_.reset();
    }
    void cleanup() { serveur_.reset(); }

    void trames_data() {
        QTest::addColumn<int>("morceau");
        QTest::newRow("d'un bloc") << 1000;
        QTest::newRow("octet par octet") << 1;
        QTest::newRow("par trois") << 3;
    }
    void trames() {
        QFETCH(int, morceau);
        const QByteArray flux =
            CodeTrame(TTrame::Connexion, "ServeurDDE") + CodeTrame(TTrame::Accuse) +
            CodeTrame(TTrame::Execution, CodeMacro(QStringLiteral("CLIP|LOAD")));
        TLecteurTrames l;
        QList<TMessage> lus;
        for (qsizetype i = 0; i < flux.size(); i += morceau) {
            l.Ajoute(flux.mid(i, morceau));
            while (auto m = l.Suivant())
                lus.append(*m);
        }
        QCOMPARE(lus.size(), 3);
        QCOMPARE(lus[0].type, TTrame::Connexion);
        QCOMPARE(lus[0].charge, QByteArray("ServeurDDE"));
        QCOMPARE(lus[1].type, TTrame::Accuse);
        QVERIFY(lus[1].charge.isEmpty());
        QCOMPARE(lus[2].charge, QByteArray("CLIP|LOAD\0", 10));
        QVERIFY(!l.Invalide());
    }

    void entetes() {
        // As documented: kind, big-endian length, payload.
        QCOMPARE(CodeTrame(TTrame::Execution, CodeMacro(QStringLiteral("CLIP|LOAD"))),
                 QByteArray::fromHex("580000000a434c49507c4c4f414400"));
    }

    void tramesInvalides_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("type inconnu") << QByteArray::fromHex("5a00000000");
        QTest::newRow("trop longue") << QByteArray::fromHex("5800100001") + QByteArray(16, 'x');
    }
    void tramesInvalides() {
        QFETCH(QByteArray, octets);
        TLecteurTrames l;
        l.Ajoute(octets + CodeTrame(TTrame::Accuse));
        QVERIFY(!l.Suivant());
        QVERIFY(l.Invalide());
        l.Ajoute(CodeTrame(TTrame::Accuse));
        QVERIFY(!l.Suivant());
    }

    // The longest payload is read; one byte more makes the stream invalid.
    void limiteDeLongueur_data() {
        QTest::addColumn<quint32>("longueur");
        QTest::addColumn<bool>("lue");
        QTest::newRow("à la limite") << TailleMaxCharge << true;
        QTest::newRow("un octet de trop") << TailleMaxCharge + 1 << false;
    }
    void limiteDeLongueur() {
        QFETCH(quint32, longueur);
        QFETCH(bool, lue);
        QByteArray octets(TailleEntete, '\0');
        octets[0] = static_cast<char>(TTrame::Execution);
        qToBigEndian<quint32>(longueur, octets.data() + 1);
        octets += QByteArray(static_cast<qsizetype>(longueur), 'A');
        TLecteurTrames l;
        l.Ajoute(octets + CodeTrame(TTrame::Accuse));
        const std::optional<TMessage> m = l.Suivant();
        QCOMPARE(m.has_value(), lue);
        QCOMPARE(l.Invalide(), !lue);
        if (!lue) return;
        QCOMPARE(m->charge.size(), qsizetype(TailleMaxCharge));
        QCOMPARE(l.Suivant()->type, TTrame::Accuse);
    }

    void macros() {
        const QString texte = QStringLiteral("FILE|LOAD(/home/é/µ…)");
        const QByteArray code = CodeMacro(texte);
        QCOMPARE(code.back(), '\0');
        QCOMPARE(code.count('\0'), 1);
        QVERIFY(code.contains("\xE9/\xB5\x85)"));
        QCOMPARE(DecodeMacro(code), texte);
        QCOMPARE(DecodeMacro(QByteArray("FOCUS\0PRINT", 11)), QStringLiteral("FOCUS"));
        QCOMPARE(DecodeMacro("FOCUS"), QStringLiteral("FOCUS"));
    }

    void lignes_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("vide") << "" << QStringList{};
        QTest::newRow("une") << "FOCUS" << QStringList{"FOCUS"};
        QTest::newRow("CR LF") << "FOCUS\r\nPRINT" << QStringList{"FOCUS", "PRINT"};
        QTest::newRow("CR et LF") << "A\rB\nC" << QStringList{"A", "B", "C"};
        QTest::newRow("fin de ligne finale") << "A\r\n" << QStringList{"A"};
        QTest::newRow("ligne vide") << "\r\n" << QStringList{""};
        QTest::newRow("lignes vides") << "A\n\nB" << QStringList{"A", "", "B"};
    }
    void lignes() {
        QFETCH(QString, texte);
        QFETCH(QStringList, lignes);
        QCOMPARE(LignesMacro(texte), lignes);
    }

    void noms() {
        const QString dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QCOMPARE(CheminService(QStringLiteral("Kurvanta")),
                 dossier + QStringLiteral("/kurvanta.dde"));
        QCOMPARE(CheminService(QStringLiteral("a/B")), dossier + QStringLiteral("/a_b.dde"));
        QVERIFY(MemeNom(QStringLiteral("serveurdde"), QStringLiteral("ServeurDDE")));
        QVERIFY(!MemeNom(QStringLiteral(" FOCUS"), QStringLiteral("FOCUS")));
        QVERIFY(!MemeNom(QStringLiteral("FOCUSS"), QStringLiteral("FOCUS")));
    }

    // A conversation: topic without regard to case, advise refused but the
    // link open, macros acknowledged and handed over as lines.
    void conversation() {
        nouveauServeur();
        QCOMPARE(QFileInfo(CheminService(QStringLiteral("Essai"))).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions{});
        TClientLien c;
        client(c, QStringLiteral("serveurDDE"));
        QVERIFY(c.OpenLink());
        QVERIFY(c.Connecte());
        QVERIFY(!c.AvisAccepte());
        QVERIFY(c.ExecuteMacro(QStringLiteral("FOCUS\r\nPRINT"), true));
        QVERIFY(c.ExecuteMacro(QString(), true));
        QCOMPARE(recues_, (QList<QStringList>{{"FOCUS", "PRINT"}, {}}));
        c.CloseLink();
        QVERIFY(!c.Connecte());
        QVERIFY(!c.ExecuteMacro(QStringLiteral("FOCUS")));
    }

    void sujetInconnuRefuse() {
        nouveauServeur();
        TClientLien c;
        client(c, QStringLiteral("Autre"));
        QVERIFY(!c.OpenLink());
        QVERIFY(!c.Connecte());
    }

    // A handler that fails still acknowledges; nothing reaches the client.
    void gestionnaireEnErreur() {
        serveur_ = std::make_unique<TServeurLien>();
        serveur_->AjouteSujet(QStringLiteral("ServeurDDE"),
                              [](const QStringList&) { throw std::runtime_error("panne"); });
        QVERIFY(serveur_->Ecoute(QStringLiteral("Essai")));
        TClientLien c;
        client(c);
        QVERIFY(c.OpenLink());
        QVERIFY(c.ExecuteMacro(QStringLiteral("FOCUS"), true));
        QVERIFY(c.ExecuteMacro(QStringLiteral("FOCUS"), true));
    }

    // A client that closes right after writing: the macro is still handled.
    void fermetureAussitot() {
        nouveauServeur();
        TClientLien c;
        client(c);
        QVERIFY(c.OpenLink());
        QVERIFY(c.ExecuteMacro(QStringLiteral("CLIP|ADD")));
        c.CloseLink();
        QTRY_COMPARE(recues_, (QList<QStringList>{{"CLIP|ADD"}}));
    }

    // Requests before the topic, and frames sent piece by piece.
    void clientBrut() {
        nouveauServeur();
        QLocalSocket s;
        s.connectToServer(CheminService(QStringLiteral("Essai")));
        QVERIFY(s.waitForConnected(1000));
        TLecteurTrames l;
        // The kind of the next answer; 0 when none comes.
        const auto reponse = [&]() -> int {
            std::optional<TMessage> r;
            AttendJusqua(
                [&] {
                    l.Ajoute(s.readAll());
                    r = l.Suivant();
                    return r.has_value();
                },
                5000);
            return r ? static_cast<int>(r->type) : 0;
        };
        s.write(CodeTrame(TTrame::Execution, CodeMacro(QStringLiteral("FOCUS"))));
        QCOMPARE(reponse(), int(TTrame::Refus));
        const QByteArray connexion = CodeTrame(TTrame::Connexion, "ServeurDDE");
        for (const char o : connexion) {
            s.write(&o, 1);
            s.flush();
            AttendSansSaisie(2);
        }
        QCOMPARE(reponse(), int(TTrame::Accuse));
        s.write(CodeTrame(TTrame::Execution, CodeMacro(QStringLiteral("A"))) +
                CodeTrame(TTrame::Execution, CodeMacro(QStringLiteral("B"))));
        QCOMPARE(reponse(), int(TTrame::Accuse));
        QCOMPARE(reponse(), int(TTrame::Accuse));
        QCOMPARE(recues_, (QList<QStringList>{{"A"}, {"B"}}));
        // A broken frame ends the conversation.
        s.write(QByteArray::fromHex("5a00000000"));
        QTRY_COMPARE(s.state(), QLocalSocket::UnconnectedState);
    }

    // Suspended, the server keeps requests waiting and handles them once
    // resumed, from the event loop.
    void suspension() {
        nouveauServeur();
        TClientLien c;
        client(c);
        QVERIFY(c.OpenLink());
        serveur_->Suspend();
        serveur_->Suspend();
        QVERIFY(c.ExecuteMacro(QStringLiteral("FOCUS")));
        AttendSansSaisie(50);
        serveur_->Reprend();
        AttendSansSaisie(50);
        QVERIFY(recues_.isEmpty());
        serveur_->Reprend();
        QVERIFY(recues_.isEmpty());
        QTRY_COMPARE(recues_.size(), 1);
    }

    // A client that floods macros and never reads the replies: once its
    // replies pile up the server stops reading it (the system then holds the
    // client back), so what the server keeps stays bounded. Every macro is
    // handled once the client reads; a client that leaves instead takes all
    // it held with it.
    void clientQuiNeLitPas_data() {
        QTest::addColumn<bool>("part");
        QTest::newRow("le client lit ensuite") << false;
        QTest::newRow("le client part") << true;
    }
    void clientQuiNeLitPas() {
        QFETCH(bool, part);
        serveurCompteur();
        QLocalSocket s;
        s.setReadBufferSize(1); // the client takes almost nothing from the system
        s.connectToServer(CheminService(QStringLiteral("Essai")));
        QVERIFY(s.waitForConnected(1000));
        constexpr int n = 200000;
        const QByteArray x = CodeTrame(TTrame::Execution, CodeMacro(QStringLiteral("FOCUS")));
        QByteArray flot = CodeTrame(TTrame::Connexion, "ServeurDDE");
        flot.reserve(flot.size() + n * x.size());
        for (int i = 0; i < n; ++i)
            flot += x;
        QCOMPARE(s.write(flot), flot.size());
        qint64 recus = 0;
        qint64 aEnvoyer = 0;
        QTimer echantillon;
        connect(&echantillon, &QTimer::timeout, this, [&] {
            recus = std::max(recus, serveur_->OctetsRecus());
            aEnvoyer = std::max(aEnvoyer, serveur_->OctetsAEnvoyer());
        });
        echantillon.start(1);
        // The longest reply: a refusal with its reason.
        const qint64 reponseMaxi = 64;
        QTRY_VERIFY_WITH_TIMEOUT(
            traitees_ == n || serveur_->OctetsAEnvoyer() > TServeurLien::SortieMaxi, 20000);
        const int avant = traitees_;
        AttendSansSaisie(50);
        QCOMPARE(traitees_, avant);
        QVERIFY2(traitees_ < n, "le serveur lit toujours");
        QVERIFY(s.bytesToWrite() > 0);
        QVERIFY2(aEnvoyer <= TServeurLien::SortieMaxi + reponseMaxi,
                 qPrintable(QString::number(aEnvoyer)));
        QVERIFY2(recus <= TServeurLien::RecusMaxi, qPrintable(QString::number(recus)));
        if (part) {
            s.abort();
        } else {
            s.setReadBufferSize(0);
            TLecteurTrames l;
            QCOMPARE(accuses(s, l, n + 1), n + 1);
            QCOMPARE(traitees_, n);
            QVERIFY(!l.Invalide());
            s.disconnectFromServer();
        }
        QTRY_COMPARE(serveur_->Conversations(), 0);
        echantillon.stop();
        QCOMPARE(serveur_->OctetsRecus(), 0);
        QCOMPARE(serveur_->OctetsAEnvoyer(), 0);
        QVERIFY2(aEnvoyer <= TServeurLien::SortieMaxi + reponseMaxi,
                 qPrintable(QString::number(aEnvoyer)));
        QVERIFY2(recus <= TServeurLien::RecusMaxi, qPrintable(QString::number(recus)));
    }

    // Suspended, the server reads no more than its socket's read buffer:
    // a client sending the longest frames waits in the system. Resumed, it
    // handles them all.
    void suspenduNeLitPas() {
        serveurCompteur();
        serveur_->Suspend();
        QLocalSocket s;
        s.connectToServer(CheminService(QStringLiteral("Essai")));
        QVERIFY(s.waitForConnected(1000));
        constexpr int n = 40;
        // A payload exactly as long as allowed: the macro and its NUL.
        const QByteArray x = CodeTrame(
            TTrame::Execution, CodeMacro(QString(qsizetype(TailleMaxCharge) - 1, QChar('A'))));
        QCOMPARE(x.size(), TailleEntete + qsizetype(TailleMaxCharge));
        QByteArray flot = CodeTrame(TTrame::Connexion, "ServeurDDE");
        flot.reserve(flot.size() + n * x.size());
        for (int i = 0; i < n; ++i)
            flot += x;
        QCOMPARE(s.write(flot), flot.size());
        qint64 recus = 0;
        QTimer echantillon;
        connect(&echantillon, &QTimer::timeout, this,
                [&] { recus = std::max(recus, serveur_->OctetsRecus()); });
        echantillon.start(1);
        QTRY_VERIFY_WITH_TIMEOUT(
            s.bytesToWrite() == 0 || serveur_->OctetsRecus() >= TServeurLien::TamponLecture, 20000);
        AttendSansSaisie(50);
        QVERIFY2(recus <= TServeurLien::TamponLecture, qPrintable(QString::number(recus)));
        QVERIFY(s.bytesToWrite() > 0);
        QCOMPARE(traitees_, 0);
        serveur_->Reprend();
        TLecteurTrames l;
        QCOMPARE(accuses(s, l, n + 1), n + 1);
        QCOMPARE(traitees_, n);
        echantillon.stop();
        QVERIFY2(recus <= TServeurLien::RecusMaxi, qPrintable(QString::number(recus)));
        s.disconnectFromServer();
        QTRY_COMPARE(serveur_->Conversations(), 0);
        QCOMPARE(serveur_->OctetsRecus(), 0);
    }

    // The socket of a program that ended is replaced; a live one is not.
    void ecoute() {
        const QString chemin = CheminService(QStringLiteral("Essai"));
        {
            QFile reste(chemin);
            QVERIFY(reste.open(QIODevice::WriteOnly));
        }
        nouveauServeur();
        TServeurLien second;
        QVERIFY(!second.Ecoute(QStringLiteral("essai")));
        QVERIFY(!second.EnService());
        TClientLien c;
        client(c);
        QVERIFY(c.OpenLink());
    }

    // No server: the service application is started once and the client
    // waits for its service to open.
    void lancementDuService() {
        TClientLien c;
        client(c);
        c.ServiceApplication = QStringLiteral("/opt/essai");
        int lancements = 0;
        QVERIFY(!c.OpenLink());
        c.Lanceur = [&](const QString&) {
            ++lancements;
            return false;
        };
        QVERIFY(!c.OpenLink());
        QCOMPARE(lancements, 1);
        QString lance;
        c.Lanceur = [&](const QString& chemin) {
            ++lancements;
            lance = chemin;
            // The program comes up a little later.
            QTimer::singleShot(100, this, [this] { nouveauServeur(); });
            return true;
        };
        QVERIFY(c.OpenLink());
        QCOMPARE(lancements, 2);
        QCOMPARE(lance, QStringLiteral("/opt/essai"));
        c.CloseLink();
    }

    void lanceProgramme() {
        QVERIFY(!LanceProgramme(QString()));
        QVERIFY(!LanceProgramme(QStringLiteral("/chemin/absent/kurvanta")));
        // A folder, and a file that exists but cannot run.
        QVERIFY(!LanceProgramme(QStringLiteral(ONDAXIS_FIXTURES)));
        QTemporaryFile texte;
        QVERIFY(texte.open());
        QVERIFY(!LanceProgramme(texte.fileName()));
    }
};

QTEST_MAIN(TestProtocole)
#include "test_protocole.moc"
