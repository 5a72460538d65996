#include "sim/generateursimule.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "sim/oscillosimule.h"
#include "sim/scpi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

const QString IdentiteParDefaut = QStringLiteral("ONDAXIS,GBF-SIM,G000001,1.0");

// Past this many characters of results, the queries after in the message
// are not answered; past this many errors, the oldest stay and the new
// ones are lost, as in a generator's bounded error queue.
constexpr qsizetype ReponseMaxi = 1 << 20;
constexpr size_t ErreursMaxi = 32;

// Output impedance of the generator, in ohms.
constexpr double ImpedanceSortie = 50.0;

enum TCommande {
    cFrequence,
    cForme,
    cAmplitude,
    cDecalage,
    cUnite,
    cCharge,
    cSortie,
    cErreur,
    cInconnue
};

bool Correspond(const QStringList& noeuds, std::initializer_list<const char*> modeles) {
    if (noeuds.size() != static_cast<qsizetype>(modeles.size())) return false;
    qsizetype i = 0;
    for (const char* m : modeles)
        if (!NoeudCorrespond(noeuds[i++], QString::fromLatin1(m))) return false;
    return true;
}

TCommande Trouve(QStringList noeuds) {
    if (!noeuds.isEmpty() && NoeudCorrespond(noeuds.constFirst(), QStringLiteral("SOURce[1]")))
        noeuds.removeFirst();
    if (Correspond(noeuds, {"FREQuency"}) || Correspond(noeuds, {"FREQuency", "CW"}) ||
        Correspond(noeuds, {"FREQuency", "FIXed"}))
        return cFrequence;
    if (Correspond(noeuds, {"FUNCtion"}) || Correspond(noeuds, {"FUNCtion", "SHAPe"}))
        return cForme;
    if (!noeuds.isEmpty() && NoeudCorrespond(noeuds.constFirst(), QStringLiteral("VOLTage"))) {
        // VOLTage[:LEVel][:IMMediate][:AMPLitude|:OFFSet], VOLTage:UNIT.
        QStringList reste = noeuds.mid(1);
        if (Correspond(reste, {"UNIT"})) return cUnite;
        if (!reste.isEmpty() && NoeudCorrespond(reste.constFirst(), QStringLiteral("LEVel")))
            reste.removeFirst();
        if (!reste.isEmpty() && NoeudCorrespond(reste.constFirst(), QStringLiteral("IMMediate")))
            reste.removeFirst();
        if (reste.isEmpty() || Correspond(reste, {"AMPLitude"})) return cAmplitude;
        if (Correspond(reste, {"OFFSet"})) return cDecalage;
        return cInconnue;
    }
    if (Correspond(noeuds, {"OUTPut[1]", "LOAD"}) || Correspond(noeuds, {"OUTPut[1]", "IMPedance"}))
        return cCharge;
    if (Correspond(noeuds, {"OUTPut[1]"}) || Correspond(noeuds, {"OUTPut[1]", "STATe"}))
        return cSortie;
    if (Correspond(noeuds, {"SYSTem", "ERRor"}) || Correspond(noeuds, {"SYSTem", "ERRor", "NEXT"}))
        return cErreur;
    return cInconnue;
}

std::optional<double> Reel(const QString& texte) {
    try {
        const double x = ConvertitNombre(texte, QLatin1Char('.'));
        if (std::isfinite(x)) return x;
    } catch (const EConvertError&) {
    }
    return std::nullopt;
}

std::optional<bool> Booleen(const QString& texte) {
    const QString t = texte.trimmed().toUpper();
    if (t == QLatin1String("ON") || t == QLatin1String("1")) return true;
    if (t == QLatin1String("OFF") || t == QLatin1String("0")) return false;
    return std::nullopt;
}

} // namespace

TGenerateurSimule::TGenerateurSimule(TOscilloSimule& oscillo, QObject* parent)
    : QObject(parent), oscillo_(oscillo), identite_(IdentiteParDefaut) {
    minuterie_.setSingleShot(true);
    connect(&minuterie_, &QTimer::timeout, this, [this] {
        const Etat avant = etat();
        oscillo_.SetFrequence(frequenceAttente_);
        if (!(etat() == avant)) emit reglageChange();
    });
}

TGenerateurSimule::Etat TGenerateurSimule::etat() const {
    return {Frequence(), AmplitudeCrete(), Decalage(), static_cast<int>(oscillo_.Forme()), sortie_};
}

double TGenerateurSimule::facteurCharge() const {
    return std::isfinite(charge_) ? (charge_ + ImpedanceSortie) / charge_ : 1.0;
}

double TGenerateurSimule::facteurUnite() const {
    if (!efficace_) return 1.0;
    // Peak-to-peak over rms: 2 sqrt(2) for a sine, 2 for a square,
    // 2 sqrt(3) for a triangle.
    switch (oscillo_.Forme()) {
    case foCarre:
        return 2.0;
    case foTriangle:
        return 2.0 * std::sqrt(3.0);
    default:
        return 2.0 * std::sqrt(2.0);
    }
}

double TGenerateurSimule::Frequence() const {
    return oscillo_.Frequence();
}

double TGenerateurSimule::AmplitudeCrete() const {
    return (sortie_ ? oscillo_.Amplitude() : amplitudeAttente_) / facteurCharge();
}

double TGenerateurSimule::Decalage() const {
    return (sortie_ ? oscillo_.Decalage() : decalageAttente_) / facteurCharge();
}

void TGenerateurSimule::SetPanne(TPanneGenerateur panne, int delaiMs) {
    panne_ = panne;
    delaiPanneMs_ = std::max(delaiMs, 0);
}

void TGenerateurSimule::fixeFrequence(double hz) {
    if (panne_ == pgRetard && delaiPanneMs_ > 0) {
        // Checked now, applied later: a value that the scope's generator
        // refuses (0 to 1 GHz) is refused at once.
        if (!(std::isfinite(hz) && hz > 0 && hz <= 1e9))
            throw Erreur(QStringLiteral("Fréquence du générateur invalide"));
        frequenceAttente_ = hz;
        minuterie_.start(delaiPanneMs_);
        return;
    }
    oscillo_.SetFrequence(panne_ == pgEcart ? hz * EcartGenerateur : hz);
}

void TGenerateurSimule::erreur(int code, const char* texte) {
    if (erreurs_.size() < ErreursMaxi)
        erreurs_.push_back(QStringLiteral("%1,\"%2\"").arg(code).arg(QLatin1String(texte)));
}

void CommuteSortieSimulee(TOscilloSimule& oscillo, bool sortie, bool& etat, double& amplitude,
                          double& decalage) {
    if (sortie == etat) return;
    if (sortie) {
        oscillo.SetAmplitude(amplitude);
        oscillo.SetDecalage(decalage);
    } else {
        amplitude = oscillo.Amplitude();
        decalage = oscillo.Decalage();
        oscillo.SetAmplitude(0.0);
        oscillo.SetDecalage(0.0);
    }
    etat = sortie;
}

void TGenerateurSimule::appliqueSortie(bool sortie) {
    CommuteSortieSimulee(oscillo_, sortie, sortie_, amplitudeAttente_, decalageAttente_);
}

void TGenerateurSimule::Ecrit(const QString& message) {
    const Etat avant = etat();
    QStringList resultats;
    qsizetype taille = 0;
    QStringList chemin; // path left by the previous command of the message
    // Whether the message's only query is *IDN? (a garbling generator
    // still tells who it is).
    bool identiteSeule = true;
    for (const QString& morceau : DecoupeHorsGuillemets(message, QLatin1Char(';'))) {
        if (taille > ReponseMaxi) break;
        const QString texte = morceau.trimmed();
        if (texte.isEmpty()) continue;
        qsizetype fin = 0;
        while (fin < texte.size() && !texte[fin].isSpace())
            ++fin;
        QString entete = texte.left(fin);
        const QString argument = texte.mid(fin).trimmed();
        const bool requete = entete.endsWith(QLatin1Char('?'));
        if (requete) entete.chop(1);
        const qsizetype avantCommande = resultats.size();

        if (entete.startsWith(QLatin1Char('*'))) {
            const QString c = entete.toUpper();
            if (requete && c != QLatin1String("*IDN")) identiteSeule = false;
            if (c == QLatin1String("*IDN") && requete) {
                resultats << identite_;
            } else if (c == QLatin1String("*OPC")) {
                if (requete)
                    resultats << (panne_ == pgOpcZero ? QStringLiteral("0") : QStringLiteral("1"));
            } else if (c == QLatin1String("*RST") && !requete) {
                appliqueSortie(false);
                minuterie_.stop();
                oscillo_.SetForme(foSinus);
                oscillo_.SetFrequence(1000.0);
                charge_ = ImpedanceSortie;
                efficace_ = false;
                // 2 Vpp into 50 ohms: 2 V peak open-circuit, the signal
                // the scope starts with.
                amplitudeAttente_ = 2.0;
                decalageAttente_ = 0.0;
            } else if ((c == QLatin1String("*CLS") || c == QLatin1String("*WAI")) && !requete) {
                if (c == QLatin1String("*CLS")) erreurs_.clear();
            } else {
                erreur(-113, "Undefined header");
            }
            for (qsizetype i = avantCommande; i < resultats.size(); ++i)
                taille += resultats[i].size();
            continue;
        }

        const bool absolu = entete.startsWith(QLatin1Char(':'));
        if (absolu) entete.remove(0, 1);
        QStringList noeuds = entete.split(QLatin1Char(':'));
        TCommande commande = cInconnue;
        if (!absolu && !chemin.isEmpty()) {
            commande = Trouve(chemin + noeuds);
            if (commande != cInconnue) noeuds = chemin + noeuds;
        }
        if (commande == cInconnue) commande = Trouve(noeuds);
        if (commande == cInconnue) {
            erreur(-113, "Undefined header");
            continue;
        }
        chemin = noeuds.mid(0, noeuds.size() - 1);
        if (requete) identiteSeule = false;
        if (requete) {
            switch (commande) {
            case cFrequence:
                resultats << Nr3(Frequence(), 12);
                break;
            case cForme: {
                const TFormeOnde f = oscillo_.Forme();
                resultats << (f == foCarre      ? QStringLiteral("SQU")
                              : f == foTriangle ? QStringLiteral("TRI")
                                                : QStringLiteral("SIN"));
                break;
            }
            case cAmplitude:
                resultats << Nr3(2.0 * AmplitudeCrete() / facteurUnite(), 12);
                break;
            case cDecalage:
                resultats << Nr3(Decalage(), 12);
                break;
            case cUnite:
                resultats << (efficace_ ? QStringLiteral("VRMS") : QStringLiteral("VPP"));
                break;
            case cCharge:
                resultats << Nr3(charge_, 12); // 9.9E37 at high impedance
                break;
            case cSortie:
                resultats << (sortie_ ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            case cErreur:
                if (erreurs_.empty()) {
                    resultats << QStringLiteral("0,\"No error\"");
                } else {
                    resultats << erreurs_.front();
                    erreurs_.pop_front();
                }
                break;
            case cInconnue:
                break;
            }
            taille += resultats.constLast().size();
            continue;
        }
        // Set commands: a value that does not read or is out of range
        // changes nothing.
        try {
            switch (commande) {
            case cFrequence: {
                const auto x = Reel(argument);
                if (!x) {
                    erreur(-104, "Data type error");
                    break;
                }
                if (panne_ == pgErreur) {
                    erreur(-222, "Data out of range");
                    break;
                }
                fixeFrequence(*x);
                break;
            }
            case cForme: {
                const QString f = argument.trimmed();
                if (NoeudCorrespond(f, QStringLiteral("SINusoid")))
                    oscillo_.SetForme(foSinus);
                else if (NoeudCorrespond(f, QStringLiteral("SQUare")))
                    oscillo_.SetForme(foCarre);
                else if (NoeudCorrespond(f, QStringLiteral("TRIangle")) ||
                         NoeudCorrespond(f, QStringLiteral("RAMP")))
                    oscillo_.SetForme(foTriangle);
                else
                    erreur(-224, "Illegal parameter value");
                break;
            }
            case cAmplitude: {
                const auto x = Reel(argument);
                if (!x) {
                    erreur(-104, "Data type error");
                } else if (*x < 0 || *x > 2000) {
                    erreur(-222, "Data out of range");
                } else {
                    const double crete = *x * facteurUnite() / 2 * facteurCharge();
                    if (sortie_)
                        oscillo_.SetAmplitude(crete);
                    else
                        amplitudeAttente_ = crete;
                }
                break;
            }
            case cDecalage: {
                const auto x = Reel(argument);
                if (!x) {
                    erreur(-104, "Data type error");
                } else if (std::fabs(*x) > 1000) {
                    erreur(-222, "Data out of range");
                } else if (sortie_) {
                    oscillo_.SetDecalage(*x * facteurCharge());
                } else {
                    decalageAttente_ = *x * facteurCharge();
                }
                break;
            }
            case cUnite: {
                const QString u = argument.trimmed().toUpper();
                if (u == QLatin1String("VPP"))
                    efficace_ = false;
                else if (u == QLatin1String("VRMS"))
                    efficace_ = true;
                else
                    erreur(-224, "Illegal parameter value");
                break;
            }
            case cCharge: {
                const QString c = argument.trimmed();
                if (NoeudCorrespond(c, QStringLiteral("INFinity")) ||
                    NoeudCorrespond(c, QStringLiteral("MAXimum"))) {
                    charge_ = ChargeInfinie;
                } else if (NoeudCorrespond(c, QStringLiteral("DEFault"))) {
                    charge_ = ImpedanceSortie;
                } else if (const auto x = Reel(c); !x) {
                    erreur(-104, "Data type error");
                } else if (*x < 1 || *x > 10000) {
                    erreur(-222, "Data out of range");
                } else {
                    charge_ = *x;
                }
                break;
            }
            case cSortie:
                if (const auto b = Booleen(argument))
                    appliqueSortie(*b);
                else
                    erreur(-224, "Illegal parameter value");
                break;
            case cErreur:
            case cInconnue:
                erreur(-113, "Undefined header");
                break;
            }
        } catch (const Erreur&) {
            // The scope refused the value (frequency out of its range).
            erreur(-222, "Data out of range");
        }
    }
    if (!resultats.isEmpty() && !muet_) {
        QString reponse = resultats.join(QLatin1Char(';'));
        if (panne_ == pgCharabia && !identiteSeule) reponse = QLatin1String(CharabiaGenerateur);
        // A lagging frequency holds back the replies that follow it.
        const QDeadlineTimer quand(minuterie_.isActive() ? minuterie_.remainingTime() : 0);
        Repond(std::move(reponse), quand);
    }
    if (!(etat() == avant)) emit reglageChange();
}

