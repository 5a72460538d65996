#include "modes/balayage.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "data/reglagesscope.h"
#include "transport/descripteur.h"
#include "scope/session.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

QString VerifieParametres(const TParametresBalayage& p) {
    if (!(p.de > 0) || !std::isfinite(p.de))
        return Ondaxis::tr("La fréquence de départ doit être positive.");
    if (!(p.a > p.de) || !std::isfinite(p.a))
        return Ondaxis::tr("La fréquence d'arrivée doit être plus grande que celle de départ.");
    if (p.parDecade < 1 || p.parDecade > ParDecadeMaxi)
        return Ondaxis::tr("Le nombre de points par décade va de 1 à %1.").arg(ParDecadeMaxi);
    if (!(p.amplitude > 0) || !std::isfinite(p.amplitude))
        return Ondaxis::tr("L'amplitude doit être positive.");
    if (p.attenteMs < 0) return Ondaxis::tr("Le délai de stabilisation ne peut être négatif.");
    if (p.moyenne < 1 || p.moyenne > MoyenneBalayageMaxi)
        return Ondaxis::tr("La moyenne va de 1 à %1 acquisitions.").arg(MoyenneBalayageMaxi);
    // The frequencies the run will sweep, counted as it builds them: an end
    // on the grid is the last step, not one more.
    const size_t points = FrequencesBalayage(p.de, p.a, p.parDecade).size();
    if (points > size_t(PointsBalayageMaxi))
        return Ondaxis::tr("Trop de points : au plus %1 par balayage.").arg(PointsBalayageMaxi);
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

TTrace TraceDe(const VecteurOsc& v, int n, double voltsDiv) {
    TTrace t;
    t.voltsDiv = voltsDiv;
    const int fin = std::clamp(n, 0, TailleVecteur);
    if (fin == 0) return t;
    t.mini = t.maxi = v[0];
    for (int i = 1; i < fin; ++i) {
        t.mini = std::min(t.mini, v[i]);
        t.maxi = std::max(t.maxi, v[i]);
    }
    return t;
}

bool TraceEcretee(const TTrace& t, double centre) {
    // The top and bottom levels are 5 divisions and a fraction of a level
    // from the middle: a sample within a hundredth of a division of five
    // divisions is at the edge.
    const double bord = (5 - 0.01) * t.voltsDiv;
    return t.maxi >= centre + bord || t.mini <= centre - bord;
}

QString CommandeBaseDeTemps(double secondesDiv) {
    return FamilleTDS().CommandeBaseDeTemps(secondesDiv);
}

QString CommandeSensibilite(int voie, double voltsDiv) {
    return FamilleTDS().CommandeSensibilite(voie, voltsDiv);
}

QString MessageDeuxVoies() {
    return Ondaxis::tr("Deux voies actives nécessaires pour mesurer gain/phase");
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

QString MessageSansPoint(const TResultatBalayage& r) {
    if (r.enregistres > 0 || !r.erreur.isEmpty() || r.arrete) return {};
    if (r.refusesFrequence > 0)
        return Ondaxis::tr("Aucun point enregistré : le générateur n'a pas suivi (fréquence "
                           "commandée %1 Hz, mesurée %2 Hz).")
            .arg(NombreToStrPoint(r.frequenceCommandee), NombreToStrPoint(r.frequenceMesuree));
    if (!r.dernierRefus.isEmpty())
        return Ondaxis::tr("Aucun point enregistré. %1").arg(r.dernierRefus);
    return Ondaxis::tr("Aucun point enregistré : l'analyse a refusé chaque point.");
}

namespace {

// A curve uses the screen well from one division of half swing up to the
// edge: outside that, the next acquisition takes a better sensitivity.
constexpr double DivisionsMini = 1.0;
// A centre off by less than this many divisions is not moved.
constexpr double EcartCentreMini = 0.2;

} // namespace

TResultatBalayage Balaye(const TParametresBalayage& p, const TActionsBalayage& a) {
    TResultatBalayage r;
    const std::vector<double> frequences = FrequencesBalayage(p.de, p.a, p.parDecade);
    const int n = static_cast<int>(frequences.size());
    const int ref = p.voieRef == 2 ? 2 : 1;
    const TFamilleScope& famille = a.famille ? *a.famille : FamilleTDS();
    // The scope's number of the modes' channel 1 or 2.
    const auto voie = [&a](int v) { return v == 2 ? a.paire.seconde : a.paire.premiere; };
    const auto note = [&a](const QString& ligne) {
        if (a.note) a.note(QStringLiteral("Balayage : ") + ligne);
    };
    // Both channels start from what the generator's amplitude needs.
    std::array<double, 3> volts{0, VoltsParDivisionPour(p.amplitude),
                                VoltsParDivisionPour(p.amplitude)};
    // The volts at the middle of each channel's screen (its position), and
    // whether the channel was switched to AC coupling for the run.
    std::array<double, 3> centre{0, 0, 0};
    std::array<bool, 3> alternatif{false, false, false};
    std::array<std::vector<std::pair<double, double>>, 3> cretes;
    // A stop asked during a wait or an exchange ends the run there.
    const auto arrete = [&] {
        if (a.arret && a.arret()) r.arrete = true;
        return r.arrete;
    };
    // What the run changes on the scope, to put back.
    std::array<std::optional<double>, 3> positions;
    std::array<QString, 3> couplages;
    QString declenchement, niveau;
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
                throw Erreur(Ondaxis::tr("L'oscilloscope n'achève pas son acquisition en %1 s "
                                         "(pas de déclenchement sur CH%2 ?).")
                                 .arg(limiteMs / 1000)
                                 .arg(voie(ref)));
            a.attend(pas);
        }
    };
    // The trigger level at the reference's DC level, where it crosses.
    double niveauFixe = std::numeric_limits<double>::quiet_NaN();
    const auto niveauSur = [&](double volts, double pasDivision) {
        if (std::isfinite(niveauFixe) && std::fabs(volts - niveauFixe) < 0.1 * pasDivision) return;
        const QString c = famille.CommandeNiveauDeclenchement(voie(ref), volts);
        if (c.isEmpty()) return;
        a.reglage(c);
        niveauFixe = volts;
    };
    // Puts the middle of channel v's screen at `volts`, by its position
    // where the scope's range allows at the sensitivity `vd`, otherwise by
    // AC coupling, which leaves only the swing; says which in the log.
    // Channel v in AC coupling: only its swing shows, around 0 V.
    const auto alternatifSur = [&](int v, double volts, double vd) {
        const QString ac = famille.CommandeCouplageAlternatif(voie(v));
        if (ac.isEmpty()) return false;
        // The coupling as it was, to put back at the end.
        if (a.requete) couplages[size_t(v)] = a.requete(famille.RequeteCouplage(voie(v)));
        if (centre[size_t(v)] != 0) a.reglage(famille.CommandePosition(voie(v), 0));
        a.reglage(ac);
        alternatif[size_t(v)] = true;
        centre[size_t(v)] = 0;
        // The reference without its DC level crosses 0 V now.
        if (v == ref) niveauSur(0, vd);
        note(QStringLiteral("CH%1 en couplage alternatif : son niveau continu de %2 V est hors de "
                            "portée de la position à %3 V/div")
                 .arg(voie(v))
                 .arg(NombreToStrPoint(volts))
                 .arg(NombreToStrPoint(vd)));
        return true;
    };
    // Puts the middle of channel v's screen at `volts`, by its position
    // where the scope's range allows at the sensitivity `vd`, otherwise by
    // AC coupling, which leaves only the swing; says which in the log.
    const auto centreSur = [&](int v, double volts, double vd) {
        if (alternatif[size_t(v)]) return false;
        if (std::fabs(volts - centre[size_t(v)]) < EcartCentreMini * vd) return false;
        if (std::fabs(volts) > famille.DecalageMaxi(vd)) return alternatifSur(v, volts, vd);
        a.reglage(famille.CommandePosition(voie(v), famille.ValeurPosition(volts, vd)));
        centre[size_t(v)] = volts;
        note(QStringLiteral("CH%1 centrée sur son niveau continu de %2 V par sa position")
                 .arg(voie(v))
                 .arg(NombreToStrPoint(volts)));
        return true;
    };
    // The smallest sensitivity each channel took: asked less, the scope
    // (a x10 probe, a model's limit) kept that.
    std::array<double, 3> plancher{0, 0, 0};
    const auto sensibiliteSur = [&](int v, double vd) {
        vd = std::max(vd, plancher[size_t(v)]);
        if (std::fabs(vd / volts[size_t(v)] - 1) < 1e-6) return false;
        volts[size_t(v)] = vd;
        a.reglage(famille.CommandeSensibilite(voie(v), vd));
        // A position counted in divisions moves the middle with the
        // sensitivity: it is set again for the same volts.
        const double c = centre[size_t(v)];
        if (c != 0) {
            if (std::fabs(c) <= famille.DecalageMaxi(vd))
                a.reglage(famille.CommandePosition(voie(v), famille.ValeurPosition(c, vd)));
            else
                alternatifSur(v, c, vd);
        }
        return true;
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
            if (const QString q = famille.RequeteNiveauDeclenchement(voie(ref)); !q.isEmpty())
                niveau = a.requete(q);
        }
        prepare = true;
        for (int v = 1; v <= 2; ++v) {
            a.reglage(famille.CommandePosition(voie(v), 0));
            a.reglage(famille.CommandeSensibilite(voie(v), volts[size_t(v)]));
        }
        a.reglage(famille.CommandeDeclenchementVoie(voie(ref)));
        // The level at the middle of the reference's swing, as the scope
        // finds it, so that a DC level or a small signal still triggers.
        for (const QString& c : famille.CommandesNiveauMoitie(voie(ref)))
            a.reglage(c);
        for (const QString& c : famille.CommandesSequenceUnique())
            a.reglage(c);
        double baseDeTemps = 0;
        for (int i = 0; i < n && !r.arrete; ++i) {
            if (a.plein && a.plein()) {
                r.plein = true;
                break;
            }
            const double f = frequences[size_t(i)];
            if (a.progression) a.progression(i, n, f);
            a.frequence(f);
            const double s = BaseDeTempsPour(f);
            // Sent when it changes only: the curves' preambles are asked
            // again after any setting.
            if (s != baseDeTemps) a.reglage(famille.CommandeBaseDeTemps(s));
            baseDeTemps = s;
            // The sensitivities the trend of the last points predicts.
            for (int v = 1; v <= 2; ++v) {
                const double c = CretePrevue(cretes[size_t(v)], f);
                if (c > 0) sensibiliteSur(v, VoltsParDivisionPour(c));
            }
            a.attend(p.attenteMs);
            if (arrete()) break;
            acquiert(s);
            if (arrete()) break;
            // Both curves of that acquisition, judged on their swing around
            // their DC level: a clipped or thin one, or one off the middle
            // of its screen, takes a better setting and a new acquisition,
            // a few times at most.
            std::array<TTrace, 3> t{};
            QString mince;
            for (int essai = 0; essai < 8 && !r.arrete; ++essai) {
                bool change = false;
                mince.clear();
                for (int v = 1; v <= 2; ++v) {
                    t[size_t(v)] = a.trace(v);
                    const TTrace& tv = t[size_t(v)];
                    // What the scope took, which a probe or a model may set
                    // above what was asked: never asked below again.
                    const double demandee = volts[size_t(v)];
                    const double vd = tv.voltsDiv > 0 ? tv.voltsDiv : demandee;
                    if (vd > demandee * 1.001) plancher[size_t(v)] = vd;
                    volts[size_t(v)] = vd;
                    const double demi = tv.DemiExcursion();
                    if (TraceEcretee(tv, centre[size_t(v)])) {
                        // Off the screen: a wider one, around what shows.
                        // What shows is at most the screen: ten times it
                        // climbs fast without passing a signal that fits.
                        const double large =
                            std::max(VoltsParDivisionSuivant(vd), VoltsParDivisionPour(10 * demi));
                        change |= sensibiliteSur(v, large);
                        change |= centreSur(v, tv.Centre(), volts[size_t(v)]);
                        continue;
                    }
                    const double juste = VoltsParDivisionPour(demi);
                    change |= centreSur(v, tv.Centre(), std::max(std::min(juste, vd),
                                                                 plancher[size_t(v)]));
                    if (demi >= DivisionsMini * vd) continue;
                    if (juste < vd * (1 - 1e-6) && sensibiliteSur(v, juste)) {
                        change = true;
                        continue;
                    }
                    mince = Ondaxis::tr("L'excursion de CH%1 (%2 V crête) tient sur moins "
                                        "d'une division à %3 V/div, le plus petit calibre "
                                        "que l'oscilloscope a pris : le point n'est pas "
                                        "enregistré.")
                                .arg(voie(v))
                                .arg(NombreToStrPoint(demi))
                                .arg(NombreToStrPoint(vd));
                }
                if (!change) break;
                acquiert(s);
                arrete();
            }
            if (r.arrete) break;
            // The trigger follows the reference's DC level.
            niveauSur(t[size_t(ref)].Centre(), volts[size_t(ref)]);
            // The average of further acquisitions at the same settings.
            for (int k = 2; k <= p.moyenne && a.cumule && !r.arrete; ++k) {
                acquiert(s);
                if (!arrete()) a.cumule(k);
            }
            if (r.arrete) break;
            for (int v = 1; v <= 2; ++v)
                cretes[size_t(v)].emplace_back(f, t[size_t(v)].DemiExcursion());
            if (!mince.isEmpty()) {
                // Too few levels of the digitizer to measure: never recorded.
                ++r.refuses;
                r.dernierRefus = mince;
                note(QStringLiteral("point refusé à %1 Hz : %2").arg(NombreToStrPoint(f), mince));
                if (a.refus) a.refus(f, mince);
            } else if (const TIssuePoint issue = a.enregistre(f); issue.enregistre) {
                ++r.enregistres;
            } else {
                ++r.refuses;
                if (issue.frequenceEcartee) {
                    ++r.refusesFrequence;
                    r.frequenceCommandee = f;
                    r.frequenceMesuree = issue.frequenceMesuree;
                }
            }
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
    // The scope as it was: free running, its trigger, couplings and positions.
    if (prepare) {
        try {
            for (const QString& c : famille.CommandesMarcheLibre())
                a.reglage(c);
            // The curves as the modes read them.
            for (const QString& c : famille.CommandesFinBalayage())
                a.reglage(c);
            if (!ValeurReponse(declenchement).isEmpty())
                a.reglage(famille.CommandeDeclenchement(declenchement));
            if (!ValeurReponse(niveau).isEmpty())
                if (const QString c = famille.CommandeNiveauDeclenchementRemis(voie(ref), niveau);
                    !c.isEmpty())
                    a.reglage(c);
            for (int v = 1; v <= 2; ++v) {
                if (alternatif[size_t(v)] && !ValeurReponse(couplages[size_t(v)]).isEmpty())
                    a.reglage(famille.CommandeCouplage(voie(v), couplages[size_t(v)]));
                if (positions[size_t(v)])
                    a.reglage(famille.CommandePosition(voie(v), *positions[size_t(v)]));
            }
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
