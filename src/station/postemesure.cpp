#include "station/postemesure.h"

#include "data/emplacement.h"
#include "instrument/session.h"
#include "instrument/tvc.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"

TPosteMesure::TPosteMesure(std::unique_ptr<TTvc> tvc, QObject* parent)
    : QObject(parent), tvc_(std::move(tvc)) {
    fichierDebug.FixeChemin(RepertoireDonnees + QStringLiteral("Ondaxis.txt"));
    if (tvc_) {
        sim_ = ActiveSimulateur(*tvc_);
        session_ = std::make_unique<TSessionInstrument>(*tvc_, fichierDebug);
    }
}

TPosteMesure::~TPosteMesure() = default;

void TPosteMesure::FixeIdentite(const QString& identite, bool present) {
    identiteScope_ = identite;
    oscilloPresent_ = present;
    if (present) nomScope_ = ExtraitNomScope(identite);
    emit identiteChangee();
}

void TPosteMesure::FixeMode(Tmode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    emit modeChange(mode);
}

bool TPosteMesure::SurSimulateur() const {
    return sim_ && oscilloPresent_ &&
           tvc_->Descriptor().startsWith(QStringLiteral("SIM"), Qt::CaseInsensitive);
}

void TPosteMesure::FixeFrequenceGenerateur(double frequence) {
    if (!sim_) return;
    sim_->SetFrequence(frequence);
    sim_->Autoreglage();
}

void TPosteMesure::FixeAmplitudeGenerateur(double amplitude) {
    if (!sim_) return;
    sim_->SetAmplitude(amplitude);
    sim_->Autoreglage();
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
