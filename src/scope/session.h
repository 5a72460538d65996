#pragma once
// The instrument queries and the waveform transfer of the main window,
// without widgets: every exchange goes through the control and is written
// to the debug log.

#include "data/voies.h"
#include "scope/choixfamille.h"
#include "scope/echange.h"
#include "scope/famillescope.h"
#include "scope/reponses.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TTvc;
class TJournal;

// The two channels the modes use, as the scope numbers them: CH1 and CH2
// unless the settings choose another pair of a four-channel scope.
struct TPaireVoies {
    int premiere = 1;
    int seconde = 2;
};

// "3,4" (or "3;4", "3 4"): two different channels from 1 to 4; none
// otherwise.
std::optional<TPaireVoies> LitPaireVoies(const QString& texte);

class TSessionInstrument : public TEchangeScope {
public:
    TSessionInstrument(TTvc& tvc, TJournal& journal);

    // The family that the exchanges speak; the TDS until another is set.
    const TFamilleScope& Famille() const { return *famille_; }
    // `identite`: the scope's reply to *IDN?, which a family may read to
    // tell its models apart.
    void FixeFamille(const TFamilleScope& famille, const QString& identite = {}) {
        famille_ = &famille.PourIdentite(identite);
        identite_ = identite;
    }
    // The identity of the scope as its family was set; empty when unknown.
    const QString& Identite() const override { return identite_; }
    // Asks *IDN? of the scope just opened and sets its family: the one
    // `imposee` names when given (the settings' key), else the one that
    // recognises the identity. Returns the identity, without the "*IDN "
    // header a scope whose headers are on gives it. Erreur when the scope
    // does not answer, when `imposee` names no family, or when no family
    // recognises the identity (MessageFamilleInconnue).
    QString Identifie(const QString& imposee = {});

    // The modes' channels 1 and 2 as the scope numbers them.
    const TPaireVoies& Paire() const { return paire_; }
    void FixePaire(const TPaireVoies& paire) { paire_ = paire; }
    int VoieScope(int voie) const { return voie == 2 ? paire_.seconde : voie == 1 ? paire_.premiere : voie; }

    // The session set-up of the family, sent when an acquisition mode is
    // entered (for the TDS: replies without headers, ASCII curves, points 1
    // to 2500). No reply is read; a failure of the control is passed on.
    void MiseEnPlace();

    // The exchanges (TEchangeScope), through the control and the log.
    QString GetString(const QString& commande) override;
    const QString& DerniereErreur() const override { return derniereErreur_; }
    double GetFloat(const QString& commande) override;
    void Envoie(const QString& commande) override;
    void EnvoieSansJournal(const QString& commande) override;
    QByteArray GetOctets(const QString& commande) override;

    // Channel `v` of the modes (1 or 2) is displayed.
    bool active(int v);
    // Volts per division of channel `v` of the modes, seconds per division;
    // NaN without a usable reply.
    double Sensibilite(int v);
    double BaseDeTemps();
    // One measurement of channel `v` of the modes; NaN when there is none.
    double Mesure(int v, const TMesureDemandee& m);
    // The same, checked (TFamilleScope::MesureVerifiee).
    double MesureVerifiee(int v, const TMesureDemandee& m);
    // Reads the displayed waveform of channel `aVoie` of the modes. A failure before the
    // conversion (source selection, preamble) is thrown as Erreur; a failure
    // during the conversion is logged and the read returns normally.
    // At most 5001 samples are stored: `nbrePoints` is the number announced
    // by the instrument, limited to 0..5001.
    void LitVoie(int aVoie, VecteurOsc& valeur, VecteurOsc& valeurT, double& mini, double& maxi,
                 int& nbrePoints, double& xInc);
    // The sweep's read of channel `aVoie` of the modes
    // (TFamilleScope::LitVoieBalayage), its preamble kept in `preambule`;
    // any failure is thrown as Erreur.
    void LitVoieBalayage(int aVoie, VecteurOsc& valeur, VecteurOsc& valeurT, TCourbeLue& courbe,
                         TPreambuleBalayage& preambule);

    TTvc& tvc() { return tvc_; }
    TJournal& journal() override { return journal_; }

private:
    TTvc& tvc_;
    TJournal& journal_;
    QString derniereErreur_;
    const TFamilleScope* famille_;
    QString identite_;
    TPaireVoies paire_;
};
