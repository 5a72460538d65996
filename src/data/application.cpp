#include "data/application.h"

#include "data/dialogues.h"

#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        GestionnaireErreur(e);
    } catch (...) {
        GestionnaireErreurInconnue();
    }
    // The event reached its handler: it counts as handled, so that it is
    // not passed on to another receiver that would act on it a second time.
    return true;
}

QString PartieLongue(const QString& hint) {
    const qsizetype k = hint.indexOf(QChar('|'));
    return k < 0 ? hint : hint.mid(k + 1);
}
