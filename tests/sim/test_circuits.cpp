// The series RLC band-pass and the three-stage RC ladder of the simulated
// oscilloscope: their gain and phase as the curves and the measurements show
// them, against the closed forms of circuit theory; the exact steady state
// of the square and the triangle against a step-by-step integration of the
// circuit equations; the quality factor's range; the circuit read from the
// settings file.

#include "data/emplacement.h"
#include "data/erreurs.h"
#include "data/fichierini.h"
#include "transport/tvc.h"
#include "sim/oscillosimule.h"
#include "sim/reglagescircuit.h"
#include "sim/scpi.h"
#include "sim/transportsim.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
using Complexe = std::complex<double>;

QString Demande(TOscilloSimule& s, const QString& message) {
    s.Ecrit(message);
    const std::optional<QString> r = s.Lit();
    return r ? *r : QString();
}

// Output over input of the circuits, from their impedances: the band-pass
// as R / (R + jwL + 1/jwC) with f0 = 1 / 2 pi sqrt(LC) and Q = sqrt(L/C) / R;
// the ladder by the voltage divider of each section on the impedance
// behind it, with RC = 1 / 2 pi fc.
Complexe Theorie(TCircuit circuit, double f, double fc, double q) {
    const Complexe j(0, 1);
    const double w = 2 * Pi * f;
    if (circuit == crPasseBande) {
        const double R = 1, L = q * R / (2 * Pi * fc), C = 1 / (q * R * 2 * Pi * fc);
        return R / (R + j * w * L + 1.0 / (j * w * C));
    }
    const double R = 1, C = 1 / (2 * Pi * fc);
    const Complexe zc = 1.0 / (j * w * C);
    // Impedance from each node to ground, from the output back: the last C
    // alone, then each C in parallel with R and what follows.
    const Complexe z3 = zc;
    const Complexe z2 = 1.0 / (1.0 / zc + 1.0 / (R + z3));
    const Complexe z1 = 1.0 / (1.0 / zc + 1.0 / (R + z2));
    const Complexe v1 = z1 / (R + z1);
    const Complexe v2 = v1 * z2 / (R + z2);
    return v2 * z3 / (R + z3);
}

// The curve of a channel in volts, read as the instrument layer reads it.
struct Courbe {
    std::vector<double> volts;
    double xincr = 0;
};

Courbe LitCourbe(TOscilloSimule& s, int voie) {
    Courbe c;
    const QStringList pre = DecoupeHorsGuillemets(
        Demande(s, QStringLiteral("HEAD OFF;WFMPRE:CH%1?").arg(voie)), QLatin1Char(';'));
    const double ymult = pre.value(6).toDouble();
    const double yzero = pre.value(7).toDouble();
    const double yoff = pre.value(8).toDouble();
    c.xincr = pre.value(2).toDouble();
    for (const QString& item :
         Demande(s, QStringLiteral("DATA:SOURCE CH%1;CURVE?").arg(voie)).split(QLatin1Char(',')))
        c.volts.push_back((item.toInt() - yoff) * ymult + yzero);
    return c;
}

// Complex amplitude of the component at f over the whole periods of the
// record.
Complexe Fondamental(const Courbe& c, double f) {
    const double parPeriode = 1.0 / (f * c.xincr);
    const auto n = static_cast<size_t>(
        std::floor(static_cast<double>(c.volts.size()) / parPeriode) * parPeriode);
    Complexe somme = 0;
    for (size_t k = 0; k < n; ++k)
        somme += c.volts[k] * std::polar(1.0, -2 * Pi * f * k * c.xincr);
    return 2.0 * somme / static_cast<double>(n);
}

double Mesure(TOscilloSimule& s, int voie, const char* type) {
    return Demande(s, QStringLiteral("HEAD OFF;MEASU:IMM:SOU CH%1;TYP %2;VAL?")
                          .arg(voie)
                          .arg(QLatin1String(type)))
        .toDouble();
}

} // namespace

class TestCircuits : public QObject {
    Q_OBJECT
private slots:
    // The transfer the simulator announces is that of the components.
    void transmittance_data() {
        QTest::addColumn<int>("circuit");
        QTest::addColumn<double>("qualite");
        QTest::addColumn<double>("frequence");
        for (double f : {10.0, 500.0, 1000.0, 1234.5, 2449.49, 1e5})
            QTest::addRow("passe-bande Q = 5, %g Hz", f) << int(crPasseBande) << 5.0 << f;
        QTest::newRow("passe-bande Q = 0,1") << int(crPasseBande) << 0.1 << 300.0;
        for (double f : {10.0, 194.286, 1000.0, 2449.49, 1e5})
            QTest::addRow("échelle %g Hz", f) << int(crEchelleRC) << 1.0 << f;
    }
    void transmittance() {
        QFETCH(int, circuit);
        QFETCH(double, qualite);
        QFETCH(double, frequence);
        TOscilloSimule s;
        s.SetCircuit(static_cast<TCircuit>(circuit));
        s.SetQualite(qualite);
        const Complexe attendu = Theorie(static_cast<TCircuit>(circuit), frequence, 1000, qualite);
        QVERIFY2(std::abs(s.Transmittance(frequence) - attendu) < 1e-12 * std::abs(attendu) + 1e-15,
                 qPrintable(QStringLiteral("%1 au lieu de %2")
                                .arg(std::abs(s.Transmittance(frequence)))
                                .arg(std::abs(attendu))));
    }
    void frequencesRemarquables() {
        TOscilloSimule s;
        s.SetCircuit(crEchelleRC);
        // Phase -180 where (2 pi f RC)^2 = 6, gain 1/29 there.
        const Complexe h = s.Transmittance(std::sqrt(6.0) * 1000);
        QVERIFY(std::fabs(std::abs(h) - 1.0 / 29) < 1e-14);
        QVERIFY(std::fabs(std::fabs(std::arg(h)) - Pi) < 1e-12);
        s.SetCircuit(crPasseBande);
        s.SetQualite(5);
        QVERIFY(std::abs(s.Transmittance(1000) - 1.0) < 1e-14);
        // -3 dB edges, f0 / Q apart.
        const double r = std::sqrt(1 + 1 / 100.0);
        for (double x : {r - 0.1, r + 0.1})
            QVERIFY(std::fabs(std::abs(s.Transmittance(1000 * x)) - std::sqrt(0.5)) < 1e-12);
    }

    // Gain and phase of CH2 against CH1 from the curves as the program reads
    // them (the fundamental, for the square and the triangle), and the ratio
    // of the peak-to-peak measurements for the sine.
    void gainEtPhaseDesCourbes_data() {
        QTest::addColumn<int>("circuit");
        QTest::addColumn<double>("qualite");
        QTest::addColumn<int>("forme");
        QTest::addColumn<double>("frequence");
        const int formes[] = {foSinus, foCarre, foTriangle};
        const char* noms[] = {"sinus", "carré", "triangle"};
        for (int k = 0; k < 3; ++k) {
            for (double f : {300.0, 905.0, 1000.0, 1105.0, 3000.0})
                QTest::addRow("passe-bande Q = 5, %s %g Hz", noms[k], f)
                    << int(crPasseBande) << 5.0 << formes[k] << f;
            for (double f : {100.0, 194.286, 1000.0, 2449.49})
                QTest::addRow("échelle, %s %g Hz", noms[k], f)
                    << int(crEchelleRC) << 1.0 << formes[k] << f;
        }
        QTest::newRow("passe-bande Q = 0,3, sinus 250 Hz")
            << int(crPasseBande) << 0.3 << int(foSinus) << 250.0;
    }
    void gainEtPhaseDesCourbes() {
        QFETCH(int, circuit);
        QFETCH(double, qualite);
        QFETCH(int, forme);
        QFETCH(double, frequence);
        TOscilloSimule s;
        s.SetCircuit(static_cast<TCircuit>(circuit));
        s.SetQualite(qualite);
        s.SetForme(static_cast<TFormeOnde>(forme));
        s.SetFrequence(frequence);
        s.Autoreglage();
        const Complexe attendu = Theorie(static_cast<TCircuit>(circuit), frequence, 1000, qualite);
        const Complexe h =
            Fondamental(LitCourbe(s, 2), frequence) / Fondamental(LitCourbe(s, 1), frequence);
        QVERIFY2(
            std::fabs(std::abs(h) / std::abs(attendu) - 1) < 0.01,
            qPrintable(
                QStringLiteral("gain %1 au lieu de %2").arg(std::abs(h)).arg(std::abs(attendu))));
        QVERIFY2(
            std::fabs(std::arg(h / attendu)) < 0.01,
            qPrintable(
                QStringLiteral("phase %1 au lieu de %2").arg(std::arg(h)).arg(std::arg(attendu))));
        if (forme == foSinus) {
            const double rapport = Mesure(s, 2, "PK2PK") / Mesure(s, 1, "PK2PK");
            QVERIFY2(std::fabs(rapport / std::abs(attendu) - 1) < 0.005,
                     qPrintable(QString::number(rapport)));
        }
    }

    // The offset goes through the ladder (gain 1 at DC) and not through the
    // band-pass (a capacitor in series).
    void decalage_data() {
        QTest::addColumn<int>("circuit");
        QTest::addColumn<int>("forme");
        QTest::addColumn<double>("moyenne");
        const int formes[] = {foSinus, foCarre, foTriangle};
        const char* noms[] = {"sinus", "carré", "triangle"};
        for (int k = 0; k < 3; ++k) {
            QTest::addRow("passe-bande, %s", noms[k]) << int(crPasseBande) << formes[k] << 0.0;
            QTest::addRow("échelle, %s", noms[k]) << int(crEchelleRC) << formes[k] << 1.5;
        }
    }
    void decalage() {
        QFETCH(int, circuit);
        QFETCH(int, forme);
        QFETCH(double, moyenne);
        TOscilloSimule s;
        s.SetCircuit(static_cast<TCircuit>(circuit));
        s.SetForme(static_cast<TFormeOnde>(forme));
        s.SetDecalage(1.5);
        s.SetAmplitude(1);
        // The mean of CH2 over one period, in closed form.
        double somme = 0;
        const int n = 4000;
        for (int k = 0; k < n; ++k)
            somme += s.Tension(2, (k + 0.5) / (n * 1000.0));
        QVERIFY2(std::fabs(somme / n - moyenne) < 1e-5, qPrintable(QString::number(somme / n)));
    }

    // The square and the triangle through the circuits: the closed-form
    // periodic output agrees with the circuit equations integrated (RK4)
    // from rest until settled.
    void regimePermanent_data() {
        QTest::addColumn<int>("circuit");
        QTest::addColumn<double>("qualite");
        QTest::addColumn<int>("forme");
        QTest::addColumn<double>("frequence");
        QTest::addColumn<double>("decalage");
        QTest::newRow("passe-bande, carré à f0")
            << int(crPasseBande) << 5.0 << int(foCarre) << 1000.0 << 0.5;
        QTest::newRow("passe-bande, carré à f0 / 3")
            << int(crPasseBande) << 5.0 << int(foCarre) << 333.0 << 0.0;
        QTest::newRow("passe-bande amorti, triangle")
            << int(crPasseBande) << 0.2 << int(foTriangle) << 700.0 << -0.5;
        // The free response lasts over many periods.
        QTest::newRow("passe-bande Q = 20, carré lent")
            << int(crPasseBande) << 20.0 << int(foCarre) << 30.0 << 0.0;
        QTest::newRow("passe-bande, Q = 0,5")
            << int(crPasseBande) << 0.5 << int(foCarre) << 1000.0 << 0.0;
        QTest::newRow("échelle, carré") << int(crEchelleRC) << 1.0 << int(foCarre) << 1000.0 << 0.5;
        QTest::newRow("échelle, carré lent")
            << int(crEchelleRC) << 1.0 << int(foCarre) << 40.0 << 0.0;
        QTest::newRow("échelle, triangle")
            << int(crEchelleRC) << 1.0 << int(foTriangle) << 2449.49 << 1.0;
    }
    void regimePermanent() {
        QFETCH(int, circuit);
        QFETCH(double, qualite);
        QFETCH(int, forme);
        QFETCH(double, frequence);
        QFETCH(double, decalage);
        TOscilloSimule s;
        s.SetCircuit(static_cast<TCircuit>(circuit));
        s.SetQualite(qualite);
        s.SetForme(static_cast<TFormeOnde>(forme));
        s.SetFrequence(frequence);
        s.SetDecalage(decalage);
        const double w0 = 2 * Pi * 1000;
        // Components with R = 1 ohm.
        const double L = qualite / w0, Cs = 1 / (qualite * w0), Ce = 1 / w0;
        const bool bande = circuit == crPasseBande;
        // States: the band-pass (i, vC), the ladder (v1, v2, v3).
        using Etat = std::array<double, 3>;
        const auto derivee = [&](const Etat& x, double u) {
            if (bande) return Etat{(u - x[0] - x[1]) / L, x[0] / Cs, 0};
            return Etat{(u - x[0] - (x[0] - x[1])) / Ce, ((x[0] - x[1]) - (x[1] - x[2])) / Ce,
                        (x[1] - x[2]) / Ce};
        };
        const double T = 1 / frequence;
        // Steps of at most 1/200 of 1 / w0, a multiple of 4 a period: the
        // corners fall on steps.
        const int pas = 4 * static_cast<int>(std::ceil(std::max(500.0, T * w0 * 50)));
        const double dt = T / pas;
        // The input inside a step, never across a corner.
        const auto entree = [&](double debut, double fraction) {
            return s.Tension(1, debut + dt * std::clamp(fraction, 1e-9, 1 - 1e-9));
        };
        const double lenteur = bande ? std::min(w0 / (2 * qualite), w0 * qualite) : 0.198 * w0;
        const int periodes = static_cast<int>(std::ceil(40 / (lenteur * T))) + 2;
        Etat x{};
        double ecartMaxi = 0;
        for (int k = 0; k < periodes * pas; ++k) {
            const double t = k * dt;
            const auto plus = [](const Etat& a, const Etat& b, double h) {
                return Etat{a[0] + h * b[0], a[1] + h * b[1], a[2] + h * b[2]};
            };
            const Etat k1 = derivee(x, entree(t, 0));
            const Etat k2 = derivee(plus(x, k1, dt / 2), entree(t, 0.5));
            const Etat k3 = derivee(plus(x, k2, dt / 2), entree(t, 0.5));
            const Etat k4 = derivee(plus(x, k3, dt), entree(t, 1));
            for (int i = 0; i < 3; ++i)
                x[size_t(i)] +=
                    dt / 6 *
                    (k1[size_t(i)] + 2 * k2[size_t(i)] + 2 * k3[size_t(i)] + k4[size_t(i)]);
            if (k >= (periodes - 1) * pas) {
                const double sortie = bande ? x[0] : x[2]; // R i, or v3
                ecartMaxi = std::max(ecartMaxi, std::fabs(sortie - s.Tension(2, t + dt)));
            }
        }
        QVERIFY2(ecartMaxi < 1e-5, qPrintable(QString::number(ecartMaxi)));
    }

    // Settings at the ends of their ranges: every sample is still a level of
    // the 8-bit range, and a measurement still answers.
    void reglagesExtremes_data() {
        QTest::addColumn<int>("circuit");
        QTest::addColumn<double>("qualite");
        QTest::addColumn<double>("coupure");
        QTest::addColumn<double>("frequence");
        for (int circuit : {int(crPasseBande), int(crEchelleRC)}) {
            const char* nom = circuit == crPasseBande ? "passe-bande" : "échelle";
            QTest::addRow("%s, coupure minuscule", nom) << circuit << 1.0 << 5e-324 << 1000.0;
            QTest::addRow("%s, fréquence minuscule", nom) << circuit << 1.0 << 1000.0 << 5e-324;
            QTest::addRow("%s, coupure 1 GHz, 1 mHz", nom) << circuit << 1.0 << 1e9 << 1e-3;
            QTest::addRow("%s, coupure 1 mHz, 1 GHz", nom) << circuit << 1.0 << 1e-3 << 1e9;
        }
        QTest::newRow("passe-bande Q = 0,01") << int(crPasseBande) << 0.01 << 1000.0 << 10.0;
        QTest::newRow("passe-bande Q = 1000") << int(crPasseBande) << 1000.0 << 1000.0 << 10.0;
    }
    void reglagesExtremes() {
        QFETCH(int, circuit);
        QFETCH(double, qualite);
        QFETCH(double, coupure);
        QFETCH(double, frequence);
        for (int forme : {foCarre, foTriangle, foSinus}) {
            TOscilloSimule s;
            s.SetCircuit(static_cast<TCircuit>(circuit));
            s.SetQualite(qualite);
            s.SetCoupure(coupure);
            s.SetForme(static_cast<TFormeOnde>(forme));
            s.SetFrequence(frequence);
            const std::vector<int> n = s.Acquisition(2);
            QCOMPARE(n.size(), size_t(TOscilloSimule::NbrePoints));
            const auto [bas, haut] = std::minmax_element(n.begin(), n.end());
            QVERIFY(*bas >= -128 && *haut <= 127);
            QVERIFY(
                !Demande(s, QStringLiteral("HEAD OFF;MEASU:IMM:SOU CH2;TYP CRMS;VAL?")).isEmpty());
        }
    }

    // ------------------------------------------------------------ settings

    void qualite_data() {
        QTest::addColumn<double>("q");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("0,01") << 0.01 << true;
        QTest::newRow("juste sous 0,01") << 0.00999 << false;
        QTest::newRow("1000") << 1000.0 << true;
        QTest::newRow("juste au-dessus de 1000") << 1000.01 << false;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
    }
    void qualite() {
        QFETCH(double, q);
        QFETCH(bool, accepte);
        TOscilloSimule s;
        QCOMPARE(s.Qualite(), 1.0);
        QString message;
        try {
            s.SetQualite(q);
        } catch (const Erreur& e) {
            message = e.texte();
        }
        if (accepte) {
            QCOMPARE(message, QString());
            QCOMPARE(s.Qualite(), q);
        } else {
            QCOMPARE(message, QStringLiteral("Facteur de qualité invalide : entre 0,01 et 1000"));
            QCOMPARE(s.Qualite(), 1.0);
        }
    }

    // Section [Simulateur]: what is readable and in range is taken, the rest
    // leaves the setting as it was.
    void reglagesDuFichier_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("circuit");
        QTest::addColumn<double>("coupure");
        QTest::addColumn<double>("qualite");
        QTest::newRow("rien") << "" << int(crPasseBas) << 1000.0 << 1.0;
        QTest::newRow("passe-bande")
            << "[Simulateur]\nCircuit=passe-bande\nCoupure=2500\nQualite=5\n"
            << int(crPasseBande) << 2500.0 << 5.0;
        QTest::newRow("échelle, casse et virgule")
            << "[simulateur]\ncircuit=Echelle-RC\ncoupure=159,15\n"
            << int(crEchelleRC) << 159.15 << 1.0;
        QTest::newRow("passe-haut") << "[Simulateur]\nCircuit=passe-haut\n"
                                    << int(crPasseHaut) << 1000.0 << 1.0;
        QTest::newRow("direct") << "[Simulateur]\nCircuit=direct\n"
                                << int(crDirect) << 1000.0 << 1.0;
        QTest::newRow("valeurs refusées")
            << "[Simulateur]\nCircuit=coupe-bande\nCoupure=0\nQualite=5000\n"
            << int(crPasseBas) << 1000.0 << 1.0;
        QTest::newRow("valeurs illisibles")
            << "[Simulateur]\nCircuit=\nCoupure=beaucoup\nQualite=1.2.3\n"
            << int(crPasseBas) << 1000.0 << 1.0;
    }
    void reglagesDuFichier() {
        QFETCH(QString, section);
        QFETCH(int, circuit);
        QFETCH(double, coupure);
        QFETCH(double, qualite);
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString chemin = dossier.filePath(QStringLiteral("Ondaxis.ini"));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\nSimulateur=1\n" + section.toUtf8());
        f.close();
        TOscilloSimule s;
        LitReglagesCircuit(TFichierIni(chemin), s);
        QCOMPARE(int(s.Circuit()), circuit);
        QCOMPARE(s.Coupure(), coupure);
        QCOMPARE(s.Qualite(), qualite);

        // The simulator made for a control reads the same file.
        const QString avant = NomFichierIni;
        NomFichierIni = chemin;
        TConfigControle config;
        config.racineSysfs = dossier.path();
        config.simulateur = true;
        TTvc tvc(config);
        const TSimulateurs sims = ActiveSimulateurs(tvc);
        NomFichierIni = avant;
        QVERIFY(sims.oscillo);
        QCOMPARE(int(sims.oscillo->Circuit()), circuit);
        QCOMPARE(sims.oscillo->Coupure(), coupure);
        QCOMPARE(sims.oscillo->Qualite(), qualite);
    }

    void nomsDesCircuits_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("circuit"); // -1: unknown
        QTest::newRow("passe-bas") << "passe-bas" << int(crPasseBas);
        QTest::newRow("passe-haut") << "passe-haut" << int(crPasseHaut);
        QTest::newRow("direct") << "direct" << int(crDirect);
        QTest::newRow("passe-bande") << "passe-bande" << int(crPasseBande);
        QTest::newRow("echelle-rc") << "echelle-rc" << int(crEchelleRC);
        QTest::newRow("majuscules et blancs") << " PASSE-BANDE " << int(crPasseBande);
        QTest::newRow("inconnu") << "passe-tout" << -1;
        QTest::newRow("vide") << "" << -1;
    }
    void nomsDesCircuits() {
        QFETCH(QString, nom);
        QFETCH(int, circuit);
        const std::optional<TCircuit> c = CircuitNomme(nom);
        QCOMPARE(c ? int(*c) : -1, circuit);
    }
};

QTEST_GUILESS_MAIN(TestCircuits)
#include "test_circuits.moc"
