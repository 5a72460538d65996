#include "dialogs/voiephasedlg.h"

#include "data/nombres.h"
#include "data/voies.h"
#include "dialogs/boitecouleur.h"
#include "dialogs/boutonsfleches.h"
#include "display/graphe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

TVoiePhaseDlg* VoiePhaseDlg = nullptr;

namespace {

constexpr double Pi = 3.14159265358979323846;

// The quarter turn indexed by the unit: radians, degrees.
constexpr double QuartDeTourUnite[2] = {1.57, 90};

QGroupBox* Groupe(const char* titre, const char* nom, QWidget* parent) {
    auto* g = new QGroupBox(QString::fromUtf8(titre), parent);
    g->setObjectName(QString::fromLatin1(nom));
    return g;
}

QLineEdit* EditAffichage(const char* nom, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setEnabled(false);
    return e;
}

void Range(QGroupBox* groupe, QLineEdit* edit, TBoutonsFleches* spin) {
    auto* ligne = new QHBoxLayout(groupe);
    ligne->addWidget(edit, 1);
    ligne->addWidget(spin);
}

} // namespace

TVoiePhaseDlg::TVoiePhaseDlg(Tgraphe& graphe, QWidget* parent) : QDialog(parent), Graphe(graphe) {
    VoiePhaseDlg = this;
    setObjectName(QStringLiteral("VoiePhaseDlg"));
    setWindowTitle(QStringLiteral("Configuration de la phase"));

    DegreRG = Groupe("Phase", "DegreRG", this);
    RadianBtn = new QRadioButton(QStringLiteral("en radian"), DegreRG);
    RadianBtn->setObjectName(QStringLiteral("RadianBtn"));
    DegreBtn = new QRadioButton(QStringLiteral("en degré"), DegreRG);
    DegreBtn->setObjectName(QStringLiteral("DegreBtn"));
    unite_ = new QButtonGroup(DegreRG);
    unite_->addButton(RadianBtn, 0);
    unite_->addButton(DegreBtn, 1);
    auto* items = new QVBoxLayout(DegreRG);
    items->addWidget(RadianBtn);
    items->addWidget(DegreBtn);

    GroupBoxCouleur = Groupe("Couleur", "GroupBoxCouleur", this);
    CouleurPhase = new TBoiteCouleur(GroupBoxCouleur);
    CouleurPhase->setObjectName(QStringLiteral("CouleurPhase"));
    (new QVBoxLayout(GroupBoxCouleur))->addWidget(CouleurPhase);

    GroupBoxEchelle = Groupe("Echelle", "GroupBoxEchelle", this);
    GroupBoxMaxi = Groupe("Maxi", "GroupBoxMaxi", GroupBoxEchelle);
    EditPhaseMax = EditAffichage("EditPhaseMax", GroupBoxMaxi);
    MaxiSpinPhase = new TBoutonsFleches(QStringLiteral("MaxiSpinPhase"), GroupBoxMaxi);
    Range(GroupBoxMaxi, EditPhaseMax, MaxiSpinPhase);
    GroupBoxMini = Groupe("Mini", "GroupBoxMini", GroupBoxEchelle);
    EditPhaseMin = EditAffichage("EditPhaseMin", GroupBoxMini);
    MiniSpinPhase = new TBoutonsFleches(QStringLiteral("MiniSpinPhase"), GroupBoxMini);
    Range(GroupBoxMini, EditPhaseMin, MiniSpinPhase);
    auto* echelle = new QVBoxLayout(GroupBoxEchelle);
    echelle->addWidget(GroupBoxMaxi);
    echelle->addWidget(GroupBoxMini);

    AvecPhaseCB = new QCheckBox(QStringLiteral("Lecture de la phase"), this);
    AvecPhaseCB->setObjectName(QStringLiteral("AvecPhaseCB"));

    ActiveBtn = new QPushButton(QStringLiteral("&OK"), this);
    ActiveBtn->setObjectName(QStringLiteral("ActiveBtn"));
    ActiveBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(DegreRG);
    gauche->addWidget(GroupBoxCouleur);
    gauche->addWidget(AvecPhaseCB);
    gauche->addStretch();
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(ActiveBtn);
    boutons->addWidget(CancelBtn);
    boutons->addStretch();
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche, 1);
    haut->addWidget(GroupBoxEchelle, 1);
    haut->addLayout(boutons);
    auto* page = new QVBoxLayout(this);
    page->addLayout(haut);
    page->addWidget(StatusBar1);

    // Only a click of the user changes the unit; showing the dialog sets the
    // item without a unit change.
    connect(unite_, &QButtonGroup::idClicked, this, &TVoiePhaseDlg::DegreRGClick);
    connect(MaxiSpinPhase, &TBoutonsFleches::UpClick, this, &TVoiePhaseDlg::MaxiSpinUpClick);
    connect(MaxiSpinPhase, &TBoutonsFleches::DownClick, this, &TVoiePhaseDlg::MaxiSpinDownClick);
    connect(MiniSpinPhase, &TBoutonsFleches::UpClick, this, &TVoiePhaseDlg::MiniSpinUpClick);
    connect(MiniSpinPhase, &TBoutonsFleches::DownClick, this, &TVoiePhaseDlg::MiniSpinDownClick);
    connect(ActiveBtn, &QPushButton::clicked, this, &TVoiePhaseDlg::ActiveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TVoiePhaseDlg::~TVoiePhaseDlg() {
    if (VoiePhaseDlg == this) VoiePhaseDlg = nullptr;
}

Tvoie& TVoiePhaseDlg::P() {
    return *Graphe.voie[2];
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

void TVoiePhaseDlg::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormActivate();
    QDialog::showEvent(event);
}

void TVoiePhaseDlg::Affiche() {
    EditPhaseMax->setText(TextePhase(P().maxi));
    EditPhaseMin->setText(TextePhase(P().mini));
}

void TVoiePhaseDlg::FormActivate() {
    CouleurPhase->FixeCouleur(P().couleur);
    (AngleDegre ? DegreBtn : RadianBtn)->setChecked(true);
    Affiche();
    AvecPhaseCB->setChecked(P().Active);
    StatusBar1->clearMessage();
}

void TVoiePhaseDlg::DegreRGClick() {
    const bool degre = DegreIndex() == 1;
    // The range follows the unit only when the unit changes, and only when
    // its size says it was in the other unit.
    if (degre != AngleDegre) {
        AngleDegre = degre;
        Tvoie& p = P();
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

void TVoiePhaseDlg::Correction(const char* texte) {
    StatusBar1->showMessage(QString::fromUtf8(texte));
}

void TVoiePhaseDlg::MaxiSpinUpClick() {
    Tvoie& p = P();
    const double q = QuartDeTour();
    StatusBar1->clearMessage();
    p.maxi += q;
    if (p.maxi > 2.5 * q) {
        p.maxi = 2 * q;
        Correction("Maxi <= 180 °");
    }
    EditPhaseMax->setText(TextePhase(p.maxi));
}

void TVoiePhaseDlg::MaxiSpinDownClick() {
    Tvoie& p = P();
    const double q = QuartDeTour();
    StatusBar1->clearMessage();
    p.maxi -= q;
    if (p.maxi - p.mini < q / 2) {
        p.maxi = p.mini + q;
        Correction("Maxi trop proche du mini");
    }
    if (p.maxi < 0) {
        p.maxi = 0;
        Correction("Maxi >= 0");
    }
    EditPhaseMax->setText(TextePhase(p.maxi));
}

void TVoiePhaseDlg::MiniSpinDownClick() {
    Tvoie& p = P();
    const double q = QuartDeTour();
    StatusBar1->clearMessage();
    p.mini -= q;
    if (p.mini < -2.5 * q) {
        p.mini = -2 * q;
        Correction("Mini >= -180 °");
    }
    EditPhaseMin->setText(TextePhase(p.mini));
}

void TVoiePhaseDlg::MiniSpinUpClick() {
    Tvoie& p = P();
    const double q = QuartDeTour();
    StatusBar1->clearMessage();
    p.mini += q;
    if (p.maxi - p.mini < q / 2) {
        p.mini = p.maxi - q;
        Correction("Mini trop proche du maxi");
    }
    if (p.mini > 0) {
        p.mini = 0;
        Correction("Mini <= 0");
    }
    EditPhaseMin->setText(TextePhase(p.mini));
}

void TVoiePhaseDlg::ActiveBtnClick() {
    Tvoie& p = P();
    p.couleur = CouleurPhase->Couleur();
    AngleDegre = DegreIndex() == 1;
    p.Active = AvecPhaseCB->isChecked();
    Graphe.DerniereVoie = p.Active ? 2 : 1;
    accept();
}
