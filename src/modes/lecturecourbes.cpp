#include "modes/lecturecourbes.h"

#include "data/journal.h"
#include "display/grapheosc.h"
#include "scope/session.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Checks what one transfer left in the graph.
void VerifieCourbe(const TgrapheOsc& graphe, int n, int pointsAvant) {
    const int points = graphe.NbrePoints;
    if (points < 0 || points > TailleVecteur)
        throw Erreur(QStringLiteral("CH%1 : %2 points annoncés").arg(n).arg(points));
    // No usable point count (missing, unreadable, zero or negative): the
    // channel delivered nothing, which is a failed reading, not an empty one.
    if (points == 0) throw Erreur(QStringLiteral("CH%1 : aucun point reçu").arg(n));
    if (pointsAvant > 0 && points != pointsAvant)
        throw Erreur(
            QStringLiteral("CH%1 : %2 points au lieu de %3").arg(n).arg(points).arg(pointsAvant));
    const TvoieOsc& v = *graphe.voie[static_cast<size_t>(n)];
    const TvoieOsc& t = *graphe.voie[0];
    for (int i = 0; i < points; ++i)
        if (!std::isfinite(v.valeur[i]) || !std::isfinite(t.valeur[i]))
            throw Erreur(QStringLiteral("CH%1 : courbe incomplète (%2 points lus sur %3)")
                             .arg(n)
                             .arg(i)
                             .arg(points));
}

} // namespace

void LitCourbesOscillo(TSessionInstrument& session, TgrapheOsc& graphe,
                       const std::function<void(const QString&)>& statut, int seuleVoie) {
    const auto montre = [&statut](const QString& texte) {
        if (statut) statut(texte);
    };
    graphe.NbrePoints = 0;
    int n = 1;
    int pointsAvant = 0;
    const auto tempsAvant = std::make_unique<VecteurOsc>();
    try {
        for (n = 1; n < NbreVoies; ++n) {
            TvoieOsc& v = *graphe.voie[static_cast<size_t>(n)];
            pointsAvant = graphe.NbrePoints;
            *tempsAvant = graphe.voie[0]->valeur;
            if (seuleVoie != 0 && n != seuleVoie) {
                v.Active = false;
                continue;
            }
            v.Active = session.active(n);
            session.journal().Ecrit(QStringLiteral("%1=%2").arg(n).arg(v.Active ? -1 : 0));
            if (!v.Active) continue;
            montre(QStringLiteral("Lecture de CH%1 : attendre !").arg(n));
            // Entries that the transfer does not write stay NaN, which shows
            // a curve cut short.
            v.valeur.fill(std::numeric_limits<double>::quiet_NaN());
            double xInc = 0; // not kept
            session.LitVoie(n, v.valeur, graphe.voie[0]->valeur, v.mini, v.maxi, graphe.NbrePoints,
                            xInc);
            VerifieCourbe(graphe, n, pointsAvant);
            montre(QStringLiteral("Lecture de CH%1 terminée").arg(n));
        }
    } catch (...) {
        for (int k = n; k < NbreVoies; ++k)
            graphe.voie[static_cast<size_t>(k)]->Active = false;
        graphe.NbrePoints = pointsAvant;
        graphe.voie[0]->valeur = *tempsAvant;
        throw;
    }
}
