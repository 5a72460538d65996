#include "dialogs/boutonsfleches.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* Fleche(Qt::ArrowType sens, const QString& nom, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setArrowType(sens);
    b->setAutoRepeat(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    b->setFixedWidth(22);
    return b;
}

} // namespace

TBoutonsFleches::TBoutonsFleches(const QString& nom, QWidget* parent, Noms noms) : QWidget(parent) {
    setObjectName(nom);
    // The pair takes the focus in place of its arrows, for the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    const bool prefixes = noms == Noms::Prefixes;
    UpButton = Fleche(Qt::UpArrow,
                      prefixes ? nom + QLatin1String("Up") : QStringLiteral("UpButton"), this);
    DownButton = Fleche(
        Qt::DownArrow, prefixes ? nom + QLatin1String("Down") : QStringLiteral("DownButton"), this);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    pile->addWidget(UpButton);
    pile->addWidget(DownButton);
    connect(UpButton, &QToolButton::clicked, this, &TBoutonsFleches::UpClick);
    connect(DownButton, &QToolButton::clicked, this, &TBoutonsFleches::DownClick);
}

void TBoutonsFleches::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up && UpButton->isEnabled()) {
        emit UpClick();
        return;
    }
    if (event->key() == Qt::Key_Down && DownButton->isEnabled()) {
        emit DownClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

QGroupBox* GroupeFleches(const QString& titre, const char* nomGroupe, QLineEdit*& edit,
                         const char* nomEdit, TBoutonsFleches*& fleches, const char* nomFleches,
                         QWidget* parent, TBoutonsFleches::Noms noms) {
    auto* groupe = new QGroupBox(titre, parent);
    groupe->setObjectName(QString::fromLatin1(nomGroupe));
    edit = new QLineEdit(groupe);
    edit->setObjectName(QString::fromLatin1(nomEdit));
    edit->setEnabled(false);
    fleches = new TBoutonsFleches(QString::fromLatin1(nomFleches), groupe, noms);
    auto* ligne = new QHBoxLayout(groupe);
    ligne->addWidget(edit, 1);
    ligne->addWidget(fleches);
    return groupe;
}
