#include "sim/modelesignal.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double DeuxPi = 2.0 * std::numbers::pi;

// Phase of t within the period, in [0, 1).
double FractionPeriode(double f, double t) {
    double p = f * t;
    p -= std::floor(p);
    return p < 1.0 ? p : 0.0;
}

// u - (1 - exp(-u)), without the cancellation of the plain form for small u.
double ResteExponentiel(double u) {
    if (u < 1e-3) return u * u * (0.5 - u * (1.0 / 6.0 - u * (1.0 / 24.0 - u / 120.0)));
    return u + std::expm1(-u);
}

// One straight piece of the input over one period: a + b (t - debut).
struct Segment {
    double debut;
    double duree;
    double a;
    double b;
};

// First-order low-pass (tau y' + y = x) over one straight piece, from the
// output y0 at its start to the output after s seconds.
double Propage(double y0, const Segment& seg, double s, double tau) {
    const double u = s / tau;
    const double unMoinsE = -std::expm1(-u);
    return y0 * (1.0 - unMoinsE) + seg.a * unMoinsE + seg.b * tau * ResteExponentiel(u);
}

} // namespace

double TModeleSignal::Generateur(double t) const {
    const TGenerateur& g = generateur;
    const double p = FractionPeriode(g.frequence, t);
    double forme = 0.0;
    switch (g.forme) {
    case foSinus:
        forme = std::sin(DeuxPi * p);
        break;
    case foCarre:
        forme = p < 0.5 ? 1.0 : -1.0;
        break;
    case foTriangle:
        forme = p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0);
        break;
    }
    return g.decalage + g.amplitude * forme;
}

std::complex<double> TModeleSignal::Transmittance(double f) const {
    const std::complex<double> jr(0.0, f / coupure);
    switch (circuit) {
    case crPasseBas:
        return 1.0 / (1.0 + jr);
    case crPasseHaut:
        return jr / (1.0 + jr);
    case crDirect:
        break;
    }
    return 1.0;
}

double TModeleSignal::PasseBas(double t) const {
    const TGenerateur& g = generateur;
    const double tau = 1.0 / (DeuxPi * coupure);
    const double T = 1.0 / g.frequence;
    if (g.forme == foSinus) {
        const std::complex<double> h = Transmittance(g.frequence);
        return g.decalage + g.amplitude * std::abs(h) *
                                std::sin(DeuxPi * FractionPeriode(g.frequence, t) + std::arg(h));
    }
    // Square and triangle are straight pieces: the periodic solution is found
    // from its value at the start of the period, y0 = y(T).
    std::vector<Segment> segments;
    const double o = g.decalage;
    const double a = g.amplitude;
    if (g.forme == foCarre) {
        segments = {{0.0, T / 2, o + a, 0.0}, {T / 2, T / 2, o - a, 0.0}};
    } else {
        const double pente = 4.0 * a / T;
        segments = {{0.0, T / 4, o, pente},
                    {T / 4, T / 2, o + a, -pente},
                    {3 * T / 4, T / 4, o - a, pente}};
    }
    // y(T) = alpha y0 + beta, with alpha = exp(-T / tau): beta is y(T) from y0 = 0.
    double beta = 0.0;
    for (const Segment& seg : segments)
        beta = Propage(beta, seg, seg.duree, tau);
    double y = beta / -std::expm1(-T / tau);
    const double u = FractionPeriode(g.frequence, t) * T;
    for (const Segment& seg : segments) {
        if (u < seg.debut + seg.duree || &seg == &segments.back())
            return Propage(y, seg, u - seg.debut, tau);
        y = Propage(y, seg, seg.duree, tau);
    }
    return y;
}

double TModeleSignal::Valeur(int voie, double t) const {
    if (voie != 2 || circuit == crDirect) return Generateur(t);
    if (circuit == crPasseBas) return PasseBas(t);
    // High-pass: the voltage across R is the input less the voltage across C.
    if (generateur.forme == foSinus) {
        const std::complex<double> h = Transmittance(generateur.frequence);
        return generateur.amplitude * std::abs(h) *
               std::sin(DeuxPi * FractionPeriode(generateur.frequence, t) + std::arg(h));
    }
    return Generateur(t) - PasseBas(t);
}
