#include "transport/attente.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

void LaisseVivreInterface() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AttendSansSaisie(int ms) {
    if (ms <= 0) return;
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop boucle;
    QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
}

void AttendInterruptible(int ms, const std::function<bool()>& fin) {
    const QDeadlineTimer limite(std::max(ms, 0));
    while (!limite.hasExpired() && !(fin && fin())) {
        const int tranche = TrancheAttente(limite, 10);
        if (!QCoreApplication::instance()) {
            QThread::msleep(static_cast<unsigned long>(tranche));
            continue;
        }
        QEventLoop boucle;
        QTimer::singleShot(tranche, &boucle, &QEventLoop::quit);
        boucle.exec();
    }
}

int TrancheAttente(const QDeadlineTimer& limite, int tranche) {
    const qint64 reste = limite.remainingTime();
    if (reste < 0) return tranche; // a deadline that never expires
    return static_cast<int>(std::clamp<qint64>(reste, 0, tranche));
}
