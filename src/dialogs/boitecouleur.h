#pragma once
// A colour box: the sixteen standard colours and the desktop's system
// colours, each with a swatch and its name. Colours are channel colours,
// 0x00BBGGRR. The system colours are those of the palette when the box is
// built, kept as plain colours: a channel keeps the colour it was given
// when the desktop theme changes. A colour that is in neither list gets an
// entry of its own, "Personnalisée", so that showing a channel and
// pressing OK never changes its colour.

#include <QComboBox>

class TBoiteCouleur : public QComboBox {
    Q_OBJECT
public:
    explicit TBoiteCouleur(QWidget* parent = nullptr);

    // The colour of the entry shown.
    quint32 Couleur() const;
    // Shows the first entry of that colour, or the custom entry holding it.
    void FixeCouleur(quint32 couleur);

    // The names and colours of the standard entries, in their order.
    struct TEntree {
        const char* nom;
        quint32 couleur;
    };
    static const TEntree Standard[16];
    static QString NomPersonnalisee();

private:
    void Ajoute(const QString& nom, quint32 couleur);
    int personnalisee_ = -1; // index of the custom entry, -1 when none
};
