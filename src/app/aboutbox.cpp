#include "app/aboutbox.h"

#include "data/tr.h"
#include "display/glyphes.h"

#include "data/dialogues.h"
#include "transport/tvc.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

TAboutBox* AboutBox = nullptr;

std::function<bool(const QUrl&)> TAboutBox::OuvreUrl = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

namespace {
QLabel* Ligne(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}
} // namespace

TAboutBox::TAboutBox(TTvc* tvc, const QString& hote, QWidget* parent)
    : QDialog(parent), tvc_(tvc), hote_(hote) {
    AboutBox = this;
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral(" "));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto* principal = new QVBoxLayout(this);
    auto* panneau = new QFrame(this);
    panneau->setObjectName(QStringLiteral("Panel1"));
    panneau->setFrameShape(QFrame::Panel);
    panneau->setFrameShadow(QFrame::Sunken);
    auto* h = new QHBoxLayout(panneau);
    auto* icone = new QLabel(panneau);
    icone->setObjectName(QStringLiteral("ProgramIcon"));
    icone->setPixmap(QPixmap::fromImage(DessineIconeApplication(48)));
    icone->setAlignment(Qt::AlignTop);
    h->addWidget(icone);
    auto* lignes = new QVBoxLayout;
    QLabel* produit = Ligne(panneau, "ProductName", QStringLiteral("Tektronix Ondaxis USB"));
    QFont gras = produit->font();
    gras.setBold(true);
    gras.setPointSizeF(gras.pointSizeF() * 1.3);
    produit->setFont(gras);
    lignes->addWidget(produit);
    lignes->addWidget(Ligne(panneau, "Version", Ondaxis::tr("Version 3.10 du 27/01/2024")));
    lignes->addWidget(Ligne(panneau, "Comments", Ondaxis::tr("Acquisition pour Kurvanta par ")));
    lignes->addWidget(Ligne(panneau, "Auteur", Ondaxis::tr("L'équipe Ondaxis")));
    lignes->addWidget(Ligne(panneau, "Contact1", Ondaxis::tr("Version pour Linux, Qt 6")));
    lignes->addWidget(Ligne(panneau, "Contact2", hote_));
    Manuf = Ligne(panneau, "Manuf", QStringLiteral("Tektronix"));
    vers = Ligne(panneau, "vers", Ondaxis::tr("Version"));
    implem = Ligne(panneau, "implem", Ondaxis::tr("Implementation"));
    lignes->addWidget(Manuf);
    lignes->addWidget(vers);
    lignes->addWidget(implem);
    h->addLayout(lignes, 1);
    principal->addWidget(panneau);

    auto* boutons = new QHBoxLayout;
    auto* BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton),
                                    Ondaxis::tr("Version à jour"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    auto* OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    boutons->addStretch();
    boutons->addWidget(BitBtn1);
    boutons->addWidget(OKButton);
    principal->addLayout(boutons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    OKButton->setFocus();

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &TAboutBox::BitBtn1Click);
}

TAboutBox::~TAboutBox() {
    if (AboutBox == this) AboutBox = nullptr;
}

QString TAboutBox::AdressePage() const {
    QString h = hote_;
    while (h.endsWith(QChar('/')))
        h.chop(1);
    return h + QStringLiteral("/miseajourOscillo.html");
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* ecran = screen())
        move(ecran->availableGeometry().center() - rect().center());
    try {
        FormActivate();
    } catch (const std::exception& e) {
        GestionnaireErreur(e);
    }
}

void TAboutBox::FormActivate() {
    if (!tvc_) return;
    // All three are read before any line changes.
    const QString fabricant = tvc_->Get_Attribute(0xBFFF0174u).toString();
    const QVariant norme = tvc_->Get_Attribute(0x3FFF0170u);
    const QVariant implementation = tvc_->Get_Attribute(0x3FFF0003u);
    const auto texte = [](const QVariant& v) {
        // Version numbers come as 0xMMMmmsss, as VISA gives them.
        bool ok = false;
        const qulonglong n = v.toULongLong(&ok);
        if (ok && v.metaType().id() != QMetaType::QString)
            return QStringLiteral("%1.%2 (0x%3)")
                .arg(n >> 20)
                .arg((n >> 8) & 0xFFF)
                .arg(n, 8, 16, QChar('0'));
        return v.toString();
    };
    Manuf->setText(QStringLiteral("VISA Manufacturer Name : ") + fabricant);
    vers->setText(Ondaxis::tr("Norme VISA prise en charge : %1").arg(texte(norme)));
    implem->setText(QStringLiteral("Implementation version : ") + texte(implementation));
    // The panel, then the box, take the width of the new lines at once.
    for (QLayout* l : {Manuf->parentWidget()->layout(), layout()}) {
        l->invalidate();
        l->activate();
    }
}

void TAboutBox::BitBtn1Click() {
    const QString adresse = AdressePage();
    if (!OuvreUrl(QUrl(adresse))) Informe(Ondaxis::tr("Impossible d'accéder à %1").arg(adresse));
}
