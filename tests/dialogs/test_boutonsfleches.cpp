// The arrow pair of the axis dialogs, offscreen: the names of its arrows,
// one signal per click (none repeated while an arrow is held down), and
// the Up / Down keys while the pair has the focus.
#include "dialogs/boutonsfleches.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

Q_DECLARE_METATYPE(TBoutonsFleches::Noms)

class TestBoutonsFleches : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> fenetre_;
    TBoutonsFleches* fleches_ = nullptr;

    void cree(TBoutonsFleches::Noms noms = TBoutonsFleches::Noms::Internes) {
        fleches_ = new TBoutonsFleches(QStringLiteral("MaxiSpin"), fenetre_.get(), noms);
        fenetre_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
    }
    QToolButton* fleche(bool haut) { return haut ? fleches_->UpButton : fleches_->DownButton; }

private slots:
    void init() { fenetre_ = std::make_unique<QWidget>(); }
    void cleanup() {
        fenetre_.reset();
        fleches_ = nullptr;
    }

    void noms_data() {
        QTest::addColumn<TBoutonsFleches::Noms>("noms");
        QTest::addColumn<QString>("haut");
        QTest::addColumn<QString>("bas");
        QTest::newRow("internes") << TBoutonsFleches::Noms::Internes << "UpButton"
                                  << "DownButton";
        QTest::newRow("préfixés") << TBoutonsFleches::Noms::Prefixes << "MaxiSpinUp"
                                  << "MaxiSpinDown";
    }
    void noms() {
        QFETCH(TBoutonsFleches::Noms, noms);
        QFETCH(QString, haut);
        QFETCH(QString, bas);
        cree(noms);
        QCOMPARE(fleches_->objectName(), QStringLiteral("MaxiSpin"));
        auto* up = fleches_->findChild<QToolButton*>(haut);
        auto* down = fleches_->findChild<QToolButton*>(bas);
        QVERIFY(up);
        QVERIFY(down);
        QCOMPARE(up->arrowType(), Qt::UpArrow);
        QCOMPARE(down->arrowType(), Qt::DownArrow);
    }

    // Each click, on one arrow or the other, and each key press emits one
    // signal, of its own direction; an arrow held down emits one as well.
    void signaux_data() {
        QTest::addColumn<bool>("haut");
        QTest::addColumn<QString>("geste");
        for (const bool haut : {true, false}) {
            const char* sens = haut ? "haut" : "bas";
            for (const char* geste : {"clic", "tenu", "touche"})
                QTest::addRow("%s %s", sens, geste) << haut << QString::fromLatin1(geste);
        }
    }
    void signaux() {
        QFETCH(bool, haut);
        QFETCH(QString, geste);
        cree();
        QSignalSpy up(fleches_, &TBoutonsFleches::UpClick);
        QSignalSpy down(fleches_, &TBoutonsFleches::DownClick);
        QToolButton* bouton = fleche(haut);
        if (geste == QLatin1String("clic")) {
            QTest::mouseClick(bouton, Qt::LeftButton);
        } else if (geste == QLatin1String("tenu")) {
            // Well past the delay after which a repeating button repeats.
            QTest::mousePress(bouton, Qt::LeftButton);
            QTest::qWait(bouton->autoRepeatDelay() + 4 * bouton->autoRepeatInterval());
            QTest::mouseRelease(bouton, Qt::LeftButton);
        } else {
            fleches_->setFocus();
            QTest::keyClick(fleches_, haut ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(up.count(), haut ? 1 : 0);
        QCOMPARE(down.count(), haut ? 0 : 1);
    }

    // The pair takes the focus with Tab; its arrows do not.
    void focus() {
        cree();
        QCOMPARE(fleches_->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(fleches_->UpButton->focusPolicy(), Qt::NoFocus);
        QCOMPARE(fleches_->DownButton->focusPolicy(), Qt::NoFocus);
    }

    // A disabled arrow gives no step by its key either; other keys are
    // left to the dialog.
    void toucheSansEffet_data() {
        QTest::addColumn<bool>("hautActif");
        QTest::addColumn<int>("touche");
        QTest::newRow("haut désactivé") << false << int(Qt::Key_Up);
        QTest::newRow("bas désactivé") << true << int(Qt::Key_Down);
        QTest::newRow("autre touche") << true << int(Qt::Key_PageUp);
    }
    void toucheSansEffet() {
        QFETCH(bool, hautActif);
        QFETCH(int, touche);
        cree();
        fleches_->UpButton->setEnabled(hautActif);
        fleches_->DownButton->setEnabled(!hautActif);
        QSignalSpy up(fleches_, &TBoutonsFleches::UpClick);
        QSignalSpy down(fleches_, &TBoutonsFleches::DownClick);
        fleches_->setFocus();
        QTest::keyClick(fleches_, Qt::Key(touche));
        QCOMPARE(up.count() + down.count(), 0);
    }
};

QTEST_MAIN(TestBoutonsFleches)
#include "test_boutonsfleches.moc"
