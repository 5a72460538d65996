#include "modes/fenetremode.h"

#include "data/application.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QStatusTipEvent>

TFormMode::TFormMode(TPosteMesure& poste, QWidget* proprietaire)
    : QWidget(proprietaire, Qt::Window), poste_(poste) {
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
    emit fermee();
    QWidget::closeEvent(event);
}

void TFormMode::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow())
        FormActivate();
    else
        FormDeactivate();
}

bool TFormMode::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            AfficheStatutRepos();
        else
            AfficheStatut(tip);
        return true;
    }
    return QWidget::event(event);
}

void TFormMode::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyPress(event)) QWidget::keyPressEvent(event);
}

bool TFormMode::EspaceEnregistre(QKeyEvent* event, bool possible,
                                 const std::function<void()>& enregistre) {
    if (event->key() != Qt::Key_Space) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (!possible) return false;
    if (!event->isAutoRepeat()) enregistre();
    event->accept();
    return true;
}
