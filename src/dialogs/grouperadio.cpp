#include "dialogs/grouperadio.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TGroupeRadio::TGroupeRadio(const QString& nom, const QString& titre, const QStringList& items,
                           int colonnes, QWidget* parent)
    : QGroupBox(titre, parent) {
    setObjectName(nom);
    groupe_ = new QButtonGroup(this);
    auto* grille = new QGridLayout(this);
    const int n = std::max(colonnes, 1);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(nom + QString::number(i));
        groupe_->addButton(b, i);
        grille->addWidget(b, i / n, i % n);
    }
    SetItemIndex(0);
}

int TGroupeRadio::ItemIndex() const {
    return groupe_->checkedId();
}

void TGroupeRadio::SetItemIndex(int index) {
    if (QAbstractButton* b = groupe_->button(index)) b->setChecked(true);
}

QRadioButton* TGroupeRadio::Bouton(int index) const {
    return qobject_cast<QRadioButton*>(groupe_->button(index));
}

int TGroupeRadio::Count() const {
    return static_cast<int>(groupe_->buttons().size());
}
