#include "dialogs/spinfleches.h"

#include <QToolButton>
#include <QVBoxLayout>

TSpinFleches::TSpinFleches(const QString& nom, QWidget* parent) : QWidget(parent) {
    setObjectName(nom);
    auto fleche = [this, &nom](Qt::ArrowType sens, const char* suffixe) {
        auto* b = new QToolButton(this);
        b->setObjectName(nom + QLatin1String(suffixe));
        b->setArrowType(sens);
        b->setAutoRepeat(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setMinimumWidth(20);
        return b;
    };
    haut_ = fleche(Qt::UpArrow, "Up");
    bas_ = fleche(Qt::DownArrow, "Down");
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    pile->addWidget(haut_);
    pile->addWidget(bas_);
    connect(haut_, &QToolButton::clicked, this, &TSpinFleches::UpClick);
    connect(bas_, &QToolButton::clicked, this, &TSpinFleches::DownClick);
}
