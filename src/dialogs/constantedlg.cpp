#include "dialogs/constantedlg.h"
#include "data/tr.h"

#include <QButtonGroup>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

TConstanteDlg* ConstanteDlg = nullptr;

namespace {

QLineEdit* Edit(const char* nom, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    return e;
}

} // namespace

QFont TConstanteDlg::PoliceKurvanta(const QFont& base) {
    QFont police = base;
    QStringList familles{QStringLiteral("Kurvanta")};
    const QString repli = base.family();
    if (!repli.isEmpty() && repli != familles.first()) familles << repli;
    police.setFamilies(familles);
    return police;
}

TConstanteDlg::TConstanteDlg(QWidget* parent) : QDialog(parent) {
    ConstanteDlg = this;
    setObjectName(QStringLiteral("ConstanteDlg"));
    setWindowTitle(Ondaxis::tr("Renseignements sur la page courante"));

    GroupBoxParametre = new QGroupBox(Ondaxis::tr("Paramètre"), this);
    GroupBoxParametre->setObjectName(QStringLiteral("GroupBoxParametre"));
    NomConstEdit = Edit("NomConstEdit", GroupBoxParametre);
    UniteConstEdit = Edit("UniteConstEdit", GroupBoxParametre);
    ValeurConstEdit = Edit("ValeurConstEdit", GroupBoxParametre);
    auto* grille = new QGridLayout(GroupBoxParametre);
    int colonne = 0;
    for (auto [texte, edit] :
         {std::pair{QT_TRANSLATE_NOOP("Ondaxis", "Nom"), NomConstEdit},
          std::pair{QT_TRANSLATE_NOOP("Ondaxis", "Unité"), UniteConstEdit},
          std::pair{QT_TRANSLATE_NOOP("Ondaxis", "Valeur"), ValeurConstEdit}}) {
        // Names and units typed in the analysis program's font (Greek
        // letters...) look here as they will there.
        edit->setFont(PoliceKurvanta(edit->font()));
        auto* label = new QLabel(Ondaxis::tr(texte), GroupBoxParametre);
        label->setBuddy(edit);
        grille->addWidget(label, 0, colonne);
        grille->addWidget(edit, 1, colonne);
        ++colonne;
    }

    GroupBoxCommentaire = new QGroupBox(Ondaxis::tr("Commentaire"), this);
    GroupBoxCommentaire->setObjectName(QStringLiteral("GroupBoxCommentaire"));
    EditComm = Edit("EditComm", GroupBoxCommentaire);
    (new QVBoxLayout(GroupBoxCommentaire))->addWidget(EditComm);

    NewPageCB = new QGroupBox(Ondaxis::tr("Données vers Kurvanta"), this);
    NewPageCB->setObjectName(QStringLiteral("NewPageCB"));
    choix_ = new QButtonGroup(NewPageCB);
    auto* colonnes = new QHBoxLayout(NewPageCB);
    const char* items[] = {QT_TRANSLATE_NOOP("Ondaxis", "Nouveau fichier"),
                           QT_TRANSLATE_NOOP("Ondaxis", "Nouvelle page")};
    const char* noms[] = {"NouveauFichierBtn", "NouvellePageBtn"};
    for (int i = 0; i < 2; ++i) {
        auto* bouton = new QRadioButton(Ondaxis::tr(items[i]), NewPageCB);
        bouton->setObjectName(QString::fromLatin1(noms[i]));
        choix_->addButton(bouton, i);
        colonnes->addWidget(bouton);
    }
    SetNewPageIndex(NouveauFichier);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(Ondaxis::tr("Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(OKBtn);
    boutons->addWidget(CancelBtn);

    auto* page = new QVBoxLayout(this);
    page->addWidget(GroupBoxParametre);
    page->addWidget(GroupBoxCommentaire);
    page->addWidget(NewPageCB);
    page->addLayout(boutons);
    resize(420, sizeHint().height());
}

TConstanteDlg::~TConstanteDlg() {
    if (ConstanteDlg == this) ConstanteDlg = nullptr;
}

int TConstanteDlg::NewPageIndex() const {
    return choix_->checkedId();
}

void TConstanteDlg::SetNewPageIndex(int index) {
    if (QAbstractButton* b = choix_->button(index)) b->setChecked(true);
}

void TConstanteDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, OK ready for the Enter key.
    QScreen* ecran = QGuiApplication::screenAt(QCursor::pos());
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    if (ecran) {
        const QRect zone = ecran->availableGeometry();
        move(zone.center() - QPoint(width() / 2, height() / 2));
    }
    OKBtn->setFocus(Qt::OtherFocusReason);
}
