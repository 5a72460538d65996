#include "dialogs/boitecouleur.h"

#include "data/voies.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

const TBoiteCouleur::TEntree TBoiteCouleur::Standard[16] = {
    {"Noir", 0x000000},   {"Bordeaux", 0x000080}, {"Vert", 0x008000},       {"Olive", 0x008080},
    {"Marine", 0x800000}, {"Violet", 0x800080},   {"Sarcelle", 0x808000},   {"Gris", 0x808080},
    {"Argent", 0xC0C0C0}, {"Rouge", 0x0000FF},    {"Vert clair", 0x00FF00}, {"Jaune", 0x00FFFF},
    {"Bleu", 0xFF0000},   {"Fuchsia", 0xFF00FF},  {"Cyan", 0xFFFF00},       {"Blanc", 0xFFFFFF},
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
    {"Fond de fenêtre", QPalette::Window},
    {"Texte de fenêtre", QPalette::WindowText},
    {"Fond de saisie", QPalette::Base},
    {"Texte de saisie", QPalette::Text},
    {"Bouton", QPalette::Button},
    {"Texte de bouton", QPalette::ButtonText},
    {"Sélection", QPalette::Highlight},
    {"Texte sélectionné", QPalette::HighlightedText},
    {"Bulle d'aide", QPalette::ToolTipBase},
    {"Texte de bulle d'aide", QPalette::ToolTipText},
    {"Lien", QPalette::Link},
};

} // namespace

QString TBoiteCouleur::NomPersonnalisee() {
    return QStringLiteral("Personnalisée");
}

TBoiteCouleur::TBoiteCouleur(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(24, 14));
    for (const TEntree& e : Standard)
        Ajoute(QString::fromUtf8(e.nom), e.couleur);
    const QPalette palette = QApplication::palette();
    for (const TSysteme& s : Systeme)
        Ajoute(QString::fromUtf8(s.nom), VersCouleur(palette.color(QPalette::Active, s.role)));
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
