#include "analysis/resultatsbode.h"

#include "data/nombres.h"
#include "data/tr.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace bode {

namespace {

// What "on a level within rounding" allows.
constexpr double Tolerance = 1e-9;
// Gains from 1E-100 to 1E100 are taken: their squares and inverses are
// ordinary doubles.
constexpr double GainMini = 1e-100;
constexpr double GainMaxi = 1e100;

// The points in order of frequency, with the curves that are read between
// them.
struct Courbe {
    std::vector<double> x;           // log10 of the frequency
    std::vector<double> db;          // gain in dB
    std::vector<double> attenuation; // 1 / gain^2
    std::vector<double> phase;       // degrees, continuous
    int taille() const { return static_cast<int>(x.size()); }
};

Courbe Prepare(const std::vector<TPoint>& points, bool phaseEnDegres) {
    std::vector<TPoint> p;
    p.reserve(points.size());
    for (TPoint q : points) {
        if (!(std::isfinite(q.frequence) && q.frequence > 0 && q.gain >= GainMini &&
              q.gain <= GainMaxi && std::isfinite(q.phase)))
            continue;
        if (!phaseEnDegres) q.phase *= 180.0 / std::numbers::pi;
        p.push_back(q);
    }
    std::stable_sort(p.begin(), p.end(),
                     [](const TPoint& a, const TPoint& b) { return a.frequence < b.frequence; });
    // Continuous phase, before points of the same frequency are merged: two
    // readings on either side of the wrap average to the right value.
    for (size_t i = 1; i < p.size(); ++i) {
        const double saut = p[i].phase - p[i - 1].phase;
        p[i].phase -= 360.0 * std::round(saut / 360.0);
    }
    Courbe c;
    for (size_t i = 0; i < p.size();) {
        size_t j = i;
        double gain = 0, phase = 0;
        for (; j < p.size() && p[j].frequence == p[i].frequence; ++j) {
            gain += p[j].gain;
            phase += p[j].phase;
        }
        const double n = static_cast<double>(j - i);
        gain /= n;
        c.x.push_back(std::log10(p[i].frequence));
        c.db.push_back(20.0 * std::log10(gain));
        c.attenuation.push_back(1.0 / (gain * gain));
        c.phase.push_back(phase / n);
        i = j;
    }
    return c;
}

// Value at t of the polynomial through the points k .. l of (x, y).
double Lagrange(const std::vector<double>& x, const std::vector<double>& y, int k, int l,
                double t) {
    double somme = 0;
    for (int i = k; i <= l; ++i) {
        double terme = y[size_t(i)];
        for (int j = k; j <= l; ++j)
            if (j != i) terme *= (t - x[size_t(j)]) / (x[size_t(i)] - x[size_t(j)]);
        somme += terme;
    }
    return somme;
}

// y read at t within [x_i, x_i+1]: the cubic through points i - 1 .. i + 2,
// fewer at the ends.
double Locale(const std::vector<double>& x, const std::vector<double>& y, int i, double t) {
    const int n = static_cast<int>(x.size());
    return Lagrange(x, y, std::max(0, i - 1), std::min(n - 1, i + 2), t);
}

// Where f(t) reaches `niveau` between a and b, f(a) and f(b) being on either
// side of it (or on it): bisection, to the last bit.
template <class F> double Racine(F f, double a, double b, double niveau) {
    const bool basEnDessous = f(a) < niveau;
    for (int k = 0; k < 200; ++k) {
        const double m = 0.5 * (a + b);
        if (m <= std::min(a, b) || m >= std::max(a, b)) break;
        if ((f(m) < niveau) == basEnDessous)
            a = m;
        else
            b = m;
    }
    return 0.5 * (a + b);
}

// Smallest value of f over [a, b] by golden section (f unimodal there), with
// where it is.
template <class F> std::pair<double, double> Minimum(F f, double a, double b) {
    const double r = 0.5 * (std::sqrt(5.0) - 1);
    double c = b - r * (b - a), d = a + r * (b - a);
    double fc = f(c), fd = f(d);
    for (int k = 0; k < 200 && c < d; ++k) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - r * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + r * (b - a);
            fd = f(d);
        }
    }
    const double x = 0.5 * (a + b);
    return {x, f(x)};
}

// The highest gain: its point and, when it lies between the ends, the peak
// read through it and its two neighbours. When the slopes of the ends are
// those of a second-order section (0 and -40, +20 and -20, or +40 and 0 dB a
// decade, within EcartOrdre2), the curve through the three points is the
// attenuation of such a section, 1 / gain^2 = (a f^4 + b f^2 + c) / f^2k,
// exact for a second-order low-pass, band-pass or high-pass at any spacing
// of the points; otherwise it is the parabola in log10 f.

struct Sommet {
    int indice = 0;
    bool modele = false; // peak read through the three points
    int puissance = -1;  // k of the second-order section, -1: the parabola
    double x = 0;
    double attenuation = 0;
    double xs[3] = {}, ws[3] = {}, zs[3] = {};
    // The attenuation read through the three points at t = log10 f.
    double Attenuation(double t) const {
        if (puissance < 0) return Lagrange3(xs, zs, t);
        const double w = std::pow(10.0, 2 * (t - xs[1]));
        return Lagrange3(ws, zs, w) / std::pow(w, puissance);
    }
    static double Lagrange3(const double (&x)[3], const double (&y)[3], double t) {
        return y[0] * (t - x[1]) * (t - x[2]) / ((x[0] - x[1]) * (x[0] - x[2])) +
               y[1] * (t - x[0]) * (t - x[2]) / ((x[1] - x[0]) * (x[1] - x[2])) +
               y[2] * (t - x[0]) * (t - x[1]) / ((x[2] - x[0]) * (x[2] - x[1]));
    }
};

Sommet ChercheSommet(const Courbe& c, double penteBasse, double penteHaute) {
    Sommet s;
    const int n = c.taille();
    for (int i = 1; i < n; ++i)
        if (c.attenuation[size_t(i)] < c.attenuation[size_t(s.indice)]) s.indice = i;
    const size_t m = size_t(s.indice);
    s.x = c.x[m];
    s.attenuation = c.attenuation[m];
    if (s.indice == 0 || s.indice == n - 1) return s;
    for (int k = 0; k < 3; ++k) {
        s.xs[k] = c.x[m - 1 + size_t(k)];
        s.ws[k] = std::pow(10.0, 2 * (s.xs[k] - c.x[m]));
    }
    const auto essaie = [&](int puissance) {
        s.puissance = puissance;
        for (int k = 0; k < 3; ++k)
            s.zs[k] = c.attenuation[m - 1 + size_t(k)] *
                      (puissance < 0 ? 1.0 : std::pow(s.ws[k], puissance));
        const auto [x, a] = Minimum([&s](double t) { return s.Attenuation(t); }, s.xs[0], s.xs[2]);
        if (!(a > 0 && a <= c.attenuation[m] * (1 + Tolerance))) return false;
        s.x = x;
        s.attenuation = a;
        return true;
    };
    const double k = std::round(penteBasse / 20);
    s.modele =
        (k >= 0 && k <= 2 && std::fabs(penteBasse - 20 * k) <= EcartOrdre2 + Tolerance &&
         std::fabs(penteHaute - 20 * (k - 2)) <= EcartOrdre2 + Tolerance && essaie(int(k))) ||
        essaie(-1);
    return s;
}

// Where the gain, from point `depart` towards the end `sens` (+1: high,
// -1: low), first falls to 1 / sqrt(2) of the reference, the attenuation
// reaching twice `attenuationReference`; `sommet` when the reference is that
// peak, read through its three points next to it.
std::optional<double> Coupure(const Courbe& c, int depart, double attenuationReference, int sens,
                              const Sommet* sommet) {
    const double seuil = 2.0 * attenuationReference;
    const int n = c.taille();
    int j = depart + sens;
    while (j >= 0 && j < n && c.attenuation[size_t(j)] < seuil * (1 - Tolerance))
        j += sens;
    if (j < 0 || j >= n) return std::nullopt;
    const int avant = j - sens;
    if (sommet && sommet->modele && avant == sommet->indice) {
        const auto pic = [sommet](double t) { return sommet->Attenuation(t); };
        return std::pow(10.0, Racine(pic, sommet->x, c.x[size_t(j)], seuil));
    }
    // Elsewhere the gain in dB, nearly straight against log f: a cubic
    // through the attenuation itself, which grows as a power of f, would
    // swing between sparse points (two a decade) and cross the level far
    // from where the points put it.
    const int i = std::min(avant, j);
    const auto locale = [&](double t) { return Locale(c.x, c.db, i, t); };
    return std::pow(10.0, Racine(locale, c.x[size_t(i)], c.x[size_t(i + 1)],
                                 -10.0 * std::log10(seuil)));
}

// Least-squares slope of the gain in dB against log10 f over points k .. l.
double Pente(const Courbe& c, int k, int l) {
    double mx = 0, my = 0;
    for (int i = k; i <= l; ++i) {
        mx += c.x[size_t(i)];
        my += c.db[size_t(i)];
    }
    mx /= l - k + 1;
    my /= l - k + 1;
    double sxy = 0, sxx = 0;
    for (int i = k; i <= l; ++i) {
        sxy += (c.x[size_t(i)] - mx) * (c.db[size_t(i)] - my);
        sxx += (c.x[size_t(i)] - mx) * (c.x[size_t(i)] - mx);
    }
    return sxy / sxx;
}

// The first interval where y falls from above `niveau` to it or below:
// the crossing in log10 f, with the interval's first point.
struct Croisement {
    int i = 0;
    double x = 0;
};

std::optional<Croisement> PremiereDescente(const Courbe& c, const std::vector<double>& y,
                                           double niveau, int debut = 0) {
    for (int i = std::max(debut, 0); i + 1 < c.taille(); ++i)
        if (y[size_t(i)] > niveau && y[size_t(i + 1)] <= niveau + Tolerance) {
            const auto locale = [&](double t) { return Locale(c.x, y, i, t); };
            return Croisement{i, Racine(locale, c.x[size_t(i)], c.x[size_t(i + 1)], niveau)};
        }
    return std::nullopt;
}

// dB, dB per decade and degrees to the hundredth, never "-0".
QString Centiemes(double v, QChar separateur) {
    return FormatGeneral(std::round(v * 100) / 100 + 0.0, 15, separateur);
}

} // namespace

TResultats Resultats(const std::vector<TPoint>& points, bool phaseEnDegres) {
    TResultats r;
    const Courbe c = Prepare(points, phaseEnDegres);
    const int n = c.taille();
    if (n < 2) return r;

    r.penteBasse = Pente(c, 0, std::min(n, PointsPente) - 1);
    r.penteHaute = Pente(c, std::max(0, n - PointsPente), n - 1);
    // An end is a plateau, the pass band itself, where the gain moves by at
    // most PentePlateau dB a decade: a first-order section is that flat up to
    // 0.42 of its cut-off, where it stands 0.71 dB below its pass band, and
    // steeper sections stay flat closer to theirs. The slope of the end's
    // PointsPente points averages the noise of close points; at one point a
    // decade those points span two decades and mix the plateau with the
    // roll-off after it, so the end's last interval alone, the nearest reading
    // of the end, can tell it too.
    const auto plat = [](double pente) { return std::fabs(pente) <= PentePlateau + Tolerance; };
    const bool plateauBas = plat(*r.penteBasse) || plat(Pente(c, 0, 1));
    const bool plateauHaut = plat(*r.penteHaute) || plat(Pente(c, n - 2, n - 1));

    // The reference and where the search for the cut-offs starts.
    const Sommet sommet = ChercheSommet(c, *r.penteBasse, *r.penteHaute);
    int depart = sommet.indice;
    double attenuationReference = sommet.attenuation;
    const Sommet* auSommet = &sommet;
    if (plateauBas != plateauHaut) {
        depart = plateauBas ? 0 : n - 1;
        attenuationReference = c.attenuation[size_t(depart)];
        auSommet = nullptr;
    }
    // The pass band is a level the points must have seen: a plateau at an
    // end, or a peak between the ends, from which the gain falls both ways.
    // Without either, the highest gain is only where the sweep began or
    // stopped on a skirt (a low-pass swept far above its cut-off), and the
    // "-3 dB" read from it would be a frequency of no meaning: then the
    // slopes and the margins, which need no reference, are all there is.
    const bool sommetInterieur = sommet.indice > 0 && sommet.indice < n - 1;
    if (plateauBas || plateauHaut || sommetInterieur) {
        r.gainReference = 1.0 / std::sqrt(attenuationReference);
        r.coupureBasse = Coupure(c, depart, attenuationReference, -1, auSommet);
        r.coupureHaute = Coupure(c, depart, attenuationReference, +1, auSommet);
        if (r.coupureBasse && r.coupureHaute)
            r.bandePassante = *r.coupureHaute - *r.coupureBasse;
        else if (r.coupureHaute && plateauBas)
            r.bandePassante = *r.coupureHaute;
    }

    if (sommet.modele) {
        const std::optional<double> bas =
            Coupure(c, sommet.indice, sommet.attenuation, -1, &sommet);
        const std::optional<double> haut =
            Coupure(c, sommet.indice, sommet.attenuation, +1, &sommet);
        if (bas && haut) {
            r.frequenceResonance = std::pow(10.0, sommet.x);
            r.gainResonance = 1.0 / std::sqrt(sommet.attenuation);
            r.facteurQualite = *r.frequenceResonance / (*haut - *bas);
        }
    }

    if (const std::optional<Croisement> k = PremiereDescente(c, c.phase, -180.0)) {
        r.frequenceMargeGain = std::pow(10.0, k->x);
        r.margeGain = -Locale(c.x, c.db, k->i, k->x);
    }
    // A gain that only hovers about unity (a passive circuit's pass-band)
    // crosses 0 dB by its measurement noise: a phase margin needs the gain
    // to have stood clearly above 1 first.
    int auDessus = 0;
    while (auDessus < n && !(c.db[size_t(auDessus)] > GainNetteMentAuDessus))
        ++auDessus;
    if (const std::optional<Croisement> k = PremiereDescente(c, c.db, 0.0, auDessus)) {
        r.frequenceMargePhase = std::pow(10.0, k->x);
        const double marge = 180.0 + Locale(c.x, c.phase, k->i, k->x);
        r.margePhase = marge - 360.0 * std::ceil((marge - 180.0) / 360.0);
    }
    return r;
}

QStringList LignesResultats(const TResultats& r) {
    return LignesResultats(r, SeparateurDecimal(), NomsResultats::Interface);
}

QStringList LignesResultats(const TResultats& r, QChar separateur, NomsResultats noms) {
    // Each line is written in French, name, value and unit, translated as a
    // whole only where it is shown: the value's place may move with the
    // language, the number does not.
    QStringList lignes;
    const auto ligne = [&](const char* modele, const std::optional<double>& v, auto format) {
        if (!v) return;
        const QString texte = noms == NomsResultats::Interface ? Ondaxis::tr(modele)
                                                               : QString::fromUtf8(modele);
        lignes << texte.arg(format(*v));
    };
    const auto hertz = [&](double f) {
        return FormatPrefixeChiffres(QStringLiteral("Hz"), f, 4, true, separateur);
    };
    const auto centiemes = [&](double v) { return Centiemes(v, separateur); };
    const auto enDb = [&](double gain) { return centiemes(20.0 * std::log10(gain)); };
    const auto nombre = [&](double v) { return FormatGeneral(v, 4, separateur); };
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Gain de la bande passante : %1 dB"), r.gainReference,
          enDb);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Fréquence de coupure basse (-3 dB) : %1"),
          r.coupureBasse, hertz);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Fréquence de coupure haute (-3 dB) : %1"),
          r.coupureHaute, hertz);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Bande passante (-3 dB) : %1"), r.bandePassante, hertz);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Fréquence de résonance : %1"), r.frequenceResonance,
          hertz);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Gain à la résonance : %1 dB"), r.gainResonance, enDb);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Facteur de qualité : %1"), r.facteurQualite, nombre);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Pente aux basses fréquences : %1 dB/décade"),
          r.penteBasse, centiemes);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Pente aux hautes fréquences : %1 dB/décade"),
          r.penteHaute, centiemes);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Marge de gain : %1 dB"), r.margeGain, centiemes);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Fréquence où la phase vaut -180° : %1"),
          r.frequenceMargeGain, hertz);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Marge de phase : %1 °"), r.margePhase, centiemes);
    ligne(QT_TRANSLATE_NOOP("Ondaxis", "Fréquence où le gain vaut 0 dB : %1"),
          r.frequenceMargePhase, hertz);
    return lignes;
}

} // namespace bode
