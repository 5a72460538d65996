#include "scope/session.h"

#include "data/erreurs.h"
#include "data/journal.h"
#include "data/tr.h"
#include "scope/choixfamille.h"
#include "transport/tvc.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

constexpr double nan() {
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace

TSessionInstrument::TSessionInstrument(TTvc& tvc, TJournal& journal)
    : tvc_(tvc), journal_(journal), famille_(&FamilleTDS()) {}

std::optional<TPaireVoies> LitPaireVoies(const QString& texte) {
    static const QRegularExpression forme(QStringLiteral("^\\s*([1-4])\\s*[,; ]\\s*([1-4])\\s*$"));
    const QRegularExpressionMatch m = forme.match(texte);
    if (!m.hasMatch()) return std::nullopt;
    const TPaireVoies p{m.captured(1).toInt(), m.captured(2).toInt()};
    if (p.premiere == p.seconde) return std::nullopt;
    return p;
}

QString TSessionInstrument::Identifie(const QString& imposee) {
    // Before the set-up, a scope may still have its headers on.
    const QString identite = IdentiteSansEntete(GetString(QStringLiteral("*IDN?")));
    if (identite.isEmpty())
        throw Erreur(derniereErreur_.isEmpty()
                         ? Ondaxis::tr("L'oscilloscope ne répond pas à *IDN?.")
                         : derniereErreur_);
    QString raison;
    const TFamilleScope* f = ChoixFamille(identite, imposee, &raison);
    if (!f) throw Erreur(raison);
    FixeFamille(*f, identite);
    return identite;
}

void TSessionInstrument::MiseEnPlace() {
    famille_->MiseEnPlace(*this);
}

QString TSessionInstrument::GetString(const QString& commande) {
    // One opening of the log for the query and its reply; the command line
    // is in the file before the command goes out.
    TJournal::Ouverture journal(journal_);
    journal.Ecrit({u"Command:#", commande, u"#"});
    QString reponse;
    derniereErreur_.clear();
    try {
        tvc_.WriteString(commande);
        reponse = tvc_.ReadString();
    } catch (const EFileError&) {
        throw;
    } catch (const std::exception& e) {
        // Any failure of the control (time-out, closed link, a helper
        // thread that could not start) is a query without reply.
        derniereErreur_ = QString::fromUtf8(e.what());
        journal.Ferme();
        return {};
    }
    journal.Ecrit({u"Réponse:#", reponse, u"#"});
    journal.Ferme();
    return reponse;
}

void TSessionInstrument::Envoie(const QString& commande) {
    journal_.Ecrit(QStringLiteral("Command:#") + commande + QChar('#'));
    tvc_.WriteString(commande);
}

void TSessionInstrument::EnvoieSansJournal(const QString& commande) {
    tvc_.WriteString(commande);
}

QByteArray TSessionInstrument::GetOctets(const QString& commande) {
    Envoie(commande);
    const QByteArray reponse = tvc_.ReadBytes();
    journal_.Ecrit(QStringLiteral("Réponse:#%1 octets#").arg(reponse.size()));
    return reponse;
}

double TSessionInstrument::GetFloat(const QString& commande) {
    const QString reponse = GetString(commande);
    if (reponse.isEmpty()) return nan();
    double v;
    try {
        v = LitNombrePoint(reponse);
    } catch (const EConvertError&) {
        return nan();
    }
    if (std::isnan(v) || std::fabs(v) > 1e37) return nan();
    return v;
}

bool TSessionInstrument::active(int v) {
    return famille_->Affichee(*this, VoieScope(v));
}

double TSessionInstrument::Sensibilite(int v) {
    return famille_->Sensibilite(*this, VoieScope(v));
}

double TSessionInstrument::BaseDeTemps() {
    return famille_->BaseDeTemps(*this);
}

double TSessionInstrument::Mesure(int v, const TMesureDemandee& m) {
    return famille_->Mesure(*this, VoieScope(v), m);
}

double TSessionInstrument::MesureVerifiee(int v, const TMesureDemandee& m) {
    return famille_->MesureVerifiee(*this, VoieScope(v), m);
}

void TSessionInstrument::LitVoieBalayage(int aVoie, VecteurOsc& valeur, VecteurOsc& valeurT,
                                         TCourbeLue& courbe, TPreambuleBalayage& preambule) {
    famille_->LitVoieBalayage(*this, VoieScope(aVoie), valeur, valeurT, courbe, preambule);
}

void TSessionInstrument::LitVoie(int aVoie, VecteurOsc& valeur, VecteurOsc& valeurT, double& mini,
                                 double& maxi, int& nbrePoints, double& xInc) {
    TCourbeLue c;
    c.nbrePoints = nbrePoints;
    c.xInc = xInc;
    // What the family found is given back whether the read ends or fails.
    const auto rend = [&] {
        mini = c.mini;
        maxi = c.maxi;
        nbrePoints = c.nbrePoints;
        xInc = c.xInc;
    };
    try {
        famille_->LitVoie(*this, VoieScope(aVoie), valeur, valeurT, c);
    } catch (...) {
        rend();
        throw;
    }
    rend();
}
