#include "dialogs/balayagedlg.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/tr.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Most acquisitions averaged a point (the TDS's own averaging goes to 128).
constexpr int MoyenneMaxi = 128;


double Lit(const QLineEdit* e) {
    try {
        return LitNombre(e->text().trimmed());
    } catch (const EConvertError&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

QLineEdit* Edit(QWidget* parent, const char* nom) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    return e;
}

} // namespace

TBalayageDlg::TBalayageDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BalayageDlg"));
    setWindowTitle(Ondaxis::tr("Balayage automatique"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    RessourceCB = new QComboBox(this);
    RessourceCB->setObjectName(QStringLiteral("RessourceCB"));
    RessourceCB->setEditable(true);
    RessourceCB->setInsertPolicy(QComboBox::NoInsert);
    RessourceCB->setMinimumWidth(300);
    DeEdit = Edit(this, "DeEdit");
    AEdit = Edit(this, "AEdit");
    ParDecadeSpin = new QSpinBox(this);
    ParDecadeSpin->setObjectName(QStringLiteral("ParDecadeSpin"));
    ParDecadeSpin->setRange(1, 100);
    AmplitudeEdit = Edit(this, "AmplitudeEdit");
    AttenteSpin = new QSpinBox(this);
    AttenteSpin->setObjectName(QStringLiteral("AttenteSpin"));
    AttenteSpin->setRange(0, 60000);
    AttenteSpin->setSingleStep(100);
    AttenteSpin->setSuffix(QStringLiteral(" ms"));
    f->addRow(Ondaxis::tr("Générateur"), RessourceCB);
    f->addRow(Ondaxis::tr("Fréquence de départ (Hz)"), DeEdit);
    f->addRow(Ondaxis::tr("Fréquence d'arrivée (Hz)"), AEdit);
    f->addRow(Ondaxis::tr("Points par décade"), ParDecadeSpin);
    f->addRow(Ondaxis::tr("Amplitude crête (V)"), AmplitudeEdit);
    f->addRow(Ondaxis::tr("Stabilisation"), AttenteSpin);
    // Several acquisitions averaged a point take the noise down.
    MoyenneSpin = new QSpinBox(this);
    MoyenneSpin->setObjectName(QStringLiteral("MoyenneSpin"));
    MoyenneSpin->setRange(1, MoyenneMaxi);
    MoyenneSpin->setSuffix(Ondaxis::tr(" acquisition(s)"));
    f->addRow(Ondaxis::tr("Moyenne"), MoyenneSpin);
    l->addLayout(f);
    ErreurLabel = new QLabel(this);
    ErreurLabel->setObjectName(QStringLiteral("ErreurLabel"));
    ErreurLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    ErreurLabel->setWordWrap(true);
    l->addWidget(ErreurLabel);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    OKBtn = new QPushButton(Ondaxis::tr("Lancer"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(Ondaxis::tr("Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    boutons->addWidget(OKBtn);
    boutons->addWidget(CancelBtn);
    l->addLayout(boutons);
    connect(OKBtn, &QPushButton::clicked, this, &TBalayageDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    Fixe({}, 100, 10000, 10, 1, 200);
}

void TBalayageDlg::FixeRessources(const QStringList& ressources) {
    const QString texte = RessourceCB->currentText();
    RessourceCB->clear();
    RessourceCB->addItems(ressources);
    RessourceCB->setEditText(texte.isEmpty() && !ressources.isEmpty() ? ressources.first() : texte);
}

QString TBalayageDlg::Ressource() const {
    return RessourceCB->currentText().trimmed();
}
double TBalayageDlg::De() const {
    return Lit(DeEdit);
}
double TBalayageDlg::A() const {
    return Lit(AEdit);
}
int TBalayageDlg::ParDecade() const {
    return ParDecadeSpin->value();
}
double TBalayageDlg::Amplitude() const {
    return Lit(AmplitudeEdit);
}
int TBalayageDlg::AttenteMs() const {
    return AttenteSpin->value();
}
int TBalayageDlg::Moyenne() const {
    return MoyenneSpin->value();
}

void TBalayageDlg::Fixe(const QString& ressource, double de, double a, int parDecade,
                        double amplitude, int attenteMs, int moyenne) {
    RessourceCB->setEditText(ressource);
    DeEdit->setText(FormatGeneral(de, 7, SeparateurDecimal()));
    AEdit->setText(FormatGeneral(a, 7, SeparateurDecimal()));
    ParDecadeSpin->setValue(parDecade);
    AmplitudeEdit->setText(FormatGeneral(amplitude, 7, SeparateurDecimal()));
    AttenteSpin->setValue(attenteMs);
    MoyenneSpin->setValue(moyenne);
}

QString TBalayageDlg::Verifie() const {
    if (Ressource().isEmpty()) return Ondaxis::tr("Choisissez le générateur.");
    if (std::isnan(De()) || std::isnan(A()) || std::isnan(Amplitude()))
        return Ondaxis::tr("Les fréquences et l'amplitude sont des nombres.");
    return Verification ? Verification(*this) : QString();
}

void TBalayageDlg::OKBtnClick() {
    const QString erreur = Verifie();
    ErreurLabel->setText(erreur);
    if (erreur.isEmpty()) accept();
}
