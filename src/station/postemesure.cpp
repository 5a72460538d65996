#include "station/postemesure.h"

#include "data/emplacement.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "sim/generateursimule.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"

struct TPosteMesure::TSims {
    TSimulateurs s;
};

TPosteMesure::TPosteMesure(std::unique_ptr<TTvc> tvc, QObject* parent)
    : QObject(parent), tvc_(std::move(tvc)), sims_(std::make_unique<TSims>()) {
    fichierDebug.FixeChemin(RepertoireDonnees + QStringLiteral("Ondaxis.txt"));
    if (tvc_) {
        sims_->s = ActiveSimulateurs(*tvc_);
        if (sims_->s.generateur)
            connect(sims_->s.generateur.get(), &TGenerateurSimule::reglageChange, this,
                    &TPosteMesure::generateurChange);
        session_ = std::make_unique<TSessionInstrument>(*tvc_, fichierDebug);
    }
}

TPosteMesure::~TPosteMesure() = default;

TOscilloSimule* TPosteMesure::Simulateur() const {
    return sims_->s.oscillo.get();
}

TGenerateurSimule* TPosteMesure::GenerateurSimule() const {
    return sims_->s.generateur.get();
}

std::unique_ptr<TTvc> TPosteMesure::NouveauControle() const {
    auto t = std::make_unique<TTvc>(tvc_ ? tvc_->config() : TConfigControle{});
    if (sims_->s) EnregistreSimulateurs(*t, sims_->s);
    return t;
}

void TPosteMesure::FixeIdentite(const QString& identite, bool present, const QString& raison) {
    identiteScope_ = identite;
    oscilloPresent_ = present;
    raison_ = present ? QString() : raison;
    if (present) nomScope_ = session_ ? session_->Famille().Modele(identite)
                                      : ExtraitNomScope(identite);
    emit identiteChangee();
}

QString TPosteMesure::TexteIdentite() const {
    if (oscilloPresent_ && session_ && &session_->Famille() != &FamilleTDS())
        return session_->Famille().Nom() + QStringLiteral(" : ") + identiteScope_;
    if (!oscilloPresent_ && !identiteScope_.trimmed().isEmpty()) {
        if (!raison_.isEmpty()) return raison_;
        if (!FamillePourIdentite(identiteScope_)) return MessageFamilleInconnue(identiteScope_);
    }
    return identiteScope_;
}

void TPosteMesure::FixeMode(Tmode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    emit modeChange(mode);
}

bool TPosteMesure::SurSimulateur() const {
    return Simulateur() && oscilloPresent_ &&
           tvc_->Descriptor().startsWith(QStringLiteral("SIM"), Qt::CaseInsensitive);
}

void TPosteMesure::FixeFrequenceGenerateur(double frequence) {
    TOscilloSimule* sim = Simulateur();
    if (!sim) return;
    sim->SetFrequence(frequence);
    sim->Autoreglage();
}

void TPosteMesure::FixeAmplitudeGenerateur(double amplitude) {
    TOscilloSimule* sim = Simulateur();
    if (!sim) return;
    sim->SetAmplitude(amplitude);
    sim->Autoreglage();
}

QString TPosteMesure::GetString(const QString& commande) {
    return session_->GetString(commande);
}

double TPosteMesure::GetFloat(const QString& commande) {
    return session_->GetFloat(commande);
}

bool TPosteMesure::active(indiceVoie v) {
    return session_->active(v);
}

void TPosteMesure::LitVoie(indiceVoie aVoie, VecteurOsc& valeur, VecteurOsc& valeurT, double& mini,
                           double& maxi, int& nbrePoints, double& xInc) {
    session_->LitVoie(aVoie, valeur, valeurT, mini, maxi, nbrePoints, xInc);
}
