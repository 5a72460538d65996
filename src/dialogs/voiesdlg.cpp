#include "dialogs/voiesdlg.h"

#include "data/catalogue.h"
#include "data/erreurs.h"
#include "data/fichierini.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "dialogs/grouperadio.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TVoiesDlg* VoiesDlg = nullptr;

namespace {

QGroupBox* Groupe(const QString& titre, const char* nom, QWidget* parent) {
    auto* g = new QGroupBox(titre, parent);
    g->setObjectName(QString::fromLatin1(nom));
    return g;
}

QLineEdit* Edit(const char* nom, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    return e;
}

} // namespace

TVoiesDlg::TVoiesDlg(const QString& nomFichierIni, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VoiesDlg"));
    setWindowTitle(Ondaxis::tr("Configuration d'une voie"));

    ListeVoieTDS = LitCatalogue(TFichierIni(nomFichierIni));
    if (ListeVoieTDS.empty()) throw Erreur(MessageCatalogueEndommage(nomFichierIni));

    ListeCommande = new QListWidget(this);
    ListeCommande->setObjectName(QStringLiteral("ListeCommande"));
    for (const TvoieTDS& d : ListeVoieTDS)
        ListeCommande->addItem(d.Signif);

    NumVoieRG = new TGroupeRadio(QStringLiteral("NumVoieRG"), Ondaxis::tr("Voie"),
                                 {QStringLiteral("CH1"), QStringLiteral("CH2")}, 2, this);

    GroupBoxMaxi = Groupe(Ondaxis::tr("Maxi du graphe"), "GroupBoxMaxi", this);
    EditMaxi = Edit("EditMaxi", GroupBoxMaxi);
    UniteLabel = new QLabel(GroupBoxMaxi);
    UniteLabel->setObjectName(QStringLiteral("UniteLabel"));
    UniteLabel->setMinimumWidth(UniteLabel->fontMetrics().horizontalAdvance(QStringLiteral("MHz")));
    auto* maxi = new QHBoxLayout(GroupBoxMaxi);
    maxi->addWidget(EditMaxi);
    maxi->addWidget(UniteLabel);

    GroupBoxNom = Groupe(Ondaxis::tr("Nom"), "GroupBoxNom", this);
    EditNom = Edit("EditNom", GroupBoxNom);
    (new QVBoxLayout(GroupBoxNom))->addWidget(EditNom);

    GroupBoxSignif = Groupe(Ondaxis::tr("Signification"), "GroupBoxSignif", this);
    EditComm = Edit("EditComm", GroupBoxSignif);
    (new QVBoxLayout(GroupBoxSignif))->addWidget(EditComm);

    ActiveBtn = new QPushButton(Ondaxis::tr("Activer"), this);
    ActiveBtn->setObjectName(QStringLiteral("ActiveBtn"));
    ActiveBtn->setDefault(true);
    DesactiveBtn = new QPushButton(Ondaxis::tr("&Désactiver"), this);
    DesactiveBtn->setObjectName(QStringLiteral("DesactiveBtn"));
    CancelBtn = new QPushButton(Ondaxis::tr("Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    // A click, even on the entry already chosen, and a move of the
    // selection with the keys both choose.
    connect(ListeCommande, &QListWidget::itemClicked, this, [this] { ListeCommandeClick(); });
    connect(ListeCommande, &QListWidget::itemSelectionChanged, this,
            [this] { ListeCommandeClick(); });
    connect(ActiveBtn, &QPushButton::clicked, this, [this] { ActiveBtnClick(true); });
    connect(DesactiveBtn, &QPushButton::clicked, this, [this] { ActiveBtnClick(false); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* reglages = new QVBoxLayout;
    reglages->addWidget(NumVoieRG);
    reglages->addWidget(GroupBoxMaxi);
    reglages->addWidget(GroupBoxNom);
    reglages->addStretch();
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(ActiveBtn);
    boutons->addWidget(DesactiveBtn);
    boutons->addWidget(CancelBtn);
    boutons->addStretch();
    auto* haut = new QHBoxLayout;
    haut->addWidget(ListeCommande, 1);
    haut->addLayout(reglages);
    haut->addLayout(boutons);
    auto* page = new QVBoxLayout(this);
    page->addLayout(haut, 1);
    page->addWidget(GroupBoxSignif);

    VoiesDlg = this;
}

TVoiesDlg::~TVoiesDlg() {
    if (VoiesDlg == this) VoiesDlg = nullptr;
}

void TVoiesDlg::showEvent(QShowEvent* event) {
    FormActivate();
    QDialog::showEvent(event);
}

void TVoiesDlg::FormActivate() {
    if (!VoieLue) return;
    // An input other than CH2 reads as CH1, so applying never gives input 0.
    NumVoieRG->SetItemIndex(VoieLue->NumVoie == 2 ? 1 : 0);
    ModifNom = false;
    int choix = 1; // no match: the second entry
    for (int i = 0; i < ListeCommande->count(); ++i) {
        if (ListeCommande->item(i)->text().compare(VoieLue->Signif, Qt::CaseInsensitive) == 0) {
            choix = i;
            break;
        }
    }
    // A catalogue of one entry has no second one: nothing is selected.
    if (choix < ListeCommande->count()) {
        ListeCommande->setCurrentRow(choix);
        ListeCommande->item(choix)->setSelected(true);
        ListeCommande->scrollToItem(ListeCommande->item(choix));
    } else {
        ListeCommande->clearSelection();
        ListeCommande->setCurrentRow(-1);
    }
    ModifNom = true;
    EditMaxi->setText(FloatToStr(VoieLue->maxi));
    EditNom->setText(VoieLue->Nom);
    EditComm->setText(VoieLue->Commentaire);
    UniteLabel->setText(VoieLue->Unite);
}

int TVoiesDlg::EntreeChoisie() const {
    // The current row alone is not a choice: the list makes its first
    // entry current, unselected, when it takes the focus.
    const QList<QListWidgetItem*> choisies = ListeCommande->selectedItems();
    return choisies.isEmpty() ? -1 : ListeCommande->row(choisies.first());
}

void TVoiesDlg::ListeCommandeClick() {
    const int i = EntreeChoisie();
    if (i < 0 || i >= static_cast<int>(ListeVoieTDS.size())) return;
    const TvoieTDS& d = ListeVoieTDS[static_cast<size_t>(i)];
    UniteLabel->setText(d.Unite);
    if (!ModifNom) return;
    QString nom = d.Nom;
    if (nom != QLatin1String("f")) nom += QString::number(NumVoieRG->ItemIndex() + 1);
    EditNom->setText(nom);
    EditMaxi->setText(FloatToStr(d.maxi));
}

void TVoiesDlg::ActiveBtnClick(bool active) {
    if (VoieLue) {
        VoieLue->Active = active;
        VoieLue->NumVoie = NumVoieRG->ItemIndex() + 1;
        const int i = EntreeChoisie();
        if (i >= 0 && i < static_cast<int>(ListeVoieTDS.size())) {
            const TvoieTDS& d = ListeVoieTDS[static_cast<size_t>(i)];
            VoieLue->Command = d.Command;
            VoieLue->TypeMesure = d.TypeMesure;
            VoieLue->Signif = d.Signif;
            VoieLue->Unite = d.Unite;
            VoieLue->Positive = d.Positive;
            VoieLue->CalculIncertitude = d.CalculIncertitude;
        }
        VoieLue->Nom = EditNom->text();
        VoieLue->Commentaire = EditComm->text();
        try {
            VoieLue->maxi = LitNombre(EditMaxi->text());
        } catch (const EConvertError&) {
            // Not a number: the previous maximum stays.
        }
        VoieLue->mini = VoieLue->Positive ? 0 : -VoieLue->maxi;
    }
    accept();
}
