#pragma once
// The program's real question boxes and save-file dialog, built by the seam
// as the program shows them, but shown without a modal loop of their own:
// each is shown, made active, and answered as a user would (a key sent to
// the focused control, the box closed by its window's close button, a click
// on one of its buttons), then the seam reads the answer from the box as it
// does in the program. No box outlives its question.

#include "data/dialogues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// What the user does to a box.
enum class TGeste {
    Echap,   // the Escape key, to the control that has the focus
    Fermer,  // the close button of the box's window
    Oui,     // a click on "Oui"
    Non,     // a click on "Non"
    Annuler, // a click on "Annuler" (the file dialog's Cancel button too)
};

class TBoitesReelles : public TDialoguesScript {
public:
    // One gesture per box, in order, question boxes and file dialogs alike;
    // Escape once they are used up.
    QList<TGeste> gestes;
    // The captions of the buttons of each box shown, in order.
    QList<QStringList> boutons;
    // The "Look in" label of each file dialog shown.
    QStringList regarderDans;
    // What went wrong in acting on a box (no focus in it, a box left open).
    QStringList fautes;

    bool Confirme(const QString& message) override {
        confirmations.append(message);
        const auto boite = BoiteQuestion(message, false);
        Joue(*boite);
        return ChoixBoite(*boite) == TChoix::Oui;
    }

    TChoix Demande(const QString& message) override {
        confirmations.append(message);
        demandes.append(message);
        const auto boite = BoiteQuestion(message, true);
        Joue(*boite);
        return ChoixBoite(*boite);
    }

    TReponseFichier DemandeFichier(QWidget* parent, const TQuestionFichier& question) override {
        questionsFichier.append(question);
        const auto boite = BoiteFichier(parent, question);
        if (const auto* l = boite->findChild<QLabel*>(QStringLiteral("lookInLabel")))
            regarderDans.append(l->text());
        Joue(*boite);
        return ReponseBoiteFichier(*boite, question);
    }

private:
    void Joue(QDialog& boite) {
        boite.show();
        boite.activateWindow();
        if (!QTest::qWaitForWindowActive(&boite))
            fautes.append(QStringLiteral("%1 : jamais active").arg(boite.windowTitle()));
        QStringList textes;
        for (const QAbstractButton* b : boite.findChildren<QAbstractButton*>())
            if (qobject_cast<const QPushButton*>(b) && b->isVisible()) textes.append(b->text());
        boutons.append(textes);
        const TGeste geste = gestes.isEmpty() ? TGeste::Echap : gestes.takeFirst();
        switch (geste) {
        case TGeste::Echap: {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() != &boite) {
                fautes.append(QStringLiteral("%1 : le focus n'est pas dans la boîte")
                                  .arg(boite.windowTitle()));
                focus = &boite;
            }
            QTest::keyClick(focus, Qt::Key_Escape);
            break;
        }
        case TGeste::Fermer:
            boite.close();
            break;
        default:
            Clique(boite, geste);
            break;
        }
        if (boite.isVisible()) {
            fautes.append(QStringLiteral("%1 : restée ouverte").arg(boite.windowTitle()));
            boite.hide();
        }
    }

    void Clique(QDialog& boite, TGeste geste) {
        QAbstractButton* b = nullptr;
        if (auto* fichier = qobject_cast<QFileDialog*>(&boite)) {
            const auto* rangee = fichier->findChild<QDialogButtonBox*>();
            if (rangee && geste == TGeste::Annuler) b = rangee->button(QDialogButtonBox::Cancel);
        } else {
            const char* nom = geste == TGeste::Oui   ? "OuiBtn"
                              : geste == TGeste::Non ? "NonBtn"
                                                     : "AnnulerBtn";
            b = boite.findChild<QAbstractButton*>(QString::fromLatin1(nom));
        }
        if (!b) {
            fautes.append(QStringLiteral("%1 : bouton absent").arg(boite.windowTitle()));
            boite.reject();
            return;
        }
        QTest::mouseClick(b, Qt::LeftButton);
    }
};
