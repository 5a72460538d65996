// The page information dialog: its controls, its fonts without the
// analysis program's font, its opening (centred, OK focused) and what it
// keeps between openings.
#include "dialogs/constantedlg.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

class TestConstanteDlg : public QObject {
    Q_OBJECT

    std::unique_ptr<TConstanteDlg> dlg_;

    template <typename T> T* controle(const char* nom) {
        T* w = dlg_->findChild<T*>(QString::fromLatin1(nom));
        if (!w) qFatal("contrôle %s absent", nom);
        return w;
    }
    // Opens the dialog as the mode windows do and answers it with `bouton`
    // once it shows, after typing `texte` in `edit` (when given).
    int execute(const char* bouton, const char* edit = nullptr, const QString& texte = {}) {
        bool vu = false;
        QTimer::singleShot(0, this, [&] {
            vu = dlg_->isVisible();
            if (!vu) return dlg_->reject();
            ouverture_ = Ouverture{dlg_->focusWidget(), dlg_->frameGeometry().center()};
            if (edit) {
                QLineEdit* e = controle<QLineEdit>(edit);
                e->clear();
                QTest::keyClicks(e, texte);
            }
            QTest::mouseClick(controle<QPushButton>(bouton), Qt::LeftButton);
        });
        const int r = dlg_->exec();
        return vu ? r : -1;
    }
    struct Ouverture {
        QWidget* focus = nullptr;
        QPoint centre;
    } ouverture_;

private slots:
    void init() { dlg_ = std::make_unique<TConstanteDlg>(); }
    void cleanup() { dlg_.reset(); }

    void controles() {
        QCOMPARE(ConstanteDlg, dlg_.get());
        QCOMPARE(dlg_->windowTitle(), QStringLiteral("Renseignements sur la page courante"));
        QVERIFY(!dlg_->isVisible());
        QCOMPARE(controle<QGroupBox>("GroupBoxParametre")->title(), QStringLiteral("Paramètre"));
        QCOMPARE(controle<QGroupBox>("GroupBoxCommentaire")->title(),
                 QStringLiteral("Commentaire"));
        for (const char* nom : {"NomConstEdit", "UniteConstEdit", "ValeurConstEdit"})
            QCOMPARE(controle<QLineEdit>(nom)->parentWidget(),
                     controle<QGroupBox>("GroupBoxParametre"));
        QCOMPARE(controle<QLineEdit>("EditComm")->parentWidget(),
                 controle<QGroupBox>("GroupBoxCommentaire"));
        QStringList labels;
        for (const QLabel* l : controle<QGroupBox>("GroupBoxParametre")->findChildren<QLabel*>())
            labels << l->text();
        QCOMPARE(labels, (QStringList{"Nom", "Unité", "Valeur"}));
        QGroupBox* choix = controle<QGroupBox>("NewPageCB");
        QCOMPARE(choix->title(), QStringLiteral("Données vers Kurvanta"));
        QStringList items;
        for (const QRadioButton* b : choix->findChildren<QRadioButton*>())
            items << b->text();
        QCOMPARE(items, (QStringList{"Nouveau fichier", "Nouvelle page"}));
        // The two items side by side.
        const auto boutons = choix->findChildren<QRadioButton*>();
        dlg_->show();
        QCOMPARE(boutons.at(0)->y(), boutons.at(1)->y());
        QVERIFY(boutons.at(0)->x() < boutons.at(1)->x());
        dlg_->hide();
        QCOMPARE(dlg_->NewPageIndex(), TConstanteDlg::NouveauFichier);
        QVERIFY(boutons.at(0)->isChecked());
        QCOMPARE(controle<QPushButton>("OKBtn")->text(), QStringLiteral("OK"));
        QVERIFY(controle<QPushButton>("OKBtn")->isDefault());
        QVERIFY(controle<QPushButton>("CancelBtn"));
    }

    void choix() {
        dlg_->SetNewPageIndex(TConstanteDlg::NouvellePage);
        QCOMPARE(dlg_->NewPageIndex(), 1);
        QVERIFY(controle<QRadioButton>("NouvellePageBtn")->isChecked());
        dlg_->SetNewPageIndex(5);
        QCOMPARE(dlg_->NewPageIndex(), 1);
        dlg_->show();
        QTest::mouseClick(controle<QRadioButton>("NouveauFichierBtn"), Qt::LeftButton);
        QCOMPARE(dlg_->NewPageIndex(), 0);
    }

    // The parameter edits ask for the font "Kurvanta" first and fall back on
    // the family they had; the comment keeps the usual font.
    void polices() {
        QVERIFY2(!QFontDatabase::families().contains(QStringLiteral("Kurvanta")),
                 "the fallback is what this test is about");
        const QFont normale = controle<QLineEdit>("EditComm")->font();
        for (const char* nom : {"NomConstEdit", "UniteConstEdit", "ValeurConstEdit"}) {
            const QLineEdit* e = controle<QLineEdit>(nom);
            QCOMPARE(e->font().families(),
                     (QStringList{QStringLiteral("Kurvanta"), normale.family()}));
            QCOMPARE(e->font().pointSizeF(), normale.pointSizeF());
            // What is drawn is the fallback family.
            QCOMPARE(QFontInfo(e->font()).family(), QFontInfo(normale).family());
        }
        QVERIFY(!normale.families().contains(QStringLiteral("Kurvanta")));
        // Already on Kurvanta: no family twice.
        QFont k;
        k.setFamily(QStringLiteral("Kurvanta"));
        QCOMPARE(TConstanteDlg::PoliceKurvanta(k).families(),
                 QStringList{QStringLiteral("Kurvanta")});
    }

    // Opened modally: centred on the screen, OK focused; OK accepts.
    void ouverture() {
        QCOMPARE(execute("OKBtn"), int(QDialog::Accepted));
        QCOMPARE(ouverture_.focus, controle<QPushButton>("OKBtn"));
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((ouverture_.centre - centre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("centre %1,%2 au lieu de %3,%4")
                                .arg(ouverture_.centre.x())
                                .arg(ouverture_.centre.y())
                                .arg(centre.x())
                                .arg(centre.y())));
        QVERIFY(!dlg_->isVisible());
        // Enter on the opened dialog is OK too.
        bool vu = false;
        QTimer::singleShot(0, this, [&] {
            vu = dlg_->isVisible();
            QTest::keyClick(dlg_.get(), Qt::Key_Return);
        });
        QCOMPARE(dlg_->exec(), int(QDialog::Accepted));
        QVERIFY(vu);
    }

    // Everything typed stays, cancelled or not, from one opening to the next.
    void garde() {
        QCOMPARE(execute("OKBtn", "NomConstEdit", QStringLiteral("C")), int(QDialog::Accepted));
        dlg_->SetNewPageIndex(TConstanteDlg::NouvellePage);
        QCOMPARE(execute("CancelBtn", "ValeurConstEdit", QStringLiteral("2,2")),
                 int(QDialog::Rejected));
        QCOMPARE(execute("CancelBtn", "EditComm", QStringLiteral("filtre RC")),
                 int(QDialog::Rejected));
        QCOMPARE(dlg_->NomConstEdit->text(), QStringLiteral("C"));
        QCOMPARE(dlg_->ValeurConstEdit->text(), QStringLiteral("2,2"));
        QCOMPARE(dlg_->EditComm->text(), QStringLiteral("filtre RC"));
        QCOMPARE(dlg_->NewPageIndex(), TConstanteDlg::NouvellePage);
        // OK focused again on each opening, whatever had the focus.
        QCOMPARE(ouverture_.focus, controle<QPushButton>("OKBtn"));
    }

    void referenceGlobale() {
        dlg_.reset();
        QCOMPARE(ConstanteDlg, nullptr);
    }
};

QTEST_MAIN(TestConstanteDlg)
#include "test_constantedlg.moc"
