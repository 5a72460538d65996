#include "dialogs/boutonsfleches.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* Fleche(Qt::ArrowType sens, const char* nom, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setArrowType(sens);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    b->setFixedWidth(22);
    return b;
}

} // namespace

TBoutonsFleches::TBoutonsFleches(const QString& nom, QWidget* parent) : QWidget(parent) {
    setObjectName(nom);
    setFocusPolicy(Qt::StrongFocus);
    UpButton = Fleche(Qt::UpArrow, "UpButton", this);
    DownButton = Fleche(Qt::DownArrow, "DownButton", this);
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
