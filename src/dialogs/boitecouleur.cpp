#include "dialogs/boitecouleur.h"

#include "data/tr.h"
#include "data/voies.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

// Names translated where they are shown.
const TBoiteCouleur::TEntree TBoiteCouleur::Standard[16] = {
    {QT_TRANSLATE_NOOP("Ondaxis", "Noir"), 0x000000},
    {QT_TRANSLATE_NOOP("Ondaxis", "Bordeaux"), 0x000080},
    {QT_TRANSLATE_NOOP("Ondaxis", "Vert"), 0x008000},
    {QT_TRANSLATE_NOOP("Ondaxis", "Olive"), 0x008080},
    {QT_TRANSLATE_NOOP("Ondaxis", "Marine"), 0x800000},
    {QT_TRANSLATE_NOOP("Ondaxis", "Violet"), 0x800080},
    {QT_TRANSLATE_NOOP("Ondaxis", "Sarcelle"), 0x808000},
    {QT_TRANSLATE_NOOP("Ondaxis", "Gris"), 0x808080},
    {QT_TRANSLATE_NOOP("Ondaxis", "Argent"), 0xC0C0C0},
    {QT_TRANSLATE_NOOP("Ondaxis", "Rouge"), 0x0000FF},
    {QT_TRANSLATE_NOOP("Ondaxis", "Vert clair"), 0x00FF00},
    {QT_TRANSLATE_NOOP("Ondaxis", "Jaune"), 0x00FFFF},
    {QT_TRANSLATE_NOOP("Ondaxis", "Bleu"), 0xFF0000},
    {QT_TRANSLATE_NOOP("Ondaxis", "Fuchsia"), 0xFF00FF},
    {QT_TRANSLATE_NOOP("Ondaxis", "Cyan"), 0xFFFF00},
    {QT_TRANSLATE_NOOP("Ondaxis", "Blanc"), 0xFFFFFF},
};

namespace {

quint32 VersCouleur(const QColor& c) {
    return static_cast<quint32>(c.red()) | (static_cast<quint32>(c.green()) << 8) |
           (static_cast<quint32>(c.blue()) << 16);
}

struct TSysteme {
    const char* nom;
    QPalette::ColorRole role;
};

const TSysteme Systeme[] = {
    {QT_TRANSLATE_NOOP("Ondaxis", "Fond de fenêtre"), QPalette::Window},
    {QT_TRANSLATE_NOOP("Ondaxis", "Texte de fenêtre"), QPalette::WindowText},
    {QT_TRANSLATE_NOOP("Ondaxis", "Fond de saisie"), QPalette::Base},
    {QT_TRANSLATE_NOOP("Ondaxis", "Texte de saisie"), QPalette::Text},
    {QT_TRANSLATE_NOOP("Ondaxis", "Bouton"), QPalette::Button},
    {QT_TRANSLATE_NOOP("Ondaxis", "Texte de bouton"), QPalette::ButtonText},
    {QT_TRANSLATE_NOOP("Ondaxis", "Sélection"), QPalette::Highlight},
    {QT_TRANSLATE_NOOP("Ondaxis", "Texte sélectionné"), QPalette::HighlightedText},
    {QT_TRANSLATE_NOOP("Ondaxis", "Bulle d'aide"), QPalette::ToolTipBase},
    {QT_TRANSLATE_NOOP("Ondaxis", "Texte de bulle d'aide"), QPalette::ToolTipText},
    {QT_TRANSLATE_NOOP("Ondaxis", "Lien"), QPalette::Link},
};

} // namespace

QString TBoiteCouleur::NomPersonnalisee() {
    return Ondaxis::tr("Personnalisée");
}

TBoiteCouleur::TBoiteCouleur(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(24, 14));
    for (const TEntree& e : Standard)
        Ajoute(Ondaxis::tr(e.nom), e.couleur);
    const QPalette palette = QApplication::palette();
    for (const TSysteme& s : Systeme)
        Ajoute(Ondaxis::tr(s.nom), VersCouleur(palette.color(QPalette::Active, s.role)));
    setCurrentIndex(0);
}

void TBoiteCouleur::Ajoute(const QString& nom, quint32 couleur) {
    QPixmap echantillon(iconSize());
    echantillon.fill(CouleurVersQColor(couleur));
    QPainter p(&echantillon);
    p.setPen(Qt::black);
    p.drawRect(echantillon.rect().adjusted(0, 0, -1, -1));
    p.end();
    addItem(QIcon(echantillon), nom, QVariant::fromValue<uint>(couleur));
}

quint32 TBoiteCouleur::Couleur() const {
    const int i = currentIndex();
    return i < 0 ? 0 : static_cast<quint32>(itemData(i).toUInt());
}

void TBoiteCouleur::FixeCouleur(quint32 couleur) {
    for (int i = 0; i < count(); ++i)
        if (i != personnalisee_ && itemData(i).toUInt() == couleur) {
            setCurrentIndex(i);
            return;
        }
    if (personnalisee_ >= 0) {
        removeItem(personnalisee_);
        personnalisee_ = -1;
    }
    Ajoute(NomPersonnalisee(), couleur);
    personnalisee_ = count() - 1;
    setCurrentIndex(personnalisee_);
}
