#pragma once
// A group of radio buttons under a caption, laid out in columns, with the
// index of the chosen item: the radio groups of the configuration dialogs.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TGroupeRadio : public QGroupBox {
    Q_OBJECT
public:
    // The group is named `nom`, its buttons `nom` + "0", `nom` + "1"...;
    // the first item is chosen at start.
    TGroupeRadio(const QString& nom, const QString& titre, const QStringList& items, int colonnes,
                 QWidget* parent = nullptr);

    // The chosen item, 0-based.
    int ItemIndex() const;
    // Chooses an item; an index outside the items is ignored.
    void SetItemIndex(int index);
    QRadioButton* Bouton(int index) const;
    int Count() const;

private:
    QButtonGroup* groupe_ = nullptr;
};
