#include "sim/oscillosimule.h"

#include "data/erreurs.h"
#include "data/mesurestds.h"
#include "data/reglagesscope.h"
#include "sim/scpi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

const QString IdentiteParDefaut = QStringLiteral("TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11");

bool EstType(const QString& modele, const char* cherche) {
    return modele == QLatin1String(cherche);
}

void Verifie(bool condition, const QString& texte) {
    if (!condition) throw Erreur(texte);
}

} // namespace

TOscilloSimule::TOscilloSimule() : identite_(IdentiteParDefaut), alea_(1), aleaCharabia_(12345) {
    ReglagesParDefaut();
}

void TOscilloSimule::ReglagesParDefaut() {
    etat_.clear();
    voies_[0] = Voie{};
    voies_[1] = Voie{};
    secondesDiv_ = 250e-6;
    declenchement_ = NbrePoints / 2;
    xy_ = false;
    source_ = 1;
    codage_ = QStringLiteral("ASCII");
    formatBinaire_ = QStringLiteral("RP");
    ordreOctets_ = QStringLiteral("MSB");
    debut_ = 1;
    fin_ = NbrePoints;
    sourceMesure_ = 1;
    typeMesure_ = QStringLiteral("FREQuency");
    sequenceUnique_ = false;
    enMarche_ = true;
    sourceDeclenchement_ = 1;
    niveauDeclenchement_ = 0.0;
}

// ---------------------------------------------------------------------------
// Command table

const std::vector<TOscilloSimule::Commande>& TOscilloSimule::Commandes() {
    using S = TOscilloSimule;
    using C = Contexte;
    auto rien = [](S&, C&) {};
    auto booleen = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    auto echelleH = [](S& s, C& c) {
        if (const auto x = LitReel(c.arguments); x && *x > 0)
            s.secondesDiv_ = SecondesParDivisionProche(*x);
    };
    auto positionH = [](S& s, C& c) {
        if (const auto x = LitReel(c.arguments)) {
            const double p = std::round(*x / s.XIncr());
            s.declenchement_ = static_cast<int>(
                std::clamp(NbrePoints / 2 - p, 0.0, static_cast<double>(NbrePoints - 1)));
        }
    };
    auto lisPositionH = [](S& s, C&) {
        return Nr3((NbrePoints / 2 - s.declenchement_) * s.XIncr());
    };
    auto echelleV = [](S& s, C& c) {
        if (const auto x = LitReel(c.arguments); x && *x > 0)
            s.VoieNo(c.voie).voltsDiv = s.EchelleAdmise(*x);
    };
    auto lisEchelleV = [](S& s, C& c) { return Nr3(s.VoieNo(c.voie).voltsDiv); };

    static const std::vector<Commande> table = {
        {{"*IDN"},
         {},
         [](S& s, C& c) {
             c.sansEntete = true;
             return s.identite_;
         },
         {}},
        {{"*RST"}, {}, {}, [](S& s, C&) { s.ReglagesParDefaut(); }},
        {{"*CLS"}, {}, {}, rien},
        {{"*WAI"}, {}, {}, rien},
        {{"*OPC"},
         {},
         [](S&, C& c) {
             c.sansEntete = true;
             return QStringLiteral("1");
         },
         rien},
        {{"*ESR"},
         {},
         [](S&, C& c) {
             c.sansEntete = true;
             return QStringLiteral("0");
         },
         {}},
        {{"HEADer"},
         {},
         [booleen](S& s, C&) { return booleen(s.entetes_); },
         [](S& s, C& c) {
             if (const auto b = LitBooleen(c.arguments)) s.entetes_ = *b;
         }},
        {{"VERBose"},
         {},
         [booleen](S& s, C&) { return booleen(s.verbeux_); },
         [](S& s, C& c) {
             if (const auto b = LitBooleen(c.arguments)) s.verbeux_ = *b;
         }},
        {{"SELect", "CH<n>"},
         {},
         [booleen](S& s, C& c) { return booleen(s.VoieNo(c.voie).affichee); },
         [](S& s, C& c) {
             if (const auto b = LitBooleen(c.arguments)) s.VoieNo(c.voie).affichee = *b;
         }},
        {{"CH<n>", "SCAle"}, {}, lisEchelleV, echelleV},
        {{"CH<n>", "VOLts"}, {}, lisEchelleV, echelleV},
        {{"CH<n>", "POSition"},
         {},
         [](S& s, C& c) { return Nr3(s.VoieNo(c.voie).position); },
         [](S& s, C& c) {
             if (const auto x = LitReel(c.arguments)) s.FixePosition(c.voie, *x);
         }},
        {{"CH<n>", "COUPling"},
         {},
         [](S& s, C& c) {
             return s.VoieNo(c.voie).alternatif ? QStringLiteral("AC") : QStringLiteral("DC");
         },
         [](S& s, C& c) {
             const QString a = c.arguments.trimmed().toUpper();
             if (a == QLatin1String("AC") || a == QLatin1String("DC"))
                 s.VoieNo(c.voie).alternatif = a == QLatin1String("AC");
         }},
        {{"TRIGger", "MAIn", "LEVel"},
         {},
         [](S& s, C&) { return Nr3(s.niveauDeclenchement_); },
         [](S& s, C& c) {
             if (const auto x = LitReel(c.arguments)) s.niveauDeclenchement_ = *x;
         }},
        // TRIGger:MAIn SETLevel: the level at 50 % of the source's signal.
        {{"TRIGger", "MAIn"},
         {},
         {},
         [](S& s, C& c) {
             if (NoeudCorrespond(c.arguments.trimmed(), QStringLiteral("SETLevel"))) s.NiveauMoitie();
         }},
        {{"HORizontal", "SCAle"},
         {"HORizontal", "MAIn", "SCAle"},
         [](S& s, C&) { return Nr3(s.secondesDiv_); },
         echelleH},
        {{"HORizontal", "MAIn", "SCAle"},
         {},
         [](S& s, C&) { return Nr3(s.secondesDiv_); },
         echelleH},
        {{"HORizontal", "SECdiv"},
         {"HORizontal", "MAIn", "SECdiv"},
         [](S& s, C&) { return Nr3(s.secondesDiv_); },
         echelleH},
        {{"HORizontal", "MAIn", "SECdiv"},
         {},
         [](S& s, C&) { return Nr3(s.secondesDiv_); },
         echelleH},
        {{"HORizontal", "POSition"}, {"HORizontal", "MAIn", "POSition"}, lisPositionH, positionH},
        {{"HORizontal", "MAIn", "POSition"}, {}, lisPositionH, positionH},
        {{"DISplay", "FORMat"},
         {},
         [](S& s, C&) { return s.xy_ ? QStringLiteral("XY") : QStringLiteral("YT"); },
         [](S& s, C& c) {
             const QString f = c.arguments.trimmed().toUpper();
             if (f == QLatin1String("XY") || f == QLatin1String("YT"))
                 s.xy_ = f == QLatin1String("XY");
         }},
        {{"ACQuire", "STOPAfter"},
         {},
         [](S& s, C&) {
             return s.sequenceUnique_ ? QStringLiteral("SEQUENCE") : QStringLiteral("RUNSTOP");
         },
         [](S& s, C& c) {
             const QString mot = c.arguments.trimmed();
             if (NoeudCorrespond(mot, QStringLiteral("SEQuence"))) s.sequenceUnique_ = true;
             if (NoeudCorrespond(mot, QStringLiteral("RUNSTop"))) s.sequenceUnique_ = false;
         }},
        {{"ACQuire", "STATE"},
         {},
         [booleen](S& s, C&) { return booleen(!s.AcquisitionFinie()); },
         [](S& s, C& c) {
             const QString mot = c.arguments.trimmed();
             if (NoeudCorrespond(mot, QStringLiteral("RUN")) ||
                 NoeudCorrespond(mot, QStringLiteral("ON")) || mot == QLatin1String("1"))
                 s.DemarreAcquisition();
             else if (NoeudCorrespond(mot, QStringLiteral("STOP")) ||
                      NoeudCorrespond(mot, QStringLiteral("OFF")) || mot == QLatin1String("0"))
                 s.enMarche_ = false;
         }},
        {{"TRIGger", "MAIn", "EDGE", "SOUrce"},
         {},
         [](S& s, C&) { return QStringLiteral("CH%1").arg(s.sourceDeclenchement_); },
         [](S& s, C& c) {
             if (const auto v = LitVoieArgument(c.arguments)) s.sourceDeclenchement_ = *v;
         }},
        {{"AUTOSet"},
         {},
         {},
         [](S& s, C& c) {
             if (NoeudCorrespond(c.arguments.trimmed(), QStringLiteral("EXECute"))) s.Autoreglage();
         }},
        {{"DATa", "SOUrce"},
         {},
         [](S& s, C& c) {
             c.voie = s.source_;
             return QStringLiteral("CH%1").arg(s.source_);
         },
         [](S& s, C& c) {
             if (const auto v = LitVoieArgument(c.arguments)) s.source_ = *v;
             c.voie = s.source_;
         }},
        {{"DATa", "ENCdg"},
         {},
         [](S& s, C&) { return s.codage_; },
         [](S& s, C& c) {
             const QString mot = c.arguments.trimmed();
             if (NoeudCorrespond(mot, QStringLiteral("ASCIi"))) {
                 s.codage_ = QStringLiteral("ASCII");
                 return;
             }
             const char* formes[][3] = {{"RIBinary", "RI", "MSB"},
                                        {"RPBinary", "RP", "MSB"},
                                        {"SRIbinary", "RI", "LSB"},
                                        {"SRPbinary", "RP", "LSB"}};
             for (const auto& f : formes) {
                 if (NoeudCorrespond(mot, QLatin1String(f[0]))) {
                     s.codage_ = QString::fromLatin1(f[0]).toUpper();
                     s.formatBinaire_ = QLatin1String(f[1]);
                     s.ordreOctets_ = QLatin1String(f[2]);
                 }
             }
         }},
        {{"DATa", "STARt"},
         {},
         [](S& s, C&) { return QString::number(s.debut_); },
         [](S& s, C& c) {
             if (const auto n = LitEntierArgument(c.arguments))
                 s.debut_ = std::clamp(*n, 1, static_cast<int>(NbrePoints));
         }},
        {{"DATa", "STOP"},
         {},
         [](S& s, C&) { return QString::number(s.fin_); },
         [](S& s, C& c) {
             if (const auto n = LitEntierArgument(c.arguments))
                 s.fin_ = std::clamp(*n, 1, static_cast<int>(NbrePoints));
         }},
        {{"CURVe"},
         {},
         [](S& s, C& c) {
             c.voie = s.source_;
             if (!s.VoieNo(c.voie).affichee) {
                 c.echec = true;
                 return QString();
             }
             return s.Courbe(c.voie);
         },
         {}},
        {{"WFMPre", "CH<n>"},
         {},
         [](S& s, C& c) {
             c.enteteFaite = true;
             if (!s.VoieNo(c.voie).affichee) {
                 c.echec = true;
                 return QString();
             }
             return s.Preambule(c.voie, false);
         },
         {}},
        {{"WFMPre"},
         {},
         [](S& s, C& c) {
             c.enteteFaite = true;
             c.voie = s.source_;
             if (!s.VoieNo(c.voie).affichee) {
                 c.echec = true;
                 return QString();
             }
             return s.Preambule(c.voie, true);
         },
         {}},
        {{"MEASUrement", "IMMed", "SOUrce[1]"},
         {"MEASUrement", "IMMed", "SOUrce"},
         [](S& s, C& c) {
             c.voie = s.sourceMesure_;
             return QStringLiteral("CH%1").arg(s.sourceMesure_);
         },
         [](S& s, C& c) {
             if (const auto v = LitVoieArgument(c.arguments)) s.sourceMesure_ = *v;
             c.voie = s.sourceMesure_;
         }},
        {{"MEASUrement", "IMMed", "TYPe"},
         {},
         [](S& s, C& c) {
             c.voie = s.sourceMesure_;
             return s.typeMesure_.toUpper();
         },
         [](S& s, C& c) {
             if (const TTypeMesureTDS* t = TrouveTypeMesure(c.arguments.trimmed()))
                 s.typeMesure_ = QLatin1String(t->modele);
             c.voie = s.sourceMesure_;
         }},
        {{"MEASUrement", "IMMed", "VALue"},
         {},
         [](S& s, C& c) {
             c.voie = s.sourceMesure_;
             return Nr3(s.Mesure(s.sourceMesure_, s.typeMesure_), 5);
         },
         {}},
        {{"MEASUrement", "IMMed", "UNIts"},
         {},
         [](S& s, C& c) {
             c.voie = s.sourceMesure_;
             const TTypeMesureTDS* t = TrouveTypeMesure(s.typeMesure_);
             return QStringLiteral("\"%1\"").arg(QLatin1String(t ? t->unite : "V"));
         },
         {}},
    };
    return table;
}

int TOscilloSimule::TrouveCommande(const QStringList& noeuds, int* voie) const {
    const std::vector<Commande>& table = Table();
    for (size_t i = 0; i < table.size(); ++i) {
        const Commande& c = table[i];
        if (c.noeuds.size() != static_cast<size_t>(noeuds.size())) continue;
        int n = 0;
        bool ok = true;
        for (size_t k = 0; k < c.noeuds.size() && ok; ++k)
            ok = NoeudCorrespond(noeuds[static_cast<qsizetype>(k)], c.noeuds[k], &n);
        if (ok) {
            if (voie) *voie = n;
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString TOscilloSimule::Entete(const Commande& c, int voie) const {
    const std::vector<QString>& noeuds = c.reponse.empty() ? c.noeuds : c.reponse;
    QString entete;
    for (const QString& n : noeuds)
        entete += QLatin1Char(':') + NomNoeud(n, verbeux_, voie);
    return entete;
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

void TOscilloSimule::DemarreAcquisition() {
    enMarche_ = true;
    // The acquisition: after the re-arm and the signal's settling, ten
    // divisions of the time base.
    const auto maintenant = std::chrono::steady_clock::now();
    if (!tempsReel_.actif) {
        finAcquisition_ = maintenant;
        return;
    }
    const auto debut =
        std::max(maintenant + std::chrono::milliseconds(tempsReel_.rearmementMs), signalStable_);
    finAcquisition_ = debut + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(10 * secondesDiv_));
}

bool TOscilloSimule::AcquisitionFinie() {
    // A single sequence stops by itself once acquired: once its source
    // crosses the trigger level.
    if (sequenceUnique_ && enMarche_ && std::chrono::steady_clock::now() >= finAcquisition_ &&
        Declenchable())
        enMarche_ = false;
    return !enMarche_;
}

double TOscilloSimule::EchelleAdmise(double voltsDiv) const {
    return std::max(VoltsParDivisionProche(voltsDiv), VoltsParDivisionProche(0.002 * sonde_));
}

void TOscilloSimule::FixePosition(int voie, double divisions) {
    Voie& v = VoieNo(voie);
    const double maxi = DecalageMaxiTDS(v.voltsDiv / sonde_) * sonde_ / v.voltsDiv;
    v.position = std::clamp(divisions, -maxi, maxi);
}

double TOscilloSimule::Affichee(int voie, double t) const {
    const double v = signal_.Valeur(voie, t);
    return VoieNo(voie).alternatif ? v - signal_.Continu(voie) : v;
}

std::pair<double, double> TOscilloSimule::Extremes(int voie) const {
    const double periode = 1.0 / signal_.generateur.frequence;
    double mini = std::numeric_limits<double>::infinity(), maxi = -mini;
    for (int k = 0; k < 400; ++k) {
        const double x = Affichee(voie, k * periode / 400);
        mini = std::min(mini, x);
        maxi = std::max(maxi, x);
    }
    return {mini, maxi};
}

bool TOscilloSimule::Declenchable() const {
    const auto [mini, maxi] = Extremes(sourceDeclenchement_);
    return niveauDeclenchement_ > mini && niveauDeclenchement_ < maxi;
}

void TOscilloSimule::NiveauMoitie() {
    const auto [mini, maxi] = Extremes(sourceDeclenchement_);
    if (std::isfinite(mini) && std::isfinite(maxi)) niveauDeclenchement_ = (mini + maxi) / 2;
}

void TOscilloSimule::SetDecalageSortie(double volts) {
    if (!std::isfinite(volts)) throw Erreur(QStringLiteral("Niveau continu incorrect"));
    signal_.decalageSortie = volts;
}

void TOscilloSimule::SetSonde(int facteur) {
    if (facteur != 1 && facteur != 10)
        throw Erreur(QStringLiteral("Sonde incorrecte : %1 (1 ou 10)").arg(facteur));
    sonde_ = facteur;
    for (int v = 1; v <= 2; ++v) {
        VoieNo(v).voltsDiv = EchelleAdmise(VoieNo(v).voltsDiv);
        FixePosition(v, VoieNo(v).position);
    }
}

void TOscilloSimule::SetCouplageAlternatif(int voie, bool ac) {
    VoieNo(voie).alternatif = ac;
}

bool TOscilloSimule::CouplageAlternatif(int voie) const {
    return VoieNo(voie).alternatif;
}

void TOscilloSimule::SetNiveauDeclenchement(double volts) {
    if (!std::isfinite(volts)) throw Erreur(QStringLiteral("Niveau de déclenchement incorrect"));
    niveauDeclenchement_ = volts;
}

TOscilloSimule::Commande TOscilloSimule::CommandeTDS(const std::vector<QString>& noeuds) {
    for (const Commande& c : Commandes())
        if (c.noeuds == noeuds) return c;
    throw Erreur(QStringLiteral("Commande absente de la table du TDS : %1")
                     .arg(QStringList(noeuds.begin(), noeuds.end()).join(QChar(':'))));
}

std::vector<TOscilloSimule::Commande> TOscilloSimule::CommandesCommunes() {
    using S = TOscilloSimule;
    using C = Contexte;
    const auto sansEntete = [](const QString& texte) {
        return [texte](S&, C& c) {
            c.sansEntete = true;
            return texte;
        };
    };
    return {
        {{"*IDN"},
         {},
         [](S& s, C& c) {
             c.sansEntete = true;
             return s.identite_;
         },
         {}},
        {{"*RST"}, {}, {}, [](S& s, C&) { s.ReglagesParDefaut(); }},
        {{"*CLS"}, {}, {}, [](S&, C&) {}},
        {{"*WAI"}, {}, {}, [](S&, C&) {}},
        {{"*OPC"}, {}, sansEntete(QStringLiteral("1")), [](S&, C&) {}},
        {{"*ESR"}, {}, sansEntete(QStringLiteral("0")), {}},
    };
}

const std::vector<TOscilloSimule::Commande>& TOscilloSimule::Table() const {
    switch (dialecte_) {
    case Dialecte::TBS:
        return CommandesTBS();
    case Dialecte::Rigol:
        return CommandesRigol();
    case Dialecte::Siglent:
        return CommandesSiglent();
    case Dialecte::Keysight:
        return CommandesKeysight();
    case Dialecte::TDS:
        break;
    }
    return Commandes();
}

const QStringList& TOscilloSimule::ModelesSimules() {
    static const QStringList modeles{QStringLiteral("TDS2012"), QStringLiteral("TBS1052C"),
                                     QStringLiteral("DS1054Z"), QStringLiteral("SDS1202X-E"),
                                     QStringLiteral("DSOX1102G")};
    return modeles;
}

void TOscilloSimule::SetModele(const QString& modele) {
    // Identities as each maker's programming manual gives its *IDN? reply.
    struct Forme {
        const char* modele;
        Dialecte dialecte;
        const char* identite;
        bool entetes;
    };
    static const Forme formes[] = {
        {"TDS2012", Dialecte::TDS, "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11", true},
        {"TBS1052C", Dialecte::TBS, "TEKTRONIX,TBS1052C,C010123,CF:91.1CT FV:v1.4.0", false},
        {"DS1054Z", Dialecte::Rigol, "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4",
         false},
        // The SDS starts with its headers on (CHDR SHORT), *IDN? included.
        {"SDS1202X-E", Dialecte::Siglent,
         "Siglent Technologies,SDS1202X-E,SDSMMEBX000001,"
         "8.2.6.1.37R9",
         true},
        {"DSOX1102G", Dialecte::Keysight,
         "KEYSIGHT TECHNOLOGIES,DSO-X 1102G,CN00000001,"
         "02.12.2021071625",
         false},
    };
    for (const Forme& f : formes) {
        if (modele.trimmed().compare(QLatin1String(f.modele), Qt::CaseInsensitive) != 0) continue;
        dialecte_ = f.dialecte;
        modele_ = QLatin1String(f.modele);
        identite_ = QLatin1String(f.identite);
        etat_.clear();
        ReglagesParDefaut();
        entetes_ = f.entetes;
        pannes_.clear();
        return;
    }
    throw Erreur(QStringLiteral("Modèle simulé inconnu : %1 (%2).")
                     .arg(modele.trimmed(), ModelesSimules().join(QStringLiteral(", "))));
}

int TOscilloSimule::ReponsesEnAttente() const {
    return static_cast<int>(reponses_.size());
}

// ---------------------------------------------------------------------------
// Curve and preamble

double TOscilloSimule::XIncr() const {
    return secondesDiv_ / PointsParDivision;
}

double TOscilloSimule::YMult(int voie) const {
    return VoieNo(voie).voltsDiv / NiveauxParDivision;
}

double TOscilloSimule::YOff(int voie) const {
    return VoieNo(voie).position * NiveauxParDivision;
}

double TOscilloSimule::DecalageBalayage() const {
    if (!tempsReel_.actif || sequenceUnique_ || secondesDiv_ < 0.1) return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origine_).count();
}

void TOscilloSimule::SignalChange() {
    if (tempsReel_.actif)
        signalStable_ = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(tempsReel_.stabilisationMs);
}

double TOscilloSimule::TempsEchantillon(int i) const {
    return (i - declenchement_) * XIncr();
}

double TOscilloSimule::Tension(int voie, double t) const {
    VoieNo(voie);
    return signal_.Valeur(voie, t);
}

std::vector<int> TOscilloSimule::Acquisition(int voie) {
    const double ymult = YMult(voie);
    const double yoff = YOff(voie);
    std::normal_distribution<double> bruit(0.0, bruit_ > 0 ? bruit_ : 1.0);
    std::vector<int> niveaux(NbrePoints);
    const double decalage = DecalageBalayage();
    for (int i = 0; i < NbrePoints; ++i) {
        double v = Affichee(voie, TempsEchantillon(i) + decalage);
        if (bruit_ > 0) v += bruit(alea_);
        double n = std::round(v / ymult + yoff);
        // Extreme generator or circuit settings (a cut-off of 1E-320 Hz) can
        // leave the model without a value: the digitizer still gives a level.
        if (std::isnan(n)) n = 0.0;
        niveaux[static_cast<size_t>(i)] = static_cast<int>(std::clamp(n, -128.0, 127.0));
    }
    return niveaux;
}

QString TOscilloSimule::Courbe(int voie) {
    const std::vector<int> niveaux = Acquisition(voie);
    const int premier = std::min(debut_, fin_) - 1;
    const int dernier = std::max(debut_, fin_) - 1;
    if (codage_ == QLatin1String("ASCII")) {
        // Levels of at most four characters ("-128") and their commas,
        // written in place.
        QString texte((dernier - premier + 1) * 5, Qt::Uninitialized);
        char16_t* debut = reinterpret_cast<char16_t*>(texte.data());
        char16_t* o = debut;
        for (int i = premier; i <= dernier; ++i) {
            if (i > premier) *o++ = u',';
            int n = niveaux[static_cast<size_t>(i)];
            if (n < 0) {
                *o++ = u'-';
                n = -n;
            }
            char16_t chiffres[12];
            int k = 0;
            do {
                chiffres[k++] = static_cast<char16_t>(u'0' + n % 10);
                n /= 10;
            } while (n > 0);
            while (k > 0)
                *o++ = chiffres[--k];
        }
        texte.truncate(o - debut);
        return texte;
    }
    // Binary encodings: an IEEE 488.2 definite-length block of one byte a
    // point, each byte carried as one Latin-1 character.
    const QString nombre = QString::number(dernier - premier + 1);
    QString bloc = QLatin1Char('#') + QString::number(nombre.size()) + nombre;
    for (int i = premier; i <= dernier; ++i) {
        const int n = niveaux[static_cast<size_t>(i)];
        const int octet = formatBinaire_ == QLatin1String("RP") ? n + 128 : (n & 0xFF);
        bloc += QChar(static_cast<char16_t>(octet));
    }
    return bloc;
}

QString TOscilloSimule::Description(int voie) const {
    return QStringLiteral("\"Ch%1, DC coupling, %2 V/div, %3 s/div, %4 points, Sample mode\"")
        .arg(voie)
        .arg(Nr3(VoieNo(voie).voltsDiv), Nr3(secondesDiv_))
        .arg(NbrePoints);
}

QString TOscilloSimule::Preambule(int voie, bool complet) const {
    const int premier = std::min(debut_, fin_) - 1;
    const int nombre = std::max(debut_, fin_) - premier;
    const bool ascii = codage_ == QLatin1String("ASCII");
    struct Item {
        const char* modele;
        QString valeur;
    };
    std::vector<Item> items;
    if (complet) {
        items = {{"BYT_Nr", QStringLiteral("1")},
                 {"BIT_Nr", QStringLiteral("8")},
                 {"ENCdg", ascii ? QStringLiteral("ASC") : QStringLiteral("BIN")},
                 {"BN_Fmt", formatBinaire_},
                 {"BYT_Or", ordreOctets_},
                 {"NR_Pt", QString::number(nombre)}};
    }
    const std::vector<Item> voieItems = {
        {"WFId", Description(voie)},
        {"PT_Fmt", QStringLiteral("Y")},
        {"XINcr", Nr3(XIncr())},
        {"PT_Off", QStringLiteral("0")},
        {"XZEro", Nr3((premier - declenchement_) * XIncr())},
        {"XUNit", QStringLiteral("\"s\"")},
        {"YMUlt", Nr3(YMult(voie))},
        {"YZEro", Nr3(0.0)},
        {"YOFf", Nr3(YOff(voie))},
        {"YUNit", QStringLiteral("\"Volts\"")},
    };
    items.insert(items.end(), voieItems.begin(), voieItems.end());
    if (!complet) items.push_back({"NR_Pt", QString::number(nombre)});

    QStringList textes;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!entetes_) {
            textes << items[i].valeur;
            continue;
        }
        QString entete = NomNoeud(QLatin1String(items[i].modele), verbeux_, 0);
        if (i == 0) {
            QString prefixe = QLatin1Char(':') + NomNoeud(QStringLiteral("WFMPre"), verbeux_, 0);
            if (!complet)
                prefixe += QLatin1Char(':') + NomNoeud(QStringLiteral("CH<n>"), verbeux_, voie);
            entete = prefixe + QLatin1Char(':') + entete;
        }
        textes << entete + QLatin1Char(' ') + items[i].valeur;
    }
    return textes.join(QLatin1Char(';'));
}

// ---------------------------------------------------------------------------
// Measurements

double TOscilloSimule::Mesure(int voie, const QString& type) const {
    if (!VoieNo(voie).affichee) return PasDeMesure;
    const double ymult = YMult(voie);
    const double yoff = YOff(voie);
    const double bas = (-128.0 - yoff) * ymult;
    const double haut = (127.0 - yoff) * ymult;
    auto signal = [&](double t) { return std::clamp(Affichee(voie, t), bas, haut); };

    // Over the record.
    double somme = 0.0;
    double somme2 = 0.0;
    double mini = std::numeric_limits<double>::infinity();
    double maxi = -mini;
    for (int i = 0; i < NbrePoints; ++i) {
        const double x = signal(TempsEchantillon(i));
        somme += x;
        somme2 += x * x;
        mini = std::min(mini, x);
        maxi = std::max(maxi, x);
    }
    if (EstType(type, "MEAN")) return somme / NbrePoints;
    if (EstType(type, "RMS")) return std::sqrt(somme2 / NbrePoints);
    if (EstType(type, "MINImum")) return mini;
    if (EstType(type, "MAXImum")) return maxi;
    if (EstType(type, "PK2pk")) return maxi - mini;

    // Over one period: the scope needs a signal and a whole cycle in the record.
    const double f = signal_.generateur.frequence;
    const double T = 1.0 / f;
    const double xinc = XIncr();
    if (maxi - mini < 2.0 * ymult || f * NbrePoints * xinc < 1.0) return PasDeMesure;
    constexpr long M = 8192; // points of the fine grid over one period
    std::vector<double> p(M);
    double sommeP = 0.0;
    double somme2P = 0.0;
    for (long k = 0; k < M; ++k) {
        p[static_cast<size_t>(k)] = signal(static_cast<double>(k) * T / M);
        sommeP += p[static_cast<size_t>(k)];
        somme2P += p[static_cast<size_t>(k)] * p[static_cast<size_t>(k)];
    }
    if (EstType(type, "CMEan")) return sommeP / M;
    if (EstType(type, "CRMs")) return std::sqrt(somme2P / M);

    // Timing: at least two samples a period.
    if (f * xinc > 0.5) return PasDeMesure;
    if (EstType(type, "FREQuency")) return f;
    if (EstType(type, "PERIod")) return T;

    const auto [itBas, itHaut] = std::minmax_element(p.begin(), p.end());
    const double lo = *itBas;
    const double hi = *itHaut;
    const double n10 = lo + 0.1 * (hi - lo);
    const double n50 = lo + 0.5 * (hi - lo);
    const double n90 = lo + 0.9 * (hi - lo);
    auto at = [&](long k) { return p[static_cast<size_t>(((k % M) + M) % M)]; };
    // Time of the crossing of level n between grid points k and k + 1.
    auto croise = [&](long k, double n) {
        const double a = at(k);
        const double b = at(k + 1);
        return (static_cast<double>(k) + (n - a) / (b - a)) * T / M;
    };
    long montant = -1;
    long descendant = -1;
    for (long k = 0; k < M; ++k) {
        if (montant < 0 && at(k) < n50 && at(k + 1) >= n50) montant = k;
        if (descendant < 0 && at(k) >= n50 && at(k + 1) < n50) descendant = k;
    }
    if (montant < 0 || descendant < 0) return PasDeMesure;

    if (EstType(type, "RISe")) {
        long j = montant;
        while (at(j) >= n10 && j > montant - M)
            --j;
        long m = montant;
        while (at(m + 1) < n90 && m < montant + M)
            ++m;
        const double duree = croise(m, n90) - croise(j, n10);
        return duree < xinc ? PasDeMesure : duree;
    }
    if (EstType(type, "FALL")) {
        long j = descendant;
        while (at(j) < n90 && j > descendant - M)
            --j;
        long m = descendant;
        while (at(m + 1) > n10 && m < descendant + M)
            ++m;
        const double duree = croise(m, n10) - croise(j, n90);
        return duree < xinc ? PasDeMesure : duree;
    }
    // The first fall after the rise.
    long m = montant + 1;
    while (!(at(m) >= n50 && at(m + 1) < n50) && m < montant + M)
        ++m;
    const double positive = croise(m, n50) - croise(montant, n50);
    if (EstType(type, "PWIdth")) return positive;
    if (EstType(type, "NWIdth")) return T - positive;
    return PasDeMesure;
}

// ---------------------------------------------------------------------------
// Settings

TOscilloSimule::Voie& TOscilloSimule::VoieNo(int voie) {
    Verifie(voie == 1 || voie == 2,
            QStringLiteral("Voie %1 inexistante : 1 ou 2 attendu").arg(voie));
    return voies_[voie - 1];
}

const TOscilloSimule::Voie& TOscilloSimule::VoieNo(int voie) const {
    Verifie(voie == 1 || voie == 2,
            QStringLiteral("Voie %1 inexistante : 1 ou 2 attendu").arg(voie));
    return voies_[voie - 1];
}

void TOscilloSimule::SetForme(TFormeOnde forme) {
    Verifie(forme == foSinus || forme == foCarre || forme == foTriangle,
            QStringLiteral("Forme d'onde inconnue"));
    signal_.generateur.forme = forme;
}
TFormeOnde TOscilloSimule::Forme() const {
    return signal_.generateur.forme;
}

void TOscilloSimule::SetFrequence(double hz) {
    Verifie(std::isfinite(hz) && hz > 0 && hz <= 1e9,
            QStringLiteral("Fréquence du générateur invalide : entre 0 et 1 GHz"));
    signal_.generateur.frequence = hz;
    SignalChange();
}
double TOscilloSimule::Frequence() const {
    return signal_.generateur.frequence;
}

void TOscilloSimule::SetAmplitude(double voltsCrete) {
    Verifie(std::isfinite(voltsCrete) && voltsCrete >= 0 && voltsCrete <= 1000,
            QStringLiteral("Amplitude du générateur invalide : entre 0 et 1000 V"));
    signal_.generateur.amplitude = voltsCrete;
    SignalChange();
}
double TOscilloSimule::Amplitude() const {
    return signal_.generateur.amplitude;
}

void TOscilloSimule::SetDecalage(double volts) {
    Verifie(std::isfinite(volts) && std::fabs(volts) <= 1000,
            QStringLiteral("Décalage du générateur invalide : entre -1000 et 1000 V"));
    signal_.generateur.decalage = volts;
    SignalChange();
}
double TOscilloSimule::Decalage() const {
    return signal_.generateur.decalage;
}

void TOscilloSimule::SetCircuit(TCircuit circuit) {
    Verifie(circuit == crPasseBas || circuit == crPasseHaut || circuit == crDirect ||
                circuit == crPasseBande || circuit == crEchelleRC,
            QStringLiteral("Circuit inconnu"));
    signal_.circuit = circuit;
}
TCircuit TOscilloSimule::Circuit() const {
    return signal_.circuit;
}

void TOscilloSimule::SetCoupure(double hz) {
    Verifie(std::isfinite(hz) && hz > 0 && hz <= 1e9,
            QStringLiteral("Fréquence de coupure invalide : entre 0 et 1 GHz"));
    signal_.coupure = hz;
}
double TOscilloSimule::Coupure() const {
    return signal_.coupure;
}

void TOscilloSimule::SetQualite(double q) {
    Verifie(std::isfinite(q) && q >= 0.01 && q <= 1000,
            QStringLiteral("Facteur de qualité invalide : entre 0,01 et 1000"));
    signal_.qualite = q;
}
double TOscilloSimule::Qualite() const {
    return signal_.qualite;
}

std::complex<double> TOscilloSimule::Transmittance(double hz) const {
    return signal_.Transmittance(hz);
}

void TOscilloSimule::SetBruit(double ecartType, std::uint32_t graine) {
    Verifie(std::isfinite(ecartType) && ecartType >= 0,
            QStringLiteral("Bruit invalide : écart type positif ou nul attendu"));
    bruit_ = ecartType;
    alea_.seed(graine);
}
double TOscilloSimule::Bruit() const {
    return bruit_;
}

void TOscilloSimule::SetVoieAffichee(int voie, bool affichee) {
    VoieNo(voie).affichee = affichee;
}
bool TOscilloSimule::VoieAffichee(int voie) const {
    return VoieNo(voie).affichee;
}

void TOscilloSimule::SetVoltsParDivision(int voie, double volts) {
    Verifie(std::isfinite(volts) && volts > 0,
            QStringLiteral("Sensibilité invalide : nombre de volts par division positif attendu"));
    VoieNo(voie).voltsDiv = EchelleAdmise(volts);
}
double TOscilloSimule::VoltsParDivision(int voie) const {
    return VoieNo(voie).voltsDiv;
}

void TOscilloSimule::SetPositionVerticale(int voie, double divisions) {
    Verifie(std::isfinite(divisions), QStringLiteral("Position verticale invalide"));
    FixePosition(voie, divisions);
}
double TOscilloSimule::PositionVerticale(int voie) const {
    return VoieNo(voie).position;
}

void TOscilloSimule::SetSecondesParDivision(double secondes) {
    Verifie(std::isfinite(secondes) && secondes > 0,
            QStringLiteral("Base de temps invalide : durée par division positive attendue"));
    secondesDiv_ = SecondesParDivisionProche(secondes);
}
double TOscilloSimule::SecondesParDivision() const {
    return secondesDiv_;
}

void TOscilloSimule::SetPointDeclenchement(int point) {
    Verifie(point >= 0 && point < NbrePoints,
            QStringLiteral("Point de déclenchement invalide : entre 0 et %1").arg(NbrePoints - 1));
    declenchement_ = point;
}
int TOscilloSimule::PointDeclenchement() const {
    return declenchement_;
}

void TOscilloSimule::Autoreglage() {
    const double f = signal_.generateur.frequence;
    // Smallest time base that shows at least 2.5 periods on the 10 divisions.
    double choix = 50.0;
    for (const double s : SerieSecondesParDivision())
        if (f * 10.0 * s >= 2.5) {
            choix = s;
            break;
        }
    secondesDiv_ = choix;
    for (int voie = 1; voie <= 2; ++voie) {
        double crete = 0.0;
        for (int k = 0; k < 1000; ++k)
            crete = std::max(crete, std::fabs(signal_.Valeur(voie, k / (1000.0 * f))));
        Voie& v = VoieNo(voie);
        v.position = 0.0;
        if (crete <= 0.0) continue;
        double volts = 50.0;
        for (const double d : SerieVoltsParDivision())
            if (crete <= 4.0 * d) {
                volts = d;
                break;
            }
        v.voltsDiv = volts;
    }
}

void TOscilloSimule::SetIdentite(const QString& identite) {
    identite_ = identite;
}
QString TOscilloSimule::Identite() const {
    return identite_;
}
void TOscilloSimule::SetEntetes(bool avec) {
    entetes_ = avec;
}
bool TOscilloSimule::Entetes() const {
    return entetes_;
}
void TOscilloSimule::SetAffichageXY(bool xy) {
    xy_ = xy;
}
bool TOscilloSimule::AffichageXY() const {
    return xy_;
}

// ---------------------------------------------------------------------------
// Faults

void TOscilloSimule::AjoutePanne(const TPanne& panne) {
    Verifie(panne.type >= tpReponseRetenue && panne.type <= tpDelai,
            QStringLiteral("Type de panne inconnu"));
    Verifie(panne.voie >= 0 && panne.voie <= 2,
            QStringLiteral("Voie de panne invalide : 0, 1 ou 2 attendu"));
    Verifie(panne.fois >= 0, QStringLiteral("Nombre de pannes invalide"));
    Verifie(panne.delaiMs >= 0, QStringLiteral("Délai de panne invalide"));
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
                QStringLiteral("Commande inconnue pour la panne : %1").arg(panne.commande));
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
