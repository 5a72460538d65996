// The raw SCPI socket for real: the simulated oscilloscope's server runs as
// a separate process on a loopback port, and the control reads it as it
// would read an instrument on the network, faults included.

#include "transport/limitereponse.h"
#include "scope/session.h"
#include "transport/transport.h"
#include "transport/transportsocket.h"
#include "sim/oscillosimule.h"
#include "support/fauxscope.h"
#include "support/tvcscript.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// tds-sim on a free loopback port, stopped at the end of the test.
class TServeur {
public:
    explicit TServeur(const QStringList& options) {
        processus_.setProgram(QStringLiteral(ONDAXIS_TDS_SIM));
        processus_.setArguments(QStringList{"--port", "0", "--sans-entetes"} + options);
        processus_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processus_.start();
        if (!processus_.waitForStarted(10000)) return;
        static const QRegularExpression annonce(QStringLiteral("^tds-sim: port (\\d+)\\s*$"));
        QByteArray lu;
        while (!lu.contains('\n') && processus_.waitForReadyRead(10000))
            lu += processus_.readAllStandardOutput();
        if (const auto m = annonce.match(QString::fromLatin1(lu)); m.hasMatch())
            port_ = m.captured(1).toUShort();
    }
    ~TServeur() {
        processus_.kill();
        processus_.waitForFinished(10000);
    }
    quint16 port() const { return port_; }
    QString ressource() const { return QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(port_); }

private:
    QProcess processus_;
    quint16 port_ = 0;
};

// `delaiMs`: short where a test waits for a time-out, long where every reply
// must come (a sanitized tds-sim on a loaded machine takes its time).
TConfigControle configSocket(const QString& ressource, const QString& sysfsVide,
                             int delaiMs = 300) {
    TConfigControle c;
    c.racineSysfs = sysfsVide;
    c.ressourcesSocket = QStringList{ressource};
    c.delaiMs = delaiMs;
    return c;
}

struct Lecture {
    VecteurOsc valeur, valeurT;
    double mini = 0, maxi = 0, xInc = 0;
    int nbrePoints = 0;
    void lit(TSessionInstrument& s, int voie) {
        s.LitVoie(voie, valeur, valeurT, mini, maxi, nbrePoints, xInc);
    }
};

} // namespace

class TestLiaison : public QObject {
    Q_OBJECT
private:
    QTemporaryDir sysfs_; // no USBTMC device

private slots:
    // Both channels read through the socket: the samples are those of the
    // simulator's default model, within half a digitizer level.
    void lectureDesDeuxVoies() {
        TServeur serveur({});
        QVERIFY(serveur.port() != 0);
        TTvc tvc(configSocket(serveur.ressource(), sysfs_.path(), 5000));
        QCOMPARE(tvc.FindList().toList(), QVariantList{serveur.ressource()});
        tvc.Descriptor(serveur.ressource());
        QCOMPARE(tvc.Get_Attribute(VI_ATTR_RSRC_MANF_NAME).toString(), "Ondaxis socket SCPI (TCP)");
        TJournalTest j;
        TSessionInstrument session(tvc, j.journal);
        TOscilloSimule modele; // same default settings as the server
        QCOMPARE(session.GetString("*IDN?"), modele.Identite());
        for (const char* c : {"HEAD OFF", "DATA:ENC ASCII", "DAT:STAR 1", "DAT:STOP 2500"})
            tvc.WriteString(c);
        for (int voie = 1; voie <= 2; ++voie) {
            QVERIFY(session.active(voie));
            Lecture l;
            l.lit(session, voie);
            QCOMPARE(l.nbrePoints, 2500);
            QCOMPARE(l.maxi, 5 * modele.VoltsParDivision(voie));
            QCOMPARE(l.xInc, modele.SecondesParDivision() / 250);
            const double demiNiveau = modele.VoltsParDivision(voie) / 25 / 2 * 1.000001;
            for (int i = 0; i < l.nbrePoints; ++i) {
                const double attendu = modele.Tension(voie, modele.TempsEchantillon(i));
                QVERIFY2(std::fabs(l.valeur[i] - attendu) <= demiNiveau,
                         qPrintable(QString("CH%1 [%2] : %3 / %4")
                                        .arg(voie)
                                        .arg(i)
                                        .arg(l.valeur[i])
                                        .arg(attendu)));
            }
        }
        QCOMPARE(j.lignes().filter("Erreur").size(), 0);
        QCOMPARE(j.lignes().filter("Fin lecture voie").size(), 2);
    }

    // A withheld reply is a time-out; the next query gets its own reply.
    void reponseRetenue() {
        TServeur serveur({"--panne", "retenue,commande=CH1:SCA?,fois=1"});
        QVERIFY(serveur.port() != 0);
        TTvc tvc(configSocket(serveur.ressource(), sysfs_.path()));
        tvc.Descriptor(serveur.ressource());
        tvc.WriteString("CH1:SCA?");
        try {
            tvc.ReadString();
            QFAIL("réponse lue");
        } catch (const Erreur& e) {
            QVERIFY2(e.texte().contains("délai de 300 ms"), qPrintable(e.texte()));
        }
        TJournalTest j;
        TSessionInstrument session(tvc, j.journal);
        TOscilloSimule modele;
        QCOMPARE(session.GetFloat("CH1:SCA?"), modele.VoltsParDivision(1));
        QCOMPARE(session.GetString("*IDN?"), modele.Identite());
        QCOMPARE(session.GetFloat("CH2:SCA?"), modele.VoltsParDivision(2));
    }

    // A reply that comes after its query timed out, while the next query
    // waits, is never taken for the reply of that next query.
    void reponseTardive() {
        TServeur serveur({"--panne", "delai,commande=CH1:SCA?,delai=450,fois=1"});
        QVERIFY(serveur.port() != 0);
        TTvc tvc(configSocket(serveur.ressource(), sysfs_.path()));
        tvc.Descriptor(serveur.ressource());
        TJournalTest j;
        TSessionInstrument session(tvc, j.journal);
        TOscilloSimule modele;
        QVERIFY(std::isnan(session.GetFloat("CH1:SCA?")));
        QCOMPARE(session.GetString("*IDN?"), modele.Identite());
        QCOMPARE(session.GetFloat("CH2:SCA?"), modele.VoltsParDivision(2));
    }

    // The same through the queries: an empty reply and only the command logged.
    void reponseRetenueJournal() {
        TServeur serveur({"--panne", "retenue,commande=*IDN?,fois=1"});
        QVERIFY(serveur.port() != 0);
        TTvc tvc(configSocket(serveur.ressource(), sysfs_.path()));
        tvc.Descriptor(serveur.ressource());
        TJournalTest j;
        TSessionInstrument session(tvc, j.journal);
        QCOMPARE(session.GetString("*IDN?"), QString());
        QCOMPARE(j.lignes(), QStringList{"Command:#*IDN?#"});
        QCOMPARE(session.GetFloat("CH1:SCA?"), TOscilloSimule().VoltsParDivision(1));
    }

    // Faults during a channel read: passed on before the conversion, logged
    // during it; never a hang or a crash.
    void pannesDeLecture_data() {
        QTest::addColumn<QString>("panne");
        QTest::addColumn<bool>("erreurTransmise");
        QTest::newRow("préambule retenu") << "retenue,commande=WFMPre:CH1?" << true;
        QTest::newRow("préambule court") << "preambule-court,commande=WFMPre:CH1?" << false;
        QTest::newRow("courbe retenue") << "retenue,commande=CURVe?" << false;
        QTest::newRow("courbe coupée") << "coupee,commande=CURVe?,longueur=100" << false;
    }
    void pannesDeLecture() {
        QFETCH(QString, panne);
        QFETCH(bool, erreurTransmise);
        TServeur serveur({"--panne", panne});
        QVERIFY(serveur.port() != 0);
        TTvc tvc(configSocket(serveur.ressource(), sysfs_.path()));
        tvc.Descriptor(serveur.ressource());
        TJournalTest j;
        TSessionInstrument session(tvc, j.journal);
        Lecture l;
        bool transmise = false;
        try {
            l.lit(session, 1);
        } catch (const Erreur&) {
            transmise = true;
        }
        QCOMPARE(transmise, erreurTransmise);
        if (!erreurTransmise)
            QCOMPARE(j.lignes().mid(j.lignes().size() - 2),
                     (QStringList{"Erreur lecture CH1", "Fin lecture voie"}));
        // The link is still usable for the next read.
        Lecture suite;
        suite.lit(session, 1);
        QCOMPARE(suite.nbrePoints, 2500);
        QCOMPARE(j.lignes().last(), "Fin lecture voie");
        QCOMPARE(j.lignes().at(j.lignes().size() - 2), "NbrePoints 2500");
    }

    // A connection closed by the instrument fails every exchange until a new
    // connection is opened.
    void connexionFermee() {
        TServeur serveur({"--panne", "fermee,commande=CH1:SCA?"});
        QVERIFY(serveur.port() != 0);
        TTvc tvc(configSocket(serveur.ressource(), sysfs_.path()));
        tvc.Descriptor(serveur.ressource());
        TJournalTest j;
        TSessionInstrument session(tvc, j.journal);
        QVERIFY(std::isnan(session.GetFloat("CH1:SCA?")));
        try {
            tvc.WriteString("*IDN?");
            tvc.ReadString();
            QFAIL("échange sur une connexion fermée");
        } catch (const Erreur& e) {
            QVERIFY2(e.texte().contains("fermée"), qPrintable(e.texte()));
        }
        tvc.Descriptor(serveur.ressource());
        QCOMPARE(session.GetString("*IDN?"), TOscilloSimule().Identite());
    }

    // While a reply is awaited, timers run; one that tries a second exchange
    // is refused instead of mixing two queries on the link.
    void attenteEtMinuteries() {
        TServeur serveur({"--panne", "retenue,commande=*IDN?,fois=1"});
        QVERIFY(serveur.port() != 0);
        TTvc tvc(configSocket(serveur.ressource(), sysfs_.path()));
        tvc.Descriptor(serveur.ressource());
        bool occupe = false;
        QString refus;
        QTimer::singleShot(10, [&] {
            occupe = tvc.occupe();
            try {
                tvc.WriteString("*CLS");
            } catch (const Erreur& e) {
                refus = e.texte();
            }
        });
        tvc.WriteString("*IDN?");
        QVERIFY_THROWS_EXCEPTION(Erreur, tvc.ReadString());
        QVERIFY(occupe);
        QVERIFY2(refus.contains("déjà en cours"), qPrintable(refus));
        QVERIFY(!tvc.occupe());
    }

    // A reply longer than any that a scope gives (an endless line from a
    // wrong port, say) fails as soon as it passes the limit, and the
    // transport never holds more than the limit meanwhile. The connection is
    // dropped: the next command reads its own reply, not the rest.
    void reponseTropLongue_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<bool>("refusee");
        QTest::newRow("à la limite") << QByteArray(ReponseMaxi - 1, '7') + '\n' << false;
        QTest::newRow("à la limite, CR LF") << QByteArray(ReponseMaxi - 2, '7') + "\r\n" << false;
        QTest::newRow("un octet de trop") << QByteArray(ReponseMaxi, '7') + '\n' << true;
        QTest::newRow("16 Mio finis") << QByteArray(16 << 20, '7') + '\n' << true;
        QTest::newRow("sans fin") << TFauxScope::SansFin() << true;
    }
    void reponseTropLongue() {
        QFETCH(QByteArray, reponse);
        QFETCH(bool, refusee);
        const QByteArray idn = "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11";
        TFauxScope faux({reponse, idn + '\n'});
        QVERIFY(faux.port() != 0);
        const QString nom = QStringLiteral("127.0.0.1:%1").arg(faux.port());
        // A long time-out: the limit, not the time-out, must end the read.
        TTransportSocket t(QStringLiteral("127.0.0.1"), faux.port(), 5000);
        qint64 plusGrand = 0;
        QTimer echantillon;
        connect(&echantillon, &QTimer::timeout,
                [&] { plusGrand = std::max(plusGrand, t.OctetsRecus()); });
        echantillon.start(1);
        t.Ecrit(QStringLiteral("CURVe?"));
        QString lu;
        QString erreur;
        try {
            lu = t.Lit();
        } catch (const Erreur& e) {
            erreur = e.texte();
        }
        echantillon.stop();
        plusGrand = std::max(plusGrand, t.OctetsRecus());
        QVERIFY2(plusGrand <= ReponseMaxi, qPrintable(QString::number(plusGrand)));
        if (refusee) {
            QCOMPARE(erreur, MessageReponseTropLongue(nom));
            QCOMPARE(erreur,
                     QStringLiteral("Réponse trop longue de l'instrument %1 : plus de 65536 octets "
                                    "sans fin de ligne, alors qu'une courbe de 5001 points en "
                                    "compte moins de la moitié. Est-ce bien un oscilloscope ? Le "
                                    "reste de la réponse est écarté.")
                         .arg(nom));
            // A read without a new command says why nothing comes.
            try {
                t.Lit();
                QFAIL("réponse lue sans commande");
            } catch (const Erreur& e) {
                QCOMPARE(e.texte(), QStringLiteral("L'instrument %1 n'a pas répondu : la réponse "
                                                   "précédente était trop longue et la connexion "
                                                   "a été fermée.")
                                        .arg(nom));
            }
        } else {
            QCOMPARE(erreur, QString());
            QCOMPARE(lu, QString::fromLatin1(reponse.trimmed()));
        }
        t.Ecrit(QStringLiteral("*IDN?"));
        QCOMPARE(t.Lit(), QString::fromLatin1(idn));
        // The endless sender saw its connection closed.
        QTRY_VERIFY(faux.sansFinTermine());
    }

    void connexionRefusee() {
        QTcpServer libre;
        QVERIFY(libre.listen(QHostAddress::LocalHost));
        const quint16 port = libre.serverPort();
        libre.close();
        TTvc tvc(configSocket(QString(), sysfs_.path()));
        try {
            tvc.Descriptor(QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(port));
            QFAIL("connexion acceptée");
        } catch (const Erreur& e) {
            QVERIFY2(e.texte().startsWith("Connexion impossible"), qPrintable(e.texte()));
        }
        QVERIFY(!tvc.ouvert());
    }
};

QTEST_MAIN(TestLiaison)
#include "test_liaison.moc"
