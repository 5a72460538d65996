#include "modes/outilsmode.h"

#include "data/application.h"
#include "data/emplacement.h"
#include "data/tr.h"
#include "data/voies.h"
#include "display/graphe.h"
#include "display/grapheosc.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

QString& dernierRepertoire() {
    static QString r;
    return r;
}

} // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (Dessine) Dessine(p, rect());
}

QList<TEntreeLegende> TPaintBox::legende() const {
    return Legende ? Legende() : QList<TEntreeLegende>{};
}

QMenu* TPaintBox::MenuImage() {
    if (!menu_) {
        menu_ = new QMenu(this);
        menu_->setObjectName(QStringLiteral("MenuImage"));
        QAction* copier = menu_->addAction(Ondaxis::tr("Copier l'image"));
        copier->setObjectName(QStringLiteral("CopierImage"));
        QAction* enregistrer = menu_->addAction(Ondaxis::tr("Enregistrer l'image…"));
        enregistrer->setObjectName(QStringLiteral("EnregistrerImage"));
        connect(copier, &QAction::triggered, this, &TPaintBox::CopieImage);
        connect(enregistrer, &QAction::triggered, this, &TPaintBox::EnregistreImageClick);
    }
    return menu_;
}

void TPaintBox::contextMenuEvent(QContextMenuEvent* event) {
    if (!Dessine) return;
    MenuImage()->popup(event->globalPos());
}

void TPaintBox::CopieImage() {
    if (!Dessine) return;
    const TSablier sablier;
    QGuiApplication::clipboard()->setImage(ImageExport(dessinImage(), legende()));
}

void TPaintBox::EnregistreImageClick() {
    if (!Dessine) return;
    static const QStringList extensions{QStringLiteral("png"), QStringLiteral("svg"),
                                        QStringLiteral("pdf")};
    TQuestionFichier question;
    question.titre = Ondaxis::tr("Enregistrer l'image");
    question.filtres = {Ondaxis::tr("Image PNG (*.png)"), Ondaxis::tr("Image SVG (*.svg)"),
                        Ondaxis::tr("Document PDF (*.pdf)")};
    question.indexFiltre = 0;
    question.extensionDefaut = QStringLiteral("png");
    question.repertoire = QuestionSauvegarde().repertoire;
    const TReponseFichier reponse = Dialogues().DemandeFichier(this, question);
    if (!reponse.accepte || reponse.chemin.isEmpty()) return;
    QString chemin = reponse.chemin;
    // A name without extension takes the one of the filter chosen.
    if (QFileInfo(chemin).suffix().isEmpty())
        chemin += QChar('.') + extensions.value(reponse.indexFiltre, extensions.first());
    try {
        const TSablier sablier;
        EnregistreImage(chemin, dessinImage(), legende());
        RetientRepertoire(chemin);
    } catch (const std::exception& e) {
        GestionnaireErreur(e);
    }
}

namespace {

QString TexteLegende(const QString& nom, const QString& unite, const QString& signif) {
    QString t = nom;
    if (!unite.isEmpty()) t += QStringLiteral(" (") + unite + QChar(')');
    if (!signif.isEmpty()) t += QStringLiteral(" : ") + signif;
    return t;
}

} // namespace

QList<TEntreeLegende> LegendeGraphe(const Tgraphe& g) {
    QList<TEntreeLegende> l;
    for (int k = 0; k <= std::clamp(g.DerniereVoie, 1, NbreVoies - 1); ++k) {
        const Tvoie& v = *g.voie[static_cast<size_t>(k)];
        l.append({TexteLegende(v.Nom, v.Unite, v.Signif),
                  k == 0 ? QColor(Qt::black) : CouleurVersQColor(v.couleur)});
    }
    return l;
}

QList<TEntreeLegende> LegendeGrapheOsc(const TgrapheOsc& g) {
    QList<TEntreeLegende> l;
    for (int k = 0; k < NbreVoies; ++k) {
        const TvoieOsc& v = *g.voie[static_cast<size_t>(k)];
        if (k > 0 && !v.Active) continue;
        l.append({TexteLegende(v.Nom, v.Unite, v.Signif),
                  k == 0 ? QColor(Qt::black) : CouleurVersQColor(v.couleur)});
    }
    return l;
}

QToolButton* BoutonPlat(QWidget* parent, const char* nom, const QString& texte,
                        const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setText(texte);
    b->setAutoRaise(true);
    // Tool bar buttons never take the keyboard focus (as on the original
    // flat buttons): a space meant for recording never clicks one.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFixedHeight(30);
    b->setMinimumWidth(80);
    b->setStatusTip(PartieLongue(hint));
    return b;
}

TSablier::TSablier() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TSablier::~TSablier() {
    QApplication::restoreOverrideCursor();
}

TQuestionFichier QuestionSauvegarde() {
    TQuestionFichier question;
    question.titre = Ondaxis::tr("Sauvegarde des données");
    question.filtres = {QStringLiteral("Kurvanta (*.kv3)"),
                        Ondaxis::tr("Tableur ASCII (*.txt)")};
    question.indexFiltre = 0;
    question.extensionDefaut = QStringLiteral("kv3");
    question.repertoire = dernierRepertoire().isEmpty() ? RepertoireDonnees : dernierRepertoire();
    return question;
}

void RetientRepertoire(const QString& fichier) {
    dernierRepertoire() = QFileInfo(fichier).absolutePath();
}

TLabelElide::TLabelElide(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(0);
}

void TLabelElide::FixeTexte(const QString& texte) {
    complet_ = texte;
    setStatusTip(texte);
    Coupe();
}

void TLabelElide::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Coupe();
}

void TLabelElide::Coupe() {
    setText(fontMetrics().elidedText(complet_, Qt::ElideRight, contentsRect().width()));
}
