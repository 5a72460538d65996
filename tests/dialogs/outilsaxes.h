#pragma once
// Helpers of the gain and phase axis dialog tests: a control found by its
// objectName, a click where a user clicks it, and the arrows of a spin pair.

#include "clic.h"
#include "dialogs/boutonsfleches.h"

#include <QTest>
#include <QToolButton>

template <typename T> T* Controle(QWidget* parent, const char* nom) {
    T* w = parent->findChild<T*>(QString::fromLatin1(nom));
    if (!w) qFatal("contrôle %s absent", nom);
    return w;
}

// One click on the up (+) or down (-) arrow of the spin pair `nom`.
inline void CliqueFleche(QWidget* dialogue, const char* nom, bool haut) {
    auto* spin = Controle<TBoutonsFleches>(dialogue, nom);
    Clique(Controle<QToolButton>(spin, haut ? "UpButton" : "DownButton"));
}
