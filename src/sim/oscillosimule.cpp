#include "sim/oscillosimule.h"

#include "data/erreurs.h"
#include "data/tr.h"
#include "sim/scpi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

void Verifie(bool condition, const QString& texte) {
    if (!condition) throw Erreur(texte);
}

} // namespace

TOscilloSimule::TOscilloSimule() : aleaCharabia_(12345) {}

void TOscilloSimule::SetModele(const QString& modele) {
    TScopeSimule::SetModele(modele);
    pannes_.clear();
}


// ---------------------------------------------------------------------------
// Messages and replies

void TOscilloSimule::Ecrit(const QString& message) {
    if (fermee_) return;
    const std::vector<Commande>& table = Table();
    QStringList resultats;
    std::vector<Trace> traces;
    QStringList chemin;   // path left by the previous command of the message
    qsizetype taille = 0; // characters in `resultats`
    for (const QString& morceau : DecoupeHorsGuillemets(message, QLatin1Char(';'))) {
        if (taille > ReponseMaxi) break;
        const QString commande = morceau.trimmed();
        if (commande.isEmpty()) continue;
        qsizetype fin = 0;
        while (fin < commande.size() && !commande[fin].isSpace())
            ++fin;
        QString entete = commande.left(fin);
        const QString arguments = commande.mid(fin).trimmed();
        const bool requete = entete.endsWith(QLatin1Char('?'));
        if (requete) entete.chop(1);
        const bool commun = entete.startsWith(QLatin1Char('*'));
        const bool absolu = entete.startsWith(QLatin1Char(':'));
        if (absolu) entete.remove(0, 1);
        QStringList noeuds = entete.split(QLatin1Char(':'));
        if (std::any_of(noeuds.cbegin(), noeuds.cend(),
                        [](const QString& n) { return n.isEmpty(); }))
            continue;
        int voie = 0;
        int indice = -1;
        if (!commun && !absolu && !chemin.isEmpty()) {
            indice = TrouveCommande(chemin + noeuds, &voie);
            if (indice >= 0) noeuds = chemin + noeuds;
        }
        if (indice < 0) indice = TrouveCommande(noeuds, &voie);
        if (indice < 0) continue; // unknown command: ignored, no reply
        if (!commun) chemin = noeuds.mid(0, noeuds.size() - 1);
        const Commande& c = table[static_cast<size_t>(indice)];
        Contexte contexte;
        contexte.arguments = arguments;
        contexte.voie = voie;
        if (requete) {
            if (c.requete) {
                const QString resultat = c.requete(*this, contexte);
                if (!contexte.echec) {
                    if (entetes_ && !contexte.sansEntete && !contexte.enteteFaite)
                        resultats << Entete(c, voie) + QLatin1Char(' ') + resultat;
                    else
                        resultats << resultat;
                    taille += resultats.constLast().size() + 1;
                }
            }
        } else if (c.reglage) {
            c.reglage(*this, contexte);
        }
        traces.push_back({indice, contexte.voie, requete});
    }
    std::optional<QString> reponse;
    if (!resultats.isEmpty()) reponse = resultats.join(QLatin1Char(';'));
    int delai = 0;
    AppliquePannes(traces, reponse, delai);
    // At the scope's own speed, a reply takes its latency and its bytes.
    if (reponse && tempsReel_.actif && tempsReel_.debit > 0)
        delai += tempsReel_.latenceMs +
                 static_cast<int>(std::ceil((reponse->size() + 1) * 1000.0 / tempsReel_.debit));
    if (reponse && !fermee_) reponses_.push_back({*reponse, delai});
}


std::optional<QString> TOscilloSimule::Lit() {
    if (fermee_ || reponses_.empty()) return std::nullopt;
    QString texte = std::move(reponses_.front().texte);
    reponses_.pop_front();
    return texte;
}


int TOscilloSimule::DelaiReponseMs() const {
    if (fermee_ || reponses_.empty()) return 0;
    return reponses_.front().delaiMs;
}


bool TOscilloSimule::ConnexionFermee() const {
    return fermee_;
}


void TOscilloSimule::RetablitConnexion() {
    fermee_ = false;
    reponses_.clear();
}


void TOscilloSimule::VideReponses() {
    reponses_.clear();
}


int TOscilloSimule::ReponsesEnAttente() const {
    return static_cast<int>(reponses_.size());
}


// ---------------------------------------------------------------------------
// Faults

void TOscilloSimule::AjoutePanne(const TPanne& panne) {
    Verifie(panne.type >= tpReponseRetenue && panne.type <= tpDelai,
            Ondaxis::tr("Type de panne inconnu"));
    Verifie(panne.voie >= 0 && panne.voie <= 2,
            Ondaxis::tr("Voie de panne invalide : 0, 1 ou 2 attendu"));
    Verifie(panne.fois >= 0, Ondaxis::tr("Nombre de pannes invalide"));
    Verifie(panne.delaiMs >= 0, Ondaxis::tr("Délai de panne invalide"));
    PanneArmee armee;
    armee.panne = panne;
    armee.voie = panne.voie;
    armee.restantes = panne.fois;
    QString commande = panne.commande.trimmed();
    if (!commande.isEmpty()) {
        armee.requeteSeule = commande.endsWith(QLatin1Char('?'));
        if (armee.requeteSeule) commande.chop(1);
        if (commande.startsWith(QLatin1Char(':'))) commande.remove(0, 1);
        int voie = 0;
        armee.commande = TrouveCommande(commande.split(QLatin1Char(':')), &voie);
        Verifie(armee.commande >= 0,
                Ondaxis::tr("Commande inconnue pour la panne : %1").arg(panne.commande));
        if (voie != 0) armee.voie = voie;
    }
    pannes_.push_back(armee);
}


void TOscilloSimule::EffacePannes() {
    pannes_.clear();
}


int TOscilloSimule::PannesArmees() const {
    return static_cast<int>(pannes_.size());
}


bool TOscilloSimule::Touche(const PanneArmee& p, const std::vector<Trace>& traces) const {
    if (p.commande < 0) return true;
    const std::vector<Commande>& table = Table();
    // Aliases (HOR:SCA and HOR:MAI:SCA) answer under one header: they match alike.
    const QString cible = Entete(table[static_cast<size_t>(p.commande)], 0);
    return std::any_of(traces.begin(), traces.end(), [&](const Trace& t) {
        return Entete(table[static_cast<size_t>(t.commande)], 0) == cible &&
               (!p.requeteSeule || t.requete) && (p.voie == 0 || t.voie == p.voie);
    });
}


QString TOscilloSimule::Charabia(qsizetype longueur) {
    static const QString caracteres =
        QStringLiteral("0123456789,;.:E-+ \"#?*aZ\u00e9\u00b5\t\u0001");
    std::uniform_int_distribution<qsizetype> tirage(0, caracteres.size() - 1);
    QString texte;
    for (qsizetype i = 0; i < std::max<qsizetype>(longueur, 1); ++i)
        texte += caracteres[tirage(aleaCharabia_)];
    return texte;
}


void TOscilloSimule::AppliquePannes(const std::vector<Trace>& traces,
                                    std::optional<QString>& reponse, int& delai) {
    auto consomme = [](PanneArmee& p) {
        if (p.panne.fois != TPanne::Toujours) --p.restantes;
    };
    // The link breaks first: nothing else matters then.
    for (PanneArmee& p : pannes_) {
        if (p.panne.type == tpConnexionFermee && Touche(p, traces)) {
            consomme(p);
            fermee_ = true;
            reponse.reset();
            reponses_.clear();
            break;
        }
    }
    for (PanneArmee& p : pannes_) {
        if (!reponse || fermee_) break;
        if (p.panne.type == tpConnexionFermee || !Touche(p, traces)) continue;
        consomme(p);
        switch (p.panne.type) {
        case tpReponseRetenue:
            reponse.reset();
            break;
        case tpReponseCoupee:
            if (p.panne.longueur < 0) {
                reponse = reponse->left(reponse->size() / 2);
            } else {
                const QStringList items = reponse->split(QLatin1Char(','));
                reponse = items.mid(0, p.panne.longueur).join(QLatin1Char(','));
            }
            break;
        case tpCharabia:
            reponse = Charabia(reponse->size());
            break;
        case tpPreambuleCourt: {
            const QStringList items = DecoupeHorsGuillemets(*reponse, QLatin1Char(';'));
            reponse =
                items.mid(0, p.panne.longueur < 0 ? 10 : p.panne.longueur).join(QLatin1Char(';'));
            break;
        }
        case tpDelai:
            // Several delays add up, at most to the longest a timer takes.
            delai = p.panne.delaiMs > std::numeric_limits<int>::max() - delai
                        ? std::numeric_limits<int>::max()
                        : delai + p.panne.delaiMs;
            break;
        case tpConnexionFermee:
            break;
        }
    }
    // Faults that have used up their hits are gone.
    pannes_.erase(std::remove_if(pannes_.begin(), pannes_.end(),
                                 [](const PanneArmee& p) {
                                     return p.panne.fois != TPanne::Toujours && p.restantes <= 0;
                                 }),
                  pannes_.end());
}
