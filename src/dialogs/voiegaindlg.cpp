#include "dialogs/voiegaindlg.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/voies.h"
#include "dialogs/boitecouleur.h"
#include "dialogs/boutonsfleches.h"
#include "display/graphe.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

TVoieGainDlg* VoieGainDlg = nullptr;

namespace {

// Spin limits: 120 dB above and below a gain of 1.
constexpr double MaxiLimite = 1000000;  // 120 dB
constexpr double MiniLimite = 0.000001; // -120 dB
constexpr double Pas = 3;               // 9.54 dB, 10 dB once rounded

QGroupBox* Groupe(const char* titre, const char* nom, QWidget* parent) {
    auto* g = new QGroupBox(QString::fromUtf8(titre), parent);
    g->setObjectName(QString::fromLatin1(nom));
    return g;
}

QLineEdit* Edit(const char* nom, QWidget* parent, bool actif) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setEnabled(actif);
    return e;
}

// A disabled edit and its spin buttons side by side in a group.
void Range(QGroupBox* groupe, QLineEdit* edit, TBoutonsFleches* spin) {
    auto* ligne = new QHBoxLayout(groupe);
    ligne->addWidget(edit, 1);
    ligne->addWidget(spin);
}

} // namespace

TVoieGainDlg::TVoieGainDlg(Tgraphe& graphe, QWidget* parent) : QDialog(parent), Graphe(graphe) {
    VoieGainDlg = this;
    setObjectName(QStringLiteral("VoieGainDlg"));
    setWindowTitle(QStringLiteral("Configuration du gain"));

    GroupBoxCouleur = Groupe("Couleur", "GroupBoxCouleur", this);
    CouleurGain = new TBoiteCouleur(GroupBoxCouleur);
    CouleurGain->setObjectName(QStringLiteral("CouleurGain"));
    (new QVBoxLayout(GroupBoxCouleur))->addWidget(CouleurGain);

    GroupBoxAxe = Groupe("Axe du gain", "GroupBoxAxe", this);
    decibelCB = new QCheckBox(QStringLiteral("en décibel"), GroupBoxAxe);
    decibelCB->setObjectName(QStringLiteral("decibelCB"));
    (new QVBoxLayout(GroupBoxAxe))->addWidget(decibelCB);

    GammePC = new QStackedWidget(this);
    GammePC->setObjectName(QStringLiteral("GammePC"));
    DecibelTS = new QWidget(GammePC);
    DecibelTS->setObjectName(QStringLiteral("DecibelTS"));
    NormalTS = new QWidget(GammePC);
    NormalTS->setObjectName(QStringLiteral("NormalTS"));
    GammePC->addWidget(DecibelTS);
    GammePC->addWidget(NormalTS);

    GroupBoxMaxidB = Groupe("Gain maxi", "GroupBoxMaxidB", DecibelTS);
    EditMaxidb = Edit("EditMaxidb", GroupBoxMaxidB, false);
    MaxiSpin = new TBoutonsFleches(QStringLiteral("MaxiSpin"), GroupBoxMaxidB);
    Range(GroupBoxMaxidB, EditMaxidb, MaxiSpin);
    GroupBoxMinidB = Groupe("Gain mini", "GroupBoxMinidB", DecibelTS);
    EditMinidB = Edit("EditMinidB", GroupBoxMinidB, false);
    MiniSpin = new TBoutonsFleches(QStringLiteral("MiniSpin"), GroupBoxMinidB);
    Range(GroupBoxMinidB, EditMinidB, MiniSpin);
    auto* pageDecibel = new QVBoxLayout(DecibelTS);
    pageDecibel->setContentsMargins(0, 0, 0, 0);
    pageDecibel->addWidget(GroupBoxMaxidB);
    pageDecibel->addWidget(GroupBoxMinidB);
    pageDecibel->addStretch();

    GroupBoxMaxi = Groupe("Gain maxi", "GroupBoxMaxi", NormalTS);
    EditMaxi = Edit("EditMaxi", GroupBoxMaxi, true);
    (new QVBoxLayout(GroupBoxMaxi))->addWidget(EditMaxi);
    auto* pageNormale = new QVBoxLayout(NormalTS);
    pageNormale->setContentsMargins(0, 0, 0, 0);
    pageNormale->addWidget(GroupBoxMaxi);
    pageNormale->addStretch();

    ActiveBtn = new QPushButton(QStringLiteral("&OK"), this);
    ActiveBtn->setObjectName(QStringLiteral("ActiveBtn"));
    ActiveBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(GroupBoxCouleur);
    gauche->addWidget(GroupBoxAxe);
    gauche->addWidget(GammePC);
    gauche->addStretch();
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(ActiveBtn);
    boutons->addWidget(CancelBtn);
    boutons->addStretch();
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche, 1);
    haut->addLayout(boutons);
    auto* page = new QVBoxLayout(this);
    page->addLayout(haut);
    page->addWidget(StatusBar1);

    connect(decibelCB, &QCheckBox::toggled, this, &TVoieGainDlg::decibelCBClick);
    connect(MaxiSpin, &TBoutonsFleches::UpClick, this, &TVoieGainDlg::MaxiSpinUpClick);
    connect(MaxiSpin, &TBoutonsFleches::DownClick, this, &TVoieGainDlg::MaxiSpinDownClick);
    connect(MiniSpin, &TBoutonsFleches::UpClick, this, &TVoieGainDlg::MiniSpinUpClick);
    connect(MiniSpin, &TBoutonsFleches::DownClick, this, &TVoieGainDlg::MiniSpinDownClick);
    connect(ActiveBtn, &QPushButton::clicked, this, &TVoieGainDlg::ActiveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TVoieGainDlg::~TVoieGainDlg() {
    if (VoieGainDlg == this) VoieGainDlg = nullptr;
}

Tvoie& TVoieGainDlg::G() {
    return *Graphe.voie[1];
}

QString TVoieGainDlg::ArrondiDecibel(double& x) {
    int n = 0;
    if (!(x > 0) || !ArrondiEntier(20 * std::log10(x), n))
        throw EMathError(QStringLiteral("Opération en virgule flottante incorrecte"));
    x = std::pow(10.0, n / 20.0);
    return QString::number(n) + QStringLiteral("dB");
}

void TVoieGainDlg::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormActivate();
    QDialog::showEvent(event);
}

void TVoieGainDlg::FormActivate() {
    Tvoie& g = G();
    // The ratio maximum as it stands, before the decibel rounding below.
    EditMaxi->setText(FormatPrefixe(QString(), g.maxi));
    CouleurGain->FixeCouleur(g.couleur);
    {
        const QSignalBlocker bloque(decibelCB);
        decibelCB->setChecked(g.AxedB);
    }
    if (g.AxedB) {
        try {
            EditMinidB->setText(ArrondiDecibel(g.mini));
        } catch (const EMathError&) {
            EditMinidB->setText(QStringLiteral("-20 dB"));
            g.mini = 0.1;
        }
    }
    try {
        EditMaxidb->setText(ArrondiDecibel(g.maxi));
    } catch (const EMathError&) {
        g.maxi = 10;
        EditMaxidb->setText(QStringLiteral("+20 dB"));
    }
    StatusBar1->clearMessage();
    decibelCBClick();
}

void TVoieGainDlg::decibelCBClick() {
    const bool decibel = decibelCB->isChecked();
    GammePC->setCurrentWidget(decibel ? DecibelTS : NormalTS);
    // Opened on the ratio axis, the decibel page had no minimum to show:
    // show the one the decibel axis will start from (a ratio axis starts at
    // 0, replaced by a tenth of the maximum), without changing the channel.
    if (decibel && !G().AxedB) {
        double mini = G().mini == 0 ? G().maxi / 10 : G().mini;
        try {
            EditMinidB->setText(ArrondiDecibel(mini));
        } catch (const EMathError&) {
            EditMinidB->setText(QStringLiteral("-20 dB"));
        }
    }
}

void TVoieGainDlg::Refus(const char* texte) {
    StatusBar1->showMessage(QString::fromUtf8(texte));
}

void TVoieGainDlg::AfficheMaxi() {
    EditMaxidb->setText(ArrondiDecibel(G().maxi));
}

void TVoieGainDlg::AfficheMini() {
    EditMinidB->setText(ArrondiDecibel(G().mini));
}

void TVoieGainDlg::MaxiSpinUpClick() {
    Tvoie& g = G();
    if (g.maxi <= MaxiLimite) {
        StatusBar1->clearMessage();
        g.maxi *= Pas;
    } else
        Refus("Maxi <= 120 dB");
    AfficheMaxi();
}

void TVoieGainDlg::MaxiSpinDownClick() {
    Tvoie& g = G();
    if (g.maxi >= 10 * g.mini) {
        StatusBar1->clearMessage();
        g.maxi /= Pas;
    } else
        Refus("Maxi trop proche du mini");
    AfficheMaxi();
}

void TVoieGainDlg::MiniSpinDownClick() {
    Tvoie& g = G();
    if (g.mini == 0) g.mini = g.maxi / 10;
    if (g.mini > MiniLimite) {
        StatusBar1->clearMessage();
        g.mini /= Pas;
    } else
        Refus("Mini = -120 dB");
    AfficheMini();
}

void TVoieGainDlg::MiniSpinUpClick() {
    Tvoie& g = G();
    if (g.mini == 0) g.mini = g.maxi / 10;
    if (g.mini <= g.maxi / 10) {
        StatusBar1->clearMessage();
        g.mini *= Pas;
    } else
        Refus("Mini trop proche du maxi");
    AfficheMini();
}

void TVoieGainDlg::ActiveBtnClick() {
    Tvoie& g = G();
    g.couleur = CouleurGain->Couleur();
    g.AxedB = decibelCB->isChecked();
    if (g.AxedB) {
        if (g.mini == 0) g.mini = g.maxi / 10;
    } else {
        g.mini = 0;
        try {
            g.maxi = LitNombre(EditMaxi->text());
        } catch (const EConvertError&) {
            // Not a number: the maximum stays.
        }
    }
    accept();
}
