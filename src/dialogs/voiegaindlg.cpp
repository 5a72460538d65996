#include "dialogs/voiegaindlg.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "data/voies.h"
#include "dialogs/boutonsfleches.h"
#include "display/graphe.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

TVoieGainDlg* VoieGainDlg = nullptr;

namespace {

// Spin limits: 120 dB above and below a gain of 1.
constexpr double MaxiLimite = 1000000;  // 120 dB
constexpr double MiniLimite = 0.000001; // -120 dB
constexpr double Facteur = 3;           // 9.54 dB, 10 dB once rounded

} // namespace

TVoieGainDlg::TVoieGainDlg(Tgraphe& graphe, QWidget* parent)
    : TVoieAxeDlg(graphe, 1, "VoieGainDlg", Ondaxis::tr("Configuration du gain"), parent) {
    VoieGainDlg = this;

    CouleurGain = CreeCouleur("CouleurGain");

    GroupBoxAxe = Groupe(Ondaxis::tr("Axe du gain"), "GroupBoxAxe", this);
    decibelCB = new QCheckBox(Ondaxis::tr("en décibel"), GroupBoxAxe);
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

    GroupBoxMaxidB = CreeBorne(true, Ondaxis::tr("Gain maxi"), "GroupBoxMaxidB", EditMaxidb,
                               "EditMaxidb", MaxiSpin, "MaxiSpin", DecibelTS);
    GroupBoxMinidB = CreeBorne(false, Ondaxis::tr("Gain mini"), "GroupBoxMinidB", EditMinidB,
                               "EditMinidB", MiniSpin, "MiniSpin", DecibelTS);
    auto* pageDecibel = new QVBoxLayout(DecibelTS);
    pageDecibel->setContentsMargins(0, 0, 0, 0);
    pageDecibel->addWidget(GroupBoxMaxidB);
    pageDecibel->addWidget(GroupBoxMinidB);
    pageDecibel->addStretch();

    // The ratio maximum is typed in.
    GroupBoxMaxi = Groupe(Ondaxis::tr("Gain maxi"), "GroupBoxMaxi", NormalTS);
    EditMaxi = new QLineEdit(GroupBoxMaxi);
    EditMaxi->setObjectName(QStringLiteral("EditMaxi"));
    (new QVBoxLayout(GroupBoxMaxi))->addWidget(EditMaxi);
    auto* pageNormale = new QVBoxLayout(NormalTS);
    pageNormale->setContentsMargins(0, 0, 0, 0);
    pageNormale->addWidget(GroupBoxMaxi);
    pageNormale->addStretch();

    CreeBoutons({GroupBoxCouleur, GroupBoxAxe, GammePC});

    connect(decibelCB, &QCheckBox::toggled, this, &TVoieGainDlg::decibelCBClick);
}

TVoieGainDlg::~TVoieGainDlg() {
    if (VoieGainDlg == this) VoieGainDlg = nullptr;
}

QString TVoieGainDlg::ArrondiDecibel(double& x) {
    int n = 0;
    if (!(x > 0) || !ArrondiEntier(20 * std::log10(x), n))
        throw EMathError(Ondaxis::tr("Opération en virgule flottante incorrecte"));
    x = std::pow(10.0, n / 20.0);
    return QString::number(n) + QStringLiteral("dB");
}

void TVoieGainDlg::Remplit() {
    Tvoie& g = Voie();
    // The ratio maximum as it stands, before the decibel rounding below.
    EditMaxi->setText(FormatPrefixe(QString(), g.maxi));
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
    decibelCBClick();
}

void TVoieGainDlg::decibelCBClick() {
    const bool decibel = decibelCB->isChecked();
    GammePC->setCurrentWidget(decibel ? DecibelTS : NormalTS);
    // Opened on the ratio axis, the decibel page had no minimum to show:
    // show the one the decibel axis will start from (a ratio axis starts at
    // 0, replaced by a tenth of the maximum), without changing the channel.
    if (decibel && !Voie().AxedB) {
        double mini = Voie().mini == 0 ? Voie().maxi / 10 : Voie().mini;
        try {
            EditMinidB->setText(ArrondiDecibel(mini));
        } catch (const EMathError&) {
            EditMinidB->setText(QStringLiteral("-20 dB"));
        }
    }
}

void TVoieGainDlg::PasBorne(bool maxi, bool haut) {
    Tvoie& g = Voie();
    // A minimum of 0 (ratio axis) starts a decade below the maximum.
    if (!maxi && g.mini == 0) g.mini = g.maxi / 10;
    // Indexed by [maxi][haut]: each bound stays within 120 dB of a gain of
    // 1, and a decade away from the other.
    const bool permis[2][2] = {{g.mini > MiniLimite, g.mini <= g.maxi / 10},
                               {g.maxi >= 10 * g.mini, g.maxi <= MaxiLimite}};
    static const char* const refus[2][2] = {{"Mini = -120 dB", "Mini trop proche du maxi"},
                                            {"Maxi trop proche du mini", "Maxi <= 120 dB"}};
    double& borne = maxi ? g.maxi : g.mini;
    if (permis[maxi][haut]) {
        StatusBar1->clearMessage();
        borne = haut ? borne * Facteur : borne / Facteur;
    } else
        Refus(refus[maxi][haut]);
    (maxi ? EditMaxidb : EditMinidB)->setText(ArrondiDecibel(borne));
}

void TVoieGainDlg::Applique() {
    Tvoie& g = Voie();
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
}
