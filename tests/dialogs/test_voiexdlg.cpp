// The frequency axis dialog: its controls, the 1-2-5 rounding of the range
// when it shows, the four arrows with their limits and messages, OK and
// Cancel.
#include "clic.h"
#include "data/dialogues.h"
#include "data/nombres.h"
#include "data/voies.h"
#include "dialogs/boutonsfleches.h"
#include "dialogs/grouperadio.h"
#include "dialogs/voiexdlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <limits>
#include <memory>

// Drives a TVoieXDlg against a Tvoie and checks both the widgets and the channel after each
// action. Every test and data row gets a fresh dialog, channel and message script from init. The
// helper montre hands the channel to the dialog and shows it, which rounds the range in place;
// clic then presses controls by object name. The arrows write to the channel at once, while the
// input and the axis type wait for OK, so the tests check these two paths separately.
class TestVoieXDlg : public QObject {
    Q_OBJECT

    std::unique_ptr<TVoieXDlg> dlg_;
    // The dialog keeps this object's address in voieLue, so the channel must stay alive as long as
    // the dialog may use it.
    std::unique_ptr<Tvoie> voie_;
    TDialoguesScript script_;

    // The search goes through all descendants by object name and type. A missing widget, or one of
    // another type, ends the whole run through qFatal, so callers use the result without a null
    // check.
    template <typename T> T* controle(const char* nom) {
        T* w = dlg_->findChild<T*>(QString::fromLatin1(nom));
        if (!w) qFatal("contrôle %s absent", nom);
        return w;
    }
    // Asking for the base class QAbstractButton lets one helper press tool buttons, radio buttons,
    // check boxes and push buttons alike.
    void clic(const char* nom) { Clique(controle<QAbstractButton>(nom)); }
    // Shows the dialog on a channel with this range, as the windows do.
    void montre(double mini, double maxi) {
        // The range and voieLue must be in place before show(), because the showing itself reads
        // and rounds them.
        voie_->mini = mini;
        voie_->maxi = maxi;
        dlg_->voieLue = voie_.get();
        dlg_->show();
        // QVERIFY returns from this helper alone: a failure marks the test as failed, but the
        // calling test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(dlg_.get()));
    }
    QString texteMaxi() { return controle<QLineEdit>("EditMaxi")->text(); }
    QString texteMini() { return controle<QLineEdit>("EditMini")->text(); }

private slots:
    void init() {
        // Drops the messages of the previous row; fleches compares the whole list, so a leftover
        // would count as an extra message.
        script_ = TDialoguesScript();
        FixeDialogues(&script_);
        voie_ = std::make_unique<Tvoie>();
        // Input 1 with a log axis is the starting state that ok must change and annuler must keep.
        voie_->NumVoie = 1;
        voie_->AxeLog = true;
        dlg_ = std::make_unique<TVoieXDlg>();
    }
    void cleanup() {
        // The dialog goes before its channel is replaced in the next init, since it still holds
        // the channel's address.
        dlg_.reset();
        FixeDialogues(nullptr);
        FixeSeparateurDecimal(QChar('.'));
    }

    void controles() {
        // Nothing here assigns VoieXDlg, so building the dialog in init must have set it to the
        // new instance.
        QCOMPARE(VoieXDlg, dlg_.get());
        QCOMPARE(dlg_->windowTitle(), QStringLiteral("Configuration de la fréquence"));
        QGroupBox* abscisse = controle<QGroupBox>("GroupBoxAbscisse");
        QCOMPARE(abscisse->title(), QStringLiteral("Abscisse fréquence"));
        QCOMPARE(controle<QGroupBox>("GroupBoxMaxi")->title(), QStringLiteral("Fréquence Maxi"));
        QCOMPARE(controle<QGroupBox>("GroupBoxMini")->title(), QStringLiteral("Fréquence Mini"));
        QVERIFY(abscisse->isAncestorOf(controle<QLineEdit>("EditMaxi")));
        QVERIFY(controle<QGroupBox>("GroupBoxMaxi")
                    ->isAncestorOf(controle<TBoutonsFleches>("MaxiSpin")));
        QVERIFY(controle<QGroupBox>("GroupBoxMini")
                    ->isAncestorOf(controle<TBoutonsFleches>("MiniSpin")));
        // Display only: the range changes with the arrows alone.
        QVERIFY(!controle<QLineEdit>("EditMaxi")->isEnabled());
        QVERIFY(!controle<QLineEdit>("EditMini")->isEnabled());
        for (const char* fleche : {"MaxiSpinUp", "MaxiSpinDown", "MiniSpinUp", "MiniSpinDown"})
            QVERIFY(controle<QToolButton>(fleche)->isEnabled());
        QCOMPARE(controle<QToolButton>("MaxiSpinUp")->arrowType(), Qt::UpArrow);
        QCOMPARE(controle<QToolButton>("MaxiSpinDown")->arrowType(), Qt::DownArrow);
        // The comparison is exact: the space before the line break is part of the expected text.
        QCOMPARE(controle<QPlainTextEdit>("MemoDecade")->toPlainText(),
                 QStringLiteral("Il faut plus d'une décade \nentre mini et maxi"));
        QVERIFY(abscisse->isAncestorOf(controle<QPlainTextEdit>("MemoDecade")));
        QCOMPARE(controle<QGroupBox>("GroupBoxOptions")->title(), QStringLiteral("Options"));
        QCOMPARE(controle<QCheckBox>("logCB")->text(), QStringLiteral("Axe logarithmique"));
        QVERIFY(controle<QGroupBox>("GroupBoxOptions")->isAncestorOf(controle<QCheckBox>("logCB")));
        TGroupeRadio* source = controle<TGroupeRadio>("NumVoieRG");
        QCOMPARE(source->title(), QStringLiteral("Source"));
        QCOMPARE(source->Count(), 2);
        // Buttons count from 0 and inputs from 1, so button 0 stands for NumVoie 1.
        QCOMPARE(source->Bouton(0)->text(), QStringLiteral("CH1"));
        QCOMPARE(source->Bouton(1)->text(), QStringLiteral("CH2"));
        QCOMPARE(controle<QPushButton>("OKBtn")->text(), QStringLiteral("OK"));
        QVERIFY(controle<QPushButton>("OKBtn")->isDefault());
        QCOMPARE(controle<QPushButton>("CancelBtn")->text(), QStringLiteral("Annuler"));
        // Two columns, OK and Cancel on the right.
        dlg_->show();
        // Equal heights mean the two buttons sit side by side. Positions are read after show()
        // because the layout is applied by then.
        QCOMPARE(source->Bouton(0)->y(), source->Bouton(1)->y());
        QVERIFY(controle<QPushButton>("OKBtn")->x() > abscisse->x() + abscisse->width());
    }

    // Showing rounds both ends of the range in the channel and shows them.
    void arrondi_data() {
        QTest::addColumn<double>("valeur");
        QTest::addColumn<double>("arrondi");
        // String literals streamed into a row are stored as QString, so the column has to be
        // declared with that type.
        QTest::addColumn<QString>("texte");
        QTest::newRow("0.05") << 0.05 << 0.05 << "50 mHz";
        // The leading figure decides: 1.5 falls to 1, 2 up to 2.99 gives 2, 3 up to 5.9 gives 5,
        // and from 6 on the value goes to the next decade.
        QTest::newRow("150") << 150.0 << 100.0 << "100 Hz";
        QTest::newRow("3000") << 3000.0 << 5000.0 << "5 kHz";
        QTest::newRow("7000") << 7000.0 << 10000.0 << "10 kHz";
        QTest::newRow("2000000") << 2e6 << 2e6 << "2 MHz";
        QTest::newRow("1") << 1.0 << 1.0 << "1 Hz";
        QTest::newRow("2") << 2.0 << 2.0 << "2 Hz";
        QTest::newRow("2.5") << 2.5 << 2.0 << "2 Hz";
        QTest::newRow("2.99") << 2.99 << 2.0 << "2 Hz";
        QTest::newRow("3") << 3.0 << 5.0 << "5 Hz";
        QTest::newRow("4") << 4.0 << 5.0 << "5 Hz";
        QTest::newRow("5.9") << 5.9 << 5.0 << "5 Hz";
        QTest::newRow("6") << 6.0 << 10.0 << "10 Hz";
        QTest::newRow("9.99") << 9.99 << 10.0 << "10 Hz";
        // The same rule holds below 1 Hz: 0.3 has the leading figure 3, so it becomes 0.5.
        QTest::newRow("0.3") << 0.3 << 0.5 << "500 mHz";
        QTest::newRow("0.999") << 0.999 << 1.0 << "1 Hz";
        QTest::newRow("0.5") << 0.5 << 0.5 << "500 mHz";
        QTest::newRow("999") << 999.0 << 1000.0 << "1 kHz";
        QTest::newRow("1000") << 1000.0 << 1000.0 << "1 kHz";
        QTest::newRow("500000") << 5e5 << 5e5 << "500 kHz";
        // The unit follows the rounded value, not the one given: 999999 becomes 1e6 and reads in
        // MHz.
        QTest::newRow("999999") << 999999.0 << 1e6 << "1 MHz";
        // The sign is dropped, and the channel receives the positive value.
        QTest::newRow("négatif") << -200.0 << 200.0 << "200 Hz";
        QTest::newRow("0.0004") << 0.0004 << 0.0005 << "0 mHz"; // 0.5 mHz, half to even
        QTest::newRow("0.0015") << 0.0015 << 0.001 << "1 mHz";
        QTest::newRow("1.5 mHz x 2") << 0.0025 << 0.002 << "2 mHz";
    }
    void arrondi() {
        QFETCH(double, valeur);
        QFETCH(double, arrondi);
        QFETCH(QString, texte);
        // As the maximum...
        montre(0.01, valeur);
        // QCOMPARE on doubles allows a tiny relative difference, so steps such as 0.05 need not
        // match to the last bit. Some rows put the maximum below the 0.01 minimum; each end is
        // still rounded by itself.
        QCOMPARE(voie_->maxi, arrondi);
        QCOMPARE(texteMaxi(), texte);
        // A window already visible gets no new show event, so without this the second showing
        // would not round anything.
        dlg_->hide();
        // ... and as the minimum.
        montre(valeur, 1e7);
        QCOMPARE(voie_->mini, arrondi);
        QCOMPARE(texteMini(), texte);
        // The same through the shared step.
        double x = valeur;
        // ArrondiFrequence returns the text and also rounds its argument in place, hence the copy
        // in x.
        QCOMPARE(TVoieXDlg::ArrondiFrequence(x), texte);
        QCOMPARE(x, arrondi);
        QVERIFY(script_.informations.isEmpty());
    }

    // An end that cannot be rounded takes its default.
    void arrondiImpossible_data() {
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<double>("miniObtenu");
        QTest::addColumn<double>("maxiObtenu");
        QTest::addColumn<QString>("texteMini");
        QTest::addColumn<QString>("texteMaxi");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Only the end that fails is replaced: the minimum takes 10 Hz and the maximum keeps its
        // 20 kHz.
        QTest::newRow("mini nul") << 0.0 << 20000.0 << 10.0 << 20000.0 << "10 Hz"
                                  << "20 kHz";
        QTest::newRow("maxi nul") << 2.0 << 0.0 << 2.0 << 10000.0 << "2 Hz"
                                  << "10 kHz";
        QTest::newRow("les deux NaN") << nan << nan << 10.0 << 10000.0 << "10 Hz"
                                      << "10 kHz";
        QTest::newRow("maxi infini") << 100.0 << inf << 100.0 << 10000.0 << "100 Hz"
                                     << "10 kHz";
    }
    void arrondiImpossible() {
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(double, miniObtenu);
        QFETCH(double, maxiObtenu);
        QFETCH(QString, texteMini);
        QFETCH(QString, texteMaxi);
        montre(mini, maxi);
        QCOMPARE(voie_->mini, miniObtenu);
        QCOMPARE(voie_->maxi, maxiObtenu);
        // The fetched locals hide the methods of the same name, so this-> is needed to reach the
        // methods.
        QCOMPARE(this->texteMini(), texteMini);
        QCOMPARE(this->texteMaxi(), texteMaxi);
        // The argument is passed by reference and needs a named variable. Called directly, the
        // step throws on zero, whereas the showing puts in the default.
        double zero = 0;
        QVERIFY_THROWS_EXCEPTION(EMathError, TVoieXDlg::ArrondiFrequence(zero));
    }

    // Each arrow from a range, clicked some times: the range and text that
    // result, and the messages of the refused steps, whole.
    void fleches_data() {
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<QString>("fleche");
        QTest::addColumn<int>("clics");
        QTest::addColumn<double>("miniObtenu");
        QTest::addColumn<double>("maxiObtenu");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("messages");
        const QStringList aucun;
        QTest::newRow("maxi haut x1")
            << 100.0 << 10000.0 << "MaxiSpinUp" << 1 << 100.0 << 20000.0 << "20 kHz" << aucun;
        // Follows 10000, 20000, 50000, 100000: each click moves one place in the 1-2-5 series.
        QTest::newRow("maxi haut x3")
            << 100.0 << 10000.0 << "MaxiSpinUp" << 3 << 100.0 << 1e5 << "100 kHz" << aucun;
        // The step from 1 MHz is still accepted, so the highest value reached is 2 MHz; a click
        // made at 2 MHz is refused.
        QTest::newRow("maxi haut à 1 MHz")
            << 100.0 << 1e6 << "MaxiSpinUp" << 1 << 100.0 << 2e6 << "2 MHz" << aucun;
        QTest::newRow("maxi haut au-delà") << 100.0 << 2e6 << "MaxiSpinUp" << 1 << 100.0 << 2e6
                                           << "2 MHz" << QStringList{"Maxi < 1 MHz"};
        QTest::newRow("maxi haut x2 depuis 1 MHz") << 100.0 << 1e6 << "MaxiSpinUp" << 2 << 100.0
                                                   << 2e6 << "2 MHz" << QStringList{"Maxi < 1 MHz"};
        // With the maximum at 20 times the minimum a step down is allowed and leaves a ratio of
        // 10; at that ratio the next row's second click is refused.
        QTest::newRow("maxi bas à 20 x mini")
            << 1.0 << 20.0 << "MaxiSpinDown" << 1 << 1.0 << 10.0 << "10 Hz" << aucun;
        QTest::newRow("maxi bas x2") << 1.0 << 20.0 << "MaxiSpinDown" << 2 << 1.0 << 10.0 << "10 Hz"
                                     << QStringList{"Maxi trop proche du mini"};
        QTest::newRow("maxi bas 1-2-5")
            << 100.0 << 10000.0 << "MaxiSpinDown" << 3 << 100.0 << 1000.0 << "1 kHz" << aucun;
        // The mirror case: 100 / 5 is 20, so the minimum may rise to 10, and from there it is
        // refused.
        QTest::newRow("mini haut à maxi / 20")
            << 5.0 << 100.0 << "MiniSpinUp" << 1 << 10.0 << 100.0 << "10 Hz" << aucun;
        QTest::newRow("mini haut au-delà") << 10.0 << 100.0 << "MiniSpinUp" << 1 << 10.0 << 100.0
                                           << "10 Hz" << QStringList{"Mini trop proche du maxi"};
        QTest::newRow("mini haut 1-2-5")
            << 1.0 << 1e6 << "MiniSpinUp" << 3 << 10.0 << 1e6 << "10 Hz" << aucun;
        QTest::newRow("mini bas à 0,1 Hz")
            << 0.1 << 100.0 << "MiniSpinDown" << 1 << 0.05 << 100.0 << "50 mHz" << aucun;
        // The first click goes from 0.1 to 0.05 and the second is refused, which gives one message
        // for two clicks.
        QTest::newRow("mini bas au-delà") << 0.1 << 100.0 << "MiniSpinDown" << 2 << 0.05 << 100.0
                                          << "50 mHz" << QStringList{"Mini = 0,1 Hz"};
        QTest::newRow("mini bas 0,2")
            << 0.2 << 100.0 << "MiniSpinDown" << 1 << 0.1 << 100.0 << "100 mHz" << aucun;
        QTest::newRow("mini bas 1-2-5")
            << 100.0 << 1e4 << "MiniSpinDown" << 3 << 10.0 << 1e4 << "10 Hz" << aucun;
    }
    void fleches() {
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(QString, fleche);
        QFETCH(int, clics);
        QFETCH(double, miniObtenu);
        QFETCH(double, maxiObtenu);
        QFETCH(QString, texte);
        QFETCH(QStringList, messages);
        montre(mini, maxi);
        // The dialog stays open between clicks, so each one starts from the range the previous one
        // left.
        for (int i = 0; i < clics; ++i)
            clic(qPrintable(fleche));
        // Both ends are compared, so an arrow that moved the other end would be caught.
        QCOMPARE(voie_->mini, miniObtenu);
        QCOMPARE(voie_->maxi, maxiObtenu);
        // The row gives one text, that of the end its arrow belongs to; the prefix of the arrow's
        // name tells which.
        QCOMPARE(fleche.startsWith(QLatin1String("Maxi")) ? texteMaxi() : texteMini(), texte);
        QCOMPARE(script_.informations, messages);
        QVERIFY(dlg_->isVisible());
    }

    // Showing takes the input and the axis type from the channel.
    void affichage_data() {
        QTest::addColumn<int>("numVoie");
        QTest::addColumn<bool>("log");
        QTest::addColumn<int>("index");
        QTest::newRow("CH1 log") << 1 << true << 0;
        QTest::newRow("CH2 linéaire") << 2 << false << 1;
        // There is no button for input 3: the first one is selected, and OK then writes 1 back to
        // the channel.
        QTest::newRow("entrée 3") << 3 << true << 0;
    }
    void affichage() {
        QFETCH(int, numVoie);
        QFETCH(bool, log);
        QFETCH(int, index);
        // Another state first, so the showing has to change it.
        controle<TGroupeRadio>("NumVoieRG")->SetItemIndex(1 - index);
        controle<QCheckBox>("logCB")->setChecked(!log);
        voie_->NumVoie = numVoie;
        voie_->AxeLog = log;
        montre(100, 10000);
        QCOMPARE(controle<TGroupeRadio>("NumVoieRG")->ItemIndex(), index);
        QCOMPARE(controle<QCheckBox>("logCB")->isChecked(), log);
        clic("OKBtn");
        QCOMPARE(voie_->NumVoie, index + 1);
        QCOMPARE(voie_->AxeLog, log);
    }

    // OK applies the input and the axis type, and nothing else.
    void ok() {
        // A marker in a field that the test never touches again, to show that OK leaves it alone.
        voie_->couleur = 255;
        montre(100, 10000);
        clic("NumVoieRG1");
        clic("logCB");
        clic("OKBtn");
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
        QVERIFY(!dlg_->isVisible());
        QCOMPARE(voie_->NumVoie, 2);
        QVERIFY(!voie_->AxeLog);
        QCOMPARE(voie_->mini, 100.0);
        QCOMPARE(voie_->maxi, 10000.0);
        QCOMPARE(voie_->couleur, quint32(255));
    }

    // Cancel after three arrow clicks leaves the range changed, not the
    // input or the axis type.
    void annuler() {
        montre(100, 10000);
        clic("MaxiSpinUp");
        clic("MaxiSpinUp");
        clic("MiniSpinDown");
        clic("NumVoieRG1");
        clic("logCB");
        clic("CancelBtn");
        QCOMPARE(dlg_->result(), int(QDialog::Rejected));
        // 10000 went to 20000 and then 50000 straight in the channel, and Cancel does not undo it.
        QCOMPARE(voie_->maxi, 50000.0);
        QCOMPARE(voie_->mini, 50.0);
        QCOMPARE(voie_->NumVoie, 1);
        QVERIFY(voie_->AxeLog);
    }

    // Shown modally as the windows do: Enter is OK; each showing starts
    // again from the channel.
    void modal() {
        voie_->mini = 150;
        voie_->maxi = 7000;
        dlg_->voieLue = voie_.get();
        bool vu = false;
        // exec() blocks, so the clicks are queued beforehand and run inside its event loop.
        QTimer::singleShot(0, this, [&] {
            vu = dlg_->isVisible();
            // Closing here lets exec() return instead of waiting forever; the test then fails on
            // its result.
            if (!vu) return dlg_->reject();
            QTest::mouseClick(controle<QToolButton>("MaxiSpinDown"), Qt::LeftButton);
            QTest::keyClick(dlg_.get(), Qt::Key_Return);
        });
        QCOMPARE(dlg_->exec(), int(QDialog::Accepted));
        QVERIFY(vu);
        QCOMPARE(voie_->mini, 100.0);
        // 7000 was rounded to 10000 by the showing, then one click down made it 5000.
        QCOMPARE(voie_->maxi, 5000.0);
        // Another channel at the next showing.
        Tvoie autre;
        autre.mini = 1;
        autre.maxi = 300;
        autre.NumVoie = 2;
        // The dialog was hidden when exec() ended, so this show() is a real showing and reads the
        // new channel.
        dlg_->voieLue = &autre;
        dlg_->show();
        QCOMPARE(texteMini(), QStringLiteral("1 Hz"));
        QCOMPARE(texteMaxi(), QStringLiteral("500 Hz"));
        QCOMPARE(controle<TGroupeRadio>("NumVoieRG")->ItemIndex(), 1);
        // The first channel must keep its values once voieLue points elsewhere.
        QCOMPARE(voie_->maxi, 5000.0);
    }

    // Without a channel nothing is done and nothing fails.
    void sansVoie() {
        // init leaves voieLue unset, and this test skips montre, so the showing, the arrows and OK
        // all run without a channel.
        dlg_->show();
        clic("MaxiSpinUp");
        clic("MiniSpinDown");
        QCOMPARE(texteMaxi(), QString());
        clic("OKBtn");
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestVoieXDlg)
#include "test_voiexdlg.moc"
