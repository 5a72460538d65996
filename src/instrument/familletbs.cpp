// The TBS family: placeholder until its dialect is written.
#include "instrument/famillescope.h"

#include <cmath>

namespace {

class TFamilleTBS final : public TFamilleScope {
public:
    QString Code() const override { return QStringLiteral("TBS"); }
    QString Nom() const override { return QStringLiteral("TBS"); }
    QString Fabricant() const override { return QStringLiteral("TBS"); }
    bool Reconnait(const QString&) const override { return false; }
    void MiseEnPlace(TSessionInstrument&) const override {}
    bool Affichee(TSessionInstrument&, int) const override { return false; }
    double Sensibilite(TSessionInstrument&, int) const override { return NAN; }
    double BaseDeTemps(TSessionInstrument&) const override { return NAN; }
    void LitVoie(TSessionInstrument&, int, VecteurOsc&, VecteurOsc&, TCourbeLue&) const override {}
    double Mesure(TSessionInstrument&, int, const TMesureDemandee&) const override { return NAN; }
    QString CommandeBaseDeTemps(double) const override { return {}; }
    QString CommandeSensibilite(int, double) const override { return {}; }
    QString RequetePosition(int) const override { return {}; }
    QString CommandePosition(int, double) const override { return {}; }
    QString RequeteDeclenchement() const override { return {}; }
    QString CommandeDeclenchement(const QString&) const override { return {}; }
    QString CommandeDeclenchementVoie(int) const override { return {}; }
    QStringList CommandesSequenceUnique() const override { return {}; }
    QString CommandeAcquisition() const override { return {}; }
    QString RequeteEtatAcquisition() const override { return {}; }
    bool AcquisitionAchevee(const QString&) const override { return true; }
    QStringList CommandesMarcheLibre() const override { return {}; }
};

} // namespace

const TFamilleScope& FamilleTBS() {
    static const TFamilleTBS famille;
    return famille;
}
