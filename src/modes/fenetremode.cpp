#include "modes/fenetremode.h"

#include "app/formmain.h"

#include <QCloseEvent>

TFormMode::TFormMode(QWidget* proprietaire) : QWidget(proprietaire, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void TFormMode::Montre() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void TFormMode::closeEvent(QCloseEvent* event) {
    FormClose();
    if (FormMain) FormMain->SetMode(mNone);
    QWidget::closeEvent(event);
}

void TFormMode::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}
