#include "analysis/gainphase.h"

#include "data/dialogues.h"
#include "data/erreurs.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "display/graphe.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bode {

namespace {

void VerifieNombre(int n, const char* quoi) {
    if (n < 1 || n > TailleVecteur)
        throw Erreur(Ondaxis::tr("Nombre de points incorrect (%1) : %2")
                         .arg(QString::fromLatin1(quoi))
                         .arg(n));
}

// The limits on the period found, by what is measured.
struct TLimites {
    const char* moinsDeDeuxPeriodes;
    const char* tropDePeriodes;
    int diviseur; // the period must be longer than N div diviseur samples
};

// With the phase the quarter-period shift needs a whole period and a
// quarter inside the record, and enough samples per period for the sums.
// The texts are French, translated where they are shown.
const TLimites LimitesPhase{
    QT_TRANSLATE_NOOP("Ondaxis", "Impossible de déterminer la phase : moins de deux périodes"),
    QT_TRANSLATE_NOOP("Ondaxis", "Impossible de déterminer la phase avec précision : plus de dix "
                                 "périodes"),
    16};
const TLimites LimitesFrequence{QT_TRANSLATE_NOOP("Ondaxis", "Moins d'une période ?"),
                                QT_TRANSLATE_NOOP("Ondaxis", "Trop peu de points par période"),
                                32};

Tvoie& Voie(Tgraphe& g, int k) {
    return *g.voie[static_cast<size_t>(k)];
}

} // namespace

void TvoieOsc::Calcul(int Nbre) {
    VerifieNombre(Nbre, "Calcul");
    const double* x = Valeur.data();
    const double premier = x[0];
    bool plat = true;
    long double somme = 0;
    long double sommeCarres = 0;
    for (int i = 0; i < Nbre; ++i) {
        const long double v = x[i];
        somme += v;
        sommeCarres += v * v;
        plat = plat && x[i] == premier;
    }
    if (plat) {
        // The rounding of the sums would otherwise leave a tiny mean error
        // and a tiny or even negative variance on a constant curve.
        valeurDC = premier;
        valeurEff = 0;
        return;
    }
    valeurDC = somme / Nbre;
    const long double variance = sommeCarres / Nbre - valeurDC * valeurDC;
    valeurEff = variance > 0 ? std::sqrt(variance) : 0.0L;
}

TCroisements Croisements(const VecteurOsc& V, int N) {
    VerifieNombre(N, "Croisements");
    const double* v = V.data();
    TCroisements c;
    long double somme = 0;
    for (int k = 0; k < N; ++k)
        somme += v[k];
    const long double M = somme / N;
    c.moyenne = M;

    // The side the curve starts on, then the first sample at or beyond the
    // mean.
    bool dessous = v[0] < M;
    int j = 0;
    if (dessous)
        while (j < N && v[j] < M)
            ++j;
    else
        while (j < N && v[j] > M)
            ++j;
    // Starting exactly on the mean: the second sample gives the direction.
    if (j == 0 && N > 1) dessous = v[1] > M;
    c.debut = j;

    // One half-period on the other side, then the next one back: i ends on
    // the next crossing in the same direction.
    int i = j;
    if (dessous) {
        while (i < N && v[i] >= M)
            ++i;
        while (i < N && v[i] < M)
            ++i;
    } else {
        while (i < N && v[i] <= M)
            ++i;
        while (i < N && v[i] > M)
            ++i;
    }
    c.fin = i;
    return c;
}

bool CherchePeriode(int NbrePointsOsc, TvoieOsc& reference, double incX, Tgraphe& Graphe,
                    int& NbrePointsPeriode, TJournal& journal) {
    const int N = NbrePointsOsc;
    if (N < 1) throw EMathError(Ondaxis::tr("Courbe sans échantillon"));
    const TCroisements c = Croisements(reference.Valeur, N);
    reference.valeurDC = c.moyenne;
    const int P = c.periode();
    NbrePointsPeriode = P;
    journal.Ecrit(
        {QStringLiteral("Bode : NScreen=%1").arg(N), QStringLiteral("Bode : debut=%1").arg(c.debut),
         QStringLiteral("Bode : fin=%1").arg(c.fin), QStringLiteral("Bode : NPeriode=%1").arg(P)});

    const TLimites& limites = Voie(Graphe, 2).Active ? LimitesPhase : LimitesFrequence;
    if (!(c.fin < N - P / 4)) {
        Informe(Ondaxis::tr(limites.moinsDeDeuxPeriodes));
        return false;
    }
    if (!(P > N / limites.diviseur)) {
        Informe(Ondaxis::tr(limites.tropDePeriodes));
        return false;
    }

    const double f = 1.0 / P / incX;
    if (!std::isfinite(f) || f == 0)
        throw EMathError(Ondaxis::tr("Fréquence incalculable (intervalle d'échantillonnage %1)")
                             .arg(NombreToStrPoint(incX)));
    Voie(Graphe, 0).valeurCourante = f;
    return true;
}

bool litFrequence(int NbrePointsOsc, TvoieOsc& reference, double incX, Tgraphe& Graphe,
                  int& NbrePointsPeriode, bool& gammeModifiee, TJournal& journal) {
    journal.Ecrit(QStringLiteral("Bode : litFrequence"));
    try {
        if (!CherchePeriode(NbrePointsOsc, reference, incX, Graphe, NbrePointsPeriode, journal))
            return false;
        Tvoie& frequence = Voie(Graphe, 0);
        return ElargitGamme(frequence, frequence.valeurCourante, gammeModifiee);
    } catch (const EMathError&) {
        return false;
    }
}

bool calculGainPhase(int NbrePointsPeriode, TvoieOsc& voie1, TvoieOsc& voie2, int voieRef,
                     Tgraphe& Graphe, bool& gammeModifiee) {
    if (voieRef != 1 && voieRef != 2)
        throw Erreur(Ondaxis::tr("Voie de référence incorrecte : %1").arg(voieRef));
    const int P = NbrePointsPeriode;
    VerifieNombre(P, "calculGainPhase");
    voie1.Calcul(P);
    voie2.Calcul(P);
    TvoieOsc& ref = voieRef == 1 ? voie1 : voie2;
    TvoieOsc& autre = voieRef == 1 ? voie2 : voie1;

    Tvoie& phase = Voie(Graphe, 2);
    if (phase.Active) {
        const int q = P / 4;
        // Checked before reading: the shifted sum reads q samples past the
        // period.
        VerifieNombre(P + q, "calculGainPhase");
        const double* x1 = voie1.Valeur.data();
        const double* x2 = voie2.Valeur.data();
        const long double m1 = voie1.valeurDC;
        const long double m2 = voie2.valeurDC;
        long double S0 = 0;
        long double S1 = 0;
        for (int i = 0; i < P; ++i) {
            const long double e1 = x1[i] - m1;
            S0 += e1 * (x2[i] - m2);
            S1 += e1 * (x2[i + q] - m2);
        }
        if (S0 == 0 && S1 == 0) {
            const int plate = autre.valeurEff == 0 ? 3 - voieRef : ref.valeurEff == 0 ? voieRef : 0;
            Dialogues().Erreur(MessagePhaseIndefinie(plate));
            return false;
        }
        // Only the ratio matters: scaled to at most 1 so that very small
        // sums do not vanish in the conversion to double.
        const long double echelle = std::max(std::fabs(S0), std::fabs(S1));
        double phi = Angle(static_cast<double>(S1 / echelle), static_cast<double>(S0 / echelle));
        // The angle is that of the reference minus that of CH2; with CH1 as
        // reference the sign gives CH2 - CH1.
        if (voieRef == 1) phi = -phi;
        phase.valeurCourante = phi;
    }

    double G = std::numeric_limits<double>::quiet_NaN();
    if (ref.valeurEff != 0) {
        const long double g = autre.valeurEff / ref.valeurEff;
        if (std::isfinite(g)) G = static_cast<double>(g);
    }
    Tvoie& gain = Voie(Graphe, 1);
    // A flat output gives a gain of 0, which has no value in decibels.
    if (G == 0 && gain.AxedB) {
        Dialogues().Erreur(MessageGainNul(voieRef == 1 ? 2 : 1));
        return false;
    }
    gain.valeurCourante = G;
    if (!std::isnan(G)) ElargitGamme(gain, G, gammeModifiee);
    return true;
}

bool ElargitGamme(Tvoie& v, double x, bool& modifie) {
    if (!std::isfinite(x) || x == 0) return false;
    const double a = std::fabs(x);
    const double d = Decade(a);
    const double chiffre = ChiffreDeTete(a, d);
    const double haut = d * (chiffre + 1);
    const double bas = d * chiffre;
    if (!std::isfinite(d) || d == 0 || !std::isfinite(haut)) return false;
    if (v.maxi < x) {
        v.maxi = haut;
        modifie = true;
    }
    if (v.mini > x) {
        v.mini = bas;
        modifie = true;
    }
    return true;
}

QString MessageGainNul(int voiePlate) {
    return Ondaxis::tr("Gain nul, sans valeur en décibels : la voie CH%1 ne varie pas sur une "
                       "période. Le point n'est pas enregistré.")
        .arg(voiePlate);
}

QString MessagePhaseIndefinie(int voiePlate) {
    if (voiePlate == 1 || voiePlate == 2)
        return Ondaxis::tr("Phase indéterminée : la voie CH%1 ne varie pas sur une période. "
                           "Le point n'est pas enregistré.")
            .arg(voiePlate);
    return Ondaxis::tr("Phase indéterminée : les deux sommes de corrélation sont nulles. "
                       "Le point n'est pas enregistré.");
}

} // namespace bode
