// The settings file: nothing lost on rewrite, names without regard to case,
// values that cannot be read keep their default, encodings kept, failed
// writes leave the old file whole.
#include "data/fichierini.h"
#include "data/nombres.h"
#include "data/texte.h"
#include "limitetaille.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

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

enum Codage { Utf8, Utf8Bom, Cp1252, Cp1252Bom, Utf8DeuxBom };

const QByteArray Marque("\xEF\xBB\xBF");

QByteArray encode(const QString& texte, int codage) {
    switch (codage) {
    case Utf8Bom:
        return Marque + texte.toUtf8();
    case Utf8DeuxBom:
        return Marque + Marque + texte.toUtf8();
    case Cp1252:
        return VersWindows1252(texte);
    case Cp1252Bom:
        // As an editor leaves a file it saved in UTF-8 and another then
        // changed in Windows-1252: the mark stays, the rest is not UTF-8.
        return Marque + VersWindows1252(texte);
    default:
        return texte.toUtf8();
    }
}

// A file as a user and other programs leave it.
const char* const Exemple = "avant=toute section\n"
                            "; Réglages d'Ondaxis\n"
                            "# commentaire dièse\n"
                            "\n"
                            "[General]\n"
                            "NomVisa=USB0::0x0699::0x0368::C012345::INSTR\n"
                            "\n"
                            "[Voie1]\n"
                            " Nom = Ve\n"
                            "Unite=V\n"
                            "Numéro=2\n"
                            "Maxi=0,5\n"
                            "  ; commentaire dans la section\n"
                            "Couleur=255\n"
                            "\n"
                            "[ Inconnue ]\n"
                            "clé libre=valeur=avec égal\n"
                            "ligne sans égal\n"
                            "Vide=\n"
                            "\n"
                            "[MODE]\n"
                            "LogX=1";

QString exemple(const char* finLigne) {
    return QString::fromUtf8(Exemple).replace(QChar('\n'), QString::fromLatin1(finLigne)) +
           QString::fromLatin1(finLigne);
}

} // namespace

class TestFichierIni : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dossier_;
    QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

private slots:
    void initTestCase() { QVERIFY(dossier_.isValid()); }
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    void allerRetour_data() {
        QTest::addColumn<int>("codage");
        QTest::addColumn<QString>("finLigne");
        QTest::newRow("utf-8 LF") << int(Utf8) << "\n";
        QTest::newRow("utf-8 CR LF") << int(Utf8) << "\r\n";
        QTest::newRow("utf-8 BOM") << int(Utf8Bom) << "\r\n";
        QTest::newRow("windows-1252 LF") << int(Cp1252) << "\n";
        QTest::newRow("windows-1252 CR LF") << int(Cp1252) << "\r\n";
        QTest::newRow("windows-1252 after a mark") << int(Cp1252Bom) << "\r\n";
        QTest::newRow("utf-8 two marks") << int(Utf8DeuxBom) << "\r\n";
    }
    void allerRetour() {
        QFETCH(int, codage);
        QFETCH(QString, finLigne);
        const QString nom = chemin(QStringLiteral("aller.ini"));
        ecrit(nom, encode(exemple(qPrintable(finLigne)), codage));
        TFichierIni ini(nom);
        QCOMPARE(ini.FileName(), nom);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Voie1"), QStringLiteral("Numéro"), 0), 2);
        QVERIFY(ini.UpdateFile());
        // Every line comes back as it was, ending in CR LF.
        QCOMPARE(contenu(nom), encode(exemple("\r\n"), codage));
    }

    void modifications_data() {
        QTest::addColumn<int>("codage");
        QTest::newRow("utf-8") << int(Utf8);
        QTest::newRow("windows-1252") << int(Cp1252);
        QTest::newRow("windows-1252 after a mark") << int(Cp1252Bom);
        QTest::newRow("utf-8 two marks") << int(Utf8DeuxBom);
    }
    void modifications() {
        QFETCH(int, codage);
        const QString nom = chemin(QStringLiteral("modif.ini"));
        ecrit(nom, encode(exemple("\n"), codage));
        TFichierIni ini(nom);
        ini.WriteInteger(QStringLiteral("VOIE1"), QStringLiteral("NUMÉRO"), 1);
        ini.WriteString(QStringLiteral("voie1"), QStringLiteral("nom"), QStringLiteral("Ve"));
        ini.WriteString(QStringLiteral("voie1"), QStringLiteral("Comment"),
                        QStringLiteral("Entrée à 5 V"));
        ini.WriteString(QStringLiteral("inconnue"), QStringLiteral("Vide"),
                        QStringLiteral("plein"));
        ini.WriteBool(QStringLiteral("Bode"), QStringLiteral("LogY"), true);
        ini.WriteBool(QStringLiteral("Bode"), QStringLiteral("Degre"), false);
        QVERIFY(ini.UpdateFile());

        QString attendu = exemple("\r\n");
        attendu.replace(QStringLiteral("Numéro=2"), QStringLiteral("Numéro=1"));
        attendu.replace(QStringLiteral("Couleur=255\r\n"),
                        QStringLiteral("Couleur=255\r\nComment=Entrée à 5 V\r\n"));
        attendu.replace(QStringLiteral("Vide=\r\n"), QStringLiteral("Vide=plein\r\n"));
        attendu += QStringLiteral("\r\n[Bode]\r\nLogY=1\r\nDegre=0\r\n");
        QCOMPARE(contenu(nom), encode(attendu, codage));

        const TFichierIni relu(nom);
        QCOMPARE(relu.ReadString(QStringLiteral("Voie1"), QStringLiteral("Comment"), QString()),
                 QStringLiteral("Entrée à 5 V"));
        QCOMPARE(relu.ReadInteger(QStringLiteral("voie1"), QStringLiteral("numéro"), 0), 1);
        QVERIFY(relu.ReadBool(QStringLiteral("BODE"), QStringLiteral("logy"), false));
        QVERIFY(!relu.ReadBool(QStringLiteral("BODE"), QStringLiteral("degre"), true));
    }

    void lectures() {
        const QString nom = chemin(QStringLiteral("lecture.ini"));
        ecrit(nom, encode(exemple("\r\n"), Cp1252));
        const TFichierIni ini(nom);
        const QString def = QStringLiteral("défaut");
        QCOMPARE(ini.ReadString(QStringLiteral("VOIE1"), QStringLiteral("nom"), def), "Ve");
        QCOMPARE(ini.ReadString(QStringLiteral("voie1"), QStringLiteral(" NOM "), def), "Ve");
        QCOMPARE(ini.ReadInteger(QStringLiteral("VOIE1"), QStringLiteral("NUMÉRO"), 0), 2);
        QCOMPARE(ini.ReadString(QStringLiteral("inconnue"), QStringLiteral("CLÉ LIBRE"), def),
                 QStringLiteral("valeur=avec égal"));
        QCOMPARE(ini.ReadString(QStringLiteral("Inconnue"), QStringLiteral("Vide"), def), "");
        QCOMPARE(ini.ReadString(QStringLiteral("Inconnue"), QStringLiteral("ligne sans égal"), def),
                 def);
        QCOMPARE(ini.ReadString(QStringLiteral("Voie2"), QStringLiteral("Nom"), def), def);
        QCOMPARE(ini.ReadString(QStringLiteral("Voie1"), QStringLiteral("Signif"), def), def);
        // Lines before the first section belong to no section.
        QCOMPARE(ini.ReadString(QString(), QStringLiteral("avant"), def), def);

        QVERIFY(ini.SectionExists(QStringLiteral("mode")));
        QVERIFY(ini.SectionExists(QStringLiteral("INCONNUE")));
        QVERIFY(!ini.SectionExists(QStringLiteral("Voie")));
        QVERIFY(ini.ValueExists(QStringLiteral("general"), QStringLiteral("nomvisa")));
        QVERIFY(!ini.ValueExists(QStringLiteral("General"), QStringLiteral("Nom")));
        QVERIFY(!ini.ValueExists(QStringLiteral("Voie9"), QStringLiteral("Nom")));
        QCOMPARE(ini.ReadSections(), QStringList({"General", "Voie1", "Inconnue", "MODE"}));
        QCOMPARE(ini.ReadSection(QStringLiteral("VOIE1")),
                 QStringList({"Nom", "Unite", QStringLiteral("Numéro"), "Maxi", "Couleur"}));
        QCOMPARE(ini.ReadSection(QStringLiteral("absente")), QStringList());
    }

    void fichierAbsent() {
        const QString nom = chemin(QStringLiteral("nouveau.ini"));
        TFichierIni ini(nom);
        QVERIFY(ini.ReadSections().isEmpty());
        QCOMPARE(ini.ReadInteger(QStringLiteral("Voie1"), QStringLiteral("Couleur"), 42), 42);
        QVERIFY(!QFile::exists(nom));
        ini.WriteString(QStringLiteral("Voie1"), QStringLiteral("Numéro"), QStringLiteral("2"));
        ini.WriteString(QStringLiteral("Voie1"), QStringLiteral("Unite"), QStringLiteral("Ω"));
        QVERIFY(ini.UpdateFile());
        // A new file is UTF-8.
        QCOMPARE(contenu(nom), QByteArray("[Voie1]\r\nNum\xC3\xA9ro=2\r\nUnite=\xCE\xA9\r\n"));
    }

    void windows1252DevientUtf8() {
        // A character Windows-1252 cannot hold turns the file to UTF-8
        // instead of being lost.
        const QString nom = chemin(QStringLiteral("omega.ini"));
        ecrit(nom, "[Voie1]\r\nNum\xE9ro=2\r\n");
        TFichierIni ini(nom);
        ini.WriteString(QStringLiteral("Voie1"), QStringLiteral("Unite"), QStringLiteral("Ω"));
        QVERIFY(ini.UpdateFile());
        QCOMPARE(contenu(nom), QByteArray("[Voie1]\r\nNum\xC3\xA9ro=2\r\nUnite=\xCE\xA9\r\n"));
        const TFichierIni relu(nom);
        QCOMPARE(relu.ReadString(QStringLiteral("Voie1"), QStringLiteral("Unite"), QString()),
                 QStringLiteral("Ω"));
    }

    // Marks at the start of the file are kept as they were read, however
    // many, and the first line after them is read as any other.
    void marquesEnTete_data() {
        QTest::addColumn<QByteArray>("marques");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("unite");
        QTest::addColumn<QByteArray>("attendu");
        const QByteArray m = Marque;
        QTest::newRow("one mark, utf-8")
            << m << true << "V" << m + "[Voie1]\r\nNum\xC3\xA9ro=2\r\nUnite=V\r\n";
        QTest::newRow("two marks, utf-8")
            << m + m << true << "V" << m + m + "[Voie1]\r\nNum\xC3\xA9ro=2\r\nUnite=V\r\n";
        QTest::newRow("three marks, utf-8")
            << m + m + m << true << "V" << m + m + m + "[Voie1]\r\nNum\xC3\xA9ro=2\r\nUnite=V\r\n";
        QTest::newRow("one mark, windows-1252")
            << m << false << "V" << m + "[Voie1]\r\nNum\xE9ro=2\r\nUnite=V\r\n";
        QTest::newRow("two marks, windows-1252")
            << m + m << false << "V" << m + m + "[Voie1]\r\nNum\xE9ro=2\r\nUnite=V\r\n";
        // Turned to UTF-8 for a character Windows-1252 cannot hold: the
        // marks now say what the file is.
        QTest::newRow("one mark, windows-1252 becomes utf-8")
            << m << false << QStringLiteral("Ω")
            << m + "[Voie1]\r\nNum\xC3\xA9ro=2\r\nUnite=\xCE\xA9\r\n";
    }
    void marquesEnTete() {
        QFETCH(QByteArray, marques);
        QFETCH(bool, utf8);
        QFETCH(QString, unite);
        QFETCH(QByteArray, attendu);
        const QString nom = chemin(QStringLiteral("marques.ini"));
        const QString texte = QStringLiteral("[Voie1]\nNuméro=2\n");
        ecrit(nom, marques + (utf8 ? texte.toUtf8() : VersWindows1252(texte)));
        TFichierIni ini(nom);
        QCOMPARE(ini.ReadSections(), QStringList{QStringLiteral("Voie1")});
        QCOMPARE(ini.ReadInteger(QStringLiteral("voie1"), QStringLiteral("numéro"), 0), 2);
        ini.WriteString(QStringLiteral("Voie1"), QStringLiteral("Unite"), unite);
        QVERIFY(ini.UpdateFile());
        QCOMPARE(contenu(nom), attendu);
        const TFichierIni relu(nom);
        QCOMPARE(relu.ReadString(QStringLiteral("Voie1"), QStringLiteral("Unite"), QString()),
                 unite);
        QCOMPARE(relu.ReadSections(), QStringList{QStringLiteral("Voie1")});
    }

    void entiers_data() {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<int>("attendu");
        const int def = -99;
        QTest::newRow("simple") << "12" << 12;
        QTest::newRow("blancs") << "  -7  " << -7;
        QTest::newRow("plus") << "+3" << 3;
        QTest::newRow("max") << "2147483647" << std::numeric_limits<int>::max();
        QTest::newRow("min") << "-2147483648" << std::numeric_limits<int>::min();
        QTest::newRow("trop grand") << "2147483648" << def;
        QTest::newRow("bien trop grand") << "99999999999999999999" << def;
        QTest::newRow("lettres") << "abc" << def;
        QTest::newRow("decimal") << "1.5" << def;
        QTest::newRow("vide") << "" << def;
        QTest::newRow("signe seul") << "-" << def;
        QTest::newRow("hexadecimal") << "0x10" << def;
        QTest::newRow("suffixe") << "12px" << def;
    }
    void entiers() {
        QFETCH(QString, valeur);
        QFETCH(int, attendu);
        const QString nom = chemin(QStringLiteral("entier.ini"));
        ecrit(nom, ("[S]\nK=" + valeur + "\n").toUtf8());
        QCOMPARE(TFichierIni(nom).ReadInteger(QStringLiteral("s"), QStringLiteral("k"), -99),
                 attendu);
    }

    void booleens_data() {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<bool>("defaut");
        QTest::addColumn<bool>("attendu");
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("2") << "2" << false << true;
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("TRUE") << "TRUE" << false << true;
        QTest::newRow("False") << "False" << true << false;
        QTest::newRow("oui garde faux") << "oui" << false << false;
        QTest::newRow("oui garde vrai") << "oui" << true << true;
        QTest::newRow("vide") << "" << true << true;
    }
    void booleens() {
        QFETCH(QString, valeur);
        QFETCH(bool, defaut);
        QFETCH(bool, attendu);
        const QString nom = chemin(QStringLiteral("bool.ini"));
        ecrit(nom, ("[S]\nK=" + valeur + "\n").toUtf8());
        QCOMPARE(TFichierIni(nom).ReadBool(QStringLiteral("S"), QStringLiteral("K"), defaut),
                 attendu);
    }

    void ecritureBooleens() {
        const QString nom = chemin(QStringLiteral("bool-ecrit.ini"));
        QFile::remove(nom);
        TFichierIni ini(nom);
        ini.WriteBool(QStringLiteral("S"), QStringLiteral("Vrai"), true);
        ini.WriteBool(QStringLiteral("S"), QStringLiteral("Faux"), false);
        ini.WriteInteger(QStringLiteral("S"), QStringLiteral("N"), -12);
        QVERIFY(ini.UpdateFile());
        QCOMPARE(contenu(nom), QByteArray("[S]\r\nVrai=1\r\nFaux=0\r\nN=-12\r\n"));
    }

    void reels_data() {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<double>("attendu");
        const double def = -99;
        for (const QChar sep : {QChar('.'), QChar(',')}) {
            const QByteArray l = sep == QChar('.') ? "point " : "virgule ";
            QTest::newRow(l + "1.5") << sep << "1.5" << 1.5;
            QTest::newRow(l + "1,5") << sep << "1,5" << 1.5;
            QTest::newRow(l + "exposant") << sep << "-2.5E-3" << -0.0025;
            QTest::newRow(l + "entier") << sep << "7" << 7.0;
            QTest::newRow(l + "lettres") << sep << "abc" << def;
            QTest::newRow(l + "vide") << sep << "" << def;
            QTest::newRow(l + "trop grand") << sep << "1e999" << def;
            QTest::newRow(l + "deux separateurs") << sep << "1.234.5" << def;
            QTest::newRow(l + "NAN") << sep << "NAN" << def;
        }
    }
    void reels() {
        QFETCH(QChar, sep);
        QFETCH(QString, valeur);
        QFETCH(double, attendu);
        FixeSeparateurDecimal(sep);
        const QString nom = chemin(QStringLiteral("reel.ini"));
        ecrit(nom, ("[S]\nK=" + valeur + "\n").toUtf8());
        QCOMPARE(TFichierIni(nom).ReadFloat(QStringLiteral("S"), QStringLiteral("K"), -99),
                 attendu);
    }

    void ecritureReels_data() {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<double>("x");
        QTest::addColumn<QByteArray>("texte");
        QTest::newRow("virgule") << QChar(',') << 0.001 << QByteArray("0,001");
        QTest::newRow("point") << QChar('.') << 0.001 << QByteArray("0.001");
        QTest::newRow("virgule negatif") << QChar(',') << -1234.5 << QByteArray("-1234,5");
        QTest::newRow("virgule entier") << QChar(',') << 10000.0 << QByteArray("10000");
    }
    void ecritureReels() {
        QFETCH(QChar, sep);
        QFETCH(double, x);
        QFETCH(QByteArray, texte);
        FixeSeparateurDecimal(sep);
        const QString nom = chemin(QStringLiteral("reel-ecrit.ini"));
        QFile::remove(nom);
        TFichierIni ini(nom);
        ini.WriteFloat(QStringLiteral("Voie0"), QStringLiteral("Maxi"), x);
        QVERIFY(ini.UpdateFile());
        QCOMPARE(contenu(nom), "[Voie0]\r\nMaxi=" + texte + "\r\n");
        // Read back on either locale.
        for (const QChar autre : {QChar('.'), QChar(',')}) {
            FixeSeparateurDecimal(autre);
            QCOMPARE(TFichierIni(nom).ReadFloat(QStringLiteral("voie0"), QStringLiteral("maxi"), 0),
                     x);
        }
    }

    void valeursSurUneLigne() {
        const QString nom = chemin(QStringLiteral("lignes.ini"));
        QFile::remove(nom);
        TFichierIni ini(nom);
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"),
                        QStringLiteral("x\n[Piège]\r\ny=1"));
        // Names that could not be read back are not written.
        ini.WriteString(QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("v"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("; note"), QStringLiteral("v"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("[T]"), QStringLiteral("v"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral(" "), QStringLiteral("v"));
        ini.WriteString(QString(), QStringLiteral("k"), QStringLiteral("v"));
        QVERIFY(ini.UpdateFile());
        const TFichierIni relu(nom);
        QCOMPARE(relu.ReadSections(), QStringList{"S"});
        QCOMPARE(relu.ReadSection(QStringLiteral("S")), QStringList{"K"});
        QCOMPARE(relu.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()),
                 QStringLiteral("x [Piège]  y=1"));
    }

    void sectionsEnDouble() {
        const QString nom = chemin(QStringLiteral("double.ini"));
        ecrit(nom, "[A]\nx=1\n\n[B]\ny=2\n[a]\nz=3\nX=9\n");
        TFichierIni ini(nom);
        QCOMPARE(ini.ReadSections(), QStringList({"A", "B"}));
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("x"), QString()), "1");
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("z"), QString()), "3");
        QCOMPARE(ini.ReadSection(QStringLiteral("a")), QStringList({"x", "z"}));
        ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
        QVERIFY(!ini.ValueExists(QStringLiteral("A"), QStringLiteral("x")));
        QCOMPARE(ini.ReadSection(QStringLiteral("A")), QStringList{"z"});
        ini.EraseSection(QStringLiteral("A"));
        QVERIFY(!ini.SectionExists(QStringLiteral("a")));
        QVERIFY(ini.UpdateFile());
        QCOMPARE(contenu(nom), QByteArray("[B]\r\ny=2\r\n"));
    }

    void effacements() {
        const QString nom = chemin(QStringLiteral("efface.ini"));
        ecrit(nom, encode(exemple("\n"), Utf8));
        TFichierIni ini(nom);
        ini.EraseSection(QStringLiteral("voie1"));
        ini.DeleteKey(QStringLiteral("General"), QStringLiteral("NOMVISA"));
        ini.DeleteKey(QStringLiteral("General"), QStringLiteral("absente"));
        ini.EraseSection(QStringLiteral("absente"));
        QVERIFY(!ini.SectionExists(QStringLiteral("Voie1")));
        QVERIFY(ini.SectionExists(QStringLiteral("General")));
        QVERIFY(ini.UpdateFile());
        QString attendu = exemple("\r\n");
        attendu.remove(QStringLiteral("NomVisa=USB0::0x0699::0x0368::C012345::INSTR\r\n"));
        const qsizetype debut = attendu.indexOf(QStringLiteral("[Voie1]"));
        const qsizetype fin = attendu.indexOf(QStringLiteral("[ Inconnue ]"));
        attendu.remove(debut, fin - debut);
        QCOMPARE(QString::fromUtf8(contenu(nom)), attendu);
    }

    void ecritureImpossible_data() {
        QTest::addColumn<QString>("relatif");
        // Even root cannot create a file under a regular file, nor replace
        // a folder with a file.
        QTest::newRow("parent fichier") << "fichier/Ondaxis.ini";
        QTest::newRow("dossier") << "dossier";
    }
    void ecritureImpossible() {
        QFETCH(QString, relatif);
        QTemporaryDir d;
        QVERIFY(d.isValid());
        ecrit(d.filePath(QStringLiteral("fichier")), "garde");
        QVERIFY(QDir(d.path()).mkdir(QStringLiteral("dossier")));
        TFichierIni ini(d.filePath(relatif));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("NomVisa"), QStringLiteral("x"));
        QVERIFY(!ini.UpdateFile());
        QCOMPARE(contenu(d.filePath(QStringLiteral("fichier"))), QByteArray("garde"));
        QVERIFY(QFileInfo(d.filePath(QStringLiteral("dossier"))).isDir());
    }

    void ecritureCoupeeGardeAncien() {
        QTemporaryDir d;
        QVERIFY(d.isValid());
        const QString nom = d.filePath(QStringLiteral("Ondaxis.ini"));
        const QByteArray ancien = encode(exemple("\r\n"), Utf8);
        ecrit(nom, ancien);
        TFichierIni ini(nom);
        ini.WriteString(QStringLiteral("General"), QStringLiteral("NomVisa"), QStringLiteral("y"));
        {
            LimiteTaille limite;
            QVERIFY(!ini.UpdateFile());
        }
        QCOMPARE(contenu(nom), ancien);
        QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{"Ondaxis.ini"});
        // The next write, with room again, goes through.
        QVERIFY(ini.UpdateFile());
        QCOMPARE(TFichierIni(nom).ReadString(QStringLiteral("general"), QStringLiteral("nomvisa"),
                                             QString()),
                 "y");
    }
};

QTEST_GUILESS_MAIN(TestFichierIni)
#include "test_fichierini.moc"
