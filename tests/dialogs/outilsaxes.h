#pragma once
// Helpers of the gain and phase axis dialog tests: a control found by its
// objectName, a click where a user clicks it, and the arrows of a spin pair.

#include "dialogs/boutonsfleches.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

template <typename T> T* Controle(QWidget* parent, const char* nom) {
    T* w = parent->findChild<T*>(QString::fromLatin1(nom));
    if (!w) qFatal("contrôle %s absent", nom);
    return w;
}

// On the mark of a radio button or a check box (their click area is not the
// whole widget), in the middle of any other button.
inline void Clique(QAbstractButton* bouton) {
    QPoint point = bouton->rect().center();
    const bool radio = qobject_cast<QRadioButton*>(bouton) != nullptr;
    if (radio || qobject_cast<QCheckBox*>(bouton)) {
        QStyleOptionButton option;
        option.initFrom(bouton);
        option.text = bouton->text();
        point = bouton->style()
                    ->subElementRect(radio ? QStyle::SE_RadioButtonClickRect
                                           : QStyle::SE_CheckBoxClickRect,
                                     &option, bouton)
                    .center();
    }
    QTest::mouseClick(bouton, Qt::LeftButton, {}, point);
}

// One click on the up (+) or down (-) arrow of the spin pair `nom`.
inline void CliqueFleche(QWidget* dialogue, const char* nom, bool haut) {
    auto* spin = Controle<TBoutonsFleches>(dialogue, nom);
    Clique(Controle<QToolButton>(spin, haut ? "UpButton" : "DownButton"));
}
