#include "analysis/composante.h"

#include "analysis/gainphase.h"
#include "data/dialogues.h"
#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "display/graphe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace bode {

namespace {

bool NombreValide(int n) {
    return n >= 1 && n <= TailleVecteur;
}

bool Positif(double x) {
    return x > 0 && std::isfinite(x);
}

// Whole periods of f in N samples every incX s (a hair of rounding
// tolerated, so that a screen of exactly k periods holds k).
int PeriodesEntieres(int N, double incX, double f) {
    const double p = N * f * incX;
    if (!std::isfinite(p) || p > 1e9) return std::numeric_limits<int>::max();
    return static_cast<int>(std::floor(p + 1e-9));
}

// Solves the symmetric 3 x 3 system a x = b by Gaussian elimination with
// partial pivoting; false when it is singular.
bool Resout3(long double a[3][3], long double b[3], long double x[3]) {
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int l = c + 1; l < 3; ++l)
            if (std::fabs(a[l][c]) > std::fabs(a[pivot][c])) pivot = l;
        if (a[pivot][c] == 0) return false;
        if (pivot != c) {
            for (int k = 0; k < 3; ++k)
                std::swap(a[c][k], a[pivot][k]);
            std::swap(b[c], b[pivot]);
        }
        for (int l = c + 1; l < 3; ++l) {
            const long double m = a[l][c] / a[c][c];
            for (int k = c; k < 3; ++k)
                a[l][k] -= m * a[c][k];
            b[l] -= m * b[c];
        }
    }
    for (int c = 2; c >= 0; --c) {
        long double s = b[c];
        for (int k = c + 1; k < 3; ++k)
            s -= a[c][k] * x[k];
        x[c] = s / a[c][c];
    }
    return std::isfinite(static_cast<double>(x[0])) && std::isfinite(static_cast<double>(x[1])) &&
           std::isfinite(static_cast<double>(x[2]));
}

} // namespace

std::optional<TComposante> ComposanteA(const VecteurOsc& v, int N, double incX, double f) {
    if (!NombreValide(N) || !Positif(incX) || !Positif(f)) return std::nullopt;
    const double parPeriode = 1 / (f * incX); // samples a period
    // A hair of rounding tolerated: 4 samples a period is 4.
    if (!(parPeriode >= EchantillonsParPeriodeMini * (1 - 1e-9))) return std::nullopt;
    const int k = PeriodesEntieres(N, incX, f);
    if (k < 1) return std::nullopt;
    const int m = std::clamp(static_cast<int>(std::lround(k * parPeriode)), 1, N);
    TComposante r;
    r.periodes = k;
    r.echantillons = m;
    const double* x = v.data();
    // A flat curve has no component at all, exactly.
    if (std::all_of(x, x + m, [&](double e) { return e == x[0]; })) {
        r.continu = x[0];
        return r;
    }
    // The normal equations of x ~ c + a cos(wt) + b sin(wt), the angle
    // taken from the fraction of a period so that it stays exact however
    // many periods the record holds.
    const double cycles = f * incX; // periods a sample
    long double g[3][3] = {}, s[3] = {};
    for (int i = 0; i < m; ++i) {
        double tour = i * cycles;
        tour -= std::floor(tour);
        const double angle = 2 * std::numbers::pi * tour;
        const long double base[3] = {1.0L, std::cos(angle), std::sin(angle)};
        for (int l = 0; l < 3; ++l) {
            s[l] += base[l] * x[i];
            for (int c = l; c < 3; ++c)
                g[l][c] += base[l] * base[c];
        }
    }
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < l; ++c)
            g[l][c] = g[c][l];
    long double sol[3] = {};
    if (!Resout3(g, s, sol)) return std::nullopt;
    r.continu = static_cast<double>(sol[0]);
    // c + a cos + b sin = c + Re((a - j b) e^{jwt}).
    r.phaseur = {static_cast<double>(sol[1]), static_cast<double>(-sol[2])};
    return r;
}

std::optional<double> FrequenceParCroisements(const VecteurOsc& v, int N, double incX) {
    if (!NombreValide(N) || !Positif(incX)) return std::nullopt;
    const double* x = v.data();
    long double somme = 0, carres = 0;
    for (int i = 0; i < N; ++i) {
        somme += x[i];
        carres += static_cast<long double>(x[i]) * x[i];
    }
    const long double moyenne = somme / N;
    const long double variance = carres / N - moyenne * moyenne;
    if (!(variance > 0)) return std::nullopt;
    // Half the amplitude of a sine of that RMS each side of the mean.
    const long double bande = std::sqrt(variance * 2) / 2;
    const long double bas = moyenne - bande, haut = moyenne + bande;
    int croisements = 0;
    double premier = 0, dernier = 0;
    bool arme = false;
    int armeA = 0; // the last sample below the band
    for (int i = 0; i < N; ++i) {
        if (x[i] < bas) {
            arme = true;
            armeA = i;
            continue;
        }
        if (!arme || x[i] <= haut) continue;
        arme = false;
        // Back to the last passage through the mean since the band's
        // bottom: between samples j - 1 (below) and j (at or above).
        int j = i;
        while (j > armeA + 1 && x[j - 1] >= moyenne)
            --j;
        const long double a = x[j - 1], b = x[j];
        const double instant = (j - 1) + static_cast<double>((moyenne - a) / (b - a));
        if (croisements == 0) premier = instant;
        dernier = instant;
        ++croisements;
    }
    if (croisements < 2 || !(dernier > premier)) return std::nullopt;
    const double f = (croisements - 1) / ((dernier - premier) * incX);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

QString MessageMoinsDUnePeriode(double f) {
    return Ondaxis::tr("Moins d'une période de %1 Hz à l'écran : le point n'est pas "
                       "enregistré.")
        .arg(NombreToStrPoint(f));
}

QString MessageTropPeuDEchantillons(double f) {
    return Ondaxis::tr("Moins de %1 échantillons par période de %2 Hz à l'écran : le point "
                       "n'est pas enregistré.")
        .arg(EchantillonsParPeriodeMini)
        .arg(NombreToStrPoint(f));
}

bool calculGainPhaseA(double f, int N, double incX, TvoieOsc& voie1, TvoieOsc& voie2,
                      int voieRef, Tgraphe& Graphe, bool& gammeModifiee,
                      TMesureAFrequence* mesure) {
    if (voieRef != 1 && voieRef != 2)
        throw Erreur(Ondaxis::tr("Voie de référence incorrecte : %1").arg(voieRef));
    if (!NombreValide(N))
        throw Erreur(Ondaxis::tr("Nombre de points incorrect (calculGainPhaseA) : %1").arg(N));
    if (!Positif(incX) || !Positif(f)) {
        Informe(Ondaxis::tr("Intervalle d'échantillonnage %1 s ou fréquence %2 Hz incorrects : "
                            "le point n'est pas enregistré.")
                    .arg(NombreToStrPoint(incX), NombreToStrPoint(f)));
        return false;
    }
    if (PeriodesEntieres(N, incX, f) < 1) {
        Informe(MessageMoinsDUnePeriode(f));
        return false;
    }
    const std::optional<TComposante> c1 = ComposanteA(voie1.Valeur, N, incX, f);
    const std::optional<TComposante> c2 = ComposanteA(voie2.Valeur, N, incX, f);
    if (!c1 || !c2) {
        Informe(MessageTropPeuDEchantillons(f));
        return false;
    }
    if (mesure) *mesure = {c1->periodes, c1->echantillons};
    for (auto [voie, c] : {std::pair{&voie1, &*c1}, std::pair{&voie2, &*c2}}) {
        voie->valeurDC = c->continu;
        voie->valeurEff = c->Amplitude() / std::numbers::sqrt2;
    }
    const TComposante& ref = voieRef == 1 ? *c1 : *c2;
    const TComposante& autre = voieRef == 1 ? *c2 : *c1;

    Tvoie& phase = *Graphe.voie[2];
    double phi = 0;
    if (phase.Active) {
        if (ref.Amplitude() == 0 || autre.Amplitude() == 0) {
            Dialogues().Erreur(
                MessagePhaseIndefinie(autre.Amplitude() == 0 ? 3 - voieRef : voieRef));
            return false;
        }
        // The other curve's phase minus the reference's, as the gain is
        // the other over the reference; each phasor brought to a unit
        // modulus so that small curves keep their angle.
        const std::complex<double> z =
            autre.phaseur / autre.Amplitude() * std::conj(ref.phaseur / ref.Amplitude());
        phi = Angle(z.imag(), z.real());
    }

    double G = std::numeric_limits<double>::quiet_NaN();
    if (ref.Amplitude() != 0) {
        const double g = autre.Amplitude() / ref.Amplitude();
        if (std::isfinite(g)) G = g;
    }
    Tvoie& gain = *Graphe.voie[1];
    if (G == 0 && gain.AxedB) {
        Dialogues().Erreur(MessageGainNul(voieRef == 1 ? 2 : 1));
        return false;
    }
    if (phase.Active) phase.valeurCourante = phi;
    gain.valeurCourante = G;
    if (!std::isnan(G)) ElargitGamme(gain, G, gammeModifiee);
    return true;
}

} // namespace bode
