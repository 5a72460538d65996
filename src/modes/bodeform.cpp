#include "modes/bodeform.h"

#include <QLabel>
#include <QVBoxLayout>

TBodeForm* BodeForm = nullptr;

TBodeForm::TBodeForm(TPosteMesure& poste, QWidget* proprietaire) : TFormMode(poste, proprietaire) {
    BodeForm = this;
    setObjectName(QStringLiteral("BodeForm"));
    setWindowTitle(QStringLiteral("Diagramme de Bode"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Diagramme de Bode"), this));
    resize(720, 480);
}

TBodeForm::~TBodeForm() {
    if (BodeForm == this) BodeForm = nullptr;
}
