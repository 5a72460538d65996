#include "sim/transportsim.h"

#include "data/emplacement.h"
#include "data/erreurs.h"
#include "data/fichierini.h"
#include "transport/attente.h"
#include "transport/descripteur.h"
#include "sim/generateursimule.h"
#include "sim/oscillosimule.h"
#include "sim/reglagescircuit.h"

#include <algorithm>

TTransportSimule::TTransportSimule(TInstrumentSimule& instrument, int delaiMs, Role role)
    : sim_(instrument), delaiMs_(delaiMs), role_(role) {}

void TTransportSimule::verifieOuverte() const {
    if (sim_.ConnexionFermee())
        throw Erreur(role_ == Generateur
                         ? QStringLiteral("La connexion avec le générateur simulé a été fermée : "
                                          "reconnectez-le.")
                         : QStringLiteral("La connexion avec l'oscilloscope simulé a été fermée : "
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
        throw Erreur((role_ == Generateur
                          ? QStringLiteral("Le générateur simulé n'a pas répondu dans le délai de "
                                           "%1 ms.")
                          : QStringLiteral("L'oscilloscope simulé n'a pas répondu dans le délai de "
                                           "%1 ms."))
                         .arg(delaiMs_));
    }
    return *reponse;
}

QByteArray TTransportSimule::LitOctets() {
    return Lit().toLatin1() + '\n';
}

QVariant TTransportSimule::Attribut(quint32 id) const {
    if (role_ == Generateur)
        return AttributCouche(id, QStringLiteral("Ondaxis générateur simulé"),
                              QStringLiteral("SCPI 1999.0 (générateur simulé)"));
    return AttributCouche(id, QStringLiteral("Ondaxis oscilloscope simulé"),
                          QStringLiteral("SCPI 1999.0 (TDS2012 simulé)"));
}

TGenreRessource GenreSimulateur(std::shared_ptr<TOscilloSimule> sim,
                                std::shared_ptr<TGenerateurSimule> generateur) {
    return {
        QStringLiteral("SIM"),
        [avecGenerateur = generateur != nullptr](const TConfigControle&) {
            QStringList l;
            for (const QString& m : TOscilloSimule::ModelesSimules())
                l << QStringLiteral("SIM0::%1::INSTR").arg(m);
            if (avecGenerateur) l << QString::fromLatin1(DescripteurGenerateurSimule);
            return l;
        },
        [sim, generateur](const QString& descripteur,
                          const TConfigControle& c) -> std::unique_ptr<TTransport> {
            const TDescripteur d = AnalyseDescripteur(descripteur);
            if (generateur && d.modele == QLatin1String("GEN")) {
                generateur->RetablitConnexion();
                return std::make_unique<TTransportSimule>(*generateur, c.delaiMs,
                                                          TTransportSimule::Generateur);
            }
            const QStringList& modeles = TOscilloSimule::ModelesSimules();
            const auto modele = std::find_if(modeles.cbegin(), modeles.cend(), [&](const QString& m) {
                return m.compare(d.modele, Qt::CaseInsensitive) == 0;
            });
            if (modele == modeles.cend())
                throw Erreur(
                    generateur
                        ? QStringLiteral("Instrument simulé inconnu : %1 (les oscilloscopes %2, et "
                                         "GEN, le générateur, sont simulés).")
                              .arg(d.modele, modeles.join(QStringLiteral(", ")))
                        : QStringLiteral("Modèle simulé inconnu : %1 (%2).")
                              .arg(d.modele, modeles.join(QStringLiteral(", "))));
            // The scope becomes the model named, its settings and faults
            // kept when it already is.
            if (sim->Modele() != *modele) sim->SetModele(*modele);
            sim->RetablitConnexion();
            return std::make_unique<TTransportSimule>(*sim, c.delaiMs);
        }};
}

TSimulateurs ActiveSimulateurs(TTvc& tvc) {
    if (!tvc.config().simulateur) return {};
    TSimulateurs s;
    s.oscillo = std::make_shared<TOscilloSimule>();
    if (!NomFichierIni.isEmpty()) LitReglagesCircuit(TFichierIni(NomFichierIni), *s.oscillo);
    s.generateur = std::make_shared<TGenerateurSimule>(*s.oscillo);
    EnregistreSimulateurs(tvc, s);
    return s;
}

std::shared_ptr<TOscilloSimule> ActiveSimulateur(TTvc& tvc) {
    return ActiveSimulateurs(tvc).oscillo;
}

void EnregistreSimulateurs(TTvc& tvc, const TSimulateurs& simulateurs) {
    if (!simulateurs) return;
    tvc.EnregistreGenre(GenreSimulateur(simulateurs.oscillo, simulateurs.generateur));
}
