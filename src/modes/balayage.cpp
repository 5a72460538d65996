#include "modes/balayage.h"

#include "data/erreurs.h"
#include "data/nombres.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The setting of the series {m x 10^e} nearest to x in ratio, within bounds.
double SerieProche(double x, std::initializer_list<double> mantisses, double mini, double maxi) {
    double meilleur = mini;
    double ecart = std::numeric_limits<double>::infinity();
    for (int e = -9; e <= 1; ++e)
        for (const double m : mantisses) {
            const double c = e < 0 ? m / std::pow(10.0, -e) : m * std::pow(10.0, e);
            if (c < mini * 0.999 || c > maxi * 1.001) continue;
            const double d = std::fabs(std::log(c / x));
            if (d < ecart) {
                ecart = d;
                meilleur = c;
            }
        }
    return meilleur;
}

// The 1-2-5 volts settings in increasing order.
std::vector<double> SerieVolts() {
    std::vector<double> s;
    for (int e = -3; e <= 1; ++e)
        for (const double m : {1.0, 2.0, 5.0}) {
            const double c = e < 0 ? m / std::pow(10.0, -e) : m * std::pow(10.0, e);
            if (c >= 2e-3 * 0.999 && c <= 50 * 1.001) s.push_back(c);
        }
    return s;
}

} // namespace

QString VerifieParametres(const TParametresBalayage& p) {
    if (!(p.de > 0) || !std::isfinite(p.de))
        return QStringLiteral("La fréquence de départ doit être positive.");
    if (!(p.a > p.de) || !std::isfinite(p.a))
        return QStringLiteral("La fréquence d'arrivée doit être plus grande que celle de départ.");
    if (p.parDecade < 1 || p.parDecade > ParDecadeMaxi)
        return QStringLiteral("Le nombre de points par décade va de 1 à %1.").arg(ParDecadeMaxi);
    if (!(p.amplitude > 0) || !std::isfinite(p.amplitude))
        return QStringLiteral("L'amplitude doit être positive.");
    if (p.attenteMs < 0) return QStringLiteral("Le délai de stabilisation ne peut être négatif.");
    const double points = std::floor(p.parDecade * std::log10(p.a / p.de) + 1e-9) + 2;
    if (points > PointsBalayageMaxi)
        return QStringLiteral("Trop de points : au plus %1 par balayage.").arg(PointsBalayageMaxi);
    return {};
}

std::vector<double> FrequencesBalayage(double de, double a, int parDecade) {
    std::vector<double> f;
    if (!(de > 0) || !(a >= de) || parDecade < 1) return f;
    // Steps counted from the start: no drift, and an end on the grid
    // exactly when it is one (10 Hz .. 100 kHz at 10 per decade: 41).
    const double pas = parDecade * std::log10(a / de);
    const int n = static_cast<int>(std::floor(pas + 1e-9));
    for (int i = 0; i <= n; ++i)
        f.push_back(
            i == n && std::fabs(pas - n) < 1e-9 ? a : de * std::pow(10.0, double(i) / parDecade));
    if (std::fabs(pas - n) >= 1e-9) f.push_back(a);
    return f;
}

double BaseDeTempsPour(double f) {
    if (!(f > 0) || !std::isfinite(f)) return 1e-3;
    return SerieProche(5 / (10 * f), {1, 2.5, 5}, 5e-9, 50);
}

double VoltsParDivisionPour(double crete) {
    const std::vector<double> serie = SerieVolts();
    for (const double v : serie)
        if (crete <= 4 * v) return v;
    return serie.back();
}

double VoltsParDivisionSuivant(double voltsDiv) {
    for (const double v : SerieVolts())
        if (v > voltsDiv * 1.001) return v;
    return SerieVolts().back();
}

double Crete(const VecteurOsc& v, int n) {
    double c = 0;
    for (int i = 0; i < std::clamp(n, 0, TailleVecteur); ++i)
        c = std::max(c, std::fabs(v[i]));
    return c;
}

bool CourbeEcretee(const VecteurOsc& v, int n, double voltsDiv) {
    // The top and bottom levels are 5 divisions and a fraction of a level
    // from the middle: a sample within a hundredth of a division of five
    // divisions is at the edge.
    return Crete(v, n) >= (5 - 0.01) * voltsDiv;
}

QString CommandeBaseDeTemps(double secondesDiv) {
    return QStringLiteral("HOR:SCA ") + NombreToStrPoint(secondesDiv);
}

QString CommandeSensibilite(int voie, double voltsDiv) {
    return QStringLiteral("CH%1:SCA ").arg(voie) + NombreToStrPoint(voltsDiv);
}

QString MessageDeuxVoies() {
    return QStringLiteral("Deux voies actives nécessaires pour mesurer gain/phase");
}

TResultatBalayage Balaye(const TParametresBalayage& p, const TActionsBalayage& a) {
    TResultatBalayage r;
    const std::vector<double> frequences = FrequencesBalayage(p.de, p.a, p.parDecade);
    const int n = static_cast<int>(frequences.size());
    // Both channels start from what the generator's amplitude needs.
    std::array<double, 3> volts{0, VoltsParDivisionPour(p.amplitude),
                                VoltsParDivisionPour(p.amplitude)};
    // A stop asked during a wait or an exchange ends the run there.
    const auto arrete = [&] {
        if (a.arret && a.arret()) r.arrete = true;
        return r.arrete;
    };
    try {
        // Without both curves nothing could be measured: nothing is set.
        if (a.deuxVoies && !a.deuxVoies()) {
            r.erreur = MessageDeuxVoies();
            return r;
        }
        for (int v = 1; v <= 2; ++v)
            a.reglage(CommandeSensibilite(v, volts[size_t(v)]));
        for (int i = 0; i < n && !r.arrete; ++i) {
            if (a.plein && a.plein()) {
                r.plein = true;
                break;
            }
            const double f = frequences[size_t(i)];
            if (a.progression) a.progression(i, n, f);
            a.frequence(f);
            const double s = BaseDeTempsPour(f);
            a.reglage(CommandeBaseDeTemps(s));
            a.attend(p.attenteMs + a.acquisition(s));
            if (arrete()) break;
            // Each channel's sensitivity: larger while the curve is clipped,
            // smaller while it would still fit; a few reads at most.
            for (int v = 1; v <= 2 && !r.arrete; ++v) {
                for (int essai = 0; essai < 8; ++essai) {
                    bool ecretee = false;
                    const double c = a.crete(v, ecretee);
                    // A clipped curve hides its peak: a big step up, the
                    // next reading then comes back down to the right one.
                    const double nouveau = ecretee
                                               ? std::max(VoltsParDivisionSuivant(volts[size_t(v)]),
                                                          VoltsParDivisionPour(10 * c))
                                               : VoltsParDivisionPour(c);
                    if (std::fabs(nouveau / volts[size_t(v)] - 1) < 1e-6) break;
                    volts[size_t(v)] = nouveau;
                    a.reglage(CommandeSensibilite(v, nouveau));
                    a.attend(a.acquisition(s));
                    if (arrete()) break;
                }
            }
            if (r.arrete) break;
            if (a.enregistre())
                ++r.enregistres;
            else
                ++r.refuses;
            // A stop asked during the last point's exchanges ends nothing.
            if (a.arret && a.arret()) {
                r.arrete = i + 1 < n;
                break;
            }
        }
    } catch (const Erreur& e) {
        r.erreur = e.texte();
    } catch (const std::exception& e) {
        r.erreur = QString::fromUtf8(e.what());
    }
    return r;
}
