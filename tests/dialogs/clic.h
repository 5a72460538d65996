#pragma once
// A mouse click where a user clicks a button: on the mark of a radio button
// or a check box (their click area is not the whole widget), in the middle
// of any other button.

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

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
