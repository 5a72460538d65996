// The sweep's choices without instrument: its frequencies, the time base
// that lets the period search work at every frequency, the sensitivity
// that fills the screen without clipping.
#include "analysis/gainphase.h"
#include "data/erreurs.h"
#include "data/journal.h"
#include "display/graphe.h"
#include "modes/balayage.h"
#include "sim/oscillosimule.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <stdexcept>

class TestBalayage : public QObject {
    Q_OBJECT

private slots:
    void frequences_data() {
        QTest::addColumn<double>("de");
        QTest::addColumn<double>("a");
        QTest::addColumn<int>("parDecade");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("troisieme");
        QTest::newRow("10 Hz .. 100 kHz, 10 par décade") << 10.0 << 1e5 << 10 << 41 << 15.8489;
        QTest::newRow("100 Hz .. 1 kHz, 3 par décade") << 100.0 << 1000.0 << 3 << 4 << 464.159;
        QTest::newRow("fin hors grille") << 100.0 << 500.0 << 2 << 3 << 500.0;
        QTest::newRow("un point par décade") << 1.0 << 1e6 << 1 << 7 << 100.0;
    }
    void frequences() {
        QFETCH(double, de);
        QFETCH(double, a);
        QFETCH(int, parDecade);
        QFETCH(int, n);
        QFETCH(double, troisieme);
        const std::vector<double> f = FrequencesBalayage(de, a, parDecade);
        QCOMPARE(int(f.size()), n);
        QCOMPARE(f.front(), de);
        QCOMPARE(f.back(), a); // the end exactly, never 99999.99
        QVERIFY(std::fabs(f[2] / troisieme - 1) < 1e-5);
        for (size_t i = 1; i < f.size(); ++i)
            QVERIFY(f[i] > f[i - 1]);
    }

    void parametres_data() {
        QTest::addColumn<double>("de");
        QTest::addColumn<double>("a");
        QTest::addColumn<int>("parDecade");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("correct") << 10.0 << 1e5 << 10 << 1.0 << "";
        QTest::newRow("départ nul")
            << 0.0 << 1e5 << 10 << 1.0 << "La fréquence de départ doit être positive.";
        QTest::newRow("arrivée égale") << 100.0 << 100.0 << 10 << 1.0
                                       << "La fréquence d'arrivée doit être plus grande que "
                                          "celle de départ.";
        QTest::newRow("100 par décade") << 10.0 << 100.0 << 100 << 1.0 << "";
        QTest::newRow("101 par décade")
            << 10.0 << 100.0 << 101 << 1.0 << "Le nombre de points par décade va de 1 à 100.";
        QTest::newRow("amplitude nulle")
            << 10.0 << 100.0 << 10 << 0.0 << "L'amplitude doit être positive.";
        QTest::newRow("5001 points")
            << 1e-3 << 1e47 << 100 << 1.0 << "Trop de points : au plus 5000 par balayage.";
    }
    void parametres() {
        QFETCH(double, de);
        QFETCH(double, a);
        QFETCH(int, parDecade);
        QFETCH(double, amplitude);
        QFETCH(QString, erreur);
        TParametresBalayage p;
        p.de = de;
        p.a = a;
        p.parDecade = parDecade;
        p.amplitude = amplitude;
        QCOMPARE(VerifieParametres(p), erreur);
    }

    // At every frequency over ten decades, the time base chosen shows 3 to
    // 8 periods, and the Bode mode's period search with the phase accepts
    // a sine sampled at it (2500 samples on 10 divisions).
    void baseDeTemps_data() {
        QTest::addColumn<double>("f");
        for (double f = 1; f <= 1e7; f *= std::pow(10.0, 0.1))
            QTest::newRow(qPrintable(QString::number(f, 'g', 4))) << f;
    }
    void baseDeTemps() {
        QFETCH(double, f);
        const double s = BaseDeTempsPour(f);
        const double mantisse = s / std::pow(10.0, std::floor(std::log10(s) + 1e-9));
        QVERIFY2(std::fabs(mantisse - 1) < 1e-9 || std::fabs(mantisse - 2.5) < 1e-9 ||
                     std::fabs(mantisse - 5) < 1e-9,
                 qPrintable(QString::number(s)));
        const double periodes = 10 * s * f;
        QVERIFY2(periodes >= 3 && periodes <= 8, qPrintable(QString::number(periodes)));
        const int n = 2500;
        const double incX = 10 * s / 2500;
        bode::TvoieOsc ref;
        for (int i = 0; i < n; ++i)
            ref.Valeur[i] = std::sin(2 * M_PI * f * i * incX + 0.3);
        Tgraphe g;
        g.voie[2]->Active = true;
        int periode = 0;
        bool modifiee = false;
        QTemporaryDir d;
        TJournal j(d.filePath(QStringLiteral("j.txt")));
        QVERIFY(bode::litFrequence(n, ref, incX, g, periode, modifiee, j));
        QVERIFY(std::fabs(g.voie[0]->valeurCourante / f - 1) < 0.01);
    }

    void sensibilite_data() {
        QTest::addColumn<double>("crete");
        QTest::addColumn<double>("volts");
        QTest::newRow("nulle") << 0.0 << 0.002;
        QTest::newRow("4 div de 2 mV") << 0.008 << 0.002;
        QTest::newRow("juste au-delà") << 0.0081 << 0.005;
        QTest::newRow("4 V") << 4.0 << 1.0;
        QTest::newRow("4,01 V") << 4.01 << 2.0;
        QTest::newRow("au-delà de 50 V par division") << 1000.0 << 50.0;
    }
    void sensibilite() {
        QFETCH(double, crete);
        QFETCH(double, volts);
        QCOMPARE(VoltsParDivisionPour(crete), volts);
    }

    void suivant_data() {
        QTest::addColumn<double>("avant");
        QTest::addColumn<double>("apres");
        QTest::newRow("1 V") << 1.0 << 2.0;
        QTest::newRow("2 V") << 2.0 << 5.0;
        QTest::newRow("50 V reste") << 50.0 << 50.0;
    }
    void suivant() {
        QFETCH(double, avant);
        QFETCH(double, apres);
        QCOMPARE(VoltsParDivisionSuivant(avant), apres);
    }

    // Clipping: a sample at the edge of the screen, not one just inside.
    void ecretage_data() {
        QTest::addColumn<double>("crete");
        QTest::addColumn<bool>("ecretee");
        QTest::newRow("au bord") << 4.99 << true;
        QTest::newRow("juste dedans") << 4.98 << false;
        QTest::newRow("bas de l'écran") << -5.08 << true;
    }
    void ecretage() {
        QFETCH(double, crete);
        QFETCH(bool, ecretee);
        VecteurOsc v;
        v[100] = crete;
        QCOMPARE(CourbeEcretee(v, 2500, 1.0), ecretee);
    }

    // A run on the simulated scope's own model: from a sensitivity far too
    // small (clipped) and one far too large, each channel ends filling the
    // screen without clipping at every frequency; every point is recorded.
    void passageSurLeSimulateur_data() {
        QTest::addColumn<double>("amplitude");
        QTest::newRow("sensibilité trop fine") << 0.001;
        QTest::newRow("sensibilité trop grosse") << 40.0;
    }
    void passageSurLeSimulateur() {
        QFETCH(double, amplitude);
        TOscilloSimule sim;
        sim.SetBruit(0.0);
        sim.SetAmplitude(2.0);
        TParametresBalayage p;
        p.de = 100;
        p.a = 10000;
        p.parDecade = 5;
        p.amplitude = amplitude;
        p.attenteMs = 0;
        QStringList reglages;
        QList<double> enregistrees;
        int attentes = 0;
        TActionsBalayage a;
        a.frequence = [&](double f) { sim.SetFrequence(f); };
        a.reglage = [&](const QString& c) {
            reglages << c;
            sim.Ecrit(c);
        };
        a.crete = [&](int voie, bool& ecretee) {
            const std::vector<int> niveaux = sim.Acquisition(voie);
            int maxi = 0;
            for (int n : niveaux)
                maxi = std::max(maxi, std::abs(n));
            ecretee = maxi >= 127;
            return maxi * sim.VoltsParDivision(voie) / TOscilloSimule::NiveauxParDivision;
        };
        a.enregistre = [&] {
            // The screen as the Bode reading sees it: both curves inside,
            // neither clipped, at least two divisions high.
            for (int voie = 1; voie <= 2; ++voie) {
                bool ecretee = false;
                const double c = a.crete(voie, ecretee);
                if (ecretee || c < 1.4 * sim.VoltsParDivision(voie)) return false;
            }
            enregistrees << sim.Frequence();
            return true;
        };
        a.attend = [&](int) { ++attentes; };
        a.acquisition = [](double) { return 0; };
        const TResultatBalayage r = Balaye(p, a);
        QCOMPARE(r.erreur, QString());
        QCOMPARE(r.refuses, 0);
        QCOMPARE(r.enregistres, 11);
        QCOMPARE(enregistrees.size(), 11);
        QCOMPARE(reglages.first(), CommandeSensibilite(1, VoltsParDivisionPour(amplitude)));
        QVERIFY(reglages.contains(CommandeBaseDeTemps(BaseDeTempsPour(100))));
        QVERIFY(attentes >= 11);
    }

    // "Arrêter" ends the run after the current point; an instrument error
    // ends it with its message; the points recorded stay counted.
    void arretEtErreur_data() {
        QTest::addColumn<int>("arretApres");
        QTest::addColumn<int>("erreurAu");
        QTest::addColumn<int>("enregistres");
        QTest::addColumn<bool>("arrete");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("arrêt après le 3e point") << 3 << -1 << 3 << true << "";
        QTest::newRow("arrêt au dernier point") << 5 << -1 << 5 << false << "";
        QTest::newRow("erreur au 4e point")
            << -1 << 3 << 3 << false << "L'instrument ne répond pas.";
    }
    void arretEtErreur() {
        QFETCH(int, arretApres);
        QFETCH(int, erreurAu);
        QFETCH(int, enregistres);
        QFETCH(bool, arrete);
        QFETCH(QString, erreur);
        TParametresBalayage p;
        p.de = 100;
        p.a = 10000;
        p.parDecade = 2; // 5 points
        p.attenteMs = 0;
        int point = -1;
        int recus = 0;
        TActionsBalayage a;
        a.progression = [&](int i, int n, double) {
            point = i;
            QCOMPARE(n, 5);
        };
        a.frequence = [&](double) {
            if (point == erreurAu) throw Erreur(QStringLiteral("L'instrument ne répond pas."));
        };
        a.reglage = [](const QString&) {};
        a.crete = [](int, bool& ecretee) {
            ecretee = false;
            return 2.5;
        };
        a.enregistre = [&] {
            ++recus;
            return true;
        };
        a.attend = [](int) {};
        a.acquisition = [](double) { return 0; };
        a.arret = [&] { return recus == arretApres; };
        const TResultatBalayage r = Balaye(p, a);
        QCOMPARE(r.enregistres, enregistres);
        QCOMPARE(r.arrete, arrete);
        QCOMPARE(r.erreur, erreur);
    }
};

QTEST_GUILESS_MAIN(TestBalayage)
#include "test_balayage.moc"
