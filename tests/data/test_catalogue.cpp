// The measurement catalogue of the settings file: written into a file that
// has none, every other byte kept; a file that has one left alone; only
// the sections with a "Command" key read as descriptions, with the defaults
// of their keys; the check and its message when the file gives none.
#include "data/catalogue.h"
#include "data/fichierini.h"
#include "data/mesurestds.h"
#include "data/nombres.h"
#include "data/texte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray contenu(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<illisible>");
    return f.readAll();
}

void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(octets), octets.size());
}

QStringList SectionsParDefaut() {
    QStringList s;
    for (const TDescriptionMesure& d : CatalogueDefaut)
        s << QString::fromLatin1(d.section);
    return s;
}

// Settings as the program leaves them once its modes have run, with the
// multimeter's channel sections (which carry a "Command" key), comments,
// a byte order mark and Windows-1252 text.
QByteArray FichierSansCatalogue() {
    return "\xEF\xBB\xBF; R\xE9glages\r\n"
           "[General]\r\n"
           "NomVisa=USB0::0x0699::0x0368::C012345::INSTR\r\n"
           "\r\n"
           "[Voie0]\r\n"
           "Nom=f\r\n"
           "Command=FREQ\r\n"
           "Signif=Fr\xE9quence\r\n"
           "[voie1]\r\n"
           "Command=CRMS\r\n"
           "\r\n"
           "[Bode]\r\n"
           "MaxiF=10000\r\n"
           "# fin\r\n";
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dossier_;
    QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

private slots:
    void initTestCase() { QVERIFY(dossier_.isValid()); }
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    // Every measurement a TDS 1000/2000 makes that a multimeter channel
    // wants, each with a type word the scope knows and the unit of its
    // result.
    void catalogueComplet() {
        QStringList types;
        for (const TDescriptionMesure& d : CatalogueDefaut) {
            const TTypeMesureTDS* t = TrouveTypeMesure(QString::fromLatin1(d.Command));
            QVERIFY2(t, d.Command);
            QCOMPARE(QString::fromUtf8(d.Unite), QString::fromLatin1(t->unite));
            types << QString::fromLatin1(t->modele);
            QVERIFY2(d.maxi > 0, d.section);
            QVERIFY(!QString::fromUtf8(d.Signif).isEmpty());
            QVERIFY(!QString::fromUtf8(d.Nom).isEmpty());
        }
        for (const char* attendu : {"FREQuency", "PERIod", "RISe", "FALL", "MEAN", "PK2pk", "CRMs",
                                    "RMS", "MINImum", "MAXImum", "PWIdth", "NWIdth"})
            QVERIFY2(types.contains(QLatin1String(attendu)), attendu);
        QCOMPARE(types.removeDuplicates(), 0);
        // Each entry of the dialog is told apart by its meaning.
        QStringList signifs;
        for (const TDescriptionMesure& d : CatalogueDefaut)
            signifs << QString::fromUtf8(d.Signif).toLower();
        QCOMPARE(signifs.removeDuplicates(), 0);
        // The multimeter's default ordinates find their entry.
        QVERIFY(signifs.contains(QString::fromUtf8(VoieDefaut[1].Signif).toLower()));
    }

    // A fresh installation: the file is created with the catalogue, which
    // reads back as written, whatever the decimal separator.
    void fichierNeuf_data() {
        QTest::addColumn<QChar>("separateur");
        QTest::newRow("virgule") << QChar(',');
        QTest::newRow("point") << QChar('.');
    }
    void fichierNeuf() {
        QFETCH(QChar, separateur);
        FixeSeparateurDecimal(separateur);
        const QString nom = chemin(QStringLiteral("neuf.ini"));
        QFile::remove(nom);
        QCOMPARE(VerifieCatalogue(nom),
                 QStringLiteral("Impossible : ") + nom + QStringLiteral(" endommagé"));
        QCOMPARE(InstalleCatalogueDefaut(nom), TEtatCatalogue::Ecrit);
        QVERIFY(QFile::exists(nom));
        QCOMPARE(VerifieCatalogue(nom), QString());
        // A new file is UTF-8, readable by hand.
        QVERIFY(contenu(nom).contains(QStringLiteral("Signif=Fréquence\r\n").toUtf8()));

        TFichierIni ini(nom);
        QCOMPARE(SectionsDescription(ini), SectionsParDefaut());
        const std::vector<TvoieTDS> lu = LitCatalogue(ini);
        QCOMPARE(lu.size(), CatalogueDefaut.size());
        for (size_t i = 0; i < lu.size(); ++i) {
            const TDescriptionMesure& d = CatalogueDefaut[i];
            const TvoieTDS& v = lu[i];
            QCOMPARE(v.Nom, QString::fromUtf8(d.Nom));
            QCOMPARE(v.Command, QString::fromLatin1(d.Command));
            QCOMPARE(v.Unite, QString::fromUtf8(d.Unite));
            QCOMPARE(v.Signif, QString::fromUtf8(d.Signif));
            QCOMPARE(v.Positive, d.Positive);
            QCOMPARE(v.CalculIncertitude, d.CalculIncertitude);
            QCOMPARE(v.maxi, d.maxi);
            QCOMPARE(v.mini, d.Positive ? 0.0 : -d.maxi);
        }
        // Written in the locale's notation, as every decimal of the file.
        const QString periode =
            ini.ReadString(QStringLiteral("Periode"), QStringLiteral("Maxi"), QString());
        QCOMPARE(periode, QStringLiteral("0") + separateur + QStringLiteral("01"));

        // The next start finds it and writes nothing.
        const QByteArray avant = contenu(nom);
        QCOMPARE(InstalleCatalogueDefaut(nom), TEtatCatalogue::Present);
        QCOMPARE(contenu(nom), avant);
    }

    // A file with other sections, the multimeter's own channels among
    // them: they are not descriptions, so the catalogue is added after
    // them, and every byte that was there stays (mark, comments, encoding).
    void autresSectionsGardees() {
        const QString nom = chemin(QStringLiteral("autres.ini"));
        ecrit(nom, FichierSansCatalogue());
        QCOMPARE(SectionsDescription(TFichierIni(nom)), QStringList());
        QCOMPARE(InstalleCatalogueDefaut(nom), TEtatCatalogue::Ecrit);
        const QByteArray apres = contenu(nom);
        QVERIFY2(apres.startsWith(FichierSansCatalogue()), apres.constData());
        // Still Windows-1252: "é" is one byte.
        const QByteArray suite = apres.mid(FichierSansCatalogue().size());
        QVERIFY(suite.startsWith("\r\n[Frequence]\r\nNom=f\r\nUnite=Hz\r\nCommand=FREQ\r\n"
                                 "Signif=Fr\xE9quence\r\nPositive=1\r\nIncertitude=1\r\n"
                                 "Maxi=10000\r\n"));
        TFichierIni ini(nom);
        QCOMPARE(SectionsDescription(ini), SectionsParDefaut());
        QCOMPARE(ini.ReadString(QStringLiteral("Voie0"), QStringLiteral("Signif"), QString()),
                 QStringLiteral("Fréquence"));
        QCOMPARE(ini.ReadSections().mid(0, 4), (QStringList{"General", "Voie0", "voie1", "Bode"}));
    }

    // A file that already holds one description of the user's is left
    // alone, not even rewritten (its LF line ends would become CR LF).
    void catalogueExistantIntact() {
        const QString nom = chemin(QStringLiteral("existant.ini"));
        const QByteArray octets =
            "[General]\nNomVisa=\n[Ma mesure]\nCommand=PK2\nSignif=Ondulation\n";
        ecrit(nom, octets);
        QCOMPARE(InstalleCatalogueDefaut(nom), TEtatCatalogue::Present);
        QCOMPARE(contenu(nom), octets);
        QCOMPARE(VerifieCatalogue(nom), QString());
    }

    // A section of the user's with a catalogue name but no "Command" key
    // keeps its keys; the description takes the next free name.
    void nomDejaPris() {
        const QString nom = chemin(QStringLiteral("pris.ini"));
        ecrit(nom, "[frequence]\r\nNom=mien\r\n[Frequence2]\r\nx=1\r\n");
        QCOMPARE(InstalleCatalogueDefaut(nom), TEtatCatalogue::Ecrit);
        TFichierIni ini(nom);
        QCOMPARE(ini.ReadSection(QStringLiteral("Frequence")), QStringList{"Nom"});
        QCOMPARE(ini.ReadString(QStringLiteral("Frequence"), QStringLiteral("Nom"), QString()),
                 QStringLiteral("mien"));
        QCOMPARE(ini.ReadSection(QStringLiteral("Frequence2")), QStringList{"x"});
        QCOMPARE(SectionsDescription(ini).first(), QStringLiteral("Frequence3"));
        QCOMPARE(LitCatalogue(ini).front().Command, QStringLiteral("FREQ"));
        QCOMPARE(LitCatalogue(ini).size(), CatalogueDefaut.size());
    }

    // The commented example settings file documents the catalogue as the
    // program writes it.
    void exempleDocumente() {
        const QString exemple =
            QStringLiteral(ONDAXIS_FIXTURES) + QStringLiteral("/../../contrib/Ondaxis.ini");
        QVERIFY(QFile::exists(exemple));
        const QString copie = chemin(QStringLiteral("exemple.ini"));
        QFile::remove(copie);
        QCOMPARE(InstalleCatalogueDefaut(copie), TEtatCatalogue::Ecrit);
        const TFichierIni doc(exemple);
        const TFichierIni ecrit(copie);
        QCOMPARE(SectionsDescription(doc), SectionsDescription(ecrit));
        for (const QString& s : SectionsDescription(ecrit)) {
            QCOMPARE(doc.ReadSection(s), ecrit.ReadSection(s));
            for (const QString& cle : ecrit.ReadSection(s))
                QCOMPARE(doc.ReadString(s, cle, QString()).replace(QChar('.'), QChar(',')),
                         ecrit.ReadString(s, cle, QString()).replace(QChar('.'), QChar(',')));
        }
    }

    // A file that cannot be read is never overwritten; the check says so.
    void fichierIllisible() {
        const QString nom = chemin(QStringLiteral("dossier.ini"));
        QVERIFY(QDir().mkpath(nom)); // a folder where the file should be
        QCOMPARE(InstalleCatalogueDefaut(nom), TEtatCatalogue::Echec);
        QVERIFY(QFileInfo(nom).isDir());
        QCOMPARE(VerifieCatalogue(nom),
                 QStringLiteral("Impossible : ") + nom + QStringLiteral(" endommagé"));
    }

    // A folder that does not exist: nothing can be written.
    void ecritureImpossible() {
        const QString nom = chemin(QStringLiteral("absent/Ondaxis.ini"));
        QCOMPARE(InstalleCatalogueDefaut(nom), TEtatCatalogue::Echec);
        QVERIFY(!QFile::exists(nom));
    }

    // Only sections with a "Command" key, in file order; the multimeter's
    // channel sections are never descriptions, in any case.
    void sectionsOffertes_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("aucune") << QByteArray("[General]\nNomVisa=x\n[Bode]\nLogX=1\n")
                                << QStringList();
        QTest::newRow("voies seules")
            << QByteArray("[Voie0]\nCommand=FREQ\n[VOIE1]\nCommand=CRMS\n[voie2]\nCommand=CRMS\n")
            << QStringList();
        QTest::newRow("ordre du fichier")
            << QByteArray("[B]\nCommand=MEAN\n[General]\nNomVisa=\n[Voie1]\nCommand=CRMS\n"
                          "[A]\ncommand=\n[Voie3]\nCOMMAND=MAXI\n")
            << QStringList{"B", "A", "Voie3"};
        QTest::newRow("section en double")
            << QByteArray("[A]\nSignif=x\n[B]\nCommand=MEAN\n[a]\nCommand=RMS\n")
            << QStringList{"A", "B"};
    }
    void sectionsOffertes() {
        QFETCH(QByteArray, octets);
        QFETCH(QStringList, sections);
        const QString nom = chemin(QStringLiteral("offertes.ini"));
        ecrit(nom, octets);
        QCOMPARE(SectionsDescription(TFichierIni(nom)), sections);
        QCOMPARE(VerifieCatalogue(nom).isEmpty(), !sections.isEmpty());
    }

    // Keys missing or unreadable take their defaults; the range follows
    // the sign.
    void lectureDesCles_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("positive");
        QTest::addColumn<int>("incertitude");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::newRow("commande seule")
            << QByteArray("Command=FREQ") << "" << true << 0 << 0.0 << 1.0;
        QTest::newRow("signée") << QByteArray("Command=MEAN\nPositive=0\nMaxi=5") << "" << false
                                << 0 << -5.0 << 5.0;
        QTest::newRow("virgule") << QByteArray("Command=X\nMaxi=2,5") << "" << true << 0 << 0.0
                                 << 2.5;
        QTest::newRow("point") << QByteArray("Command=X\nMaxi=2.5\nPositive=0") << "" << false << 0
                               << -2.5 << 2.5;
        QTest::newRow("maxi illisible") << QByteArray("Command=X\nMaxi=beaucoup\nPositive=0") << ""
                                        << false << 0 << -1.0 << 1.0;
        QTest::newRow("incertitude 4")
            << QByteArray("Command=X\nIncertitude=4\nNom=U") << "U" << true << 4 << 0.0 << 1.0;
        QTest::newRow("incertitude 5")
            << QByteArray("Command=X\nIncertitude=5") << "" << true << 0 << 0.0 << 1.0;
        QTest::newRow("positive illisible")
            << QByteArray("Command=X\nPositive=oui\nMaxi=3") << "" << true << 0 << 0.0 << 3.0;
    }
    void lectureDesCles() {
        QFETCH(QByteArray, section);
        QFETCH(QString, nom);
        QFETCH(bool, positive);
        QFETCH(int, incertitude);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        for (const QChar separateur : {QChar(','), QChar('.')}) {
            FixeSeparateurDecimal(separateur);
            const QString fichier = chemin(QStringLiteral("cles.ini"));
            ecrit(fichier, "[M]\n" + section + "\n");
            const std::vector<TvoieTDS> lu = LitCatalogue(TFichierIni(fichier));
            QCOMPARE(lu.size(), size_t(1));
            QCOMPARE(lu[0].Nom, nom);
            QCOMPARE(lu[0].Positive, positive);
            QCOMPARE(int(lu[0].CalculIncertitude), incertitude);
            QCOMPARE(lu[0].mini, mini);
            QCOMPARE(lu[0].maxi, maxi);
            QCOMPARE(lu[0].Unite, QString());
            QCOMPARE(lu[0].Commentaire, QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
