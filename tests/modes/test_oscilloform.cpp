// The oscilloscope window, offscreen, on the simulated oscilloscope: the
// reading and its states, reading errors, the space bar, names and
// comments, the save, the copy and the send, the size rules, the picture.
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/nombres.h"
#include "data/texte.h"
#include "dialogs/constantedlg.h"
#include "display/grapheosc.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "link/formdde.h"
#include "modes/oscilloform.h"
#include "sim/oscillosimule.h"
#include "station/postemesure.h"
#include "support/bancmode.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// Full log lines that the window writes itself, compared by exact match: a line with any text
// before or after one of these is dropped. "1=-1" is logged for a channel that is displayed and
// "1=0" for one that is not, as the rows of lecture_data() show. A new line logged by the window
// stays invisible to the tests until it is added here.
const QStringList LignesFenetre = {QStringLiteral("EnregistreBtnClick"),
                                   QStringLiteral("1=-1"),
                                   QStringLiteral("1=0"),
                                   QStringLiteral("2=-1"),
                                   QStringLiteral("2=0"),
                                   QStringLiteral("appel paintbox"),
                                   QStringLiteral("Lecture terminée"),
                                   QStringLiteral("Erreur de lecture")};

// Counts the paint events of a widget.
class CompteurPeinture : public QObject {
public:
    int peintures = 0;
    // Returning false lets the event go on to the widget, so counting does not stop the widget
    // from painting itself.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++peintures;
        return false;
    }
};

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each row of its
// _data() function. Each test therefore starts on a new window and may leave any state behind. The
// tests drive the controls as a user would, then read the result from the graph, the status bar,
// the log and the dialogue script.
class TestOscilloForm : public QObject {
    Q_OBJECT

    TBancMode banc_;
    // Answers queued for the dialogues, and a record of what was asked or announced. A test must
    // queue its answer before the action that opens the dialogue, then checks the recorded
    // questions, errors, confirmations and informations.
    TDialoguesScript dialogues_;

    void entre() { banc_.entre<TOscilloForm>(mOsc); }
    void lien() { banc_.lien(); }
    TConstanteDlg& constante() { return *banc_.constante; }

    // For use where the window must exist: qFatal ends the whole program when it does not. Tests
    // that expect the window to be gone read OscilloForm directly.
    TOscilloForm* fenetre() {
        if (!OscilloForm) qFatal("fenêtre de l'oscilloscope absente");
        return OscilloForm;
    }
    // Looks a control up by object name and by type, so a control of the right name but the wrong
    // type also counts as absent. T may be a base class, as with QWidget or QAbstractButton. It
    // never returns null, so callers do not check. The search covers the children only and cannot
    // find the window itself.
    template <typename T> T* controle(const char* nom) {
        T* w = fenetre()->findChild<T*>(QString::fromLatin1(nom));
        if (!w) qFatal("contrôle %s absent", nom);
        return w;
    }
    TOscilloSimule& sim() { return banc_.sim(); }
    // Element 0 of voie holds the times and elements 1 and 2 hold CH1 and CH2. The reference
    // belongs to the current window and must not be kept once that window closes.
    TgrapheOsc& graphe() { return *fenetre()->grapheOsc; }
    QString statut() { return controle<QStatusBar>("StatusBar1")->currentMessage(); }

    static QStringList journal() { return TBancMode::journal(); }
    // The window's own lines of the log, without the instrument exchanges.
    QStringList journalFenetre() const {
        // Order and repeats are kept, so callers can rely on last() and count().
        QStringList r;
        for (const QString& l : journal())
            if (LignesFenetre.contains(l)) r << l;
        return r;
    }
    static QStringList lignesFichier(const QString& chemin) {
        return TBancMode::lignesFichier(chemin);
    }

    // Sets what the simulated instrument displays, not the window. Call it before lit(): the
    // reading is what brings the state into the graph.
    void affiche(bool ch1, bool ch2) {
        sim().SetVoieAffichee(1, ch1);
        sim().SetVoieAffichee(2, ch2);
    }
    // The whole reading runs inside this click: the tests check the results as soon as it returns,
    // without waiting.
    void lit() { QTest::mouseClick(controle<QToolButton>("EnregistreBtn"), Qt::LeftButton); }
    // Tells whether the control would show if the window did, so the answer depends on hiding done
    // inside the window and not on the window's own state.
    bool visible(const char* nom) { return controle<QWidget>(nom)->isVisibleTo(fenetre()); }
    bool actif(const char* nom) { return controle<QWidget>(nom)->isEnabled(); }

    // Compares channel n with the simulator's model, within one digitizer
    // level, over samples 0 .. fin-1.
    void verifieVoie(int n, int fin) {
        // One digitizer level in volts. For instance, 1 V per division with 25 levels per division
        // would give 0.04 V, and the test below would accept 0.0404 V.
        const double niveau = sim().VoltsParDivision(n) / TOscilloSimule::NiveauxParDivision;
        // One sample in 97 is enough to catch a wrong scale or offset: 26 samples for 2500 points,
        // 11 for 1000. With fin at 0 nothing is checked.
        for (int i = 0; i < fin; i += 97) {
            const double attendu = sim().Tension(n, sim().TempsEchantillon(i));
            const double lu = graphe().voie[size_t(n)]->valeur[i];
            // Written as the negation of <= so that a NaN fails: any comparison with NaN is false,
            // and a plain > would let a missing sample pass. QFAIL leaves only this helper; the
            // caller goes on, but the test is already marked as failed.
            if (!(std::abs(lu - attendu) <= niveau * 1.01))
                QFAIL(qPrintable(
                    QStringLiteral("CH%1[%2] = %3, modèle %4").arg(n).arg(i).arg(lu).arg(attendu)));
        }
    }

private slots:
    // The order matters: the script is emptied first so that no answer or record of the previous
    // test remains, then given to the bench, and only then is the mode entered. OscilloForm is
    // checked before fenetre() is used, which turns a missing window into a failed test instead of
    // a program abort.
    void init() {
        dialogues_ = TDialoguesScript();
        banc_.prepare(dialogues_, 800, true);
        entre();
        QVERIFY(OscilloForm);
        QVERIFY(fenetre()->isVisible());
    }
    // Also runs after a failed test, and after tests that closed the window themselves, where
    // OscilloForm is already null. The window must be gone here, or the next init() would not
    // start from a new one.
    void cleanup() {
        banc_.termine(OscilloForm);
        QVERIFY(!OscilloForm);
    }

    void controles_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("aide");
        QTest::newRow("EnregistreBtn") << "EnregistreBtn"
                                       << "Lire l'oscilloscope"
                                       << "Clic ou barre d'espace : lance l'acquisition";
        QTest::newRow("ClipSaveBtn") << "ClipSaveBtn"
                                     << "Copier"
                                     << "Sauvegarde de l'acquisition dans le presse-papier";
        QTest::newRow("RegSaveBtn") << "RegSaveBtn"
                                    << "vers Kurvanta"
                                    << "Appel de Kurvanta avec les données courantes";
        QTest::newRow("FileSaveBtn") << "FileSaveBtn"
                                     << "Sauver"
                                     << "Sauvegarde de l'acquisition";
        QTest::newRow("ExitBtn") << "ExitBtn"
                                 << "Quitter"
                                 << "Quitter";
        QTest::newRow("XYBtn") << "XYBtn"
                               << "Acquisition d'un cycle"
                               << "Enregistre une seule période";
    }
    void controles() {
        QFETCH(QString, nom);
        QFETCH(QString, texte);
        QFETCH(QString, aide);
        // The temporary byte array lives until the end of the full expression, long enough for the
        // lookup. QAbstractButton covers both the tool buttons and the check box XYBtn.
        auto* b = controle<QAbstractButton>(nom.toLatin1().constData());
        QCOMPARE(b->text(), texte);
        QCOMPARE(b->statusTip(), aide);
        QVERIFY(b->toolTip().isEmpty());
        // The long hint under the mouse becomes the window's caption.
        QStatusTipEvent survol(b->statusTip());
        // Qt offers a status tip event to the widget and then to its parents up to the window, so
        // sending it to the button is enough to reach the window's caption.
        QApplication::sendEvent(b, &survol);
        QCOMPARE(fenetre()->windowTitle(), aide);
        // An empty tip is what Qt sends when the mouse leaves. It must bring back the normal
        // caption, which ends with the instrument's name.
        QStatusTipEvent sortie{QString()};
        QApplication::sendEvent(b, &sortie);
        QCOMPARE(fenetre()->windowTitle(),
                 QStringLiteral("Lecture des courbes : ") + banc_.poste->NomScope());
    }

    void etatInitial() {
        QCOMPARE(controle<QLineEdit>("EditNomA")->text(), QStringLiteral("V1"));
        QCOMPARE(controle<QLineEdit>("EditNomB")->text(), QStringLiteral("V2"));
        QVERIFY(controle<QLineEdit>("EditCommA")->text().isEmpty());
        QVERIFY(controle<QLineEdit>("EditCommB")->text().isEmpty());
        // The numbering is crossed: GroupBox2 belongs to CH1 and GroupBox1 to CH2. The same
        // pairing is used in tailles().
        QCOMPARE(controle<QGroupBox>("GroupBox2")->title(), QStringLiteral("CH1"));
        QCOMPARE(controle<QGroupBox>("GroupBox1")->title(), QStringLiteral("CH2"));
        QVERIFY(!controle<QCheckBox>("XYBtn")->isChecked());
        QCOMPARE(controle<QToolButton>("EnregistreBtn")->size(), QSize(140, 30));
        QCOMPARE(controle<QProgressBar>("ProgressBar1")->maximum(), 100);
        QCOMPARE(controle<QTimer>("Timer")->interval(), 100);
        QVERIFY(!controle<QTimer>("Timer")->isActive());
        QVERIFY(!(fenetre()->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(graphe().NbrePoints, 0);
        // No data: save, copy and send offered but disabled.
        for (const char* b : {"FileSaveBtn", "ClipSaveBtn", "RegSaveBtn"}) {
            QVERIFY2(visible(b), b);
            QVERIFY2(!actif(b), b);
        }
    }

    // The expected log lines are compared in order, CH1 before CH2. With no channel displayed the
    // reading still ends normally, with "Lecture terminée" and zero points, and is not an error.
    void lecture_data() {
        QTest::addColumn<bool>("ch1");
        QTest::addColumn<bool>("ch2");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<int>("points");
        QTest::newRow("CH1 et CH2") << true << true
                                    << QStringList{"EnregistreBtnClick", "1=-1", "2=-1",
                                                   "appel paintbox", "Lecture terminée"}
                                    << 2500;
        QTest::newRow("CH2 seule") << false << true
                                   << QStringList{"EnregistreBtnClick", "1=0", "2=-1",
                                                  "appel paintbox", "Lecture terminée"}
                                   << 2500;
        QTest::newRow("aucune") << false << false
                                << QStringList{"EnregistreBtnClick", "1=0", "2=0", "appel paintbox",
                                               "Lecture terminée"}
                                << 0;
    }
    void lecture() {
        QFETCH(bool, ch1);
        QFETCH(bool, ch2);
        QFETCH(QStringList, lignes);
        QFETCH(int, points);
        // A first reading of both channels, whose CH1 an inactive CH1 keeps.
        lit();
        QCOMPARE(graphe().NbrePoints, 2500);
        const VecteurOsc ch1Avant = graphe().voie[1]->valeur;
        // The log keeps growing across readings. Its size here marks where the second reading
        // starts, so that mid() below leaves out the lines of the first.
        const int lignesAvant = static_cast<int>(journal().size());

        affiche(ch1, ch2);
        lit();
        QStringList nouvelles;
        for (const QString& l : journal().mid(lignesAvant))
            if (LignesFenetre.contains(l)) nouvelles << l;
        QCOMPARE(nouvelles, lignes);
        QCOMPARE(statut(), QStringLiteral("Lecture terminée"));
        QCOMPARE(graphe().NbrePoints, points);
        QCOMPARE(graphe().voie[1]->Active, ch1);
        QCOMPARE(graphe().voie[2]->Active, ch2);
        // A displayed channel must match the model. A channel that is not displayed becomes
        // inactive, but its samples are not erased: sample 1234 still has the value of the first
        // reading.
        if (ch1)
            verifieVoie(1, points);
        else
            QCOMPARE(graphe().voie[1]->valeur[1234], ch1Avant[1234]);
        if (ch2) verifieVoie(2, points);
        if (points > 0) {
            // Time between two samples. The first two abscissas must differ by this step to within
            // one part in a thousand million, which allows for floating-point rounding only.
            const double pas = sim().SecondesParDivision() / TOscilloSimule::PointsParDivision;
            QVERIFY(std::abs(graphe().voie[0]->valeur[1] - graphe().voie[0]->valeur[0] - pas) <
                    pas * 1e-9);
        }
        for (const char* b :
             {"FileSaveBtn", "ClipSaveBtn", "RegSaveBtn", "EnregistreBtn", "ExitBtn"})
            QVERIFY2(visible(b), b);
        // The three buttons stay visible in each case; it is their enabled state that follows the
        // presence of points.
        for (const char* b : {"FileSaveBtn", "ClipSaveBtn", "RegSaveBtn"})
            QCOMPARE(actif(b), points > 0);
        QVERIFY(!controle<QTimer>("Timer")->isActive());
        // Null means that the wait cursor set during the reading has been taken off again.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(fenetre()->cursor().shape(), Qt::ArrowCursor);
    }

    // The channel column is needed because "CURVe?" does not name its channel, unlike
    // "WFMPre:CH2?". CH1 is read first: a fault on CH2 leaves the 2500 points of CH1, while a
    // fault on CH1 leaves none. The fault type travels as an int and is cast back in the test.
    void erreurDeLecture_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("commande");
        QTest::addColumn<int>("voie");
        QTest::addColumn<int>("longueur");
        QTest::addColumn<int>("points");   // samples kept
        QTest::addColumn<int>("partiels"); // CH2 samples read before the cut
        QTest::newRow("courbe CH2 coupée")
            << int(tpReponseCoupee) << "CURVe?" << 2 << 1000 << 2500 << 1000;
        QTest::newRow("préambule CH2 sans nombre de points")
            << int(tpPreambuleCourt) << "WFMPre:CH2?" << 2 << 10 << 2500 << 0;
        QTest::newRow("préambule CH2 retenu")
            << int(tpReponseRetenue) << "WFMPre:CH2?" << 2 << -1 << 2500 << 0;
        QTest::newRow("courbe CH1 illisible") << int(tpCharabia) << "CURVe?" << 1 << -1 << 0 << 0;
        QTest::newRow("préambule CH1 sans nombre de points")
            << int(tpPreambuleCourt) << "WFMPre:CH1?" << 1 << 10 << 0 << 0;
        QTest::newRow("préambule CH1 court")
            << int(tpPreambuleCourt) << "WFMPre:CH1?" << 1 << 3 << 0 << 0;
    }
    void erreurDeLecture() {
        QFETCH(int, type);
        QFETCH(QString, commande);
        QFETCH(int, voie);
        QFETCH(int, longueur);
        QFETCH(int, points);
        QFETCH(int, partiels);
        TPanne panne;
        panne.type = static_cast<TTypePanne>(type);
        panne.commande = commande;
        panne.voie = voie;
        panne.longueur = longueur;
        // The fault must be in place before the reading starts, since lit() returns only when the
        // reading is over.
        sim().AjoutePanne(panne);
        lit();
        QCOMPARE(statut(), QStringLiteral("Erreur de lecture"));
        QCOMPARE(journalFenetre().last(), QStringLiteral("Erreur de lecture"));
        QVERIFY(!journalFenetre().contains(QStringLiteral("Lecture terminée")));
        // What was read completely stays; the failed channel is not offered
        // as current data.
        QCOMPARE(graphe().NbrePoints, points);
        // In these rows points above zero means that CH1 was read before the failure, so the same
        // value tells whether CH1 must be active. CH2 is never active after a failure.
        QCOMPARE(graphe().voie[1]->Active, points > 0);
        QVERIFY(!graphe().voie[2]->Active);
        if (points > 0) verifieVoie(1, points);
        // The times must be usable for each kept point, even when the reading stopped at CH2's
        // preamble or curve.
        for (int i = 0; i < points; ++i)
            QVERIFY(std::isfinite(graphe().voie[0]->valeur[i]));
        // The part of a cut curve that came is still in the graph.
        if (partiels > 0) {
            // With a curve cut at 1000, samples 0 to 999 agree with the model and sample 1000 is
            // NaN. The NaN marks where the received data ends, so that older or zero values are
            // not taken for measurements.
            verifieVoie(2, partiels);
            QVERIFY(std::isnan(graphe().voie[2]->valeur[partiels]));
        }
        // The window stays usable.
        for (const char* b : {"FileSaveBtn", "ClipSaveBtn", "RegSaveBtn"}) {
            QVERIFY2(visible(b), b);
            QCOMPARE(actif(b), points > 0);
        }
        QVERIFY(!controle<QTimer>("Timer")->isActive());
        QVERIFY(!QApplication::overrideCursor());
        // The flag must be lowered on the error path too: a click made while a reading is under
        // way starts nothing, as lectureLongue() checks, and the window would then refuse any
        // further reading.
        QVERIFY(!fenetre()->LectureEnCours());
        // With the fault removed, a complete reading of both channels must succeed in the same
        // window. This shows that the failed one left no state that blocks or spoils the next.
        sim().EffacePannes();
        lit();
        QCOMPARE(statut(), QStringLiteral("Lecture terminée"));
        QVERIFY(graphe().voie[1]->Active && graphe().voie[2]->Active);
        verifieVoie(2, 2500);
        // A reading error is told in the status bar and the log, without opening an error
        // dialogue.
        QVERIFY(dialogues_.erreurs.isEmpty());
    }

    // A slow reply: the progress bar moves and the window repaints, the
    // three buttons are hidden, and nothing starts a second reading, closes
    // the window or shows the buttons before the reading ends.
    void lectureLongue() {
        TPanne panne;
        panne.type = tpDelai;
        panne.commande = QStringLiteral("CURVe?");
        panne.voie = 1;
        // The window's Timer has a period of 100 ms, checked in etatInitial(), so the delay covers
        // about three periods and leaves the bar time to move.
        panne.delaiMs = 300;
        sim().AjoutePanne(panne);
        auto* barre = controle<QProgressBar>("ProgressBar1");
        CompteurPeinture compteur;
        barre->installEventFilter(&compteur);
        // Set when the checks below have run. It keeps them to a single pass, although the actions
        // they trigger may move the bar again, and it is verified after lit() because a bar that
        // never moved would otherwise let the test pass with nothing checked.
        bool vu = false;
        QStringList constats;
        // This runs in the middle of lit(), while the reply is awaited. Findings are gathered in
        // constats and verified afterwards: a failed QVERIFY in here would leave only the lambda
        // and let the reading go on.
        connect(barre, &QProgressBar::valueChanged, this, [&](int v) {
            if (vu || v < 1) return;
            vu = true;
            if (!fenetre()->LectureEnCours()) constats << "pas en lecture";
            for (const char* b : {"FileSaveBtn", "ClipSaveBtn", "RegSaveBtn"})
                if (visible(b)) constats << QString::fromLatin1(b) + " visible";
            if (!visible("EnregistreBtn") || !visible("ExitBtn")) constats << "bouton caché";
            if (statut() != QStringLiteral("Lecture de CH1 : attendre !")) constats << statut();
            if (!QApplication::overrideCursor() ||
                QApplication::overrideCursor()->shape() != Qt::WaitCursor)
                constats << "pas de sablier";
            // The point count stays at zero until the reading ends, so code run meanwhile finds no
            // half-read data to draw, save or send.
            if (graphe().NbrePoints != 0) constats << "points pendant la lecture";
            // A click, a space, a close and an activation meanwhile.
            QTest::mouseClick(controle<QToolButton>("EnregistreBtn"), Qt::LeftButton);
            QTest::keyClick(controle<QLineEdit>("EditCommA"), Qt::Key_Space);
            // The close must be refused. The effects of these four actions are checked after
            // lit(): one reading in the log, no space typed in EditCommA, the window still shown
            // and the mode still mOsc.
            fenetre()->close();
            fenetre()->FormActivate();
            if (visible("FileSaveBtn")) constats << "boutons montrés par l'activation";
            // update() only requests a repaint. No event loop runs between lit() and the check of
            // the counter, so the paint is counted only if the window handles events during the
            // reading.
            barre->update();
        });
        lit();
        QVERIFY(vu);
        QVERIFY2(constats.isEmpty(), qPrintable(constats.join(", ")));
        QVERIFY(compteur.peintures > 0);
        QCOMPARE(journalFenetre().count(QStringLiteral("EnregistreBtnClick")), 1);
        QCOMPARE(statut(), QStringLiteral("Lecture terminée"));
        QVERIFY(controle<QLineEdit>("EditCommA")->text().isEmpty());
        QVERIFY(fenetre()->isVisible());
        QCOMPARE(banc_.poste->AcquisitionEnCours(), mOsc);
        QVERIFY(!QApplication::overrideCursor());
    }

    // The targets are widgets that give the space bar a meaning of their own: text fields would
    // type it, the check box would toggle and the button would click.
    void barreEspace_data() {
        QTest::addColumn<QString>("cible");
        QTest::newRow("nom CH1") << "EditNomA";
        QTest::newRow("commentaire CH2") << "EditCommB";
        QTest::newRow("case d'un cycle") << "XYBtn";
        QTest::newRow("bouton Quitter") << "ExitBtn";
        QTest::newRow("fenêtre") << "OscilloForm";
    }
    void barreEspace() {
        QFETCH(QString, cible);
        // The window is not among its own children, so controle() could not find it.
        QWidget* w = cible == QLatin1String("OscilloForm")
                         ? fenetre()
                         : controle<QWidget>(cible.toLatin1().constData());
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Space);
        // Exactly one reading for one key stroke. keyClick sends a press and a release, and Qt
        // buttons act on the release, so both have to be kept from the focused widget: otherwise
        // ExitBtn would close the window and XYBtn would change state.
        QCOMPARE(journalFenetre().count(QStringLiteral("EnregistreBtnClick")), 1);
        QCOMPARE(statut(), QStringLiteral("Lecture terminée"));
        QCOMPARE(graphe().NbrePoints, 2500);
        QCOMPARE(controle<QLineEdit>("EditNomA")->text(), QStringLiteral("V1"));
        QVERIFY(controle<QLineEdit>("EditCommB")->text().isEmpty());
        QVERIFY(!controle<QCheckBox>("XYBtn")->isChecked());
        QVERIFY(OscilloForm && fenetre()->isVisible());
    }

    // Other keys must still reach the field: the x is added to the default "V1", and the channel's
    // name in the graph follows as it is typed.
    void autresTouches() {
        auto* edit = controle<QLineEdit>("EditNomA");
        QTest::keyClicks(edit, QStringLiteral("x"));
        // A space held down: its repeats neither read nor type.
        QKeyEvent repetition(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                             true);
        QApplication::sendEvent(edit, &repetition);
        QCOMPARE(edit->text(), QStringLiteral("V1x"));
        QVERIFY(journalFenetre().isEmpty());
        QCOMPARE(graphe().voie[1]->Nom, QStringLiteral("V1x"));
    }

    // Keys of the window, sent where a user's go: Return and Enter read
    // nothing and close nothing; Ctrl+S saves as "Sauver" does, once a
    // reading gives it something to save; Escape leaves the mode as
    // "Quitter" (a reading is read again at will: nothing is asked).
    void touches() {
        banc_.touche(Qt::Key_Return);
        banc_.touche(Qt::Key_Enter);
        const QString nom = banc_.dossier.filePath(QStringLiteral("clavier.kv3"));
        // Queued once for two strokes of Ctrl+S. The first comes before any reading and must not
        // ask for a file, so the answer is still there for the second: zero questions, then one.
        dialogues_.reponsesFichier << TReponseFichier{true, nom, 0};
        banc_.touche(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogues_.questionsFichier.size(), 0);
        QVERIFY(journalFenetre().isEmpty());
        QCOMPARE(graphe().NbrePoints, 0);
        QVERIFY(OscilloForm);
        lit();
        QCOMPARE(graphe().NbrePoints, 2500);
        banc_.touche(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogues_.questionsFichier.size(), 1);
        QCOMPARE(lignesFichier(nom).value(0), QStringLiteral("MONDAVEL KURVANTA WINDOWS 1.0"));
        banc_.touche(Qt::Key_Escape);
        // A deletion requested with deleteLater() waits for an event loop, which does not run
        // here. Sending the deferred delete events by hand carries it out, and OscilloForm can
        // then be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!OscilloForm);
        QCOMPARE(banc_.poste->AcquisitionEnCours(), mNone);
        QCOMPARE(dialogues_.confirmations, QStringList{});
        QCOMPARE(dialogues_.erreurs, QStringList{});
    }

    void nomsEtCommentaires_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("voie");
        QTest::addColumn<bool>("nom");
        QTest::newRow("nom CH1") << "EditNomA" << 1 << true;
        QTest::newRow("commentaire CH1") << "EditCommA" << 1 << false;
        QTest::newRow("nom CH2") << "EditNomB" << 2 << true;
        QTest::newRow("commentaire CH2") << "EditCommB" << 2 << false;
    }
    void nomsEtCommentaires() {
        QFETCH(QString, edit);
        QFETCH(int, voie);
        QFETCH(bool, nom);
        auto* e = controle<QLineEdit>(edit.toLatin1().constData());
        // 3 - voie gives the other channel: 2 for 1 and 1 for 2.
        const TvoieOsc& autre = *graphe().voie[size_t(3 - voie)];
        // Copies of the texts, because autre is a reference into the graph and would show any
        // change made by the typing below.
        const QString nomAutre = autre.Nom, signifAutre = autre.Signif;
        // Without this the typed text would be added to the default and give "V1Ux".
        e->clear();
        QTest::keyClicks(e, QStringLiteral("Ux"));
        const TvoieOsc& v = *graphe().voie[size_t(voie)];
        QCOMPARE(nom ? v.Nom : v.Signif, QStringLiteral("Ux"));
        // The property that was not edited keeps its default. For a name that is the meaning
        // "tension", which the graph holds although the comment field starts empty; for a comment
        // it is "V1" or "V2".
        QCOMPARE(nom ? v.Signif : v.Nom,
                 nom ? QStringLiteral("tension") : QStringLiteral("V%1").arg(voie));
        QCOMPARE(autre.Nom, nomAutre);
        QCOMPARE(autre.Signif, signifAutre);
    }

    // The extension chosen in the dialogue selects the format, in either case of letters. A
    // channel that is not displayed has no column, even though CH1 is renamed in each row. With no
    // channel at all, the file still has its time column and no data line.
    void sauvegarde_data() {
        QTest::addColumn<bool>("ch1");
        QTest::addColumn<bool>("ch2");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<QStringList>("signifs");
        QTest::newRow("kv3, les deux voies")
            << true << true << "essai.kv3" << QStringList{"t", "U", "V2"}
            << QStringList{"temps", "entrée", "tension"};
        QTest::newRow("KV3, CH2 seule") << false << true << "ESSAI.KV3" << QStringList{"t", "V2"}
                                        << QStringList{"temps", "tension"};
        QTest::newRow("txt, CH2 seule") << false << true << "essai.txt" << QStringList{"t", "V2"}
                                        << QStringList{"temps", "tension"};
        QTest::newRow("txt, les deux voies")
            << true << true << "essai.txt" << QStringList{"t", "U", "V2"}
            << QStringList{"temps", "entrée", "tension"};
        QTest::newRow("kv3, aucune voie")
            << false << false << "vide.kv3" << QStringList{"t"} << QStringList{"temps"};
    }
    void sauvegarde() {
        QFETCH(bool, ch1);
        QFETCH(bool, ch2);
        QFETCH(QString, fichier);
        QFETCH(QStringList, noms);
        QFETCH(QStringList, signifs);
        // setText() stands for typing here: the new texts must reach the graph even when they are
        // set by code.
        controle<QLineEdit>("EditNomA")->setText(QStringLiteral("U"));
        controle<QLineEdit>("EditCommA")->setText(QStringLiteral("entrée"));
        affiche(ch1, ch2);
        lit();
        const int n = graphe().NbrePoints;
        const QString chemin = banc_.dossier.path() + QChar('/') + fichier;
        // Rows reuse file names, "essai.txt" for example. Removing the file first keeps an earlier
        // row's result from satisfying the checks if nothing is written.
        QFile::remove(chemin);
        dialogues_.reponsesFichier << TReponseFichier{true, chemin, 0};
        // Without data the button is disabled: the handler is run directly.
        if (n > 0)
            QTest::mouseClick(controle<QToolButton>("FileSaveBtn"), Qt::LeftButton);
        else
            fenetre()->SaveItemClick();
        // The handler asks for a file name even without data, so one question is expected in each
        // row.
        QCOMPARE(dialogues_.questionsFichier.size(), 1);
        const TQuestionFichier& q = dialogues_.questionsFichier.first();
        QCOMPARE(q.titre, QStringLiteral("Sauvegarde des données"));
        QCOMPARE(q.filtres, (QStringList{"Kurvanta (*.kv3)", "Tableur ASCII (*.txt)"}));
        QCOMPARE(q.extensionDefaut, QStringLiteral("kv3"));
        QVERIFY(dialogues_.erreurs.isEmpty());

        const QStringList l = lignesFichier(chemin);
        const int c = static_cast<int>(noms.size());
        QStringList premiere;
        // Rebuilds the first data line: the time, then the active channels in order. The files end
        // each value with a separator, the last one included, hence the one added after join()
        // below.
        for (int k = 0; k < NbreVoies; ++k)
            if (k == 0 || graphe().voie[size_t(k)]->Active)
                premiere << NombreToStrPoint(graphe().voie[size_t(k)]->valeur[0]);
        if (fichier.endsWith(QLatin1String("kv3"), Qt::CaseInsensitive)) {
            QCOMPARE(l.value(0), QStringLiteral("MONDAVEL KURVANTA WINDOWS 1.0"));
            QCOMPARE(l.value(1), QStringLiteral("£%1 NOM VAR").arg(c));
            QCOMPARE(l.mid(2, c), noms);
            QCOMPARE(l.mid(4 + 2 * c, c), signifs);
            QCOMPARE(l.value(8 + 3 * c), QStringLiteral("&%1 VALEUR VAR").arg(n));
            QCOMPARE(l.size(), 9 + 3 * c + n);
            if (n > 0) QCOMPARE(l.value(9 + 3 * c), premiere.join(QChar(' ')) + QChar(' '));
        } else {
            // The text format has four heading lines whatever the number of columns, so 2500
            // points make 2504 lines.
            QCOMPARE(l.value(0), banc_.poste->NomScope());
            QCOMPARE(l.value(1), noms.join(QChar('\t')) + QChar('\t'));
            QCOMPARE(l.value(3), signifs.join(QChar('\t')) + QChar('\t'));
            QCOMPARE(l.size(), 4 + n);
            if (n > 0) QCOMPARE(l.value(4), premiere.join(QChar('\t')) + QChar('\t'));
        }
    }

    void sauvegardeAnnuleeOuImpossible() {
        QTemporaryDir local;
        lit();
        // Cancelled: a name typed before cancelling is not written.
        dialogues_.reponsesFichier << TReponseFichier{false, local.path() + "/essai.kv3", 0};
        QTest::mouseClick(controle<QToolButton>("FileSaveBtn"), Qt::LeftButton);
        QCOMPARE(dialogues_.questionsFichier.size(), 1);
        QVERIFY(QDir(local.path()).isEmpty());
        // The directory "absent" does not exist, so the file cannot be created. One error is
        // shown, the cursor is restored and the button stays enabled for another try.
        dialogues_.reponsesFichier << TReponseFichier{true, local.path() + "/absent/essai.kv3", 0};
        QTest::mouseClick(controle<QToolButton>("FileSaveBtn"), Qt::LeftButton);
        QCOMPARE(dialogues_.erreurs.size(), 1);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(actif("FileSaveBtn"));
    }

    void copier_data() {
        QTest::addColumn<bool>("unCycle");
        QTest::newRow("tout") << false;
        QTest::newRow("un cycle") << true;
    }
    void copier() {
        QFETCH(bool, unCycle);
        lien();
        affiche(false, true);
        lit();
        // Ticked after the reading: the reduction to one cycle is applied when copying, and the
        // graph still holds the whole acquisition.
        controle<QCheckBox>("XYBtn")->setChecked(unCycle);
        QTest::mouseClick(controle<QToolButton>("ClipSaveBtn"), Qt::LeftButton);
        const QStringList l = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(l.value(3), QStringLiteral("t\tV2\t"));
        // The text ends with a line break, so split() gives one last empty string. A full copy
        // makes 2507 pieces, of which 2500 are data.
        const qsizetype lignesDonnees = l.size() - 7; // 6 header lines and the empty end
        // The number of samples in a cycle depends on the simulated signal and the time base, so
        // the test asks only for a plausible part of the 2500 points.
        if (unCycle)
            QVERIFY(lignesDonnees > 100 && lignesDonnees < 2500);
        else
            QCOMPARE(lignesDonnees, 2500);
        QCOMPARE(constante().NewPageIndex(), TConstanteDlg::NouvellePage);
        QVERIFY(dialogues_.informations.isEmpty());
    }

    void versKurvanta_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("annulé") << false;
        QTest::newRow("OK") << true;
    }
    void versKurvanta() {
        QFETCH(bool, ok);
        lien();
        lit();
        // A known text in the clipboard makes it possible to see that cancelling leaves it
        // untouched.
        QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
        bool montre = false;
        // The click on RegSaveBtn opens a modal dialogue and does not return until it closes. The
        // timer is therefore armed before the click and fires inside the dialogue's own event
        // loop, where it notes that the dialogue is shown and then answers it.
        QTimer::singleShot(0, this, [&] {
            montre =
                constante().isVisible() && QApplication::activeModalWidget() == &constante();
            (ok ? constante().OKBtn : constante().CancelBtn)->click();
        });
        QTest::mouseClick(controle<QToolButton>("RegSaveBtn"), Qt::LeftButton);
        QVERIFY(montre);
        const QString texte = QGuiApplication::clipboard()->text();
        if (ok) {
            QCOMPARE(texte.split(QStringLiteral("\r\n")).value(3), QStringLiteral("t\tV1\tV2\t"));
            // No Kurvanta in the tests: the order cannot be given.
            QCOMPARE(dialogues_.informations,
                     QStringList{QStringLiteral("Impossible de lancer Kurvanta")});
            QCOMPARE(constante().NewPageIndex(), TConstanteDlg::NouvellePage);
        } else {
            QCOMPARE(texte, QStringLiteral("avant"));
            QVERIFY(dialogues_.informations.isEmpty());
            QCOMPARE(constante().NewPageIndex(), TConstanteDlg::NouveauFichier);
        }
    }

    // Whatever size is asked, the height stays at 480 and the width is held between 720 and the
    // screen's width less 20.
    void tailles_data() {
        QTest::addColumn<QSize>("demande");
        QTest::addColumn<int>("largeur"); // -1: the screen's width - 20
        QTest::newRow("trop petite") << QSize(300, 200) << 720;
        QTest::newRow("plus haute") << QSize(750, 700) << 750;
        QTest::newRow("plus basse") << QSize(760, 481 - 100) << 760;
        QTest::newRow("plus large que l'écran") << QSize(20000, 480) << -1;
    }
    void tailles() {
        QFETCH(QSize, demande);
        QFETCH(int, largeur);
        const int ecran = fenetre()->screen()->geometry().width();
        // The minimum wins over the screen limit: a screen 1920 wide gives 1900, one 700 wide
        // gives 720.
        if (largeur < 0) largeur = std::max(720, ecran - 20);
        // A row whose width does not fit this screen would be reduced and proves nothing, so it is
        // skipped. On a screen 800 wide the limit is 780, and both 750 and 760 are tested. The
        // value 720 is exempt because the minimum applies on any screen.
        if (largeur > ecran - 20 && largeur != 720) QSKIP("écran trop étroit");
        fenetre()->resize(demande);
        QCOMPARE(fenetre()->size(), QSize(largeur, 480));
        for (auto [g, e] :
             {std::pair{"GroupBox2", "EditCommA"}, std::pair{"GroupBox1", "EditCommB"}}) {
            auto* groupe = controle<QGroupBox>(g);
            auto* edit = controle<QLineEdit>(e);
            // The comment field follows the width of its group and keeps a margin of 12 pixels on
            // the right.
            QCOMPARE(edit->width(), groupe->width() - edit->x() - 12);
            // QRect::bottom() is the last row inside the rectangle, so being below the height
            // means the field fits entirely in the group.
            QVERIFY(edit->geometry().bottom() < groupe->height());
        }
    }

    void fermeture() {
        // A name other than the default, so that finding "V1" after the second entry shows a new
        // window and not the old one shown again.
        controle<QLineEdit>("EditNomA")->setText(QStringLiteral("U"));
        lit();
        QTest::mouseClick(controle<QToolButton>("ExitBtn"), Qt::LeftButton);
        QCOMPARE(banc_.poste->AcquisitionEnCours(), mNone);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!OscilloForm);
        // The next entry creates a new window with its defaults.
        entre();
        QVERIFY(OscilloForm);
        QCOMPARE(controle<QLineEdit>("EditNomA")->text(), QStringLiteral("V1"));
        QCOMPARE(graphe().NbrePoints, 0);
    }

    // The picture after a reading of the generator's sine (CH1) and its
    // low-pass copy (CH2): a black screen with a grey graticule, a blue and
    // a red curve.
    void image() {
        fenetre()->resize(900, 480);
        lit();
        auto* zone = controle<QWidget>("PaintBox1");
        // RGB32 has no transparency, so each pixel reads as opaque and can be compared directly
        // with Qt::black.
        const QImage img = zone->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // When this variable names a directory, the whole window is also saved there for viewing.
        // The checks do not depend on it.
        if (qEnvironmentVariableIsSet("ONDAXIS_CAPTURES"))
            fenetre()->grab().save(qEnvironmentVariable("ONDAXIS_CAPTURES") +
                                   "/fenetre-oscillo.png");
        int noirs = 0, bleus = 0, rouges = 0, gris = 0;
        // Starting values outside the image on the opposite sides, so the first blue pixel found
        // sets both ends.
        int hautBleu = img.height(), basBleu = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // The ranges leave room for pixels blended at the edges of lines. Grey needs equal
                // components above 40, which leaves nearly black pixels out of each count.
                if (c == Qt::black)
                    ++noirs;
                else if (c.blue() > 200 && c.red() < 120 && c.green() < 120) {
                    ++bleus;
                    hautBleu = std::min(hautBleu, y);
                    basBleu = std::max(basBleu, y);
                } else if (c.red() > 200 && c.blue() < 120 && c.green() < 120)
                    ++rouges;
                else if (c.red() == c.green() && c.green() == c.blue() && c.red() > 40)
                    ++gris;
            }
        const int total = img.width() * img.height();
        // Loose minimums, since the exact counts depend on size and line drawing: more than 80 %
        // black, curves with more pixels than half the width, and a graticule worth more than two
        // full lines.
        QVERIFY2(noirs > total * 8 / 10, qPrintable(QString::number(noirs)));
        QVERIFY(bleus > img.width() / 2);
        QVERIFY(rouges > img.width() / 2);
        QVERIFY(gris > img.width() * 2);
        // The 2 V sine on 1 V/div spans 4 of the 10 divisions, centred.
        const double h = img.height() - 1;
        // For an image 401 rows high h is 400: the curve should run from row 120 to row 280, which
        // gives 160 / 400 = 0.4 for the span and 200 / 400 = 0.5 for the centre. The tolerance of
        // 0.03 is then 12 rows.
        QVERIFY(std::abs((basBleu - hautBleu) / h - 0.4) < 0.03);
        QVERIFY(std::abs((basBleu + hautBleu) / 2.0 / h - 0.5) < 0.03);
    }

    // The curves' picture for a report, by the graph's context menu, in the
    // three formats; the legend names the channels with their units.
    void imageExportee_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("debut");
        // The first bytes identify the format actually written, whatever the file's name says. The
        // escape \x89 ends before the P, which is not a hexadecimal digit.
        QTest::newRow("png") << "courbes.png" << QByteArray("\x89PNG");
        QTest::newRow("svg") << "courbes.svg" << QByteArray("<?xml");
        QTest::newRow("pdf") << "courbes.pdf" << QByteArray("%PDF-");
    }
    void imageExportee() {
        QFETCH(QString, nom);
        QFETCH(QByteArray, debut);
        lit();
        QTemporaryDir d;
        dialogues_.reponsesFichier << TReponseFichier{true, d.filePath(nom), 0};
        // The action is triggered directly, without opening the menu, which would wait for a user.
        controle<TPaintBox>("PaintBox1")
            ->MenuImage()
            ->findChild<QAction*>(QStringLiteral("EnregistrerImage"))
            ->trigger();
        QCOMPARE(dialogues_.erreurs, QStringList{});
        QFile f(d.filePath(nom));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        QVERIFY(octets.startsWith(debut));
        // Of the three formats, SVG is the one where the legend can be searched for as plain text
        // in the file.
        if (debut == "<?xml") {
            QVERIFY(octets.contains("t (s) : temps"));
            QVERIFY(octets.contains("V1 (V)"));
        }
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after the
// class because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestOscilloForm)
#include "test_oscilloform.moc"
