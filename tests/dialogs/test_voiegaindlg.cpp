// The gain axis dialog, offscreen: its controls, the whole-decibel
// rounding, what it shows on opening, the spin buttons with their limits
// and status line texts, the two pages and what OK and Cancel apply.
#include "dialogs/voiegaindlg.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "dialogs/boitecouleur.h"
#include "display/graphe.h"
#include "outilsaxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// Turns decibels into an amplitude ratio, the form in which the channel stores its limits: dB(20)
// is 10, dB(-20) is 0.1 and dB(10) about 3.162. Expected values built with it need not match bit
// for bit, because QCOMPARE allows doubles a tiny relative difference; an expected 0.0, however,
// must be met exactly.
double dB(double n) {
    return std::pow(10.0, n / 20);
}

} // namespace

// Each test row gets a new graph and a new dialog from init. A typical test fills the gain channel
// and shows the dialog with ouvre, acts on the controls by mouse or keyboard, then compares both
// the displayed texts and the channel, since the two can differ until OK.
class TestVoieGainDlg : public QObject {
    Q_OBJECT

    std::unique_ptr<Tgraphe> graphe_;
    // Built on *graphe_ and therefore declared after it: members are destroyed in reverse order,
    // so the dialog goes before the graph it was given.
    std::unique_ptr<TVoieGainDlg> dlg_;

    // The channel the dialog edits. It is returned by reference, so tests use it both to set the
    // starting state and to read what the dialog wrote.
    Tvoie& G() { return *graphe_->voie[1]; }
    // The result is never null: an unknown objectName ends the whole test program through qFatal,
    // so callers use the pointer without a check.
    template <typename T> T* controle(const char* nom) { return Controle<T>(dlg_.get(), nom); }
    QString texte(const char* edit) { return controle<QLineEdit>(edit)->text(); }
    // Empty when no message is displayed, which is how the tests recognise that a step was
    // accepted.
    QString statut() { return controle<QStatusBar>("StatusBar1")->currentMessage(); }
    QWidget* page() { return controle<QStackedWidget>("GammePC")->currentWidget(); }

    // The gain channel as the Bode window sets it up, then the dialog shown.
    void ouvre(bool decibel, double mini, double maxi, quint32 couleur = 255) {
        // The channel must be filled before show(), because the dialog reads it on opening, not in
        // its constructor. Opening may also write back: limits are rounded to whole decibels and
        // unusable ones replaced, so mini and maxi can differ from these arguments afterwards.
        G().AxedB = decibel;
        G().mini = mini;
        G().maxi = maxi;
        G().couleur = couleur;
        dlg_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg_.get()));
    }

private slots:
    void init() {
        // The decimal separator is shared by the whole program, and the expected texts such as
        // "2.5 " are written with a point, so it is set before every row.
        FixeSeparateurDecimal(QChar('.'));
        graphe_ = std::make_unique<Tgraphe>();
        dlg_ = std::make_unique<TVoieGainDlg>(*graphe_);
    }
    void cleanup() {
        // The dialog is destroyed while its graph still exists; the reverse order would leave it
        // referring to a deleted object.
        dlg_.reset();
        graphe_.reset();
        // Undoes the comma that some tests select, so that it does not outlast them.
        FixeSeparateurDecimal(QChar('.'));
    }

    void controles() {
        // The global pointer designates the dialog as soon as it is constructed; this test never
        // shows it.
        QCOMPARE(VoieGainDlg, dlg_.get());
        QCOMPARE(dlg_->windowTitle(), QStringLiteral("Configuration du gain"));
        QCOMPARE(controle<QGroupBox>("GroupBoxCouleur")->title(), QStringLiteral("Couleur"));
        QCOMPARE(controle<TBoiteCouleur>("CouleurGain")->parentWidget(),
                 controle<QGroupBox>("GroupBoxCouleur"));
        QCOMPARE(controle<QGroupBox>("GroupBoxAxe")->title(), QStringLiteral("Axe du gain"));
        QCOMPARE(controle<QCheckBox>("decibelCB")->text(), QStringLiteral("en décibel"));
        QCOMPARE(controle<QCheckBox>("decibelCB")->parentWidget(),
                 controle<QGroupBox>("GroupBoxAxe"));
        auto* pages = controle<QStackedWidget>("GammePC");
        QCOMPARE(pages->count(), 2);
        // The page order matters: index 0 is the decibel page and index 1 the ratio page.
        QCOMPARE(pages->widget(0), controle<QWidget>("DecibelTS"));
        QCOMPARE(pages->widget(1), controle<QWidget>("NormalTS"));
        // The decibel page: two disabled edits with their spin buttons.
        struct {
            const char *groupe, *titre, *edit, *spin;
        } const decibel[] = {{"GroupBoxMaxidB", "Gain maxi", "EditMaxidb", "MaxiSpin"},
                             {"GroupBoxMinidB", "Gain mini", "EditMinidB", "MiniSpin"}};
        for (const auto& d : decibel) {
            auto* groupe = controle<QGroupBox>(d.groupe);
            QCOMPARE(groupe->title(), QString::fromUtf8(d.titre));
            QVERIFY(controle<QWidget>("DecibelTS")->isAncestorOf(groupe));
            QCOMPARE(controle<QLineEdit>(d.edit)->parentWidget(), groupe);
            // With the edits disabled, the user can change the decibel limits through the arrows
            // but not by typing.
            QVERIFY(!controle<QLineEdit>(d.edit)->isEnabled());
            QCOMPARE(controle<TBoutonsFleches>(d.spin)->parentWidget(), groupe);
        }
        // The ratio page: one edit the user types in.
        auto* maxi = controle<QGroupBox>("GroupBoxMaxi");
        QCOMPARE(maxi->title(), QStringLiteral("Gain maxi"));
        QVERIFY(controle<QWidget>("NormalTS")->isAncestorOf(maxi));
        QCOMPARE(controle<QLineEdit>("EditMaxi")->parentWidget(), maxi);
        QVERIFY(controle<QLineEdit>("EditMaxi")->isEnabled());
        QCOMPARE(controle<QPushButton>("ActiveBtn")->text(), QStringLiteral("&OK"));
        QVERIFY(controle<QPushButton>("ActiveBtn")->isDefault());
        QCOMPARE(controle<QPushButton>("CancelBtn")->text(), QStringLiteral("&Annuler"));
        QVERIFY(controle<QStatusBar>("StatusBar1"));
        // Destroyed early to check that the global pointer is cleared with the dialog. The reset
        // in cleanup then finds an empty pointer and does nothing.
        dlg_.reset();
        QCOMPARE(VoieGainDlg, nullptr);
    }

    // ------------------------------------------------ whole-decibel rounding

    void arrondiDecibel_data() {
        // x is the ratio passed in, texte the returned string and arrondi the value x must hold
        // afterwards. For example 3 is 9.54 dB, which gives "10dB" and changes x to dB(10), about
        // 3.162.
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("arrondi");
        QTest::newRow("10") << 10.0 << "20dB" << 10.0;
        QTest::newRow("0,1") << 0.1 << "-20dB" << 0.1;
        QTest::newRow("1") << 1.0 << "0dB" << 1.0;
        QTest::newRow("3 (9,54 dB)") << 3.0 << "10dB" << dB(10);
        QTest::newRow("30 (29,54 dB)") << 30.0 << "30dB" << dB(30);
        QTest::newRow("0,5 (-6,02 dB)") << 0.5 << "-6dB" << dB(-6);
        QTest::newRow("2,5 (7,96 dB)") << 2.5 << "8dB" << dB(8);
        QTest::newRow("1e6") << 1e6 << "120dB" << 1e6;
        QTest::newRow("1e-6") << 1e-6 << "-120dB" << 1e-6;
        // Just either side of half a decibel.
        QTest::newRow("0,49 dB") << dB(0.49) << "0dB" << 1.0;
        QTest::newRow("0,51 dB") << dB(0.51) << "1dB" << dB(1);
        // The negative side rounds to the nearest integer too: -0.51 gives -1, where truncation
        // would give 0.
        QTest::newRow("-0,51 dB") << dB(-0.51) << "-1dB" << dB(-1);
    }
    void arrondiDecibel() {
        QFETCH(double, x);
        QFETCH(QString, texte);
        QFETCH(double, arrondi);
        // ArrondiDecibel takes x by reference and rewrites it, so the next comparison checks the
        // rounded ratio, not the fetched one.
        QCOMPARE(TVoieGainDlg::ArrondiDecibel(x), texte);
        QCOMPARE(x, arrondi);
    }

    void arrondiDecibelImpossible_data() {
        // Ratios with no finite decibel value: the logarithm of 0 is minus infinity, that of a
        // negative number is undefined, and NaN and infinity carry through.
        QTest::addColumn<double>("x");
        QTest::newRow("0") << 0.0;
        QTest::newRow("negatif") << -2.0;
        QTest::newRow("NaN") << std::nan("");
        QTest::newRow("infini") << HUGE_VAL;
    }
    void arrondiDecibelImpossible() {
        QFETCH(double, x);
        const double avant = x;
        QVERIFY_THROWS_EXCEPTION(EMathError, TVoieGainDlg::ArrondiDecibel(x));
        // The argument must be untouched when the exception leaves the function. NaN needs the
        // second test because it never equals itself; == is enough for the other rows, infinity
        // included.
        QVERIFY(x == avant || (std::isnan(x) && std::isnan(avant)));
    }

    // ------------------------------------------------------------- opening

    void ouverture_data() {
        // The last two columns are the channel after opening. In the decibel texts the space tells
        // two cases apart: "-20dB" is a rounded channel value, while "-20 dB" and "+20 dB" are the
        // defaults shown when a limit is zero or negative, with 0.1 or 10 stored in the channel.
        QTest::addColumn<bool>("decibel");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<QString>("editMaxi");
        QTest::addColumn<QString>("maxidB");
        QTest::addColumn<QString>("minidB");
        QTest::addColumn<double>("nouveauMini");
        QTest::addColumn<double>("nouveauMaxi");
        QTest::newRow("decibel 0,1 .. 10") << true << 0.1 << 10.0 << "10 "
                                           << "20dB"
                                           << "-20dB" << 0.1 << 10.0;
        // 0.05 is -26.02 dB and becomes dB(-26), about 0.0501; 3 becomes dB(10), about 3.162.
        // EditMaxi still reads "3 " because it is filled before the rounding.
        QTest::newRow("decibel 0,05 .. 3") << true << 0.05 << 3.0 << "3 "
                                           << "10dB"
                                           << "-26dB" << dB(-26) << dB(10);
        QTest::newRow("decibel, mini nul") << true << 0.0 << 10.0 << "10 "
                                           << "20dB"
                                           << "-20 dB" << 0.1 << 10.0;
        QTest::newRow("decibel, mini negatif") << true << -1.0 << 10.0 << "10 "
                                               << "20dB"
                                               << "-20 dB" << 0.1 << 10.0;
        // EditMaxi keeps the rejected 0 even though the channel now holds 10.
        QTest::newRow("decibel, maxi nul") << true << 0.1 << 0.0 << "0 "
                                           << "+20 dB"
                                           << "-20dB" << 0.1 << 10.0;
        // The ratio axis: the maximum shown before its decibel rounding, the
        // minimum left at 0 and not shown.
        QTest::newRow("rapport 0 .. 2,5") << false << 0.0 << 2.5 << "2.5 "
                                          << "8dB"
                                          << "" << 0.0 << dB(8);
        QTest::newRow("rapport, maxi negatif") << false << 0.0 << -3.0 << "-3 "
                                               << "+20 dB"
                                               << "" << 0.0 << 10.0;
    }
    void ouverture() {
        QFETCH(bool, decibel);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(QString, editMaxi);
        QFETCH(QString, maxidB);
        QFETCH(QString, minidB);
        QFETCH(double, nouveauMini);
        QFETCH(double, nouveauMaxi);
        // 32768 is 0x008000. Red is in the low byte, as 255 being "Rouge" elsewhere shows, so this
        // value is a half-intensity green, the entry named "Vert".
        ouvre(decibel, mini, maxi, 32768);
        QCOMPARE(texte("EditMaxi"), editMaxi);
        QCOMPARE(texte("EditMaxidb"), maxidB);
        QCOMPARE(texte("EditMinidB"), minidB);
        QCOMPARE(G().mini, nouveauMini);
        QCOMPARE(G().maxi, nouveauMaxi);
        QCOMPARE(controle<QCheckBox>("decibelCB")->isChecked(), decibel);
        QCOMPARE(page(), controle<QWidget>(decibel ? "DecibelTS" : "NormalTS"));
        QCOMPARE(controle<TBoiteCouleur>("CouleurGain")->Couleur(), quint32(32768));
        QCOMPARE(controle<TBoiteCouleur>("CouleurGain")->currentText(), QStringLiteral("Vert"));
        QCOMPARE(statut(), QString());
    }

    // The ratio maximum uses the locale's separator.
    void ouvertureVirgule() {
        // Changed after init has built the dialog but before it is shown: the text is formatted on
        // opening, so the comma is taken into account.
        FixeSeparateurDecimal(QChar(','));
        ouvre(false, 0, 2.5);
        QCOMPARE(texte("EditMaxi"), QStringLiteral("2,5 "));
    }

    // ------------------------------------------------------- spin buttons

    void fleches_data() {
        // mini and maxi are the limits before opening; clics lists the arrows pressed in order.
        // The texts, status and channel values are those expected after the last click, so an
        // earlier refusal can be seen only if no later step clears it.
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<QStringList>("clics"); // "maxi+", "maxi-", "mini+", "mini-"
        QTest::addColumn<QString>("maxidB");
        QTest::addColumn<QString>("minidB");
        QTest::addColumn<QString>("statut");
        QTest::addColumn<double>("nouveauMini");
        QTest::addColumn<double>("nouveauMaxi");
        const QStringList haut{"maxi+"};
        // One step is 10 dB, a factor of about 3.162 on the ratio: 10 becomes 31.62, which is 30
        // dB.
        QTest::newRow("maxi 20 dB, haut") << 0.1 << 10.0 << haut << "30dB"
                                          << "-20dB"
                                          << "" << 0.1 << dB(30);
        QTest::newRow("maxi 20 dB, haut, haut")
            << 0.1 << 10.0 << QStringList{"maxi+", "maxi+"} << "40dB"
            << "-20dB"
            << "" << 0.1 << dB(40);
        // The limit is tested before the step: 120 dB still goes up.
        QTest::newRow("maxi 120 dB, haut") << 0.1 << 1e6 << haut << "130dB"
                                           << "-20dB"
                                           << "" << 0.1 << dB(130);
        QTest::newRow("maxi 121 dB, haut") << 0.1 << dB(121) << haut << "121dB"
                                           << "-20dB"
                                           << "Maxi <= 120 dB" << 0.1 << dB(121);
        // The first click starts at 120, which is not above the limit, and reaches 130; the second
        // starts above it and is refused, leaving text and channel at 130.
        QTest::newRow("maxi 120 dB, haut, haut")
            << 0.1 << 1e6 << QStringList{"maxi+", "maxi+"} << "130dB"
            << "-20dB"
            << "Maxi <= 120 dB" << 0.1 << dB(130);
        // A step after a refusal clears the status line.
        QTest::newRow("refus puis pas")
            << 0.1 << dB(130) << QStringList{"maxi+", "maxi-"} << "120dB"
            << "-20dB"
            << "" << 0.1 << 1e6;
        // The maximum goes down while it is ten times the minimum or more.
        QTest::newRow("maxi = 10 mini, bas") << 1.0 << 10.0 << QStringList{"maxi-"} << "10dB"
                                             << "0dB"
                                             << "" << 1.0 << dB(10);
        // dB(19) is about 8.91, less than ten times the minimum of 1, so the step is refused and
        // nothing but the status line changes.
        QTest::newRow("maxi < 10 mini, bas") << 1.0 << dB(19) << QStringList{"maxi-"} << "19dB"
                                             << "0dB"
                                             << "Maxi trop proche du mini" << 1.0 << dB(19);
        QTest::newRow("mini -20 dB, bas") << 0.1 << 10.0 << QStringList{"mini-"} << "20dB"
                                          << "-30dB"
                                          << "" << dB(-30) << 10.0;
        // -120 dB itself is not lowered; -119 dB is.
        QTest::newRow("mini -120 dB, bas") << 1e-6 << 10.0 << QStringList{"mini-"} << "20dB"
                                           << "-120dB"
                                           << "Mini = -120 dB" << 1e-6 << 10.0;
        // The test again looks at the value before the step, so the minimum can pass below -120.
        // Unlike the maximum, which may still leave its limit of exactly 120, the minimum is
        // stopped at exactly -120.
        QTest::newRow("mini -119 dB, bas") << dB(-119) << 10.0 << QStringList{"mini-"} << "20dB"
                                           << "-129dB"
                                           << "" << dB(-129) << 10.0;
        // The minimum goes up while it is a tenth of the maximum or less.
        QTest::newRow("mini = maxi / 10, haut") << 1.0 << 10.0 << QStringList{"mini+"} << "20dB"
                                                << "10dB"
                                                << "" << dB(10) << 10.0;
        // dB(1) is about 1.122, above a tenth of the maximum (10 / 10 = 1), so the step is
        // refused. In the row before, a minimum of exactly 1 is accepted and ends 10 dB below the
        // maximum.
        QTest::newRow("mini > maxi / 10, haut") << dB(1) << 10.0 << QStringList{"mini+"} << "20dB"
                                                << "1dB"
                                                << "Mini trop proche du maxi" << dB(1) << 10.0;
    }
    void fleches() {
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(QStringList, clics);
        QFETCH(QString, maxidB);
        QFETCH(QString, minidB);
        QFETCH(QString, statut);
        QFETCH(double, nouveauMini);
        QFETCH(double, nouveauMaxi);
        ouvre(true, mini, maxi);
        // The start of each string picks the spin pair and its last character the arrow: "mini-"
        // presses the down arrow of MiniSpin.
        for (const QString& c : clics)
            CliqueFleche(dlg_.get(), c.startsWith(QStringLiteral("maxi")) ? "MaxiSpin" : "MiniSpin",
                         c.endsWith(QChar('+')));
        QCOMPARE(texte("EditMaxidb"), maxidB);
        QCOMPARE(texte("EditMinidB"), minidB);
        // this-> is needed because the fetched local variable hides the method of the same name.
        QCOMPARE(this->statut(), statut);
        QCOMPARE(G().mini, nouveauMini);
        QCOMPARE(G().maxi, nouveauMaxi);
    }

    // A minimum of 0 (left by the ratio axis) becomes a tenth of the maximum
    // before the minimum's arrows step it; the maximum's arrows leave it.
    void miniNul_data() {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<bool>("haut");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("nouveauMini");
        // With a maximum of 10 the minimum first becomes 1, that is 0 dB, and the step then gives
        // 10 dB up or -10 dB down.
        QTest::newRow("mini haut") << "MiniSpin" << true << "EditMinidB"
                                   << "10dB" << dB(10);
        QTest::newRow("mini bas") << "MiniSpin" << false << "EditMinidB"
                                  << "-10dB" << dB(-10);
        QTest::newRow("maxi haut") << "MaxiSpin" << true << "EditMaxidb"
                                   << "30dB" << 0.0;
        // The proximity test passes here, since 10 is at least ten times 0, so the maximum goes
        // down from 20 to 10 dB.
        QTest::newRow("maxi bas") << "MaxiSpin" << false << "EditMaxidb"
                                  << "10dB" << 0.0;
    }
    void miniNul() {
        QFETCH(QString, spin);
        QFETCH(bool, haut);
        QFETCH(QString, edit);
        QFETCH(QString, texte);
        QFETCH(double, nouveauMini);
        // Opening on the ratio axis is what leaves the minimum at 0; on the decibel axis it would
        // be replaced at once. The check box then brings up the page that holds the arrows.
        ouvre(false, 0, 10);
        Clique(controle<QCheckBox>("decibelCB"));
        // Confirms that changing page has not touched the minimum, so any new value below comes
        // from the arrow.
        QCOMPARE(G().mini, 0.0);
        CliqueFleche(dlg_.get(), spin.toLatin1().constData(), haut);
        QCOMPARE(this->texte(edit.toLatin1().constData()), texte);
        QCOMPARE(G().mini, nouveauMini);
    }

    // The arrow keys step the pair that has the focus.
    void clavier() {
        ouvre(true, 0.1, 10);
        auto* spin = controle<TBoutonsFleches>("MaxiSpin");
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(texte("EditMaxidb"), QStringLiteral("30dB"));
        // Two presses, from 30 through 20 to 10 dB, so the result differs from the opening value
        // and cannot be mistaken for a key without effect.
        QTest::keyClick(spin, Qt::Key_Down);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(texte("EditMaxidb"), QStringLiteral("10dB"));
    }

    // ---------------------------------------------------------- the pages

    void pages() {
        ouvre(true, 0.1, 10);
        auto* cb = controle<QCheckBox>("decibelCB");
        // The page follows the check box at once, whereas the channel's AxedB waits for OK.
        Clique(cb);
        QVERIFY(!cb->isChecked());
        QCOMPARE(page(), controle<QWidget>("NormalTS"));
        Clique(cb);
        QCOMPARE(page(), controle<QWidget>("DecibelTS"));
        // Nothing is applied before OK.
        QVERIFY(G().AxedB);
    }

    // Opened on the ratio axis, the decibel page shows the minimum it will
    // start from, without changing the channel.
    void pageDecibelDepuisRapport() {
        ouvre(false, 0, 5);
        Clique(controle<QCheckBox>("decibelCB"));
        QCOMPARE(page(), controle<QWidget>("DecibelTS"));
        // Opening rounds 5 (13.98 dB) to 14 dB, about 5.012. A tenth of that is 0.501, shown as -6
        // dB, while the channel's minimum stays at 0.
        QCOMPARE(texte("EditMinidB"), QStringLiteral("-6dB"));
        QCOMPARE(texte("EditMaxidb"), QStringLiteral("14dB"));
        QCOMPARE(G().mini, 0.0);
        QVERIFY(!G().AxedB);
    }

    // ------------------------------------------------------- OK and Cancel

    void okRapport_data() {
        QTest::addColumn<QChar>("separateur");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<double>("maxi");
        for (const QChar sep : {QChar('.'), QChar(',')}) {
            // The prefix keeps row names distinct, as the same five inputs run under both
            // separators. Either character is accepted as typed, whichever separator is set.
            const QByteArray l = sep == QChar('.') ? "point " : "virgule ";
            QTest::newRow(l + "2,5") << sep << "2,5" << 2.5;
            QTest::newRow(l + "2.5") << sep << "2.5" << 2.5;
            QTest::newRow(l + "40") << sep << "40" << 40.0;
            // Not a number: the maximum stays, without a message.
            QTest::newRow(l + "abc") << sep << "abc" << 10.0;
            QTest::newRow(l + "vide") << sep << "" << 10.0;
        }
    }
    void okRapport() {
        QFETCH(QChar, separateur);
        QFETCH(QString, tape);
        QFETCH(double, maxi);
        FixeSeparateurDecimal(separateur);
        // Opened on the decibel axis with a minimum of 0.1, so that the changes OK makes to AxedB
        // and to the minimum are both visible.
        ouvre(true, 0.1, 10);
        Clique(controle<QCheckBox>("decibelCB"));
        auto* edit = controle<QLineEdit>("EditMaxi");
        // Empties the edit as a user would, removing the "10 " shown on opening. For the empty row
        // keyClicks then types nothing and OK sees an empty text.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, tape);
        Clique(controle<QPushButton>("ActiveBtn"));
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
        QVERIFY(!dlg_->isVisible());
        QVERIFY(!G().AxedB);
        // The ratio axis starts from zero: OK on this page drops the decibel minimum, even when
        // the typed maximum is not a number.
        QCOMPARE(G().mini, 0.0);
        QCOMPARE(G().maxi, maxi);
    }

    // OK on the decibel page: a minimum of 0 becomes a tenth of the
    // maximum; the colour chosen is applied.
    void okDecibel() {
        ouvre(false, 0, 10, 255);
        Clique(controle<QCheckBox>("decibelCB"));
        auto* couleur = controle<TBoiteCouleur>("CouleurGain");
        QCOMPARE(couleur->currentText(), QStringLiteral("Rouge"));
        couleur->setFocus();
        // On a closed combo box the Down key selects the next entry without opening the list.
        QTest::keyClick(couleur, Qt::Key_Down);
        QCOMPARE(couleur->currentText(), QStringLiteral("Vert clair"));
        Clique(controle<QPushButton>("ActiveBtn"));
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
        QVERIFY(G().AxedB);
        // 10 / 10 = 1. The minimum was still 0 in the channel until OK, since no arrow was used.
        QCOMPARE(G().mini, 1.0);
        QCOMPARE(G().maxi, 10.0);
        QCOMPARE(G().couleur, quint32(0x00FF00));
    }

    // A colour that is not in the box (a settings file edited by hand) gets
    // an entry of its own and survives OK.
    void couleurPersonnalisee() {
        ouvre(true, 0.1, 10, 0x123456);
        auto* couleur = controle<TBoiteCouleur>("CouleurGain");
        QCOMPARE(couleur->currentText(), TBoiteCouleur::NomPersonnalisee());
        QCOMPARE(couleur->Couleur(), quint32(0x123456));
        // This count already includes the entry added for 0x123456.
        const int entrees = couleur->count();
        Clique(controle<QPushButton>("ActiveBtn"));
        QCOMPARE(G().couleur, quint32(0x123456));
        // Another colour of its own replaces that entry.
        ouvre(true, 0.1, 10, 0x654321);
        // OK has hidden the dialog, so ouvre shows it again and the new colour is read. The count
        // is unchanged and the custom entry is still last, so custom colours do not pile up from
        // one opening to the next.
        QCOMPARE(couleur->count(), entrees);
        QCOMPARE(couleur->Couleur(), quint32(0x654321));
        QCOMPARE(couleur->findText(TBoiteCouleur::NomPersonnalisee()), entrees - 1);
    }

    // Cancel keeps the steps already made and nothing else.
    void annuler() {
        ouvre(true, 0.1, 10, 255);
        // An accepted arrow step writes to the channel immediately, which is why Cancel cannot
        // take it back. The axis type and the colour stay in their controls until OK, so those two
        // changes are lost.
        CliqueFleche(dlg_.get(), "MaxiSpin", true);
        CliqueFleche(dlg_.get(), "MiniSpin", false);
        Clique(controle<QCheckBox>("decibelCB"));
        QTest::keyClick(controle<TBoiteCouleur>("CouleurGain"), Qt::Key_Down);
        Clique(controle<QPushButton>("CancelBtn"));
        QCOMPARE(dlg_->result(), int(QDialog::Rejected));
        QCOMPARE(G().maxi, dB(30));
        QCOMPARE(G().mini, dB(-30));
        QVERIFY(G().AxedB);
        QCOMPARE(G().couleur, quint32(255));
    }

    // Opened modally as the Bode window does; each opening reads the
    // channel again.
    void modal() {
        // Set by hand because ouvre would show the dialog without running it modally.
        G().AxedB = true;
        G().mini = 0.1;
        G().maxi = 10;
        QString vu;
        // exec() blocks until the dialog closes, so the gestures are queued beforehand and run
        // inside its event loop. The captured locals remain alive, as exec() returns after the
        // gestures have closed the dialog.
        QTimer::singleShot(0, this, [&] {
            // Read before the arrow is pressed, since the click changes the text to 30dB.
            vu = texte("EditMaxidb");
            CliqueFleche(dlg_.get(), "MaxiSpin", true);
            Clique(controle<QPushButton>("ActiveBtn"));
        });
        QCOMPARE(dlg_->exec(), int(QDialog::Accepted));
        QCOMPARE(vu, QStringLiteral("20dB"));
        // 100 is 40 dB, different from the 30 dB left by the first pass, so a text kept from the
        // previous opening would be noticed.
        G().maxi = 100;
        QTimer::singleShot(0, this, [&] {
            vu = texte("EditMaxidb");
            // QDialog treats Escape as a rejection, hence the Rejected result below.
            QTest::keyClick(dlg_.get(), Qt::Key_Escape);
        });
        QCOMPARE(dlg_->exec(), int(QDialog::Rejected));
        QCOMPARE(vu, QStringLiteral("40dB"));
    }
};

// Supplies a main() that creates the QApplication widgets need. The .moc is included after the
// class because Q_OBJECT is used in a .cpp, and the generated code needs the full class
// definition.
QTEST_MAIN(TestVoieGainDlg)
#include "test_voiegaindlg.moc"
