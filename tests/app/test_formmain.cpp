// The main window: search, connection, identification, modes, hints, the
// settings it keeps and the About box, played with a scripted control and
// with the simulated oscilloscope.
#include "app/aboutbox.h"
#include "app/formmain.h"
#include "data/catalogue.h"
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/fichierini.h"
#include "data/texte.h"
#include "dialogs/voiesdlg.h"
#include "display/glyphes.h"
#include "display/graphe.h"
#include "scope/session.h"
#include "modes/bodeform.h"
#include "modes/multimetreform.h"
#include "modes/oscilloform.h"
#include "sim/oscillosimule.h"
#include "station/postemesure.h"
#include "support/boitesreelles.h"
#include "support/tvcscript.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// The text the list shows when a search brings back nothing usable. The tests compare it in full,
// so a change of wording in the window must be made here too.
const QString NonTrouve = QStringLiteral("Oscilloscope non trouvé");
// By the rule nomScope_data works through, the first comma is at position 10 and the first colon
// at 30, so the name is 30 - 10 - 3 = 17 characters from position 11: "TDS 2012,C012345,". Titles
// expected further down depend on it.
const QString Idn = QStringLiteral("TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11");
} // namespace

// Plays the main window as a user would, by clicking widgets found by object name, then compares
// the widgets, the commands written, the log file and the settings file with what is expected.
// Before each test init puts scripted dialogues in place, resets the global paths and builds a new
// station and window over a scripted control. Most tests then call connecte, which leaves a
// recognised scope and no mode open. Tests that need other settings or another control build the
// window again themselves, and cleanup destroys the window before the dialogues are withdrawn.
class TestFormMain : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    // FixeDialogues receives the address of this object, so a test changes its contents and never
    // replaces the object itself.
    TDialoguesScript dialogues_;
    // Not owned: the station holds the control. The pointer is good only until nouvellesFenetres
    // replaces that station.
    TTvcScript* tvc_ = nullptr;
    // Declared before fenetre_, so that at destruction the window, which was given a reference to
    // the station, goes first.
    std::unique_ptr<TPosteMesure> poste_;
    std::unique_ptr<TFormMain> fenetre_;

    // Takes ownership of the control, which may be null, as in sansControle.
    void nouvellesFenetres(std::unique_ptr<TTvc> tvc) {
        // The old window must go before the next line destroys the station it was built on.
        fenetre_.reset();
        poste_ = std::make_unique<TPosteMesure>(std::move(tvc));
        fenetre_ = std::make_unique<TFormMain>(*poste_);
    }

    // Never returns null: a missing name, or a widget of that name that is not a T, ends the whole
    // run through qFatal, so callers use the result unchecked.
    template <typename T> T* controle(const char* nom) {
        T* w = fenetre_->findChild<T*>(QString::fromLatin1(nom));
        if (!w) qFatal("contrôle %s absent", nom);
        return w;
    }
    // Reads the log back as lines. It is Windows-1252 text with CRLF ends, so "a\r\nb\r\n" splits
    // into "a", "b" and an empty piece, which is dropped. A file that can't be opened gives an
    // empty list.
    QStringList journal() const {
        QFile f(RepertoireDonnees + QStringLiteral("Ondaxis.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList l = DepuisWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
    void nouvelleFenetre() {
        auto tvc = std::make_unique<TTvcScript>();
        // Taken before the move, after which the local pointer is null.
        tvc_ = tvc.get();
        nouvellesFenetres(std::move(tvc));
    }
    // Searches and connects through the two buttons, with one USB resource in the list. The
    // replies must be scripted before the clicks, since a command without a reply makes ReadString
    // throw. An identity that is an empty string is still a reply; identification handles the case
    // of no reply by itself.
    void connecte(const QString& identite = Idn) {
        tvc_->liste = QVariantList{QStringLiteral("USB0::0x0699::0x0368::C012345::INSTR")};
        tvc_->reponses[QStringLiteral("*IDN?")] = identite;
        tvc_->reponses[QStringLiteral("DIS:FORM?")] = QStringLiteral("YT");
        QTest::mouseClick(controle<QPushButton>("FindBtn"), Qt::LeftButton);
        QTest::mouseClick(controle<QPushButton>("ConnectBtn"), Qt::LeftButton);
    }
    // Gives the mode buttons as three characters, for example "O--" when only the oscilloscope
    // button is there. isVisibleTo tells whether a button would show if the window were shown, so
    // the window need not be on screen.
    QString visibles() {
        QString r;
        r += controle<QToolButton>("OscBtn")->isVisibleTo(fenetre_.get()) ? 'O' : '-';
        r += controle<QToolButton>("MultBtn")->isVisibleTo(fenetre_.get()) ? 'M' : '-';
        r += controle<QToolButton>("BodeBtn")->isVisibleTo(fenetre_.get()) ? 'B' : '-';
        return r;
    }

private slots:
    void init() {
        FixeDialogues(&dialogues_);
        // Clears the answers and records left by the previous test; the address given above stays
        // the same.
        dialogues_ = TDialoguesScript();
        // The folder is shared by all the tests, and both paths must be set before a window is
        // built, as it reads its settings and writes its log there.
        RepertoireDonnees = dossier_.path() + QChar('/');
        NomFichierIni = RepertoireDonnees + QStringLiteral("Ondaxis.ini");
        // Otherwise the settings written by one test would reach the next.
        QFile::remove(NomFichierIni);
        // As at the program's start: the measurement descriptions.
        InstalleCatalogueDefaut(NomFichierIni);
        // A global, so it outlives the window of the previous test.
        NomVisa.clear();
        nouvelleFenetre();
    }
    // The window is destroyed while the scripted dialogues are still in place. The station stays
    // until the next init replaces it.
    void cleanup() {
        fenetre_.reset();
        FixeDialogues(nullptr);
    }

    // A settings file that gives no measurement description: the multimeter
    // does not open, and the program goes on without a mode.
    void multimetreSansCatalogue() {
        // The connection comes before the file is overwritten, so the failure expected below can
        // come only from opening the mode.
        connecte();
        QFile f(NomFichierIni);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[General]\r\nNomVisa=x\r\n");
        f.close();
        try {
            // Called directly rather than by a click, so that the exception reaches this test
            // instead of passing through Qt's event handling.
            fenetre_->SetMode(mMult);
            QFAIL("mode ouvert");
        } catch (const Erreur& e) {
            QCOMPARE(e.texte(), QStringLiteral("Impossible : %1 endommagé").arg(NomFichierIni));
        }
        // The failed opening must leave neither a half-built window in the global pointer nor a
        // mode marked as running.
        QVERIFY(!MultimetreForm);
        QCOMPARE(poste_->AcquisitionEnCours(), mNone);
    }

    void debutDuJournal() {
        TFichierIni ini(NomFichierIni);
        ini.WriteString(QStringLiteral("general"), QStringLiteral("nomvisa"),
                        QStringLiteral("USB0::X"));
        QVERIFY(ini.UpdateFile());
        // The window made by init has already read its settings, so a second one is needed to see
        // the name just written. The log must then hold exactly two lines, although init had
        // already started one: each start begins the log afresh.
        nouvelleFenetre();
        QCOMPARE(journal(), (QStringList{QStringLiteral("TekVisa Ondaxis 05/04/2012"),
                                         QStringLiteral("USB0::X")}));
        QCOMPARE(visibles(), QStringLiteral("---"));
        QVERIFY(!controle<QPushButton>("ConnectBtn")->isVisibleTo(fenetre_.get()));
        QVERIFY(controle<QComboBox>("TekVisaList")->isEditable());
        // The saved name goes to the log but is not offered as a list entry.
        QCOMPARE(controle<QComboBox>("TekVisaList")->count(), 0);
    }

    // "Nombre" in the log is the highest index and not the count: four resources give 3, and an
    // empty array gives -1.
    void recherche_data() {
        QTest::addColumn<QVariant>("liste");
        QTest::addColumn<bool>("echec");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<bool>("connexionVisible");
        const QString u1 = QStringLiteral("USB0::0x0699::0x0368::C1::INSTR");
        const QString u2 = QStringLiteral("USB0::0x0699::0x0363::C2::INSTR");
        const QString s1 = QStringLiteral("TCPIP0::127.0.0.1::4000::SOCKET");
        const QString s2 = QStringLiteral("SIM0::TDS2012::INSTR");
        // An invalid QVariant, a value that is no array and an exception all end with the same
        // text on screen; only the log line tells them apart.
        QTest::newRow("vide") << QVariant() << false << NonTrouve
                              << QStringList{QStringLiteral("dev vide findbtn")} << false;
        // An empty array still counts as a successful search: the text is empty, not the "not
        // found" message, and the connect button appears.
        QTest::newRow("tableau vide") << QVariant(QVariantList{}) << false << QString()
                                      << QStringList{QStringLiteral("Nombre -1")} << true;
        // Of the two USB resources, at indexes 0 and 2, the last one is proposed. The log keeps
        // the order of the array.
        QTest::newRow("dernier USB")
            << QVariant(QVariantList{u1, s1, u2, s2}) << false << u2
            << QStringList{QStringLiteral("Nombre 3"), u1, s1, u2, s2} << true;
        // With no USB resource the choice falls on index 0, not on the last entry.
        QTest::newRow("sans USB, le premier")
            << QVariant(QVariantList{s1, s2}) << false << s1
            << QStringList{QStringLiteral("Nombre 1"), s1, s2} << true;
        QTest::newRow("pas un tableau")
            << QVariant(42) << false << NonTrouve
            << QStringList{QStringLiteral("dev not array findbtn")} << false;
        // Here SearchCriterion throws, so the list is never asked for.
        QTest::newRow("echec") << QVariant() << true << NonTrouve
                               << QStringList{QStringLiteral("except findbtn")} << false;
    }
    void recherche() {
        QFETCH(QVariant, liste);
        QFETCH(bool, echec);
        QFETCH(QString, texte);
        QFETCH(QStringList, lignes);
        QFETCH(bool, connexionVisible);
        tvc_->liste = liste;
        tvc_->echecRecherche = echec;
        QTest::mouseClick(controle<QPushButton>("FindBtn"), Qt::LeftButton);
        QCOMPARE(controle<QComboBox>("TekVisaList")->currentText(), texte);
        // Skips the two lines written at the start, the program's title and the saved resource
        // name, which debutDuJournal checks.
        QCOMPARE(journal().mid(2), lignes);
        QCOMPARE(controle<QPushButton>("ConnectBtn")->isVisibleTo(fenetre_.get()),
                 connexionVisible);
    }

    // A search that finds nothing hides no button: the connect button made visible by the first
    // search stays. In recherche the same empty answer leaves it hidden only because nothing had
    // been found before.
    void rechercheVideGardeConnexion() {
        tvc_->liste = QVariantList{QStringLiteral("USB0::1::2::3::INSTR")};
        QTest::mouseClick(controle<QPushButton>("FindBtn"), Qt::LeftButton);
        QVERIFY(controle<QPushButton>("ConnectBtn")->isVisibleTo(fenetre_.get()));
        tvc_->liste = QVariant();
        QTest::mouseClick(controle<QPushButton>("FindBtn"), Qt::LeftButton);
        QCOMPARE(controle<QComboBox>("TekVisaList")->currentText(), NonTrouve);
        // The message is only the text of the editable box; the entries of the first search are
        // gone.
        QCOMPARE(controle<QComboBox>("TekVisaList")->count(), 0);
        QVERIFY(controle<QPushButton>("ConnectBtn")->isVisibleTo(fenetre_.get()));
    }

    // The rule, with positions counted from 1: the name starts after the first comma and has
    // (colon - comma - 3) characters.
    void nomScope_data() {
        QTest::addColumn<QString>("identite");
        QTest::addColumn<QString>("nom");
        // First comma at position 10, first colon at 26: 13 characters from 11.
        QTest::newRow("virgule 10, deux-points 26")
            << QStringLiteral("TEKTRONIX,TDS 2012 C01234:x") << QStringLiteral("TDS 2012 C012");
        QTest::newRow("identite reelle") << Idn << QStringLiteral("TDS 2012,C012345,");
        // With no colon there is no length to compute, so the name is empty, and so is the end of
        // the window's title in identification_data.
        QTest::newRow("sans deux-points") << QStringLiteral("TEKTRONIX,TDS 2012") << QString();
        // The colon at 4 comes before the comma at 11: 4 - 11 - 3 is negative, which must give an
        // empty name and not the rest of the string.
        QTest::newRow("deux-points trop tot") << QStringLiteral("TEK:TRONIX,TDS") << QString();
        // No comma: counted from the first character, 14 - 0 - 3 = 11 characters.
        QTest::newRow("sans virgule")
            << QStringLiteral("TDS 1002B rev:1") << QStringLiteral("TDS 1002B r");
        QTest::newRow("vide") << QString() << QString();
    }
    void nomScope() {
        QFETCH(QString, identite);
        QFETCH(QString, nom);
        QCOMPARE(ExtraitNomScope(identite), nom);
    }

    // An empty "titre" means that the title must not change. "lignesFin" holds only the last lines
    // of the log, since the lines of the search come before them.
    void identification_data() {
        QTest::addColumn<QString>("identite");
        QTest::addColumn<bool>("echecOuverture");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QStringList>("lignesFin");
        const QString u = QStringLiteral("USB0::0x0699::0x0368::C012345::INSTR");
        QTest::newRow("reconnu") << Idn << false << true
                                 << QStringLiteral("Acquisition avec Tektronix TDS 2012,C012345,")
                                 << QStringList{QStringLiteral("Réponse:#") + Idn + QChar('#')};
        // Recognition does not depend on the name: without a colon the name is empty and the title
        // ends with a space, yet the scope counts as present.
        QTest::newRow("sans deux-points")
            << QStringLiteral("TEKTRONIX,TDS 1002B") << false << true
            << QStringLiteral("Acquisition avec Tektronix ")
            << QStringList{QStringLiteral("Réponse:#TEKTRONIX,TDS 1002B#")};
        // A maker no family serves: the log and the help panel name the
        // families served.
        QTest::newRow("pas reconnu")
            << QStringLiteral("HAMEG,HMO1002,1") << false << false << QString()
            << QStringList{QStringLiteral("descriptor=") + u, QStringLiteral("*IDN=HAMEG,HMO1002,1"),
                           QStringLiteral("Oscilloscope non reconnu (« HAMEG,HMO1002,1 ») : Ondaxis "
                                          "sert les familles Tektronix TDS 1000/2000, Tektronix "
                                          "TBS1000B/1000C/2000, Rigol DS1000Z/MSO1000Z, Siglent "
                                          "SDS1000X-E/SDS2000X, Keysight InfiniiVision. Une "
                                          "famille peut être imposée par la clé Famille de la "
                                          "section [Oscilloscope] des réglages.")};
        // An empty identity stands for a query that gets no reply. The log then shows "*IDN=" with
        // nothing after it, and the message about unknown families is not its last line.
        QTest::newRow("reponse vide")
            << QString() << false << false << QString()
            << QStringList{QStringLiteral("descriptor=") + u, QStringLiteral("*IDN=")};
        // Here Descriptor throws. This is the one row without a scope where the title changes.
        QTest::newRow("ouverture impossible")
            << Idn << true << false << QStringLiteral("Oscillo non branché ou non reconnu")
            << QStringList{QStringLiteral("USB0::0x0699::0x0368::C012345::INSTR")};
    }
    void identification() {
        QFETCH(QString, identite);
        QFETCH(bool, echecOuverture);
        QFETCH(bool, present);
        QFETCH(QString, titre);
        QFETCH(QStringList, lignesFin);
        const QString titreAvant = fenetre_->windowTitle();
        tvc_->echecDescriptor = echecOuverture;
        // connecte would store the empty string as the reply to *IDN?, and ReadString would return
        // it instead of throwing.
        if (identite.isEmpty()) {
            // The query fails: no reply at all.
            tvc_->liste = QVariantList{QStringLiteral("USB0::0x0699::0x0368::C012345::INSTR")};
            QTest::mouseClick(controle<QPushButton>("FindBtn"), Qt::LeftButton);
            QTest::mouseClick(controle<QPushButton>("ConnectBtn"), Qt::LeftButton);
        } else {
            connecte(identite);
        }
        QCOMPARE(poste_->oscilloPresent(), present);
        QCOMPARE(fenetre_->windowTitle(), titre.isEmpty() ? titreAvant : titre);
        const QStringList j = journal();
        // Takes as many lines from the end as the row gives, so whatever was logged before them is
        // not compared.
        QCOMPARE(j.mid(j.size() - lignesFin.size()), lignesFin);
        QCOMPARE(visibles(), present ? QStringLiteral("OMB") : QStringLiteral("---"));
        QCOMPARE(poste_->AcquisitionEnCours(), mNone);
        QVERIFY(tvc_->ecrits.size() <= 1); // only *IDN?, no set-up commands
    }

    // The family comes from the identity, or from the settings' key; the
    // help panel shows it with the identity, or why no family serves the
    // scope. The channel pair of the settings goes to the session.
    void familleALaConnexion_data() {
        QTest::addColumn<QString>("identite");
        QTest::addColumn<QByteArray>("reglages"); // section [Oscilloscope]
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("aide");
        QTest::addColumn<int>("seconde"); // the scope's channel for the modes' CH2
        // There is no colon in this identity, so a TDS-style name drawn from it is empty; the "tds
        // imposée" row relies on that.
        const QString rigol = QStringLiteral("RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4");
        // For this family the title carries the model alone, and the help panel puts the family's
        // name before the identity.
        QTest::newRow("rigol") << rigol << QByteArray() << true
                               << QStringLiteral("Acquisition avec Rigol DS1054Z")
                               << QStringLiteral("Rigol DS1000Z/MSO1000Z : ") + rigol << 2;
        QTest::newRow("rigol, voies 3 et 4")
            << rigol << QByteArray("Voies=3,4\n") << true
            << QStringLiteral("Acquisition avec Rigol DS1054Z")
            << QStringLiteral("Rigol DS1000Z/MSO1000Z : ") + rigol << 4;
        // The key wins over the identity: a Rigol scope is treated as a TDS, so the title has an
        // empty name and the help panel shows the identity without a family name.
        QTest::newRow("tds imposée") << rigol << QByteArray("Famille=TDS\n") << true
                                     << QStringLiteral("Acquisition avec Tektronix ") << rigol << 2;
        // The identity alone would be recognised; the unknown key is enough to refuse the
        // connection. The message lists the accepted keys.
        QTest::newRow("famille inconnue")
            << Idn << QByteArray("Famille=LeCroy\n") << false << QString()
            << QStringLiteral("Famille d'oscilloscope inconnue dans les réglages : « LeCroy » "
                              "(TDS, TBS, RIGOL, SIGLENT, KEYSIGHT).")
            << 2;
        // 5 is outside 1 to 4, so the connection is refused although the identity is good, and the
        // session keeps channel 2 as its second channel.
        QTest::newRow("voies incorrectes")
            << Idn << QByteArray("Voies=3,5\n") << false << QString()
            << QStringLiteral("Voies incorrectes dans les réglages : « 3,5 » (deux voies "
                              "différentes de 1 à 4, par exemple 3,4).")
            << 2;
    }
    void familleALaConnexion() {
        QFETCH(QString, identite);
        QFETCH(QByteArray, reglages);
        QFETCH(bool, present);
        QFETCH(QString, titre);
        QFETCH(QString, aide);
        QFETCH(int, seconde);
        {
            // The inner block closes the file, and so writes it out, before the connection reads
            // it. Appending keeps the measurement descriptions already there. The window is not
            // rebuilt, so the section must be read at connection time.
            QFile f(NomFichierIni);
            QVERIFY(f.open(QIODevice::Append));
            f.write("\r\n[Oscilloscope]\r\n" + reglages);
        }
        const QString titreAvant = fenetre_->windowTitle();
        connecte(identite);
        QCOMPARE(poste_->oscilloPresent(), present);
        QCOMPARE(fenetre_->windowTitle(), titre.isEmpty() ? titreAvant : titre);
        // An empty hint sends the panel back to its resting text: the identity, or the reason for
        // the refusal.
        fenetre_->ApplicationHint(QString());
        QCOMPARE(controle<QLabel>("AidePanel")->text(), aide);
        // For "Voies=3,4" the modes' channel 2 is the scope's channel 4; without the key it stays
        // 2.
        QCOMPARE(poste_->Session().VoieScope(2), seconde);
        QCOMPARE(visibles(), present ? QStringLiteral("OMB") : QStringLiteral("---"));
    }

    void modes_data() {
        QTest::addColumn<QString>("sequence"); // buttons clicked: O, M, B
        QTest::addColumn<QStringList>("ecrits");
        QTest::addColumn<QString>("boutons");
        QTest::addColumn<int>("mode");
        // Sent once per connection, at the first mode opened: the rows with two clicks expect
        // these four commands once, not twice.
        const QStringList miseEnPlace{QStringLiteral("HEAD OFF"), QStringLiteral("DATA:ENC ASCII"),
                                      QStringLiteral("DAT:STAR 1"),
                                      QStringLiteral("DAT:STOP 2500")};
        QTest::newRow("oscilloscope") << "O" << miseEnPlace << "O--" << int(mOsc);
        // The multimeter leaves all three buttons in view, which is what makes the "MO" and "MB"
        // sequences possible. The oscilloscope and Bode modes leave only their own.
        QTest::newRow("multimetre") << "M" << miseEnPlace << "OMB" << int(mMult);
        // Bode also asks for the display format. The reply is YT, so no command follows to change
        // it; bodeRemetYT plays the other reply.
        QTest::newRow("bode YT") << "B" << (miseEnPlace + QStringList{QStringLiteral("DIS:FORM?")})
                                 << "--B" << int(mBode);
        QTest::newRow("multimetre puis oscilloscope") << "MO" << miseEnPlace << "O--" << int(mOsc);
        QTest::newRow("multimetre puis bode")
            << "MB" << (miseEnPlace + QStringList{QStringLiteral("DIS:FORM?")}) << "--B"
            << int(mBode);
        QTest::newRow("oscilloscope deux fois") << "OO" << miseEnPlace << "O--" << int(mOsc);
    }
    void modes() {
        QFETCH(QString, sequence);
        QFETCH(QStringList, ecrits);
        QFETCH(QString, boutons);
        QFETCH(int, mode);
        connecte();
        // Drops the *IDN? of the connection, so that only the commands of the modes are compared.
        tvc_->ecrits.clear();
        for (const QChar c : sequence) {
            const char* nom = c == 'O' ? "OscBtn" : c == 'M' ? "MultBtn" : "BodeBtn";
            QTest::mouseClick(controle<QToolButton>(nom), Qt::LeftButton);
        }
        QCOMPARE(tvc_->ecrits, ecrits);
        QCOMPARE(visibles(), boutons);
        QCOMPARE(int(poste_->AcquisitionEnCours()), mode);
        // The casts give the three branches of the conditional one common type.
        QWidget* w = mode == mOsc    ? static_cast<QWidget*>(OscilloForm)
                     : mode == mMult ? static_cast<QWidget*>(MultimetreForm)
                                     : static_cast<QWidget*>(BodeForm);
        // The main window is never shown here, so this holds only if the mode opens as a window of
        // its own. Its parent is still the main window, which therefore deletes it when it is
        // destroyed.
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->parent(), fenetre_.get());
    }

    void bodeRemetYT() {
        connecte();
        // Must come after connecte, which scripts "YT" for the same query.
        tvc_->reponses[QStringLiteral("DIS:FORM?")] = QStringLiteral("XY");
        QTest::mouseClick(controle<QToolButton>("BodeBtn"), Qt::LeftButton);
        QCOMPARE(tvc_->ecrits.last(), QStringLiteral("DIS:FORM YT"));
    }

    void fermetureFenetreMode() {
        connecte();
        QTest::mouseClick(controle<QToolButton>("OscBtn"), Qt::LeftButton);
        QVERIFY(OscilloForm);
        // Becomes null when the widget is really deleted, which the global pointer alone would not
        // prove.
        QPointer<QWidget> osc = OscilloForm;
        OscilloForm->close();
        // The mode ends and the buttons come back at once, during close. The deletion itself comes
        // later from the event loop, hence the wait below.
        QCOMPARE(poste_->AcquisitionEnCours(), mNone);
        QCOMPARE(visibles(), QStringLiteral("OMB"));
        QTRY_VERIFY(osc.isNull());
        QVERIFY(!OscilloForm);
        // The next entry creates it anew and sends the set-up again.
        tvc_->ecrits.clear();
        QTest::mouseClick(controle<QToolButton>("OscBtn"), Qt::LeftButton);
        QVERIFY(OscilloForm);
        // The four set-up commands again. Going from one mode to another does not resend them, but
        // closing the mode's window does away with the set-up.
        QCOMPARE(tvc_->ecrits.size(), 4);
    }

    // "Quitter" of the main window closes the mode window first, with its
    // "Sauvegarde" question: "Annuler" (or Escape) keeps the program
    // running with the window and its points; "Non" ends both. The rows
    // with a gesture answer the real box as a user does (Escape to its
    // focused button, its close button, a click).
    void quitterAvecDesPoints_data() {
        // "geste" is used only where "reelle" is true; in the other rows "choix" is returned by
        // the scripted dialogues. "quitte" tells whether both windows must be gone.
        QTest::addColumn<TChoix>("choix");
        QTest::addColumn<bool>("reelle");
        QTest::addColumn<TGeste>("geste");
        QTest::addColumn<bool>("quitte");
        QTest::newRow("Annuler") << TChoix::Annuler << false << TGeste::Annuler << false;
        QTest::newRow("Non") << TChoix::Non << false << TGeste::Non << true;
        QTest::newRow("boîte, Échap") << TChoix::Annuler << true << TGeste::Echap << false;
        QTest::newRow("boîte, fermée") << TChoix::Annuler << true << TGeste::Fermer << false;
        QTest::newRow("boîte, Annuler") << TChoix::Annuler << true << TGeste::Annuler << false;
        QTest::newRow("boîte, Non") << TChoix::Non << true << TGeste::Non << true;
    }
    void quitterAvecDesPoints() {
        QFETCH(TChoix, choix);
        QFETCH(bool, reelle);
        QFETCH(TGeste, geste);
        QFETCH(bool, quitte);
        connecte();
        // Without this the window would be invisible from the start, and the isVisible check below
        // would prove nothing for the rows that stay.
        fenetre_->show();
        QTest::mouseClick(controle<QToolButton>("MultBtn"), Qt::LeftButton);
        QVERIFY(MultimetreForm);
        Tgraphe& g = *MultimetreForm->GrapheMult;
        // Gives two points, 100 and 200, to every curve; DerniereVoie is itself a valid index,
        // hence the <=.
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k <= g.DerniereVoie; ++k)
                g.voie[size_t(k)]->valeur[i] = 100.0 * (i + 1);
        // Set by hand, as no measurement is run; the window must now believe it holds points worth
        // saving.
        g.NbrePoints = 2;
        dialogues_.reponsesChoix = {choix};
        TBoitesReelles boites;
        boites.gestes = {geste};
        if (reelle) FixeDialogues(&boites);
        QTest::mouseClick(controle<QToolButton>("ExitBtn"), Qt::LeftButton);
        // Runs the deletions postponed by deleteLater, so that MultimetreForm already has its
        // final value when it is checked below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Put back before the first check: a failing QCOMPARE returns at once, and "boites" is a
        // local object that must not stay installed after that.
        FixeDialogues(&dialogues_);
        QCOMPARE(boites.fautes, QStringList{});
        // Exactly one question is allowed, whichever set of dialogues was in use; a second one
        // during the closing would fail here.
        QCOMPARE(reelle ? boites.demandes : dialogues_.demandes, QStringList{"Sauvegarde"});
        QCOMPARE(fenetre_->isVisible(), !quitte);
        QCOMPARE(!MultimetreForm, quitte);
        if (!quitte) {
            QCOMPARE(MultimetreForm->GrapheMult->NbrePoints, 2);
            QCOMPARE(poste_->AcquisitionEnCours(), mMult);
            // Deleting the window sends it no close event, so the points still in it do not raise
            // the question again in cleanup.
            delete MultimetreForm;
        }
    }

    // Connecting again ends the running mode but leaves its window open. The set-up is forgotten
    // too: the next mode must send its four commands to the scope.
    void nouvelleConnexionRevientANone() {
        connecte();
        QTest::mouseClick(controle<QToolButton>("MultBtn"), Qt::LeftButton);
        QTest::mouseClick(controle<QPushButton>("ConnectBtn"), Qt::LeftButton);
        QCOMPARE(poste_->AcquisitionEnCours(), mNone);
        QVERIFY(MultimetreForm && MultimetreForm->isVisible());
        tvc_->ecrits.clear();
        QTest::mouseClick(controle<QToolButton>("OscBtn"), Qt::LeftButton);
        QCOMPARE(tvc_->ecrits.size(), 4);
    }

    void echecMiseEnPlace() {
        connecte();
        // Set after the connection, which has to write *IDN? itself. The first set-up command is
        // then the one that throws.
        tvc_->echecEcriture = true;
        QVERIFY_THROWS_EXCEPTION(Erreur, fenetre_->SetMode(mOsc));
        // The failure must leave no trace: no mode running and no window created.
        QCOMPARE(poste_->AcquisitionEnCours(), mNone);
        QVERIFY(!OscilloForm);
    }

    void nomVisaAFermeture_data() {
        QTest::addColumn<QVariant>("liste");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("ressource")
            << QVariant(QVariantList{QStringLiteral("USB0::A")}) << "USB0::A";
        // The "not found" message on screen must not be saved as if it were a resource name.
        QTest::newRow("non trouve garde l'ancien") << QVariant() << "ancien";
        // An empty array leaves the text empty, and that empty text does replace the old name.
        QTest::newRow("tableau vide ecrit vide") << QVariant(QVariantList{}) << "";
    }
    void nomVisaAFermeture() {
        QFETCH(QVariant, liste);
        QFETCH(QString, attendu);
        TFichierIni ini(NomFichierIni);
        ini.WriteString(QStringLiteral("General"), QStringLiteral("NomVisa"),
                        QStringLiteral("ancien"));
        // An unrelated key, read back at the end to prove that closing changes the name and keeps
        // the rest of the file.
        ini.WriteString(QStringLiteral("Voie1"), QStringLiteral("Nom"), QStringLiteral("Ve"));
        QVERIFY(ini.UpdateFile());
        tvc_->liste = liste;
        QTest::mouseClick(controle<QPushButton>("FindBtn"), Qt::LeftButton);
        fenetre_->close();
        // A new object, so that the values come from the disk and not from what "ini" holds in
        // memory.
        TFichierIni relu(NomFichierIni);
        QCOMPARE(relu.ReadString(QStringLiteral("General"), QStringLiteral("NomVisa"),
                                 QStringLiteral("?")),
                 attendu);
        QCOMPARE(relu.ReadString(QStringLiteral("Voie1"), QStringLiteral("Nom"), QString()),
                 QStringLiteral("Ve"));
    }

    // An empty "panneau" means the panel must stay untouched, and an empty "titreMode" that the
    // mode's title is not checked. The oscilloscope mode shows hints in its own title only; the
    // multimeter does so for a hint, but an empty hint goes to the panel as the identity.
    void aides_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("aide");
        QTest::addColumn<QString>("panneau");
        QTest::addColumn<QString>("titreMode");
        QTest::newRow("none, aide") << int(mNone) << "Une aide"
                                    << "Une aide" << QString();
        QTest::newRow("none, vide") << int(mNone) << "" << Idn << QString();
        QTest::newRow("osc, aide") << int(mOsc) << "Une aide" << QString() << "Une aide";
        QTest::newRow("osc, vide")
            << int(mOsc) << "" << QString() << "Lecture des courbes : TDS 2012,C012345,";
        QTest::newRow("mult, aide") << int(mMult) << "Une aide" << QString() << "Une aide";
        QTest::newRow("mult, vide") << int(mMult) << "" << Idn << QString();
        QTest::newRow("bode, vide") << int(mBode) << "" << Idn << QString();
    }
    void aides() {
        QFETCH(int, mode);
        QFETCH(QString, aide);
        QFETCH(QString, panneau);
        QFETCH(QString, titreMode);
        connecte();
        auto* aidePanel = controle<QLabel>("AidePanel");
        // A marker, to tell a panel left alone from one that was rewritten.
        aidePanel->setText(QStringLiteral("avant"));
        if (mode != mNone) fenetre_->SetMode(Tmode(mode));
        // The hint of the widget under the mouse arrives as a status tip.
        QWidget* cible = mode == mNone ? static_cast<QWidget*>(controle<QPushButton>("FindBtn"))
                                       : static_cast<QWidget*>(fenetre_.get());
        QStatusTipEvent e(aide);
        QApplication::sendEvent(cible, &e);
        QCOMPARE(aidePanel->text(), panneau.isEmpty() ? QStringLiteral("avant") : panneau);
        if (!titreMode.isEmpty()) {
            QWidget* w = mode == mOsc ? static_cast<QWidget*>(OscilloForm) : MultimetreForm;
            QCOMPARE(w->windowTitle(), titreMode);
        }
    }

    void aideDesBoutons() {
        QCOMPARE(controle<QToolButton>("OscBtn")->statusTip(),
                 QStringLiteral("Acquisition des courbes de l'oscilloscope"));
        // The double space and the space at the end belong to the expected text.
        QCOMPARE(controle<QToolButton>("MultBtn")->statusTip(),
                 QStringLiteral("Acquisition  en point par point fonction de la fréquence "));
        QCOMPARE(controle<QToolButton>("AboutBtn")->statusTip(), QString());
        // Hints travel only as status tips; a tooltip on any widget would show a second, floating
        // one.
        for (QWidget* w : fenetre_->findChildren<QWidget*>())
            QVERIFY(w->toolTip().isEmpty());
    }

    void aPropos() {
        tvc_->attributs[0xBFFF0174u] = QStringLiteral("Ondaxis");
        tvc_->attributs[0x3FFF0170u] = QStringLiteral("5.8");
        tvc_->attributs[0x3FFF0003u] = QStringLiteral("1.0");
        // Only the constructor has run at this point, so the label still has its initial text. The
        // attributes are read when the box is shown.
        TAboutBox box(tvc_, QStringLiteral("https://exemple.org/"), fenetre_.get());
        const auto texte = [&box](const char* nom) {
            return box.findChild<QLabel*>(QString::fromLatin1(nom))->text();
        };
        QCOMPARE(texte("Manuf"), QStringLiteral("Tektronix"));
        // The program's own icon, not a theme's.
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("ProgramIcon"))->pixmap().toImage(),
                 DessineIconeApplication(48));
        box.show();
        QCOMPARE(texte("Manuf"), QStringLiteral("VISA Manufacturer Name : Ondaxis"));
        QCOMPARE(texte("vers"), QStringLiteral("Norme VISA prise en charge : 5.8"));
        QCOMPARE(texte("implem"), QStringLiteral("Implementation version : 1.0"));
        // One read per line of the box.
        QCOMPARE(tvc_->lecturesAttributs, 3);
        // The box is wide enough for its new lines.
        for (const char* nom : {"Manuf", "vers", "implem"}) {
            // The labels get their size when the layout is applied after the showing, so the width
            // is awaited.
            const QLabel* l = box.findChild<QLabel*>(QString::fromLatin1(nom));
            QTRY_VERIFY(l->width() >= l->sizeHint().width());
        }
        // Pictures are saved only on request, when the variable names a folder.
        if (qEnvironmentVariableIsSet("ONDAXIS_CAPTURES"))
            box.grab().save(qEnvironmentVariable("ONDAXIS_CAPTURES") +
                            QStringLiteral("/a-propos.png"));
        box.hide();
        // A failed read at the next showing keeps the lines and shows the error.
        tvc_->attributs.remove(0x3FFF0003u);
        tvc_->attributs[0xBFFF0174u] = QStringLiteral("Autre");
        box.show();
        // Three more reads: the control counts a read before it throws, so the failing one is
        // included.
        QCOMPARE(tvc_->lecturesAttributs, 6);
        // "Autre" was readable, yet the old text stays: the lines change only when all three reads
        // have succeeded, never in part.
        QCOMPARE(texte("Manuf"), QStringLiteral("VISA Manufacturer Name : Ondaxis"));
        QCOMPARE(dialogues_.erreurs, QStringList{QStringLiteral("attribut illisible")});
        box.hide();

        QUrl ouverte;
        // Takes the place of the browser: it keeps the address asked for and answers false, as
        // when the opening fails, which must lead to the message checked below.
        TAboutBox::OuvreUrl = [&ouverte](const QUrl& u) {
            ouverte = u;
            return false;
        };
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QCOMPARE(ouverte.toString(), QStringLiteral("https://exemple.org/miseajourOscillo.html"));
        QCOMPARE(dialogues_.informations,
                 QStringList{QStringLiteral(
                     "Impossible d'accéder à https://exemple.org/miseajourOscillo.html")});
    }

    void aProposSansLectures() {
        // No attribute is scripted, so the reads fail at the first showing and the labels keep the
        // texts they were built with.
        TAboutBox box(tvc_, QStringLiteral("https://exemple.org"), fenetre_.get());
        box.show();
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Manuf"))->text(),
                 QStringLiteral("Tektronix"));
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("vers"))->text(), QStringLiteral("Version"));
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("implem"))->text(),
                 QStringLiteral("Implementation"));
    }

    void sansControle() {
        // A station without a control. The error must appear when the window is shown, not when it
        // is built.
        nouvellesFenetres(nullptr);
        fenetre_->show();
        QCOMPARE(dialogues_.erreurs, QStringList{QStringLiteral("TekVisa non installé")});
        // The request to leave may come after show has returned, so it is awaited. The scripted
        // dialogues only record it, and the run goes on.
        QTRY_COMPARE(dialogues_.sorties, QList<int>{1});
    }

    void simulateur() {
        TConfigControle config;
        config.simulateur = true;
        // A folder the test never creates, so that instruments plugged into the machine do not get
        // into the search.
        config.racineSysfs = dossier_.path() + QStringLiteral("/sysfs-vide");
        // The real control takes the place of the scripted one, so tvc_ is not to be used in the
        // rest of this test.
        nouvellesFenetres(std::make_unique<TTvc>(config));
        QTest::mouseClick(controle<QPushButton>("FindBtn"), Qt::LeftButton);
        QVERIFY(
            controle<QComboBox>("TekVisaList")->currentText().startsWith(QStringLiteral("SIM0::")));
        QTest::mouseClick(controle<QPushButton>("ConnectBtn"), Qt::LeftButton);
        QVERIFY(poste_->oscilloPresent());
        QVERIFY(
            fenetre_->windowTitle().startsWith(QStringLiteral("Acquisition avec Tektronix TDS")));
        QCOMPARE(visibles(), QStringLiteral("OMB"));
        auto* gen = controle<QGroupBox>("GenerateurGB");
        QVERIFY(gen->isVisibleTo(fenetre_.get()));
        // Changing the value in the box must reach the simulated signal at once, with no button to
        // confirm.
        controle<QDoubleSpinBox>("FrequenceEdit")->setValue(2500);
        QCOMPARE(poste_->Simulateur()->Frequence(), 2500.0);
        if (qEnvironmentVariableIsSet("ONDAXIS_CAPTURES")) {
            fenetre_->show();
            fenetre_->grab().save(qEnvironmentVariable("ONDAXIS_CAPTURES") +
                                  QStringLiteral("/fenetre-principale.png"));
        }
        QTest::mouseClick(controle<QToolButton>("OscBtn"), Qt::LeftButton);
        QVERIFY(fenetre_->active(1));
        // The whole path at work: the query goes through the control to the simulated scope, which
        // measures channel 1 and replies in text, turned here into a number.
        const double f = fenetre_->GetFloat(QStringLiteral("MEASU:IMM:SOU CH1; TYP FREQ; VAL?"));
        // The frequency is measured on the signal, so it is only close to the setting: 1 % of 2500
        // Hz, or 25 Hz, is allowed.
        QVERIFY(qAbs(f - 2500) < 25);
    }
};

// Makes the application object the widgets need, then runs each private slot between init and
// cleanup, once per row where a _data slot exists. The class is declared in a source file, so its
// moc output has to be included below.
QTEST_MAIN(TestFormMain)
#include "test_formmain.moc"
