#include "modes/lecturecourbes.h"

#include "data/journal.h"
#include "display/grapheosc.h"
#include "instrument/session.h"

void LitCourbesOscillo(TSessionInstrument& session, TgrapheOsc& graphe,
                       const std::function<void(const QString&)>& statut) {
    const auto montre = [&statut](const QString& texte) {
        if (statut) statut(texte);
    };
    graphe.NbrePoints = 0;
    for (int n = 1; n <= 2; ++n) {
        TvoieOsc& voie = *graphe.voie[n];
        voie.Active = session.active(n);
        session.journal().Ecrit(QStringLiteral("%1=%2").arg(n).arg(voie.Active ? -1 : 0));
        if (!voie.Active) continue;
        montre(QStringLiteral("Lecture de CH%1 : attendre !").arg(n));
        double xInc = 0;
        session.LitVoie(n, voie.valeur, graphe.voie[0]->valeur, voie.mini, voie.maxi,
                        graphe.NbrePoints, xInc);
        montre(QStringLiteral("Lecture de CH%1 terminée").arg(n));
    }
}
