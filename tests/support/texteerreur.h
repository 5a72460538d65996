#pragma once
// The text of the error an action throws, for tests that compare whole
// messages; "<pas d'erreur>" when it throws none.

#include "data/erreurs.h"

#include <QString>

#include <functional>

inline QString TexteErreur(const std::function<void()>& action) {
    try {
        action();
    } catch (const Erreur& e) {
        return e.texte();
    }
    return QStringLiteral("<pas d'erreur>");
}
