#include "dialogs/voiephasedlg.h"

#include "data/nombres.h"
#include "data/tr.h"
#include "data/voies.h"
#include "display/graphe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

TVoiePhaseDlg* VoiePhaseDlg = nullptr;

namespace {

constexpr double Pi = 3.14159265358979323846;

// The quarter turn indexed by the unit: radians, degrees.
constexpr double QuartDeTourUnite[2] = {1.57, 90};

} // namespace

TVoiePhaseDlg::TVoiePhaseDlg(Tgraphe& graphe, QWidget* parent)
    : TVoieAxeDlg(graphe, 2, "VoiePhaseDlg", Ondaxis::tr("Configuration de la phase"), parent) {
    VoiePhaseDlg = this;

    DegreRG = Groupe(Ondaxis::tr("Phase"), "DegreRG", this);
    RadianBtn = new QRadioButton(Ondaxis::tr("en radian"), DegreRG);
    RadianBtn->setObjectName(QStringLiteral("RadianBtn"));
    DegreBtn = new QRadioButton(Ondaxis::tr("en degré"), DegreRG);
    DegreBtn->setObjectName(QStringLiteral("DegreBtn"));
    unite_ = new QButtonGroup(DegreRG);
    unite_->addButton(RadianBtn, 0);
    unite_->addButton(DegreBtn, 1);
    auto* items = new QVBoxLayout(DegreRG);
    items->addWidget(RadianBtn);
    items->addWidget(DegreBtn);

    CouleurPhase = CreeCouleur("CouleurPhase");

    GroupBoxEchelle = Groupe(Ondaxis::tr("Echelle"), "GroupBoxEchelle", this);
    GroupBoxMaxi = CreeBorne(true, Ondaxis::tr("Maxi"), "GroupBoxMaxi", EditPhaseMax,
                             "EditPhaseMax", MaxiSpinPhase, "MaxiSpinPhase", GroupBoxEchelle);
    GroupBoxMini = CreeBorne(false, Ondaxis::tr("Mini"), "GroupBoxMini", EditPhaseMin,
                             "EditPhaseMin", MiniSpinPhase, "MiniSpinPhase", GroupBoxEchelle);
    auto* echelle = new QVBoxLayout(GroupBoxEchelle);
    echelle->addWidget(GroupBoxMaxi);
    echelle->addWidget(GroupBoxMini);

    AvecPhaseCB = new QCheckBox(Ondaxis::tr("Lecture de la phase"), this);
    AvecPhaseCB->setObjectName(QStringLiteral("AvecPhaseCB"));

    CreeBoutons({DegreRG, GroupBoxCouleur, AvecPhaseCB}, GroupBoxEchelle);

    // Only a click of the user changes the unit; showing the dialog sets the
    // item without a unit change.
    connect(unite_, &QButtonGroup::idClicked, this, &TVoiePhaseDlg::DegreRGClick);
}

TVoiePhaseDlg::~TVoiePhaseDlg() {
    if (VoiePhaseDlg == this) VoiePhaseDlg = nullptr;
}

int TVoiePhaseDlg::DegreIndex() const {
    return unite_->checkedId();
}

double TVoiePhaseDlg::QuartDeTour() {
    return QuartDeTourUnite[AngleDegre ? 1 : 0];
}

QString TVoiePhaseDlg::TextePhase(double x) {
    int n = 0;
    if (AngleDegre) {
        if (!ArrondiEntier(x / 90, n)) return QStringLiteral("erreur");
        return QString::number(static_cast<qint64>(n) * 90) + QStringLiteral(" °");
    }
    if (!ArrondiEntier(x / Pi * 2, n)) return QStringLiteral("erreur");
    return QString::number(n) + QStringLiteral(" π/2 rad");
}

void TVoiePhaseDlg::Affiche() {
    EditPhaseMax->setText(TextePhase(Voie().maxi));
    EditPhaseMin->setText(TextePhase(Voie().mini));
}

void TVoiePhaseDlg::Remplit() {
    (AngleDegre ? DegreBtn : RadianBtn)->setChecked(true);
    Affiche();
    AvecPhaseCB->setChecked(Voie().Active);
}

void TVoiePhaseDlg::DegreRGClick() {
    const bool degre = DegreIndex() == 1;
    // The range follows the unit only when the unit changes, and only when
    // its size says it was in the other unit.
    if (degre != AngleDegre) {
        AngleDegre = degre;
        Tvoie& p = Voie();
        const double s = std::fabs(p.maxi) + std::fabs(p.mini);
        double facteur = 1;
        if (degre && s < 90)
            facteur = 180 / Pi;
        else if (!degre && s > 90)
            facteur = Pi / 180;
        p.maxi *= facteur;
        p.mini *= facteur;
    }
    Affiche();
}

void TVoiePhaseDlg::PasBorne(bool maxi, bool haut) {
    Tvoie& p = Voie();
    const double q = QuartDeTour();
    // The side of the bound: + for the maximum, - for the minimum.
    const double cote = maxi ? 1 : -1;
    double& borne = maxi ? p.maxi : p.mini;
    StatusBar1->clearMessage();
    borne += haut ? q : -q;
    if (haut == maxi) {
        // Away from 0: half a turn at the most.
        if (borne * cote > 2.5 * q) {
            borne = 2 * q * cote;
            Refus(maxi ? "Maxi <= 180 °" : "Mini >= -180 °");
        }
    } else {
        // Towards 0: a quarter turn from the other bound, and not past 0.
        if (p.maxi - p.mini < q / 2) {
            borne = (maxi ? p.mini : p.maxi) + q * cote;
            Refus(maxi ? "Maxi trop proche du mini" : "Mini trop proche du maxi");
        }
        if (borne * cote < 0) {
            borne = 0;
            Refus(maxi ? "Maxi >= 0" : "Mini <= 0");
        }
    }
    (maxi ? EditPhaseMax : EditPhaseMin)->setText(TextePhase(borne));
}

void TVoiePhaseDlg::Applique() {
    Tvoie& p = Voie();
    AngleDegre = DegreIndex() == 1;
    p.Active = AvecPhaseCB->isChecked();
    Graphe.DerniereVoie = p.Active ? 2 : 1;
}
