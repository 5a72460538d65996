// Gain and phase at a known frequency on synthetic curves: the component
// fitted over whole periods whatever the DC level, the harmonics and the
// noise; the frequency of the rising crossings with a dead band that noise
// does not fool; the limits of the record; the refusals and their texts.
#include "analysis/composante.h"
#include "analysis/gainphase.h"
#include "data/dialogues.h"
#include "data/nombres.h"
#include "display/graphe.h"

#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>

namespace {

constexpr double Pi = std::numbers::pi;

// What a test curve holds: A sin(2 pi f t + phi) + continu, a third
// harmonic of `h3` times A, white Gaussian noise of `bruit` V (seed 7).
struct TCourbe {
    double f = 1000;
    double A = 1;
    double phi = 0; // radians
    double continu = 0;
    double h3 = 0;
    double bruit = 0;
};

void Remplit(VecteurOsc& v, int N, double incX, const TCourbe& c, unsigned graine = 7) {
    std::mt19937 gen(graine);
    std::normal_distribution<double> bruit(0, 1);
    v.fill(0);
    for (int i = 0; i < N; ++i) {
        const double w = 2 * Pi * c.f * i * incX;
        v[i] = c.continu + c.A * std::sin(w + c.phi) + c.h3 * c.A * std::sin(3 * w) +
               (c.bruit > 0 ? c.bruit * bruit(gen) : 0.0);
    }
}

// The phase of A sin(wt + phi) as the fit gives it: cosine-based.
double PhaseAttendue(double phi) {
    return std::remainder(phi - Pi / 2, 2 * Pi);
}

double EcartAngle(double a, double b) {
    return std::fabs(std::remainder(a - b, 2 * Pi));
}

} // namespace

Q_DECLARE_METATYPE(TCourbe)

class TestComposante : public QObject {
    Q_OBJECT

    TDialoguesScript dialogues_;
    std::unique_ptr<Tgraphe> graphe_;
    bode::TvoieOsc voie1_, voie2_;

    Tvoie& voie(int k) { return *graphe_->voie[static_cast<size_t>(k)]; }

private slots:
    void init() {
        dialogues_ = TDialoguesScript();
        FixeDialogues(&dialogues_);
        AngleDegre = true;
        graphe_ = std::make_unique<Tgraphe>();
        voie(1).mini = 0.1;
        voie(1).maxi = 10;
        voie(1).AxedB = true;
        voie(2).Active = true;
        graphe_->DerniereVoie = 2;
        voie1_.Valeur.fill(0);
        voie2_.Valeur.fill(0);
    }
    void cleanup() {
        FixeDialogues(nullptr);
        AngleDegre = true;
        graphe_.reset();
    }

    // The component of one curve: its amplitude, phase and DC level within
    // `tolerance` (relative for the amplitude, radians, volts), over the
    // whole periods of the record.
    void composante_data() {
        QTest::addColumn<TCourbe>("courbe");
        QTest::addColumn<int>("N");
        QTest::addColumn<double>("incX");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("periodes");
        // 1 kHz every 2 us: 500 samples a period.
        QTest::newRow("sinus, 5,3 périodes") << TCourbe{1000, 1, 0.7} << 2650 << 2e-6 << 1e-9 << 5;
        QTest::newRow("niveau continu de 3 V sous 10 mV")
            << TCourbe{1000, 0.01, -2.0, 3.0} << 2500 << 2.2e-6 << 1e-9 << 5;
        // 434.8 samples a period: the span of five periods is whole to
        // within half a sample, which leaves a trace of the harmonic.
        QTest::newRow("harmonique 3 de 20 %")
            << TCourbe{1000, 1, 1.0, 0, 0.2} << 2500 << 2.3e-6 << 1e-6 << 5;
        // sqrt(2 / 2000) x 5 % = 0.16 %: within 0.5 % at that seed.
        QTest::newRow("bruit de 5 % de l'amplitude")
            << TCourbe{1000, 1, 2.5, 0.4, 0, 0.05} << 2500 << 2e-6 << 5e-3 << 5;
        QTest::newRow("une période exactement") << TCourbe{1000, 1, 0.3} << 500 << 2e-6 << 1e-9 << 1;
        // 4 samples a period, the fewest: the sine samples at 0, +-1.
        QTest::newRow("4 échantillons par période")
            << TCourbe{1000, 1, 0.3} << 2500 << 2.5e-4 << 1e-9 << 625;
    }
    void composante() {
        QFETCH(TCourbe, courbe);
        QFETCH(int, N);
        QFETCH(double, incX);
        QFETCH(double, tolerance);
        QFETCH(int, periodes);
        VecteurOsc v;
        Remplit(v, N, incX, courbe);
        const std::optional<bode::TComposante> c = bode::ComposanteA(v, N, incX, courbe.f);
        QVERIFY(c.has_value());
        QCOMPARE(c->periodes, periodes);
        QCOMPARE(c->echantillons, int(std::lround(periodes / (courbe.f * incX))));
        QVERIFY2(std::fabs(c->Amplitude() / courbe.A - 1) <= tolerance,
                 qPrintable(QString::number(c->Amplitude(), 'g', 12)));
        QVERIFY2(EcartAngle(std::arg(c->phaseur), PhaseAttendue(courbe.phi)) <= tolerance,
                 qPrintable(QString::number(std::arg(c->phaseur), 'g', 12)));
        QVERIFY2(std::fabs(c->continu - courbe.continu) <= tolerance * courbe.A,
                 qPrintable(QString::number(c->continu, 'g', 12)));
    }

    // What the fit cannot take: less than one period, fewer than four
    // samples a period, a record or an interval out of range.
    void composanteRefusee_data() {
        QTest::addColumn<int>("N");
        QTest::addColumn<double>("incX");
        QTest::addColumn<double>("f");
        QTest::addColumn<bool>("mesuree");
        QTest::newRow("une période exactement") << 500 << 2e-6 << 1000.0 << true;
        QTest::newRow("un échantillon de moins qu'une période") << 499 << 2e-6 << 1000.0 << false;
        QTest::newRow("4 échantillons par période") << 2500 << 2.5e-4 << 1000.0 << true;
        QTest::newRow("3,99 échantillons par période") << 2500 << 2.5e-4 << 1002.5 << false;
        QTest::newRow("aucun échantillon") << 0 << 2e-6 << 1000.0 << false;
        QTest::newRow("5002 échantillons") << 5002 << 2e-6 << 1000.0 << false;
        QTest::newRow("intervalle nul") << 2500 << 0.0 << 1000.0 << false;
        QTest::newRow("fréquence infinie") << 2500 << 2e-6 << HUGE_VAL << false;
    }
    void composanteRefusee() {
        QFETCH(int, N);
        QFETCH(double, incX);
        QFETCH(double, f);
        QFETCH(bool, mesuree);
        VecteurOsc v;
        Remplit(v, std::clamp(N, 0, TailleVecteur), 2e-6, TCourbe{});
        QCOMPARE(bode::ComposanteA(v, N, incX, f).has_value(), mesuree);
    }

    // A flat curve has no component at all, its level as DC.
    void composantePlate() {
        VecteurOsc v;
        v.fill(0.3);
        const std::optional<bode::TComposante> c = bode::ComposanteA(v, 2500, 2e-6, 1000);
        QVERIFY(c.has_value());
        QCOMPARE(c->Amplitude(), 0.0);
        QCOMPARE(c->continu, 0.3);
    }

    // The frequency of the rising crossings: noise that crosses the mean
    // many times around each edge counts none more; fewer than two
    // crossings give none.
    void frequence_data() {
        QTest::addColumn<TCourbe>("courbe");
        QTest::addColumn<int>("N");
        QTest::addColumn<double>("attendue"); // 0: none
        QTest::addColumn<double>("tolerance");
        // 2 us a sample; 1 kHz is 500 samples a period.
        QTest::newRow("sinus") << TCourbe{1000, 1, 0.4} << 2500 << 1000.0 << 1e-6;
        QTest::newRow("niveau continu et harmonique")
            << TCourbe{1030, 1, 1.1, 2.0, 0.2} << 2500 << 1030.0 << 1e-4;
        // 5 % of noise at 500 samples a period: a few hundred passages
        // through the mean, one crossing a period.
        QTest::newRow("bruit de 5 %") << TCourbe{1000, 1, 0.4, 0, 0, 0.05} << 2500 << 1000.0 << 5e-3;
        QTest::newRow("bruit de 20 %") << TCourbe{1000, 1, 0.4, 0, 0, 0.2} << 2500 << 1000.0 << 1e-2;
        // From the bottom: rising crossings near samples 125 and 625, the
        // second counted once the curve passes the band's top some thirty
        // samples later (700 samples), not before (630).
        QTest::newRow("deux croisements") << TCourbe{1000, 1, -Pi / 2} << 700 << 1000.0 << 1e-4;
        QTest::newRow("un seul croisement") << TCourbe{1000, 1, -Pi / 2} << 630 << 0.0 << 0.0;
        QTest::newRow("courbe plate") << TCourbe{1000, 0, 0, 1.0} << 2500 << 0.0 << 0.0;
    }
    void frequence() {
        QFETCH(TCourbe, courbe);
        QFETCH(int, N);
        QFETCH(double, attendue);
        QFETCH(double, tolerance);
        VecteurOsc v;
        Remplit(v, N, 2e-6, courbe);
        const std::optional<double> f = bode::FrequenceParCroisements(v, N, 2e-6);
        QCOMPARE(f.has_value(), attendue > 0);
        if (f)
            QVERIFY2(std::fabs(*f / attendue - 1) <= tolerance,
                     qPrintable(QString::number(*f, 'g', 12)));
    }

    // The noisy curves above fool the period search, which takes the
    // first passages through the mean: the reason the sweep checks its
    // frequency with the dead band.
    void bruitTrompeLaRecherche() {
        VecteurOsc v;
        Remplit(v, 2500, 2e-6, TCourbe{1000, 1, 0.4, 0, 0, 0.05});
        const bode::TCroisements c = bode::Croisements(v, 2500);
        QVERIFY2(std::fabs(c.periode() - 500) > 50, qPrintable(QString::number(c.periode())));
        QVERIFY(bode::FrequenceParCroisements(v, 2500, 2e-6).has_value());
    }

    // Gain and phase of the other channel against the reference at the
    // known frequency, either channel the reference, whatever their DC
    // levels and the noise.
    void gainPhase_data() {
        QTest::addColumn<int>("voieRef");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("phase"); // degrees, CH2 - CH1
        QTest::addColumn<double>("bruit");
        QTest::addColumn<double>("tolerance"); // relative gain, degrees
        QTest::newRow("référence CH1, -45°") << 1 << 0.7071 << -45.0 << 0.0 << 1e-9;
        QTest::newRow("référence CH2, -45°") << 2 << 0.7071 << -45.0 << 0.0 << 1e-9;
        QTest::newRow("référence CH1, gain 0,02 et +160°") << 1 << 0.02 << 160.0 << 0.0 << 1e-9;
        QTest::newRow("référence CH1, +179,9°") << 1 << 3.0 << 179.9 << 0.0 << 1e-9;
        QTest::newRow("référence CH1, bruit de 1 mV") << 1 << 0.05 << -80.0 << 0.001 << 1e-2;
    }
    void gainPhase() {
        QFETCH(int, voieRef);
        QFETCH(double, gain);
        QFETCH(double, phase);
        QFETCH(double, bruit);
        QFETCH(double, tolerance);
        const double incX = 2.1e-6;
        Remplit(voie1_.Valeur, 2500, incX, TCourbe{1000, 2, 0.3, 1.5, 0, bruit}, 3);
        Remplit(voie2_.Valeur, 2500, incX,
                TCourbe{1000, 2 * gain, 0.3 + phase * Pi / 180, -0.7, 0, bruit}, 4);
        bool modifie = false;
        QVERIFY(bode::calculGainPhaseA(1000, 2500, incX, voie1_, voie2_, voieRef, *graphe_,
                                       modifie));
        const double g = voieRef == 1 ? gain : 1 / gain;
        const double ph = voieRef == 1 ? phase : -phase;
        QVERIFY2(std::fabs(voie(1).valeurCourante / g - 1) <= tolerance,
                 qPrintable(QString::number(voie(1).valeurCourante, 'g', 12)));
        QVERIFY2(std::fabs(voie(2).valeurCourante - ph) <= tolerance * 10,
                 qPrintable(QString::number(voie(2).valeurCourante, 'g', 12)));
        QVERIFY(voie(2).valeurCourante > -180 && voie(2).valeurCourante <= 180);
        QVERIFY(std::fabs(double(voie1_.valeurDC) - 1.5) < 1e-3 + bruit);
        QVERIFY(std::fabs(double(voie2_.valeurDC) + 0.7) < 1e-3 + bruit);
        QVERIFY(dialogues_.informations.isEmpty() && dialogues_.erreurs.isEmpty());
        // The gain's axis takes in 1 / 0.02 = 50 with CH2 as the reference.
        QCOMPARE(modifie, g > 10 || g < 0.1);
    }

    // In radians, and without the phase: the phase's value is left alone.
    void radiansEtSansPhase() {
        Remplit(voie1_.Valeur, 2500, 2e-6, TCourbe{1000, 1, 0});
        Remplit(voie2_.Valeur, 2500, 2e-6, TCourbe{1000, 0.5, -Pi / 3});
        AngleDegre = false;
        bool modifie = false;
        QVERIFY(bode::calculGainPhaseA(1000, 2500, 2e-6, voie1_, voie2_, 1, *graphe_, modifie));
        QVERIFY(std::fabs(voie(2).valeurCourante + Pi / 3) < 1e-9);
        voie(2).Active = false;
        voie(2).valeurCourante = 22;
        QVERIFY(bode::calculGainPhaseA(1000, 2500, 2e-6, voie1_, voie2_, 1, *graphe_, modifie));
        QCOMPARE(voie(2).valeurCourante, 22.0);
        QVERIFY(std::fabs(voie(1).valeurCourante - 0.5) < 1e-9);
    }

    // Refusals: nothing written to the graph, the whole message given.
    void refus_data() {
        QTest::addColumn<int>("N");
        QTest::addColumn<double>("incX");
        QTest::addColumn<int>("plate"); // the flat channel, 0 none
        QTest::addColumn<bool>("phase");
        QTest::addColumn<QString>("information");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("moins d'une période")
            << 499 << 2e-6 << 0 << true
            << "Moins d'une période de 1000 Hz à l'écran : le point n'est pas enregistré." << "";
        QTest::newRow("trop peu d'échantillons")
            << 2500 << 2.6e-4 << 0 << true
            << "Moins de 4 échantillons par période de 1000 Hz à l'écran : le point n'est pas "
               "enregistré."
            << "";
        QTest::newRow("intervalle nul")
            << 2500 << 0.0 << 0 << true
            << "Intervalle d'échantillonnage 0 s ou fréquence 1000 Hz incorrects : le point "
               "n'est pas enregistré."
            << "";
        QTest::newRow("CH2 plate, phase")
            << 2500 << 2e-6 << 2 << true << ""
            << "Phase indéterminée : la voie CH2 ne varie pas sur une période. Le point n'est pas "
               "enregistré.";
        QTest::newRow("CH1 plate, phase")
            << 2500 << 2e-6 << 1 << true << ""
            << "Phase indéterminée : la voie CH1 ne varie pas sur une période. Le point n'est pas "
               "enregistré.";
        QTest::newRow("CH2 plate, gain en décibels")
            << 2500 << 2e-6 << 2 << false << ""
            << "Gain nul, sans valeur en décibels : la voie CH2 ne varie pas sur une période. Le "
               "point n'est pas enregistré.";
    }
    void refus() {
        QFETCH(int, N);
        QFETCH(double, incX);
        QFETCH(int, plate);
        QFETCH(bool, phase);
        QFETCH(QString, information);
        QFETCH(QString, erreur);
        voie(2).Active = phase;
        Remplit(voie1_.Valeur, N, 2e-6, TCourbe{1000, plate == 1 ? 0.0 : 1.0, 0, 0.2});
        Remplit(voie2_.Valeur, N, 2e-6, TCourbe{1000, plate == 2 ? 0.0 : 1.0, 0, 0.2});
        voie(0).valeurCourante = 5;
        voie(1).valeurCourante = 11;
        voie(2).valeurCourante = 22;
        bool modifie = false;
        QVERIFY(!bode::calculGainPhaseA(1000, N, incX, voie1_, voie2_, 1, *graphe_, modifie));
        QCOMPARE(dialogues_.informations,
                 information.isEmpty() ? QStringList() : QStringList{information});
        QCOMPARE(dialogues_.erreurs, erreur.isEmpty() ? QStringList() : QStringList{erreur});
        QCOMPARE(voie(0).valeurCourante, 5.0);
        QCOMPARE(voie(1).valeurCourante, 11.0);
        QCOMPARE(voie(2).valeurCourante, 22.0);
        QVERIFY(!modifie);
    }

    void voieRefIncorrecte() {
        bool modifie = false;
        try {
            bode::calculGainPhaseA(1000, 2500, 2e-6, voie1_, voie2_, 3, *graphe_, modifie);
            QFAIL("pas d'exception");
        } catch (const Erreur& e) {
            QCOMPARE(e.texte(), QStringLiteral("Voie de référence incorrecte : 3"));
        }
    }
};

QTEST_MAIN(TestComposante)
#include "test_composante.moc"
