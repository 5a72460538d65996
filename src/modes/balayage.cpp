#include "modes/balayage.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/reglagesscope.h"
#include "instrument/descripteur.h"
#include "instrument/session.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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
    if (p.moyenne < 1 || p.moyenne > MoyenneBalayageMaxi)
        return QStringLiteral("La moyenne va de 1 à %1 acquisitions.").arg(MoyenneBalayageMaxi);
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
    return SecondesParDivisionProche(5 / (10 * f));
}

double VoltsParDivisionPour(double crete) {
    const std::vector<double> serie = SerieVoltsParDivision();
    for (const double v : serie)
        if (crete <= 4 * v) return v;
    return serie.back();
}

double VoltsParDivisionSuivant(double voltsDiv) {
    for (const double v : SerieVoltsParDivision())
        if (v > voltsDiv * 1.001) return v;
    return SerieVoltsParDivision().back();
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
    return FamilleTDS().CommandeBaseDeTemps(secondesDiv);
}

QString CommandeSensibilite(int voie, double voltsDiv) {
    return FamilleTDS().CommandeSensibilite(voie, voltsDiv);
}

QString MessageDeuxVoies() {
    return QStringLiteral("Deux voies actives nécessaires pour mesurer gain/phase");
}

double CretePrevue(const std::vector<std::pair<double, double>>& mesures, double f) {
    const size_t n = mesures.size();
    if (n == 0) return 0;
    const auto [f1, c1] = mesures[n - 1];
    if (n == 1 || !(c1 > 0)) return c1;
    const auto [f0, c0] = mesures[n - 2];
    if (!(c0 > 0) || !(f0 > 0) || !(f1 > 0) || f0 == f1 || !(f > 0)) return c1;
    const double pente = std::log(c1 / c0) / std::log(f1 / f0);
    const double c = c1 * std::exp(pente * std::log(f / f1));
    // A trend is a guess: never more than a factor ten from the last peak.
    return std::isfinite(c) ? std::clamp(c, c1 / 10, c1 * 10) : c1;
}

namespace {

// A curve uses the screen well from one division of peak up to the edge:
// outside that, the next acquisition takes a better sensitivity.
constexpr double DivisionsMini = 1.0;

} // namespace

TResultatBalayage Balaye(const TParametresBalayage& p, const TActionsBalayage& a) {
    TResultatBalayage r;
    const std::vector<double> frequences = FrequencesBalayage(p.de, p.a, p.parDecade);
    const int n = static_cast<int>(frequences.size());
    const int ref = p.voieRef == 2 ? 2 : 1;
    const TFamilleScope& famille = a.famille ? *a.famille : FamilleTDS();
    // The scope's number of the modes' channel 1 or 2.
    const auto voie = [&a](int v) { return v == 2 ? a.paire.seconde : a.paire.premiere; };
    // Both channels start from what the generator's amplitude needs.
    std::array<double, 3> volts{0, VoltsParDivisionPour(p.amplitude),
                                VoltsParDivisionPour(p.amplitude)};
    std::array<std::vector<std::pair<double, double>>, 3> cretes;
    // A stop asked during a wait or an exchange ends the run there.
    const auto arrete = [&] {
        if (a.arret && a.arret()) r.arrete = true;
        return r.arrete;
    };
    // What the run changes on the scope, to put back.
    std::array<std::optional<double>, 3> positions;
    QString declenchement;
    bool prepare = false;
    // One single acquisition, awaited until complete.
    const auto acquiert = [&](double secondesDiv) {
        a.reglage(famille.CommandeAcquisition());
        ++r.acquisitions;
        if (!a.requete) return;
        const double ecranMs = 10 * secondesDiv * 1000;
        const int pas = static_cast<int>(std::clamp(ecranMs / 20, 2.0, 100.0));
        // The screen, a trigger that may wait, the signal that settles.
        const qint64 limiteMs = static_cast<qint64>(ecranMs) + 5000 + p.attenteMs;
        QElapsedTimer duree;
        duree.start();
        while (!famille.AcquisitionAchevee(a.requete(famille.RequeteEtatAcquisition()))) {
            if (arrete()) return;
            if (duree.elapsed() > limiteMs)
                throw Erreur(QStringLiteral("L'oscilloscope n'achève pas son acquisition en %1 s "
                                            "(pas de déclenchement sur CH%2 ?).")
                                 .arg(limiteMs / 1000)
                                 .arg(voie(ref)));
            a.attend(pas);
        }
    };
    // The sensitivity that shows a peak `c` (V) well; `ecretee` asks more.
    const auto sensibilite = [&](int v, double c, bool ecretee) {
        if (ecretee)
            return std::max(VoltsParDivisionSuivant(volts[size_t(v)]), VoltsParDivisionPour(10 * c));
        return VoltsParDivisionPour(c);
    };
    try {
        // Without both curves nothing could be measured: nothing is set.
        if (a.deuxVoies && !a.deuxVoies()) {
            r.erreur = MessageDeuxVoies();
            return r;
        }
        if (a.requete) {
            for (int v = 1; v <= 2; ++v)
                positions[size_t(v)] =
                    famille.LitPosition(a.requete(famille.RequetePosition(voie(v)))).value_or(0.0);
            declenchement = a.requete(famille.RequeteDeclenchement());
        }
        prepare = true;
        for (int v = 1; v <= 2; ++v) {
            a.reglage(famille.CommandePosition(voie(v), 0));
            a.reglage(famille.CommandeSensibilite(voie(v), volts[size_t(v)]));
        }
        a.reglage(famille.CommandeDeclenchementVoie(voie(ref)));
        for (const QString& c : famille.CommandesSequenceUnique())
            a.reglage(c);
        for (int i = 0; i < n && !r.arrete; ++i) {
            if (a.plein && a.plein()) {
                r.plein = true;
                break;
            }
            const double f = frequences[size_t(i)];
            if (a.progression) a.progression(i, n, f);
            a.frequence(f);
            const double s = BaseDeTempsPour(f);
            a.reglage(famille.CommandeBaseDeTemps(s));
            // The sensitivities the trend of the last points predicts.
            for (int v = 1; v <= 2; ++v) {
                const double c = CretePrevue(cretes[size_t(v)], f);
                if (!(c > 0)) continue;
                const double nouveau = VoltsParDivisionPour(c);
                if (std::fabs(nouveau / volts[size_t(v)] - 1) < 1e-6) continue;
                volts[size_t(v)] = nouveau;
                a.reglage(famille.CommandeSensibilite(voie(v), nouveau));
            }
            a.attend(p.attenteMs);
            if (arrete()) break;
            acquiert(s);
            if (arrete()) break;
            // Both curves of that acquisition; a clipped or thin one takes a
            // better sensitivity and a new acquisition, a few times at most.
            std::array<double, 3> c{};
            for (int essai = 0; essai < 8 && !r.arrete; ++essai) {
                bool change = false;
                for (int v = 1; v <= 2; ++v) {
                    bool ecretee = false;
                    c[size_t(v)] = a.crete(v, ecretee);
                    const double vd = volts[size_t(v)];
                    if (!ecretee && c[size_t(v)] >= DivisionsMini * vd) continue;
                    const double nouveau = sensibilite(v, c[size_t(v)], ecretee);
                    if (std::fabs(nouveau / vd - 1) < 1e-6) continue;
                    volts[size_t(v)] = nouveau;
                    a.reglage(famille.CommandeSensibilite(voie(v), nouveau));
                    change = true;
                }
                if (!change) break;
                acquiert(s);
                arrete();
            }
            // The average of further acquisitions at the same settings.
            for (int k = 2; k <= p.moyenne && a.cumule && !r.arrete; ++k) {
                acquiert(s);
                if (!arrete()) a.cumule(k);
            }
            if (r.arrete) break;
            for (int v = 1; v <= 2; ++v)
                cretes[size_t(v)].emplace_back(f, c[size_t(v)]);
            if (a.enregistre(f))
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
    // The scope as it was: free running, its trigger source and positions.
    if (prepare) {
        try {
            for (const QString& c : famille.CommandesMarcheLibre())
                a.reglage(c);
            if (!ValeurReponse(declenchement).isEmpty())
                a.reglage(famille.CommandeDeclenchement(declenchement));
            for (int v = 1; v <= 2; ++v)
                if (positions[size_t(v)])
                    a.reglage(famille.CommandePosition(voie(v), *positions[size_t(v)]));
        } catch (const std::exception&) {
            // The scope that failed the run was told why already.
        }
    }
    return r;
}

namespace {

std::optional<TDescripteur> Descripteur(const QString& ressource) {
    try {
        return AnalyseDescripteur(ressource);
    } catch (const Erreur&) {
        return std::nullopt;
    }
}

bool Simule(const std::optional<TDescripteur>& d) {
    return d && d->genre == TDescripteur::dSimulateur;
}

bool EstGenerateurSimule(const std::optional<TDescripteur>& d) {
    return Simule(d) && d->modele.compare(QStringLiteral("GEN"), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList GenerateursPossibles(const QStringList& ressources, const QString& scope) {
    const std::optional<TDescripteur> s = Descripteur(scope);
    QStringList r;
    for (const QString& ressource : ressources) {
        if (ressource.compare(scope, Qt::CaseInsensitive) == 0) continue;
        // The simulated scope's signal follows its own generator only; the
        // simulated generator reaches no other scope.
        if (Simule(s) ? EstGenerateurSimule(Descripteur(ressource))
                      : !Simule(Descripteur(ressource)))
            r.append(ressource);
    }
    return r;
}

QString GenerateurPropose(const QStringList& possibles, const QString& scope,
                          const QString& retenu) {
    const std::optional<TDescripteur> s = Descripteur(scope);
    if (!retenu.trimmed().isEmpty() && (Simule(s) || !Simule(Descripteur(retenu)))) return retenu;
    // Beside a socket scope, a socket of the same host first: the
    // generator served beside it.
    if (s && s->genre == TDescripteur::dSocket)
        for (const QString& r : possibles) {
            const std::optional<TDescripteur> d = Descripteur(r);
            if (d && d->genre == TDescripteur::dSocket &&
                d->hote.compare(s->hote, Qt::CaseInsensitive) == 0)
                return r;
        }
    return possibles.value(0);
}
