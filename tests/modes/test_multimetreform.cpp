// The multimeter window, offscreen, on the simulated oscilloscope: the
// cycle's queries and values, recording, undo and reset, errors, range
// growth, the channel exchange, the series limit, the save and the
// settings. The cycle is driven directly, never by waiting for the timer.
#include "data/catalogue.h"
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/fichierini.h"
#include "data/nombres.h"
#include "data/texte.h"
#include "dialogs/voiesdlg.h"
#include "dialogs/voiexdlg.h"
#include "display/graphe.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "modes/cyclemultimetre.h"
#include "modes/multimetreform.h"
#include "modes/recuperation.h"
#include "support/boitesreelles.h"
#include "sim/oscillosimule.h"
#include "station/postemesure.h"
#include "support/bancmode.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

class TestMultimetreForm : public QObject {
    Q_OBJECT

    TBancMode banc_;
    TDialoguesScript dialogues_;

    TMultimetreForm* fenetre() {
        if (!MultimetreForm) qFatal("fenêtre du multimètre absente");
        return MultimetreForm;
    }
    template <typename T> T* controle(const char* nom) {
        T* w = fenetre()->findChild<T*>(QString::fromLatin1(nom));
        if (!w) qFatal("contrôle %s absent", nom);
        return w;
    }
    TOscilloSimule& sim() { return banc_.sim(); }
    Tgraphe& graphe() { return *fenetre()->GrapheMult; }
    QString label(const char* nom) { return controle<QLabel>(nom)->text(); }
    QString titre(const char* nom) { return controle<QGroupBox>(nom)->title(); }
    bool actif(const char* nom) { return controle<QWidget>(nom)->isEnabled(); }
    bool visible(const char* nom) { return controle<QWidget>(nom)->isVisibleTo(fenetre()); }
    static QStringList commandes() { return TBancMode::commandes(); }

    // Adds sections after the catalogue written at start; `seul`: the
    // file holds only them.
    void ecritIni(const QByteArray& texte, bool seul = false) {
        QFile f(NomFichierIni);
        QVERIFY(f.open(seul ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append));
        f.write(texte);
    }
    void entre() { banc_.entre<TMultimetreForm>(mMult); }
    void mesure() { fenetre()->Mesure(); }
    // `n` points recorded by the space bar, a cycle before each.
    void enregistrePoints(int n) {
        for (int i = 0; i < n; ++i) {
            mesure();
            banc_.touche(Qt::Key_Space);
        }
        QCOMPARE(graphe().NbrePoints, n);
    }

private slots:
    void init() {
        dialogues_ = TDialoguesScript();
        banc_.prepare(dialogues_, 300);
        InstalleCatalogueDefaut(NomFichierIni);
    }
    void cleanup() {
        banc_.termine(MultimetreForm);
        // The channel dialogs live on after the window, as in the program;
        // each test reads its own settings file.
        delete VoiesDlg;
        delete VoieXDlg;
        QVERIFY(!MultimetreForm);
    }

    // A cycle on each family's simulated scope shows what it shows on the
    // TDS, and a recorded point holds the same values.
    void cycleSurChaqueFamille_data() {
        QTest::addColumn<QString>("modele");
        for (const char* m : {"TBS1052C", "DS1054Z", "SDS1202X-E", "DSOX1102G"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void cycleSurChaqueFamille() {
        QFETCH(QString, modele);
        const auto releve = [this](QStringList& labels, std::array<double, 3>& valeurs) {
            sim().SetFrequence(1500);
            sim().SetAmplitude(2);
            sim().Autoreglage();
            entre();
            mesure();
            labels = {label("Label1"), label("Label2"), label("Label3")};
            banc_.touche(Qt::Key_Space);
            QCOMPARE(graphe().NbrePoints, 1);
            for (int i = 0; i < 3; ++i)
                valeurs[size_t(i)] = graphe().voie[size_t(i)]->valeur[0];
            banc_.termine(MultimetreForm);
            delete VoiesDlg;
            delete VoieXDlg;
        };
        QStringList labelsTds, labels;
        std::array<double, 3> tds{}, autre{};
        releve(labelsTds, tds);
        banc_.prepare(dialogues_, 300, false, modele);
        InstalleCatalogueDefaut(NomFichierIni);
        releve(labels, autre);
        QCOMPARE(labels, labelsTds);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::fabs(autre[size_t(i)] - tds[size_t(i)]) <= 1e-3 * std::fabs(tds[size_t(i)]),
                     qPrintable(QStringLiteral("%1 : %2 au lieu de %3")
                                    .arg(i)
                                    .arg(autre[size_t(i)])
                                    .arg(tds[size_t(i)])));
        banc_.prepare(dialogues_, 300);
    }

    // A channel whose settings name its type: the TDS gets the command text
    // as it stands, another family the query of the type; the file keeps
    // the key.
    void typeNommeParLesReglages_data() {
        QTest::addColumn<QString>("modele");
        QTest::newRow("TDS2012") << "TDS2012";
        QTest::newRow("DS1054Z") << "DS1054Z";
    }
    void typeNommeParLesReglages() {
        QFETCH(QString, modele);
        if (modele != QLatin1String("TDS2012")) {
            banc_.prepare(dialogues_, 300, false, modele);
            InstalleCatalogueDefaut(NomFichierIni);
        }
        ecritIni("\r\n[Voie2]\r\nNom=Vpp\r\nUnite=V\r\nCommand=VCC\r\nType=PK2PK\r\n"
                 "Active=1\r\nPositive=1\r\nMaxi=10\r\n");
        sim().SetFrequence(1000);
        sim().SetAmplitude(2);
        sim().Autoreglage();
        entre();
        const qsizetype avant = commandes().size();
        mesure();
        if (modele == QLatin1String("TDS2012")) {
            QVERIFY(commandes().mid(avant).contains(
                QStringLiteral("MEASU:IMM:SOU CH2; TYP VCC; VAL?")));
        } else {
            QVERIFY(commandes().mid(avant).contains(QStringLiteral(":MEAS:ITEM? VPP,CHAN2")));
            const double vpp = graphe().voie[2]->valeurCourante;
            const double attendu = 2 * 2 * std::abs(sim().Transmittance(1000));
            QVERIFY2(std::fabs(vpp / attendu - 1) < 0.02, qPrintable(QString::number(vpp)));
        }
        banc_.termine(MultimetreForm);
        QCOMPARE(TFichierIni(NomFichierIni).ReadString(QStringLiteral("Voie2"),
                                                       QStringLiteral("Type"), QString()),
                 QStringLiteral("PK2PK"));
        banc_.prepare(dialogues_, 300);
    }

    // A first run without settings: the scales, then f on CH1, then the two
    // RMS voltages, in this order; the panels of the defaults.
    void premierCycle() {
        entre();
        QCOMPARE(titre("GroupBox1"), QStringLiteral("CH1 100 Hz..10 kHz"));
        QCOMPARE(titre("GroupBox2"), QStringLiteral("CH1 Tension efficace 5 V"));
        QCOMPARE(titre("GroupBox3"), QStringLiteral("CH2 Tension efficace 5 V"));
        QCOMPARE(label("Label2"), QStringLiteral("Ve"));
        QVERIFY(!actif("EnregistreBtn"));
        QVERIFY(controle<QTimer>("Timer")->isActive());
        QCOMPARE(controle<QTimer>("Timer")->interval(), 3000);
        const qsizetype avant = commandes().size();
        mesure();
        QCOMPARE(commandes().mid(avant), (QStringList{"HOR:SCA?", "CH1:SCA?", "CH2:SCA?",
                                                      "MEASU:IMM:SOU CH1; TYP FREQ; VAL?",
                                                      "MEASU:IMM:SOU CH1; TYP CRMS; VAL?",
                                                      "MEASU:IMM:SOU CH2; TYP CRMS; VAL?"}));
        QVERIFY(actif("EnregistreBtn"));
        QVERIFY(!controle<QWidget>("PanelErreurLecture")->isVisible());
    }

    // The simulator's RC low-pass at its cut-off: f read as 1 kHz, CH2's
    // RMS voltage 1/sqrt(2) of CH1's.
    void valeursDuSimulateur() {
        sim().SetCoupure(1000);
        sim().SetFrequence(1000);
        sim().Autoreglage();
        entre();
        mesure();
        const Tgraphe& g = graphe();
        QVERIFY2(std::fabs(g.voie[0]->valeurCourante - 1000) < 1,
                 qPrintable(QString::number(g.voie[0]->valeurCourante)));
        const double rapport = g.voie[2]->valeurCourante / g.voie[1]->valeurCourante;
        QVERIFY2(std::fabs(rapport - 1 / std::sqrt(2.0)) < 0.02,
                 qPrintable(QString::number(rapport)));
        QVERIFY(label("Label1").startsWith(QStringLiteral("f=1")));
        QVERIFY(label("Label2").startsWith(QStringLiteral("Ve=")));
    }

    // Recording by the button and by the space bar, undo, reset with its
    // question; the buttons that show with the points.
    void enregistrement() {
        entre();
        mesure();
        QTest::mouseClick(controle<QToolButton>("EnregistreBtn"), Qt::LeftButton);
        QCOMPARE(graphe().NbrePoints, 1);
        QVERIFY(visible("UndoBtn") && visible("ResetDataBtn") && visible("AddDataBtn"));
        QVERIFY(!visible("FileSaveBtn"));
        // Quick presses on the same cycle record nothing more: one point
        // per measurement cycle (a space on a button never clicks it).
        QVERIFY(!actif("EnregistreBtn"));
        QTest::keyClick(controle<QToolButton>("ExitBtn"), Qt::Key_Space);
        QTest::keyClick(fenetre(), Qt::Key_Space);
        banc_.touche(Qt::Key_Space);
        QCOMPARE(graphe().NbrePoints, 1);
        QVERIFY(MultimetreForm);
        mesure();
        QVERIFY(actif("EnregistreBtn"));
        QTest::keyClick(fenetre(), Qt::Key_Space);
        mesure();
        banc_.touche(Qt::Key_Space);
        QCOMPARE(graphe().NbrePoints, 3);
        QCOMPARE(graphe().voie[0]->valeur[1], graphe().voie[0]->valeur[2]); // a steady signal
        QVERIFY(visible("FileSaveBtn") && visible("ClipSaveBtn") && visible("RegSaveBtn"));
        QTest::mouseClick(controle<QToolButton>("UndoBtn"), Qt::LeftButton);
        QCOMPARE(graphe().NbrePoints, 2);
        QVERIFY(!visible("FileSaveBtn"));
        dialogues_.reponsesConfirme = {false, true};
        QTest::mouseClick(controle<QToolButton>("ResetDataBtn"), Qt::LeftButton);
        QCOMPARE(graphe().NbrePoints, 2);
        QTest::mouseClick(controle<QToolButton>("ResetDataBtn"), Qt::LeftButton);
        QCOMPARE(graphe().NbrePoints, 0);
        QCOMPARE(dialogues_.confirmations, (QStringList{"Suppression des données courantes",
                                                        "Suppression des données courantes"}));
        QVERIFY(!visible("UndoBtn"));
        // Undo at 0 stays at 0.
        fenetre()->UndoBtnClick();
        QCOMPARE(graphe().NbrePoints, 0);
    }

    // Without a number on every channel, nothing can be recorded and the
    // space reaches the focused control.
    void erreurs_data() {
        QTest::addColumn<bool>("retenue");
        QTest::newRow("réponse retenue") << true;
        QTest::newRow("mesure impossible 9.9E37") << false;
    }
    void erreurs() {
        QFETCH(bool, retenue);
        entre();
        mesure();
        QVERIFY(actif("EnregistreBtn"));
        if (retenue) {
            TPanne p;
            p.type = tpReponseRetenue;
            p.commande = QStringLiteral("MEASU:IMM:VAL?");
            p.voie = 2;
            p.fois = TPanne::Toujours;
            sim().AjoutePanne(p);
        } else {
            sim().SetVoieAffichee(2, false); // a channel off measures nothing
        }
        mesure();
        QCOMPARE(label("Label3"), QStringLiteral("Vs=erreur"));
        QVERIFY(std::isnan(graphe().voie[2]->valeurCourante));
        QCOMPARE(graphe().voie[2]->incertitudeCourante, 0.0);
        QVERIFY(!actif("EnregistreBtn"));
        QTest::keyClick(fenetre(), Qt::Key_Space);
        QCOMPARE(graphe().NbrePoints, 0);
    }

    // Range growth of the abscissa (12345 Hz: 10 kHz -> 20 kHz) and its
    // floor (55 Hz: 100 Hz -> 50 Hz), captions rebuilt.
    void croissance_data() {
        QTest::addColumn<double>("frequence");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<QString>("titre");
        QTest::newRow("12345 Hz") << 12345.0 << 100.0 << 20000.0 << "CH1 100 Hz..20 kHz";
        QTest::newRow("55 Hz") << 55.0 << 50.0 << 10000.0 << "CH1 50 Hz..10 kHz";
        QTest::newRow("dans la plage") << 5000.0 << 100.0 << 10000.0 << "CH1 100 Hz..10 kHz";
    }
    void croissance() {
        QFETCH(double, frequence);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(QString, titre);
        sim().SetFrequence(frequence);
        sim().Autoreglage();
        entre();
        mesure();
        QCOMPARE(graphe().voie[0]->mini, mini);
        QCOMPARE(graphe().voie[0]->maxi, maxi);
        QCOMPARE(this->titre("GroupBox1"), titre);
    }

    // Range growth on a value of the series: the next digit of its decade,
    // never a hair above the value (0.3 / 0.1 is 2.9999999999999996).
    void croissanceArrondie_data() {
        QTest::addColumn<int>("voie");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<double>("miniAttendu");
        QTest::addColumn<double>("maxiAttendu");
        QTest::newRow("0,3 V sur 0,2") << 1 << 0.3 << 0.0 << 0.2 << 0.0 << 0.4;
        QTest::newRow("0,7 V sur 0,5") << 1 << 0.7 << 0.0 << 0.5 << 0.0 << 0.8;
        QTest::newRow("0,3 V égal au maxi") << 1 << 0.3 << 0.0 << 0.3 << 0.0 << 0.3;
        QTest::newRow("0,3 V un cheveu au-dessus")
            << 1 << std::nextafter(0.3, 1.0) << 0.0 << 0.3 << 0.0 << 0.4;
        QTest::newRow("0,034 V sur 0,03") << 1 << 0.034 << 0.0 << 0.03 << 0.0 << 0.04;
        QTest::newRow("30 Hz sous 100") << 0 << 30.0 << 100.0 << 10000.0 << 30.0 << 10000.0;
        QTest::newRow("0,3 Hz sous 100") << 0 << 0.3 << 100.0 << 10000.0 << 1.0 << 10000.0;
        QTest::newRow("10000,5 Hz") << 0 << 10000.5 << 100.0 << 10000.0 << 100.0 << 20000.0;
        // The floor of a log axis: exactly on a digit, and at 1 Hz.
        QTest::newRow("20 Hz sous 100") << 0 << 20.0 << 100.0 << 10000.0 << 20.0 << 10000.0;
        QTest::newRow("1 Hz sous 100") << 0 << 1.0 << 100.0 << 10000.0 << 1.0 << 10000.0;
        QTest::newRow("0,99 Hz sous 100") << 0 << 0.99 << 100.0 << 10000.0 << 1.0 << 10000.0;
    }
    void croissanceArrondie() {
        QFETCH(int, voie);
        QFETCH(double, valeur);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(double, miniAttendu);
        QFETCH(double, maxiAttendu);
        Tgraphe g;
        Tvoie& v = *g.voie[size_t(voie)];
        v.mini = mini;
        v.maxi = maxi;
        v.valeurCourante = valeur;
        QCOMPARE(CroissancePlage(g, voie), mini != miniAttendu || maxi != maxiAttendu);
        QCOMPARE(v.mini, miniAttendu);
        QCOMPARE(v.maxi, maxiAttendu);
    }

    // More than eight periods on the screen is too slow a time base: at
    // 1 ms/div, 800 Hz is exactly eight and shows its value, 801 Hz does
    // not (the value stays the current point either way).
    void baseDeTempsTropLente_data() {
        QTest::addColumn<double>("frequence");
        QTest::addColumn<QString>("etiquette");
        QTest::newRow("huit périodes") << 800.0 << "f=800 Hz";
        QTest::newRow("un peu plus") << 801.0 << "Base de temps trop lente";
    }
    void baseDeTempsTropLente() {
        QFETCH(double, frequence);
        QFETCH(QString, etiquette);
        sim().SetFrequence(frequence);
        sim().SetSecondesParDivision(1e-3);
        entre();
        mesure();
        QCOMPARE(label("Label1"), etiquette);
        QCOMPARE(graphe().voie[0]->valeurCourante, frequence);
        QVERIFY(actif("EnregistreBtn"));
    }

    // Each ordinate's uncertainty comes from its own channel's scale.
    void incertitudeParVoie_data() {
        QTest::addColumn<double>("ch1");
        QTest::addColumn<double>("ch2");
        QTest::newRow("CH1 1 V, CH2 0,1 V") << 1.0 << 0.1;
        QTest::newRow("CH1 0,1 V, CH2 1 V") << 0.1 << 1.0;
    }
    void incertitudeParVoie() {
        QFETCH(double, ch1);
        QFETCH(double, ch2);
        ecritIni("[Voie1]\r\nIncertitude=4\r\n[Voie2]\r\nIncertitude=4\r\n");
        sim().SetAmplitude(0.2);
        sim().SetVoltsParDivision(1, ch1);
        sim().SetVoltsParDivision(2, ch2);
        entre();
        mesure();
        // A quarter of a level of the channel's 256 over eight divisions.
        QCOMPARE(graphe().voie[1]->incertitudeCourante, 8 * ch1 / 256 / 4);
        QCOMPARE(graphe().voie[2]->incertitudeCourante, 8 * ch2 / 256 / 4);
    }

    // Only the second ordinate active: it is measured as the first one and
    // its panel keeps its colour; the other panel is grey and empty.
    void echangeDesVoies() {
        ecritIni("[Voie1]\r\nActive=0\r\n[Voie2]\r\nActive=1\r\n");
        entre();
        const Tgraphe& g = graphe();
        QCOMPARE(g.DerniereVoie, 1);
        QCOMPARE(g.voie[1]->Nom, QStringLiteral("Vs"));
        QCOMPARE(g.voie[1]->GBvoie, controle<QGroupBox>("GroupBox3"));
        QCOMPARE(titre("GroupBox2"), QString());
        QVERIFY(!controle<QLabel>("Label2")->isVisibleTo(fenetre()));
        QCOMPARE(controle<QGroupBox>("GroupBox2")->palette().color(QPalette::Window),
                 QColor(128, 128, 128));
        QCOMPARE(controle<QGroupBox>("GroupBox3")->palette().color(QPalette::Window),
                 CouleurVersQColor(32768));
        const qsizetype avant = commandes().size();
        mesure();
        QCOMPARE(commandes().mid(avant).last(),
                 QStringLiteral("MEASU:IMM:SOU CH2; TYP CRMS; VAL?"));
        QCOMPARE(commandes().size() - avant, 5);
    }

    // The series limit: at 5000 points recording stops and the timer too.
    void limiteDesPoints_data() {
        QTest::addColumn<int>("avant");
        QTest::addColumn<bool>("enregistrable");
        QTest::newRow("4999 points") << 4999 << true;
        QTest::newRow("5000 points") << 5000 << false;
    }
    void limiteDesPoints() {
        QFETCH(int, avant);
        QFETCH(bool, enregistrable);
        entre();
        mesure();
        graphe().NbrePoints = avant;
        fenetre()->AfficheBoutons();
        QCOMPARE(actif("EnregistreBtn"), enregistrable);
        QCOMPARE(controle<QTimer>("Timer")->isActive(), enregistrable);
        fenetre()->EnregistreBtnClick();
        QCOMPARE(graphe().NbrePoints, 5000);
        QVERIFY(!actif("EnregistreBtn"));
        QVERIFY(!controle<QTimer>("Timer")->isActive());
        fenetre()->FormActivate();
        QVERIFY(!controle<QTimer>("Timer")->isActive());
    }

    // A cycle waiting for the instrument lets the window repaint; a second
    // one started meanwhile (the timer firing again) is skipped, and a
    // click on a channel panel opens nothing.
    void cyclesSansChevauchement() {
        entre();
        TPanne retard;
        retard.type = tpDelai;
        retard.commande = QStringLiteral("HOR:SCA?");
        retard.delaiMs = 250;
        sim().AjoutePanne(retard);
        struct TCompteur : QObject {
            int peintures = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++peintures;
                return false;
            }
        } compteur;
        controle<QWidget>("Oscillo")->installEventFilter(&compteur);
        bool pendant = false;
        qsizetype commandesPendant = -1;
        int ouvertures = -1;
        QTimer::singleShot(50, this, [&] {
            pendant = fenetre()->CycleEnCours();
            controle<QWidget>("Oscillo")->update();
            QTest::qWait(30);
            const qsizetype avant = commandes().size();
            fenetre()->TimerTimer();
            commandesPendant = commandes().size() - avant;
            const TReponsesModales reponses;
            for (const char* panneau : {"GroupBox1", "Label2", "GroupBox3"})
                TBancMode::clic(controle<QWidget>(panneau));
            QCoreApplication::processEvents();
            ouvertures = reponses.ouvertures;
        });
        const qsizetype avant = commandes().size();
        mesure();
        QVERIFY(pendant);
        QCOMPARE(commandesPendant, 0);
        QCOMPARE(ouvertures, 0);
        QVERIFY(compteur.peintures > 0);
        QCOMPARE(commandes().size() - avant, 6);
        QVERIFY(!fenetre()->CycleEnCours());
    }

    // The timer runs only while the window is active.
    void minuterie() {
        entre();
        fenetre()->FormDeactivate();
        QVERIFY(!controle<QTimer>("Timer")->isActive());
        fenetre()->FormActivate();
        QVERIFY(controle<QTimer>("Timer")->isActive());
    }

    // A saved series reads back point for point; closing asks "Sauvegarde".
    void sauvegardeEtFermeture() {
        entre();
        for (double f : {200.0, 500.0, 2000.0}) {
            sim().SetFrequence(f);
            sim().Autoreglage();
            mesure();
            fenetre()->EnregistreBtnClick();
        }
        const QString nom = banc_.dossier.filePath(QStringLiteral("serie.txt"));
        dialogues_.reponsesFichier << TReponseFichier{true, nom, 1};
        QTest::mouseClick(controle<QToolButton>("FileSaveBtn"), Qt::LeftButton);
        QFile f(nom);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lignes = DepuisWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lignes.value(1), QStringLiteral("f\tVe\tVs\t"));
        for (int k = 0; k < 3; ++k) {
            const QStringList l = lignes.value(4 + k).split(QChar('\t'));
            QCOMPARE(l.value(0), NombreToStrPoint(graphe().voie[0]->valeur[k]));
        }
        QVERIFY(controle<QTimer>("Timer")->isActive());
        dialogues_.reponsesConfirme = {false};
        fenetre()->close();
        QCOMPARE(dialogues_.confirmations, QStringList{"Sauvegarde"});
        QCOMPARE(banc_.poste->AcquisitionEnCours(), mNone);
    }

    // The tool bar buttons never take the focus: a space that cannot record
    // (no cycle yet, or one that measured nothing) reaches no button; the
    // window stays with its points and asks nothing.
    void espaceSansEnregistrement_data() {
        QTest::addColumn<int>("points");
        QTest::newRow("à l'entrée") << 0;
        QTest::newRow("après une lecture manquée") << 3;
    }
    void espaceSansEnregistrement() {
        QFETCH(int, points);
        entre();
        for (QToolButton* b : fenetre()->findChildren<QToolButton*>())
            QVERIFY2(b->focusPolicy() == Qt::NoFocus, qPrintable(b->objectName()));
        enregistrePoints(points);
        if (points > 0) {
            sim().SetAmplitude(0); // nothing to measure: "f=erreur"
            mesure();
            QCOMPARE(label("Label1"), QStringLiteral("f=erreur"));
        }
        QVERIFY(!actif("EnregistreBtn"));
        banc_.touche(Qt::Key_Space);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(MultimetreForm);
        QCOMPARE(dialogues_.confirmations, QStringList{});
        QCOMPARE(graphe().NbrePoints, points);
        QCOMPARE(banc_.poste->AcquisitionEnCours(), mMult);
    }

    // A save that fails at closing keeps the window open with its points;
    // a later closing asks again. The folder of the file is a plain file,
    // which refuses the write whoever runs the test.
    void sauvegardeEchoueeALaFermeture() {
        entre();
        enregistrePoints(3);
        QFile bloc(banc_.dossier.filePath(QStringLiteral("fichier")));
        QVERIFY(bloc.open(QIODevice::WriteOnly));
        bloc.close();
        dialogues_.reponsesConfirme = {true, false};
        dialogues_.reponsesFichier << TReponseFichier{
            true, banc_.dossier.filePath(QStringLiteral("fichier/serie.kv3")), 0};
        TBancMode::clic(controle<QToolButton>("ExitBtn"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(MultimetreForm);
        QCOMPARE(dialogues_.erreurs.size(), 1);
        QCOMPARE(graphe().NbrePoints, 3);
        QVERIFY(fenetre()->isVisible());
        QCOMPARE(banc_.poste->AcquisitionEnCours(), mMult);
        // The cycles go on.
        QVERIFY(controle<QTimer>("Timer")->isActive());
        TBancMode::clic(controle<QToolButton>("ExitBtn"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(dialogues_.confirmations, QStringList(2, QStringLiteral("Sauvegarde")));
        QVERIFY(!MultimetreForm);
    }

    // After a channel or frequency dialog the current point is no longer
    // recordable: only a new cycle gives one (activating the second
    // ordinate must not record Vs = 0).
    void pointEffaceParUnDialogue_data() {
        QTest::addColumn<QString>("panneau");
        QTest::addColumn<QString>("bouton");
        QTest::newRow("fréquence, OK") << "GroupBox1" << "OKBtn";
        QTest::newRow("fréquence, Annuler") << "GroupBox1" << "CancelBtn";
        QTest::newRow("Vs activée") << "GroupBox3" << "ActiveBtn";
    }
    void pointEffaceParUnDialogue() {
        QFETCH(QString, panneau);
        QFETCH(QString, bouton);
        ecritIni("[Voie2]\r\nActive=0\r\n");
        entre();
        mesure();
        QVERIFY(actif("EnregistreBtn"));
        {
            const TReponsesModales reponses({bouton});
            TBancMode::clic(controle<QGroupBox>(panneau.toLatin1().constData()));
            QCOMPARE(reponses.ouvertures, 1);
        }
        QVERIFY(!actif("EnregistreBtn"));
        banc_.touche(Qt::Key_Space);
        QCOMPARE(graphe().NbrePoints, 0);
        mesure();
        banc_.touche(Qt::Key_Space);
        QCOMPARE(graphe().NbrePoints, 1);
        for (int k = 0; k <= graphe().DerniereVoie; ++k)
            QVERIFY2(graphe().voie[size_t(k)]->valeur[0] > 0, qPrintable(QString::number(k)));
    }

    // "Désactiver" on the first ordinate: one click, one dialog, and the
    // channel that took its slot stays active.
    void desactiverOuvreUnDialogue() {
        entre();
        const TReponsesModales reponses({QStringLiteral("DesactiveBtn")});
        TBancMode::clic(controle<QLabel>("Label2"));
        QCOMPARE(reponses.ouvertures, 1);
        QCOMPARE(graphe().DerniereVoie, 1);
        QCOMPARE(graphe().voie[1]->Nom, QStringLiteral("Vs"));
        QVERIFY(graphe().voie[1]->Active);
        QVERIFY(!graphe().voie[2]->Active);
    }

    // The series goes when the count of ordinates changes (one of two
    // deactivated, a second activated), never without asking: "Non",
    // Escape or closing the question leave the channels and the points as
    // they were. A channel changed without changing the count keeps them
    // without a question.
    void changementDuNombreDOrdonnees_data() {
        QTest::addColumn<QByteArray>("reglages");
        QTest::addColumn<QString>("panneau");
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<TGeste>("geste");
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("points");
        const QByteArray sansVs("[Voie2]\r\nActive=0\r\n");
        QTest::newRow("Vs désactivée, Oui")
            << QByteArray() << "GroupBox3" << "DesactiveBtn" << TGeste::Oui << true << 0;
        QTest::newRow("Vs désactivée, Non")
            << QByteArray() << "GroupBox3" << "DesactiveBtn" << TGeste::Non << true << 2;
        QTest::newRow("Vs désactivée, Échap")
            << QByteArray() << "GroupBox3" << "DesactiveBtn" << TGeste::Echap << true << 2;
        QTest::newRow("Vs désactivée, fermée")
            << QByteArray() << "GroupBox3" << "DesactiveBtn" << TGeste::Fermer << true << 2;
        QTest::newRow("Vs activée, Oui")
            << sansVs << "GroupBox3" << "ActiveBtn" << TGeste::Oui << true << 0;
        QTest::newRow("Vs activée, Échap")
            << sansVs << "GroupBox3" << "ActiveBtn" << TGeste::Echap << true << 2;
        QTest::newRow("Ve modifiée, Vs gardée")
            << QByteArray() << "GroupBox2" << "ActiveBtn" << TGeste::Oui << false << 2;
    }
    void changementDuNombreDOrdonnees() {
        QFETCH(QByteArray, reglages);
        QFETCH(QString, panneau);
        QFETCH(QString, bouton);
        QFETCH(TGeste, geste);
        QFETCH(bool, question);
        QFETCH(int, points);
        if (!reglages.isEmpty()) ecritIni(reglages);
        entre();
        enregistrePoints(2);
        const QString recup = fenetre()->Recuperation()->Chemin();
        const QByteArray serie = TBancMode::octets(recup);
        // The file written again says the same, but for the time it was written.
        const auto sansDate = [](const QByteArray& octets) {
            return QString::fromUtf8(octets).remove(
                QRegularExpression(QStringLiteral("\\ndate [^\\n]*")));
        };
        const int derniere = graphe().DerniereVoie;
        const QString nom2 = graphe().voie[2]->Nom;
        TBoitesReelles boites;
        boites.gestes = {geste};
        FixeDialogues(&boites);
        {
            const TReponsesModales reponses({bouton});
            banc_.clic(controle<QGroupBox>(panneau.toLatin1().constData()));
            QCOMPARE(reponses.ouvertures, 1);
        }
        FixeDialogues(&dialogues_);
        QCOMPARE(boites.fautes, QStringList{});
        // "Non" loses nothing here: two buttons, Escape is "Non".
        if (question) QCOMPARE(boites.boutons.value(0), (QStringList{"&Oui", "&Non"}));
        QCOMPARE(boites.confirmations,
                 question ? QStringList{"Les 2 points enregistrés seront effacés. Continuer ?"}
                          : QStringList{});
        QCOMPARE(graphe().NbrePoints, points);
        if (points == 0) {
            // Given up on purpose: the series goes aside, not away.
            QVERIFY(!QFile::exists(recup));
            QFile cote(banc_.dossier.filePath(QStringLiteral("Ondaxis-multimetre.recup.abandonnee")));
            QVERIFY(cote.open(QIODevice::ReadOnly));
            QCOMPARE(cote.readAll(), serie);
            return;
        }
        if (!question) return;
        QCOMPARE(graphe().DerniereVoie, derniere);
        QCOMPARE(graphe().voie[2]->Nom, nom2);
        QCOMPARE(graphe().voie[2]->Active, derniere == 2);
        QCOMPARE(sansDate(TBancMode::octets(recup)), sansDate(serie));
        // The channels as they were: the next cycle records the same kind
        // of point.
        mesure();
        banc_.touche(Qt::Key_Space);
        QCOMPARE(graphe().NbrePoints, 3);
    }

    // Both ordinates off in a file edited by hand: the first comes back,
    // so that no unmeasured slot is recorded.
    void deuxOrdonneesInactives() {
        ecritIni("[Voie1]\r\nActive=0\r\n[Voie2]\r\nActive=0\r\n");
        entre();
        QCOMPARE(graphe().DerniereVoie, 1);
        QVERIFY(graphe().voie[1]->Active);
        const qsizetype avant = commandes().size();
        mesure();
        QCOMPARE(commandes().mid(avant).last(), QStringLiteral("MEASU:IMM:SOU CH1; TYP CRMS; VAL?"));
        banc_.touche(Qt::Key_Space);
        QCOMPARE(graphe().NbrePoints, 1);
        QVERIFY(graphe().voie[1]->valeur[0] > 0);
    }

    // The cycle keeps its period: a recording, a dialog or a reactivation
    // does not put the next cycle a whole period later.
    void periodeDuCycle_data() {
        QTest::addColumn<QString>("geste");
        QTest::newRow("enregistrement") << "espace";
        QTest::newRow("dialogue") << "dialogue";
        QTest::newRow("réactivation") << "activation";
    }
    void periodeDuCycle() {
        QFETCH(QString, geste);
        entre();
        auto* minuterie = controle<QTimer>("Timer");
        fenetre()->TimerTimer();
        QTest::qWait(400);
        if (geste == QLatin1String("espace")) {
            banc_.touche(Qt::Key_Space);
            QCOMPARE(graphe().NbrePoints, 1);
        } else if (geste == QLatin1String("dialogue")) {
            const TReponsesModales reponses;
            TBancMode::clic(controle<QGroupBox>("GroupBox1"));
            QCOMPARE(reponses.ouvertures, 1);
        } else {
            fenetre()->FormDeactivate();
            fenetre()->FormActivate();
        }
        QVERIFY(minuterie->isActive());
        // 400 ms of the period are gone (less half of it for the timer's
        // own slack); a restarted countdown would show the whole period.
        QVERIFY2(minuterie->remainingTime() <= TMultimetreForm::IntervalleMs - 200,
                 qPrintable(QString::number(minuterie->remainingTime())));
    }

    // A series survives a crash: its recovery file, as the disk holds it
    // after the last point, is offered back at the next entry; "Oui" brings
    // back the points and the channels as they were (whatever the settings
    // say now), and the file saved then is byte for byte the one saved
    // without the crash. "Non" removes it.
    // A crash leaves the series on disk; at the next entry it is offered
    // back. "Oui" takes it back point for point; "Non" puts it aside;
    // Escape or closing the question keeps it for the entry after.
    // With `incertitudes` every channel computes one (f from the time
    // base, Ve from its sensitivity, Vs a quarter of its own): non-zero and
    // different, each must come back in its own column.
    void recuperation_data() {
        QTest::addColumn<TGeste>("geste");
        QTest::addColumn<bool>("incertitudes");
        QTest::newRow("Oui") << TGeste::Oui << false;
        QTest::newRow("Non") << TGeste::Non << false;
        QTest::newRow("Échap") << TGeste::Echap << false;
        QTest::newRow("question fermée") << TGeste::Fermer << false;
        QTest::newRow("Oui, avec incertitudes") << TGeste::Oui << true;
    }
    void recuperation() {
        QFETCH(TGeste, geste);
        QFETCH(bool, incertitudes);
        if (incertitudes)
            ecritIni("[Voie0]\r\nIncertitude=1\r\n[Voie1]\r\nIncertitude=3\r\n"
                     "[Voie2]\r\nIncertitude=4\r\n");
        entre();
        const QString recup = fenetre()->Recuperation()->Chemin();
        for (double f : {2000.0, 200.0, 700.0}) {
            sim().SetFrequence(f);
            sim().Autoreglage();
            mesure();
            banc_.touche(Qt::Key_Space);
        }
        // The series as measured (the save sorts it): values and uncertainties
        // of each column.
        std::array<std::array<double, 3>, 3> valeurs{}, marges{};
        for (size_t k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) {
                valeurs[k][size_t(i)] = graphe().voie[k]->valeur[i];
                marges[k][size_t(i)] = graphe().voie[k]->incertitude[i];
            }
        if (incertitudes)
            for (int i = 0; i < 3; ++i) {
                const double f = marges[0][size_t(i)], e = marges[1][size_t(i)],
                             s = marges[2][size_t(i)];
                QVERIFY(f > 0 && e > 0 && s > 0);
                QVERIFY(f != e && e != s && f != s);
            }
        QVERIFY(QFile::exists(recup));
        QFile fichier(recup);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray disque = fichier.readAll();
        fichier.close();
        const QString sansPanne = banc_.dossier.filePath(QStringLiteral("sans-panne.kv3"));
        dialogues_.reponsesFichier << TReponseFichier{true, sansPanne, 0};
        QCOMPARE(fenetre()->SaveItemClick(), TFormMode::TSauvegarde::Faite);
        QVERIFY(!QFile::exists(recup));
        // The crash: the window goes without closing, the disk as it was.
        delete MultimetreForm;
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(disque);
        fichier.close();
        ecritIni("[Voie2]\r\nActive=0\r\nNom=Zz\r\n");
        TBoitesReelles boites;
        boites.gestes = {geste};
        FixeDialogues(&boites);
        entre();
        FixeDialogues(&dialogues_);
        QCOMPARE(boites.fautes, QStringList{});
        QCOMPARE(boites.boutons.value(0), (QStringList{"&Oui", "&Non", "&Annuler"}));
        QCOMPARE(boites.demandes.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^Une série non sauvegardée de 3 point\\(s\\) du "
                                                   "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d a été "
                                                   "retrouvée\\. La reprendre \\?$"))
                     .match(boites.demandes.first())
                     .hasMatch(),
                 qPrintable(boites.demandes.first()));
        const QString abandon = banc_.dossier.filePath(QStringLiteral("Ondaxis-multimetre.recup.abandonnee"));
        if (geste == TGeste::Non) {
            QCOMPARE(graphe().NbrePoints, 0);
            QVERIFY(!QFile::exists(recup));
            QFile cote(abandon);
            QVERIFY(cote.open(QIODevice::ReadOnly));
            QCOMPARE(cote.readAll(), disque);
            return;
        }
        if (geste != TGeste::Oui) {
            // Not now: nothing taken, nothing lost, asked again next time.
            QCOMPARE(graphe().NbrePoints, 0);
            QVERIFY(!QFile::exists(abandon));
            QVERIFY(fichier.open(QIODevice::ReadOnly));
            QCOMPARE(fichier.readAll(), disque);
            fichier.close();
            fenetre()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(QFile::exists(recup));
            dialogues_.reponsesChoix = {TChoix::Oui};
            entre();
            QCOMPARE(dialogues_.demandes.size(), 1);
        }
        QCOMPARE(graphe().NbrePoints, 3);
        for (size_t k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(graphe().voie[k]->valeur[i], valeurs[k][size_t(i)]);
                QCOMPARE(graphe().voie[k]->incertitude[i], marges[k][size_t(i)]);
            }
        QVERIFY(fenetre()->NonSauve);
        QCOMPARE(label("Label3"), QStringLiteral("Vs"));
        // Taken back under this run's own name.
        QVERIFY(!QFile::exists(recup));
        QVERIFY(QFile::exists(fenetre()->Recuperation()->Chemin()));
        const QString apres = banc_.dossier.filePath(QStringLiteral("apres-panne.kv3"));
        dialogues_.reponsesFichier << TReponseFichier{true, apres, 0};
        QCOMPARE(fenetre()->SaveItemClick(), TFormMode::TSauvegarde::Faite);
        QCOMPARE(TBancMode::lignesFichier(apres), TBancMode::lignesFichier(sansPanne));
        QFile a(apres), b(sansPanne);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }

    // Closing with unsaved points: only "Non" closes without a file, and
    // even then the series goes aside. Escape, the close button of the
    // box, "Annuler", and a file question cancelled after "Oui" keep the
    // window open with its points and its recovery file, whether the
    // closing came from "Quitter", from Escape in the window or from the
    // window's own close button.
    void fermetureSansPerte_data() {
        QTest::addColumn<QString>("fermeture");
        QTest::addColumn<QList<TGeste>>("gestes");
        QTest::addColumn<bool>("ferme");
        QTest::newRow("Quitter, Échap") << "Quitter" << QList<TGeste>{TGeste::Echap} << false;
        QTest::newRow("Quitter, question fermée")
            << "Quitter" << QList<TGeste>{TGeste::Fermer} << false;
        QTest::newRow("Quitter, Annuler") << "Quitter" << QList<TGeste>{TGeste::Annuler} << false;
        QTest::newRow("Quitter, Oui, dialogue annulé")
            << "Quitter" << QList<TGeste>{TGeste::Oui, TGeste::Annuler} << false;
        QTest::newRow("Quitter, Oui, dialogue fermé")
            << "Quitter" << QList<TGeste>{TGeste::Oui, TGeste::Fermer} << false;
        QTest::newRow("Quitter, Non") << "Quitter" << QList<TGeste>{TGeste::Non} << true;
        QTest::newRow("touche Échap, Échap") << "Échap" << QList<TGeste>{TGeste::Echap} << false;
        QTest::newRow("touche Échap, Non") << "Échap" << QList<TGeste>{TGeste::Non} << true;
        QTest::newRow("fenêtre fermée, Échap")
            << "fenêtre" << QList<TGeste>{TGeste::Echap} << false;
    }
    void fermetureSansPerte() {
        QFETCH(QString, fermeture);
        QFETCH(QList<TGeste>, gestes);
        QFETCH(bool, ferme);
        entre();
        enregistrePoints(3);
        const QString recup = fenetre()->Recuperation()->Chemin();
        const QByteArray serie = TBancMode::octets(recup);
        TBoitesReelles boites;
        boites.gestes = gestes;
        FixeDialogues(&boites);
        if (fermeture == QLatin1String("Quitter"))
            TBancMode::clic(controle<QToolButton>("ExitBtn"));
        else if (fermeture == QStringLiteral("Échap"))
            banc_.touche(Qt::Key_Escape);
        else
            fenetre()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FixeDialogues(&dialogues_);
        QCOMPARE(boites.fautes, QStringList{});
        // "Non" would lose the series: the question has "Annuler".
        QCOMPARE(boites.boutons.value(0), (QStringList{"&Oui", "&Non", "&Annuler"}));
        QCOMPARE(boites.demandes, QStringList{"Sauvegarde"});
        QCOMPARE(boites.questionsFichier.size(), gestes.first() == TGeste::Oui ? 1 : 0);
        QCOMPARE(!MultimetreForm, ferme);
        const QString abandon =
            banc_.dossier.filePath(QStringLiteral("Ondaxis-multimetre.recup.abandonnee"));
        if (ferme) {
            QCOMPARE(banc_.poste->AcquisitionEnCours(), mNone);
            QVERIFY(!QFile::exists(recup));
            QFile cote(abandon);
            QVERIFY(cote.open(QIODevice::ReadOnly));
            QCOMPARE(cote.readAll(), serie);
            return;
        }
        QVERIFY(fenetre()->isVisible());
        QCOMPARE(banc_.poste->AcquisitionEnCours(), mMult);
        QCOMPARE(graphe().NbrePoints, 3);
        QVERIFY(fenetre()->NonSauve);
        QCOMPARE(TBancMode::octets(recup), serie);
        QVERIFY(!QFile::exists(abandon));
        // The cycles go on.
        QVERIFY(controle<QTimer>("Timer")->isActive());
    }

    // Keys of the window: Ctrl+S saves as the "Sauver" button does, under
    // its rule (more than two points); Return records nothing and closes
    // nothing.
    void touches_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("sauve");
        QTest::newRow("2 points") << 2 << false;
        QTest::newRow("3 points") << 3 << true;
    }
    void touches() {
        QFETCH(int, points);
        QFETCH(bool, sauve);
        entre();
        enregistrePoints(points);
        mesure();
        banc_.touche(Qt::Key_Return);
        banc_.touche(Qt::Key_Enter);
        QCOMPARE(graphe().NbrePoints, points);
        QCOMPARE(dialogues_.confirmations, QStringList{});
        const QString nom = banc_.dossier.filePath(QStringLiteral("clavier.kv3"));
        dialogues_.reponsesFichier << TReponseFichier{true, nom, 0};
        banc_.touche(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogues_.questionsFichier.size(), sauve ? 1 : 0);
        QCOMPARE(QFile::exists(nom), sauve);
        QVERIFY(MultimetreForm);
        QCOMPARE(graphe().NbrePoints, points);
    }

    // Two copies of the program on one settings folder (one account logged
    // in twice): each keeps its own recovery file. A copy still running
    // keeps its series out of the other's reach; a window that closes empty
    // leaves it alone; once that copy is gone, its series is offered, the
    // oldest of those left first.
    void deuxCopies() {
        const auto lance = [this](QProcess& p, int points) {
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QStringLiteral(RECUP_TIERS),
                    {banc_.dossier.path(), QStringLiteral("multimetre"), QString::number(points)});
            if (!p.waitForReadyRead(10000)) return QString();
            return QString::fromLocal8Bit(p.readLine()).trimmed();
        };
        const auto tue = [](QProcess& p) {
            p.kill();
            p.waitForFinished(10000);
        };
        const auto points = [](const QString& chemin) {
            TFichierRecuperation f(QStringLiteral("multimetre"), chemin);
            return f.Apercu().points;
        };
        QProcess vivante;
        const QString autre = lance(vivante, 3);
        QVERIFY(QFile::exists(autre));
        entre();
        QCOMPARE(dialogues_.demandes, QStringList{});
        enregistrePoints(2);
        const QString mienne = fenetre()->Recuperation()->Chemin();
        QVERIFY(mienne != autre);
        QCOMPARE(points(mienne), 2);
        QCOMPARE(points(autre), 3);
        // Emptied and closed: only this copy's file goes.
        fenetre()->UndoBtnClick();
        fenetre()->UndoBtnClick();
        fenetre()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!MultimetreForm);
        QVERIFY(!QFile::exists(mienne));
        QCOMPARE(points(autre), 3);
        // Two more copies that end without closing, the older with 4 points.
        QProcess ancienne, recente;
        const QString cheminAncienne = lance(ancienne, 4);
        QTest::qWait(20);
        const QString cheminRecente = lance(recente, 5);
        tue(ancienne);
        tue(recente);
        // The copy of 3 points still runs: two series offered, the older
        // first; "Annuler" keeps it for later, the other is taken.
        dialogues_.reponsesChoix = {TChoix::Annuler, TChoix::Oui};
        entre();
        QCOMPARE(dialogues_.demandes.size(), 2);
        QVERIFY2(dialogues_.demandes.at(0).contains(QStringLiteral(" de 4 point(s) ")),
                 qPrintable(dialogues_.demandes.at(0)));
        QVERIFY2(dialogues_.demandes.at(1).contains(QStringLiteral(" de 5 point(s) ")),
                 qPrintable(dialogues_.demandes.at(1)));
        QCOMPARE(graphe().NbrePoints, 5);
        QCOMPARE(graphe().voie[2]->valeur[4], 3004.0);
        QCOMPARE(graphe().voie[2]->incertitude[4], 1.5);
        QVERIFY(!QFile::exists(cheminRecente));
        QCOMPARE(points(cheminAncienne), 4);
        QCOMPARE(points(autre), 3);
        QCOMPARE(points(fenetre()->Recuperation()->Chemin()), 5);
        tue(vivante);
    }

    // A damaged recovery file: its message, set aside, the mode opens empty.
    // At the reader's bounds: the last channel there is (derniere 2) is
    // taken back (no reason given), one past it is refused before any
    // channel is indexed, and so is a point with one value too few or too
    // many.
    void recuperationIllisible_data() {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("raison");
        const QByteArray entete = "ONDAXIS RECUPERATION 1\nmode multimetre\n"
                                  "date 2026-12-15T10:00:00.000\npoints 1\nderniere 1\n";
        QTest::newRow("coupé") << entete + "point 1000 1 1" << "fichier coupé";
        QTest::newRow("sans fin") << entete + "point 1000 1 1 0\n" << "fichier coupé";
        QTest::newRow("charabia") << QByteArray("\x7f\x01garbage\n") << "ce n'est pas un fichier de récupération";
        QTest::newRow("autre version")
            << QByteArray("ONDAXIS RECUPERATION 9\nfin\n") << "version inconnue";
        QTest::newRow("nombre illisible")
            << entete + "point 1000 0 1,5 0\nfin\n" << "ligne 6 incorrecte";
        QTest::newRow("point manquant")
            << QByteArray(entete).replace("points 1", "points 2") + "point 1000 0 1 0\nfin\n"
            << "2 point(s) annoncé(s), 1 présent(s)";
        // Refused before the question, not after "Oui".
        QTest::newRow("réglage inconnu")
            << entete + "voie 0 Unitu Hz\npoint 1000 0 1 0\nfin\n"
            << "réglage Unitu de la voie 0 incorrect";
        QTest::newRow("autre mode")
            << QByteArray(entete).replace("mode multimetre", "mode bode") + "point 1 0 1 0\nfin\n"
            << "fichier d'un autre mode";
        QTest::newRow("derniere 2") << QByteArray(entete).replace("derniere 1", "derniere 2") +
                                           "point 1000 0.5 1 0.125 2 0.25\nfin\n"
                                    << "";
        QTest::newRow("derniere 3") << QByteArray(entete).replace("derniere 1", "derniere 3") +
                                           "point 1000 0 1 0 2 0 3 0\nfin\n"
                                    << "ligne 5 incorrecte";
        QTest::newRow("une valeur de moins") << entete + "point 1000 0 1\nfin\n"
                                             << "ligne 6 incorrecte";
        QTest::newRow("une valeur de trop") << entete + "point 1000 0 1 0 2\nfin\n"
                                            << "ligne 6 incorrecte";
    }
    void recuperationIllisible() {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, raison);
        const QString recup = TRecuperation(QStringLiteral("multimetre")).Chemin();
        QFile f(recup);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        f.close();
        if (raison.isEmpty()) {
            dialogues_.reponsesChoix = {TChoix::Oui};
            entre();
            QCOMPARE(dialogues_.erreurs, QStringList{});
            QCOMPARE(dialogues_.demandes.size(), 1);
            QCOMPARE(graphe().NbrePoints, 1);
            QCOMPARE(graphe().DerniereVoie, 2);
            const double valeurs[3] = {1000, 1, 2}, marges[3] = {0.5, 0.125, 0.25};
            for (size_t k = 0; k < 3; ++k) {
                QCOMPARE(graphe().voie[k]->valeur[0], valeurs[k]);
                QCOMPARE(graphe().voie[k]->incertitude[0], marges[k]);
            }
            QVERIFY(!QFile::exists(recup + QStringLiteral(".illisible")));
            return;
        }
        entre();
        QCOMPARE(dialogues_.confirmations, QStringList{});
        QCOMPARE(dialogues_.erreurs,
                 QStringList{QStringLiteral("La série retrouvée dans %1 est illisible (%2) : elle est "
                                            "mise de côté sous %1.illisible.")
                                 .arg(recup, raison)});
        QVERIFY(!QFile::exists(recup));
        QFile cote(recup + QStringLiteral(".illisible"));
        QVERIFY(cote.open(QIODevice::ReadOnly));
        QCOMPARE(cote.readAll(), contenu);
        QCOMPARE(graphe().NbrePoints, 0);
    }

    // Settings read with their corrections and written back, decimals with
    // the user's comma.
    void reglages() {
        FixeSeparateurDecimal(QChar(','));
        ecritIni("[Voie0]\r\nMini=0\r\nMaxi=1\r\nNuméro=3\r\n"
                 "[Voie1]\r\nMaxi=0\r\nPositive=0\r\nIncertitude=3\r\n"
                 "[Voie2]\r\nMaxi=2,5\r\n[MODE]\r\nLogX=0\r\n");
        entre();
        const Tgraphe& g = graphe();
        QCOMPARE(g.voie[0]->mini, 1.0);
        QCOMPARE(g.voie[0]->maxi, 10.0);
        QCOMPARE(g.voie[0]->NumVoie, 1);
        QVERIFY(!g.voie[0]->AxeLog);
        QCOMPARE(g.voie[1]->maxi, 0.001);
        QCOMPARE(g.voie[1]->mini, -0.001);
        QCOMPARE(g.voie[1]->CalculIncertitude, ciTension);
        QCOMPARE(g.voie[2]->maxi, 2.5);
        QCOMPARE(g.voie[2]->CalculIncertitude, ciNone);
        delete MultimetreForm;
        const TFichierIni ini(NomFichierIni);
        QCOMPARE(ini.ReadString("Voie2", "Maxi", {}), QStringLiteral("2,5"));
        QCOMPARE(ini.ReadString("Voie0", "Mini", {}), QStringLiteral("1"));
        QCOMPARE(ini.ReadString("Voie1", "Active", {}), QStringLiteral("1"));
        QCOMPARE(ini.ReadString("MODE", "LogX", {}), QStringLiteral("0"));
        // The description catalogue stays.
        QVERIFY(VerifieCatalogue(NomFichierIni).isEmpty());
    }

    // The abscissa's flag of an older file, stored under "Measure", is kept.
    void ancienDrapeauLogX_data() {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<bool>("log");
        QTest::newRow("aucun") << QByteArray() << true;
        QTest::newRow("ancienne section") << QByteArray("[Measure]\r\nLogX=0\r\n") << false;
        QTest::newRow("les deux, MODE l'emporte")
            << QByteArray("[Measure]\r\nLogX=0\r\n[MODE]\r\nLogX=1\r\n") << true;
    }
    void ancienDrapeauLogX() {
        QFETCH(QByteArray, texte);
        QFETCH(bool, log);
        ecritIni(texte);
        entre();
        QCOMPARE(graphe().voie[0]->AxeLog, log);
    }

    // The graph's context menu: a copy to the clipboard and a picture in the
    // format of the name given (or of the filter chosen), with the legend.
    void imageDuGraphe_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("filtre");
        QTest::addColumn<QByteArray>("debut");
        QTest::newRow("png") << "graphe.png" << 0 << QByteArray("\x89PNG");
        QTest::newRow("svg par le filtre") << "graphe" << 1 << QByteArray("<?xml");
        QTest::newRow("pdf") << "graphe.pdf" << 0 << QByteArray("%PDF-");
    }
    void imageDuGraphe() {
        QFETCH(QString, nom);
        QFETCH(int, filtre);
        QFETCH(QByteArray, debut);
        entre();
        mesure();
        fenetre()->EnregistreBtnClick();
        auto* zone = controle<TPaintBox>("Oscillo");
        QMenu* menu = zone->MenuImage();
        const auto action = [&](const char* n) {
            return menu->findChild<QAction*>(QString::fromLatin1(n));
        };
        QVERIFY(action("CopierImage") && action("EnregistrerImage"));
        QCOMPARE(action("CopierImage")->text(), QStringLiteral("Copier l'image"));
        QCOMPARE(action("EnregistrerImage")->text(), QStringLiteral("Enregistrer l'image…"));
        action("CopierImage")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(3000, 1875));
        dialogues_.reponsesFichier << TReponseFichier{true, banc_.dossier.filePath(nom), filtre};
        action("EnregistrerImage")->trigger();
        QCOMPARE(dialogues_.questionsFichier.last().titre, QStringLiteral("Enregistrer l'image"));
        const QString fichier = banc_.dossier.filePath(nom) +
                                (nom.contains(QChar('.')) ? QString() : QStringLiteral(".svg"));
        QFile f(fichier);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(fichier));
        const QByteArray octets = f.readAll();
        QVERIFY(octets.startsWith(debut));
        if (debut.startsWith("<?xml")) QVERIFY(octets.contains("Ve (V) : Tension efficace"));
        if (qEnvironmentVariableIsSet("ONDAXIS_CAPTURES") && nom.endsWith(QLatin1String(".png")))
            QFile::copy(fichier,
                        qEnvironmentVariable("ONDAXIS_CAPTURES") + "/multimetre-export.png");
        QCOMPARE(dialogues_.erreurs, QStringList{});
    }

    // A settings file without any description: the mode refuses to open.
    void sansCatalogue() {
        ecritIni("[General]\r\nNomVisa=x\r\n", true);
        QVERIFY_THROWS_EXCEPTION(Erreur, entre());
        QVERIFY(!MultimetreForm);
    }

    // The window after a few points on a log axis (looked at by hand:
    // ONDAXIS_CAPTURES=folder).
    void image() {
        // Uncertainties from the scales, as the catalogue's voltage and
        // frequency entries give them.
        ecritIni("[Voie0]\r\nIncertitude=1\r\n[Voie1]\r\nIncertitude=4\r\n"
                 "[Voie2]\r\nIncertitude=4\r\n");
        entre();
        for (double f : {150.0, 400.0, 1000.0, 2500.0, 6000.0}) {
            sim().SetFrequence(f);
            sim().Autoreglage();
            mesure();
            fenetre()->EnregistreBtnClick();
        }
        sim().SetFrequence(3500);
        sim().Autoreglage();
        mesure();
        fenetre()->showNormal();
        fenetre()->resize(1000, 600);
        if (qEnvironmentVariableIsSet("ONDAXIS_CAPTURES"))
            fenetre()->grab().save(qEnvironmentVariable("ONDAXIS_CAPTURES") + "/multimetre.png");
        // The graph as painted: each recorded point of each ordinate in its
        // channel's colour where its scales put it, and that colour nowhere
        // in the plot's corners far from the points.
        const QImage image = controle<QWidget>("Oscillo")->grab().toImage();
        QCOMPARE(graphe().NbrePoints, 5);
        const Tvoie& x = *graphe().voie[0];
        for (int v = 1; v <= 2; ++v) {
            const Tvoie& y = *graphe().voie[size_t(v)];
            const QRgb couleur = CouleurVersQColor(y.couleur).rgb();
            const auto present = [&](int cx, int cy, int r) {
                for (int dx = -r; dx <= r; ++dx)
                    for (int dy = -r; dy <= r; ++dy)
                        if (image.valid(cx + dx, cy + dy) &&
                            image.pixel(cx + dx, cy + dy) == couleur)
                            return true;
                return false;
            };
            for (int k = 0; k < 5; ++k) {
                QVERIFY(y.incertitude[k] > 0);
                const int cx = x.GrandeurToEcran(x.valeur[k]);
                const int cy = y.GrandeurToEcran(y.valeur[k]);
                // Where Vs lies on Ve (below the cut-off), Vs is drawn over it.
                const Tvoie& vs = *graphe().voie[2];
                if (v == 1 && std::abs(vs.GrandeurToEcran(vs.valeur[k]) - cy) <= 4) continue;
                QVERIFY2(present(cx, cy, 2),
                         qPrintable(QStringLiteral("voie %1, point %2 en (%3, %4)")
                                        .arg(v)
                                        .arg(k)
                                        .arg(cx)
                                        .arg(cy)));
            }
            QVERIFY(!present(image.width() - 30, 30, 10));
        }
    }
};

QTEST_MAIN(TestMultimetreForm)
#include "test_multimetreform.moc"
