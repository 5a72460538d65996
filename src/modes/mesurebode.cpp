#include "modes/mesurebode.h"

#include "analysis/composante.h"
#include "data/dialogues.h"
#include "data/erreurs.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "display/graphe.h"
#include "transport/attente.h"
#include "generator/generateur.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "modes/balayage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

TVoiesBode NouvellesVoiesBode() {
    TVoiesBode v;
    for (auto& b : v)
        b = std::make_unique<bode::TvoieOsc>();
    return v;
}

namespace {

// A point of a sweep: the frequency asked of the generator is known, the
// reference's crossings only check that the generator followed it, and
// gain and phase are those of both curves' components at that frequency.
TPointBode MesureAFrequence(TJournal& journal, TVoiesBode& VoieOsc, int NbrePointsOsc,
                            double incX, Tgraphe& graphe, int voieRef, bool& gammeModifiee,
                            double f) {
    journal.Ecrit(QStringLiteral("Bode : fréquence commandée %1 Hz").arg(NombreToStrPoint(f)));
    Tvoie& frequence = *graphe.voie[0];
    const std::optional<double> mesuree =
        bode::FrequenceParCroisements(VoieOsc[size_t(voieRef)]->Valeur, NbrePointsOsc, incX);
    if (!mesuree) {
        const QString m = MessageFrequenceIntrouvable(voieRef, f);
        journal.Ecrit(QStringLiteral("Bode : ") + m);
        Informe(m);
        return TPointBode::Refuse;
    }
    journal.Ecrit(
        QStringLiteral("Bode : fréquence mesurée %1 Hz").arg(NombreToStrPoint(*mesuree)));
    // A generator that did not follow gives a point of another frequency.
    if (const QString ecart = EcartFrequence(*mesuree, f); !ecart.isEmpty()) {
        frequence.valeurCourante = *mesuree;
        journal.Ecrit(QStringLiteral("Bode : ") + ecart);
        Informe(ecart);
        return TPointBode::FrequenceEcartee;
    }
    bode::TMesureAFrequence mesure;
    if (!bode::calculGainPhaseA(f, NbrePointsOsc, incX, *VoieOsc[1], *VoieOsc[2], voieRef, graphe,
                                gammeModifiee, &mesure))
        return TPointBode::Refuse;
    journal.Ecrit(QStringLiteral("Bode : gain et phase à %1 Hz sur %2 période(s), %3 points")
                      .arg(NombreToStrPoint(f))
                      .arg(mesure.periodes)
                      .arg(mesure.echantillons));
    frequence.valeurCourante = f;
    bode::ElargitGamme(frequence, f, gammeModifiee);
    return TPointBode::Mesure;
}

} // namespace

QString MessageFrequenceIntrouvable(int voie, double f) {
    return Ondaxis::tr("Moins de deux fronts montants sur CH%1 : la fréquence commandée de %2 "
                       "Hz n'est pas vérifiée, le point n'est pas enregistré.")
        .arg(voie)
        .arg(NombreToStrPoint(f));
}

TPointBode MesurePointBode(TSessionInstrument& session, TJournal& journal, TVoiesBode& VoieOsc,
                           int& NbrePointsOsc, double& incX, int& NbrePointsPeriode,
                           Tgraphe& graphe, int voieRef, bool& gammeModifiee,
                           const std::function<void(const QString&)>& statut,
                           const TOptionsPointBode& options) {
    const auto dit = [&](const QString& t) {
        if (statut) statut(t);
    };
    journal.Ecrit(QStringLiteral("Bode : Lecture Courbes"));
    if (!options.dejaLues && !(session.active(1) && session.active(2))) {
        Informe(Ondaxis::tr("Deux voies actives nécessaires pour mesurer gain/phase"));
        return TPointBode::VoiesEteintes;
    }
    for (int n = 1; n <= 2 && !options.dejaLues; ++n) {
        dit(Ondaxis::tr("lecture de CH%1 : attendre").arg(n));
        double mini = 0, maxi = 0; // not used here
        session.LitVoie(n, VoieOsc[size_t(n)]->Valeur, VoieOsc[0]->Valeur, mini, maxi,
                        NbrePointsOsc, incX);
        dit(Ondaxis::tr("lecture de CH%1 terminée").arg(n));
    }
    gammeModifiee = false;
    if (voieRef != 1 && voieRef != 2)
        throw Erreur(Ondaxis::tr("Voie de référence incorrecte : %1").arg(voieRef));
    if (options.frequence > 0)
        return MesureAFrequence(journal, VoieOsc, NbrePointsOsc, incX, graphe, voieRef,
                                gammeModifiee, options.frequence);
    if (!bode::litFrequence(NbrePointsOsc, *VoieOsc[size_t(voieRef)], incX, graphe,
                            NbrePointsPeriode, gammeModifiee, journal))
        return TPointBode::Refuse;
    journal.Ecrit(QStringLiteral("Bode : calculGainPhase"));
    if (!bode::calculGainPhase(NbrePointsPeriode, *VoieOsc[1], *VoieOsc[2], voieRef, graphe,
                               gammeModifiee))
        return TPointBode::Refuse;
    return TPointBode::Mesure;
}

QString EcartFrequence(double mesuree, double attendue) {
    if (std::fabs(mesuree - attendue) <= 0.02 * attendue) return {};
    return Ondaxis::tr("Fréquence mesurée %1 Hz, commandée %2 Hz : écart de plus de 2 %, le "
                       "point n'est pas enregistré.")
        .arg(NombreToStrPoint(mesuree), NombreToStrPoint(attendue));
}

void EnregistrePointBode(Tgraphe& graphe) {
    const int n = graphe.NbrePoints;
    if (n < 0 || n >= TailleVecteur)
        throw Erreur(
            Ondaxis::tr("Le nombre maximal de points (%1) est atteint").arg(TailleVecteur));
    for (int j = 0; j < NbreVoies; ++j) {
        Tvoie& v = *graphe.voie[static_cast<size_t>(j)];
        v.incertitude[n] = 0;
        // A channel not measured (the phase switched off) has no value at
        // this point: whatever an erased point left there must not come
        // back when the phase is switched on again.
        if (j > graphe.DerniereVoie) {
            v.valeur[n] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        v.valeur[n] = v.valeurCourante;
        v.valeurAff = v.valeurCourante;
    }
    graphe.NbrePoints = n + 1;
}

bode::TResultats ResultatsBode(const Tgraphe& graphe) {
    // Every point with a gain gives the gain's results; only the points
    // that have a phase (recorded while it was measured) give the margins.
    std::vector<bode::TPoint> points, avecPhase;
    const bool phase = graphe.DerniereVoie >= 2 && graphe.voie[2]->Active;
    for (int i = 0; i < std::clamp(graphe.NbrePoints, 0, TailleVecteur); ++i) {
        const double f = graphe.voie[0]->valeur[i];
        const double g = graphe.voie[1]->valeur[i];
        points.push_back({f, g, 0.0});
        if (phase && std::isfinite(graphe.voie[2]->valeur[i]))
            avecPhase.push_back({f, g, graphe.voie[2]->valeur[i]});
    }
    bode::TResultats r = bode::Resultats(points, AngleDegre);
    r.margeGain.reset();
    r.frequenceMargeGain.reset();
    r.margePhase.reset();
    r.frequenceMargePhase.reset();
    if (phase) {
        const bode::TResultats m = bode::Resultats(avecPhase, AngleDegre);
        r.margeGain = m.margeGain;
        r.frequenceMargeGain = m.frequenceMargeGain;
        r.margePhase = m.margePhase;
        r.frequenceMargePhase = m.frequenceMargePhase;
    }
    return r;
}

QString CommentaireResultats(const Tgraphe& graphe) {
    // The file's names, French in every language: the comment is data.
    return bode::LignesResultats(ResultatsBode(graphe), QChar('.'), bode::NomsResultats::Fichier)
        .join(QStringLiteral(" ; "));
}

void ConvertitPhases(Tgraphe& graphe, bool degre) {
    const double facteur = degre ? 180 / std::numbers::pi : std::numbers::pi / 180;
    Tvoie& p = *graphe.voie[2];
    for (int i = 0; i < std::clamp(graphe.NbrePoints, 0, TailleVecteur); ++i)
        p.valeur[i] *= facteur;
    p.valeurCourante *= facteur;
    p.valeurAff *= facteur;
}

void InitGrapheBode(Tgraphe& graphe) {
    Tvoie& f = *graphe.voie[0];
    Tvoie& g = *graphe.voie[1];
    Tvoie& p = *graphe.voie[2];
    for (Tvoie* v : {&f, &g, &p}) {
        v->Command.clear();
        v->Active = true;
        v->AxeLog = false;
        v->AxedB = false;
    }
    f.Nom = QStringLiteral("f");
    f.Unite = QStringLiteral("Hz");
    f.Signif = QStringLiteral("fréquence");
    f.Positive = true;
    f.mini = 100;
    f.maxi = 10000;
    f.AxeLog = true;

    g.Nom = QStringLiteral("G");
    g.Unite.clear();
    g.Signif = QStringLiteral("gain");
    g.Positive = true;
    g.mini = 0.1;
    g.maxi = 10;
    g.AxedB = true;

    // The phase symbol of Kurvanta's font, as the files and transfers carry it.
    p.Nom = QString(QChar(0x2026));
    p.Unite = AngleDegre ? QStringLiteral("°") : QStringLiteral("rad");
    p.Signif = QStringLiteral("phase");
    p.Positive = false;
    p.mini = -180;
    p.maxi = 180;

    graphe.avecAxeY = true;
    graphe.DerniereVoie = 2;
}

QString RequeteBalayage(TSessionInstrument& session, const QString& requete) {
    const QString reponse = session.GetString(requete);
    // The session gives an empty text for a failure: the sweep stops on it.
    if (!session.DerniereErreur().isEmpty()) throw Erreur(session.DerniereErreur());
    return reponse;
}

TTrace TraceBalayage(TSessionInstrument& session, TVoiesBode& voies, int voie,
                     int& nbrePointsOsc, double& incX, TPreambuleBalayage* preambule) {
    TPreambuleBalayage seul;
    TCourbeLue c;
    session.LitVoieBalayage(voie, voies[size_t(voie)]->Valeur, voies[0]->Valeur, c,
                            preambule ? *preambule : seul);
    nbrePointsOsc = c.nbrePoints;
    incX = c.xInc;
    // The screen the read gives is five divisions each side of the trace's
    // zero, at the sensitivity the scope reported.
    return TraceDe(voies[size_t(voie)]->Valeur, nbrePointsOsc, (c.maxi - c.mini) / 10);
}

void CumuleCourbes(TSessionInstrument& session, TVoiesBode& voies, int k, int nbrePointsOsc,
                   TPreambulesBalayage* preambules) {
    VecteurOsc lue{}, temps{};
    TPreambulesBalayage seuls;
    for (int v = 1; v <= 2; ++v) {
        TCourbeLue c;
        session.LitVoieBalayage(v, lue, temps, c, (preambules ? *preambules : seuls)[size_t(v)]);
        const int n = c.nbrePoints;
        if (n != nbrePointsOsc)
            throw Erreur(Ondaxis::tr("CH%1 : %2 points au lieu de %3 pour la moyenne")
                             .arg(v)
                             .arg(n)
                             .arg(nbrePointsOsc));
        VecteurOsc& moyenne = voies[size_t(v)]->Valeur;
        for (int i = 0; i < std::clamp(n, 0, TailleVecteur); ++i)
            moyenne[i] += (lue[i] - moyenne[i]) / k;
    }
}

TActionsBalayage ActionsInstruments(TTvc& tvc, TSessionInstrument& session, TJournal& journal,
                                    TLiaisonGenerateur& generateur, TVoiesBode& voies,
                                    int& nbrePointsOsc, double& incX, const Tgraphe& graphe) {
    TActionsBalayage a;
    // The preambles of the last reads, forgotten at each setting: the start
    // of an acquisition changes none of their values.
    const auto preambules = std::make_shared<TPreambulesBalayage>();
    a.frequence = [&generateur](double f) { generateur.FixeFrequence(f); };
    a.reglage = [&tvc, &journal, &session, preambules](const QString& c) {
        journal.Ecrit(QStringLiteral("Command:#") + c + QChar('#'));
        if (c != session.Famille().CommandeAcquisition())
            for (TPreambuleBalayage& p : *preambules)
                p.valide = false;
        tvc.WriteString(c);
    };
    a.requete = [&session](const QString& q) { return RequeteBalayage(session, q); };
    a.trace = [&session, &voies, &nbrePointsOsc, &incX, preambules](int v) {
        return TraceBalayage(session, voies, v, nbrePointsOsc, incX, &(*preambules)[size_t(v)]);
    };
    a.note = [&journal](const QString& ligne) { journal.Ecrit(ligne); };
    a.cumule = [&session, &voies, &nbrePointsOsc, preambules](int k) {
        CumuleCourbes(session, voies, k, nbrePointsOsc, preambules.get());
    };
    a.deuxVoies = [&session] { return session.active(1) && session.active(2); };
    a.famille = &session.Famille();
    a.paire = session.Paire();
    a.plein = [&graphe] { return graphe.NbrePoints >= PointsBalayageMaxi; };
    return a;
}

TResultatBalayage BalayageBode(TTvc& tvc, TSessionInstrument& session, TJournal& journal,
                               TLiaisonGenerateur& generateur, const TParametresBalayage& p,
                               Tgraphe& graphe, const std::function<bool()>& arret,
                               const std::function<void()>& apresPoint) {
    TVoiesBode voies = NouvellesVoiesBode();
    int nbrePointsOsc = 0, nbrePointsPeriode = 0;
    double incX = 0;
    TActionsBalayage a =
        ActionsInstruments(tvc, session, journal, generateur, voies, nbrePointsOsc, incX, graphe);
    a.enregistre = [&](double f) {
        bool gamme = false;
        const TPointBode point = MesurePointBode(session, journal, voies, nbrePointsOsc, incX,
                                                 nbrePointsPeriode, graphe, 1, gamme, {}, {true, f});
        TIssuePoint issue;
        if (point == TPointBode::FrequenceEcartee) {
            issue.frequenceEcartee = true;
            issue.frequenceMesuree = graphe.voie[0]->valeurCourante;
        }
        if (point != TPointBode::Mesure) return issue;
        EnregistrePointBode(graphe);
        if (apresPoint) apresPoint();
        issue.enregistre = true;
        return issue;
    };
    a.attend = [&arret](int ms) {
        if (arret)
            AttendInterruptible(ms, arret);
        else
            AttendSansSaisie(ms);
    };
    // A swing the scope cannot resolve is told as the analysis's refusals are.
    a.refus = [](double, const QString& motif) { Informe(motif); };
    a.arret = arret;
    a.progression = [&](int i, int n, double f) {
        journal.Ecrit(QStringLiteral("Balayage : point %1 sur %2, %3 Hz")
                          .arg(i + 1)
                          .arg(n)
                          .arg(NombreToStrPoint(f)));
    };
    return Balaye(p, a);
}
