#include "data/reglagesscope.h"

#include <cmath>
#include <limits>

namespace {

// {m x 10^e} within [mini, maxi], increasing. Powers of ten up to 1e22 are
// exact: one rounding, as in reading "2.5e-3".
std::vector<double> Serie(std::initializer_list<double> mantisses, double mini, double maxi) {
    std::vector<double> s;
    for (int e = -9; e <= 1; ++e)
        for (const double m : mantisses) {
            const double c = e < 0 ? m / std::pow(10.0, -e) : m * std::pow(10.0, e);
            if (c >= mini * 0.999 && c <= maxi * 1.001) s.push_back(c);
        }
    return s;
}

double Proche(const std::vector<double>& serie, double x) {
    double meilleur = serie.front();
    double ecart = std::numeric_limits<double>::infinity();
    for (const double c : serie) {
        const double d = std::fabs(std::log(c / x));
        if (d < ecart) {
            ecart = d;
            meilleur = c;
        }
    }
    return meilleur;
}

} // namespace

std::vector<double> SerieVoltsParDivision() {
    static const std::vector<double> s = Serie({1, 2, 5}, 2e-3, 50);
    return s;
}

std::vector<double> SerieSecondesParDivision() {
    static const std::vector<double> s = Serie({1, 2.5, 5}, 5e-9, 50);
    return s;
}

double VoltsParDivisionProche(double x) {
    return Proche(SerieVoltsParDivision(), x);
}

double SecondesParDivisionProche(double x) {
    return Proche(SerieSecondesParDivision(), x);
}

double DecalageMaxiTDS(double voltsDiv) {
    // A setting read back may differ from the series in its last digits.
    if (voltsDiv <= 0.2 * 1.001) return 2;
    if (voltsDiv <= 5 * 1.001) return 50;
    return 500;
}
