// The sweep's choices without instrument: its frequencies, the time base
// that lets the period search work at every frequency, the sensitivity
// that fills the screen without clipping.
#include "analysis/gainphase.h"
#include "data/erreurs.h"
#include "data/journal.h"
#include "data/traduction.h"
#include "display/graphe.h"
#include "modes/balayage.h"
#include "modes/mesurebode.h"
#include "scope/session.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"
#include "transport/tvc.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <stdexcept>

namespace {

// A run's actions on a simulated scope driven directly: the generator's
// frequency, the settings (noted in `commandes` when given), the queries,
// and a curve's peak from its levels; nothing recorded, no wait.
TActionsBalayage ActionsSurSimulateur(TOscilloSimule& sim, QStringList* commandes = nullptr) {
    TActionsBalayage a;
    a.frequence = [&sim](double f) { sim.SetFrequence(f); };
    a.reglage = [&sim, commandes](const QString& c) {
        if (commandes) *commandes << c;
        sim.Ecrit(c);
    };
    a.requete = [&sim](const QString& q) {
        sim.Ecrit(q);
        return sim.Lit().value_or(QString());
    };
    a.trace = [&sim](int voie) {
        // The levels in volts as a TDS preamble converts them.
        const double vd = sim.VoltsParDivision(voie);
        const double decalage = sim.PositionVerticale(voie) * TOscilloSimule::NiveauxParDivision;
        VecteurOsc v;
        const std::vector<int> niveaux = sim.Acquisition(voie);
        for (size_t i = 0; i < niveaux.size(); ++i)
            v[int(i)] = (niveaux[i] - decalage) * vd / TOscilloSimule::NiveauxParDivision;
        return TraceDe(v, int(niveaux.size()), vd);
    };
    a.enregistre = [](double) { return true; };
    a.attend = [](int) {};
    return a;
}

// The simulated TDS in the program behind a session, its curves of 2500
// points in ASCII, no noise, CH1 at 1 V/div and 1 ms/div: a sine of 1 kHz
// takes 250 samples a period.
struct TBancSimule {
    QTemporaryDir sysfs; // no USBTMC device
    TTvc tvc{config(sysfs.path())};
    std::shared_ptr<TOscilloSimule> sim = ActiveSimulateur(tvc);
    TJournal journal; // writes nothing
    TSessionInstrument session{tvc, journal};

    static TConfigControle config(const QString& racine) {
        TConfigControle c;
        c.racineSysfs = racine;
        c.delaiMs = 300;
        c.simulateur = true;
        return c;
    }
    TBancSimule() {
        tvc.Descriptor(QStringLiteral("SIM0::TDS2012::INSTR"));
        session.MiseEnPlace();
        sim->SetBruit(0.0);
        sim->SetFrequence(1000);
        sim->SetSecondesParDivision(1e-3);
        sim->SetVoltsParDivision(1, 1.0);
    }
};

} // namespace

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
        // A range that ends on a decade, and a hair past it.
        QTest::newRow("fin sur la décade") << 10.0 << 100.0 << 10 << 11 << 15.8489;
        QTest::newRow("fin juste après la décade") << 10.0 << 100.001 << 10 << 12 << 15.8489;
        // The longest runs accepted, and one frequency more.
        QTest::newRow("5000, fin sur la grille")
            << 1.0 << std::pow(10.0, 49.99) << 100 << 5000 << 1.04713;
        QTest::newRow("5000, fin hors grille")
            << 1.0 << std::pow(10.0, 49.985) << 100 << 5000 << 1.04713;
        QTest::newRow("5001, fin hors grille")
            << 1.0 << std::pow(10.0, 49.995) << 100 << 5001 << 1.04713;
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
        // The limit counts the frequencies the run will sweep: an end on
        // the grid is its last step, an end off it one more frequency.
        const QString trop = QStringLiteral("Trop de points : au plus 5000 par balayage.");
        QTest::newRow("5000 points, fin sur la grille")
            << 1.0 << std::pow(10.0, 49.99) << 100 << 1.0 << "";
        QTest::newRow("5000 points, fin hors grille")
            << 1.0 << std::pow(10.0, 49.985) << 100 << 1.0 << "";
        QTest::newRow("5001 points, fin sur la grille")
            << 1.0 << std::pow(10.0, 50.0) << 100 << 1.0 << trop;
        QTest::newRow("5001 points, fin hors grille")
            << 1.0 << std::pow(10.0, 49.995) << 100 << 1.0 << trop;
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
        // What is accepted is what the run sweeps: never past the limit.
        if (erreur.isEmpty())
            QVERIFY(FrequencesBalayage(de, a, parDecade).size() <= size_t(PointsBalayageMaxi));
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

    // Clipping: a sample at the edge of the screen, not one just inside,
    // the screen being five divisions each side of its middle.
    // Read the way the sweep reads a channel (TraceBalayage, the screen's
    // span from the curve's preamble), CH1 of the simulated TDS at 1 V/div
    // with a sine of `valeur` V peak: 8 V stops at the top level (5.08
    // divisions); 5 V reaches level 125 (5.00 divisions), 4.96 V level 124
    // (4.96 divisions), the last one inside.
    void ecretage_data() {
        QTest::addColumn<bool>("lue");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<double>("centre");
        QTest::addColumn<bool>("ecretee");
        QTest::newRow("au bord") << false << 4.99 << 0.0 << true;
        QTest::newRow("juste dedans") << false << 4.98 << 0.0 << false;
        QTest::newRow("bas de l'écran") << false << -5.08 << 0.0 << true;
        QTest::newRow("centré à 2 V, au bord haut") << false << 6.99 << 2.0 << true;
        QTest::newRow("centré à 2 V, juste dedans") << false << 6.98 << 2.0 << false;
        QTest::newRow("centré à 2 V, au bord bas") << false << -2.99 << 2.0 << true;
        QTest::newRow("centré à 2 V, juste au-dessus du bas") << false << -2.98 << 2.0 << false;
        QTest::newRow("lue, sinus de 8 V crête") << true << 8.0 << 0.0 << true;
        QTest::newRow("lue, 5 divisions") << true << 5.0 << 0.0 << true;
        QTest::newRow("lue, 4,96 divisions") << true << 4.96 << 0.0 << false;
    }
    void ecretage() {
        QFETCH(bool, lue);
        QFETCH(double, valeur);
        QFETCH(double, centre);
        QFETCH(bool, ecretee);
        if (lue) {
            TBancSimule scope;
            scope.sim->SetAmplitude(valeur);
            TVoiesBode voies = NouvellesVoiesBode();
            int n = 0;
            double incX = 0;
            const TTrace t = TraceBalayage(scope.session, voies, 1, n, incX);
            QCOMPARE(TraceEcretee(t, centre), ecretee);
            QCOMPARE(t.voltsDiv, 1.0);
            QCOMPARE(n, 2500);
            return;
        }
        VecteurOsc v;
        v.fill(centre);
        v[100] = valeur;
        const TTrace t = TraceDe(v, 2500, 1.0);
        QCOMPARE(TraceEcretee(t, centre), ecretee);
    }

    // A further acquisition averaged into the curves of a point: same
    // length, each sample moves 1/k of the way; another length (the scope
    // now sends 2000 points) stops with its message, the average as it was.
    void cumul_data() {
        QTest::addColumn<int>("nouvelle");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("2500 points") << 2500 << "";
        QTest::newRow("2000 points au lieu de 2500")
            << 2000 << "CH1 : 2000 points au lieu de 2500 pour la moyenne";
    }
    void cumul() {
        QFETCH(int, nouvelle);
        QFETCH(QString, erreur);
        TBancSimule scope;
        scope.sim->SetAmplitude(2.0);
        TVoiesBode voies = NouvellesVoiesBode();
        int n = 0;
        double incX = 0;
        for (int v = 1; v <= 2; ++v)
            TraceBalayage(scope.session, voies, v, n, incX);
        QCOMPARE(n, 2500);
        const VecteurOsc premiere = voies[1]->Valeur;
        // The second acquisition: another amplitude, and the length asked.
        scope.sim->SetAmplitude(1.0);
        scope.session.Envoie(QStringLiteral("DAT:STOP %1").arg(nouvelle));
        // Read as the sweep reads it (its binary curve), aside.
        TVoiesBode apart = NouvellesVoiesBode();
        int lus = 0;
        TraceBalayage(scope.session, apart, 1, lus, incX);
        QCOMPARE(lus, nouvelle);
        const VecteurOsc seconde = apart[1]->Valeur;
        try {
            CumuleCourbes(scope.session, voies, 2, n);
            QCOMPARE(QString(), erreur);
        } catch (const Erreur& e) {
            QCOMPARE(e.texte(), erreur);
        }
        for (int i = 0; i < 2500; ++i) {
            const double attendue =
                erreur.isEmpty() ? premiere[i] + (seconde[i] - premiere[i]) / 2 : premiere[i];
            QCOMPARE(voies[1]->Valeur[i], attendue);
        }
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
        TActionsBalayage a = ActionsSurSimulateur(sim, &reglages);
        a.enregistre = [&](double) {
            // The screen as the Bode reading sees it: both curves inside,
            // neither clipped, at least two divisions high.
            for (int voie = 1; voie <= 2; ++voie) {
                const TTrace t = a.trace(voie);
                const double centre = -sim.PositionVerticale(voie) * t.voltsDiv;
                if (TraceEcretee(t, centre) || t.DemiExcursion() < 1.4 * t.voltsDiv) return false;
            }
            enregistrees << sim.Frequence();
            return true;
        };
        a.attend = [&](int) { ++attentes; };
        const TResultatBalayage r = Balaye(p, a);
        QCOMPARE(r.erreur, QString());
        QCOMPARE(r.refuses, 0);
        QCOMPARE(r.enregistres, 11);
        QCOMPARE(enregistrees.size(), 11);
        QVERIFY(reglages.contains(CommandeSensibilite(1, VoltsParDivisionPour(amplitude))));
        QVERIFY(reglages.contains(CommandeBaseDeTemps(BaseDeTempsPour(100))));
        QVERIFY(attentes >= 11);
    }

    // The refusals and the summary of a run that recorded nothing under an
    // English interface, whole; on each bound, the last value taken and
    // the first refused.
    void messagesEnAnglais_data() {
        QTest::addColumn<int>("parDecade");
        QTest::addColumn<int>("moyenne");
        QTest::addColumn<double>("a");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("100 par décade") << 100 << 1 << 100.0 << "";
        QTest::newRow("101 par décade")
            << 101 << 1 << 100.0 << "The number of points per decade goes from 1 to 100.";
        QTest::newRow("moyenne 128") << 10 << 128 << 100.0 << "";
        QTest::newRow("moyenne 129")
            << 10 << 129 << 100.0 << "The average goes from 1 to 128 acquisitions.";
        QTest::newRow("5001 points") << 100 << 1 << std::pow(10.0, 50.0)
                                     << "Too many points: at most 5000 per sweep.";
    }
    void messagesEnAnglais() {
        QFETCH(int, parDecade);
        QFETCH(int, moyenne);
        QFETCH(double, a);
        QFETCH(QString, erreur);
        TParametresBalayage p;
        p.de = 1;
        p.a = a;
        p.parDecade = parDecade;
        p.moyenne = moyenne;
        TResultatBalayage r;
        r.refuses = r.refusesFrequence = 3;
        r.frequenceCommandee = 1000;
        r.frequenceMesuree = 1030;
        QVERIFY(InstalleLangue(TLangue::Anglais, false));
        const QString lu = VerifieParametres(p);
        const QString sansPoint = MessageSansPoint(r);
        InstalleLangue(TLangue::Francais, false);
        QCOMPARE(lu, erreur);
        QCOMPARE(sansPoint, QStringLiteral("No point recorded: the generator did not follow "
                                           "(frequency ordered 1000 Hz, measured 1030 Hz)."));
    }

    // Acquisitions averaged a point: 1 to 128.
    void moyenne_data() {
        QTest::addColumn<int>("moyenne");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("1") << 1 << "";
        QTest::newRow("128") << 128 << "";
        QTest::newRow("0") << 0 << "La moyenne va de 1 à 128 acquisitions.";
        QTest::newRow("129") << 129 << "La moyenne va de 1 à 128 acquisitions.";
    }
    void moyenne() {
        QFETCH(int, moyenne);
        QFETCH(QString, erreur);
        TParametresBalayage p;
        p.moyenne = moyenne;
        QCOMPARE(VerifieParametres(p), erreur);
    }

    // The peak the next point expects from the trend of the last ones.
    void cretePrevue_data() {
        QTest::addColumn<QList<double>>("mesures"); // f, c, f, c...
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("attendue");
        QTest::newRow("aucune mesure") << QList<double>{} << 100.0 << 0.0;
        QTest::newRow("une mesure") << QList<double>{100, 2} << 200.0 << 2.0;
        QTest::newRow("plat") << QList<double>{100, 2, 200, 2} << 400.0 << 2.0;
        QTest::newRow("-20 dB/décade") << QList<double>{1000, 1, 10000, 0.1} << 100000.0 << 0.01;
        QTest::newRow("+20 dB/décade") << QList<double>{10, 0.1, 100, 1} << 1000.0 << 10.0;
        // A steep trend is held to a factor ten of the last peak.
        QTest::newRow("borné") << QList<double>{100, 1, 200, 0.001} << 400.0 << 0.0001;
    }
    void cretePrevue() {
        QFETCH(QList<double>, mesures);
        QFETCH(double, f);
        QFETCH(double, attendue);
        std::vector<std::pair<double, double>> m;
        for (qsizetype i = 0; i + 1 < mesures.size(); i += 2)
            m.emplace_back(mesures[i], mesures[i + 1]);
        const double c = CretePrevue(m, f);
        QVERIFY2(std::fabs(c - attendue) <= 1e-9 * std::max(1.0, attendue), qPrintable(QString::number(c)));
    }

    // A measured frequency more than 2 % from the one asked refuses the
    // point; exactly 2 % is within.
    void ecartFrequence_data() {
        QTest::addColumn<double>("mesuree");
        QTest::addColumn<QString>("message");
        QTest::newRow("égale") << 1000.0 << "";
        QTest::newRow("2 % au-dessus") << 1020.0 << "";
        QTest::newRow("2 % au-dessous") << 980.0 << "";
        QTest::newRow("juste au-delà de 2 %")
            << 1020.001
            << "Fréquence mesurée 1020.001 Hz, commandée 1000 Hz : écart de plus de 2 %, le point "
               "n'est pas enregistré.";
        QTest::newRow("moitié")
            << 500.0
            << "Fréquence mesurée 500 Hz, commandée 1000 Hz : écart de plus de 2 %, le point "
               "n'est pas enregistré.";
    }
    void ecartFrequence() {
        QFETCH(double, mesuree);
        QFETCH(QString, message);
        QCOMPARE(EcartFrequence(mesuree, 1000.0), message);
    }

    // The scope as the run needs it, and as it was afterwards: traces at
    // position 0, triggered on the reference, single acquisitions; its
    // positions, trigger source and free run back at the end, after an
    // error too.
    void miseEnPlaceEtRetour_data() {
        QTest::addColumn<bool>("erreur");
        QTest::newRow("balayage complet") << false;
        QTest::newRow("erreur au 2e point") << true;
    }
    void miseEnPlaceEtRetour() {
        QFETCH(bool, erreur);
        TOscilloSimule sim;
        sim.SetBruit(0.0);
        sim.SetPositionVerticale(1, 3);
        sim.SetPositionVerticale(2, -2.5);
        TParametresBalayage p;
        p.de = 100;
        p.a = 1000;
        p.parDecade = 1;
        p.attenteMs = 0;
        p.voieRef = 2;
        QStringList commandes;
        TActionsBalayage a;
        int points = 0;
        a.frequence = [&](double f) {
            if (erreur && points == 1) throw Erreur(QStringLiteral("Générateur muet."));
            sim.SetFrequence(f);
        };
        a.reglage = [&](const QString& c) {
            commandes << c;
            sim.Ecrit(c);
        };
        a.requete = [&](const QString& q) {
            commandes << q;
            sim.Ecrit(q);
            return sim.Lit().value_or(QString());
        };
        QStringList pendant;
        a.trace = [&](int voie) {
            pendant << QStringLiteral("%1 %2 %3 %4")
                           .arg(sim.PositionVerticale(voie))
                           .arg(sim.SourceDeclenchement())
                           .arg(sim.SequenceUnique())
                           .arg(voie);
            const double vd = sim.VoltsParDivision(voie);
            return TTrace{-2 * vd, 2 * vd, vd};
        };
        a.enregistre = [&](double) {
            ++points;
            return true;
        };
        a.attend = [](int) {};
        const TResultatBalayage r = Balaye(p, a);
        QCOMPARE(r.erreur, erreur ? QStringLiteral("Générateur muet.") : QString());
        QCOMPARE(r.enregistres, erreur ? 1 : 2);
        QCOMPARE(pendant.value(0), QStringLiteral("0 2 1 1"));
        QCOMPARE(pendant.value(1), QStringLiteral("0 2 1 2"));
        QCOMPARE(commandes.mid(0, 3), (QStringList{"CH1:POS?", "CH2:POS?", "TRIG:MAI:EDGE:SOU?"}));
        QCOMPARE(sim.PositionVerticale(1), 3.0);
        QCOMPARE(sim.PositionVerticale(2), -2.5);
        QCOMPARE(sim.SourceDeclenchement(), 1);
        QVERIFY(!sim.SequenceUnique());
        QCOMPARE(commandes.count(QStringLiteral("ACQ:STATE RUN")), r.acquisitions + 1);
    }

    // A DC level on the circuit's output: the sweep sizes each channel for
    // its swing around its middle, brings that middle to the screen's by
    // the position where the scope's range reaches it, in AC coupling
    // otherwise (put back at the end), says which in the log, and sets the
    // trigger level where the reference crosses, so that a reference on a
    // DC level still triggers. Each point's gain is the circuit's.
    void niveauContinu_data() {
        QTest::addColumn<double>("continu");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<int>("ref");
        QTest::addColumn<QString>("reglage"); // what the run did to CH2
        QTest::newRow("1.5 V sous 1 V crête : position")
            << 1.5 << 1.0 << 1 << "CH2 centrée sur son niveau continu";
        QTest::newRow("2.5 V sous 0.1 V crête : couplage AC")
            << 2.5 << 0.1 << 1 << "CH2 en couplage alternatif";
        QTest::newRow("référence CH2 sur 2.5 V") << 2.5 << 0.1 << 2 << "CH2 en couplage alternatif";
    }
    void niveauContinu() {
        QFETCH(double, continu);
        QFETCH(double, amplitude);
        QFETCH(int, ref);
        QFETCH(QString, reglage);
        TOscilloSimule sim;
        sim.SetBruit(0.0);
        sim.SetAmplitude(amplitude);
        sim.SetDecalageSortie(continu);
        TParametresBalayage p;
        p.de = 100;
        p.a = 10000;
        p.parDecade = 2;
        p.amplitude = amplitude;
        p.attenteMs = 0;
        p.voieRef = ref;
        QStringList commandes, notes;
        TActionsBalayage a = ActionsSurSimulateur(sim, &commandes);
        a.note = [&](const QString& l) { notes << l; };
        QStringList ecarts;
        a.enregistre = [&](double f) {
            const double g = a.trace(2).DemiExcursion() / a.trace(1).DemiExcursion();
            const double theorie = std::abs(sim.Transmittance(f));
            if (std::fabs(g / theorie - 1) > 0.02)
                ecarts << QStringLiteral("%1 Hz : %2 au lieu de %3").arg(f).arg(g).arg(theorie);
            return true;
        };
        const TResultatBalayage r = Balaye(p, a);
        QCOMPARE(r.erreur, QString());
        QCOMPARE(r.enregistres, 5);
        QCOMPARE(ecarts, QStringList{});
        QVERIFY2(!notes.filter(QStringLiteral("Balayage : ") + reglage).isEmpty(),
                 qPrintable(notes.join(QChar('\n'))));
        // The scope as it was.
        QVERIFY(!sim.CouplageAlternatif(2));
        QCOMPARE(sim.PositionVerticale(2), 0.0);
        QCOMPARE(commandes.contains(QStringLiteral("CH2:COUP AC")),
                 reglage.contains(QStringLiteral("alternatif")));
        QCOMPARE(commandes.contains(QStringLiteral("TRIG:MAI SETL")), true);
    }

    // One acquisition a point: the sensitivities of the next point come
    // from the trend of the last ones, and a second acquisition for a
    // sensitivity change is the exception (the RC low-pass over four
    // decades, CH2 falling 20 dB a decade past the cut-off).
    void uneAcquisitionParPoint() {
        TOscilloSimule sim;
        sim.SetBruit(0.0);
        sim.SetAmplitude(2.0);
        TParametresBalayage p;
        p.de = 10;
        p.a = 100000;
        p.parDecade = 10;
        p.amplitude = 2;
        p.attenteMs = 0;
        TActionsBalayage a = ActionsSurSimulateur(sim);
        int ecretees = 0;
        a.enregistre = [&](double) {
            for (int voie = 1; voie <= 2; ++voie)
                ecretees += TraceEcretee(a.trace(voie), 0);
            return true;
        };
        const TResultatBalayage r = Balaye(p, a);
        QCOMPARE(r.enregistres, 41);
        QCOMPARE(ecretees, 0);
        qInfo("%d acquisitions pour %d points", r.acquisitions, r.enregistres);
        QVERIFY2(r.acquisitions <= 41 + 4, qPrintable(QString::number(r.acquisitions)));
    }

    // A clipped curve climbs the sensitivities, each step one setting and
    // one new acquisition, until it fits; the exchanges say so.
    void monteeSurEcretage() {
        TOscilloSimule sim;
        sim.SetBruit(0.0);
        sim.SetAmplitude(9.0);
        TParametresBalayage p;
        p.de = 1000;
        p.a = 2000; // another time base: the second point starts with it
        p.parDecade = 1;
        p.amplitude = 0.01; // the sweep believes in 10 mV: 5 mV/div at first
        p.attenteMs = 0;
        QStringList commandes;
        const TResultatBalayage r = Balaye(p, ActionsSurSimulateur(sim, &commandes));
        QCOMPARE(r.enregistres, 2);
        // The first point's CH1 settings and acquisitions, in order.
        QStringList premier;
        int basesDeTemps = 0;
        for (const QString& c : commandes) {
            if (c.startsWith(QLatin1String("HOR:SCA")) && ++basesDeTemps == 2) break;
            if (c.startsWith(QLatin1String("CH1:SCA")) || c == QLatin1String("ACQ:STATE RUN"))
                premier << c;
        }
        // 5 mV/div clips at 25 mV: ten times that asks 0.1 V/div, which
        // clips at 0.5 V: ten times that asks 2 V/div, where the 9 V peak
        // fits (four and a half divisions).
        QCOMPARE(premier, (QStringList{"CH1:SCA 0.005", "ACQ:STATE RUN", "CH1:SCA 0.1",
                                       "ACQ:STATE RUN", "CH1:SCA 2", "ACQ:STATE RUN"}));
    }

    // The time base is sent when it changes only (at 10 points a decade
    // two or three points share each step of the 1-2.5-5 series), so that
    // the curves' preambles are not asked again for nothing.
    void baseDeTempsQuandElleChange() {
        TOscilloSimule sim;
        sim.SetBruit(0.0);
        TParametresBalayage p;
        p.de = 100;
        p.a = 10000;
        p.parDecade = 10;
        p.attenteMs = 0;
        QStringList commandes;
        const TResultatBalayage r = Balaye(p, ActionsSurSimulateur(sim, &commandes));
        QCOMPARE(r.enregistres, 21);
        QStringList attendues;
        for (const double f : FrequencesBalayage(p.de, p.a, p.parDecade)) {
            const QString c = CommandeBaseDeTemps(BaseDeTempsPour(f));
            if (attendues.isEmpty() || attendues.last() != c) attendues << c;
        }
        QCOMPARE(commandes.filter(QRegularExpression(QStringLiteral("^HOR:SCA "))), attendues);
        QVERIFY(attendues.size() < 21);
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
        a.trace = [](int) { return TTrace{-2.5, 2.5, 1.0}; };
        a.enregistre = [&](double) {
            ++recus;
            return true;
        };
        a.attend = [](int) {};
        a.arret = [&] { return recus == arretApres; };
        const TResultatBalayage r = Balaye(p, a);
        QCOMPARE(r.enregistres, enregistres);
        QCOMPARE(r.arrete, arrete);
        QCOMPARE(r.erreur, erreur);
    }
};

QTEST_GUILESS_MAIN(TestBalayage)
#include "test_balayage.moc"
