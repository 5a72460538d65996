// The automatic sweep's points against the theory of the circuit between
// CH1 and CH2 of the simulated bench (the in-process scope and its
// generator, at once rather than in real time): an RC low-pass, series RLC
// band-passes at Q 1 and Q 5 and a ladder of three RC sections, at 5, 10
// and 20 points a decade, without noise and with 1 mV and 5 mV of noise
// on both channels. Each circuit's transfer function is written here from
// the circuit itself; every point must be recorded, at the frequency
// commanded, within 0.2 % of gain and 0.2° of phase (1 % and 1° with
// 5 mV of noise).
#include "data/dialogues.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "display/graphe.h"
#include "generator/generateur.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "modes/balayage.h"
#include "modes/mesurebode.h"
#include "sim/modelesignal.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"

#include <QTest>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

namespace {

using Complexe = std::complex<double>;

// The circuits, 1 kHz each: RC cut-off or the band-pass's resonance.
constexpr double F0 = 1000;

// CH2 / CH1 from the circuit's impedances, with p = j f / F0 (j w R C for
// the RC sections, j w / w0 for the RLC).
Complexe Theorie(TCircuit circuit, double q, double f) {
    const Complexe p(0, f / F0);
    switch (circuit) {
    case crPasseBas:
        // R in series, C across the output: Zc / (R + Zc).
        return 1.0 / (1.0 + p);
    case crPasseBande: {
        // R, L and C in series, the output across R: R / (R + jwL + 1/jwC),
        // with w0 L / R = Q and 1 / (w0 R C) = Q.
        return 1.0 / (1.0 + q * (p + 1.0 / p));
    }
    case crEchelleRC: {
        // Three R-C sections, each loading the one before. Node voltages
        // v1, v2, v3 from the input side, currents in units of 1 / R:
        //   v2 = (1 + p) v3, v1 = (2 + p) v2 - v3, u = (2 + p) v1 - v2.
        const Complexe v3 = 1.0;
        const Complexe v2 = (1.0 + p) * v3;
        const Complexe v1 = (2.0 + p) * v2 - v3;
        const Complexe u = (2.0 + p) * v1 - v2;
        return v3 / u;
    }
    default:
        return 1.0;
    }
}

double Degres(double rad) {
    return rad * 180 / std::numbers::pi;
}

} // namespace

class TestPrecisionBalayage : public QObject {
    Q_OBJECT

    TDialoguesScript dialogues_;

private slots:
    void init() {
        dialogues_ = TDialoguesScript();
        FixeDialogues(&dialogues_);
        AngleDegre = true;
    }
    void cleanup() { FixeDialogues(nullptr); }

    void theorie_data() {
        QTest::addColumn<int>("circuit");
        QTest::addColumn<double>("qualite");
        QTest::addColumn<double>("a"); // Hz, the last frequency
        QTest::addColumn<int>("parDecade");
        QTest::addColumn<double>("bruit"); // V
        QTest::addColumn<double>("tolerance"); // relative gain; degrees / 100
        struct TCas {
            const char* nom;
            TCircuit circuit;
            double qualite;
            double a;
        };
        // Beyond 3 kHz the ladder's output (-33 dB there) sinks into the noise.
        const TCas cas[] = {{"RC", crPasseBas, 1, 10000},
                            {"RLC Q 1", crPasseBande, 1, 10000},
                            {"RLC Q 5", crPasseBande, 5, 10000},
                            {"échelle RC", crEchelleRC, 1, 3000}};
        for (const TCas& c : cas)
            for (const int parDecade : {5, 10, 20})
                for (const double bruit : {0.0, 0.001, 0.005})
                    QTest::addRow("%s, %d par décade, bruit %g V", c.nom, parDecade, bruit)
                        << int(c.circuit) << c.qualite << c.a << parDecade << bruit
                        << (bruit > 0.002 ? 0.01 : 0.002);
    }
    void theorie() {
        QFETCH(int, circuit);
        QFETCH(double, qualite);
        QFETCH(double, a);
        QFETCH(int, parDecade);
        QFETCH(double, bruit);
        QFETCH(double, tolerance);
        TConfigControle config;
        config.simulateur = true;
        TTvc scope(config);
        const TSimulateurs sims = ActiveSimulateurs(scope);
        QVERIFY(sims);
        sims.oscillo->SetCircuit(TCircuit(circuit));
        sims.oscillo->SetCoupure(F0);
        sims.oscillo->SetQualite(qualite);
        sims.oscillo->SetBruit(bruit);
        auto controle = std::make_unique<TTvc>(config);
        EnregistreSimulateurs(*controle, sims);
        scope.Descriptor(QStringLiteral("SIM0::TDS2012::INSTR"));
        TJournal sansJournal;
        TSessionInstrument session(scope, sansJournal);
        session.MiseEnPlace();
        TLiaisonGenerateur generateur(std::move(controle), {}, nullptr);
        generateur.Ouvre(QStringLiteral("SIM0::GEN::INSTR"));
        generateur.Identifie();
        TParametresBalayage p;
        p.de = 100;
        p.a = a;
        p.parDecade = parDecade;
        p.amplitude = 2;
        p.attenteMs = 0;
        generateur.PrepareSortie(p.amplitude);
        Tgraphe g;
        InitGrapheBode(g);

        const TResultatBalayage r = BalayageBode(scope, session, sansJournal, generateur, p, g);
        QCOMPARE(r.erreur, QString());
        QCOMPARE(dialogues_.informations, QStringList());
        QCOMPARE(dialogues_.erreurs, QStringList());
        const std::vector<double> frequences = FrequencesBalayage(p.de, p.a, p.parDecade);
        QCOMPARE(r.refuses, 0);
        QCOMPARE(r.enregistres, int(frequences.size()));
        QCOMPARE(g.NbrePoints, int(frequences.size()));
        double pireGain = 0, pirePhase = 0;
        QString ou;
        for (int i = 0; i < g.NbrePoints; ++i) {
            const double f = g.voie[0]->valeur[i];
            QCOMPARE(f, frequences[size_t(i)]);
            const Complexe h = Theorie(TCircuit(circuit), qualite, f);
            const double eg = std::fabs(g.voie[1]->valeur[i] / std::abs(h) - 1);
            const double ep =
                std::fabs(std::remainder(g.voie[2]->valeur[i] - Degres(std::arg(h)), 360.0));
            if (eg > pireGain || ep > pirePhase)
                ou += QStringLiteral(" %1 Hz : gain %2 (théorie %3), phase %4° (théorie %5°) ;")
                          .arg(f)
                          .arg(g.voie[1]->valeur[i], 0, 'g', 6)
                          .arg(std::abs(h), 0, 'g', 6)
                          .arg(g.voie[2]->valeur[i], 0, 'g', 6)
                          .arg(Degres(std::arg(h)), 0, 'g', 6);
            pireGain = std::max(pireGain, eg);
            pirePhase = std::max(pirePhase, ep);
        }
        const QString bilan = QStringLiteral("pires écarts : gain %1 %, phase %2° ;%3")
                                  .arg(100 * pireGain, 0, 'f', 3)
                                  .arg(pirePhase, 0, 'f', 3)
                                  .arg(ou);
        qInfo("%s", qPrintable(bilan));
        QVERIFY2(pireGain <= tolerance, qPrintable(bilan));
        QVERIFY2(pirePhase <= 100 * tolerance, qPrintable(bilan));
    }

    // The sweep's check that the generator followed, on curves already
    // read: a reference 2 % off the frequency commanded is measured (at
    // the frequency commanded), past 2 % the point is refused with both
    // frequencies, and a reference without two rising crossings is
    // refused as unchecked.
    void verification_data() {
        QTest::addColumn<double>("reelle"); // Hz, the reference's; 0 flat
        QTest::addColumn<int>("point");     // TPointBode
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("tolerance"); // degrees; gain: % / 100
        QTest::newRow("à la fréquence commandée")
            << 1000.0 << int(TPointBode::Mesure) << "" << 1e-6;
        QTest::newRow("2 % au-dessus") << 1020.0 << int(TPointBode::Mesure) << "" << 0.6;
        QTest::newRow("2,1 % au-dessus")
            << 1021.0 << int(TPointBode::FrequenceEcartee)
            << "Fréquence mesurée 1021 Hz, commandée 1000 Hz : écart de plus de 2 %, le point "
               "n'est pas enregistré."
            << 0.0;
        QTest::newRow("2,1 % au-dessous")
            << 979.0 << int(TPointBode::FrequenceEcartee)
            << "Fréquence mesurée 979 Hz, commandée 1000 Hz : écart de plus de 2 %, le point "
               "n'est pas enregistré."
            << 0.0;
        QTest::newRow("référence plate")
            << 0.0 << int(TPointBode::Refuse)
            << "Moins de deux fronts montants sur CH1 : la fréquence commandée de 1000 Hz n'est "
               "pas vérifiée, le point n'est pas enregistré."
            << 0.0;
    }
    void verification() {
        QFETCH(double, reelle);
        QFETCH(int, point);
        QFETCH(QString, message);
        QFETCH(double, tolerance);
        TConfigControle config;
        TTvc scope(config);
        TJournal sansJournal;
        TSessionInstrument session(scope, sansJournal);
        TVoiesBode voies = NouvellesVoiesBode();
        // 2 us a sample, 5 periods on 2500 samples; CH2 half of CH1, 30°
        // behind.
        const int n = 2500;
        const double incX = 2e-6;
        for (int i = 0; i < n; ++i) {
            const double w = 2 * std::numbers::pi * reelle * i * incX;
            voies[1]->Valeur[i] = reelle > 0 ? 2 * std::sin(w) : 0.1;
            voies[2]->Valeur[i] = std::sin(w - std::numbers::pi / 6) + 0.5;
        }
        Tgraphe g;
        InitGrapheBode(g);
        int nbre = n, parPeriode = 0;
        double inc = incX;
        bool gamme = false;
        const TPointBode r = MesurePointBode(session, sansJournal, voies, nbre, inc, parPeriode, g,
                                             1, gamme, {}, {true, 1000});
        QCOMPARE(int(r), point);
        QCOMPARE(dialogues_.informations,
                 message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(dialogues_.erreurs, QStringList());
        if (r == TPointBode::FrequenceEcartee)
            QVERIFY(std::fabs(g.voie[0]->valeurCourante / reelle - 1) < 1e-4);
        if (r != TPointBode::Mesure) return;
        // The frequency commanded is recorded. At it, the fit is exact;
        // 2 % off (a generator that follows far worse than any does) it
        // finds the gain within 0.1 % and the phase within 0.6°.
        QCOMPARE(g.voie[0]->valeurCourante, 1000.0);
        QVERIFY2(std::fabs(g.voie[1]->valeurCourante / 0.5 - 1) <= tolerance / 100,
                 qPrintable(QString::number(g.voie[1]->valeurCourante)));
        QVERIFY2(std::fabs(g.voie[2]->valeurCourante + 30) <= tolerance,
                 qPrintable(QString::number(g.voie[2]->valeurCourante)));
    }
};

QTEST_MAIN(TestPrecisionBalayage)
#include "test_precisionbalayage.moc"
