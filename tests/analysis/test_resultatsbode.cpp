// The results of a Bode diagram against circuit theory: points computed from
// the closed forms of RC, RLC and RC-ladder circuits, given out of order,
// must give the cut-offs, bandwidth, resonance, slopes and margins of the
// formulas; results the points do not support are absent; the levels are
// reached exactly on them; the lines are the French texts with either
// separator, whatever the C locale.
#include "analysis/resultatsbode.h"
#include "data/nombres.h"
#include "data/traduction.h"
#include "support/localefr.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

using bode::TPoint;
using bode::TResultats;
using Points = std::vector<TPoint>;

Q_DECLARE_METATYPE(TResultats)
Q_DECLARE_METATYPE(Points)

namespace {

constexpr double Pi = std::numbers::pi;
const double NaN = std::numeric_limits<double>::quiet_NaN();
using Complexe = std::complex<double>;

// Transfer functions of the circuits, x being f over the circuit's
// frequency (1 / 2 pi RC, or the resonance frequency).
enum class Circuit { PasseBas, PasseHaut, PasseBande, PasseBasOrdre2, Echelle };

Complexe Transfert(Circuit c, double x, double q, double k) {
    const Complexe j(0, 1);
    switch (c) {
    case Circuit::PasseBas:
        return k / (1.0 + j * x);
    case Circuit::PasseHaut:
        return k * j * x / (1.0 + j * x);
    case Circuit::PasseBande:
        return k * (j * x / q) / (1.0 - x * x + j * x / q);
    case Circuit::PasseBasOrdre2:
        return k / (1.0 - x * x + j * x / q);
    case Circuit::Echelle:
        return k / (1.0 - 5 * x * x + j * (6 * x - x * x * x));
    }
    return 0;
}

// A sweep from f1 to f2 at `parDecade` points a decade, laid so that no
// point falls on a round frequency, shuffled with a fixed seed.
Points Balayage(Circuit c, double fc, double q, double k, double f1, double f2, int parDecade,
                bool degres) {
    Points p;
    for (int i = 0;; ++i) {
        const double f = f1 * 1.0137 * std::pow(10.0, double(i) / parDecade);
        if (f > f2) break;
        const Complexe h = Transfert(c, f / fc, q, k);
        const double phase = std::arg(h);
        p.push_back({f, std::abs(h), degres ? phase * 180 / Pi : phase});
    }
    std::mt19937 alea(12345);
    std::shuffle(p.begin(), p.end(), alea);
    return p;
}

// The smallest positive root of u^3 + 13 u^2 + 26 u - 1: (f / fc)^2 where the
// ladder's gain is 1 / sqrt 2 (|1 - 5x^2 + j(6x - x^3)|^2 = 2).
double CoupureEchelle() {
    double a = 0, b = 1;
    for (int i = 0; i < 200; ++i) {
        const double u = (a + b) / 2;
        (u * u * u + 13 * u * u + 26 * u - 1 < 0 ? a : b) = u;
    }
    return std::sqrt(a);
}

// dB a decade of the circuit's gain from x1 to x2: the least-squares slope
// of three points evenly spaced in log f, the first at x1 and the last at x2.
double Secante(Circuit c, double q, double k, double x1, double x2) {
    return 20 * std::log10(std::abs(Transfert(c, x2, q, k)) / std::abs(Transfert(c, x1, q, k))) /
           std::log10(x2 / x1);
}

// Where a decreasing function of x crosses `niveau`, between a and b.
template <class F> double Bissection(F f, double a, double b, double niveau) {
    for (int i = 0; i < 200; ++i) {
        const double m = (a + b) / 2;
        (f(m) > niveau ? a : b) = m;
    }
    return (a + b) / 2;
}

// How each result is compared: relative or absolute tolerance.
struct Champ {
    const char* nom;
    std::optional<double> TResultats::*membre;
    bool relatif;
    double tolerance;
};
const Champ Champs[] = {
    {"gainReference", &TResultats::gainReference, true, 0.01},
    {"coupureBasse", &TResultats::coupureBasse, true, 0.01},
    {"coupureHaute", &TResultats::coupureHaute, true, 0.01},
    {"bandePassante", &TResultats::bandePassante, true, 0.01},
    {"frequenceResonance", &TResultats::frequenceResonance, true, 0.01},
    {"gainResonance", &TResultats::gainResonance, true, 0.01},
    {"facteurQualite", &TResultats::facteurQualite, true, 0.02},
    {"penteBasse", &TResultats::penteBasse, false, 0.5},
    {"penteHaute", &TResultats::penteHaute, false, 0.5},
    {"margeGain", &TResultats::margeGain, false, 0.5},
    {"frequenceMargeGain", &TResultats::frequenceMargeGain, true, 0.01},
    {"margePhase", &TResultats::margePhase, false, 1.0},
    {"frequenceMargePhase", &TResultats::frequenceMargePhase, true, 0.01},
};

const Champ* ChampNomme(const QString& nom) {
    for (const Champ& c : Champs)
        if (nom == QLatin1String(c.nom)) return &c;
    return nullptr;
}

QString Texte(const std::optional<double>& v) {
    return v ? QString::number(*v, 'g', 10) : QStringLiteral("absent");
}

// Every field present in both or absent in both, and within its tolerance.
bool Conforme(const TResultats& obtenu, const TResultats& attendu, QString& ecarts) {
    for (const Champ& c : Champs) {
        const std::optional<double>& o = obtenu.*c.membre;
        const std::optional<double>& a = attendu.*c.membre;
        bool ok = o.has_value() == a.has_value();
        if (ok && o) {
            const double ecart = std::fabs(*o - *a);
            ok = ecart <= c.tolerance * (c.relatif ? std::fabs(*a) : 1.0);
        }
        if (!ok)
            ecarts += QStringLiteral("%1 : %2 au lieu de %3\n")
                          .arg(QLatin1String(c.nom), Texte(o), Texte(a));
    }
    return ecarts.isEmpty();
}

} // namespace

class TestResultatsBode : public QObject {
    Q_OBJECT
private slots:
    void init() { FixeSeparateurDecimal(QLatin1Char(',')); }

    // ------------------------------------------------------------ theory

    void theorie_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<bool>("degres");
        QTest::addColumn<TResultats>("attendu");
        const double fc = 1000;

        {
            TResultats a;
            a.gainReference = 1;
            a.coupureHaute = fc;
            a.bandePassante = fc;
            a.penteBasse = 0;
            a.penteHaute = -20;
            QTest::newRow("RC passe-bas, 10 points par décade")
                << Balayage(Circuit::PasseBas, fc, 0, 1, 1, 1e6, 10, true) << true << a;
            QTest::newRow("RC passe-bas, phase en radians")
                << Balayage(Circuit::PasseBas, fc, 0, 1, 1, 1e6, 10, false) << false << a;
        }
        {
            TResultats a;
            a.gainReference = 1;
            a.coupureBasse = fc;
            a.penteBasse = 20;
            a.penteHaute = 0;
            QTest::newRow("RC passe-haut")
                << Balayage(Circuit::PasseHaut, fc, 0, 1, 1, 1e6, 10, true) << true << a;
        }
        // Series RLC across R: peak 1 at f0, edges f0 (sqrt(1 + 1/4Q^2) -+ 1/2Q),
        // f0 / Q apart.
        for (const auto& [q, parDecade, degres] :
             {std::tuple{5.0, 20, true}, std::tuple{1.0, 10, false}}) {
            TResultats a;
            const double r = std::sqrt(1 + 1 / (4 * q * q));
            a.gainReference = 1;
            a.coupureBasse = fc * (r - 1 / (2 * q));
            a.coupureHaute = fc * (r + 1 / (2 * q));
            a.bandePassante = fc / q;
            a.frequenceResonance = fc;
            a.gainResonance = 1;
            a.facteurQualite = q;
            a.penteBasse = 20;
            a.penteHaute = -20;
            QTest::addRow("RLC passe-bande Q = %g, %d points par décade%s", q, parDecade,
                          degres ? "" : ", radians")
                << Balayage(Circuit::PasseBande, fc, q, 1, 1, 1e6, parDecade, degres) << degres
                << a;
        }
        // Second-order low-pass with a peak: the cut-off against the flat low
        // end, the resonance against its own peak.
        {
            const double q = 5;
            TResultats a;
            a.gainReference = 1;
            const double b = 2 - 1 / (q * q); // |H|^-2 = u^2 - b u + 1, u = x^2
            a.coupureHaute = fc * std::sqrt((b + std::sqrt(b * b + 4)) / 2);
            a.bandePassante = a.coupureHaute;
            const double gainPic = q / std::sqrt(1 - 1 / (4 * q * q));
            a.frequenceResonance = fc * std::sqrt(1 - 1 / (2 * q * q));
            a.gainResonance = gainPic;
            const double c = 1 - 2 / (gainPic * gainPic);
            const double bas = std::sqrt((b - std::sqrt(b * b - 4 * c)) / 2);
            const double haut = std::sqrt((b + std::sqrt(b * b - 4 * c)) / 2);
            a.facteurQualite = *a.frequenceResonance / (fc * (haut - bas));
            a.penteBasse = 0;
            a.penteHaute = -40;
            // The gain falls through 1 at x^2 = b; the phase never reaches -180.
            a.frequenceMargePhase = fc * std::sqrt(b);
            a.margePhase =
                180 + std::arg(Transfert(Circuit::PasseBasOrdre2, std::sqrt(b), q, 1)) * 180 / Pi;
            QTest::newRow("passe-bas du second ordre Q = 5")
                << Balayage(Circuit::PasseBasOrdre2, fc, q, 1, 1, 1e6, 20, true) << true << a;
        }
        // Three loaded RC sections: the phase is -180 at sqrt 6 / 2 pi RC, where
        // the gain is 1/29; with a gain K in front, the margins of a loop.
        for (const auto& [k, degres] :
             {std::pair{1.0, true}, std::pair{10.0, true}, std::pair{10.0, false}}) {
            TResultats a;
            a.gainReference = k;
            a.coupureHaute = fc * CoupureEchelle();
            a.bandePassante = a.coupureHaute;
            a.penteBasse = 0;
            a.penteHaute = -60;
            a.frequenceMargeGain = fc * std::sqrt(6.0);
            a.margeGain = 20 * std::log10(29 / k);
            if (k > 1) {
                const auto gain = [k](double x) {
                    return std::abs(Transfert(Circuit::Echelle, x, 0, k));
                };
                const double x = Bissection(gain, 0, 10, 1.0);
                a.frequenceMargePhase = fc * x;
                a.margePhase = 180 + std::arg(Transfert(Circuit::Echelle, x, 0, k)) * 180 / Pi;
            }
            QTest::addRow("échelle RC, K = %g%s", k, degres ? "" : ", radians")
                << Balayage(Circuit::Echelle, fc, 0, k, 1, 1e6, 10, degres) << degres << a;
        }
        {
            TResultats a;
            a.gainReference = 1;
            a.penteBasse = 0;
            a.penteHaute = 0;
            QTest::newRow("fil direct")
                << Balayage(Circuit::PasseBas, 1e12, 0, 1, 1, 1e6, 10, true) << true << a;
        }
    }
    void theorie() {
        QFETCH(Points, points);
        QFETCH(bool, degres);
        QFETCH(TResultats, attendu);
        QString ecarts;
        QVERIFY2(Conforme(bode::Resultats(points, degres), attendu, ecarts), qPrintable(ecarts));
    }

    // The order of the points does not matter: sorted, reversed or shuffled,
    // the same results to the last bit.
    void ordreIndifferent() {
        Points p = Balayage(Circuit::Echelle, 1000, 0, 10, 1, 1e6, 10, true);
        std::sort(p.begin(), p.end(),
                  [](const TPoint& a, const TPoint& b) { return a.frequence < b.frequence; });
        const TResultats trie = bode::Resultats(p, true);
        Points inverse(p.rbegin(), p.rend());
        Points melange = p;
        std::shuffle(melange.begin(), melange.end(), std::mt19937(7));
        QVERIFY(trie.coupureHaute && trie.margeGain && trie.margePhase);
        for (const Points& autre : {inverse, melange}) {
            const TResultats r = bode::Resultats(autre, true);
            for (const Champ& c : Champs) {
                QCOMPARE((r.*c.membre).has_value(), (trie.*c.membre).has_value());
                if (r.*c.membre) QCOMPARE(*(r.*c.membre), *(trie.*c.membre));
            }
        }
    }

    // A frequency recorded twice counts once, with the mean gain and the mean
    // phase, a reading given one turn apart included.
    void memeFrequence() {
        Points p = Balayage(Circuit::PasseBande, 1000, 2, 1, 10, 1e5, 10, true);
        const TResultats simple = bode::Resultats(p, true);
        Points doubles;
        for (const TPoint& q : p) {
            doubles.push_back({q.frequence, q.gain * 1.25, q.phase + 360});
            doubles.push_back({q.frequence, q.gain * 0.75, q.phase});
        }
        const TResultats r = bode::Resultats(doubles, true);
        for (const Champ& c : Champs) {
            QCOMPARE((r.*c.membre).has_value(), (simple.*c.membre).has_value());
            if (r.*c.membre)
                QVERIFY2(std::fabs(*(r.*c.membre) - *(simple.*c.membre)) <=
                             1e-6 * std::max(1.0, std::fabs(*(simple.*c.membre))),
                         c.nom);
        }
        QVERIFY(simple.facteurQualite.has_value());
    }

    // ------------------------------------------- a pass band the points saw

    // The pass-band gain, the -3 dB points and the bandwidth are given only
    // when the sweep saw a pass band: an end flat within PentePlateau, or a
    // peak between the ends. A sweep on a skirt alone gives the slopes, and
    // the margins, which need no reference.
    void bandePassanteVue_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<TResultats>("attendu");
        const double fc = 1000;
        const auto pentes = [](double basse, double haute) {
            TResultats a;
            a.penteBasse = basse;
            a.penteHaute = haute;
            return a;
        };
        QTest::newRow("passe-bas de 1 MHz à 100 MHz")
            << Balayage(Circuit::PasseBas, fc, 0, 1, 1e6, 1e8, 10, true) << pentes(-20, -20);
        QTest::newRow("passe-bas de 10 kHz à 1 MHz")
            << Balayage(Circuit::PasseBas, fc, 0, 1, 1e4, 1e6, 10, true) << pentes(-20, -20);
        QTest::newRow("passe-haut de 1 Hz à 100 Hz")
            << Balayage(Circuit::PasseHaut, fc, 0, 1, 1, 100, 10, true) << pentes(20, 20);
        QTest::newRow("passe-bande Q = 1, flanc bas seul")
            << Balayage(Circuit::PasseBande, fc, 1, 1, 1, 100, 10, true) << pentes(20, 20);
        QTest::newRow("passe-bande Q = 5, flanc haut seul")
            << Balayage(Circuit::PasseBande, fc, 5, 1, 1e4, 1e6, 10, true) << pentes(-20, -20);
        // Three RC cells with a gain of 100 from their cut-off up: no pass
        // band, but the phase passes -180 at sqrt 6 / 2 pi RC and the gain
        // falls through 1 within the sweep, so both margins stay.
        {
            const double k = 100, premier = fc * 1.0137, troisieme = premier * std::pow(10.0, 0.2);
            const auto gain = [k](double x) {
                return std::abs(Transfert(Circuit::Echelle, x, 0, k));
            };
            TResultats a =
                pentes(Secante(Circuit::Echelle, 0, k, premier / fc, troisieme / fc), -60);
            a.frequenceMargeGain = fc * std::sqrt(6.0);
            a.margeGain = 20 * std::log10(29 / k);
            const double x = Bissection(gain, 1, 100, 1.0);
            a.frequenceMargePhase = fc * x;
            // Past -180 there: arg gives it one turn up.
            a.margePhase = std::arg(Transfert(Circuit::Echelle, x, 0, k)) * 180 / Pi - 180;
            QTest::newRow("échelle RC, K = 100, de la coupure à 1 MHz")
                << Balayage(Circuit::Echelle, fc, 0, k, fc, 1e6, 10, true) << a;
        }
        // One point a decade: the three points of the end span two decades
        // and their slope (+10 dB a decade) is no plateau's, but the last
        // interval, from fc to 10 fc, is flat: the reference is the gain at
        // 10 fc and the cut-off is where the gain is 1 / sqrt 2 of it.
        {
            const double x0 = 0.01 * 1.0137;
            const double reference = std::abs(Transfert(Circuit::PasseHaut, 1000 * x0, 0, 1));
            TResultats a = pentes(Secante(Circuit::PasseHaut, 0, 1, x0, 100 * x0),
                                  Secante(Circuit::PasseHaut, 0, 1, 10 * x0, 1000 * x0));
            a.gainReference = reference;
            a.coupureBasse = fc / std::sqrt(2 / (reference * reference) - 1);
            QTest::newRow("passe-haut, un point par décade jusqu'à 10 fc")
                << Balayage(Circuit::PasseHaut, fc, 0, 1, 10, 2e4, 1, true) << a;
        }
        // Ends on straight lines: the first four points, a decade apart,
        // falling at PentePlateau dB a decade (a plateau, the reference at
        // the first point and the cut-off on the line), then 40 dB a decade;
        // a hair steeper, no plateau. The same mirrored at the high end.
        const auto droites = [](double pente, bool plateauEnBas) {
            Points p;
            for (int d = 0; d <= 6; ++d) {
                const int e = plateauEnBas ? d : 6 - d;
                const double db = e <= 3 ? -pente * e : -3 * pente - 40 * (e - 3);
                p.push_back({std::pow(10.0, d), std::pow(10.0, db / 20), 0});
            }
            return p;
        };
        const double p = bode::PentePlateau, auDela = p + 0.01;
        // Where the line has lost 10 log10 2 dB from the end.
        const double decadesACoupure = 10 * std::log10(2.0) / p;
        {
            TResultats a = pentes(-p, -40);
            a.gainReference = 1;
            a.coupureHaute = std::pow(10.0, decadesACoupure);
            a.bandePassante = a.coupureHaute;
            QTest::newRow("bout bas sur le seuil du plateau") << droites(p, true) << a;
        }
        QTest::newRow("bout bas juste au-delà du seuil")
            << droites(auDela, true) << pentes(-auDela, -40);
        {
            TResultats a = pentes(40, p);
            a.gainReference = 1;
            a.coupureBasse = std::pow(10.0, 6 - decadesACoupure);
            QTest::newRow("bout haut sur le seuil du plateau") << droites(p, false) << a;
        }
        QTest::newRow("bout haut juste au-delà du seuil")
            << droites(auDela, false) << pentes(40, auDela);
    }
    void bandePassanteVue() {
        QFETCH(Points, points);
        QFETCH(TResultats, attendu);
        QString ecarts;
        QVERIFY2(Conforme(bode::Resultats(points, true), attendu, ecarts), qPrintable(ecarts));
    }

    // ------------------------------------------------- what must be absent

    // Sparse points, as a quick sweep takes them (one or two a decade): the
    // cut-off stays where the points put it, within 1 % of the closed form
    // (the reference being the gain of the lowest point).
    void coupureEntrePointsEspaces_data() {
        QTest::addColumn<int>("parDecade");
        QTest::newRow("deux par décade") << 2;
        QTest::newRow("un par décade") << 1;
        QTest::newRow("trois par décade") << 3;
    }
    void coupureEntrePointsEspaces() {
        QFETCH(int, parDecade);
        const double fc = 1000;
        Points points;
        for (int i = 0; i <= 2 * parDecade; ++i) {
            const double f = 100 * std::pow(10.0, double(i) / parDecade);
            const double x = f / fc;
            points.push_back({f, 1 / std::sqrt(1 + x * x), -std::atan(x) * 180 / M_PI});
        }
        const TResultats r = bode::Resultats(points, true);
        QVERIFY(r.coupureHaute.has_value());
        const double attendue = fc * std::sqrt(2 * (1 + 0.01) - 1);
        QVERIFY2(std::fabs(*r.coupureHaute / attendue - 1) < 0.01,
                 qPrintable(QString::number(*r.coupureHaute)));
    }

    void absents_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<QStringList>("presents");
        const QStringList pentes{"gainReference", "penteBasse", "penteHaute"};
        QTest::newRow("aucun point") << Points{} << QStringList{};
        QTest::newRow("un point") << Points{{1000, 0.5, -45}} << QStringList{};
        const double inf = std::numeric_limits<double>::infinity();
        // Gains just outside 1E-100 .. 1E100.
        const double sousMini = std::nextafter(1e-100, 0.0);
        const double surMaxi = std::nextafter(1e100, inf);
        QTest::newRow("points inutilisables")
            << Points{{0, 1, 0},       {-10, 1, 0},   {100, 0, 0},        {200, -1, 0},
                      {300, NaN, 0},   {400, 1, NaN}, {inf, 1, 0},        {500, inf, 0},
                      {600, 1, inf},   {NaN, 1, 0},   {700, sousMini, 0}, {800, surMaxi, 0},
                      {1000, 0.5, -45}}
            << QStringList{};
        QTest::newRow("deux fois la même fréquence")
            << Points{{1000, 0.5, -45}, {1000, 0.25, -60}} << QStringList{};
        // Two points are enough for the slopes, and for a cut-off between
        // them when their line is flat enough to be a pass band (-1.55 dB a
        // decade); falling 6 dB in a decade, they give the slopes alone.
        QTest::newRow("deux points") << Points{{100, 1, 0}, {1e4, 0.7, -60}}
                                     << (pentes + QStringList{"coupureHaute", "bandePassante"});
        QTest::newRow("deux points sans palier")
            << Points{{100, 1, 0}, {1000, 0.5, -60}} << QStringList{"penteBasse", "penteHaute"};
        QTest::newRow("gains extrêmes acceptés")
            << Points{{100, 1e100, 0}, {1000, 1e-100, -60}}
            << QStringList{"penteBasse", "penteHaute", "margePhase", "frequenceMargePhase"};
        QTest::newRow("deux points sans coupure")
            << Points{{100, 1, 0}, {1000, 0.75, -60}} << pentes;
        // The gain has not lost 3 dB by the last point.
        QTest::newRow("passe-bas arrêté avant la coupure")
            << Balayage(Circuit::PasseBas, 1000, 0, 1, 1, 900, 10, true) << pentes;
        QTest::newRow("passe-haut commencé après la coupure")
            << Balayage(Circuit::PasseHaut, 1000, 0, 1, 1100, 1e6, 10, true) << pentes;
        // A band wider than the sweep: neither edge, no resonance.
        QTest::newRow("passe-bande plus large que le balayage")
            << Balayage(Circuit::PasseBande, 1000, 0.3, 1, 500, 2000, 10, true) << pentes;
        // The high edge is past the sweep, the peak within it: only the low
        // edge, no bandwidth.
        QTest::newRow("passe-bande coupé avant le bord haut")
            << Balayage(Circuit::PasseBande, 1000, 1, 1, 10, 1500, 10, true)
            << (pentes + QStringList{"coupureBasse"});
        // Phase past -180 at 2.449 kHz: a gain margin (negative); gain still
        // above 1 at the end: no phase margin.
        QTest::newRow("échelle K = 100 arrêtée à 3 kHz")
            << Balayage(Circuit::Echelle, 1000, 0, 100, 1, 3000, 10, true)
            << (pentes +
                QStringList{"coupureHaute", "bandePassante", "margeGain", "frequenceMargeGain"});
    }
    void absents() {
        QFETCH(Points, points);
        QFETCH(QStringList, presents);
        const TResultats r = bode::Resultats(points, true);
        for (const Champ& c : Champs)
            QVERIFY2((r.*c.membre).has_value() == presents.contains(QLatin1String(c.nom)),
                     qPrintable(
                         QStringLiteral("%1 : %2").arg(QLatin1String(c.nom), Texte(r.*c.membre))));
    }

    // --------------------------------------------------------- the levels

    // Each level is reached by a point exactly on it, not by one just short.
    void seuils_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<double>("attendu"); // NaN: absent
        // Flat to 1 kHz, then falling: the last point on or above -3 dB.
        const auto passeBas = [](double dernier) {
            return Points{{10, 1, 0},       {100, 1, 0},      {1000, 1, 0},
                          {4000, 0.9, -20}, {5000, 0.8, -30}, {8000, dernier, -45}};
        };
        QTest::newRow("gain à -3 dB au dernier point")
            << passeBas(std::sqrt(0.5)) << "coupureHaute" << 8000.0;
        QTest::newRow("gain juste au-dessus de -3 dB") << passeBas(0.7072) << "coupureHaute" << NaN;
        const auto phase = [](double derniere) {
            return Points{
                {100, 0.5, -90}, {200, 0.4, -120}, {400, 0.3, -150}, {800, 0.2, derniere}};
        };
        QTest::newRow("phase à -180° au dernier point")
            << phase(-180) << "margeGain" << -20 * std::log10(0.2);
        QTest::newRow("phase à -180° : fréquence") << phase(-180) << "frequenceMargeGain" << 800.0;
        QTest::newRow("phase juste au-dessus de -180°") << phase(-179.99) << "margeGain" << NaN;
        const auto gain = [](double dernier) {
            return Points{{100, 10, -90}, {200, 5, -100}, {400, 2, -120}, {800, dernier, -135}};
        };
        QTest::newRow("gain à 0 dB au dernier point") << gain(1) << "margePhase" << 45.0;
        QTest::newRow("gain à 0 dB : fréquence") << gain(1) << "frequenceMargePhase" << 800.0;
        QTest::newRow("gain juste au-dessus de 0 dB") << gain(1.0001) << "margePhase" << NaN;
        // A gain hovering about unity crosses 0 dB by noise: no margin, until
        // it stood above 0.5 dB first.
        const auto plat = [](double premier) {
            return Points{{100, premier, -10}, {200, 1.001, -20}, {400, 1.0, -40}, {800, 0.5, -90}};
        };
        QTest::newRow("gain autour de 0 dB") << plat(1.0) << "margePhase" << NaN;
        QTest::newRow("gain d'abord à 0,5 dB") << plat(std::pow(10.0, 0.5 / 20)) << "margePhase" << NaN;
        QTest::newRow("gain d'abord juste au-dessus de 0,5 dB")
            << plat(std::pow(10.0, 0.51 / 20)) << "frequenceMargePhase" << 400.0;
        // A low end rising at PentePlateau dB a decade is flat: the reference
        // is its level and there is no low cut-off; a hair steeper, the
        // reference is the peak, 3 dB above the first points.
        const auto montee = [](double pente) {
            const auto g = [pente](int decade) { return std::pow(10.0, pente * decade / 20); };
            return Points{
                {1, g(0), 0}, {10, g(1), 0}, {100, g(2), 0}, {1000, 10, 0}, {1e4, 0.01, 0}};
        };
        QTest::newRow("pente basse sur le seuil du plateau")
            << montee(bode::PentePlateau) << "coupureBasse" << NaN;
        QTest::newRow("pente basse sur le seuil : référence")
            << montee(bode::PentePlateau) << "gainReference" << 1.0;
        QTest::newRow("pente basse juste au-delà du seuil")
            << montee(bode::PentePlateau + 0.01) << "gainReference" << 10.0;
    }
    void seuils() {
        QFETCH(Points, points);
        QFETCH(QString, champ);
        QFETCH(double, attendu);
        const Champ* c = ChampNomme(champ);
        QVERIFY(c);
        const std::optional<double> v = bode::Resultats(points, true).*c->membre;
        QVERIFY2(v.has_value() == !std::isnan(attendu), qPrintable(Texte(v)));
        if (v) QVERIFY2(std::fabs(*v - attendu) <= 1e-6 * std::fabs(attendu), qPrintable(Texte(v)));
    }

    // Just past the plateau's slope the peak is the reference: the gain at
    // 100 Hz, 3.01 dB x 2 above the first point, is below its -3 dB.
    void referenceAuSommet() {
        const auto g = [](int decade) { return std::pow(10.0, 3.01 * decade / 20); };
        const TResultats r = bode::Resultats(
            Points{{1, g(0), 0}, {10, g(1), 0}, {100, g(2), 0}, {1000, 10, 0}, {1e4, 0.01, 0}},
            true);
        QVERIFY(r.coupureBasse.has_value());
        QVERIFY2(*r.coupureBasse > 100 && *r.coupureBasse < 1000,
                 qPrintable(Texte(r.coupureBasse)));
        QVERIFY(r.gainReference.has_value() && *r.gainReference >= 10);
    }

    // Ends with the slopes of a second-order section, within EcartOrdre2:
    // the peak of a band-pass with Q = 10 at 10 points a decade, f0 halfway
    // between two points, is read exactly; just past, through the parabola,
    // it is not.
    void sommetDuSecondOrdre_data() {
        QTest::addColumn<double>("penteBasse");
        QTest::addColumn<double>("penteHaute");
        QTest::addColumn<bool>("exact");
        QTest::newRow("+20 et -20") << 20.0 << -20.0 << true;
        QTest::newRow("pente basse sur l'écart") << 20 + bode::EcartOrdre2 << -20.0 << true;
        QTest::newRow("pente basse au-delà") << 20 + bode::EcartOrdre2 + 0.01 << -20.0 << false;
        QTest::newRow("pente haute sur l'écart") << 20.0 << -20 + bode::EcartOrdre2 << true;
        QTest::newRow("pente haute au-delà") << 20.0 << -20 + bode::EcartOrdre2 + 0.01 << false;
    }
    void sommetDuSecondOrdre() {
        QFETCH(double, penteBasse);
        QFETCH(double, penteHaute);
        QFETCH(bool, exact);
        // Ends far from the band, three points each on the slope asked.
        Points p;
        for (int d = 0; d < 3; ++d) {
            p.push_back({std::pow(10.0, d), 1e-3 * std::pow(10.0, penteBasse * d / 20), 90});
            p.push_back({1e4 * std::pow(10.0, d), 1e-3 * std::pow(10.0, penteHaute * d / 20), -90});
        }
        for (int k = -3; k < 3; ++k) {
            const double f = 1000 * std::pow(10.0, (k + 0.5) / 10);
            const Complexe h = Transfert(Circuit::PasseBande, f / 1000, 10, 1);
            p.push_back({f, std::abs(h), std::arg(h) * 180 / Pi});
        }
        const TResultats r = bode::Resultats(p, true);
        QVERIFY(r.gainResonance && r.frequenceResonance && r.facteurQualite);
        const double ecart = std::fabs(*r.gainResonance - 1);
        QVERIFY2(exact ? ecart < 1e-9 : ecart > 0.01, qPrintable(Texte(r.gainResonance)));
        if (exact) {
            QVERIFY(std::fabs(*r.frequenceResonance / 1000 - 1) < 1e-9);
            QVERIFY(std::fabs(*r.facteurQualite / 10 - 1) < 0.02);
        }
    }

    // ------------------------------------------------------------ the lines

    void lignes_data() {
        QTest::addColumn<TResultats>("resultats");
        QTest::addColumn<QStringList>("lignes"); // with a comma
        {
            TResultats r;
            r.gainReference = 1;
            r.coupureBasse = 904.9875;
            r.coupureHaute = 1104.9875;
            r.bandePassante = 200;
            r.frequenceResonance = 1000.0001;
            r.gainResonance = 0.99999;
            r.facteurQualite = 5.000123;
            r.penteBasse = 19.996;
            r.penteHaute = -19.996;
            QTest::newRow("passe-bande")
                << r
                << QStringList{"Gain de la bande passante : 0 dB",
                               "Fréquence de coupure basse (-3 dB) : 905 Hz",
                               "Fréquence de coupure haute (-3 dB) : 1,105 kHz",
                               "Bande passante (-3 dB) : 200 Hz",
                               "Fréquence de résonance : 1 kHz",
                               "Gain à la résonance : 0 dB",
                               "Facteur de qualité : 5",
                               "Pente aux basses fréquences : 20 dB/décade",
                               "Pente aux hautes fréquences : -20 dB/décade"};
        }
        {
            TResultats r;
            r.gainReference = 10;
            r.coupureHaute = 194.2;
            r.penteBasse = -0.004; // rounds to zero, without a sign
            r.penteHaute = -59.987;
            r.margeGain = 9.247959957979122;
            r.frequenceMargeGain = 2449.489742783178;
            r.margePhase = 34.3659;
            r.frequenceMargePhase = 1360.4775;
            QTest::newRow("marges") << r
                                    << QStringList{"Gain de la bande passante : 20 dB",
                                                   "Fréquence de coupure haute (-3 dB) : 194,2 Hz",
                                                   "Pente aux basses fréquences : 0 dB/décade",
                                                   "Pente aux hautes fréquences : -59,99 dB/décade",
                                                   "Marge de gain : 9,25 dB",
                                                   "Fréquence où la phase vaut -180° : 2,449 kHz",
                                                   "Marge de phase : 34,37 °",
                                                   "Fréquence où le gain vaut 0 dB : 1,36 kHz"};
        }
        {
            TResultats r;
            r.coupureHaute = 1.5e6;
            r.margePhase = -12.5;
            QTest::newRow("mégahertz et marge négative")
                << r
                << QStringList{"Fréquence de coupure haute (-3 dB) : 1,5 MHz",
                               "Marge de phase : -12,5 °"};
        }
        QTest::newRow("rien") << TResultats{} << QStringList{};
    }
    void lignes() {
        QFETCH(TResultats, resultats);
        QFETCH(QStringList, lignes);
        QCOMPARE(bode::LignesResultats(resultats, QLatin1Char(',')), lignes);
        QStringList avecPoint = lignes;
        avecPoint.replaceInStrings(QStringLiteral(","), QStringLiteral("."));
        QCOMPARE(bode::LignesResultats(resultats, QLatin1Char('.')), avecPoint);
        // The locale's separator, and nothing of the C library's locale.
        QCOMPARE(bode::LignesResultats(resultats), lignes);
        FixeSeparateurDecimal(QLatin1Char('.'));
        QCOMPARE(bode::LignesResultats(resultats), avecPoint);
        localefr::TLocaleFrancaise fr;
        EXIGE_LOCALE_FRANCAISE(fr.actif());
        QCOMPARE(bode::LignesResultats(resultats), avecPoint);
        FixeSeparateurDecimal(QLatin1Char(','));
        QCOMPARE(bode::LignesResultats(resultats), lignes);
    }

    // Every result named in the interface's language where it is shown, in
    // French for a file whatever the language; the numbers the same bytes.
    void lignesSelonLangue() {
        TResultats r;
        r.gainReference = 10;
        r.coupureBasse = 904.9875;
        r.coupureHaute = 1104.9875;
        r.bandePassante = 200;
        r.frequenceResonance = 1000.0001;
        r.gainResonance = 9.9999;
        r.facteurQualite = 5.000123;
        r.penteBasse = 19.996;
        r.penteHaute = -59.987;
        r.margeGain = 9.247959957979122;
        r.frequenceMargeGain = 2449.489742783178;
        r.margePhase = -12.5;
        r.frequenceMargePhase = 1360.4775;
        const QStringList francais{"Gain de la bande passante : 20 dB",
                                   "Fréquence de coupure basse (-3 dB) : 905 Hz",
                                   "Fréquence de coupure haute (-3 dB) : 1.105 kHz",
                                   "Bande passante (-3 dB) : 200 Hz",
                                   "Fréquence de résonance : 1 kHz",
                                   "Gain à la résonance : 20 dB",
                                   "Facteur de qualité : 5",
                                   "Pente aux basses fréquences : 20 dB/décade",
                                   "Pente aux hautes fréquences : -59.99 dB/décade",
                                   "Marge de gain : 9.25 dB",
                                   "Fréquence où la phase vaut -180° : 2.449 kHz",
                                   "Marge de phase : -12.5 °",
                                   "Fréquence où le gain vaut 0 dB : 1.36 kHz"};
        const QStringList anglais{"Pass-band gain: 20 dB",
                                  "Low cut-off frequency (-3 dB): 905 Hz",
                                  "High cut-off frequency (-3 dB): 1.105 kHz",
                                  "Bandwidth (-3 dB): 200 Hz",
                                  "Resonance frequency: 1 kHz",
                                  "Gain at resonance: 20 dB",
                                  "Quality factor: 5",
                                  "Slope at low frequencies: 20 dB/decade",
                                  "Slope at high frequencies: -59.99 dB/decade",
                                  "Gain margin: 9.25 dB",
                                  "Frequency where the phase is -180°: 2.449 kHz",
                                  "Phase margin: -12.5 °",
                                  "Frequency where the gain is 0 dB: 1.36 kHz"};
        const auto fichier = [&r] {
            return bode::LignesResultats(r, QLatin1Char('.'), bode::NomsResultats::Fichier);
        };
        const auto interface = [&r] {
            return bode::LignesResultats(r, QLatin1Char('.'), bode::NomsResultats::Interface);
        };
        FixeSeparateurDecimal(QLatin1Char('.'));
        QCOMPARE(fichier(), francais);
        QCOMPARE(interface(), francais);
        QCOMPARE(bode::LignesResultats(r, QLatin1Char('.')), francais); // a file's by default
        QVERIFY(InstalleLangue(TLangue::Anglais, false));
        const QStringList fichierEn = fichier(), interfaceEn = interface(),
                          defautEn = bode::LignesResultats(r, QLatin1Char('.')),
                          fenetreEn = bode::LignesResultats(r);
        InstalleLangue(TLangue::Francais, false);
        QCOMPARE(fichierEn, francais);
        QCOMPARE(defautEn, francais);
        QCOMPARE(interfaceEn, anglais);
        QCOMPARE(fenetreEn, anglais); // the window's: the interface's names
    }

    // The lines of points read off a ladder with a gain: the -3 dB lines
    // say so, and the margins are those of the theory to the hundredth.
    void lignesDesPoints() {
        const QStringList l = bode::LignesResultats(
            bode::Resultats(Balayage(Circuit::Echelle, 1000, 0, 10, 1, 1e6, 20, true), true),
            QLatin1Char(','));
        QVERIFY2(l.contains(QStringLiteral("Fréquence de coupure haute (-3 dB) : 194,3 Hz")),
                 qPrintable(l.join('\n')));
        QVERIFY2(l.contains(QStringLiteral("Marge de gain : 9,25 dB")), qPrintable(l.join('\n')));
        QVERIFY2(l.contains(QStringLiteral("Fréquence où la phase vaut -180° : 2,449 kHz")),
                 qPrintable(l.join('\n')));
        QCOMPARE(l.filter(QStringLiteral("-3 dB")).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestResultatsBode)
#include "test_resultatsbode.moc"
