#include "modes/multimetreform.h"

#include <QLabel>
#include <QVBoxLayout>

TMultimetreForm* MultimetreForm = nullptr;

TMultimetreForm::TMultimetreForm(TPosteMesure& poste, QWidget* proprietaire)
    : TFormMode(poste, proprietaire) {
    MultimetreForm = this;
    setObjectName(QStringLiteral("MultimetreForm"));
    setWindowTitle(QStringLiteral("Multimètre"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Multimètre"), this));
    resize(720, 480);
}

TMultimetreForm::~TMultimetreForm() {
    if (MultimetreForm == this) MultimetreForm = nullptr;
}
