#include "modes/outilsmode.h"

#include "data/application.h"
#include "data/emplacement.h"

#include <QApplication>
#include <QFileInfo>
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

QToolButton* BoutonPlat(QWidget* parent, const char* nom, const QString& texte,
                        const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setText(texte);
    b->setAutoRaise(true);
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
    question.titre = QStringLiteral("Sauvegarde des données");
    question.filtres = {QStringLiteral("Kurvanta (*.kv3)"),
                        QStringLiteral("Tableur ASCII (*.txt)")};
    question.indexFiltre = 0;
    question.extensionDefaut = QStringLiteral("kv3");
    question.repertoire = dernierRepertoire().isEmpty() ? RepertoireDonnees : dernierRepertoire();
    return question;
}

void RetientRepertoire(const QString& fichier) {
    dernierRepertoire() = QFileInfo(fichier).absolutePath();
}
