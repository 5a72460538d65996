#include "modes/fenetremode.h"

#include "data/application.h"
#include "data/dialogues.h"
#include "data/erreurs.h"
#include "data/fichierini.h"
#include "data/tr.h"
#include "dialogs/constantedlg.h"
#include "modes/outilsmode.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFormMode::TFormMode(TPosteMesure& poste, QWidget* proprietaire)
    : QWidget(proprietaire, Qt::Window), poste_(poste) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* sauve = new QShortcut(QKeySequence::Save, this);
    sauve->setObjectName(QStringLiteral("SauveRaccourci"));
    connect(sauve, &QShortcut::activated, this, &TFormMode::SauvegardeClavier);
}

void TFormMode::SauvegardeClavier() {
    if (Occupee()) return;
    // The save button where the window has one, under its own rules.
    if (QToolButton* b = Bouton("FileSaveBtn")) {
        if (b->isVisibleTo(this) && b->isEnabled()) b->click();
        return;
    }
    if (DemandeSauvegarde()) SaveItemClick();
}

void TFormMode::Montre() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

// --- Building -------------------------------------------------------------------

QVBoxLayout* TFormMode::CreeFenetre(const char* nom, const QString& titre) {
    setObjectName(QString::fromLatin1(nom));
    if (!titre.isEmpty()) setWindowTitle(titre);
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    return principal;
}

QFrame* TFormMode::CreeBarre(const char* nom, const std::vector<TActionMode>& actions) {
    auto* barre = new QFrame(this);
    barre->setObjectName(QString::fromLatin1(nom));
    auto* ligne = new QHBoxLayout(barre);
    ligne->setContentsMargins(3, 3, 3, 3);
    ligne->setSpacing(2);
    for (const TActionMode& a : actions) {
        QToolButton* b = BoutonPlat(barre, a.nom, a.texte, a.hint);
        if (a.glyphe >= 0)
            b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(a.glyphe)));
        if (a.clic) connect(b, &QToolButton::clicked, this, a.clic);
        ligne->addWidget(b);
        boutons_.push_back({b, a});
    }
    return barre;
}

QToolButton* TFormMode::Bouton(const char* nom) const {
    for (const TBouton& b : boutons_)
        if (qstrcmp(b.action.nom, nom) == 0) return b.bouton;
    return nullptr;
}

void TFormMode::AppliqueRegles() {
    for (const TBouton& b : boutons_) {
        if (b.action.visible) b.bouton->setVisible(b.action.visible());
        if (b.action.actif) b.bouton->setEnabled(b.action.actif());
    }
}

QGroupBox* TFormMode::CreePanneau(QWidget* parent, const char* nom, const QString& titre,
                                  const char* nomLabel, QLabel*& label, const QString& hint,
                                  std::function<void()> clic) {
    auto* g = new QGroupBox(titre, parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setCursor(Qt::PointingHandCursor);
    g->setStatusTip(PartieLongue(hint));
    label = new QLabel(g);
    label->setObjectName(QString::fromLatin1(nomLabel));
    label->setCursor(Qt::PointingHandCursor);
    label->setStatusTip(PartieLongue(hint));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    (new QVBoxLayout(g))->addWidget(label);
    panneaux_[g] = clic;
    panneaux_[label] = std::move(clic);
    return g;
}

TPaintBox* TFormMode::CreeGraphe(const char* nom) {
    auto* zone = new TPaintBox(this);
    zone->setObjectName(QString::fromLatin1(nom));
    zone->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    zone->setMinimumSize(16, 16);
    return zone;
}

QHBoxLayout* TFormMode::CreeCorps(int largeur, int marge, TPaintBox*& graphe, QFrame*& panneau,
                                  QVBoxLayout*& colonne) {
    auto* corps = new QHBoxLayout;
    corps->setContentsMargins(0, 0, 0, 0);
    corps->setSpacing(0);
    graphe = CreeGraphe("Oscillo");
    corps->addWidget(graphe, 1);
    panneau = new QFrame(this);
    panneau->setObjectName(QStringLiteral("PanelValeur"));
    panneau->setFixedWidth(largeur);
    colonne = new QVBoxLayout(panneau);
    colonne->setContentsMargins(marge, marge, marge, marge);
    corps->addWidget(panneau);
    return corps;
}

QStatusBar* TFormMode::CreeLigneEtat(const char* nom) {
    ligneEtat_ = new QStatusBar(this);
    ligneEtat_->setObjectName(QString::fromLatin1(nom));
    ligneEtat_->setSizeGripEnabled(false);
    return ligneEtat_;
}

void TFormMode::Statut(const QString& texte) {
    if (ligneEtat_) ligneEtat_->showMessage(texte);
}

void TFormMode::AfficheStatut(const QString& texte) {
    if (ligneEtat_)
        Statut(texte);
    else
        setWindowTitle(texte);
}

void TFormMode::SuitControles() {
    for (QWidget* w : findChildren<QWidget*>()) {
        w->installEventFilter(this);
        // A button with the focus would take a space that does not record.
        if (qobject_cast<QToolButton*>(w)) w->setFocusPolicy(Qt::NoFocus);
    }
}

// --- Saving and closing ---------------------------------------------------------------

void TFormMode::LitConstante(const TFichierIni& ini) {
    if (!ConstanteDlg) return;
    ConstanteDlg->NomConstEdit->setText(
        ini.ReadString(QStringLiteral("Constante"), QStringLiteral("Nom"), QString()));
    ConstanteDlg->UniteConstEdit->setText(
        ini.ReadString(QStringLiteral("Constante"), QStringLiteral("Unite"), QString()));
}

TFormMode::TSauvegarde TFormMode::Sauvegarde(const std::function<void(const QString&)>& ecrit) {
    const TReponseFichier reponse = Dialogues().DemandeFichier(this, QuestionSauvegarde());
    if (!reponse.accepte || reponse.chemin.isEmpty()) return TSauvegarde::Annulee;
    try {
        {
            const TSablier sablier;
            ecrit(reponse.chemin);
        }
        NonSauve = false;
        RetientRepertoire(reponse.chemin);
    } catch (const std::exception& e) {
        GestionnaireErreur(e);
        return TSauvegarde::Echouee;
    }
    // Saved: nothing left to recover.
    if (recuperation_) recuperation_->Supprime();
    return TSauvegarde::Faite;
}

// --- Recovery ---------------------------------------------------------------------------

void TFormMode::ActiveRecuperation(const QString& mode, Tgraphe& graphe) {
    recuperation_ = std::make_unique<TRecuperation>(mode);
    grapheRecupere_ = &graphe;
    // Each series left by a run that is no longer alive, the oldest first,
    // until one is taken back: the others wait for the next entry.
    for (const auto& serie : recuperation_->Laissees()) {
        const auto illisible = [&](const Erreur& e) {
            const QString cote = serie->MetDeCote();
            Dialogues().Erreur(Ondaxis::tr("La série retrouvée dans %1 est illisible (%2) : "
                                           "elle est mise de côté sous %3.")
                                   .arg(serie->Chemin(), e.texte(), cote));
        };
        TSerieRetrouvee apercu;
        try {
            apercu = serie->Apercu();
        } catch (const Erreur& e) {
            illisible(e);
            continue;
        }
        const TChoix choix =
            Demande(Ondaxis::tr("Une série non sauvegardée de %1 point(s) du %2 a été "
                                "retrouvée. La reprendre ?")
                        .arg(apercu.points)
                        .arg(apercu.date.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
        // Escape or closing the box: not now, the series is offered again
        // at the next entry. Only an explicit "Non" gives it up, and even
        // then it goes aside rather than away.
        if (choix == TChoix::Annuler) continue;
        if (choix == TChoix::Non) {
            serie->Abandonne();
            continue;
        }
        try {
            TReglagesRecuperation reglages;
            serie->Lit(graphe, reglages);
            AppliqueRecuperation(reglages);
            NonSauve = true;
        } catch (const Erreur& e) {
            illisible(e);
            continue;
        }
        // Durable under this run's name before the other file goes.
        try {
            recuperation_->Ecrit(graphe, ReglagesRecuperation());
        } catch (const std::exception& e) {
            GestionnaireErreur(e);
            return; // the file left stays where it is
        }
        serie->Supprime();
        return;
    }
}

void TFormMode::AbandonneSerie() {
    if (recuperation_) recuperation_->Abandonne();
}

void TFormMode::NoteSerie() {
    if (!recuperation_ || !grapheRecupere_) return;
    try {
        recuperation_->Ecrit(*grapheRecupere_, ReglagesRecuperation());
    } catch (const std::exception& e) {
        GestionnaireErreur(e);
    }
}

void TFormMode::closeEvent(QCloseEvent* event) {
    // A reading or a sweep writes into the window's graph: it ends first.
    if (Occupee() && !FermetureOccupee()) {
        event->ignore();
        return;
    }
    FormClose();
    // Unsaved points are offered a save. "Annuler" (Escape, the close
    // button of the box), a save whose file question is cancelled and a
    // save that fails all keep the window open with its points; only "Non"
    // gives them up, and their recovery file goes aside.
    if (DemandeSauvegarde()) {
        const TChoix choix = Demande(Ondaxis::tr("Sauvegarde"));
        if (choix == TChoix::Non) {
            AbandonneSerie();
        } else if (choix == TChoix::Annuler || SaveItemClick() != TSauvegarde::Faite) {
            event->ignore();
            FermetureRefusee();
            return;
        }
    }
    if (recuperation_) recuperation_->Supprime();
    emit fermee();
    QWidget::closeEvent(event);
}

void TFormMode::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow())
        FormActivate();
    else
        FormDeactivate();
}

bool TFormMode::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            AfficheStatutRepos();
        else
            AfficheStatut(tip);
        return true;
    }
    return QWidget::event(event);
}

// --- Keys and clicks --------------------------------------------------------------------

bool TFormMode::TouchePressee(QObject* cible, QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (EnregistrementPossible()) {
        if (!event->isAutoRepeat()) Enregistre();
        event->accept();
        return true;
    }
    // Not recording: a button never takes the space (it would click it).
    if (qobject_cast<QAbstractButton*>(cible)) {
        event->accept();
        return true;
    }
    return false;
}

void TFormMode::keyPressEvent(QKeyEvent* event) {
    if (TouchePressee(this, event)) return;
    // Escape that no control took leaves the mode, as "Quitter".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TFormMode::eventFilter(QObject* objet, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (TouchePressee(objet, static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto p = panneaux_.find(objet);
        if (p == panneaux_.end() || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        // One click, one dialog: on the release only, never while busy.
        if (event->type() == QEvent::MouseButtonRelease && !Occupee()) {
            const std::function<void()> clic = p->second;
            clic();
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objet, event);
}
