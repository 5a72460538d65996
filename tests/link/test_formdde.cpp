// The link form with the main window, the page information dialog and a
// stand-in analysis program in another process: transfers to the clipboard
// and the orders that follow them, the start of the analysis program, its
// failures, and the macros that it sends to this program's service.
#include "app/formmain.h"
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/nombres.h"
#include "dialogs/constantedlg.h"
#include "display/graphe.h"
#include "display/grapheosc.h"
#include "exemple.h"
#include "transport/tvc.h"
#include "link/formdde.h"
#include "link/registre.h"
#include "link/semaphore.h"
#include "modes/oscilloform.h"
#include "station/postemesure.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

namespace {

const QString Identite = QStringLiteral("TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11");
const QString Factice = QStringLiteral(KURVANTA_FACTICE);
const QString Impossible = QStringLiteral("Impossible de lancer Kurvanta");

void DossierPrive() {
    const QByteArray d = qgetenv("XDG_RUNTIME_DIR");
    if (!d.isEmpty())
        QFile::setPermissions(QString::fromLocal8Bit(d),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The filter of the worked example, its points recorded out of order.
void GrapheFiltre(Tgraphe& g) {
    const double f[] = {1000, 100, 10000}, ve[] = {1.2, 1.2, 1.2}, vs[] = {0.3, 0.6, 0.05};
    const double df[] = {10, 0.1, 1000}, dve[] = {0.01, 0.01, 0.01}, dvs[] = {0.01, 0.01, 0.005};
    const char* noms[] = {"f", "Ve", "Vs"};
    const char* unites[] = {"Hz", "V", "V"};
    const char* commentaires[] = {"", "entrée", "sortie"};
    const double* valeurs[] = {f, ve, vs};
    const double* incertitudes[] = {df, dve, dvs};
    for (int v = 0; v < 3; ++v) {
        Tvoie& voie = *g.voie[static_cast<size_t>(v)];
        voie.Nom = QString::fromUtf8(noms[v]);
        voie.Unite = QString::fromUtf8(unites[v]);
        voie.Commentaire = QString::fromUtf8(commentaires[v]);
        voie.Active = true;
        voie.AxedB = false;
        for (int i = 0; i < 3; ++i) {
            voie.valeur[i] = valeurs[v][i];
            voie.incertitude[i] = incertitudes[v][i];
        }
    }
    g.voie[0]->AxeLog = true;
    g.DerniereVoie = 2;
    g.NbrePoints = 3;
}

QString PressePapiers() {
    return QGuiApplication::clipboard()->text();
}

// An error box that holds the event loop as a real modal box does, until
// `ferme` holds (at most 5 s); `ouverte` runs as it opens.
class TBoiteBloquante : public TDialoguesScript {
public:
    std::function<void()> ouverte;
    std::function<bool()> ferme;
    bool fermeeATemps = false;
    void Erreur(const QString& message) override {
        TDialoguesScript::Erreur(message);
        if (ouverte) ouverte();
        fermeeATemps = QTest::qWaitFor(ferme, 5000);
    }
};

// A raw client of the link and the acknowledgements it has read.
struct TClientBrut {
    QLocalSocket socket;
    lien::TLecteurTrames lecteur;
    int accuses = 0;
    void lit() {
        lecteur.Ajoute(socket.readAll());
        while (const auto m = lecteur.Suivant())
            accuses += m->type == lien::TTrame::Accuse ? 1 : 0;
    }
    void envoie(const QString& macro) {
        socket.write(lien::CodeTrame(lien::TTrame::Connexion, "ServeurDDE") +
                     lien::CodeTrame(lien::TTrame::Execution, lien::CodeMacro(macro)));
        socket.flush();
    }
};

} // namespace

class TestFormDDE : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    TDialoguesScript dialogues_;
    std::unique_ptr<TPosteMesure> poste_;
    std::unique_ptr<TFormMain> main_;
    std::unique_ptr<TConstanteDlg> dlg_;
    std::unique_ptr<TFormDDE> dde_;
    std::unique_ptr<QWidget> autre_;
    std::unique_ptr<QProcess> factice_;
    QString journal_;
    QString semaphore_;
    QStringList lancements_;

    QStringList journal() const {
        QFile f(journal_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList l = QString::fromUtf8(f.readAll()).split(QChar('\n'));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
    int compte(const QString& debut) const {
        int n = 0;
        for (const QString& l : journal())
            n += l.startsWith(debut) ? 1 : 0;
        return n;
    }

    // Starts the stand-in and waits until it is ready.
    void lanceFactice(const QString& mode = QStringLiteral("normal")) {
        factice_ = std::make_unique<QProcess>();
        factice_->setProcessChannelMode(QProcess::ForwardedChannels);
        factice_->start(Factice,
                        {QStringLiteral("--journal"), journal_, QStringLiteral("--semaphore"),
                         semaphore_, QStringLiteral("--mode"), mode});
        QVERIFY(factice_->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            compte(QStringLiteral("PRET")) + compte(QStringLiteral("SANS SERVICE")) == 1, 20000);
        QVERIFY(SemaphoreExiste(semaphore_));
    }
    // Ends whatever stand-in runs, started here or by the form.
    void arreteFactice() {
        TClientLien c;
        c.DdeService = QStringLiteral("Kurvanta");
        c.DdeTopic = QStringLiteral("ServeurDDE");
        c.Lanceur = [](const QString&) { return false; };
        if (c.OpenLink()) {
            c.ExecuteMacro(QStringLiteral("QUITTE"), true);
            c.CloseLink();
        }
        if (factice_) {
            if (factice_->state() != QProcess::NotRunning) {
                factice_->terminate();
                factice_->waitForFinished(20000);
            }
            factice_.reset();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!SemaphoreExiste(semaphore_), 20000);
    }
    void activeAutre() {
        autre_->show();
        autre_->raise();
        autre_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), autre_.get());
    }

private slots:
    void initTestCase() {
        DossierPrive();
        FixeDialogues(&dialogues_);
        RepertoireDonnees = dossier_.path() + QChar('/');
        NomFichierIni = RepertoireDonnees + QStringLiteral("Ondaxis.ini");
        journal_ = dossier_.filePath(QStringLiteral("kurvanta.log"));
        semaphore_ = QStringLiteral("/Kurvanta-essai-%1").arg(getpid());
        // What the form started by itself reads: its journal and semaphore.
        qputenv("KURVANTA_FACTICE_JOURNAL", journal_.toLocal8Bit());
        qputenv("KURVANTA_FACTICE_SEMAPHORE", semaphore_.toLocal8Bit());
        // Kurvanta's key, read once when the form is created.
        QDir().mkpath(QFileInfo(FichierRegistre()).path());
        QFile cle(FichierRegistre());
        QVERIFY(cle.open(QIODevice::WriteOnly));
        cle.write("[Software\\Kurvanta\\Kurvanta]\nPath=" + Factice.toUtf8() + "\n");
        cle.close();

        poste_ = std::make_unique<TPosteMesure>(std::make_unique<TTvc>(TConfigControle{}));
        poste_->FixeIdentite(Identite, false);
        main_ = std::make_unique<TFormMain>(*poste_);
        main_->show();
        dlg_ = std::make_unique<TConstanteDlg>();
        dde_ = std::make_unique<TFormDDE>(*poste_);
        autre_ = std::make_unique<QWidget>();
        autre_->setObjectName(QStringLiteral("Autre"));
        QCOMPARE(FormDDE, dde_.get());
        QCOMPARE(ConstanteDlg, dlg_.get());
        dde_->NomSemaphore = semaphore_;
    }
    void init() {
        dialogues_ = TDialoguesScript();
        QFile::remove(journal_);
        FixeSeparateurDecimal(QChar('.'));
        AngleDegre = true;
        for (QLineEdit* e :
             {dlg_->NomConstEdit, dlg_->UniteConstEdit, dlg_->ValeurConstEdit, dlg_->EditComm})
            e->clear();
        dlg_->SetNewPageIndex(TConstanteDlg::NouveauFichier);
        poste_->FixeMode(mNone);
        lancements_.clear();
        dde_->ClientDDE.Lanceur = [this](const QString& chemin) {
            lancements_ << chemin;
            return lien::LanceProgramme(chemin);
        };
        dde_->ClientDDE.ServiceApplication = Factice;
    }
    void cleanup() { arreteFactice(); }
    void cleanupTestCase() {
        delete OscilloForm;
        dde_.reset();
        dlg_.reset();
        main_.reset();
        poste_.reset();
    }

    void formulaire() {
        QCOMPARE(dde_->windowTitle(), QStringLiteral("Acquisition"));
        QVERIFY(!dde_->isVisible());
        QCOMPARE(TFormDDE::NomService(), QStringLiteral("link_test_formdde"));
        QVERIFY(dde_->ServeurDDE.EnService());
        // The path named by Kurvanta's key, read when the form was created.
        TFormDDE sansCle(*poste_); // a second form cannot take the service; it still works
        QCOMPARE(sansCle.ClientDDE.ServiceApplication, Factice);
        QVERIFY(!sansCle.ServeurDDE.EnService());
        QVERIFY(dde_->ServeurDDE.EnService());
        FormDDE = dde_.get();
    }

    // The worked example of a multimeter transfer, then a second one that
    // goes to a new page of the file that the first one created.
    void multimetreLoadPuisAdd() {
        lanceFactice();
        FixeSeparateurDecimal(QChar(','));
        dlg_->NomConstEdit->setText(QStringLiteral("C"));
        dlg_->UniteConstEdit->setText(QStringLiteral("µF"));
        dlg_->ValeurConstEdit->setText(QStringLiteral("2,2"));
        dlg_->EditComm->setText(QStringLiteral("filtre RC"));
        Tgraphe g;
        GrapheFiltre(g);
        const QString titre = QStringLiteral("Mesures avec ") + Identite;
        dde_->EnvoieDonneesMultimetre(true, false, g, titre);

        QStringList attendu{QCoreApplication::applicationFilePath(), titre};
        attendu << LignesExempleMultimetre();
        QCOMPARE(PressePapiers().split(QStringLiteral("\r\n")), attendu + QStringList{QString()});
        // The graph keeps its sorted order.
        QCOMPARE(g.voie[0]->valeur[0], 100.0);
        QCOMPARE(g.voie[2]->valeur[0], 0.6);
        QCOMPARE(dlg_->NewPageIndex(), TConstanteDlg::NouvellePage);
        QTRY_COMPARE(compte(QStringLiteral("MACRO CLIP|LOAD ACCEPTEE")), 1);

        dde_->EnvoieDonneesMultimetre(true, false, g, titre);
        QCOMPARE(PressePapiers().split(QStringLiteral("\r\n")).at(1), QString());
        QTRY_COMPARE(compte(QStringLiteral("MACRO CLIP|ADD ACCEPTEE")), 1);
        QTRY_COMPARE(compte(QStringLiteral("DECONNEXION")), 2);
        const QStringList j = journal();
        QCOMPARE(compte(QStringLiteral("CONNEXION ServeurDDE ACCEPTEE")), 2);
        QCOMPARE(compte(QStringLiteral("AVIS ServeurItem")), 2);
        // Kurvanta ran: nothing was started, nothing was shown.
        QCOMPARE(compte(QStringLiteral("DEMARRAGE")), 1);
        QVERIFY(lancements_.isEmpty());
        QCOMPARE(dialogues_.informations, QStringList{});
        // The stand-in read its clipboard when the macro came (its own,
        // another process's on this platform: what it read is not compared).
        QCOMPARE(compte(QStringLiteral("PRESSE-PAPIERS")), 2);
        QVERIFY(j.indexOf(QStringLiteral("MACRO CLIP|LOAD ACCEPTEE")) <
                j.indexOf(QStringLiteral("MACRO CLIP|ADD ACCEPTEE")));
    }

    // "Ajout": names and rows only, "CLIP|PLUS", the page choice unchanged.
    void ajout() {
        lanceFactice();
        dlg_->NomConstEdit->setText(QStringLiteral("C"));
        dlg_->ValeurConstEdit->setText(QStringLiteral("1"));
        Tgraphe g;
        GrapheFiltre(g);
        dde_->AjouteDonneesMultimetre(g);
        QCOMPARE(PressePapiers(),
                 QStringLiteral("f\tVe\tVs\t\r\n100\t1.2\t0.6\t\r\n1000\t1.2\t0.3\t\r\n"
                                "10000\t1.2\t0.05\t\r\n"));
        QCOMPARE(dlg_->NewPageIndex(), TConstanteDlg::NouveauFichier);
        QTRY_COMPARE(compte(QStringLiteral("MACRO CLIP|PLUS ACCEPTEE")), 1);
        QCOMPARE(dialogues_.informations, QStringList{});
    }

    // A Bode transfer sends and keeps the unwrapped phase.
    void bode() {
        lanceFactice();
        dlg_->SetNewPageIndex(TConstanteDlg::NouvellePage);
        Tgraphe g;
        GrapheFiltre(g);
        const double phases[] = {-175, 170, 178}; // recorded at 1000, 100, 10000 Hz
        for (int i = 0; i < 3; ++i)
            g.voie[2]->valeur[i] = phases[i];
        g.voie[1]->AxedB = true;
        dde_->EnvoieDonneesMultimetre(true, true, g, QStringLiteral("Diagramme de Bode"));
        const QStringList l = PressePapiers().split(QStringLiteral("\r\n"));
        QCOMPARE(l.mid(6, 3), Attendu({"100→1.2→170→", "1000→1.2→185→", "10000→1.2→178→"}));
        QCOMPARE(l.mid(l.size() - 4), (QStringList{"&2 Decibel", "1", "0", ""}));
        QCOMPARE(g.voie[2]->valeur[1], 185.0);
        QTRY_COMPARE(compte(QStringLiteral("MACRO CLIP|ADD ACCEPTEE")), 1);
    }

    // Copies stay on the clipboard: nothing is started or sent, and the
    // next transfer still goes to a new page.
    void copies() {
        dlg_->NomConstEdit->setText(QStringLiteral("C"));
        dlg_->ValeurConstEdit->setText(QStringLiteral("1,5"));
        Tgraphe g;
        GrapheFiltre(g);
        g.voie[2]->valeur[0] = NAN;
        dde_->EnvoieDonneesMultimetre(false, false, g, QStringLiteral("titre"));
        QVERIFY(PressePapiers().endsWith(QStringLiteral("\r\n10000\t1.2\t0.05\t\r\n")));
        QCOMPARE(PressePapiers().count(QStringLiteral("\r\n")), 8);
        QCOMPARE(dlg_->NewPageIndex(), TConstanteDlg::NouvellePage);

        dlg_->SetNewPageIndex(TConstanteDlg::NouveauFichier);
        TgrapheOsc osc;
        osc.voie[2]->Active = false;
        osc.NbrePoints = 3;
        dde_->EnvoieDonneesOscillo(false, false, osc);
        QVERIFY(PressePapiers().endsWith(QStringLiteral("\r\n\r\nC\t\r\n\t\r\n1.5\t\r\n")));
        QVERIFY(PressePapiers().contains(QStringLiteral("\r\nAcquisition par ") + Identite));
        QCOMPARE(dlg_->NewPageIndex(), TConstanteDlg::NouvellePage);
        QVERIFY(lancements_.isEmpty());
        QCOMPARE(dialogues_.informations, QStringList{});
    }

    // Waveforms to Kurvanta: CH2 not displayed, one period of CH1.
    void oscillo() {
        lanceFactice();
        FixeSeparateurDecimal(QChar(','));
        TgrapheOsc osc;
        osc.voie[2]->Active = false; // CH2 never read: constant zero
        for (int i = 0; i < 2500; ++i) {
            osc.voie[0]->valeur[i] = 0.0125 * i;
            osc.voie[1]->valeur[i] = std::sin(2 * M_PI * i / 100);
        }
        osc.NbrePoints = 2500;
        dde_->EnvoieDonneesOscillo(true, true, osc);
        const QStringList l = PressePapiers().split(QStringLiteral("\r\n"));
        QCOMPARE(l.at(3), QStringLiteral("t\tV1\t"));
        // From the first maximum (sample 25) to one sample past the next one.
        QCOMPARE(l.size(), 6 + 102 + 1);
        QCOMPARE(l.at(6), QStringLiteral("0,3125\t1\t"));
        QCOMPARE(l.at(6 + 101).section(QChar('\t'), 0, 0), QStringLiteral("1,575"));
        QTRY_COMPARE(compte(QStringLiteral("MACRO CLIP|LOAD ACCEPTEE")), 1);
        QCOMPARE(dlg_->NewPageIndex(), TConstanteDlg::NouvellePage);
    }

    // Kurvanta not running: the form starts it (the path of its key), waits
    // for it and gives its order. The start check leaves no semaphore.
    void executeLanceKurvanta() {
        QVERIFY(!SemaphoreExiste(semaphore_));
        dde_->Execute(eLoad);
        // Started at the check; a machine slow enough to miss the wait would
        // start it once more when the link opens, and that copy leaves.
        QVERIFY(!lancements_.isEmpty());
        QCOMPARE(lancements_.first(), Factice);
        QTRY_COMPARE(compte(QStringLiteral("MACRO CLIP|LOAD ACCEPTEE")), 1);
        QCOMPARE(dialogues_.informations, QStringList{});
        arreteFactice();
        // Gone with the program: a later check starts it again.
        QVERIFY(!SemaphoreExiste(semaphore_));
    }

    // Failures: the message, the data left on the clipboard, and whether
    // the program was started (the semaphore says whether it runs).
    void executeEchecs_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("information");
        QTest::addColumn<int>("lancements");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<int>("traces");
        // Not running and no program there: the start at the check and one
        // by each of the two link attempts, none succeeding.
        QTest::newRow("programme absent") << "" << Impossible << 3 << "" << 0;
        // Running (semaphore held) but refusing: never started again.
        QTest::newRow("conversation refusée")
            << "refuse-connexion" << Impossible << 2 << "CONNEXION ServeurDDE REFUSEE" << 2;
        QTest::newRow("sans service") << "sans-service" << Impossible << 2 << "" << 0;
        // A refused macro is not seen: the order is not awaited.
        QTest::newRow("macro refusée") << "refuse-macros"
                                       << "" << 0 << "MACRO CLIP|ADD REFUSEE" << 1;
    }
    void executeEchecs() {
        QFETCH(QString, mode);
        QFETCH(QString, information);
        QFETCH(int, lancements);
        QFETCH(QString, trace);
        QFETCH(int, traces);
        if (!mode.isEmpty()) lanceFactice(mode);
        const QString absent = dossier_.filePath(QStringLiteral("absent/kurvanta"));
        dde_->ClientDDE.ServiceApplication = absent;
        QGuiApplication::clipboard()->setText(QStringLiteral("données"));
        dde_->Execute(eAdd);
        QCOMPARE(dialogues_.informations,
                 information.isEmpty() ? QStringList{} : QStringList{information});
        QCOMPARE(lancements_, QStringList(lancements, absent));
        QCOMPARE(PressePapiers(), QStringLiteral("données"));
        if (!trace.isEmpty()) QTRY_COMPARE(compte(trace), traces);
        if (mode == QLatin1String("refuse-macros"))
            QTRY_COMPARE(compte(QStringLiteral("DECONNEXION")), 1);
        QVERIFY(mode.isEmpty() ? !SemaphoreExiste(semaphore_) : SemaphoreExiste(semaphore_));
    }

    void semaphore() {
        const QByteArray nom = (semaphore_ + QStringLiteral("-b")).toLocal8Bit();
        QVERIFY(!SemaphoreExiste(QString::fromLocal8Bit(nom)));
        sem_t* s = sem_open(nom.constData(), O_CREAT, 0600, 0);
        QVERIFY(s != SEM_FAILED);
        QVERIFY(SemaphoreExiste(QString::fromLocal8Bit(nom)));
        sem_close(s);
        QVERIFY(SemaphoreExiste(QString::fromLocal8Bit(nom)));
        sem_unlink(nom.constData());
        QVERIFY(!SemaphoreExiste(QString::fromLocal8Bit(nom)));
    }

    // The macros of the analysis program: the page choice they set and the
    // window they bring forward; each one is acknowledged.
    void macros_data() {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("avant");
        QTest::addColumn<int>("apres");
        QTest::addColumn<QString>("erreur");
        QTest::addColumn<QString>("fenetre");
        const QString osc = QStringLiteral("OscilloForm"), fm = QStringLiteral("FormMain"),
                      autre = QStringLiteral("Autre");
        const QString inconnue = QStringLiteral("Fonction inconnue : ");
        QTest::newRow("FOCUS oscillo") << "FOCUS" << int(mOsc) << 1 << 0 << "" << osc;
        QTest::newRow("focus multimètre") << "focus" << int(mMult) << 1 << 0 << "" << fm;
        QTest::newRow("FoCuS Bode") << "FoCuS" << int(mBode) << 1 << 0 << "" << fm;
        QTest::newRow("GetData multimètre") << "GetData" << int(mMult) << 0 << 1 << "" << fm;
        QTest::newRow("GETDATA oscillo") << "GETDATA" << int(mOsc) << 0 << 1 << "" << osc;
        QTest::newRow("CONFIG|LOAD sans mode") << "CONFIG|LOAD" << int(mNone) << 0 << 1 << "" << fm;
        QTest::newRow("FILE|LOAD avec paramètre")
            << "FILE|LOAD(C:\\mesures.kv3)" << int(mMult) << 0 << 1 << "" << fm;
        QTest::newRow("config|save") << "config|save" << int(mBode) << 0 << 1 << "" << fm;
        QTest::newRow("FILE|SAVE()") << "FILE|SAVE()" << int(mOsc) << 0 << 1 << "" << osc;
        QTest::newRow("deux lignes") << "FOCUS\r\nPRINT" << int(mMult) << 1 << 0 << "" << fm;
        QTest::newRow("PRINT") << "PRINT" << int(mOsc) << 1 << 1 << inconnue + "PRINT" << autre;
        QTest::newRow("PRINT d'abord")
            << "PRINT\nFOCUS" << int(mMult) << 1 << 1 << inconnue + "PRINT" << autre;
        QTest::newRow("(x)") << "(x)" << int(mMult) << 0 << 0 << inconnue + "(x)" << autre;
        QTest::newRow(")FOCUS") << ")FOCUS" << int(mMult) << 1 << 1 << inconnue + ")FOCUS" << autre;
        QTest::newRow(")(FOCUS") << ")(FOCUS" << int(mMult) << 1 << 1 << inconnue + ")(FOCUS"
                                 << autre;
        QTest::newRow("FOCUS(") << "FOCUS(" << int(mMult) << 1 << 1 << inconnue + "FOCUS(" << autre;
        QTest::newRow("blanc devant")
            << " FOCUS" << int(mMult) << 1 << 1 << inconnue + " FOCUS" << autre;
        QTest::newRow("ligne vide") << "\r\nFOCUS" << int(mMult) << 1 << 1 << inconnue << autre;
        QTest::newRow("macro vide") << "" << int(mMult) << 1 << 1 << "" << autre;
    }
    void macros() {
        QFETCH(QString, macro);
        QFETCH(int, mode);
        QFETCH(int, avant);
        QFETCH(int, apres);
        QFETCH(QString, erreur);
        QFETCH(QString, fenetre);
        if (!OscilloForm) new TOscilloForm(*poste_, main_.get());
        OscilloForm->hide();
        poste_->FixeMode(static_cast<Tmode>(mode));
        dlg_->SetNewPageIndex(avant);
        activeAutre();

        TClientLien c;
        c.DdeService = TFormDDE::NomService();
        c.DdeTopic = QStringLiteral("serveurdde");
        c.Lanceur = [](const QString&) { return false; };
        QVERIFY(c.OpenLink());
        QVERIFY(c.ExecuteMacro(macro, true));
        c.CloseLink();

        QCOMPARE(dlg_->NewPageIndex(), apres);
        const QStringList erreurs = erreur.isEmpty() ? QStringList{} : QStringList{erreur};
        // The box of an unknown macro comes after its acknowledgement.
        QTRY_COMPARE(dialogues_.erreurs, erreurs);
        const auto active = [] {
            return QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                : QString();
        };
        QTRY_COMPARE(active(), fenetre);
        QCOMPARE(OscilloForm->isVisible(), fenetre == QLatin1String("OscilloForm"));
        QCOMPARE(dialogues_.informations, QStringList{});
        QCOMPARE(dialogues_.erreurs, erreurs);
    }

    // An unknown macro is acknowledged at once; its error box opens after,
    // and while it is open the link serves the other clients.
    void macroInconnueSansAttente() {
        TBoiteBloquante boite;
        FixeDialogues(&boite);
        struct TRetablit {
            TDialoguesScript& d;
            ~TRetablit() { FixeDialogues(&d); }
        } retablit{dialogues_};
        dlg_->SetNewPageIndex(TConstanteDlg::NouvellePage);
        const QString chemin = lien::CheminService(TFormDDE::NomService());
        TClientBrut a;
        TClientBrut b;
        int accusesAvantBoite = -1;
        boite.ouverte = [&] {
            // Both acknowledgements of the first client are already sent.
            (void)QTest::qWaitFor(
                [&] {
                    a.lit();
                    return a.accuses >= 2;
                },
                1000);
            accusesAvantBoite = a.accuses;
            b.socket.connectToServer(chemin);
            if (b.socket.waitForConnected(1000)) b.envoie(QStringLiteral("FOCUS"));
        };
        boite.ferme = [&] {
            b.lit();
            return b.accuses == 2;
        };
        a.socket.connectToServer(chemin);
        QVERIFY(a.socket.waitForConnected(1000));
        a.envoie(QStringLiteral("PRINT"));
        QTRY_COMPARE(boite.erreurs, QStringList{"Fonction inconnue : PRINT"});
        QCOMPARE(accusesAvantBoite, 2);
        QVERIFY(boite.fermeeATemps);
        QCOMPARE(dlg_->NewPageIndex(), TConstanteDlg::NouveauFichier);
        QCOMPARE(boite.erreurs, QStringList{"Fonction inconnue : PRINT"});
    }

    // While an order is given, Kurvanta's macros wait; they are handled
    // after the transfer, so a FOCUS sent meanwhile wins over the page
    // choice that the transfer leaves.
    void macroPendantUnOrdre() {
        QLocalSocket s;
        dde_->ClientDDE.ServiceApplication = dossier_.filePath(QStringLiteral("absent"));
        dde_->ClientDDE.Lanceur = [&](const QString&) {
            if (s.state() == QLocalSocket::UnconnectedState) {
                s.connectToServer(lien::CheminService(TFormDDE::NomService()));
                s.write(lien::CodeTrame(lien::TTrame::Connexion, "ServeurDDE") +
                        lien::CodeTrame(lien::TTrame::Execution,
                                        lien::CodeMacro(QStringLiteral("FOCUS"))));
                s.flush();
            }
            return false;
        };
        dde_->DelaiNouvelEssaiMs = 200;
        Tgraphe g;
        GrapheFiltre(g);
        dde_->EnvoieDonneesMultimetre(true, false, g, QStringLiteral("titre"));
        dde_->DelaiNouvelEssaiMs = 1000;
        QCOMPARE(dialogues_.informations, QStringList{Impossible});
        QCOMPARE(dlg_->NewPageIndex(), TConstanteDlg::NouvellePage);
        QTRY_COMPARE(dlg_->NewPageIndex(), TConstanteDlg::NouveauFichier);
    }

    void registre_data() {
        QTest::addColumn<QString>("contenu");
        QTest::addColumn<QString>("chemin");
        const QString f = Factice;
        const QString absent = QStringLiteral("/absent/kurvanta");
        const QString voisin = QCoreApplication::applicationDirPath() + QStringLiteral("/kurvanta");
        QTest::newRow("clé Kurvanta") << "[Software\\Kurvanta\\Kurvanta]\nPath=" + f << f;
        QTest::newRow("casse indifférente") << "[SOFTWARE\\kurvanta\\KURVANTA]\npath=" + f << f;
        QTest::newRow("clé Software\\Kurvanta") << "[Software\\Kurvanta]\nPath=" + f << f;
        QTest::newRow("fichier absent, l'autre clé")
            << "[Software\\Kurvanta\\Kurvanta]\nPath=" + absent +
                   "\n[Software\\Kurvanta]\nPath=" + f
            << f;
        QTest::newRow("les deux absents") << "[Software\\Kurvanta\\Kurvanta]\nPath=" + absent +
                                                 "\n[Software\\Kurvanta]\nPath=" + absent
                                          << voisin;
        QTest::newRow("un dossier") << "[Software\\Kurvanta]\nPath=/tmp" << voisin;
        QTest::newRow("aucune clé") << "" << voisin;
    }
    void registre() {
        QFETCH(QString, contenu);
        QFETCH(QString, chemin);
        QFile cle(FichierRegistre());
        QVERIFY(cle.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cle.write(contenu.toUtf8() + "\n");
        cle.close();
        QCOMPARE(CheminKurvanta(), chemin);
        QFile::remove(FichierRegistre());
        QCOMPARE(CheminKurvanta(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/kurvanta"));
    }
};

QTEST_MAIN(TestFormDDE)
#include "test_formdde.moc"
