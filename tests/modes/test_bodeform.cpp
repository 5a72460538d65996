// The Bode window, offscreen, on the simulated oscilloscope (CH2 is CH1
// through an RC low-pass of cut-off 1 kHz): points against the theory with
// either reference, the recording's refusals and failures, the buttons and
// their thresholds, the transfers and the closing question, the settings
// with their corrections, the phase axis snapping, the axis dialogs and
// the picture.
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/fichierini.h"
#include "data/nombres.h"
#include "data/texte.h"
#include "dialogs/balayagedlg.h"
#include "dialogs/boitecouleur.h"
#include "dialogs/constantedlg.h"
#include "dialogs/grouperadio.h"
#include "dialogs/voiegaindlg.h"
#include "dialogs/voiephasedlg.h"
#include "dialogs/voiexdlg.h"
#include "display/graphe.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "link/formdde.h"
#include "modes/balayage.h"
#include "modes/bodeform.h"
#include "sim/generateursimule.h"
#include "sim/oscillosimule.h"
#include "sim/serveursimule.h"
#include "station/postemesure.h"
#include "support/bancmode.h"
#include "support/boitesreelles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace {

constexpr double Coupure = 1000; // the simulator's RC low-pass
const double Pi = std::numbers::pi;

// Counts the paint events of a widget, and those that came during a
// reading of the Bode window.
class CompteurPeinture : public QObject {
public:
    int peintures = 0;
    int pendantLecture = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++peintures;
            if (BodeForm && BodeForm->LectureEnCours()) ++pendantLecture;
        }
        return false;
    }
};

// The scripted answers, noting whether the hourglass was up when a message
// was shown.
class TDialoguesSablier : public TDialoguesScript {
public:
    QList<bool> sabliers;
    void Informe(const QString& message) override {
        sabliers << (QApplication::overrideCursor() != nullptr);
        TDialoguesScript::Informe(message);
    }
};

// One settings line "Cle=valeur" per entry, section "Bode".
using Reglages = QList<std::pair<QString, QString>>;

} // namespace

class TestBodeForm : public QObject {
    Q_OBJECT

    TBancMode banc_;
    TDialoguesSablier dialogues_;
    // A scope reached by a socket, as tds-sim serves it, and its generator
    // on a second port.
    std::unique_ptr<TOscilloSimule> oscilloSocket_;
    std::unique_ptr<TGenerateurSimule> generateurSocket_;
    std::unique_ptr<TServeurSimule> serveurScope_, serveurGenerateur_;

    void entre() { banc_.entre<TBodeForm>(mBode); }
    // A new window on the settings file as it is now.
    void rentre() {
        if (BodeForm) {
            // Its settings would replace those just written.
            qFatal("fenêtre de Bode encore ouverte");
        }
        entre();
    }
    // The page dialog and the link; `present`: Kurvanta takes the orders.
    void lien(bool present = false) { banc_.lien(present); }
    TConstanteDlg& constante() { return *banc_.constante; }

    TBodeForm* fenetre() {
        if (!BodeForm) qFatal("fenêtre de Bode absente");
        return BodeForm;
    }
    template <typename T> T* controle(const char* nom) {
        T* w = fenetre()->findChild<T*>(QString::fromLatin1(nom));
        if (!w) qFatal("contrôle %s absent", nom);
        return w;
    }
    TOscilloSimule& sim() { return banc_.sim(); }
    Tgraphe& graphe() { return *fenetre()->Graphe; }
    Tvoie& voie(int k) { return *graphe().voie[size_t(k)]; }
    QString statut() { return controle<QStatusBar>("StatusBar")->currentMessage(); }
    bool visible(const char* nom) { return controle<QWidget>(nom)->isVisibleTo(fenetre()); }
    bool actif(const char* nom) { return controle<QWidget>(nom)->isEnabled(); }

    // The first `n` points' gains on the simulator's RC low-pass, within 1 %.
    void VerifieGainsPasseBas(int n) {
        for (int i = 0; i < n; ++i) {
            const double x = voie(0).valeur[i] / Coupure;
            const double gain = 1 / std::sqrt(1 + x * x);
            QVERIFY2(std::fabs(voie(1).valeur[i] / gain - 1) < 0.01,
                     qPrintable(QStringLiteral("%1 Hz : %2 au lieu de %3")
                                    .arg(voie(0).valeur[i])
                                    .arg(voie(1).valeur[i])
                                    .arg(gain)));
        }
    }

    void generateur(double f) {
        sim().SetFrequence(f);
        sim().Autoreglage();
    }
    // The window again, on another simulated model.
    void refaitSur(const QString& modele) {
        banc_.termine(BodeForm);
        dialogues_ = TDialoguesSablier();
        banc_.prepare(dialogues_, 800, false, modele);
        generateur(1000);
        entre();
    }
    void choisitReference(int n) { controle<TGroupeRadio>("NumVoieRG")->Bouton(n - 1)->click(); }
    void enregistre() { QTest::mouseClick(controle<QToolButton>("EnregistreBtn"), Qt::LeftButton); }
    // Records `n` points at 1 kHz.
    void enregistrePoints(int n) {
        for (int i = 0; i < n; ++i)
            enregistre();
        QCOMPARE(graphe().NbrePoints, n);
    }

    static QStringList journal() { return TBancMode::journal(); }
    static QStringList lignesFichier(const QString& chemin) {
        return TBancMode::lignesFichier(chemin);
    }
    // The window goes first: it writes its settings when it goes.
    void ecritReglages(const Reglages& r) {
        delete BodeForm;
        QFile::remove(NomFichierIni);
        TFichierIni ini(NomFichierIni);
        for (const auto& [cle, valeur] : r)
            ini.WriteString(QStringLiteral("Bode"), cle, valeur);
        QVERIFY(ini.UpdateFile());
    }
    // The lines of section "Bode" of the settings file, without the header.
    static QStringList sectionBode() {
        const QStringList l = lignesFichier(NomFichierIni);
        QStringList r;
        bool dans = false;
        for (const QString& ligne : l) {
            if (ligne.startsWith(QChar('['))) {
                dans = ligne.compare(QStringLiteral("[Bode]"), Qt::CaseInsensitive) == 0;
                continue;
            }
            if (dans && !ligne.isEmpty()) r << ligne;
        }
        return r;
    }
    static QString valeurBode(const QString& cle) {
        return TFichierIni(NomFichierIni).ReadString(QStringLiteral("Bode"), cle, QString());
    }
    // A sweep's parameters.
    static TParametresBalayage Parametres(double de, double a, int parDecade, double amplitude,
                                          int attenteMs) {
        TParametresBalayage p;
        p.de = de;
        p.a = a;
        p.parDecade = parDecade;
        p.amplitude = amplitude;
        p.attenteMs = attenteMs;
        return p;
    }
    // Paints the graph once, as the screen would.
    void peint() { controle<QWidget>("Oscillo")->grab(); }
    // The phase measured or not, through its panel's dialog.
    void mesurePhase(bool avec) {
        QTimer::singleShot(0, this, [avec] {
            if (!VoiePhaseDlg) return;
            VoiePhaseDlg->AvecPhaseCB->setChecked(avec);
            VoiePhaseDlg->ActiveBtn->click();
        });
        banc_.clic(controle<QWidget>("PhaseGB"));
        QCOMPARE(graphe().DerniereVoie, avec ? 2 : 1);
    }
    // The series saved as `nom` in the test's folder; its lines.
    QStringList sauve(const QString& nom) {
        const QString chemin = banc_.dossier.filePath(nom);
        dialogues_.reponsesFichier << TReponseFichier{true, chemin, 0};
        if (fenetre()->SaveItemClick() != TFormMode::TSauvegarde::Faite) return {};
        return lignesFichier(chemin);
    }
    // Pixels of the phase's colour inside the plot (its axis and ticks
    // left out).
    int pixelsPhase() {
        const QImage image = controle<QWidget>("Oscillo")->grab().toImage();
        const QRect c = graphe().LimiteCourbe.adjusted(1, 1, -8, -1);
        const QColor vert = CouleurVersQColor(voie(2).couleur);
        int n = 0;
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x)
                if (image.pixelColor(x, y) == vert) ++n;
        return n;
    }

private slots:
    void init() {
        dialogues_ = TDialoguesSablier();
        banc_.prepare(dialogues_);
        AngleDegre = true;
        QCOMPARE(sim().Coupure(), Coupure);
        generateur(1000);
        entre();
        QVERIFY(BodeForm);
        QVERIFY(fenetre()->isVisible());
    }
    void cleanup() {
        banc_.termine(BodeForm);
        serveurGenerateur_.reset();
        serveurScope_.reset();
        generateurSocket_.reset();
        oscilloSocket_.reset();
        QVERIFY(!BodeForm);
        QVERIFY(!VoieGainDlg);
        QVERIFY(!VoiePhaseDlg);
        QVERIFY(!QApplication::overrideCursor());
        AngleDegre = true;
    }

    // --- Controls ---------------------------------------------------------------

    void boutons_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("aide");
        QTest::newRow("EnregistreBtn") << "EnregistreBtn"
                                       << "Enregistre"
                                       << "Clic ou barre d'espace : enregistre la valeur courante ";
        QTest::newRow("UndoBtn") << "UndoBtn"
                                 << "Défaire"
                                 << "Suppression de la dernière acquisition";
        QTest::newRow("ResetDataBtn") << "ResetDataBtn"
                                      << "R à Z"
                                      << "Remise à zéro de l'acquisition";
        QTest::newRow("AddDataBtn") << "AddDataBtn"
                                    << "Ajout"
                                    << "Ajoute les données dans la page courante de Kurvanta";
        QTest::newRow("RegSaveBtn") << "RegSaveBtn"
                                    << "Kurvanta"
                                    << "Envoi des données courantes vers Kurvanta";
        QTest::newRow("ExitBtn") << "ExitBtn"
                                 << "Quitter"
                                 << "Fin du mode diagramme de Bode";
    }
    void boutons() {
        QFETCH(QString, nom);
        QFETCH(QString, texte);
        QFETCH(QString, aide);
        auto* b = controle<QToolButton>(nom.toLatin1().constData());
        QCOMPARE(b->text(), texte);
        QCOMPARE(b->statusTip(), aide);
        QVERIFY(b->toolTip().isEmpty());
        QVERIFY(!b->icon().isNull());
        QCOMPARE(b->parentWidget()->objectName(), QStringLiteral("ToolBar1"));
        // The long hint under the mouse goes to the status line.
        QStatusTipEvent survol(b->statusTip());
        QApplication::sendEvent(b, &survol);
        QCOMPARE(statut(), aide);
    }

    void panneaux_data() {
        QTest::addColumn<QString>("groupe");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("aide");
        QTest::addColumn<QColor>("couleur");
        QTest::newRow("fréquence")
            << "GroupBox1"
            << "LabelFreq"
            << "Fréquence"
            << "cliquer pour modifier les options liées à la fréquence" << QColor(Qt::black);
        QTest::newRow("gain") << "GroupBox2"
                              << "LabelGain"
                              << "Gain"
                              << "cliquer pour modifier la grandeur à mesurer" << QColor(255, 0, 0);
        QTest::newRow("phase") << "PhaseGB"
                               << "LabelPhase"
                               << "Phase"
                               << "cliquer pour modifier la grandeur à mesurer"
                               << QColor(0, 128, 0);
    }
    void panneaux() {
        QFETCH(QString, groupe);
        QFETCH(QString, label);
        QFETCH(QString, titre);
        QFETCH(QString, aide);
        QFETCH(QColor, couleur);
        auto* g = controle<QGroupBox>(groupe.toLatin1().constData());
        auto* l = controle<QLabel>(label.toLatin1().constData());
        QCOMPARE(g->title(), titre);
        QCOMPARE(g->parentWidget()->objectName(), QStringLiteral("PanelValeur"));
        QCOMPARE(l->parentWidget(), static_cast<QWidget*>(g));
        for (QWidget* w : {static_cast<QWidget*>(g), static_cast<QWidget*>(l)}) {
            QCOMPARE(w->statusTip(), aide);
            QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(g->palette().color(QPalette::WindowText), couleur);
        // Bold white on the channel's colour.
        QVERIFY(l->font().bold());
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(l->palette().color(QPalette::Window), couleur);
        QCOMPARE(controle<QWidget>("PanelValeur")->width(), TBodeForm::LargeurPanneau);
    }

    // A first run without settings.
    void etatInitial() {
        QVERIFY(fenetre()->windowState() & Qt::WindowMaximized);
        auto* rg = controle<TGroupeRadio>("NumVoieRG");
        QCOMPARE(rg->title(), QStringLiteral("Voie de référence"));
        QCOMPARE(rg->Count(), 2);
        QCOMPARE(rg->Bouton(0)->text(), QStringLiteral("CH1"));
        QCOMPARE(rg->Bouton(1)->text(), QStringLiteral("CH2"));
        QCOMPARE(rg->ItemIndex(), 0);
        QCOMPARE(fenetre()->voieRef, 1);
        QCOMPARE(graphe().NbrePoints, 0);
        QVERIFY(graphe().avecAxeY);
        QCOMPARE(graphe().DerniereVoie, 2);
        QVERIFY(!fenetre()->NonSauve);

        struct Attendu {
            const char* nom;
            const char* unite;
            const char* signif;
            bool positive;
            double mini, maxi;
            bool log, dB;
            quint32 couleur;
        };
        const Attendu attendus[3] = {
            {"f", "Hz", "fréquence", true, 100, 10000, true, false, 0},
            {"G", "", "gain", true, 0.1, 10, false, true, 255},
            {"\u2026", "°", "phase", false, -180, 180, false, false, 32768},
        };
        for (int k = 0; k < 3; ++k) {
            const Attendu& a = attendus[k];
            const Tvoie& v = voie(k);
            QCOMPARE(v.Nom, QString::fromUtf8(a.nom));
            QCOMPARE(v.Unite, QString::fromUtf8(a.unite));
            QCOMPARE(v.Signif, QString::fromUtf8(a.signif));
            QCOMPARE(v.Positive, a.positive);
            QCOMPARE(v.mini, a.mini);
            QCOMPARE(v.maxi, a.maxi);
            QCOMPARE(v.AxeLog, a.log);
            QCOMPARE(v.AxedB, a.dB);
            QCOMPARE(v.couleur, a.couleur);
            QVERIFY(v.Command.isEmpty());
            QVERIFY(v.Active);
            QCOMPARE(v.incertitude[0], 0.0);
            QCOMPARE(v.incertitude[5000], 0.0);
        }
        QCOMPARE(voie(0).LabelVoie, controle<QLabel>("LabelFreq"));
        QCOMPARE(voie(1).LabelVoie, controle<QLabel>("LabelGain"));
        QCOMPARE(voie(2).LabelVoie, controle<QLabel>("LabelPhase"));
        QVERIFY(actif("EnregistreBtn"));
        for (const char* b : {"UndoBtn", "ResetDataBtn", "AddDataBtn", "RegSaveBtn"})
            QVERIFY2(!visible(b), b);
        QVERIFY(visible("ExitBtn"));
    }

    // --- Recording against the theory -----------------------------------------------

    void theorie_data() {
        QTest::addColumn<double>("f");
        QTest::addColumn<int>("ref");
        for (int ref : {1, 2})
            // The last two do not fill the record with whole samples per
            // period.
            for (double f : {100.0, 1000.0, 10000.0, 1500.0, 3300.0})
                QTest::addRow("%g Hz, CH%d référence", f, ref) << f << ref;
    }
    void theorie() {
        QFETCH(double, f);
        QFETCH(int, ref);
        generateur(f);
        choisitReference(ref);
        const int lignesAvant = static_cast<int>(journal().size());
        enregistre();
        QVERIFY(dialogues_.informations.isEmpty());
        QVERIFY(dialogues_.erreurs.isEmpty());
        QCOMPARE(graphe().NbrePoints, 1);
        QCOMPARE(fenetre()->voieRef, ref);
        QVERIFY(fenetre()->NonSauve);

        // CH2 / CH1 of the RC low-pass; with CH2 as reference, the inverse.
        const double x = f / Coupure;
        const double gainTheorie = std::pow(1 / std::sqrt(1 + x * x), ref == 1 ? 1 : -1);
        const double phaseTheorie = (ref == 1 ? -1 : 1) * std::atan(x) * 180 / Pi;
        const double fLue = voie(0).valeur[0];
        const double gain = voie(1).valeur[0];
        const double phase = voie(2).valeur[0];
        const double erreurGain = std::abs(gain / gainTheorie - 1);
        const double erreurPhase = std::abs(phase - phaseTheorie);
        qInfo("f=%g Hz CH%d: f lue %.6g Hz, gain %.6g (théorie %.6g, écart %.4f %%), phase %.4f° "
              "(théorie %.4f°, écart %.4f°)",
              f, ref, fLue, gain, gainTheorie, 100 * erreurGain, phase, phaseTheorie, erreurPhase);
        QVERIFY(std::abs(fLue / f - 1) < 0.01);
        QVERIFY2(erreurGain < 0.01, qPrintable(QString::number(erreurGain)));
        QVERIFY2(erreurPhase < 1, qPrintable(QString::number(erreurPhase)));

        // The labels show the point, the phase named φ; the channel keeps "…".
        // Decibels take no prefix (at 100 Hz: "G=-0.04601 dB").
        QVERIFY(controle<QLabel>("LabelFreq")->text().startsWith(QStringLiteral("f=")));
        QCOMPARE(controle<QLabel>("LabelGain")->text(),
                 QStringLiteral("G=") +
                     FormatPrefixeChiffres(QString(), 20 * std::log10(gain), 4, false) +
                     QStringLiteral("dB"));
        QCOMPARE(controle<QLabel>("LabelPhase")->text(),
                 QStringLiteral("φ=") +
                     FormatPrefixeChiffres(QStringLiteral("°"), phase, 4, false));
        QCOMPARE(voie(2).Nom, QStringLiteral("\u2026"));
        QCOMPARE(voie(0).valeurAff, fLue);
        QCOMPARE(statut(), QStringLiteral("lecture de CH2 terminée"));
        QVERIFY(!QApplication::overrideCursor());

        // The window's lines of the log around the analysis.
        QStringList bode;
        for (const QString& l : journal().mid(lignesAvant))
            if (l.startsWith(QStringLiteral("Bode : "))) bode << l;
        QCOMPARE(bode.value(0), QStringLiteral("Bode : Lecture Courbes"));
        QCOMPARE(bode.value(1), QStringLiteral("Bode : litFrequence"));
        QCOMPARE(bode.value(2), QStringLiteral("Bode : NScreen=2500"));
        QCOMPARE(bode.value(6), QStringLiteral("Bode : calculGainPhase"));
        QCOMPARE(bode.size(), 7);
    }

    // With the phase not measured a point holds frequency and gain, and the
    // period search takes 20 periods (refused with the phase).
    void sansPhase_data() {
        QTest::addColumn<bool>("phase");
        QTest::addColumn<QString>("message");
        QTest::newRow("avec la phase")
            << true << "Impossible de déterminer la phase avec précision : plus de dix périodes";
        QTest::newRow("sans la phase") << false << "";
    }
    void sansPhase() {
        QFETCH(bool, phase);
        QFETCH(QString, message);
        ecritReglages(
            {{"PhaseActive", phase ? "1" : "0"}, {"MiniPhase", "-100"}, {"MaxiPhase", "100"}});
        rentre();
        QCOMPARE(graphe().DerniereVoie, phase ? 2 : 1);
        QCOMPARE(controle<QGroupBox>("PhaseGB")->title(),
                 phase ? QStringLiteral("Phase") : QStringLiteral("Phase désactivée"));
        // 20 periods over the 10 divisions.
        sim().SetSecondesParDivision(2e-3);
        voie(2).valeur[0] = 1234;
        enregistre();
        if (phase) {
            QCOMPARE(dialogues_.informations, QStringList{message});
            QCOMPARE(graphe().NbrePoints, 0);
        } else {
            QVERIFY(dialogues_.informations.isEmpty());
            QCOMPARE(graphe().NbrePoints, 1);
            QVERIFY(std::abs(voie(0).valeur[0] / 1000 - 1) < 0.01);
            QVERIFY(std::abs(voie(1).valeur[0] * std::sqrt(2) - 1) < 0.01);
            // No phase at that point, whatever the slot held.
            QVERIFY(std::isnan(voie(2).valeur[0]));
            QVERIFY(controle<QLabel>("LabelPhase")->text().isEmpty());
        }
        // Without the phase its range is not snapped.
        peint();
        QCOMPARE(voie(2).mini, phase ? -90.0 : -100.0);
        QCOMPARE(voie(2).maxi, phase ? 90.0 : 100.0);
    }

    void periodeRefusee_data() {
        QTest::addColumn<double>("secondesDiv");
        QTest::addColumn<QString>("message");
        QTest::newRow("1 période") << 1e-4
                                   << "Impossible de déterminer la phase : moins de deux "
                                      "périodes";
        QTest::newRow("25 périodes")
            << 2.5e-3 << "Impossible de déterminer la phase avec précision : plus de dix périodes";
    }
    void periodeRefusee() {
        QFETCH(double, secondesDiv);
        QFETCH(QString, message);
        enregistre();
        sim().SetSecondesParDivision(secondesDiv);
        enregistre();
        QCOMPARE(dialogues_.informations, QStringList{message});
        QCOMPARE(graphe().NbrePoints, 1);
        // The reading is over when the analysis speaks.
        QCOMPARE(dialogues_.sabliers, QList<bool>{false});
        QVERIFY(!QApplication::overrideCursor());
    }

    void deuxVoies_data() {
        QTest::addColumn<bool>("ch1");
        QTest::addColumn<bool>("ch2");
        QTest::addColumn<bool>("ch2Demandee");
        QTest::newRow("CH1 éteinte") << false << true << false;
        QTest::newRow("CH2 éteinte") << true << false << true;
        QTest::newRow("les deux éteintes") << false << false << false;
    }
    void deuxVoies() {
        QFETCH(bool, ch1);
        QFETCH(bool, ch2);
        QFETCH(bool, ch2Demandee);
        enregistre();
        sim().SetVoieAffichee(1, ch1);
        sim().SetVoieAffichee(2, ch2);
        const int lignesAvant = static_cast<int>(journal().size());
        enregistre();
        QCOMPARE(
            dialogues_.informations,
            QStringList{QStringLiteral("Deux voies actives nécessaires pour mesurer gain/phase")});
        QCOMPARE(graphe().NbrePoints, 1);
        const QStringList nouvelles = journal().mid(lignesAvant);
        QCOMPARE(nouvelles.value(0), QStringLiteral("Bode : Lecture Courbes"));
        QVERIFY(nouvelles.contains(QStringLiteral("Command:#SEL:CH1?#")));
        QCOMPARE(nouvelles.contains(QStringLiteral("Command:#SEL:CH2?#")), ch2Demandee);
        // Nothing is read.
        QVERIFY(!nouvelles.contains(QStringLiteral("Command:#CURVe?#")));
        QVERIFY(!nouvelles.contains(QStringLiteral("Bode : litFrequence")));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!fenetre()->LectureEnCours());
    }

    // A transfer that fails before the preamble is taken: the general error
    // handler shows it, nothing is recorded, the window stays usable.
    void erreurAvantPreambule_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("commande");
        QTest::addColumn<int>("longueur");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("préambule CH2 court")
            << int(tpPreambuleCourt) << "WFMPre:CH2?" << 3
            << "Lecture de CH2 impossible : préambule de la courbe incomplet (3 éléments).";
        QTest::newRow("préambule CH1 retenu")
            << int(tpReponseRetenue) << "WFMPre:CH1?" << -1
            << "Lecture de CH1 impossible : l'oscilloscope n'a pas envoyé le préambule de la "
               "courbe.";
    }
    void erreurAvantPreambule() {
        QFETCH(int, type);
        QFETCH(QString, commande);
        QFETCH(int, longueur);
        QFETCH(QString, erreur);
        enregistre();
        TPanne panne;
        panne.type = static_cast<TTypePanne>(type);
        panne.commande = commande;
        panne.longueur = longueur;
        sim().AjoutePanne(panne);
        enregistre();
        QCOMPARE(dialogues_.erreurs, QStringList{erreur});
        QCOMPARE(graphe().NbrePoints, 1);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!fenetre()->LectureEnCours());
        QCOMPARE(journal().count(QStringLiteral("Bode : calculGainPhase")), 1);
        sim().EffacePannes();
        enregistre();
        QCOMPARE(graphe().NbrePoints, 2);
        QCOMPARE(dialogues_.erreurs.size(), 1);
    }

    // CH2 flat over the period (its 0.2 V at 10 kHz on 50 V/div is below
    // one level):
    // with the phase the angle is undefined, without it the gain (0) has no
    // decibel value; the error is shown and nothing is recorded.
    void voiePlate_data() {
        QTest::addColumn<bool>("phase");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("avec la phase")
            << true
            << "Phase indéterminée : la voie CH2 ne varie pas sur une période. Le point n'est pas "
               "enregistré.";
        QTest::newRow("sans la phase")
            << false
            << "Gain nul, sans valeur en décibels : la voie CH2 ne varie pas sur une période. Le "
               "point n'est pas enregistré.";
    }
    void voiePlate() {
        QFETCH(bool, phase);
        QFETCH(QString, erreur);
        ecritReglages({{"PhaseActive", phase ? "1" : "0"}});
        rentre();
        generateur(10000);
        sim().SetVoltsParDivision(2, 50);
        enregistre();
        QVERIFY(dialogues_.informations.isEmpty());
        QCOMPARE(dialogues_.erreurs, QStringList{erreur});
        QCOMPARE(graphe().NbrePoints, 0);
        QVERIFY(!fenetre()->NonSauve);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(controle<QLabel>("LabelGain")->text().isEmpty());
    }

    // A curve cut after the preamble: the read ends normally and the point
    // is computed from what the buffers hold (here the first 1500 samples
    // are new, more than the period and its quarter that the sums use).
    void erreurApresPreambule() {
        generateur(300);
        enregistre();
        const VecteurOsc ch2Avant = fenetre()->VoieOsc[2]->Valeur;
        generateur(1000);
        TPanne panne;
        panne.type = tpReponseCoupee;
        panne.commande = QStringLiteral("CURVe?");
        panne.voie = 2;
        panne.longueur = 1500;
        sim().AjoutePanne(panne);
        enregistre();
        QVERIFY(dialogues_.erreurs.isEmpty());
        QVERIFY(dialogues_.informations.isEmpty());
        QCOMPARE(graphe().NbrePoints, 2);
        QVERIFY(std::abs(voie(0).valeur[1] / 1000 - 1) < 0.01);
        QVERIFY(std::abs(voie(1).valeur[1] * std::sqrt(2) - 1) < 0.01);
        QVERIFY(std::abs(voie(2).valeur[1] + 45) < 1);
        // Past the cut, CH2's buffer still holds the 300 Hz reading.
        const bode::TvoieOsc& ch2 = *fenetre()->VoieOsc[2];
        QVERIFY(ch2.Valeur[1499] != ch2Avant[1499]);
        for (int i = 1500; i < 2500; i += 50)
            QCOMPARE(ch2.Valeur[i], ch2Avant[i]);
    }

    // A slow reply: the window repaints, and nothing starts a second reading
    // or closes the window before the point is recorded.
    void lectureLongue() {
        TPanne panne;
        panne.type = tpDelai;
        panne.commande = QStringLiteral("CURVe?");
        panne.voie = 1;
        panne.delaiMs = 300;
        sim().AjoutePanne(panne);
        auto* zone = controle<QWidget>("Oscillo");
        CompteurPeinture compteur;
        zone->installEventFilter(&compteur);
        QStringList constats;
        bool vu = false;
        QTimer::singleShot(100, this, [&] {
            vu = true;
            if (!fenetre()->LectureEnCours()) constats << "pas en lecture";
            if (statut() != QStringLiteral("lecture de CH1 : attendre")) constats << statut();
            if (!QApplication::overrideCursor() ||
                QApplication::overrideCursor()->shape() != Qt::WaitCursor)
                constats << "pas de sablier";
            QTest::mouseClick(controle<QToolButton>("EnregistreBtn"), Qt::LeftButton);
            QTest::keyClick(controle<QWidget>("NumVoieRG1"), Qt::Key_Space);
            fenetre()->close();
            zone->update();
        });
        enregistre();
        QVERIFY(vu);
        QVERIFY2(constats.isEmpty(), qPrintable(constats.join(", ")));
        QVERIFY(compteur.pendantLecture > 0);
        QCOMPARE(journal().count(QStringLiteral("Bode : Lecture Courbes")), 1);
        QCOMPARE(graphe().NbrePoints, 1);
        QVERIFY(fenetre()->isVisible());
        QCOMPARE(banc_.poste->AcquisitionEnCours(), mBode);
        QCOMPARE(controle<TGroupeRadio>("NumVoieRG")->ItemIndex(), 0);
    }

    // An exchange of someone else waits for its reply: no reading starts.
    void instrumentOccupe() {
        TPanne panne;
        panne.type = tpDelai;
        panne.commande = QStringLiteral("*IDN?");
        panne.delaiMs = 200;
        sim().AjoutePanne(panne);
        bool occupe = false;
        QTimer::singleShot(50, this, [&] {
            occupe = banc_.poste->Tvc1()->occupe();
            fenetre()->EnregistreBtnClick();
        });
        QVERIFY(!banc_.poste->GetString(QStringLiteral("*IDN?")).isEmpty());
        QVERIFY(occupe);
        QVERIFY(!journal().contains(QStringLiteral("Bode : Lecture Courbes")));
        QCOMPARE(graphe().NbrePoints, 0);
        enregistre();
        QCOMPARE(graphe().NbrePoints, 1);
    }

    // --- Keys and buttons ------------------------------------------------------------

    // The space bar records from any control; with Ctrl or Alt (Alt+Space
    // opens the window menu on several desktops) it records nothing.
    void barreEspace_data() {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<int>("modificateurs");
        QTest::addColumn<int>("points");
        QTest::newRow("fenêtre") << "BodeForm" << int(Qt::NoModifier) << 1;
        QTest::newRow("bouton CH2") << "NumVoieRG1" << int(Qt::NoModifier) << 1;
        QTest::newRow("bouton Quitter") << "ExitBtn" << int(Qt::NoModifier) << 1;
        QTest::newRow("zone du graphe") << "Oscillo" << int(Qt::NoModifier) << 1;
        QTest::newRow("fenêtre, Ctrl+Espace") << "BodeForm" << int(Qt::ControlModifier) << 0;
        QTest::newRow("fenêtre, Alt+Espace") << "BodeForm" << int(Qt::AltModifier) << 0;
    }
    void barreEspace() {
        QFETCH(QString, cible);
        QFETCH(int, modificateurs);
        QFETCH(int, points);
        QWidget* w = cible == QLatin1String("BodeForm")
                         ? fenetre()
                         : controle<QWidget>(cible.toLatin1().constData());
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Space, Qt::KeyboardModifiers(modificateurs));
        QCOMPARE(graphe().NbrePoints, points);
        // The key is consumed: the radio button is not chosen, the window
        // not closed.
        QCOMPARE(controle<TGroupeRadio>("NumVoieRG")->ItemIndex(), 0);
        QVERIFY(BodeForm && fenetre()->isVisible());
        // A space held down records once.
        QKeyEvent repetition(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                             true);
        QApplication::sendEvent(w, &repetition);
        QCOMPARE(graphe().NbrePoints, points);
    }

    void seuilsBoutons() {
        for (int n = 0; n <= 4; ++n) {
            if (n > 0) enregistre();
            QCOMPARE(graphe().NbrePoints, n);
            QCOMPARE(visible("UndoBtn"), n > 0);
            QCOMPARE(visible("ResetDataBtn"), n > 0);
            QCOMPARE(visible("AddDataBtn"), n >= 2);
            QCOMPARE(visible("RegSaveBtn"), n >= 4);
            QVERIFY(actif("EnregistreBtn"));
        }
    }

    void pleine_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("4999") << 4999 << true;
        QTest::newRow("5000") << 5000 << false;
    }
    void pleine() {
        QFETCH(int, points);
        QFETCH(bool, accepte);
        graphe().NbrePoints = points;
        fenetre()->AfficheBoutons();
        QCOMPARE(actif("EnregistreBtn"), accepte);
        // One recording at most: the series is full after it.
        QTest::keyClick(fenetre(), Qt::Key_Space);
        fenetre()->EnregistreBtnClick();
        QCOMPARE(graphe().NbrePoints, TBodeForm::MaxiPoints);
        QVERIFY(!actif("EnregistreBtn"));
        QCOMPARE(journal().count(QStringLiteral("Bode : Lecture Courbes")), accepte ? 1 : 0);
    }

    void defaireEtRaz() {
        for (double f : {100.0, 1000.0, 10000.0}) {
            generateur(f);
            enregistre();
        }
        const double f1 = voie(0).valeur[1];
        fenetre()->NonSauve = false;
        QTest::mouseClick(controle<QToolButton>("UndoBtn"), Qt::LeftButton);
        QCOMPARE(graphe().NbrePoints, 2);
        QCOMPARE(voie(0).valeur[1], f1);
        QVERIFY(visible("AddDataBtn"));
        QVERIFY(!fenetre()->NonSauve);
        // Refused, then accepted.
        dialogues_.reponsesConfirme = {false, true};
        QTest::mouseClick(controle<QToolButton>("ResetDataBtn"), Qt::LeftButton);
        QCOMPARE(graphe().NbrePoints, 2);
        QTest::mouseClick(controle<QToolButton>("ResetDataBtn"), Qt::LeftButton);
        QCOMPARE(graphe().NbrePoints, 0);
        QCOMPARE(dialogues_.confirmations,
                 QStringList(2, QStringLiteral("Suppression des données courantes")));
        for (const char* b : {"UndoBtn", "ResetDataBtn", "AddDataBtn", "RegSaveBtn"})
            QVERIFY2(!visible(b), b);
        QVERIFY(!fenetre()->NonSauve);
        // Nothing left to undo.
        fenetre()->UndoBtnClick();
        QCOMPARE(graphe().NbrePoints, 0);
    }

    // --- Transfers and closing ---------------------------------------------------------

    // The page dialog, then the transfer; the points count as saved only
    // when Kurvanta took them.
    void kurvanta_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("present");
        QTest::newRow("annulé") << false << true;
        QTest::newRow("OK, Kurvanta absent") << true << false;
        QTest::newRow("OK, Kurvanta présent") << true << true;
    }
    void kurvanta() {
        QFETCH(bool, ok);
        QFETCH(bool, present);
        lien(present);
        for (double f : {2000.0, 100.0, 1000.0, 500.0}) {
            generateur(f);
            enregistre();
        }
        QVERIFY(visible("RegSaveBtn"));
        QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
        bool montre = false;
        QTimer::singleShot(0, this, [&] {
            montre =
                constante().isVisible() && QApplication::activeModalWidget() == &constante();
            (ok ? constante().OKBtn : constante().CancelBtn)->click();
        });
        QTest::mouseClick(controle<QToolButton>("RegSaveBtn"), Qt::LeftButton);
        QVERIFY(montre);
        const QStringList l = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        if (ok) {
            QCOMPARE(l.value(1),
                     QStringLiteral("Diagramme de Bode avec ") + banc_.poste->IdentiteScope());
            QCOMPARE(l.value(3), QStringLiteral("f\tG\t\u2026\t"));
            QCOMPARE(l.value(4), QStringLiteral("Hz\t\t°\t"));
            // Sorted by frequency, kept so in the graph.
            QCOMPARE(l.value(5), QStringLiteral("\t\t\t"));
            QCOMPARE(l.value(6).section(QChar('\t'), 0, 0), NombreToStrPoint(voie(0).valeur[0]));
            for (int i = 1; i < 4; ++i)
                QVERIFY(voie(0).valeur[i - 1] < voie(0).valeur[i]);
            QVERIFY(l.contains(QStringLiteral("&2 Decibel")));
            if (present) {
                QCOMPARE(dialogues_.informations, QStringList{});
                QTRY_COMPARE(banc_.kurvanta->macros, QStringList{QStringLiteral("CLIP|LOAD")});
            } else {
                QCOMPARE(dialogues_.informations,
                         QStringList{QStringLiteral("Impossible de lancer Kurvanta")});
            }
            QCOMPARE(fenetre()->NonSauve, !present);
        } else {
            QCOMPARE(l, QStringList{QStringLiteral("avant")});
            QVERIFY(dialogues_.informations.isEmpty());
            QVERIFY(fenetre()->NonSauve);
        }
    }

    void ajout() {
        lien();
        enregistrePoints(2);
        QVERIFY(visible("AddDataBtn"));
        fenetre()->NonSauve = false;
        QTest::mouseClick(controle<QToolButton>("AddDataBtn"), Qt::LeftButton);
        const QStringList l = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(l.value(0), QStringLiteral("f\tG\t\u2026\t"));
        QCOMPARE(l.size(), 4); // names, two points, the empty end
        QCOMPARE(dialogues_.informations,
                 QStringList{QStringLiteral("Impossible de lancer Kurvanta")});
        QVERIFY(!fenetre()->NonSauve);
        QCOMPARE(constante().NewPageIndex(), TConstanteDlg::NouveauFichier);
    }

    void fermeture_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("avant"); // "", "kurvanta", "kurvanta+ajout"
        QTest::addColumn<QList<bool>>("reponses");
        QTest::addColumn<QString>("fichier"); // answer to the save question
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("ferme");
        QTest::newRow("aucun point") << 0 << "" << QList<bool>{} << "" << false << true;
        QTest::newRow("non sauvé, Non") << 2 << "" << QList<bool>{false} << "" << true << true;
        QTest::newRow("non sauvé, Oui, annulé")
            << 2 << "" << QList<bool>{true} << "" << true << false;
        QTest::newRow("non sauvé, Oui, kv3")
            << 2 << "" << QList<bool>{true} << "bode.kv3" << true << true;
        QTest::newRow("non sauvé, Oui, txt")
            << 2 << "" << QList<bool>{true} << "bode.txt" << true << true;
        QTest::newRow("non sauvé, Oui, écriture impossible")
            << 2 << "" << QList<bool>{true} << "absent/bode.kv3" << true << false;
        QTest::newRow("après Kurvanta") << 4 << "kurvanta" << QList<bool>{} << "" << false << true;
        QTest::newRow("après Kurvanta absent, Non")
            << 4 << "kurvanta absent" << QList<bool>{false} << "" << true << true;
        QTest::newRow("après Kurvanta, un point et Ajout")
            << 4 << "kurvanta+ajout" << QList<bool>{false} << "" << true << true;
    }
    void fermeture() {
        QFETCH(int, points);
        QFETCH(QString, avant);
        QFETCH(QList<bool>, reponses);
        QFETCH(QString, fichier);
        QFETCH(bool, question);
        QFETCH(bool, ferme);
        enregistrePoints(points);
        if (avant.startsWith(QStringLiteral("kurvanta"))) {
            lien(!avant.contains(QStringLiteral("absent")));
            QTimer::singleShot(0, this, [&] { constante().OKBtn->click(); });
            fenetre()->RegSaveBtnClick();
            if (avant.endsWith(QStringLiteral("ajout"))) {
                enregistre();
                fenetre()->AddDataBtnClick();
            }
        }
        const QString chemin = banc_.dossier.path() + QChar('/') + fichier;
        if (!fichier.isEmpty()) {
            QFile::remove(chemin);
            dialogues_.reponsesFichier << TReponseFichier{true, chemin, 0};
        }
        dialogues_.reponsesConfirme = reponses;
        QTest::mouseClick(controle<QToolButton>("ExitBtn"), Qt::LeftButton);
        QCOMPARE(dialogues_.confirmations,
                 question ? QStringList{QStringLiteral("Sauvegarde")} : QStringList{});
        QCOMPARE(dialogues_.questionsFichier.size(), reponses.value(0) ? 1 : 0);
        if (!dialogues_.questionsFichier.isEmpty()) {
            const TQuestionFichier& q = dialogues_.questionsFichier.first();
            QCOMPARE(q.titre, QStringLiteral("Sauvegarde des données"));
            QCOMPARE(q.filtres, (QStringList{"Kurvanta (*.kv3)", "Tableur ASCII (*.txt)"}));
            QCOMPARE(q.extensionDefaut, QStringLiteral("kv3"));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(!BodeForm, ferme);
        QCOMPARE(banc_.poste->AcquisitionEnCours(), ferme ? mNone : mBode);
        if (!ferme) {
            // A cancelled file question is no error; a failed write is one.
            QCOMPARE(dialogues_.erreurs.size(), fichier.isEmpty() ? 0 : 1);
            QVERIFY(fenetre()->isVisible());
            QVERIFY(fenetre()->NonSauve);
            QCOMPARE(graphe().NbrePoints, points);
            QVERIFY(!QApplication::overrideCursor());
        } else if (!fichier.isEmpty()) {
            const QStringList l = lignesFichier(chemin);
            if (fichier.endsWith(QLatin1String(".kv3"))) {
                QCOMPARE(l.value(0), QStringLiteral("MONDAVEL KURVANTA WINDOWS 1.0"));
                QVERIFY(l.contains(QStringLiteral("\u2026")));
            } else {
                QCOMPARE(l.value(1), QStringLiteral("f\tG\t\u2026\t"));
            }
        }
    }

    // --- Settings ------------------------------------------------------------------------

    void lectureReglages_data() {
        QTest::addColumn<Reglages>("reglages");
        QTest::addColumn<QList<double>>("gammes"); // f, gain, phase: mini, maxi
        QTest::addColumn<bool>("degre");
        QTest::addColumn<int>("ref");
        const Reglages base{{"LogY", "0"}};
        QTest::newRow("aucun") << Reglages{} << QList<double>{100, 10000, 0.1, 10, -180, 180}
                               << true << 1;
        QTest::newRow("décimales avec virgule")
            << Reglages{{"MaxiF", "20000,5"}, {"MiniF", "2,5"},      {"MaxiGain", "3,5"},
                        {"MiniGain", "0,05"}, {"MaxiPhase", "45,5"}, {"MiniPhase", "-45,5"}}
            << QList<double>{2.5, 20000.5, 0.05, 3.5, -45.5, 45.5} << true << 1;
        QTest::newRow("MiniF 1") << Reglages{{"MiniF", "1"}}
                                 << QList<double>{1, 10000, 0.1, 10, -180, 180} << true << 1;
        QTest::newRow("MiniF 0,5 lu 1") << Reglages{{"MiniF", "0,5"}}
                                        << QList<double>{1, 10000, 0.1, 10, -180, 180} << true << 1;
        QTest::newRow("MiniF 1,01 gardé")
            << Reglages{{"MiniF", "1,01"}} << QList<double>{1.01, 10000, 0.1, 10, -180, 180} << true
            << 1;
        QTest::newRow("MaxiF = MiniF") << Reglages{{"MaxiF", "500"}, {"MiniF", "500"}}
                                       << QList<double>{500, 5000, 0.1, 10, -180, 180} << true << 1;
        QTest::newRow("MaxiF < MiniF") << Reglages{{"MaxiF", "50"}, {"MiniF", "500"}}
                                       << QList<double>{500, 5000, 0.1, 10, -180, 180} << true << 1;
        QTest::newRow("MiniGain -1 lu 0, en rapport")
            << Reglages{{"MiniGain", "-1"}, {"LogY", "0"}}
            << QList<double>{100, 10000, 0, 10, -180, 180} << true << 1;
        QTest::newRow("MiniGain 0 en dB lu 0,01")
            << Reglages{{"MiniGain", "0"}, {"LogY", "1"}}
            << QList<double>{100, 10000, 0.01, 10, -180, 180} << true << 1;
        QTest::newRow("MiniGain 1E-5 en dB gardé")
            << Reglages{{"MiniGain", "1E-5"}} << QList<double>{100, 10000, 1e-5, 10, -180, 180}
            << true << 1;
        QTest::newRow("MaxiGain = MiniGain, en rapport")
            << Reglages{{"MaxiGain", "2"}, {"MiniGain", "2"}, {"LogY", "0"}}
            << QList<double>{100, 10000, 2, 3, -180, 180} << true << 1;
        QTest::newRow("phase vide en degrés")
            << Reglages{{"MaxiPhase", "30"}, {"MiniPhase", "30"}}
            << QList<double>{100, 10000, 0.1, 10, 30, 120} << true << 1;
        QTest::newRow("phase vide en radians")
            << Reglages{{"Degre", "0"}, {"MaxiPhase", "1"}, {"MiniPhase", "1"}}
            << QList<double>{100, 10000, 0.1, 10, 1, 1 + Pi / 2} << false << 1;
        QTest::newRow("illisibles")
            << Reglages{{"MaxiF", "abc"}, {"MiniGain", "1.2.3"}, {"Degre", "oui"}, {"Ref", "x"}}
            << QList<double>{100, 10000, 0.1, 10, -180, 180} << true << 1;
        QTest::newRow("Ref 2") << Reglages{{"Ref", "2"}}
                               << QList<double>{100, 10000, 0.1, 10, -180, 180} << true << 2;
        QTest::newRow("Ref 3 inutilisable")
            << Reglages{{"Ref", "3"}} << QList<double>{100, 10000, 0.1, 10, -180, 180} << true << 1;
    }
    void lectureReglages() {
        QFETCH(Reglages, reglages);
        QFETCH(QList<double>, gammes);
        QFETCH(bool, degre);
        QFETCH(int, ref);
        FixeSeparateurDecimal(QChar(','));
        ecritReglages(reglages);
        rentre();
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(voie(k).mini, gammes[2 * k]);
            QCOMPARE(voie(k).maxi, gammes[2 * k + 1]);
        }
        QCOMPARE(AngleDegre, degre);
        QCOMPARE(voie(2).Unite, degre ? QStringLiteral("°") : QStringLiteral("rad"));
        QCOMPARE(fenetre()->voieRef, ref);
        QCOMPARE(controle<TGroupeRadio>("NumVoieRG")->ItemIndex(), ref - 1);
    }

    void reglagesDivers() {
        ecritReglages({{"LogX", "0"},
                       {"logy", "0"},
                       {"COULEURG", "16711680"},
                       {"couleurP", "65535"},
                       {"PhaseActive", "0"}});
        TFichierIni ini(NomFichierIni);
        ini.WriteString(QStringLiteral("Constante"), QStringLiteral("Nom"), QStringLiteral("C"));
        ini.WriteString(QStringLiteral("Constante"), QStringLiteral("Unite"), QStringLiteral("µF"));
        QVERIFY(ini.UpdateFile());
        lien();
        rentre();
        QVERIFY(!voie(0).AxeLog);
        QVERIFY(!voie(1).AxedB);
        QCOMPARE(voie(1).couleur, quint32(16711680));
        QCOMPARE(voie(2).couleur, quint32(65535));
        QVERIFY(!voie(2).Active);
        QCOMPARE(graphe().DerniereVoie, 1);
        QCOMPARE(controle<QGroupBox>("PhaseGB")->title(), QStringLiteral("Phase désactivée"));
        QVERIFY(controle<QLabel>("LabelPhase")->text().isEmpty());
        QCOMPARE(controle<QLabel>("LabelGain")->palette().color(QPalette::Window),
                 QColor(0, 0, 255));
        QCOMPARE(controle<QLabel>("LabelPhase")->palette().color(QPalette::Window),
                 QColor(255, 255, 0));
        QCOMPARE(constante().NomConstEdit->text(), QStringLiteral("C"));
        QCOMPARE(constante().UniteConstEdit->text(), QStringLiteral("µF"));
    }

    // What the window writes when it goes, on a comma locale: the keys in
    // their order and spelling, the ranges of the moment.
    void ecritureReglages() {
        FixeSeparateurDecimal(QChar(','));
        ecritReglages({{"MiniF", "0,5"}, {"MiniGain", "0"}, {"Ref", "2"}, {"Degre", "1"}});
        TFichierIni autre(NomFichierIni);
        autre.WriteString(QStringLiteral("Constante"), QStringLiteral("Nom"), QStringLiteral("R"));
        QVERIFY(autre.UpdateFile());
        rentre();
        // A recording at 25 kHz widens the frequency axis to 30 kHz.
        generateur(25000);
        choisitReference(1);
        enregistre();
        QCOMPARE(graphe().NbrePoints, 1);
        QCOMPARE(voie(0).maxi, 30000.0);
        delete BodeForm;
        QCOMPARE(sectionBode(),
                 (QStringList{"MiniF=1", "MiniGain=0,01", "Ref=1", "Degre=1", "MaxiF=30000",
                              "LogX=1", "MaxiGain=10", "couleurG=255", "logY=1", "couleurP=32768",
                              "MaxiPhase=180", "MiniPhase=-180", "PhaseActive=1"}));
        // The page parameter is only read.
        QCOMPARE(TFichierIni(NomFichierIni)
                     .ReadString(QStringLiteral("Constante"), QStringLiteral("Nom"), QString()),
                 QStringLiteral("R"));
        // A new file gets the keys in the order written.
        QFile::remove(NomFichierIni);
        entre();
        delete BodeForm;
        QCOMPARE(sectionBode(),
                 (QStringList{"MaxiF=10000", "MiniF=100", "LogX=1", "MaxiGain=10", "MiniGain=0,1",
                              "couleurG=255", "logY=1", "couleurP=32768", "Degre=1",
                              "MaxiPhase=180", "MiniPhase=-180", "PhaseActive=1", "Ref=1"}));
        entre();
    }

    // "Ref" is the reference of the last recording, or as read.
    void reference_data() {
        QTest::addColumn<bool>("enregistrement");
        QTest::addColumn<QString>("ref");
        QTest::newRow("sans enregistrement") << false << "1";
        QTest::newRow("après un enregistrement") << true << "2";
    }
    void reference() {
        QFETCH(bool, enregistrement);
        QFETCH(QString, ref);
        choisitReference(2);
        QCOMPARE(fenetre()->voieRef, 1);
        if (enregistrement) enregistre();
        delete BodeForm;
        QCOMPARE(valeurBode(QStringLiteral("Ref")), ref);
        entre();
    }

    void arrondiPhase_data() {
        QTest::addColumn<bool>("degre");
        QTest::addColumn<QString>("mini");
        QTest::addColumn<QString>("maxi");
        QTest::addColumn<double>("miniPeint");
        QTest::addColumn<double>("maxiPeint");
        QTest::newRow("-100 .. 100") << true << "-100"
                                     << "100" << -90.0 << 90.0;
        QTest::newRow("-90 .. 90") << true << "-90"
                                   << "90" << -90.0 << 90.0;
        QTest::newRow("10 .. 80") << true << "10"
                                  << "80" << 0.0 << 90.0;
        QTest::newRow("-200 .. 400") << true << "-200"
                                     << "400" << -180.0 << 180.0;
        QTest::newRow("-270 .. 270") << true << "-270"
                                     << "270" << -180.0 << 180.0;
        QTest::newRow("-179 .. 179") << true << "-179"
                                     << "179" << -90.0 << 90.0;
        QTest::newRow("-pi .. pi rad") << false << "-3,14159265358979"
                                       << "3,14159265358979" << -Pi << Pi;
        QTest::newRow("pas de 1,57 rad") << false << "-1,57"
                                         << "3,14" << -Pi / 2 << Pi;
        QTest::newRow("-1,5 .. 1,5 rad") << false << "-1,5"
                                         << "1,5" << 0.0 << Pi / 2;
        QTest::newRow("-4 .. 7 rad") << false << "-4"
                                     << "7" << -Pi << Pi;
    }
    void arrondiPhase() {
        QFETCH(bool, degre);
        QFETCH(QString, mini);
        QFETCH(QString, maxi);
        QFETCH(double, miniPeint);
        QFETCH(double, maxiPeint);
        FixeSeparateurDecimal(QChar(','));
        ecritReglages({{"Degre", degre ? "1" : "0"}, {"MiniPhase", mini}, {"MaxiPhase", maxi}});
        rentre();
        peint();
        QCOMPARE(voie(2).mini, miniPeint);
        QCOMPARE(voie(2).maxi, maxiPeint);
        delete BodeForm;
        QCOMPARE(valeurBode(QStringLiteral("MiniPhase")), FloatToStr(miniPeint));
        QCOMPARE(valeurBode(QStringLiteral("MaxiPhase")), FloatToStr(maxiPeint));
        entre();
    }

    // Without a paint the range is written as read.
    void sansPeinture() {
        ecritReglages({{"MiniPhase", "-100"}, {"MaxiPhase", "100"}});
        delete BodeForm;
        auto* w = new TBodeForm(*banc_.poste, nullptr);
        delete w;
        QCOMPARE(valeurBode(QStringLiteral("MiniPhase")), QStringLiteral("-100"));
        QCOMPARE(valeurBode(QStringLiteral("MaxiPhase")), QStringLiteral("100"));
        entre();
    }

    // --- Axis dialogs -----------------------------------------------------------------

    void dialogueFrequence_data() {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<bool>("ok");
        QTest::newRow("groupe, OK") << "GroupBox1" << true;
        QTest::newRow("label, Annuler") << "LabelFreq" << false;
    }
    void dialogueFrequence() {
        QFETCH(QString, cible);
        QFETCH(bool, ok);
        bool montre = false;
        QTimer::singleShot(0, this, [&] {
            montre =
                VoieXDlg && VoieXDlg->isVisible() && QApplication::activeModalWidget() == VoieXDlg;
            if (!VoieXDlg) return;
            VoieXDlg->MaxiSpinUpClick(); // 20 kHz, at once
            VoieXDlg->logCB->setChecked(false);
            (ok ? VoieXDlg->OKBtn : VoieXDlg->CancelBtn)->click();
        });
        QTest::mouseClick(controle<QWidget>(cible.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(montre);
        QCOMPARE(voie(0).maxi, 20000.0);
        QCOMPARE(voie(0).AxeLog, !ok);
        QVERIFY(!VoieXDlg || VoieXDlg->voieLue == nullptr);
    }

    void dialogueGain() {
        bool montre = false;
        QTimer::singleShot(0, this, [&] {
            montre = VoieGainDlg && QApplication::activeModalWidget() == VoieGainDlg;
            if (!VoieGainDlg) return;
            VoieGainDlg->CouleurGain->FixeCouleur(16711680);
            VoieGainDlg->MaxiSpinUpClick();
            VoieGainDlg->ActiveBtn->click();
        });
        QTest::mouseClick(controle<QWidget>("LabelGain"), Qt::LeftButton);
        QVERIFY(montre);
        QCOMPARE(VoieGainDlg->parent(), static_cast<QObject*>(fenetre()));
        QCOMPARE(voie(1).couleur, quint32(16711680));
        QVERIFY(std::abs(20 * std::log10(voie(1).maxi) - 30) < 1e-9);
        QCOMPARE(controle<QLabel>("LabelGain")->palette().color(QPalette::Window),
                 QColor(0, 0, 255));
    }

    void dialoguePhase_data() {
        QTest::addColumn<bool>("avecPhase");
        QTest::addColumn<bool>("radian");
        QTest::newRow("sans la phase") << false << false;
        QTest::newRow("en radians") << true << true;
    }
    void dialoguePhase() {
        QFETCH(bool, avecPhase);
        QFETCH(bool, radian);
        enregistre();
        bool montre = false;
        QTimer::singleShot(0, this, [&] {
            montre = VoiePhaseDlg && QApplication::activeModalWidget() == VoiePhaseDlg;
            if (!VoiePhaseDlg) return;
            if (radian) VoiePhaseDlg->RadianBtn->click();
            VoiePhaseDlg->AvecPhaseCB->setChecked(avecPhase);
            VoiePhaseDlg->ActiveBtn->click();
        });
        QTest::mouseClick(controle<QWidget>("PhaseGB"), Qt::LeftButton);
        QVERIFY(montre);
        QCOMPARE(graphe().DerniereVoie, avecPhase ? 2 : 1);
        QCOMPARE(controle<QGroupBox>("PhaseGB")->title(),
                 avecPhase ? QStringLiteral("Phase") : QStringLiteral("Phase désactivée"));
        QCOMPARE(controle<QLabel>("LabelPhase")->text().isEmpty(), !avecPhase);
        QCOMPARE(AngleDegre, !radian);
        QCOMPARE(voie(2).Unite, radian ? QStringLiteral("rad") : QStringLiteral("°"));
        if (radian) {
            QCOMPARE(voie(2).mini, -Pi);
            QCOMPARE(voie(2).maxi, Pi);
        }
        voie(2).valeur[1] = 1234;
        enregistre();
        QCOMPARE(graphe().NbrePoints, 2);
        if (!avecPhase)
            QVERIFY(std::isnan(voie(2).valeur[1]));
        else
            QVERIFY(std::abs(voie(2).valeur[1] + Pi / 4) < Pi / 180);
        // The dialogs go with the window.
        delete BodeForm;
        QVERIFY(!VoiePhaseDlg);
        entre();
    }

    // A unit switch with points recorded converts them: one series, one
    // unit, the column's, and the saved file says so.
    void changementUnitePhase_data() {
        QTest::addColumn<bool>("versRadian");
        QTest::newRow("degrés vers radians") << true;
        QTest::newRow("radians vers degrés") << false;
    }
    void changementUnitePhase() {
        QFETCH(bool, versRadian);
        if (!versRadian) {
            ecritReglages({{"Degre", "0"}});
            rentre();
        }
        for (double f : {2000.0, 1000.0, 500.0}) {
            generateur(f);
            enregistre();
        }
        QList<double> avant;
        for (int i = 0; i < 3; ++i)
            avant << voie(2).valeur[i];
        // The other unit, then OK.
        QTimer::singleShot(0, this, [] {
            if (!VoiePhaseDlg) return;
            (AngleDegre ? VoiePhaseDlg->RadianBtn : VoiePhaseDlg->DegreBtn)->click();
            VoiePhaseDlg->ActiveBtn->click();
        });
        banc_.clic(controle<QWidget>("LabelPhase"));
        QCOMPARE(AngleDegre, !versRadian);
        const double facteur = versRadian ? Pi / 180 : 180 / Pi;
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::fabs(voie(2).valeur[i] - avant[i] * facteur) <=
                         1e-12 * std::fabs(avant[i] * facteur),
                     qPrintable(QString::number(voie(2).valeur[i])));
        // The panel shows the last point in the new unit at once, radians
        // without a prefix (-0.4636 rad at 500 Hz).
        const QString unite = versRadian ? QStringLiteral("rad") : QStringLiteral("°");
        QCOMPARE(controle<QLabel>("LabelPhase")->text(),
                 QStringLiteral("φ=") +
                     FormatPrefixeChiffres(unite, voie(2).valeurCourante, 4, false));
        QVERIFY(std::fabs(voie(2).valeurCourante - voie(2).valeur[2]) <=
                1e-12 * std::fabs(voie(2).valeur[2]));
        // At 1 kHz, the cut-off: -45°.
        const double attendu = versRadian ? -Pi / 4 : -45;
        QVERIFY(std::fabs(voie(2).valeur[1] - attendu) < std::fabs(attendu) / 50);
        const QString chemin = banc_.dossier.path() + QStringLiteral("/unite.txt");
        dialogues_.reponsesFichier << TReponseFichier{true, chemin, 1};
        QCOMPARE(fenetre()->SaveItemClick(), TFormMode::TSauvegarde::Faite);
        const QStringList l = lignesFichier(chemin);
        QCOMPARE(l.value(2), versRadian ? QStringLiteral("Hz\t\trad\t") : QStringLiteral("Hz\t\t°\t"));
        const QString phase = l.value(5).section(QChar('\t'), 2, 2);
        QVERIFY2(std::fabs(phase.toDouble() - attendu) < std::fabs(attendu) / 50, qPrintable(phase));
    }

    // A diagram survives a crash: the recovery file as the disk holds it
    // after the last point brings back the points, the phase unit and the
    // reference at the next entry, whatever the settings say now; the file
    // saved then is the one saved without the crash.
    void recuperation() {
        choisitReference(2);
        for (double f : {300.0, 3000.0, 1000.0}) {
            generateur(f);
            enregistre();
        }
        const QString recup = fenetre()->Recuperation()->Chemin();
        QFile fichier(recup);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray disque = fichier.readAll();
        fichier.close();
        const QString sansPanne = banc_.dossier.path() + QStringLiteral("/sans-panne.kv3");
        dialogues_.reponsesFichier << TReponseFichier{true, sansPanne, 0};
        QCOMPARE(fenetre()->SaveItemClick(), TFormMode::TSauvegarde::Faite);
        QVERIFY(!QFile::exists(recup));
        ecritReglages({{"Degre", "0"}, {"Ref", "1"}, {"PhaseActive", "0"}});
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(disque);
        fichier.close();
        dialogues_.reponsesConfirme = {true};
        rentre();
        QCOMPARE(dialogues_.confirmations.size(), 1);
        QVERIFY(dialogues_.confirmations.first().startsWith(
            QStringLiteral("Une série non sauvegardée de 3 point(s) du ")));
        QCOMPARE(graphe().NbrePoints, 3);
        QVERIFY(AngleDegre);
        QCOMPARE(controle<TGroupeRadio>("NumVoieRG")->ItemIndex(), 1);
        QCOMPARE(graphe().DerniereVoie, 2);
        QCOMPARE(controle<QGroupBox>("PhaseGB")->title(), QStringLiteral("Phase"));
        QVERIFY(fenetre()->NonSauve);
        const QString apres = banc_.dossier.path() + QStringLiteral("/apres-panne.kv3");
        dialogues_.reponsesFichier << TReponseFichier{true, apres, 0};
        QCOMPARE(fenetre()->SaveItemClick(), TFormMode::TSauvegarde::Faite);
        QFile a(apres), b(sansPanne);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }

    // A diagram no key throws away: Ctrl+S saves it; Escape in the window
    // asks "Sauvegarde", and Escape on that question keeps the window and
    // its points; after a crash, closing the recovery question keeps the
    // series for the next entry, which takes it back whole.
    void sansPerteAuClavier() {
        enregistrePoints(2);
        const QString sauve = banc_.dossier.filePath(QStringLiteral("clavier.kv3"));
        dialogues_.reponsesFichier << TReponseFichier{true, sauve, 0};
        banc_.touche(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogues_.questionsFichier.size(), 1);
        QVERIFY(QFile::exists(sauve));
        QVERIFY(!fenetre()->NonSauve);
        generateur(3000);
        enregistre();
        QCOMPARE(graphe().NbrePoints, 3);
        const QString recup = fenetre()->Recuperation()->Chemin();
        const QByteArray serie = TBancMode::octets(recup);
        {
            TBoitesReelles boites;
            boites.gestes = {TGeste::Echap};
            FixeDialogues(&boites);
            banc_.touche(Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            FixeDialogues(&dialogues_);
            QCOMPARE(boites.fautes, QStringList{});
            QCOMPARE(boites.demandes, QStringList{"Sauvegarde"});
        }
        QVERIFY(BodeForm);
        QCOMPARE(graphe().NbrePoints, 3);
        // The crash: the window goes without closing.
        delete BodeForm;
        QCOMPARE(TBancMode::octets(recup), serie);
        {
            TBoitesReelles boites;
            boites.gestes = {TGeste::Fermer};
            FixeDialogues(&boites);
            rentre();
            FixeDialogues(&dialogues_);
            QCOMPARE(boites.fautes, QStringList{});
            QCOMPARE(boites.demandes.size(), 1);
        }
        QCOMPARE(graphe().NbrePoints, 0);
        QVERIFY(QFile::exists(recup));
        delete BodeForm;
        dialogues_.reponsesChoix = {TChoix::Oui};
        rentre();
        QCOMPARE(graphe().NbrePoints, 3);
        QVERIFY(!QFile::exists(recup));
    }

    // The recovery file follows the series: gone when it is emptied or
    // after "Non" at closing, kept while points stay unsaved.
    void recuperationSuitLaSerie() {
        const QString recup = fenetre()->Recuperation()->Chemin();
        QVERIFY(!QFile::exists(recup));
        enregistrePoints(2);
        QVERIFY(QFile::exists(recup));
        banc_.clic(controle<QToolButton>("UndoBtn"));
        banc_.clic(controle<QToolButton>("UndoBtn"));
        QVERIFY(!QFile::exists(recup));
        enregistrePoints(1);
        QVERIFY(QFile::exists(recup));
        dialogues_.reponsesConfirme = {false};
        banc_.clic(controle<QToolButton>("ExitBtn"));
        QCOMPARE(dialogues_.confirmations, QStringList{QStringLiteral("Sauvegarde")});
        QVERIFY(!QFile::exists(recup));
    }

    // "R à Z" asks first: "Non" keeps the points and their recovery file;
    // "Oui" empties the series, which goes aside as the mode's abandoned
    // series, byte for byte, so that a wrong click can be undone by hand.
    void razMetLaSerieDeCote() {
        enregistrePoints(2);
        const QString recup = fenetre()->Recuperation()->Chemin();
        const QByteArray serie = TBancMode::octets(recup);
        QVERIFY(!serie.isEmpty());
        const QString abandon =
            banc_.dossier.filePath(QStringLiteral("Ondaxis-bode.recup.abandonnee"));
        QVERIFY(!QFile::exists(abandon));
        dialogues_.reponsesConfirme = {false, true};
        banc_.clic(controle<QToolButton>("ResetDataBtn"));
        QCOMPARE(graphe().NbrePoints, 2);
        QCOMPARE(TBancMode::octets(recup), serie);
        QVERIFY(!QFile::exists(abandon));
        banc_.clic(controle<QToolButton>("ResetDataBtn"));
        QCOMPARE(dialogues_.confirmations,
                 QStringList(2, QStringLiteral("Suppression des données courantes")));
        QCOMPARE(graphe().NbrePoints, 0);
        QVERIFY(!QFile::exists(recup));
        QCOMPARE(TBancMode::octets(abandon), serie);
        // The next series given up takes its place: only the last is kept.
        generateur(3000);
        enregistrePoints(1);
        const QByteArray suivante = TBancMode::octets(recup);
        QVERIFY(!suivante.isEmpty() && suivante != serie);
        dialogues_.reponsesConfirme = {true};
        banc_.clic(controle<QToolButton>("ResetDataBtn"));
        QCOMPARE(graphe().NbrePoints, 0);
        QCOMPARE(TBancMode::octets(abandon), suivante);
        QCOMPARE(QDir(banc_.dossier.path())
                     .entryList({QStringLiteral("Ondaxis-bode*.abandonnee")}, QDir::Files),
                 QStringList{QStringLiteral("Ondaxis-bode.recup.abandonnee")});
    }

    // Return and Enter have no action in the window, whichever control
    // has the focus: no point, no question, the window stays.
    void entreeSansAction_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("fenêtre") << "";
        QTest::newRow("bouton CH2") << "NumVoieRG1";
    }
    void entreeSansAction() {
        QFETCH(QString, focus);
        enregistrePoints(1);
        if (!focus.isEmpty()) controle<QWidget>(focus.toLatin1().constData())->setFocus();
        banc_.touche(Qt::Key_Return);
        banc_.touche(Qt::Key_Enter);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(BodeForm && fenetre()->isVisible());
        QCOMPARE(graphe().NbrePoints, 1);
        QCOMPARE(controle<TGroupeRadio>("NumVoieRG")->ItemIndex(), 0);
        QCOMPARE(dialogues_.confirmations + dialogues_.informations + dialogues_.erreurs,
                 QStringList{});
        QCOMPARE(dialogues_.questionsFichier.size(), 0);
    }

    // A point recorded while the phase is not measured has none, whatever
    // erased points left in its slot: once the phase is on again it is not
    // drawn, its cell is empty in a table ("NAN" in a .KV3 file) and it
    // gives no margin. Three RC cells pass -180° near 2.45 kHz, so phases
    // left over would give a gain margin.
    void pointsSansPhase_data() {
        QTest::addColumn<QString>("effacement");
        QTest::newRow("R à Z") << "ResetDataBtn";
        QTest::newRow("Défaire") << "UndoBtn";
    }
    void pointsSansPhase() {
        QFETCH(QString, effacement);
        sim().SetCircuit(crEchelleRC);
        const QList<double> frequences{1500, 2000, 3000};
        for (double f : frequences) {
            generateur(f);
            enregistre();
        }
        QCOMPARE(graphe().NbrePoints, 3);
        QVERIFY(
            controle<QLabel>("ResultatsLabel")->text().contains(QStringLiteral("Marge de gain")));
        dialogues_.reponsesConfirme = {true};
        auto* bouton = controle<QToolButton>(effacement.toLatin1().constData());
        while (graphe().NbrePoints > 0 && bouton->isVisible())
            banc_.clic(bouton);
        QCOMPARE(graphe().NbrePoints, 0);

        mesurePhase(false);
        for (double f : frequences) {
            generateur(f);
            enregistre();
        }
        QCOMPARE(graphe().NbrePoints, 3);
        mesurePhase(true);
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::isnan(voie(2).valeur[i]));
        QCOMPARE(pixelsPhase(), 0);
        const QString resultats = controle<QLabel>("ResultatsLabel")->text();
        QVERIFY2(!resultats.contains(QStringLiteral("Marge")), qPrintable(resultats));
        QVERIFY2(resultats.contains(QStringLiteral("Pente aux hautes fréquences")),
                 qPrintable(resultats));

        const QStringList texte = sauve(QStringLiteral("sans-phase.txt"));
        QCOMPARE(texte.size(), 4 + 3);
        for (int i = 0; i < 3; ++i) {
            const QStringList cellules = texte[4 + i].split(QChar('\t'));
            QCOMPARE(cellules.size(), 4);
            QVERIFY(!cellules[1].isEmpty());
            QCOMPARE(cellules[2], QString());
        }
        const QStringList kv3 = sauve(QStringLiteral("sans-phase.kv3"));
        QCOMPARE(kv3.size(), 18 + 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(kv3[18 + i].endsWith(QStringLiteral(" NAN ")), qPrintable(kv3[18 + i]));
    }

    // A series recovered after a crash while the phase was off gains no
    // phase when it is switched on: the recovery file holds the channels
    // measured only.
    void recuperationSansPhase() {
        ecritReglages({{"PhaseActive", "0"}});
        rentre();
        enregistrePoints(2);
        const QString recup = fenetre()->Recuperation()->Chemin();
        QFile fichier(recup);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray disque = fichier.readAll();
        fichier.close();
        delete BodeForm;
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(disque);
        fichier.close();
        dialogues_.reponsesConfirme = {true};
        rentre();
        QCOMPARE(graphe().NbrePoints, 2);
        QCOMPARE(graphe().DerniereVoie, 1);
        mesurePhase(true);
        QCOMPARE(pixelsPhase(), 0);
        const QStringList texte = sauve(QStringLiteral("recuperee.txt"));
        QCOMPARE(texte.size(), 4 + 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(texte[4 + i].section(QChar('\t'), 2), QStringLiteral("\t"));
    }

    // --- Drawing ------------------------------------------------------------------------

    // The point just recorded is a filled square of 2 x dimPoint pixels in
    // each channel's colour; a new range redraws the graph.
    void carres() {
        fenetre()->showNormal();
        fenetre()->resize(1100, 640);
        peint();
        generateur(300);
        enregistre();
        const QImage img =
            controle<QWidget>("Oscillo")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int d = graphe().dimPoint;
        QVERIFY(d >= 2);
        const int x = voie(0).GrandeurToEcran(voie(0).valeur[0]);
        for (int k : {1, 2}) {
            const int y = voie(k).GrandeurToEcran(voie(k).valeur[0]);
            const QColor c = CouleurVersQColor(voie(k).couleur);
            for (int dy = -d; dy < d; ++dy)
                for (int dx = -d; dx < d; ++dx)
                    QCOMPARE(img.pixelColor(x + dx, y + dy), c);
            QVERIFY(img.pixelColor(x + d + 1, y) != c);
        }
    }

    // A Bode diagram recorded from 100 Hz to 10 kHz: the gain in dB falls
    // past the cut-off, the phase goes to -90°.
    void image() {
        fenetre()->showNormal();
        fenetre()->resize(1280, 720);
        for (int i = 0; i < 10; ++i) {
            generateur(100 * std::pow(100.0, i / 9.0));
            enregistre();
        }
        QCOMPARE(graphe().NbrePoints, 10);
        QVERIFY(dialogues_.informations.isEmpty());
        if (qEnvironmentVariableIsSet("ONDAXIS_CAPTURES"))
            fenetre()->grab().save(qEnvironmentVariable("ONDAXIS_CAPTURES") + "/fenetre-bode.png");
        const QImage img =
            controle<QWidget>("Oscillo")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Gain: flat below the cut-off, then falling; phase falling to -90.
        int yGainAvant = -1, yPhaseAvant = -1;
        for (int i = 0; i < 10; ++i) {
            const int x = voie(0).GrandeurToEcran(voie(0).valeur[i]);
            const int yG = voie(1).GrandeurToEcran(voie(1).valeur[i]);
            const int yP = voie(2).GrandeurToEcran(voie(2).valeur[i]);
            // The phase is drawn last; near 0 dB and 0° the two marks meet.
            if (std::abs(yG - yP) > 2 * graphe().dimPoint)
                QCOMPARE(img.pixelColor(x, yG), QColor(255, 0, 0));
            QCOMPARE(img.pixelColor(x, yP), QColor(0, 128, 0));
            QVERIFY(yG >= yGainAvant);
            QVERIFY(yP >= yPhaseAvant);
            yGainAvant = yG;
            yPhaseAvant = yP;
        }
        QVERIFY(20 * std::log10(voie(1).valeur[9]) < -19);
        QVERIFY(voie(2).valeur[9] < -83);
        QCOMPARE(voie(2).mini, -180.0);
    }

    // The diagram's picture for a report, by the graph's context menu: the
    // legend names gain and phase (φ), the SVG keeps the axis texts.
    void imageExportee_data() {
        QTest::addColumn<QString>("nom");
        QTest::newRow("png") << "bode.png";
        QTest::newRow("svg") << "bode.svg";
        QTest::newRow("pdf") << "bode.pdf";
    }
    void imageExportee() {
        QFETCH(QString, nom);
        for (int i = 0; i < 5; ++i) {
            generateur(100 * std::pow(100.0, i / 4.0));
            enregistre();
        }
        QTemporaryDir d;
        dialogues_.reponsesFichier << TReponseFichier{true, d.filePath(nom), 0};
        auto* zone = controle<TPaintBox>("Oscillo");
        zone->MenuImage()->findChild<QAction*>(QStringLiteral("EnregistrerImage"))->trigger();
        QCOMPARE(dialogues_.erreurs, QStringList{});
        QFile f(d.filePath(nom));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        if (nom.endsWith(QLatin1String("png"))) {
            QImage image;
            QVERIFY(image.loadFromData(octets, "PNG"));
            QCOMPARE(image.size(), QSize(3000, 1875));
            if (qEnvironmentVariableIsSet("ONDAXIS_CAPTURES"))
                image.save(qEnvironmentVariable("ONDAXIS_CAPTURES") + "/bode-export.png");
        } else if (nom.endsWith(QLatin1String("svg"))) {
            const QString texte = QString::fromUtf8(octets);
            for (const QString& t : {QStringLiteral("1 kHz"), QStringLiteral("φ")})
                QVERIFY2(texte.contains(t), qPrintable(t));
            QVERIFY(!texte.contains(QChar(0x2026))); // never the font's own symbol
        } else {
            QVERIFY(octets.startsWith("%PDF-"));
        }
    }

    // One point recorded by the button on each family's simulated scope:
    // the RC low-pass at its cut-off, gain 1/sqrt(2) and phase -45°.
    void pointSurChaqueFamille_data() {
        QTest::addColumn<QString>("modele");
        for (const char* m : {"TDS2012", "TBS1052C", "DS1054Z", "SDS1202X-E", "DSOX1102G"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void pointSurChaqueFamille() {
        QFETCH(QString, modele);
        refaitSur(modele);
        generateur(Coupure);
        enregistre();
        QCOMPARE(dialogues_.informations, QStringList{});
        QCOMPARE(graphe().NbrePoints, 1);
        QVERIFY2(std::fabs(voie(0).valeur[0] / Coupure - 1) < 0.002,
                 qPrintable(QString::number(voie(0).valeur[0])));
        QVERIFY2(std::fabs(voie(1).valeur[0] * std::sqrt(2.0) - 1) < 0.01,
                 qPrintable(QString::number(voie(1).valeur[0])));
        QVERIFY2(std::fabs(voie(2).valeur[0] + 45) < 1, qPrintable(QString::number(voie(2).valeur[0])));
    }

    // --- Automatic sweep ---------------------------------------------------------

    // 10 Hz .. 100 kHz at 10 per decade with the simulated generator,
    // starting from a time base and sensitivities far off: 41 points, gain
    // and phase on the RC low-pass's theory wherever CH2 stands above the
    // scope's resolution; the generator's panel values follow.
    void balayageSurLeSimulateur_data() {
        QTest::addColumn<int>("reference");
        QTest::addColumn<QString>("modele");
        QTest::newRow("référence CH1") << 1 << "TDS2012";
        QTest::newRow("référence CH2") << 2 << "TDS2012";
        // Each family's simulated scope, in its own dialect.
        for (const char* m : {"TBS1052C", "DS1054Z", "SDS1202X-E", "DSOX1102G"})
            QTest::newRow(m) << 1 << QString::fromLatin1(m);
    }
    void balayageSurLeSimulateur() {
        QFETCH(int, reference);
        QFETCH(QString, modele);
        if (modele != QLatin1String("TDS2012")) refaitSur(modele);
        choisitReference(reference);
        sim().SetSecondesParDivision(5.0);
        sim().SetVoltsParDivision(1, 0.002);
        sim().SetVoltsParDivision(2, 50.0);
        TParametresBalayage p = Parametres(10, 100000, 10, 2, 0);
        const TResultatBalayage r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
        QCOMPARE(r.erreur, QString());
        QCOMPARE(r.refuses, 0);
        QCOMPARE(r.enregistres, 41);
        QCOMPARE(graphe().NbrePoints, 41);
        QCOMPARE(dialogues_.informations, QStringList{});
        QCOMPARE(statut(), QStringLiteral("Balayage terminé : 41 point(s) enregistré(s)"));
        double pireGain = 0, pirePhase = 0;
        for (int i = 0; i < 41; ++i) {
            const double f = voie(0).valeur[i];
            const double x = f / Coupure;
            const double gain = 1 / std::sqrt(1 + x * x);
            // Where CH2 stays a few levels high: 2 V peak at its best
            // sensitivity leaves 25 levels per division from 2 mV/div on.
            if (2 * gain < 0.05) continue;
            const double phase = -std::atan(x) * 180 / M_PI;
            const double g = reference == 1 ? gain : 1 / gain;
            const double ph = reference == 1 ? phase : -phase;
            pireGain = std::max(pireGain, std::fabs(voie(1).valeur[i] / g - 1));
            pirePhase = std::max(pirePhase, std::fabs(voie(2).valeur[i] - ph));
        }
        qInfo("balayage, référence CH%d : écart de gain %.3f %%, de phase %.3f°", reference,
              pireGain * 100, pirePhase);
        QVERIFY2(pireGain < 0.01, qPrintable(QString::number(pireGain)));
        QVERIFY2(pirePhase < 1, qPrintable(QString::number(pirePhase)));
        QCOMPARE(sim().Frequence(), 100000.0);
        if (qEnvironmentVariableIsSet("ONDAXIS_CAPTURES") && reference == 1) {
            fenetre()->showNormal();
            fenetre()->resize(1280, 720);
            fenetre()->grab().save(qEnvironmentVariable("ONDAXIS_CAPTURES") + "/balayage.png");
        }
        QVERIFY(!fenetre()->BalayageEnCours());
        QVERIFY(!controle<QWidget>("BalayagePanel")->isVisibleTo(fenetre()));
    }

    // "Arrêter" during the run: the points already recorded stay.
    void balayageArrete() {
        TParametresBalayage p = Parametres(100, 10000, 10, 1, 0);
        int vus = 0;
        auto* compteur = new QTimer(this);
        connect(compteur, &QTimer::timeout, this, [&] {
            if (graphe().NbrePoints >= 3 && vus == 0) {
                ++vus;
                QVERIFY(controle<QWidget>("BalayagePanel")->isVisibleTo(fenetre()));
                QVERIFY(!actif("EnregistreBtn") || !controle<QWidget>("ToolBar1")->isEnabled());
                QTest::mouseClick(controle<QToolButton>("ArreterBtn"), Qt::LeftButton);
            }
        });
        compteur->start(0);
        const TResultatBalayage r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
        compteur->stop();
        QVERIFY(r.arrete);
        QVERIFY(r.enregistres >= 3 && r.enregistres < 21);
        QCOMPARE(graphe().NbrePoints, r.enregistres);
        QCOMPARE(statut(),
                 QStringLiteral("Balayage arrêté : %1 point(s) enregistré(s)").arg(r.enregistres));
    }

    // During a sweep the panels open nothing, the keys record nothing; a
    // click on "Arrêter" during a long settling wait ends the run at once.
    void balayageInterrompuPendantUneAttente() {
        TParametresBalayage p;
        p.de = 100;
        p.a = 10000;
        p.parDecade = 10;
        p.attenteMs = 600000; // ten minutes, never waited out
        QStringList constats;
        QTimer::singleShot(100, this, [&] {
            const TReponsesModales reponses;
            for (const char* panneau : {"GroupBox1", "LabelGain", "PhaseGB"})
                banc_.clic(controle<QWidget>(panneau));
            banc_.touche(Qt::Key_Space);
            QCoreApplication::processEvents();
            if (reponses.ouvertures != 0) constats << reponses.titres.join(QChar(' '));
            if (graphe().NbrePoints != 0) constats << "point enregistré";
            banc_.clic(controle<QToolButton>("ArreterBtn"));
        });
        QElapsedTimer duree;
        duree.start();
        const TResultatBalayage r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
        QVERIFY2(constats.isEmpty(), qPrintable(constats.join(", ")));
        QVERIFY(r.arrete);
        QCOMPARE(r.enregistres, 0);
        QVERIFY2(duree.elapsed() < 60000, qPrintable(QString::number(duree.elapsed())));
        QCOMPARE(statut(), QStringLiteral("Balayage arrêté : 0 point(s) enregistré(s)"));
        QVERIFY(!fenetre()->BalayageEnCours());
    }

    // Closing during a sweep asks; "Oui" stops the run at once and closes,
    // with the save question of the points recorded; "Non" goes on.
    void fermeturependantUnBalayage_data() {
        QTest::addColumn<bool>("oui");
        QTest::newRow("Oui") << true;
        QTest::newRow("Non") << false;
    }
    void fermeturependantUnBalayage() {
        QFETCH(bool, oui);
        TParametresBalayage p = Parametres(100, 200, 10, 1, oui ? 600000 : 300);
        dialogues_.reponsesConfirme = {oui, false};
        QTimer::singleShot(100, this, [&] { fenetre()->close(); });
        const TResultatBalayage r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
        QCOMPARE(dialogues_.confirmations.value(0),
                 QStringLiteral("Un balayage est en cours. L'arrêter et fermer la fenêtre ?"));
        QCOMPARE(r.arrete, oui);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(!BodeForm, oui);
        if (!oui) {
            QCOMPARE(r.enregistres, int(FrequencesBalayage(p.de, p.a, p.parDecade).size()));
            QCOMPARE(dialogues_.confirmations.size(), 1);
        }
    }

    // Points refused during a sweep open no box while it runs: they are
    // logged, counted and shown, and the run goes on; a run that recorded
    // nothing ends on a box that says why. CH2 flat (an RC low-pass far
    // below the sweep) spans less than a division at the smallest
    // sensitivity: the sweep refuses it before the analysis. By hand the
    // analysis says why, phase measured or not.
    void balayageRefus_data() {
        QTest::addColumn<bool>("phase");
        QTest::addColumn<QString>("motif");
        QTest::newRow("phase mesurée")
            << true
            << "Phase indéterminée : la voie CH2 ne varie pas sur une période. Le point n'est "
               "pas enregistré.";
        QTest::newRow("phase désactivée")
            << false
            << "Gain nul, sans valeur en décibels : la voie CH2 ne varie pas sur une période. Le "
               "point n'est pas enregistré.";
    }
    void balayageRefus() {
        QFETCH(bool, phase);
        QFETCH(QString, motif);
        if (!phase) {
            ecritReglages({{"PhaseActive", "0"}});
            rentre();
        }
        sim().SetCoupure(0.001);
        TParametresBalayage p = Parametres(10000, 20000, 2, 1, 0);
        const TResultatBalayage r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
        const QString plat = QStringLiteral(
            "L'excursion de CH2 (0 V crête) tient sur moins d'une division à 0.002 V/div, le plus "
            "petit calibre que l'oscilloscope a pris : le point n'est pas enregistré.");
        QCOMPARE(r.erreur, QString());
        QCOMPARE(r.enregistres, 0);
        QCOMPARE(r.refuses, 2);
        const QString sans = QStringLiteral("Aucun point enregistré. ") + plat;
        QCOMPARE(dialogues_.erreurs, QStringList{sans});
        QCOMPARE(dialogues_.informations, QStringList{});
        QCOMPARE(statut(), sans);
        QCOMPARE(journal().filter(QStringLiteral("Balayage : point refusé")),
                 (QStringList{QStringLiteral("Balayage : point refusé à 10000 Hz : ") + plat,
                              QStringLiteral("Balayage : point refusé à 20000 Hz : ") + plat}));
        // The progress line cut to its width keeps the whole text under the
        // mouse.
        QVERIFY(controle<QLabel>("BalayageLabel")->statusTip().contains(plat));
        // By hand the box stays.
        dialogues_.erreurs.clear();
        enregistre();
        QCOMPARE(dialogues_.erreurs + dialogues_.informations, QStringList{motif});
        QCOMPARE(graphe().NbrePoints, 0);
    }

    // The progress line of a sweep is cut to its width: the window keeps
    // its size however long the refusals' reasons grow, the whole text
    // shown under the mouse.
    void balayageLargeurFixe() {
        fenetre()->showNormal();
        fenetre()->resize(900, 600);
        QCoreApplication::processEvents();
        const int largeur = fenetre()->width();
        sim().SetCoupure(0.001);
        const TResultatBalayage r = fenetre()->Balaye(Parametres(10000, 20000, 2, 1, 0),
                                                      QStringLiteral("SIM0::GEN::INSTR"));
        QCOMPARE(r.refuses, 2);
        QCOMPARE(fenetre()->width(), largeur);
        auto* label = controle<QLabel>("BalayageLabel");
        QCOMPARE(
            label->statusTip(),
            QStringLiteral("Point 2 sur 2 : 20 kHz (2 refusé(s), dernier : L'excursion de CH2 (0 V "
                           "crête) tient sur moins d'une division à 0.002 V/div, le plus petit "
                           "calibre que l'oscilloscope a pris : le point n'est pas enregistré.)"));
        QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
        QVERIFY(label->statusTip().startsWith(label->text().chopped(1)));
    }

    // A sweep that never reaches the pass band: the RC low-pass, its
    // cut-off at 100 Hz, swept from 20 to 200 times it. "Résultats" gives
    // the slopes of the skirt (-20 dB a decade) and no pass-band gain, no
    // cut-off, no bandwidth; a .kv3 file's page comment says the same.
    void resultatsSansBandePassante() {
        sim().SetCoupure(100);
        const TResultatBalayage r = fenetre()->Balaye(Parametres(2000, 20000, 10, 2, 0),
                                                      QStringLiteral("SIM0::GEN::INSTR"));
        QCOMPARE(r.erreur, QString());
        QCOMPARE(r.refuses, 0);
        QCOMPARE(r.enregistres, 11);
        const QString texte = controle<QLabel>("ResultatsLabel")->text();
        const QStringList lignes = texte.split(QChar('\n'));
        QVERIFY2(lignes.size() == 2, qPrintable(texte));
        const QStringList noms{QStringLiteral("Pente aux basses fréquences"),
                               QStringLiteral("Pente aux hautes fréquences")};
        for (int i = 0; i < 2; ++i) {
            const auto m =
                QRegularExpression(QStringLiteral("^(.*) : (-?\\d+(\\.\\d+)?) dB/décade$"))
                    .match(lignes[i]);
            QVERIFY2(m.hasMatch(), qPrintable(texte));
            QCOMPARE(m.captured(1), noms[i]);
            QVERIFY2(std::fabs(m.captured(2).toDouble() + 20) < 0.5, qPrintable(texte));
        }
        const QStringList kv3 = sauve(QStringLiteral("sans-bande-passante.kv3"));
        QCOMPARE(kv3.value(16), lignes.join(QStringLiteral(" ; ")));
    }

    // The window's sweep on a DC level under CH2 alone (a single-supply
    // stage) and with x10 probes: each point it records is the RC
    // low-pass's gain; the 100 kHz point, whose swing the scope cannot
    // resolve at the sensitivity it took, is refused with its reason.
    void balayageNiveauContinu_data() {
        QTest::addColumn<double>("continu");
        QTest::addColumn<int>("sonde");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<QString>("motif");
        const QString mince = QStringLiteral(
            "L'excursion de CH2 (%1 V crête) tient sur moins d'une division à %2 V/div, le plus "
            "petit calibre que l'oscilloscope a pris : le point n'est pas enregistré.");
        QTest::newRow("alimentation simple, 2.5 V sous 0.1 V crête")
            << 2.5 << 1 << 0.1 << mince.arg("0.00096", "0.002");
        QTest::newRow("sonde x10, 0.5 V crête") << 0.0 << 10 << 0.5 << mince.arg("0.0048", "0.02");
    }
    void balayageNiveauContinu() {
        QFETCH(double, continu);
        QFETCH(int, sonde);
        QFETCH(double, amplitude);
        QFETCH(QString, motif);
        sim().SetDecalageSortie(continu);
        sim().SetSonde(sonde);
        const TResultatBalayage r = fenetre()->Balaye(Parametres(100, 100000, 1, amplitude, 0),
                                                      QStringLiteral("SIM0::GEN::INSTR"));
        QCOMPARE(r.erreur, QString());
        QCOMPARE(r.enregistres, 3);
        QCOMPARE(r.refuses, 1);
        QCOMPARE(dialogues_.erreurs + dialogues_.informations, QStringList{});
        VerifieGainsPasseBas(r.enregistres);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(statut(),
                 QStringLiteral("Balayage terminé : 3 point(s) enregistré(s), 1 refusé(s)"));
        QCOMPARE(journal().filter(QStringLiteral("Balayage : point refusé")),
                 QStringList{QStringLiteral("Balayage : point refusé à 100000 Hz : ") + motif});
        // The scope as it was: DC coupling on CH2.
        QVERIFY(!sim().CouplageAlternatif(2));
    }

    // A generator that runs 3 % above what it is told: the frequency check
    // refuses every point, and the run ends on a box that says the
    // generator did not follow, with a frequency commanded and the one
    // measured; the status line says the same.
    void balayageGenerateurQuiNeSuitPas() {
        banc_.poste->GenerateurSimule()->SetPanne(pgEcart);
        const TResultatBalayage r = fenetre()->Balaye(Parametres(100, 1000, 1, 1, 0),
                                                      QStringLiteral("SIM0::GEN::INSTR"));
        banc_.poste->GenerateurSimule()->SetPanne(pgAucune);
        QCOMPARE(r.erreur, QString());
        QCOMPARE(r.enregistres, 0);
        QCOMPARE(r.refusesFrequence, 2);
        QCOMPARE(graphe().NbrePoints, 0);
        QCOMPARE(dialogues_.informations, QStringList{});
        QCOMPARE(dialogues_.erreurs.size(), 1);
        const auto m =
            QRegularExpression(QStringLiteral("^Aucun point enregistré : le générateur n'a pas "
                                              "suivi \\(fréquence commandée 1000 Hz, mesurée "
                                              "([0-9.]+) Hz\\)\\.$"))
                .match(dialogues_.erreurs.first());
        QVERIFY2(m.hasMatch(), qPrintable(dialogues_.erreurs.first()));
        QVERIFY2(std::fabs(m.captured(1).toDouble() / 1030 - 1) < 0.005, qPrintable(m.captured(1)));
        QCOMPARE(statut(), dialogues_.erreurs.first());
    }

    // The sweep's dialog proposes a generator that can drive the signal of
    // the scope in use: beside the simulated scope its own generator only;
    // beside a socket scope (tds-sim) the generator served on the same
    // host, never the simulated one, which drives the simulated scope only,
    // even when the last sweep used it; none when there is none.
    void generateurPropose_data() {
        QTest::addColumn<bool>("socket");
        QTest::addColumn<bool>("avecGenerateur"); // tds-sim serves its generator too
        QTest::addColumn<QString>("retenu");      // the last sweep's
        QTest::addColumn<QString>("propose");     // "GEN": the socket generator
        QTest::addColumn<QStringList>("liste");
        QTest::newRow("simulateur") << false << false << ""
                                    << "SIM0::GEN::INSTR" << QStringList{"SIM0::GEN::INSTR"};
        QTest::newRow("tds-sim et son générateur") << true << true << ""
                                                   << "GEN" << QStringList{"GEN"};
        QTest::newRow("tds-sim, le simulé retenu") << true << true << "SIM0::GEN::INSTR"
                                                   << "GEN" << QStringList{"GEN"};
        QTest::newRow("tds-sim seul") << true << false << ""
                                      << "" << QStringList{};
    }
    void generateurPropose() {
        QFETCH(bool, socket);
        QFETCH(bool, avecGenerateur);
        QFETCH(QString, retenu);
        QFETCH(QString, propose);
        QFETCH(QStringList, liste);
        delete BodeForm;
        QString generateur;
        if (socket) {
            oscilloSocket_ = std::make_unique<TOscilloSimule>();
            generateurSocket_ = std::make_unique<TGenerateurSimule>(*oscilloSocket_);
            serveurScope_ = std::make_unique<TServeurSimule>(*oscilloSocket_);
            serveurGenerateur_ = std::make_unique<TServeurSimule>(*generateurSocket_);
            QVERIFY(serveurScope_->Ecoute(QHostAddress::LocalHost, 0));
            QVERIFY(serveurGenerateur_->Ecoute(QHostAddress::LocalHost, 0));
            const QString scope =
                QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(serveurScope_->Port());
            generateur =
                QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(serveurGenerateur_->Port());
            TConfigControle config = banc_.poste->Tvc1()->config();
            QVERIFY(config.simulateur);
            config.racineDev = banc_.dossier.filePath(QStringLiteral("dev-vide"));
            config.ressourcesSocket = QStringList{scope};
            if (avecGenerateur) config.ressourcesSocket << generateur;
            banc_.poste->Tvc1()->FixeConfig(config);
            banc_.poste->Tvc1()->Descriptor(scope);
            banc_.poste->FixeIdentite(banc_.poste->Session().Identifie(), true);
            QVERIFY(banc_.poste->oscilloPresent());
        }
        if (!retenu.isEmpty()) {
            TFichierIni ini(NomFichierIni);
            ini.WriteString(QStringLiteral("Balayage"), QStringLiteral("Ressource"), retenu);
            QVERIFY(ini.UpdateFile());
        }
        entre();
        QString lu;
        QStringList offerts;
        QTimer::singleShot(0, this, [&] {
            auto* dlg = qobject_cast<TBalayageDlg*>(QApplication::activeModalWidget());
            if (!dlg) return;
            lu = dlg->RessourceCB->currentText();
            for (int i = 0; i < dlg->RessourceCB->count(); ++i)
                offerts << dlg->RessourceCB->itemText(i);
            dlg->CancelBtn->click();
        });
        banc_.clic(controle<QToolButton>("BalayageBtn"));
        const auto nomme = [&](const QString& r) {
            return r == QLatin1String("GEN") ? generateur : r;
        };
        QCOMPARE(lu, nomme(propose));
        QStringList attendus;
        for (const QString& r : liste)
            attendus << nomme(r);
        QCOMPARE(offerts, attendus);
    }

    // The series' limit ends a sweep with its own words; CH2 off ends it
    // before anything is set, with the mode's message.
    void balayageLimites() {
        TParametresBalayage p = Parametres(100, 1000, 10, 1, 0);
        graphe().NbrePoints = TBodeForm::MaxiPoints - 2;
        for (int i = 0; i < graphe().NbrePoints; ++i)
            for (int k = 0; k < 3; ++k)
                graphe().voie[size_t(k)]->valeur[i] = 1000;
        TResultatBalayage r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
        QCOMPARE(r.enregistres, 2);
        QCOMPARE(r.refuses, 0);
        QVERIFY(r.plein);
        QCOMPARE(statut(), QStringLiteral("Balayage arrêté : limite de 5000 points atteinte, 2 "
                                          "point(s) enregistré(s)"));
        graphe().NbrePoints = 0;
        sim().SetVoieAffichee(2, false);
        const qsizetype avant = TBancMode::commandes().size();
        r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
        QCOMPARE(r.erreur, QStringLiteral("Deux voies actives nécessaires pour mesurer gain/phase"));
        QCOMPARE(dialogues_.erreurs,
                 QStringList{QStringLiteral("Balayage interrompu après 0 point(s) : Deux voies "
                                            "actives nécessaires pour mesurer gain/phase")});
        for (const QString& c : TBancMode::commandes().mid(avant))
            QVERIFY2(!c.contains(QStringLiteral(":SCA ")), qPrintable(c));
    }

    // Traces moved apart with the position knobs and a DC level on the
    // generator: the sweep sizes the screen on position 0 and puts the
    // positions back; the gains stay on the RC low-pass's theory.
    void balayageTracesDecalees() {
        sim().SetPositionVerticale(1, 3);
        sim().SetPositionVerticale(2, -2);
        sim().SetDecalage(0.5);
        TParametresBalayage p = Parametres(100, 10000, 4, 2, 0);
        const TResultatBalayage r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
        QCOMPARE(dialogues_.erreurs, QStringList{});
        QCOMPARE(r.erreur, QString());
        QCOMPARE(r.enregistres, 9);
        VerifieGainsPasseBas(r.enregistres);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(sim().PositionVerticale(1), 3.0);
        QCOMPARE(sim().PositionVerticale(2), -2.0);
        QVERIFY(!sim().SequenceUnique());
    }

    // The scope at its own speed, below 7 Hz where a free-running TDS scans
    // without trigger: each point comes from one single acquisition
    // triggered on the reference, so both curves share one screen and the
    // phase is the circuit's (-45° at the cut-off).
    void balayageLentEnTempsReel() {
        TOscilloSimule::TTempsReel t;
        t.actif = true;
        t.debit = 2e6; // the transfers are not what this test is about
        sim().SetTempsReel(t);
        sim().SetCoupure(5);
        TParametresBalayage p = Parametres(5, 6, 1, 2, 0);
        const TResultatBalayage r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
        QCOMPARE(r.erreur, QString());
        QCOMPARE(r.enregistres, 2);
        for (int i = 0; i < 2; ++i) {
            const double x = voie(0).valeur[i] / 5;
            const double phase = -std::atan(x) * 180 / Pi;
            QVERIFY2(std::fabs(voie(2).valeur[i] - phase) < 1,
                     qPrintable(QStringLiteral("%1 Hz : %2° au lieu de %3°")
                                    .arg(voie(0).valeur[i])
                                    .arg(voie(2).valeur[i])
                                    .arg(phase)));
        }
    }

    // A noisy signal: averaging acquisitions a point brings the gains
    // closer to the circuit's (the noise falls as the square root: a
    // quarter over 16). Measured at the known frequency, a point is off
    // by the noise alone, so the RMS of the errors over eleven points is
    // what is compared.
    void balayageMoyenne() {
        const auto ecart = [&](int moyenne) {
            delete BodeForm;
            entre();
            sim().SetBruit(0.02, 7);
            TParametresBalayage p = Parametres(3000, 30000, 10, 2, 0);
            p.moyenne = moyenne;
            const TResultatBalayage r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
            if (r.enregistres != 11)
                qFatal("balayage incomplet : %d points, %d refusés %s", r.enregistres, r.refuses,
                       qPrintable(journal().filter(QStringLiteral("refusé")).join(QChar('|'))));
            double e = 0;
            for (int i = 0; i < r.enregistres; ++i) {
                const double x = voie(0).valeur[i] / Coupure;
                e += std::pow(voie(1).valeur[i] * std::sqrt(1 + x * x) - 1, 2);
            }
            return std::pair{std::sqrt(e / r.enregistres), r.acquisitions};
        };
        const auto [seule, a1] = ecart(1);
        const auto [seize, a16] = ecart(16);
        qInfo("écart de gain quadratique : %.4f sans moyenne, %.4f sur 16 acquisitions", seule,
              seize);
        QVERIFY2(seize < seule / 2, qPrintable(QStringLiteral("%1 / %2").arg(seize).arg(seule)));
        // Fifteen more a point at least; the noise may also make a first
        // acquisition look clipped in one run and not the other.
        QVERIFY2(a16 - a1 >= 11 * 15 && a1 >= 11,
                 qPrintable(QStringLiteral("%1 puis %2 acquisitions").arg(a1).arg(a16)));
    }

    // A generator that is not there, then a scope that stops answering in
    // the middle of the run: the message, and the points recorded kept.
    void balayageEnErreur() {
        TParametresBalayage p = Parametres(100, 10000, 10, 1, 0);
        const TResultatBalayage absent =
            fenetre()->Balaye(p, QStringLiteral("TCPIP0::127.0.0.1::1::SOCKET"));
        QCOMPARE(absent.enregistres, 0);
        QCOMPARE(dialogues_.erreurs.size(), 1);
        QVERIFY2(dialogues_.erreurs.first().startsWith(QStringLiteral("Connexion impossible au "
                                                                      "générateur")),
                 qPrintable(dialogues_.erreurs.first()));
        TPanne panne;
        panne.type = tpConnexionFermee;
        panne.commande = QStringLiteral("HOR:SCA");
        sim().AjoutePanne(panne); // at the first time base of the run
        const TResultatBalayage r = fenetre()->Balaye(p, QStringLiteral("SIM0::GEN::INSTR"));
        QVERIFY(!r.erreur.isEmpty());
        QCOMPARE(dialogues_.erreurs.size(), 2);
        QCOMPARE(dialogues_.erreurs.last(),
                 QStringLiteral("Balayage interrompu après %1 point(s) : %2")
                     .arg(r.enregistres)
                     .arg(r.erreur));
        QCOMPARE(graphe().NbrePoints, r.enregistres);
        QVERIFY(!fenetre()->BalayageEnCours());
    }
};

QTEST_MAIN(TestBodeForm)
#include "test_bodeform.moc"
