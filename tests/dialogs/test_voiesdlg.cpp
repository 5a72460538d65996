// The measurement channel dialog: the catalogue it offers from the settings
// file, its refusal when the file gives none, the filling at each showing
// (the "second entry" rule), the name and maximum proposed by a choice, and
// what Activer, Désactiver and Annuler do to the channel.
#include "clic.h"
#include "data/catalogue.h"
#include "data/dialogues.h"
#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/voies.h"
#include "dialogs/grouperadio.h"
#include "dialogs/voiesdlg.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(octets), octets.size());
}

QString Signif(size_t i) {
    return QString::fromUtf8(CatalogueDefaut[i].Signif);
}

// Index of a description of the default catalogue by its type word.
int Indice(const char* commande) {
    for (size_t i = 0; i < CatalogueDefaut.size(); ++i)
        if (QLatin1String(CatalogueDefaut[i].Command) == QLatin1String(commande))
            return static_cast<int>(i);
    qFatal("%s absent du catalogue", commande);
}

} // namespace

class TestVoiesDlg : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    QString ini_;
    std::unique_ptr<TVoiesDlg> dlg_;
    std::unique_ptr<Tvoie> voie_;

    template <typename T> T* controle(const char* nom) {
        T* w = dlg_->findChild<T*>(QString::fromLatin1(nom));
        if (!w) qFatal("contrôle %s absent", nom);
        return w;
    }
    void clic(const char* nom) { Clique(controle<QAbstractButton>(nom)); }
    QListWidget* liste() { return controle<QListWidget>("ListeCommande"); }
    // A click on entry i of the list, where the user would click it.
    void choisit(int i) {
        QListWidget* l = liste();
        const QRect r = l->visualItemRect(l->item(i));
        QVERIFY(l->viewport()->rect().contains(r.center()));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    void montre() {
        dlg_->VoieLue = voie_.get();
        dlg_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg_.get()));
    }
    QString texte(const char* edit) { return controle<QLineEdit>(edit)->text(); }
    void tape(const char* edit, const QString& texte) {
        QLineEdit* e = controle<QLineEdit>(edit);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texte);
    }

private slots:
    void initTestCase() {
        QVERIFY(dossier_.isValid());
        // A fresh installation: the start writes the default catalogue.
        ini_ = dossier_.filePath(QStringLiteral("Ondaxis.ini"));
        QCOMPARE(InstalleCatalogueDefaut(ini_), TEtatCatalogue::Ecrit);
    }
    void init() {
        FixeSeparateurDecimal(QChar(','));
        voie_ = std::make_unique<Tvoie>();
        voie_->Affecte(VoieDefaut[1]); // Ve, CRMS on CH1, 0..5 V
        voie_->Commentaire = QStringLiteral("entrée du filtre");
        voie_->couleur = 255;
        voie_->AxeLog = true;
        voie_->valeur[0] = 1.5;
        dlg_ = std::make_unique<TVoiesDlg>(ini_);
    }
    void cleanup() {
        dlg_.reset();
        FixeSeparateurDecimal(QChar('.'));
    }

    void controles() {
        QCOMPARE(VoiesDlg, dlg_.get());
        QCOMPARE(dlg_->windowTitle(), QStringLiteral("Configuration d'une voie"));
        TGroupeRadio* rg = controle<TGroupeRadio>("NumVoieRG");
        QCOMPARE(rg->title(), QStringLiteral("Voie"));
        QCOMPARE(rg->Count(), 2);
        QCOMPARE(rg->Bouton(0)->text(), QStringLiteral("CH1"));
        QCOMPARE(rg->Bouton(1)->text(), QStringLiteral("CH2"));
        QCOMPARE(controle<QGroupBox>("GroupBoxMaxi")->title(), QStringLiteral("Maxi du graphe"));
        QCOMPARE(controle<QGroupBox>("GroupBoxNom")->title(), QStringLiteral("Nom"));
        QCOMPARE(controle<QGroupBox>("GroupBoxSignif")->title(), QStringLiteral("Signification"));
        QCOMPARE(controle<QLineEdit>("EditMaxi")->parentWidget(),
                 controle<QGroupBox>("GroupBoxMaxi"));
        QCOMPARE(controle<QLabel>("UniteLabel")->parentWidget(),
                 controle<QGroupBox>("GroupBoxMaxi"));
        QCOMPARE(controle<QLineEdit>("EditNom")->parentWidget(),
                 controle<QGroupBox>("GroupBoxNom"));
        QCOMPARE(controle<QLineEdit>("EditComm")->parentWidget(),
                 controle<QGroupBox>("GroupBoxSignif"));
        QCOMPARE(controle<QPushButton>("ActiveBtn")->text(), QStringLiteral("Activer"));
        QVERIFY(controle<QPushButton>("ActiveBtn")->isDefault());
        QCOMPARE(controle<QPushButton>("DesactiveBtn")->text(), QStringLiteral("&Désactiver"));
        QCOMPARE(controle<QPushButton>("CancelBtn")->text(), QStringLiteral("Annuler"));
        // The list on the left, the comment along the bottom.
        montre();
        QVERIFY(liste()->x() < rg->x());
        QVERIFY(controle<QGroupBox>("GroupBoxSignif")->y() > liste()->y() + liste()->height());
    }

    // From a fresh settings file: the default catalogue, in its order,
    // one description per entry.
    void catalogueOffert() {
        QStringList attendu;
        for (size_t i = 0; i < CatalogueDefaut.size(); ++i)
            attendu << Signif(i);
        QStringList entrees;
        for (int i = 0; i < liste()->count(); ++i)
            entrees << liste()->item(i)->text();
        QCOMPARE(entrees, attendu);
        QCOMPARE(dlg_->ListeVoieTDS.size(), CatalogueDefaut.size());
        QCOMPARE(dlg_->ListeVoieTDS[3].Command, QString::fromLatin1(CatalogueDefaut[3].Command));
    }

    // Only the sections with a "Command" key, in file order, never the
    // multimeter's channel sections; the second of them when nothing
    // matches.
    void sectionsAvecCommande() {
        const QString nom = dossier_.filePath(QStringLiteral("perso.ini"));
        ecrit(nom, "[General]\nNomVisa=\n[Voie1]\nCommand=CRMS\nSignif=Tension efficace\n"
                   "[Bode]\nLogX=1\n[Crete]\nCommand=PK2PK\nSignif=Crête\nNom=Uc\n"
                   "[MODE]\nLogX=0\n[Vide]\nCommand=\n[Moy]\nCommand=MEAN\nSignif=Moyenne\n");
        dlg_ = std::make_unique<TVoiesDlg>(nom);
        QStringList entrees;
        for (int i = 0; i < liste()->count(); ++i)
            entrees << liste()->item(i)->text();
        QCOMPARE(entrees, (QStringList{"Crête", "", "Moyenne"}));
        voie_->Signif = QStringLiteral("Tension efficace"); // only Voie1 had it
        montre();
        QCOMPARE(dlg_->EntreeChoisie(), 1);
    }

    // A file that gives no description: the dialog is not built, and says
    // why; the program goes on.
    void catalogueAbsent_data() {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QByteArray>("octets"); // empty: the file is not written
        QTest::newRow("fichier absent") << "absent.ini" << QByteArray();
        QTest::newRow("fichier vide") << "vide.ini" << QByteArray("\n");
        QTest::newRow("sans commande")
            << "sans.ini" << QByteArray("[General]\nNomVisa=\n[Voie0]\nCommand=FREQ\n[Bode]\n");
        QTest::newRow("illisible") << "dossier.ini" << QByteArray();
    }
    void catalogueAbsent() {
        QFETCH(QString, fichier);
        QFETCH(QByteArray, octets);
        const QString nom = dossier_.filePath(fichier);
        if (fichier == QLatin1String("dossier.ini"))
            QVERIFY(QDir().mkpath(nom));
        else if (!octets.isEmpty())
            ecrit(nom, octets);
        dlg_.reset();
        QString message;
        try {
            TVoiesDlg d(nom);
            QFAIL("the dialog was built without a description");
        } catch (const Erreur& e) {
            message = e.texte();
        }
        const QString attendu =
            QStringLiteral("Impossible : ") + nom + QStringLiteral(" endommagé");
        QCOMPARE(message, attendu);
        QCOMPARE(VerifieCatalogue(nom), attendu);
        QCOMPARE(VoiesDlg, static_cast<TVoiesDlg*>(nullptr));
    }

    // Each showing fills the controls from the channel: the entry of its
    // meaning (any case), else the second entry; its own name, comment,
    // unit and maximum (15 digits, locale separator).
    void affichage_data() {
        QTest::addColumn<QString>("signif");
        QTest::addColumn<int>("numVoie");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<QChar>("separateur");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("texteMaxi");
        const int crms = Indice("CRMS");
        QTest::newRow("sa mesure") << Signif(crms) << 1 << 5.0 << QChar(',') << crms << 0 << "5";
        QTest::newRow("casse") << Signif(crms).toUpper() << 2 << 2.5 << QChar(',') << crms << 1
                               << "2,5";
        QTest::newRow("point") << Signif(Indice("PERI")) << 2 << 0.125 << QChar('.')
                               << Indice("PERI") << 1 << "0.125";
        QTest::newRow("aucune: la deuxième")
            << "Tension de sortie" << 1 << 1.0 / 3 << QChar(',') << 1 << 0 << "0,333333333333333";
        QTest::newRow("vide: la deuxième") << "" << 2 << 1e-5 << QChar(',') << 1 << 1 << "1E-5";
    }
    void affichage() {
        QFETCH(QString, signif);
        QFETCH(int, numVoie);
        QFETCH(double, maxi);
        QFETCH(QChar, separateur);
        QFETCH(int, ligne);
        QFETCH(int, index);
        QFETCH(QString, texteMaxi);
        FixeSeparateurDecimal(separateur);
        voie_->Signif = signif;
        voie_->NumVoie = numVoie;
        voie_->maxi = maxi;
        voie_->Nom = QStringLiteral("Vs");
        voie_->Unite = QStringLiteral("mV");
        // Another state first, so that the showing has to change it.
        liste()->setCurrentRow(ligne == 0 ? 2 : 0);
        controle<TGroupeRadio>("NumVoieRG")->SetItemIndex(1 - index);
        montre();
        QCOMPARE(liste()->currentRow(), ligne);
        QCOMPARE(dlg_->EntreeChoisie(), ligne);
        QVERIFY(liste()->item(ligne)->isSelected());
        QCOMPARE(controle<TGroupeRadio>("NumVoieRG")->ItemIndex(), index);
        QCOMPARE(texte("EditMaxi"), texteMaxi);
        QCOMPARE(texte("EditNom"), QStringLiteral("Vs"));
        QCOMPARE(texte("EditComm"), QStringLiteral("entrée du filtre"));
        QCOMPARE(controle<QLabel>("UniteLabel")->text(), QStringLiteral("mV"));
        QVERIFY(dlg_->ModifNom);
    }

    // A catalogue of one entry has no second one: nothing is selected and
    // applying keeps the channel's measurement.
    void uneSeuleEntree() {
        const QString nom = dossier_.filePath(QStringLiteral("une.ini"));
        ecrit(nom, "[Crete]\nCommand=PK2PK\nSignif=Crête\nNom=Uc\nPositive=0\n");
        dlg_ = std::make_unique<TVoiesDlg>(nom);
        voie_->Signif = QStringLiteral("autre chose");
        montre();
        QCOMPARE(dlg_->EntreeChoisie(), -1);
        QVERIFY(liste()->selectedItems().isEmpty());
        QCOMPARE(texte("EditNom"), QStringLiteral("Ve"));
        QCOMPARE(texte("EditMaxi"), QStringLiteral("5"));
        clic("ActiveBtn");
        QCOMPARE(voie_->Command, QStringLiteral("CRMS"));
        QCOMPARE(voie_->Signif, QStringLiteral("autre chose"));
        QVERIFY(voie_->Positive);
        // A click on it proposes it.
        montre();
        choisit(0);
        QCOMPARE(texte("EditNom"), QStringLiteral("Uc1"));
    }

    // Choosing an entry proposes its symbol, followed by the input number
    // unless it is "f", and its maximum; the unit follows the entry.
    void proposition_data() {
        QTest::addColumn<int>("entree");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("maxi");
        QTest::addColumn<QString>("unite");
        QTest::newRow("f sur CH1") << Indice("FREQ") << 0 << "f"
                                   << "10000"
                                   << "Hz";
        QTest::newRow("f sur CH2") << Indice("FREQ") << 1 << "f"
                                   << "10000"
                                   << "Hz";
        QTest::newRow("U sur CH1") << Indice("CRMS") << 0 << "U1"
                                   << "5"
                                   << "V";
        QTest::newRow("U sur CH2") << Indice("CRMS") << 1 << "U2"
                                   << "5"
                                   << "V";
        QTest::newRow("période sur CH2") << Indice("PERI") << 1 << "T2"
                                         << "0,01"
                                         << "s";
        QTest::newRow("crête-crête sur CH1") << Indice("PK2PK") << 0 << "Ucc1"
                                             << "10"
                                             << "V";
    }
    void proposition() {
        QFETCH(int, entree);
        QFETCH(int, index);
        QFETCH(QString, nom);
        QFETCH(QString, maxi);
        QFETCH(QString, unite);
        montre();
        clic(index == 0 ? "NumVoieRG0" : "NumVoieRG1");
        // From an entry other than the chosen one.
        choisit(entree == 0 ? 1 : 0);
        choisit(entree);
        QCOMPARE(texte("EditNom"), nom);
        QCOMPARE(texte("EditMaxi"), maxi);
        QCOMPARE(controle<QLabel>("UniteLabel")->text(), unite);
        // A later change of input does not change the name.
        clic(index == 0 ? "NumVoieRG1" : "NumVoieRG0");
        QCOMPARE(texte("EditNom"), nom);
        // Clicking the chosen entry again proposes again what was changed.
        tape("EditNom", QStringLiteral("x"));
        choisit(entree);
        QCOMPARE(texte("EditNom"),
                 QString(nom).replace(QRegularExpression("[12]$"), index == 0 ? "2" : "1"));
    }

    // The arrows of the keyboard choose as well.
    void clavier() {
        montre();
        QCOMPARE(dlg_->EntreeChoisie(), Indice("CRMS"));
        liste()->setFocus();
        QTest::keyClick(liste(), Qt::Key_Down);
        const int suivante = Indice("CRMS") + 1;
        QCOMPARE(dlg_->EntreeChoisie(), suivante);
        const TDescriptionMesure& d = CatalogueDefaut[static_cast<size_t>(suivante)];
        QCOMPARE(texte("EditNom"), QString::fromUtf8(d.Nom) + QStringLiteral("1"));
        QCOMPARE(controle<QLabel>("UniteLabel")->text(), QString::fromUtf8(d.Unite));
    }

    // "Activer" writes the choice into the channel: the measurement of the
    // entry, the input, the typed name, comment and maximum (with a comma
    // or a point whatever the locale), the range from the sign.
    void activer_data() {
        QTest::addColumn<QChar>("separateur");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<double>("maxi");
        QTest::newRow("2,5 locale virgule") << QChar(',') << "2,5" << 2.5;
        QTest::newRow("2.5 locale virgule") << QChar(',') << "2.5" << 2.5;
        QTest::newRow("2,5 locale point") << QChar('.') << "2,5" << 2.5;
        QTest::newRow("2.5 locale point") << QChar('.') << "2.5" << 2.5;
        QTest::newRow("exposant") << QChar(',') << "1E-3" << 0.001;
        QTest::newRow("pas un nombre") << QChar(',') << "2,5 V" << 5.0;
        QTest::newRow("vide") << QChar('.') << "" << 5.0;
    }
    void activer() {
        QFETCH(QChar, separateur);
        QFETCH(QString, tape);
        QFETCH(double, maxi);
        FixeSeparateurDecimal(separateur);
        voie_->Active = false;
        montre();
        const int moyenne = Indice("MEAN");
        clic("NumVoieRG1");
        choisit(moyenne);
        QCOMPARE(texte("EditNom"), QStringLiteral("Umoy2"));
        this->tape("EditMaxi", tape);
        this->tape("EditComm", QStringLiteral("sortie"));
        clic("ActiveBtn");
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
        QVERIFY(!dlg_->isVisible());
        const TDescriptionMesure& d = CatalogueDefaut[static_cast<size_t>(moyenne)];
        QVERIFY(voie_->Active);
        QCOMPARE(voie_->NumVoie, 2);
        QCOMPARE(voie_->Command, QStringLiteral("MEAN"));
        QCOMPARE(voie_->Signif, QString::fromUtf8(d.Signif));
        QCOMPARE(voie_->Unite, QStringLiteral("V"));
        QVERIFY(!voie_->Positive);
        QCOMPARE(voie_->CalculIncertitude, ciTension);
        QCOMPARE(voie_->Nom, QStringLiteral("Umoy2"));
        QCOMPARE(voie_->Commentaire, QStringLiteral("sortie"));
        QCOMPARE(voie_->maxi, maxi);
        QCOMPARE(voie_->mini, -maxi); // signed, recomputed even when the maximum stays
        // Never touched.
        QCOMPARE(voie_->couleur, quint32(255));
        QVERIFY(voie_->AxeLog);
        QCOMPARE(voie_->valeur[0], 1.5);
    }

    // A positive description gives 0 .. maxi; the description's own name
    // and maximum reach the channel only through the edits.
    void positive() {
        voie_->Signif = Signif(Indice("MEAN"));
        voie_->Positive = false;
        voie_->maxi = 3;
        voie_->mini = -3;
        montre();
        choisit(Indice("PK2PK"));
        tape("EditNom", QStringLiteral("Ucc"));
        tape("EditMaxi", QStringLiteral("8"));
        clic("ActiveBtn");
        QVERIFY(voie_->Positive);
        QCOMPARE(voie_->mini, 0.0);
        QCOMPARE(voie_->maxi, 8.0);
        QCOMPARE(voie_->Nom, QStringLiteral("Ucc"));
        QCOMPARE(voie_->CalculIncertitude, ciTension);
    }

    // "Désactiver" applies everything else as well and ends with OK.
    void desactiver() {
        voie_->Active = true;
        montre();
        choisit(Indice("FREQ"));
        clic("DesactiveBtn");
        QCOMPARE(dlg_->result(), int(QDialog::Accepted));
        QVERIFY(!voie_->Active);
        QCOMPARE(voie_->Command, QStringLiteral("FREQ"));
        QCOMPARE(voie_->Unite, QStringLiteral("Hz"));
        QCOMPARE(voie_->Nom, QStringLiteral("f"));
        QCOMPARE(voie_->maxi, 10000.0);
        QCOMPARE(voie_->mini, 0.0);
        QCOMPARE(voie_->CalculIncertitude, ciFreq);
    }

    // "Annuler" leaves the channel as it was, whatever was chosen and typed.
    void annuler() {
        const Tvoie avant = *voie_;
        montre();
        clic("NumVoieRG1");
        choisit(Indice("MINI"));
        tape("EditMaxi", QStringLiteral("7"));
        tape("EditComm", QStringLiteral("rien"));
        clic("CancelBtn");
        QCOMPARE(dlg_->result(), int(QDialog::Rejected));
        QCOMPARE(voie_->Active, avant.Active);
        QCOMPARE(voie_->NumVoie, avant.NumVoie);
        QCOMPARE(voie_->Command, avant.Command);
        QCOMPARE(voie_->Signif, avant.Signif);
        QCOMPARE(voie_->Unite, avant.Unite);
        QCOMPARE(voie_->Nom, avant.Nom);
        QCOMPARE(voie_->Commentaire, avant.Commentaire);
        QCOMPARE(voie_->Positive, avant.Positive);
        QCOMPARE(voie_->CalculIncertitude, avant.CalculIncertitude);
        QCOMPARE(voie_->mini, avant.mini);
        QCOMPARE(voie_->maxi, avant.maxi);
    }

    // Shown modally as the multimeter does, with Désactiver hidden for
    // the last active ordinate: Enter activates.
    void modal() {
        dlg_->VoieLue = voie_.get();
        controle<QPushButton>("DesactiveBtn")->setVisible(false);
        voie_->Active = false;
        bool vu = false;
        QTimer::singleShot(0, this, [&] {
            vu = dlg_->isVisible();
            if (!vu) return dlg_->reject();
            QTest::keyClick(dlg_.get(), Qt::Key_Return);
        });
        QCOMPARE(dlg_->exec(), int(QDialog::Accepted));
        QVERIFY(vu);
        QVERIFY(voie_->Active);
        QCOMPARE(voie_->Command, QStringLiteral("CRMS"));
        QCOMPARE(voie_->Nom, QStringLiteral("Ve"));
    }
};

QTEST_MAIN(TestVoiesDlg)
#include "test_voiesdlg.moc"
