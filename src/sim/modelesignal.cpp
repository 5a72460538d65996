#include "sim/modelesignal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

// Small dense algebra for the circuits of order 2 and 3 (n <= 3).
using Vecteur = std::array<double, 3>;
using Matrice = std::array<Vecteur, 3>;

Matrice Produit(const Matrice& p, const Matrice& q, int n) {
    Matrice r{};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                r[i][j] += p[i][k] * q[k][j];
    return r;
}

Vecteur Applique(const Matrice& m, const Vecteur& v, int n) {
    Vecteur r{};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            r[i] += m[i][j] * v[j];
    return r;
}

// Solves m x = v by Gaussian elimination with partial pivoting; NaN when m
// is singular.
Vecteur Resout(Matrice m, Vecteur v, int n) {
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int i = c + 1; i < n; ++i)
            if (std::fabs(m[i][c]) > std::fabs(m[pivot][c])) pivot = i;
        if (m[pivot][c] == 0.0) {
            Vecteur nan{};
            nan.fill(std::numeric_limits<double>::quiet_NaN());
            return nan;
        }
        std::swap(m[c], m[pivot]);
        std::swap(v[c], v[pivot]);
        for (int i = c + 1; i < n; ++i) {
            const double k = m[i][c] / m[c][c];
            for (int j = c; j < n; ++j)
                m[i][j] -= k * m[c][j];
            v[i] -= k * v[c];
        }
    }
    Vecteur x{};
    for (int i = n - 1; i >= 0; --i) {
        double r = v[i];
        for (int j = i + 1; j < n; ++j)
            r -= m[i][j] * x[j];
        x[i] = r / m[i][i];
    }
    return x;
}

// exp(a s) for a stable matrix a whose slowest free decay rate is `lenteur`:
// zero once that decay is below the smallest double, otherwise by scaling and
// squaring around a Taylor series. NaN for a step that is not finite.
Matrice Exponentielle(const double (&a)[3][3], double s, double lenteur, int n) {
    Matrice r{};
    if (lenteur * s > 800.0) return r;
    double norme = 0.0;
    Matrice m{};
    for (int i = 0; i < n; ++i) {
        double ligne = 0.0;
        for (int j = 0; j < n; ++j) {
            m[i][j] = a[i][j] * s;
            ligne += std::fabs(m[i][j]);
        }
        norme = std::max(norme, ligne);
    }
    if (!(norme < 1e300)) {
        for (Vecteur& ligne : r)
            ligne.fill(std::numeric_limits<double>::quiet_NaN());
        return r;
    }
    int carres = 0;
    while (norme > 0.5) {
        norme /= 2.0;
        ++carres;
    }
    const double echelle = std::ldexp(1.0, -carres);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] *= echelle;
    // Horner form of sum m^k / k! up to k = 18: below 1E-22 for |m| <= 1/2.
    for (int i = 0; i < n; ++i)
        r[i][i] = 1.0;
    for (int k = 18; k >= 1; --k) {
        Matrice t = Produit(m, r, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                r[i][j] = (i == j ? 1.0 : 0.0) + t[i][j] / k;
    }
    for (int k = 0; k < carres; ++k)
        r = Produit(r, r, n);
    return r;
}

// The state of x' = A x + B u after s seconds of the straight piece
// u = a + b s from the state x0: the ramp's own solution p + q s (with
// A q = -B b and A p = q - B a) plus the free response exp(A s) (x0 - p).
template <class Systeme, class Segment>
Vecteur PropageEtats(const Systeme& sy, const Vecteur& x0, const Segment& seg, double s) {
    const int n = sy.ordre;
    Matrice a{};
    Vecteur bb{};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            a[i][j] = sy.A[i][j];
        bb[i] = -sy.B[i] * seg.b;
    }
    const Vecteur q = Resout(a, bb, n);
    Vecteur d{};
    for (int i = 0; i < n; ++i)
        d[i] = q[i] - sy.B[i] * seg.a;
    const Vecteur p = Resout(a, d, n);
    Vecteur libre{};
    for (int i = 0; i < n; ++i)
        libre[i] = x0[i] - p[i];
    const Vecteur e = Applique(Exponentielle(sy.A, s, sy.lenteur, n), libre, n);
    Vecteur x{};
    for (int i = 0; i < n; ++i)
        x[i] = p[i] + q[i] * s + e[i];
    return x;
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
    case crPasseBande: {
        // Z = R + jwL + 1/(jwC) around the loop; the output across R is R / Z.
        const std::complex<double> amorti(0.0, f / (coupure * qualite));
        return amorti / (1.0 + amorti + jr * jr);
    }
    case crEchelleRC:
        // The three loaded sections: 1 / (1 + 6 jwRC - 5 (wRC)^2 - j (wRC)^3).
        return 1.0 / (1.0 + jr * (6.0 + jr * (5.0 + jr)));
    case crDirect:
        break;
    }
    return 1.0;
}

const TModeleSignal::Etat& TModeleSignal::etat() const {
    const TGenerateur& g = generateur;
    Etat& e = etat_;
    if (e.valide && e.forme == g.forme && e.circuit == circuit && e.frequence == g.frequence &&
        e.amplitude == g.amplitude && e.decalage == g.decalage && e.coupure == coupure &&
        e.qualite == qualite)
        return e;
    e.valide = true;
    e.forme = g.forme;
    e.circuit = circuit;
    e.frequence = g.frequence;
    e.amplitude = g.amplitude;
    e.decalage = g.decalage;
    e.coupure = coupure;
    e.qualite = qualite;
    const std::complex<double> h = Transmittance(g.frequence);
    e.gain = std::abs(h);
    e.phase = std::arg(h);
    e.gainContinu = Transmittance(0.0).real();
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
    if (circuit == crPasseBande || circuit == crEchelleRC) {
        Systeme& sy = e.systeme;
        sy = Systeme{};
        const double w = DeuxPi * coupure;
        if (circuit == crPasseBande) {
            sy.ordre = 2;
            sy.sortie = 0;
            sy.A[0][0] = sy.A[0][1] = -w / qualite;
            sy.A[1][0] = w * qualite;
            sy.B[0] = w / qualite;
            // Poles w (-r +- sqrt(r^2 - 1)), r = 1 / 2Q: the slower one
            // decays at w / 2Q when they are complex, at w / (r + sqrt(r^2 - 1))
            // when they are real.
            const double r = 0.5 / qualite;
            sy.lenteur = r <= 1.0 ? w * r : w / (r + std::sqrt(r * r - 1.0));
        } else {
            sy.ordre = 3;
            sy.sortie = 2;
            const double a[3][3] = {{-2, 1, 0}, {1, -2, 1}, {0, 1, -1}};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    sy.A[i][j] = w * a[i][j];
            sy.B[0] = w;
            // Smallest root of m^3 - 5 m^2 + 6 m - 1.
            sy.lenteur = 0.19806226419516164 * w;
        }
        // The periodic state: x(T) = exp(A T) x(0) + x(T) from rest.
        const int n = sy.ordre;
        Vecteur x{};
        for (int k = 0; k < e.nbPieces; ++k)
            x = PropageEtats(sy, x, e.pieces[k], e.pieces[k].duree);
        const Matrice phi = Exponentielle(sy.A, T, sy.lenteur, n);
        Matrice m{};
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                m[i][j] = (i == j ? 1.0 : 0.0) - phi[i][j];
        x = Resout(m, x, n);
        for (int k = 0; k < e.nbPieces; ++k) {
            for (int i = 0; i < n; ++i)
                e.etatDepart[k][i] = x[i];
            x = PropageEtats(sy, x, e.pieces[k], e.pieces[k].duree);
        }
    }
    return e;
}

double TModeleSignal::Etages(double t) const {
    const TGenerateur& g = generateur;
    const Etat& e = etat();
    const double p = FractionPeriode(g.frequence, t);
    if (g.forme == foSinus)
        return g.decalage * e.gainContinu + g.amplitude * e.gain * std::sin(DeuxPi * p + e.phase);
    const double u = p * e.periode;
    for (int k = 0; k < e.nbPieces; ++k) {
        const Piece& seg = e.pieces[k];
        if (u < seg.debut + seg.duree || k == e.nbPieces - 1) {
            const Vecteur x0{e.etatDepart[k][0], e.etatDepart[k][1], e.etatDepart[k][2]};
            return PropageEtats(e.systeme, x0, seg, u - seg.debut)[e.systeme.sortie];
        }
    }
    return 0.0;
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

double TModeleSignal::Continu(int voie) const {
    if (voie != 2) return generateur.decalage;
    const double passe = circuit == crDirect ? 1.0 : Transmittance(0.0).real();
    return generateur.decalage * passe + decalageSortie;
}

double TModeleSignal::Valeur(int voie, double t) const {
    if (voie != 2) return Generateur(t);
    return Sortie(t) + decalageSortie;
}

double TModeleSignal::Sortie(double t) const {
    if (circuit == crDirect) return Generateur(t);
    if (circuit == crPasseBas) return PasseBas(t);
    if (circuit == crPasseBande || circuit == crEchelleRC) return Etages(t);
    // High-pass: the voltage across R is the input less the voltage across C.
    if (generateur.forme == foSinus) {
        const Etat& e = etat();
        return generateur.amplitude * e.gain *
               std::sin(DeuxPi * FractionPeriode(generateur.frequence, t) + e.phase);
    }
    return Generateur(t) - PasseBas(t);
}
