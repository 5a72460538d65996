#include "sim/transportsim.h"

#include "data/erreurs.h"
#include "instrument/attente.h"
#include "instrument/descripteur.h"
#include "sim/oscillosimule.h"

#include <algorithm>

TTransportSimule::TTransportSimule(TOscilloSimule& simulateur, int delaiMs)
    : sim_(simulateur), delaiMs_(delaiMs) {}

void TTransportSimule::verifieOuverte() const {
    if (sim_.ConnexionFermee())
        throw Erreur(QStringLiteral("La connexion avec l'oscilloscope simulé a été fermée : "
                                    "reconnectez-le."));
}

void TTransportSimule::Efface() {
    // Replies left over from a query that timed out are dropped.
    sim_.VideReponses();
}

void TTransportSimule::Ecrit(const QString& message) {
    verifieOuverte();
    Efface();
    sim_.Ecrit(message);
}

QString TTransportSimule::Lit() {
    verifieOuverte();
    const int delai = sim_.DelaiReponseMs();
    if (delai > 0) AttendSansSaisie(std::min(delai, delaiMs_));
    verifieOuverte();
    std::optional<QString> reponse;
    if (delai <= delaiMs_) reponse = sim_.Lit();
    if (!reponse) {
        // No reply: the wait lasts the whole time-out, as with an instrument.
        if (delai < delaiMs_) AttendSansSaisie(delaiMs_ - std::max(delai, 0));
        throw Erreur(QStringLiteral("L'oscilloscope simulé n'a pas répondu dans le délai de %1 ms.")
                         .arg(delaiMs_));
    }
    return *reponse;
}

QVariant TTransportSimule::Attribut(quint32 id) const {
    return AttributCouche(id, QStringLiteral("Ondaxis oscilloscope simulé"),
                          QStringLiteral("SCPI 1999.0 (TDS2012 simulé)"));
}

TGenreRessource GenreSimulateur(std::shared_ptr<TOscilloSimule> sim) {
    return {
        QStringLiteral("SIM"),
        [](const TConfigControle&) {
            return QStringList{QString::fromLatin1(DescripteurSimulateur)};
        },
        [sim](const QString& descripteur, const TConfigControle& c) -> std::unique_ptr<TTransport> {
            const TDescripteur d = AnalyseDescripteur(descripteur);
            if (d.modele != QLatin1String("TDS2012"))
                throw Erreur(QStringLiteral("Modèle simulé inconnu : %1 (seul TDS2012 est simulé).")
                                 .arg(d.modele));
            sim->RetablitConnexion();
            return std::make_unique<TTransportSimule>(*sim, c.delaiMs);
        }};
}

std::shared_ptr<TOscilloSimule> ActiveSimulateur(TTvc& tvc) {
    if (!tvc.config().simulateur) return nullptr;
    auto sim = std::make_shared<TOscilloSimule>();
    tvc.EnregistreGenre(GenreSimulateur(sim));
    return sim;
}
