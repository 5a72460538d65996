#include "dialogs/voiexdlg.h"

#include "data/dialogues.h"
#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "dialogs/boutonsfleches.h"
#include "dialogs/grouperadio.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TVoieXDlg* VoieXDlg = nullptr;

namespace {

// A whole number rounded half to even, as text without separators.
QString Entier(double v) {
    return QLocale::c().toString(std::nearbyint(v), 'f', 0);
}

// A group holding a display-only edit, right-aligned, and its arrows, as
// high as the edit. The arrows are named after the pair ("MaxiSpinUp").
QGroupBox* GroupeSpin(const QString& titre, const char* nomGroupe, const char* nomEdit,
                      const char* nomSpin, QLineEdit*& edit, TBoutonsFleches*& spin,
                      QWidget* parent) {
    auto* g = GroupeFleches(titre, nomGroupe, edit, nomEdit, spin, nomSpin, parent,
                            TBoutonsFleches::Noms::Prefixes);
    edit->setAlignment(Qt::AlignRight);
    spin->setFixedHeight(edit->sizeHint().height());
    return g;
}

} // namespace

TVoieXDlg::TVoieXDlg(QWidget* parent) : QDialog(parent) {
    VoieXDlg = this;
    setObjectName(QStringLiteral("VoieXDlg"));
    setWindowTitle(Ondaxis::tr("Configuration de la fréquence"));

    GroupBoxAbscisse = new QGroupBox(Ondaxis::tr("Abscisse fréquence"), this);
    GroupBoxAbscisse->setObjectName(QStringLiteral("GroupBoxAbscisse"));
    GroupBoxMaxi = GroupeSpin(Ondaxis::tr("Fréquence Maxi"), "GroupBoxMaxi", "EditMaxi",
                              "MaxiSpin", EditMaxi, MaxiSpin, GroupBoxAbscisse);
    GroupBoxMini = GroupeSpin(Ondaxis::tr("Fréquence Mini"), "GroupBoxMini", "EditMini",
                              "MiniSpin", EditMini, MiniSpin, GroupBoxAbscisse);
    MemoDecade = new QPlainTextEdit(GroupBoxAbscisse);
    MemoDecade->setObjectName(QStringLiteral("MemoDecade"));
    MemoDecade->setPlainText(Ondaxis::tr("Il faut plus d'une décade \nentre mini et maxi"));
    MemoDecade->setReadOnly(true);
    MemoDecade->setFrameShape(QFrame::NoFrame);
    MemoDecade->setFocusPolicy(Qt::NoFocus);
    MemoDecade->viewport()->setAutoFillBackground(false);
    MemoDecade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoDecade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoDecade->setFixedHeight(2 * MemoDecade->fontMetrics().lineSpacing() + 12);
    auto* abscisse = new QVBoxLayout(GroupBoxAbscisse);
    abscisse->addWidget(GroupBoxMaxi);
    abscisse->addWidget(GroupBoxMini);
    abscisse->addWidget(MemoDecade);

    GroupBoxOptions = new QGroupBox(Ondaxis::tr("Options"), this);
    GroupBoxOptions->setObjectName(QStringLiteral("GroupBoxOptions"));
    logCB = new QCheckBox(Ondaxis::tr("Axe logarithmique"), GroupBoxOptions);
    logCB->setObjectName(QStringLiteral("logCB"));
    (new QVBoxLayout(GroupBoxOptions))->addWidget(logCB);

    NumVoieRG = new TGroupeRadio(QStringLiteral("NumVoieRG"), Ondaxis::tr("Source"),
                                 {QStringLiteral("CH1"), QStringLiteral("CH2")}, 2, this);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(Ondaxis::tr("Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &TVoieXDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(MaxiSpin, &TBoutonsFleches::UpClick, this, &TVoieXDlg::MaxiSpinUpClick);
    connect(MaxiSpin, &TBoutonsFleches::DownClick, this, &TVoieXDlg::MaxiSpinDownClick);
    connect(MiniSpin, &TBoutonsFleches::UpClick, this, &TVoieXDlg::MiniSpinUpClick);
    connect(MiniSpin, &TBoutonsFleches::DownClick, this, &TVoieXDlg::MiniSpinDownClick);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(GroupBoxAbscisse);
    gauche->addWidget(GroupBoxOptions);
    gauche->addWidget(NumVoieRG);
    auto* droite = new QVBoxLayout;
    droite->addWidget(OKBtn);
    droite->addWidget(CancelBtn);
    droite->addStretch();
    auto* page = new QHBoxLayout(this);
    page->addLayout(gauche, 1);
    page->addLayout(droite);
}

TVoieXDlg::~TVoieXDlg() {
    if (VoieXDlg == this) VoieXDlg = nullptr;
}

QString TVoieXDlg::ArrondiFrequence(double& x) {
    const double a = std::fabs(x);
    if (!(a > 0) || !std::isfinite(a))
        throw EMathError(Ondaxis::tr("Fréquence impossible à arrondir : %1").arg(FloatToStr(x)));
    const double d = std::pow(10.0, Plancher(std::log10(a)));
    // The leading digit. The quotient of a value of the series by its
    // decade can fall a hair below the digit (0.3 / 0.1 is 2.9999999999999996):
    // a relative tolerance far below any real difference keeps the digit.
    double m = std::floor(a / d * (1 + 1e-12));
    if (m >= 3 && m <= 5)
        m = 5;
    else if (m >= 6)
        m = 10;
    else if (m < 1)
        m = 1;
    x = m * d;
    if (x < 1) return Entier(x * 1000) + QStringLiteral(" mHz");
    if (x < 1000) return Entier(x) + QStringLiteral(" Hz");
    if (x < 1000000) return Entier(x / 1000) + QStringLiteral(" kHz");
    return Entier(x / 1000000) + QStringLiteral(" MHz");
}

void TVoieXDlg::showEvent(QShowEvent* event) {
    FormActivate();
    QDialog::showEvent(event);
}

void TVoieXDlg::FormActivate() {
    if (!voieLue) return;
    try {
        EditMini->setText(ArrondiFrequence(voieLue->mini));
    } catch (const EMathError&) {
        EditMini->setText(QStringLiteral("10 Hz"));
        voieLue->mini = 10;
    }
    try {
        EditMaxi->setText(ArrondiFrequence(voieLue->maxi));
    } catch (const EMathError&) {
        voieLue->maxi = 10000;
        EditMaxi->setText(QStringLiteral("10 kHz"));
    }
    // An input other than CH2 reads as CH1, so OK never applies input 0.
    NumVoieRG->SetItemIndex(voieLue->NumVoie == 2 ? 1 : 0);
    logCB->setChecked(voieLue->AxeLog);
}

void TVoieXDlg::MaxiSpinUpClick() {
    if (!voieLue) return;
    if (voieLue->maxi <= 1000000)
        voieLue->maxi *= 2;
    else
        Informe(Ondaxis::tr("Maxi < 1 MHz"));
    EditMaxi->setText(ArrondiFrequence(voieLue->maxi));
}

void TVoieXDlg::MaxiSpinDownClick() {
    if (!voieLue) return;
    if (voieLue->maxi >= 20 * voieLue->mini)
        voieLue->maxi /= 2;
    else
        Informe(Ondaxis::tr("Maxi trop proche du mini"));
    EditMaxi->setText(ArrondiFrequence(voieLue->maxi));
}

void TVoieXDlg::MiniSpinUpClick() {
    if (!voieLue) return;
    if (voieLue->mini <= voieLue->maxi / 20)
        voieLue->mini *= 2;
    else
        Informe(Ondaxis::tr("Mini trop proche du maxi"));
    EditMini->setText(ArrondiFrequence(voieLue->mini));
}

void TVoieXDlg::MiniSpinDownClick() {
    if (!voieLue) return;
    if (voieLue->mini >= 0.1)
        voieLue->mini /= 2;
    else
        Informe(Ondaxis::tr("Mini = 0,1 Hz"));
    EditMini->setText(ArrondiFrequence(voieLue->mini));
}

void TVoieXDlg::OKBtnClick() {
    if (voieLue) {
        voieLue->NumVoie = NumVoieRG->ItemIndex() + 1;
        voieLue->AxeLog = logCB->isChecked();
    }
    accept();
}
