// The phase axis dialog, offscreen: its controls, the texts in quarter
// turns, the unit switch, the spin buttons with their corrections in the
// status line, and what OK and Cancel apply.
#include "dialogs/voiephasedlg.h"

#include "data/nombres.h"
#include "dialogs/boitecouleur.h"
#include "display/graphe.h"
#include "outilsaxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// Expected values of unit conversions use this full-precision pi, while the rows about spin steps
// in radians use multiples of 1.57. The two must not be mixed: 3.14 and Pi differ by about 0.0016,
// far more than the 1e-12 tolerance of the range checks.
constexpr double Pi = 3.14159265358979323846;

} // namespace

// Each test row gets a fresh graph and dialog from init(). Most tests then call ouvre() to set the
// unit and the phase range, act on the controls by their object names, and compare the channel,
// the global unit flag and the displayed texts.
class TestVoiePhaseDlg : public QObject {
    Q_OBJECT

    std::unique_ptr<Tgraphe> graphe_;
    // Declared after graphe_ so that it is destroyed first: the dialog is built on *graphe_ and
    // writes into its channel.
    std::unique_ptr<TVoiePhaseDlg> dlg_;

    // The phase channel is index 2 of the graph. It is reached anew through graphe_ at each call,
    // so it is valid only between init() and cleanup().
    Tvoie& P() { return *graphe_->voie[2]; }
    template <typename T> T* controle(const char* nom) { return Controle<T>(dlg_.get(), nom); }
    QString texte(const char* edit) { return controle<QLineEdit>(edit)->text(); }
    QString statut() { return controle<QStatusBar>("StatusBar1")->currentMessage(); }

    // Puts the unit and the channel in a known state, then shows the dialog. The state has to be
    // set before show(): the dialog already exists since init(), and the controls take their
    // values from the channel at the showing, not at construction.
    void ouvre(bool degre, double mini, double maxi, bool active = true) {
        AngleDegre = degre;
        P().mini = mini;
        P().maxi = maxi;
        P().Active = active;
        // DerniereVoie is the index of the last channel in use, so it has to agree with Active: 2
        // with the phase, 1 without it.
        graphe_->DerniereVoie = active ? 2 : 1;
        dlg_->show();
        // A failing QVERIFY leaves only this helper. The calling test is marked as failed but goes
        // on with its next line.
        QVERIFY(QTest::qWaitForWindowExposed(dlg_.get()));
    }

private slots:
    void init() {
        // The unit is a global that tests and dialog clicks change, so it is set again before each
        // row.
        AngleDegre = true;
        graphe_ = std::make_unique<Tgraphe>();
        // 32768 is 0x008000, which the colour box shows as "Vert". The colour tests start from
        // this entry and move one up.
        P().couleur = 32768;
        dlg_ = std::make_unique<TVoiePhaseDlg>(*graphe_);
    }
    // Runs after each row, even a failed one. The dialog goes before the graph it works on, and
    // the global unit returns to degrees.
    void cleanup() {
        dlg_.reset();
        graphe_.reset();
        AngleDegre = true;
    }

    void controles() {
        // The global pointer is set by the constructor and, as the end of this test shows, set
        // back to null by the destructor.
        QCOMPARE(VoiePhaseDlg, dlg_.get());
        QCOMPARE(dlg_->windowTitle(), QStringLiteral("Configuration de la phase"));
        auto* rg = controle<QGroupBox>("DegreRG");
        QCOMPARE(rg->title(), QStringLiteral("Phase"));
        QStringList items;
        for (const QRadioButton* b : rg->findChildren<QRadioButton*>())
            items << b->text();
        // The order matters as well as the texts: radians come first, which matches DegreIndex()
        // giving 0 for radians and 1 for degrees.
        QCOMPARE(items, (QStringList{"en radian", "en degré"}));
        QCOMPARE(controle<QGroupBox>("GroupBoxCouleur")->title(), QStringLiteral("Couleur"));
        QCOMPARE(controle<TBoiteCouleur>("CouleurPhase")->parentWidget(),
                 controle<QGroupBox>("GroupBoxCouleur"));
        auto* echelle = controle<QGroupBox>("GroupBoxEchelle");
        QCOMPARE(echelle->title(), QStringLiteral("Echelle"));
        struct {
            const char *groupe, *titre, *edit, *spin;
        } const bornes[] = {{"GroupBoxMaxi", "Maxi", "EditPhaseMax", "MaxiSpinPhase"},
                            {"GroupBoxMini", "Mini", "EditPhaseMin", "MiniSpinPhase"}};
        for (const auto& b : bornes) {
            auto* groupe = controle<QGroupBox>(b.groupe);
            QCOMPARE(groupe->title(), QString::fromUtf8(b.titre));
            QCOMPARE(groupe->parentWidget(), echelle);
            QCOMPARE(controle<QLineEdit>(b.edit)->parentWidget(), groupe);
            // The edits only display the bounds. The range is changed through the spin buttons and
            // the unit switch, so no typed text has to be parsed.
            QVERIFY(!controle<QLineEdit>(b.edit)->isEnabled());
            QCOMPARE(controle<TBoutonsFleches>(b.spin)->parentWidget(), groupe);
        }
        QCOMPARE(controle<QCheckBox>("AvecPhaseCB")->text(), QStringLiteral("Lecture de la phase"));
        QCOMPARE(controle<QPushButton>("ActiveBtn")->text(), QStringLiteral("&OK"));
        // The default button is what lets the Return key validate the dialog, which modal() relies
        // on.
        QVERIFY(controle<QPushButton>("ActiveBtn")->isDefault());
        QCOMPARE(controle<QPushButton>("CancelBtn")->text(), QStringLiteral("&Annuler"));
        QVERIFY(controle<QStatusBar>("StatusBar1"));
        // Destroyed early to observe the global pointer. The reset in cleanup() then acts on an
        // empty pointer, which does nothing.
        dlg_.reset();
        QCOMPARE(VoiePhaseDlg, nullptr);
    }

    // ------------------------------------------------------ text and unit

    void textePhase_data() {
        // The columns must keep the order of the values streamed into each row, and their types
        // must match the QFETCH lines of the test.
        QTest::addColumn<bool>("degre");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("texte");
        QTest::newRow("0 degre") << true << 0.0 << "0 °";
        QTest::newRow("90") << true << 90.0 << "90 °";
        QTest::newRow("-180") << true << -180.0 << "-180 °";
        // The text shows the nearest quarter turn, not the value: 46 / 90 = 0.51 rounds to 1,
        // hence 90 °, while 44 / 90 = 0.49 rounds to 0.
        QTest::newRow("46") << true << 46.0 << "90 °";
        QTest::newRow("44") << true << 44.0 << "0 °";
        // Ties go to the even number of quarter turns.
        QTest::newRow("45") << true << 45.0 << "0 °";
        // 135 / 90 = 1.5 lies between 1 and 2 and goes to 2, hence 180 °. In the next row -2.5
        // goes to -2, hence -180 °.
        QTest::newRow("135") << true << 135.0 << "180 °";
        QTest::newRow("-225") << true << -225.0 << "-180 °";
        // In radians the number shown is the count of quarter turns itself, with π/2 as its unit.
        // In degrees the count is multiplied by 90.
        QTest::newRow("0 rad") << false << 0.0 << "0 π/2 rad";
        QTest::newRow("1,57") << false << 1.57 << "1 π/2 rad";
        QTest::newRow("3,14") << false << 3.14 << "2 π/2 rad";
        QTest::newRow("-pi") << false << -Pi << "-2 π/2 rad";
        // This row shows that the text divides by the true pi/2 and not by 1.57. Pi / 4 over pi/2
        // is exactly 0.5, a tie that goes to 0, whereas Pi / 4 over 1.57 is about 0.5003 and would
        // give 1.
        QTest::newRow("pi / 4") << false << Pi / 4 << "0 π/2 rad";
        QTest::newRow("0,8") << false << 0.8 << "1 π/2 rad";
        QTest::newRow("0,78") << false << 0.78 << "0 π/2 rad";
        // A value that is not a number has no nearest quarter turn, so a fixed word is shown
        // instead of a count.
        QTest::newRow("NaN") << false << std::nan("") << "erreur";
    }
    void textePhase() {
        QFETCH(bool, degre);
        QFETCH(double, x);
        QFETCH(QString, texte);
        AngleDegre = degre;
        QCOMPARE(TVoiePhaseDlg::TextePhase(x), texte);
    }

    // The quarter turn: 90 degrees, 1.57 in radians (not pi/2).
    void quartDeTour() {
        AngleDegre = true;
        QCOMPARE(TVoiePhaseDlg::QuartDeTour(), 90.0);
        AngleDegre = false;
        QCOMPARE(TVoiePhaseDlg::QuartDeTour(), 1.57);
        // Two steps from 0 therefore reach 3.14 and not pi. The displayed text hides the gap,
        // since 3.14 / (pi/2) still rounds to 2.
        QVERIFY(TVoiePhaseDlg::QuartDeTour() != Pi / 2);
    }

    // ------------------------------------------------------------- opening

    void ouverture_data() {
        QTest::addColumn<bool>("degre");
        QTest::addColumn<bool>("active");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<QString>("texteMin");
        QTest::addColumn<QString>("texteMax");
        QTest::newRow("degres") << true << true << -180.0 << 180.0 << "-180 °"
                                << "180 °";
        QTest::newRow("radians") << false << true << -Pi / 2 << Pi << "-1 π/2 rad"
                                 << "2 π/2 rad";
        // With the phase inactive the bounds are still displayed. The maximum of 40 also checks
        // the rounding: 40 / 90 = 0.44 gives 0 °.
        QTest::newRow("sans phase") << true << false << -90.0 << 40.0 << "-90 °"
                                    << "0 °";
    }
    void ouverture() {
        QFETCH(bool, degre);
        QFETCH(bool, active);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(QString, texteMin);
        QFETCH(QString, texteMax);
        ouvre(degre, mini, maxi, active);
        QCOMPARE(dlg_->DegreIndex(), degre ? 1 : 0);
        // The radio button is checked as well as DegreIndex(), so that the index and what the user
        // sees cannot drift apart.
        QVERIFY(controle<QRadioButton>(degre ? "DegreBtn" : "RadianBtn")->isChecked());
        QCOMPARE(texte("EditPhaseMin"), texteMin);
        QCOMPARE(texte("EditPhaseMax"), texteMax);
        QCOMPARE(controle<QCheckBox>("AvecPhaseCB")->isChecked(), active);
        QCOMPARE(controle<TBoiteCouleur>("CouleurPhase")->currentText(), QStringLiteral("Vert"));
        // Showing changes neither the range nor the unit.
        QCOMPARE(P().mini, mini);
        // The rounding concerns the text alone: in the row "sans phase" the edit reads 0 ° while
        // the channel keeps 40.
        QCOMPARE(P().maxi, maxi);
        QCOMPARE(AngleDegre, degre);
        QCOMPARE(statut(), QString());
    }

    // ---------------------------------------------------------- unit switch

    void unite_data() {
        QTest::addColumn<bool>("degre");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<bool>("versDegre");
        QTest::addColumn<double>("nouveauMini");
        QTest::addColumn<double>("nouveauMaxi");
        QTest::addColumn<QString>("texteMin");
        QTest::addColumn<QString>("texteMax");
        // The span is 360, more than 90, so both bounds are multiplied by Pi / 180.
        QTest::newRow("-180 .. 180 en radians")
            << true << -180.0 << 180.0 << false << -Pi << Pi << "-2 π/2 rad"
            << "2 π/2 rad";
        // The span is 2 pi, about 6.28, less than 90, so both bounds are multiplied by 180 / Pi.
        QTest::newRow("-pi .. pi en degres")
            << false << -Pi << Pi << true << -180.0 << 180.0 << "-180 °"
            << "180 °";
        QTest::newRow("-180 .. 0 en radians")
            << true << -180.0 << 0.0 << false << -Pi << 0.0 << "-2 π/2 rad"
            << "0 π/2 rad";
        // The size of the range decides whether it was in the other unit:
        // degrees need more than 90 to be converted to radians, radians less
        // than 90 to be converted to degrees.
        QTest::newRow("vers radians, somme 90")
            << true << -45.0 << 45.0 << false << -45.0 << 45.0 << "-29 π/2 rad"
            << "29 π/2 rad";
        // Just past the limit the conversion takes place: 45.1 degrees become about 0.787 radian,
        // and 0.787 / (pi/2) = 0.501 rounds to 1.
        QTest::newRow("vers radians, somme 90,2")
            << true << -45.1 << 45.1 << false << -45.1 * Pi / 180 << 45.1 * Pi / 180 << "-1 π/2 rad"
            << "1 π/2 rad";
        // The limit is excluded in this direction too. The bounds stay at -45 and 45, and 45 / 90
        // = 0.5 is a tie that goes to 0.
        QTest::newRow("vers degres, somme 90")
            << false << -45.0 << 45.0 << true << -45.0 << 45.0 << "0 °"
            << "0 °";
        // A span of 89.8 is taken as radians and converted: 44.9 * 180 / Pi is about 2572.6, or
        // 28.6 quarter turns, shown as 29 * 90 = 2610 °.
        QTest::newRow("vers degres, somme 89,8")
            << false << -44.9 << 44.9 << true << -44.9 * 180 / Pi << 44.9 * 180 / Pi << "-2610 °"
            << "2610 °";
    }
    void unite() {
        QFETCH(bool, degre);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(bool, versDegre);
        QFETCH(double, nouveauMini);
        QFETCH(double, nouveauMaxi);
        QFETCH(QString, texteMin);
        QFETCH(QString, texteMax);
        ouvre(degre, mini, maxi);
        // The click alone starts the conversion, which writes into the channel and the global unit
        // and then refreshes both edits.
        Clique(controle<QRadioButton>(versDegre ? "DegreBtn" : "RadianBtn"));
        // At once, before OK.
        QCOMPARE(AngleDegre, versDegre);
        QCOMPARE(dlg_->DegreIndex(), versDegre ? 1 : 0);
        QCOMPARE(P().mini, nouveauMini);
        QCOMPARE(P().maxi, nouveauMaxi);
        QCOMPARE(texte("EditPhaseMin"), texteMin);
        QCOMPARE(texte("EditPhaseMax"), texteMax);
    }

    // There and back.
    void uniteAllerRetour() {
        ouvre(true, -180, 180);
        Clique(controle<QRadioButton>("RadianBtn"));
        Clique(controle<QRadioButton>("DegreBtn"));
        QVERIFY(AngleDegre);
        // Two multiplications by rounded factors need not give back exactly 180, hence a
        // tolerance. Both conversions do take place: the span is 360 on the way out and about 6.28
        // on the way back.
        QVERIFY(std::fabs(P().mini + 180) < 1e-12);
        QVERIFY(std::fabs(P().maxi - 180) < 1e-12);
        QCOMPARE(texte("EditPhaseMin"), QStringLiteral("-180 °"));
        QCOMPARE(texte("EditPhaseMax"), QStringLiteral("180 °"));
    }

    // A click on the unit already chosen changes nothing.
    void uniteDejaChoisie() {
        // The range is chosen to reveal an unwanted conversion: its span of 45 is under 90, so
        // converting to degrees again would turn 45 into about 2578. A span of 360 would be left
        // alone and prove nothing.
        ouvre(true, 0, 45);
        Clique(controle<QRadioButton>("DegreBtn"));
        QVERIFY(AngleDegre);
        QCOMPARE(P().mini, 0.0);
        QCOMPARE(P().maxi, 45.0);
    }

    // ------------------------------------------------------- spin buttons

    void fleches_data() {
        // In the rows below, q is the quarter turn of the current unit, 90 or 1.57. Each click
        // moves one bound by q, then the corrections apply to the result.
        QTest::addColumn<bool>("degre");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<QStringList>("clics"); // "maxi+", "maxi-", "mini+", "mini-"
        QTest::addColumn<double>("nouveauMini");
        QTest::addColumn<double>("nouveauMaxi");
        QTest::addColumn<QString>("texteMin");
        QTest::addColumn<QString>("texteMax");
        QTest::addColumn<QString>("statut");
        const QStringList maxiHaut{"maxi+"}, maxiBas{"maxi-"}, miniHaut{"mini+"}, miniBas{"mini-"};
        // Maximum up: corrected back to 2q past 2.5q.
        QTest::newRow("180, haut")
            << true << -180.0 << 180.0 << maxiHaut << -180.0 << 180.0 << "-180 °"
            << "180 °"
            << "Maxi <= 180 °";
        QTest::newRow("90, haut") << true << -180.0 << 90.0 << maxiHaut << -180.0 << 180.0
                                  << "-180 °"
                                  << "180 °"
                                  << "";
        // 135 + 90 = 225 is exactly 2.5 q and is kept. The edit still reads 180 °, because the tie
        // 2.5 goes to 2.
        QTest::newRow("135, haut : 2,5 q")
            << true << -180.0 << 135.0 << maxiHaut << -180.0 << 225.0 << "-180 °"
            << "180 °"
            << "";
        // 135.5 + 90 = 225.5 is past the limit and becomes 180, not 225: the correction goes to 2
        // q and not to the limit tested.
        QTest::newRow("135,5, haut : plus de 2,5 q")
            << true << -180.0 << 135.5 << maxiHaut << -180.0 << 180.0 << "-180 °"
            << "180 °"
            << "Maxi <= 180 °";
        QTest::newRow("radians 0, haut")
            << false << -1.57 << 0.0 << maxiHaut << -1.57 << 1.57 << "-1 π/2 rad"
            << "1 π/2 rad"
            << "";
        QTest::newRow("radians 0, haut x2")
            << false << -1.57 << 0.0 << QStringList{"maxi+", "maxi+"} << -1.57 << 3.14
            << "-1 π/2 rad"
            << "2 π/2 rad"
            << "";
        // The third click gives 4.71, past 2.5 * 1.57 = 3.925, so the maximum returns to 3.14. The
        // message stays in degrees even when the unit is the radian.
        QTest::newRow("radians 0, haut x3")
            << false << -1.57 << 0.0 << QStringList{"maxi+", "maxi+", "maxi+"} << -1.57 << 3.14
            << "-1 π/2 rad"
            << "2 π/2 rad"
            << "Maxi <= 180 °";
        // A step after a correction clears the status line.
        QTest::newRow("correction puis pas")
            << true << -180.0 << 180.0 << QStringList{"maxi+", "maxi-"} << -180.0 << 90.0
            << "-180 °"
            << "90 °"
            << "";
        // Maximum down: at least q/2 above the minimum, never below 0.
        QTest::newRow("0 .. 0, bas") << true << 0.0 << 0.0 << maxiBas << 0.0 << 90.0 << "0 °"
                                     << "90 °"
                                     << "Maxi trop proche du mini";
        // 135 - 90 = 45 is exactly q/2 above the minimum and is kept. With 134 the result is 44,
        // too close, and the maximum becomes 0 + 90.
        QTest::newRow("0 .. 135, bas : q/2")
            << true << 0.0 << 135.0 << maxiBas << 0.0 << 45.0 << "0 °"
            << "0 °"
            << "";
        QTest::newRow("0 .. 134, bas : moins de q/2")
            << true << 0.0 << 134.0 << maxiBas << 0.0 << 90.0 << "0 °"
            << "90 °"
            << "Maxi trop proche du mini";
        // -90 is far enough from -180, so only the sign rule applies and brings the maximum back
        // to 0.
        QTest::newRow("-180 .. 0, bas")
            << true << -180.0 << 0.0 << maxiBas << -180.0 << 0.0 << "-180 °"
            << "0 °"
            << "Maxi >= 0";
        // The order of the corrections shows here. -90 is less than 45 above -100, so the maximum
        // first becomes -100 + 90 = -10; this is below 0 and becomes 0. The second message
        // replaces the first.
        QTest::newRow("-100 .. 0, bas : deux corrections")
            << true << -100.0 << 0.0 << maxiBas << -100.0 << 0.0 << "-90 °"
            << "0 °"
            << "Maxi >= 0";
        // Minimum down: corrected back to -2q past -2.5q.
        QTest::newRow("-180, bas")
            << true << -180.0 << 180.0 << miniBas << -180.0 << 180.0 << "-180 °"
            << "180 °"
            << "Mini >= -180 °";
        // -135 - 90 = -225 is exactly -2.5 q and is kept, though shown as -180 °. Half a degree
        // lower, in the next row, it is corrected to -180.
        QTest::newRow("-135, bas : -2,5 q")
            << true << -135.0 << 180.0 << miniBas << -225.0 << 180.0 << "-180 °"
            << "180 °"
            << "";
        QTest::newRow("-135,5, bas : moins de -2,5 q")
            << true << -135.5 << 180.0 << miniBas << -180.0 << 180.0 << "-180 °"
            << "180 °"
            << "Mini >= -180 °";
        QTest::newRow("radians 0, bas x3")
            << false << 0.0 << 1.57 << QStringList{"mini-", "mini-", "mini-"} << -3.14 << 1.57
            << "-2 π/2 rad"
            << "1 π/2 rad"
            << "Mini >= -180 °";
        // Minimum up: at least q/2 below the maximum, never above 0.
        QTest::newRow("-90 .. 0, haut")
            << true << -90.0 << 0.0 << miniHaut << -90.0 << 0.0 << "-90 °"
            << "0 °"
            << "Mini trop proche du maxi";
        // -135 + 90 = -45 is exactly q/2 below the maximum and is kept. Its tie -0.5 goes to zero,
        // and the text must be "0 °" with no minus sign.
        QTest::newRow("-135 .. 0, haut : q/2")
            << true << -135.0 << 0.0 << miniHaut << -45.0 << 0.0 << "0 °"
            << "0 °"
            << "";
        QTest::newRow("-134 .. 0, haut : moins de q/2")
            << true << -134.0 << 0.0 << miniHaut << -90.0 << 0.0 << "-90 °"
            << "0 °"
            << "Mini trop proche du maxi";
        QTest::newRow("0 .. 180, haut") << true << 0.0 << 180.0 << miniHaut << 0.0 << 180.0 << "0 °"
                                        << "180 °"
                                        << "Mini <= 0";
        // 50 + 90 = 140 is above 100 - 45, so the minimum first becomes 100 - 90 = 10, then 0 by
        // the sign rule. As for the maximum, the last correction decides the message.
        QTest::newRow("50 .. 100, haut : deux corrections")
            << true << 50.0 << 100.0 << miniHaut << 0.0 << 100.0 << "0 °"
            << "90 °"
            << "Mini <= 0";
    }
    void fleches() {
        QFETCH(bool, degre);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(QStringList, clics);
        QFETCH(double, nouveauMini);
        QFETCH(double, nouveauMaxi);
        QFETCH(QString, texteMin);
        QFETCH(QString, texteMax);
        QFETCH(QString, statut);
        ouvre(degre, mini, maxi);
        // The clicks follow one another without a check in between, so the status line compared
        // below is the one left by the last click.
        for (const QString& c : clics)
            CliqueFleche(dlg_.get(),
                         c.startsWith(QStringLiteral("maxi")) ? "MaxiSpinPhase" : "MiniSpinPhase",
                         c.endsWith(QChar('+')));
        // An absolute tolerance is used because some expected bounds are 0, where the relative
        // comparison of QCOMPARE leaves no margin. The value reached is printed on failure.
        QVERIFY2(std::fabs(P().mini - nouveauMini) < 1e-12, qPrintable(QString::number(P().mini)));
        QVERIFY2(std::fabs(P().maxi - nouveauMaxi) < 1e-12, qPrintable(QString::number(P().maxi)));
        QCOMPARE(texte("EditPhaseMin"), texteMin);
        QCOMPARE(texte("EditPhaseMax"), texteMax);
        // The fetched variable statut hides the method of the same name, hence this->.
        QCOMPARE(this->statut(), statut);
        QCOMPARE(AngleDegre, degre);
    }

    // ------------------------------------------------------- OK and Cancel

    void ok_data() {
        QTest::addColumn<bool>("activeAvant");
        QTest::addColumn<bool>("clicLecture");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("derniereVoie");
        // clicLecture toggles the box from the state given by activeAvant, so active is the
        // opposite of activeAvant when it is true and equal to it otherwise.
        QTest::newRow("lecture decochee") << true << true << false << 1;
        QTest::newRow("lecture gardee") << true << false << true << 2;
        QTest::newRow("lecture cochee") << false << true << true << 2;
        QTest::newRow("toujours sans") << false << false << false << 1;
    }
    void ok() {
        QFETCH(bool, activeAvant);
        QFETCH(bool, clicLecture);
        QFETCH(bool, active);
        QFETCH(int, derniereVoie);
        ouvre(true, -180, 180, activeAvant);
        if (clicLecture) Clique(controle<QCheckBox>("AvecPhaseCB"));
        Clique(controle<QPushButton>("ActiveBtn"));
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
        QVERIFY(!dlg_->isVisible());
        QCOMPARE(P().Active, active);
        // OK updates two things that must agree: Active and the index of the last channel, 2 when
        // the phase is read and 1 when it is not.
        QCOMPARE(graphe_->DerniereVoie, derniereVoie);
    }

    // OK applies the colour chosen and the unit.
    void okCouleurUnite() {
        ouvre(true, -180, 180);
        auto* couleur = controle<TBoiteCouleur>("CouleurPhase");
        // The Up key selects the entry just before "Vert" without opening the list, so this test
        // depends on the order of the colours.
        QTest::keyClick(couleur, Qt::Key_Up);
        QCOMPARE(couleur->currentText(), QStringLiteral("Bordeaux"));
        Clique(controle<QRadioButton>("RadianBtn"));
        Clique(controle<QPushButton>("ActiveBtn"));
        QCOMPARE(P().couleur, quint32(0x000080));
        QVERIFY(!AngleDegre);
        QCOMPARE(graphe_->DerniereVoie, 2);
    }

    // Cancel keeps the unit change and the steps already made, and nothing
    // else.
    void annuler() {
        ouvre(true, -180, 180);
        // The step comes before the unit switch on purpose: 180 - 90 = 90 converts to exactly Pi /
        // 2. In the other order the step would be 1.57 and leave about 1.5716, outside the
        // tolerance below.
        CliqueFleche(dlg_.get(), "MaxiSpinPhase", false);
        Clique(controle<QRadioButton>("RadianBtn"));
        Clique(controle<QCheckBox>("AvecPhaseCB"));
        QTest::keyClick(controle<TBoiteCouleur>("CouleurPhase"), Qt::Key_Up);
        Clique(controle<QPushButton>("CancelBtn"));
        QCOMPARE(dlg_->result(), int(QDialog::Rejected));
        QVERIFY(!AngleDegre);
        QVERIFY(std::fabs(P().maxi - Pi / 2) < 1e-12);
        QVERIFY(std::fabs(P().mini + Pi) < 1e-12);
        // The check box and the colour were both changed above but are carried to the channel only
        // by OK, so Active, DerniereVoie and the colour keep their starting values.
        QVERIFY(P().Active);
        QCOMPARE(graphe_->DerniereVoie, 2);
        QCOMPARE(P().couleur, quint32(32768));
    }

    // Opened modally as the Bode window does.
    void modal() {
        // The state is set by hand instead of through ouvre(), which would show the dialog before
        // exec() does.
        AngleDegre = false;
        P().mini = -Pi;
        P().maxi = Pi;
        QString vu;
        // exec() blocks until the dialog closes, so the actions are queued beforehand and run
        // inside its event loop. The text is stored in vu and compared after exec() returns.
        QTimer::singleShot(0, this, [&] {
            vu = texte("EditPhaseMax");
            Clique(controle<QCheckBox>("AvecPhaseCB"));
            // Sent to the dialog itself, not to a button: Return reaches the default button, OK.
            // Without this closing key exec() would not return.
            QTest::keyClick(dlg_.get(), Qt::Key_Return);
        });
        QCOMPARE(dlg_->exec(), int(QDialog::Accepted));
        QCOMPARE(vu, QStringLiteral("2 π/2 rad"));
        QVERIFY(!P().Active);
        QCOMPARE(graphe_->DerniereVoie, 1);
    }
};

// Supplies a main() with the application object that widgets require, and runs the private slots
// as tests.
QTEST_MAIN(TestVoiePhaseDlg)
#include "test_voiephasedlg.moc"
