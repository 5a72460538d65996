#include "instrument/generateur.h"

#include "data/erreurs.h"
#include "data/fichierini.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "instrument/tvc.h"

#include <cmath>

namespace {

const QString SectionGenerateur = QStringLiteral("Generateur");
const QString PrefixeFamille = QStringLiteral("Generateur.");
const QString FamilleParDefaut = QStringLiteral("SCPI");

// Ten significant digits with a point: a generator's frequency resolution,
// never through the C library's locale.
QString Nombre(double x) {
    return FormatGeneral(x, 10, QLatin1Char('.'));
}

QString ErreurDe(const std::exception& e) {
    if (const auto* erreur = dynamic_cast<const Erreur*>(&e)) return erreur->texte();
    return QString::fromLocal8Bit(e.what());
}

void VerifieFamille(const TFamilleGenerateur& f) {
    if (!f.frequence.contains(QLatin1String("{f}"), Qt::CaseInsensitive))
        throw Erreur(QStringLiteral("Famille de générateur « %1 » : la commande Frequence doit "
                                    "contenir {f}.")
                         .arg(f.nom));
    // Every template is expanded once with values, so that an unknown
    // placeholder shows before anything is sent.
    for (const QString* modele : {&f.forme, &f.amplitude, &f.sortie, &f.frequence})
        CommandeGenerateur(*modele, 1.0, 1.0);
}

} // namespace

std::vector<TFamilleGenerateur> FamillesGenerateurIntegrees() {
    return {
        {QStringLiteral("SCPI"),
         {},
         QStringLiteral("SOUR1:FUNC SIN"),
         QStringLiteral("SOUR1:VOLT {vpp}"),
         QStringLiteral("OUTP1 ON"),
         QStringLiteral("SOUR1:FREQ {f}"),
         QStringLiteral("*OPC?")},
        {QStringLiteral("BSWV"),
         {QStringLiteral("SIGLENT"), QStringLiteral("SDG"), QStringLiteral("WAVESTATION")},
         QStringLiteral("C1:BSWV WVTP,SINE"),
         QStringLiteral("C1:BSWV AMP,{vpp}"),
         QStringLiteral("C1:OUTP ON"),
         QStringLiteral("C1:BSWV FRQ,{f}"),
         QStringLiteral("*OPC?")},
    };
}

TReglagesGenerateur LitReglagesGenerateur(const TFichierIni& ini) {
    TReglagesGenerateur r;
    r.famille = ini.ReadString(SectionGenerateur, QStringLiteral("Famille"), QString()).trimmed();
    if (r.famille.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) r.famille.clear();
    std::vector<TFamilleGenerateur> integrees = FamillesGenerateurIntegrees();
    for (const QString& section : ini.ReadSections()) {
        if (!section.startsWith(PrefixeFamille, Qt::CaseInsensitive)) continue;
        const QString nom = section.mid(PrefixeFamille.size()).trimmed();
        if (nom.isEmpty()) continue;
        TFamilleGenerateur f;
        f.nom = nom;
        for (auto it = integrees.begin(); it != integrees.end(); ++it) {
            if (it->nom.compare(nom, Qt::CaseInsensitive) == 0) {
                f = *it;
                integrees.erase(it);
                break;
            }
        }
        const auto lit = [&](const char* cle, QString& valeur) {
            if (ini.ValueExists(section, QLatin1String(cle)))
                valeur = ini.ReadString(section, QLatin1String(cle), QString());
        };
        if (ini.ValueExists(section, QStringLiteral("Identite"))) {
            f.identites.clear();
            for (const QString& mot :
                 ini.ReadString(section, QStringLiteral("Identite"), QString()).split(QChar(';')))
                if (!mot.trimmed().isEmpty()) f.identites << mot.trimmed();
        }
        lit("Forme", f.forme);
        lit("Amplitude", f.amplitude);
        lit("Sortie", f.sortie);
        lit("Frequence", f.frequence);
        lit("Confirmation", f.confirmation);
        // A section seen twice is read as one by the settings file.
        r.familles.push_back(f);
    }
    r.familles.insert(r.familles.end(), integrees.begin(), integrees.end());
    return r;
}

TFamilleGenerateur ChoisitFamilleGenerateur(const TReglagesGenerateur& reglages,
                                            const QString& identite) {
    const std::vector<TFamilleGenerateur> familles =
        reglages.familles.empty() ? FamillesGenerateurIntegrees() : reglages.familles;
    const auto nomme = [&](const QString& nom) -> const TFamilleGenerateur* {
        for (const TFamilleGenerateur& f : familles)
            if (f.nom.compare(nom, Qt::CaseInsensitive) == 0) return &f;
        return nullptr;
    };
    const TFamilleGenerateur* choix = nullptr;
    if (!reglages.famille.isEmpty()) {
        choix = nomme(reglages.famille);
        if (!choix) {
            QStringList noms;
            for (const TFamilleGenerateur& f : familles)
                noms << f.nom;
            throw Erreur(QStringLiteral("Famille de générateur inconnue : « %1 » (familles "
                                        "connues : %2).")
                             .arg(reglages.famille, noms.join(QStringLiteral(", "))));
        }
    }
    for (const TFamilleGenerateur& f : familles) {
        if (choix) break;
        for (const QString& mot : f.identites)
            if (!mot.isEmpty() && identite.contains(mot, Qt::CaseInsensitive)) {
                choix = &f;
                break;
            }
    }
    if (!choix) choix = nomme(FamilleParDefaut);
    if (!choix) choix = &FamillesGenerateurIntegrees().front(); // never reached: SCPI is built in
    const TFamilleGenerateur f = *choix;
    VerifieFamille(f);
    return f;
}

QString CommandeGenerateur(const QString& modele, std::optional<double> frequence,
                           std::optional<double> amplitudeCrete) {
    QString texte;
    qsizetype i = 0;
    while (i < modele.size()) {
        const qsizetype ouvre = modele.indexOf(QLatin1Char('{'), i);
        const qsizetype ferme = ouvre < 0 ? -1 : modele.indexOf(QLatin1Char('}'), ouvre);
        if (ferme < 0) {
            texte += modele.mid(i);
            break;
        }
        texte += modele.mid(i, ouvre - i);
        const QString nom = modele.mid(ouvre + 1, ferme - ouvre - 1).trimmed().toLower();
        std::optional<double> valeur;
        if (nom == QLatin1String("f"))
            valeur = frequence;
        else if (nom == QLatin1String("vpp"))
            valeur = amplitudeCrete ? std::optional<double>(2.0 * *amplitudeCrete) : std::nullopt;
        else if (nom == QLatin1String("vc"))
            valeur = amplitudeCrete;
        else
            throw Erreur(QStringLiteral("Commande de générateur incorrecte : « %1 » ({%2} "
                                        "inconnu ; {f}, {vpp} et {vc} sont reconnus).")
                             .arg(modele, modele.mid(ouvre + 1, ferme - ouvre - 1)));
        if (!valeur)
            throw Erreur(QStringLiteral("Commande de générateur incorrecte : « %1 » ({%2} n'a pas "
                                        "encore de valeur quand elle est envoyée).")
                             .arg(modele, modele.mid(ouvre + 1, ferme - ouvre - 1)));
        texte += Nombre(*valeur);
        i = ferme + 1;
    }
    return texte;
}

TLiaisonGenerateur::TLiaisonGenerateur(std::unique_ptr<TTvc> tvc, TReglagesGenerateur reglages,
                                       TJournal* journal)
    : tvc_(std::move(tvc)), reglages_(std::move(reglages)), journal_(journal) {}

TLiaisonGenerateur::~TLiaisonGenerateur() = default;

void TLiaisonGenerateur::Ouvre(const QString& ressource) {
    ouvert_ = false;
    familleChoisie_ = false;
    identite_.clear();
    frequence_.reset();
    amplitude_.reset();
    ressource_ = ressource.trimmed();
    if (journal_) journal_->Ecrit(QStringLiteral("Générateur:") + ressource_);
    try {
        tvc_->Descriptor(ressource_);
    } catch (const EFileError&) {
        throw;
    } catch (const std::exception& e) {
        throw Erreur(QStringLiteral("Connexion impossible au générateur %1 : %2")
                         .arg(ressource_, ErreurDe(e)));
    }
    ouvert_ = true;
}

void TLiaisonGenerateur::verifieOuvert() const {
    if (!ouvert_)
        throw Erreur(QStringLiteral("Aucun générateur n'est connecté : choisissez sa ressource."));
}

void TLiaisonGenerateur::envoie(const QString& commande) {
    verifieOuvert();
    if (commande.trimmed().isEmpty()) return;
    if (journal_) journal_->Ecrit({QStringLiteral("Générateur:#") + commande + QLatin1Char('#')});
    try {
        tvc_->WriteString(commande);
    } catch (const EFileError&) {
        throw;
    } catch (const std::exception& e) {
        throw Erreur(QStringLiteral("Le générateur %1 n'a pas reçu la commande « %2 » : %3")
                         .arg(ressource_, commande, ErreurDe(e)));
    }
}

QString TLiaisonGenerateur::demande(const QString& requete) {
    envoie(requete);
    QString reponse;
    try {
        reponse = tvc_->ReadString();
    } catch (const EFileError&) {
        throw;
    } catch (const std::exception& e) {
        throw Erreur(QStringLiteral("Le générateur %1 ne répond pas à %2 : %3")
                         .arg(ressource_, requete, ErreurDe(e)));
    }
    if (journal_) journal_->Ecrit({QStringLiteral("Réponse:#") + reponse + QLatin1Char('#')});
    return reponse;
}

QString TLiaisonGenerateur::Identifie() {
    const QString reponse = demande(QStringLiteral("*IDN?")).trimmed();
    if (reponse.isEmpty())
        throw Erreur(QStringLiteral("Le générateur %1 a répondu à *IDN? par une ligne vide : ce "
                                    "n'est pas un générateur SCPI.")
                         .arg(ressource_));
    identite_ = reponse;
    familleChoisie_ = false;
    choisitFamille();
    return identite_;
}

void TLiaisonGenerateur::choisitFamille() {
    famille_ = ChoisitFamilleGenerateur(reglages_, identite_);
    familleChoisie_ = true;
    if (journal_) journal_->Ecrit(QStringLiteral("Famille du générateur:") + famille_.nom);
}

void TLiaisonGenerateur::confirme() {
    if (!famille_.confirmation.trimmed().isEmpty()) demande(famille_.confirmation);
}

void TLiaisonGenerateur::PrepareSortie(double amplitudeCrete) {
    if (!(std::isfinite(amplitudeCrete) && amplitudeCrete > 0))
        throw Erreur(QStringLiteral("Amplitude du générateur incorrecte : une valeur positive, en "
                                    "volts crête, est attendue."));
    verifieOuvert();
    if (!familleChoisie_) Identifie();
    amplitude_ = amplitudeCrete;
    for (const QString* modele : {&famille_.forme, &famille_.amplitude, &famille_.sortie})
        envoie(CommandeGenerateur(*modele, frequence_, amplitude_));
    confirme();
}

void TLiaisonGenerateur::FixeFrequence(double hz) {
    if (!(std::isfinite(hz) && hz > 0))
        throw Erreur(QStringLiteral("Fréquence du générateur incorrecte : une valeur positive, en "
                                    "hertz, est attendue."));
    verifieOuvert();
    if (!familleChoisie_) Identifie();
    frequence_ = hz;
    envoie(CommandeGenerateur(famille_.frequence, frequence_, amplitude_));
    confirme();
}
