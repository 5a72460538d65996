#include "dialogs/voieaxedlg.h"

#include "data/tr.h"
#include "data/voies.h"
#include "dialogs/boitecouleur.h"
#include "dialogs/boutonsfleches.h"
#include "display/graphe.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

TVoieAxeDlg::TVoieAxeDlg(Tgraphe& graphe, int voie, const char* nom, const QString& titre,
                         QWidget* parent)
    : QDialog(parent), Graphe(graphe), voie_(voie) {
    setObjectName(QString::fromLatin1(nom));
    setWindowTitle(titre);
}

Tvoie& TVoieAxeDlg::Voie() const {
    return *Graphe.voie[voie_];
}

QGroupBox* TVoieAxeDlg::Groupe(const QString& titre, const char* nom, QWidget* parent) {
    auto* g = new QGroupBox(titre, parent);
    g->setObjectName(QString::fromLatin1(nom));
    return g;
}

TBoiteCouleur* TVoieAxeDlg::CreeCouleur(const char* nomBoite) {
    GroupBoxCouleur = Groupe(Ondaxis::tr("Couleur"), "GroupBoxCouleur", this);
    couleur_ = new TBoiteCouleur(GroupBoxCouleur);
    couleur_->setObjectName(QString::fromLatin1(nomBoite));
    (new QVBoxLayout(GroupBoxCouleur))->addWidget(couleur_);
    return couleur_;
}

QGroupBox* TVoieAxeDlg::CreeBorne(bool maxi, const QString& titre, const char* nomGroupe,
                                  QLineEdit*& edit, const char* nomEdit, TBoutonsFleches*& fleches,
                                  const char* nomFleches, QWidget* parent) {
    auto* groupe = GroupeFleches(titre, nomGroupe, edit, nomEdit, fleches, nomFleches, parent);
    connect(fleches, &TBoutonsFleches::UpClick, this,
            maxi ? &TVoieAxeDlg::MaxiSpinUpClick : &TVoieAxeDlg::MiniSpinUpClick);
    connect(fleches, &TBoutonsFleches::DownClick, this,
            maxi ? &TVoieAxeDlg::MaxiSpinDownClick : &TVoieAxeDlg::MiniSpinDownClick);
    return groupe;
}

void TVoieAxeDlg::CreeBoutons(std::initializer_list<QWidget*> gauche, QWidget* milieu) {
    ActiveBtn = new QPushButton(Ondaxis::tr("&OK"), this);
    ActiveBtn->setObjectName(QStringLiteral("ActiveBtn"));
    ActiveBtn->setDefault(true);
    CancelBtn = new QPushButton(Ondaxis::tr("&Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(ActiveBtn, &QPushButton::clicked, this, &TVoieAxeDlg::ActiveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* colonne = new QVBoxLayout;
    for (QWidget* w : gauche)
        colonne->addWidget(w);
    colonne->addStretch();
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(ActiveBtn);
    boutons->addWidget(CancelBtn);
    boutons->addStretch();
    auto* haut = new QHBoxLayout;
    haut->addLayout(colonne, 1);
    if (milieu) haut->addWidget(milieu, 1);
    haut->addLayout(boutons);
    auto* page = new QVBoxLayout(this);
    page->addLayout(haut);
    page->addWidget(StatusBar1);
}

void TVoieAxeDlg::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormActivate();
    QDialog::showEvent(event);
}

void TVoieAxeDlg::FormActivate() {
    couleur_->FixeCouleur(Voie().couleur);
    Remplit();
    StatusBar1->clearMessage();
}

void TVoieAxeDlg::Refus(const char* texte) {
    // The refusals the frequency dialog shows too ("Mini trop proche du
    // maxi") are translated; bounds written with symbols stay as they are.
    StatusBar1->showMessage(Ondaxis::tr(texte));
}

void TVoieAxeDlg::ActiveBtnClick() {
    Voie().couleur = couleur_->Couleur();
    Applique();
    accept();
}
