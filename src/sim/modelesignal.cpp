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

// First-order low-pass (tau y' + y = x) over one straight piece, from the
// output y0 at its start to the output after s seconds.
template <class Segment> double Propage(double y0, const Segment& seg, double s, double tau) {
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

const TModeleSignal::Etat& TModeleSignal::etat() const {
    const TGenerateur& g = generateur;
    Etat& e = etat_;
    if (e.valide && e.forme == g.forme && e.circuit == circuit && e.frequence == g.frequence &&
        e.amplitude == g.amplitude && e.decalage == g.decalage && e.coupure == coupure)
        return e;
    e.valide = true;
    e.forme = g.forme;
    e.circuit = circuit;
    e.frequence = g.frequence;
    e.amplitude = g.amplitude;
    e.decalage = g.decalage;
    e.coupure = coupure;
    const std::complex<double> h = Transmittance(g.frequence);
    e.gain = std::abs(h);
    e.phase = std::arg(h);
    e.tau = 1.0 / (DeuxPi * coupure);
    const double T = 1.0 / g.frequence;
    e.periode = T;
    // Square and triangle are straight pieces: the periodic solution is found
    // from its value at the start of the period, y0 = y(T).
    const double o = g.decalage;
    const double a = g.amplitude;
    if (g.forme == foCarre) {
        e.nbPieces = 2;
        e.pieces[0] = {0.0, T / 2, o + a, 0.0};
        e.pieces[1] = {T / 2, T / 2, o - a, 0.0};
    } else if (g.forme == foTriangle) {
        const double pente = 4.0 * a / T;
        e.nbPieces = 3;
        e.pieces[0] = {0.0, T / 4, o, pente};
        e.pieces[1] = {T / 4, T / 2, o + a, -pente};
        e.pieces[2] = {3 * T / 4, T / 4, o - a, pente};
    } else {
        e.nbPieces = 0;
    }
    // y(T) = alpha y0 + beta, with alpha = exp(-T / tau): beta is y(T) from y0 = 0.
    double beta = 0.0;
    for (int k = 0; k < e.nbPieces; ++k)
        beta = Propage(beta, e.pieces[k], e.pieces[k].duree, e.tau);
    double y = beta / -std::expm1(-T / e.tau);
    for (int k = 0; k < e.nbPieces; ++k) {
        e.depart[k] = y;
        y = Propage(y, e.pieces[k], e.pieces[k].duree, e.tau);
    }
    return e;
}

double TModeleSignal::PasseBas(double t) const {
    const TGenerateur& g = generateur;
    const Etat& e = etat();
    if (g.forme == foSinus)
        return g.decalage +
               g.amplitude * e.gain * std::sin(DeuxPi * FractionPeriode(g.frequence, t) + e.phase);
    // Within its piece, the output from the piece's start in closed form.
    const double u = FractionPeriode(g.frequence, t) * e.periode;
    for (int k = 0; k < e.nbPieces; ++k) {
        const Piece& seg = e.pieces[k];
        if (u < seg.debut + seg.duree || k == e.nbPieces - 1)
            return Propage(e.depart[k], seg, u - seg.debut, e.tau);
    }
    return e.depart[0];
}

double TModeleSignal::Valeur(int voie, double t) const {
    if (voie != 2 || circuit == crDirect) return Generateur(t);
    if (circuit == crPasseBas) return PasseBas(t);
    // High-pass: the voltage across R is the input less the voltage across C.
    if (generateur.forme == foSinus) {
        const Etat& e = etat();
        return generateur.amplitude * e.gain *
               std::sin(DeuxPi * FractionPeriode(generateur.frequence, t) + e.phase);
    }
    return Generateur(t) - PasseBas(t);
}
