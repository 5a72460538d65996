// The simulated oscilloscope in the program (SIM0::TDS2012::INSTR): listed
// and served only when switched on, read through the queries and the
// waveform transfer, and its faults seen as an instrument's would be.

#include "scope/session.h"
#include "transport/transport.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"
#include "support/tvcscript.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(TTypePanne)

namespace {

TConfigControle configSimulee(const QString& sysfsVide) {
    TConfigControle c;
    c.racineSysfs = sysfsVide;
    c.delaiMs = 300;
    c.simulateur = true;
    return c;
}

} // namespace

class TestSimule : public QObject {
    Q_OBJECT
private:
    QTemporaryDir sysfs_; // no USBTMC device

private slots:
    void listeEtActivation() {
        TConfigControle config = configSimulee(sysfs_.path());
        config.ressourcesSocket = QStringList{"TCPIP0::127.0.0.1::4000::SOCKET"};
        TTvc tvc(config);
        const auto simulateur = ActiveSimulateur(tvc);
        QVERIFY(simulateur != nullptr);
        QCOMPARE(tvc.FindList().toList(),
                 (QVariantList{"TCPIP0::127.0.0.1::4000::SOCKET", "SIM0::TDS2012::INSTR", "SIM0::TBS1052C::INSTR", "SIM0::DS1054Z::INSTR",
                               "SIM0::SDS1202X-E::INSTR", "SIM0::DSOX1102G::INSTR",
                               "SIM0::GEN::INSTR"}));

        tvc.Descriptor("sim0::tds2012::instr");
        QVERIFY(tvc.ouvert());
        QCOMPARE(tvc.Get_Attribute(VI_ATTR_RSRC_MANF_NAME).toString(),
                 "Ondaxis oscilloscope simulé");

        // Switched off: the session on it ends, it is no longer listed or served.
        tvc.RetireGenre(QStringLiteral("sim"));
        QVERIFY(!tvc.ouvert());
        QCOMPARE(tvc.FindList().toList(), QVariantList{"TCPIP0::127.0.0.1::4000::SOCKET"});
        try {
            tvc.Descriptor("SIM0::TDS2012::INSTR");
            QFAIL("simulateur éteint joint");
        } catch (const Erreur& e) {
            QCOMPARE(e.texte(), "L'oscilloscope simulé n'est pas activé.");
        }
    }

    // Settings that do not ask for it: no simulator, nothing listed.
    void nonDemande() {
        TConfigControle config = configSimulee(sysfs_.path());
        config.simulateur = false;
        TTvc tvc(config);
        QVERIFY(ActiveSimulateur(tvc) == nullptr);
        QVERIFY(tvc.FindList().isNull());
    }

    void modeleInconnu() {
        TTvc tvc(configSimulee(sysfs_.path()));
        const auto simulateur = ActiveSimulateur(tvc);
        QVERIFY_THROWS_EXCEPTION(Erreur, tvc.Descriptor("SIM0::TDS3054::INSTR"));
    }

    // Both channels read as the main window does; the samples are the model's
    // values at the sample times, within half a digitizer level.
    void lectureDesDeuxVoies() {
        TTvc tvc(configSimulee(sysfs_.path()));
        const auto simulateur = ActiveSimulateur(tvc);
        TOscilloSimule& sim = *simulateur;
        sim.SetAmplitude(2.0);
        sim.SetFrequence(1000.0);
        sim.SetBruit(0.0);
        TJournalTest j;
        TSessionInstrument session(tvc, j.journal);
        tvc.Descriptor("SIM0::TDS2012::INSTR");
        QVERIFY(session.GetString("*IDN?").contains("TEKTRONIX"));
        for (const char* c : {"HEAD OFF", "DATA:ENC ASCII", "DAT:STAR 1", "DAT:STOP 2500"})
            tvc.WriteString(c);
        for (int voie = 1; voie <= 2; ++voie) {
            QVERIFY(session.active(voie));
            VecteurOsc valeur, valeurT;
            double mini = 0, maxi = 0, xInc = 0;
            int nbrePoints = 0;
            session.LitVoie(voie, valeur, valeurT, mini, maxi, nbrePoints, xInc);
            QCOMPARE(nbrePoints, 2500);
            const double voltsDiv = sim.VoltsParDivision(voie);
            QCOMPARE(maxi, 5 * voltsDiv);
            QCOMPARE(mini, -5 * voltsDiv);
            QCOMPARE(xInc, sim.SecondesParDivision() / 250);
            const double demiNiveau = voltsDiv / 25 / 2 * 1.000001;
            for (int i = 0; i < nbrePoints; ++i) {
                QCOMPARE(valeurT[i], i * xInc);
                const double attendu = sim.Tension(voie, sim.TempsEchantillon(i));
                QVERIFY2(std::fabs(valeur[i] - attendu) <= demiNiveau,
                         qPrintable(QString("CH%1 [%2] : %3 / %4")
                                        .arg(voie)
                                        .arg(i)
                                        .arg(valeur[i])
                                        .arg(attendu)));
            }
        }
        QCOMPARE(j.lignes().filter("Erreur").size(), 0);
        QCOMPARE(j.lignes().filter("Fin lecture voie").size(), 2);
    }

    // A query hit by a fault fails like an instrument's (empty reply, only
    // the command logged); the next query gets its own reply, never a stale one.
    void pannes_data() {
        QTest::addColumn<TTypePanne>("type");
        QTest::addColumn<int>("delaiMs");
        QTest::addColumn<bool>("repond");
        QTest::newRow("réponse retenue") << tpReponseRetenue << 0 << false;
        QTest::newRow("retard au-delà du délai") << tpDelai << 1000 << false;
        QTest::newRow("retard dans le délai") << tpDelai << 50 << true;
        QTest::newRow("connexion fermée") << tpConnexionFermee << 0 << false;
    }
    void pannes() {
        QFETCH(TTypePanne, type);
        QFETCH(int, delaiMs);
        QFETCH(bool, repond);
        TTvc tvc(configSimulee(sysfs_.path()));
        const auto simulateur = ActiveSimulateur(tvc);
        TOscilloSimule& sim = *simulateur;
        TJournalTest j;
        TSessionInstrument session(tvc, j.journal);
        tvc.Descriptor("SIM0::TDS2012::INSTR");
        tvc.WriteString("HEAD OFF");
        TPanne panne;
        panne.type = type;
        panne.commande = "CH1:SCA?";
        panne.delaiMs = delaiMs;
        sim.AjoutePanne(panne);

        const double echelle = session.GetFloat("CH1:SCA?");
        QCOMPARE(std::isnan(echelle), !repond);
        if (!repond) QCOMPARE(j.lignes().last(), "Command:#CH1:SCA?#");

        if (type == tpConnexionFermee) {
            QCOMPARE(session.GetString("*IDN?"), QString());
            tvc.Descriptor("SIM0::TDS2012::INSTR"); // a new connection
        }
        QCOMPARE(session.GetString("*IDN?"), sim.Identite());
        QCOMPARE(session.GetFloat("CH2:SCA?"), sim.VoltsParDivision(2));
    }
};

QTEST_MAIN(TestSimule)
#include "test_simule.moc"
