#include "modes/oscilloform.h"

#include <QLabel>
#include <QVBoxLayout>

TOscilloForm* OscilloForm = nullptr;

TOscilloForm::TOscilloForm(QWidget* proprietaire) : TFormMode(proprietaire) {
    OscilloForm = this;
    setObjectName(QStringLiteral("OscilloForm"));
    setWindowTitle(QStringLiteral("Lecture des courbes"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Lecture des courbes"), this));
    resize(720, 480);
}

TOscilloForm::~TOscilloForm() {
    if (OscilloForm == this) OscilloForm = nullptr;
}
