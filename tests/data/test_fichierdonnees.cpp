// The data file writers: format by extension, the analysis program's file and
// the tab text byte for byte, locale separators, atomic replacement.
#include "data/fichierdonnees.h"
#include "data/nombres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray Lit(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void Ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
}

// Three channels of an oscilloscope reading: time, CH1, CH2.
struct Courbes {
    TvoieOsc t, v1, v2;
    Courbes() {
        t.Nom = "t";
        t.Unite = "s";
        t.Signif = "temps";
        v1.Nom = "V1";
        v2.Nom = "V2";
    }
    std::array<const TvoieOsc*, NbreVoies> voies() const { return {&t, &v1, &v2}; }
};

// Three channels of a point series, filled from the default table.
struct Points {
    Tvoie v[NbreVoies];
    Points() {
        for (int k = 0; k < NbreVoies; ++k)
            v[k].Affecte(VoieDefaut[k]);
    }
    std::array<const Tvoie*, NbreVoies> voies() const { return {&v[0], &v[1], &v[2]}; }
};

} // namespace

class TestFichierDonnees : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString Chemin(const QString& nom) const { return dir.filePath(nom); }

private slots:
    void init() { FixeCheminProgramme("/opt/ondaxis/bin/ondaxis"); }
    void cleanup() {
        FixeSeparateurDecimal(QChar('.'));
        FixeCheminProgramme(QString());
    }

    void extension_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("kurvanta");
        QTest::newRow("majuscules") << "DATA.kv3" << true;
        QTest::newRow("extension majuscule") << "data.KV3" << true;
        QTest::newRow("mixte") << "data.Kv3" << true;
        QTest::newRow("chemin") << "/home/u/Documents/essai.kv3" << true;
        QTest::newRow("double extension") << "data.kv3.txt" << false;
        QTest::newRow("sans extension") << "data" << false;
        QTest::newRow("tronquee") << "data.kv" << false;
        QTest::newRow("texte") << "data.txt" << false;
        QTest::newRow("point dans le dossier") << "/tmp/essai.kv3/data" << false;
    }
    void extension() {
        QFETCH(QString, nom);
        QFETCH(bool, kurvanta);
        QCOMPARE(EstFichierKurvanta(nom), kurvanta);
    }

    // The example of the oscilloscope file: only CH1 displayed, renamed "U".
    void exempleOscilloscopeOctetParOctet() {
        Courbes c;
        c.v1.Nom = "U";
        c.v2.Active = false;
        const double t[3] = {-0.001, 0, 0.001}, u[3] = {0.2, 0.24, 0.28};
        for (int i = 0; i < 3; ++i) {
            c.t.valeur[i] = t[i];
            c.v1.valeur[i] = u[i];
            c.v2.valeur[i] = 9; // an earlier reading, not written
        }
        FixeSeparateurDecimal(QChar(',')); // the oscilloscope file keeps the point
        SaveDataOsc(Chemin("essai.kv3"), c.voies(), 3, "TDS 1002B");
        const QByteArray attendu = "MONDAVEL KURVANTA WINDOWS 1.0\r\n"
                                   "\xA3"
                                   "2 NOM VAR\r\n"
                                   "t\r\n"
                                   "U\r\n"
                                   "\xA3"
                                   "2 UNITE VAR\r\n"
                                   "s\r\n"
                                   "V\r\n"
                                   "\xA3"
                                   "2 SIGNIF VAR\r\n"
                                   "temps\r\n"
                                   "tension\r\n"
                                   "\xA3"
                                   "1 ACQUISITION\r\n"
                                   "/opt/ondaxis/bin/ondaxis\r\n"
                                   "\xA3"
                                   "1 PAGE COMMENT\r\n"
                                   "\r\n"
                                   "&3 VALEUR VAR\r\n"
                                   "-0.001 0.2 \r\n"
                                   "0 0.24 \r\n"
                                   "0.001 0.28 \r\n";
        QCOMPARE(Lit(Chemin("essai.kv3")), attendu);
    }

    void cheminProgrammeParDefaut() {
        FixeCheminProgramme(QString());
        QCOMPARE(CheminProgramme(), QCoreApplication::applicationFilePath());
    }

    void tableauOscilloscope() {
        Courbes c;
        c.v1.Active = false;
        c.v2.Signif = "sortie du filtre";
        c.t.valeur[0] = 0.000125;
        c.v2.valeur[0] = -1.5;
        FixeSeparateurDecimal(QChar(','));
        SaveDataOsc(Chemin("courbes.txt"), c.voies(), 1, "TDS 2012");
        QCOMPARE(Lit(Chemin("courbes.txt")), QByteArray("TDS 2012\r\n"
                                                        "t\tV2\t\r\n"
                                                        "s\tV\t\r\n"
                                                        "temps\tsortie du filtre\t\r\n"
                                                        "0.000125\t-1.5\t\r\n"));
    }

    void tempsSeul() {
        Courbes c;
        c.v1.Active = false;
        c.v2.Active = false;
        for (int i = 0; i < 2; ++i)
            c.t.valeur[i] = i;
        SaveDataOsc(Chemin("temps.kv3"), c.voies(), 2, "TDS");
        const QList<QByteArray> lignes = Lit(Chemin("temps.kv3")).split('\n');
        QCOMPARE(lignes.at(1), QByteArray("\xA3"
                                          "1 NOM VAR\r"));
        QCOMPARE(lignes.at(2), QByteArray("t\r"));
        QCOMPARE(lignes.at(3), QByteArray("\xA3"
                                          "1 UNITE VAR\r"));
        QCOMPARE(lignes.at(12), QByteArray("0 \r"));
        QCOMPARE(lignes.at(13), QByteArray("1 \r"));
    }

    // The point-series .KV3 uses the locale separator, its tab text and both
    // oscilloscope files the point.
    void separateurs_data() {
        QTest::addColumn<QChar>("separateur");
        QTest::addColumn<QByteArray>("pointsKv3");
        QTest::newRow("virgule") << QChar(',') << QByteArray("100 0,5 \r\n");
        QTest::newRow("point") << QChar('.') << QByteArray("100 0.5 \r\n");
    }
    void separateurs() {
        QFETCH(QChar, separateur);
        QFETCH(QByteArray, pointsKv3);
        FixeSeparateurDecimal(separateur);
        Points p;
        p.v[0].valeur[0] = 100;
        p.v[1].valeur[0] = 0.5;
        SaveDataPoints(Chemin("m.kv3"), p.voies(), 1, 1);
        SaveDataPoints(Chemin("m.txt"), p.voies(), 1, 1);
        QVERIFY(Lit(Chemin("m.kv3")).endsWith("&1 VALEUR VAR\r\n" + pointsKv3));
        QVERIFY(Lit(Chemin("m.txt")).endsWith("\r\n100\t0.5\t\r\n"));

        Courbes c;
        c.v2.Active = false;
        c.t.valeur[0] = 100;
        c.v1.valeur[0] = 0.5;
        SaveDataOsc(Chemin("o.kv3"), c.voies(), 1, "TDS");
        SaveDataOsc(Chemin("o.txt"), c.voies(), 1, "TDS");
        QVERIFY(Lit(Chemin("o.kv3")).endsWith("&1 VALEUR VAR\r\n100 0.5 \r\n"));
        QVERIFY(Lit(Chemin("o.txt")).endsWith("\r\n100\t0.5\t\r\n"));
    }

    // A missing value (NaN, a phase not measured at that point): an empty
    // cell in a table, the general format's "NAN" in the .KV3 file.
    void valeurManquante_data() {
        QTest::addColumn<QChar>("separateur");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("lignes");
        QTest::newRow("kv3 virgule") << QChar(',') << "m.kv3" << QByteArray("100 NAN 0,5 \r\n");
        QTest::newRow("kv3 point") << QChar('.') << "m.kv3" << QByteArray("100 NAN 0.5 \r\n");
        QTest::newRow("texte") << QChar(',') << "m.txt" << QByteArray("\r\n100\t\t0.5\t\r\n");
    }
    void valeurManquante() {
        QFETCH(QChar, separateur);
        QFETCH(QString, nom);
        QFETCH(QByteArray, lignes);
        FixeSeparateurDecimal(separateur);
        Points p;
        p.v[0].valeur[0] = 100;
        p.v[1].valeur[0] = std::numeric_limits<double>::quiet_NaN();
        p.v[2].valeur[0] = 0.5;
        SaveDataPoints(Chemin(nom), p.voies(), 2, 1);
        QVERIFY2(Lit(Chemin(nom)).endsWith(lignes), Lit(Chemin(nom)).constData());
        if (!nom.endsWith(QLatin1String(".txt"))) return;
        QCOMPARE(LignesDonneesPoints(p.voies(), 2, 0, 1), lignes.mid(2));
    }

    // Point series: comments in the .KV3 file, meanings in the tab text,
    // slots up to DerniereVoie, Windows-1252 bytes.
    void seriePoints() {
        Points p;
        p.v[0].Commentaire = "générateur";
        p.v[2].Commentaire = "sortie";
        p.v[2].Unite = "µV";
        const double x[2] = {100, 1000}, y1[2] = {1, 0.9}, y2[2] = {0.001234567, 12345678};
        for (int i = 0; i < 2; ++i) {
            p.v[0].valeur[i] = x[i];
            p.v[1].valeur[i] = y1[i];
            p.v[2].valeur[i] = y2[i];
        }
        SaveDataPoints(Chemin("s.KV3"), p.voies(), 2, 2);
        QCOMPARE(Lit(Chemin("s.KV3")),
                 QByteArray("MONDAVEL KURVANTA WINDOWS 1.0\r\n"
                            "\xA3"
                            "3 NOM VAR\r\nf\r\nVe\r\nVs\r\n"
                            "\xA3"
                            "3 UNITE VAR\r\nHz\r\nV\r\n\xB5V\r\n"
                            "\xA3"
                            "3 SIGNIF VAR\r\ng\xE9n\xE9rateur\r\n\r\nsortie\r\n"
                            "\xA3"
                            "1 ACQUISITION\r\n/opt/ondaxis/bin/ondaxis\r\n"
                            "\xA3"
                            "1 PAGE COMMENT\r\n\r\n"
                            "&2 VALEUR VAR\r\n"
                            "100 1 0.001234567 \r\n"
                            "1000 0.9 1.234568E7 \r\n"));

        SaveDataPoints(Chemin("s.txt"), p.voies(), 1, 2);
        QCOMPARE(Lit(Chemin("s.txt")), QByteArray("Ondaxi\r\n"
                                                  "f\tVe\t\r\n"
                                                  "Hz\tV\t\r\n"
                                                  "Fr\xE9quence\tTension efficace\t\r\n"
                                                  "100\t1\t\r\n"
                                                  "1000\t0.9\t\r\n"));
    }

    void ensembleVide() {
        Points p;
        SaveDataPoints(Chemin("vide.kv3"), p.voies(), 1, 0);
        QVERIFY(Lit(Chemin("vide.kv3"))
                    .endsWith("\xA3"
                              "1 PAGE COMMENT\r\n\r\n&0 VALEUR VAR\r\n"));
    }

    // A count announced by the instrument never reads past the vectors.
    void nombreDePointsHorsLimites_data() {
        QTest::addColumn<int>("annonce");
        QTest::addColumn<int>("lignes");
        QTest::newRow("trop") << 100000 << TailleVecteur;
        QTest::newRow("negatif") << -3 << 0;
    }
    void nombreDePointsHorsLimites() {
        QFETCH(int, annonce);
        QFETCH(int, lignes);
        Courbes c;
        SaveDataOsc(Chemin("n.txt"), c.voies(), annonce, "TDS");
        QCOMPARE(Lit(Chemin("n.txt")).count('\n'), 4 + lignes);
    }

    // A save that cannot be made says why, for both kinds of data file.
    void ecritureImpossible_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("message");
        QTest::newRow("dossier absent")
            << "absent/essai.kv3"
            << "Impossible de créer le fichier %D/absent/essai.kv3 : le dossier %D/absent n'existe "
               "pas";
        QTest::newRow("dossier") << "dossier.kv3"
                                 << "Impossible de créer le fichier %D/dossier.kv3 : c'est un "
                                    "dossier";
        QTest::newRow("parent fichier")
            << "fichier.txt/essai.txt"
            << "Impossible de créer le fichier %D/fichier.txt/essai.txt : %D/fichier.txt n'est "
               "pas un dossier";
    }
    void ecritureImpossible() {
        QFETCH(QString, nom);
        QFETCH(QString, message);
        QDir(dir.path()).mkdir(QStringLiteral("dossier.kv3"));
        Ecrit(Chemin("fichier.txt"), "garde");
        message.replace(QStringLiteral("%D"), dir.path());
        try {
            Courbes c;
            SaveDataOsc(Chemin(nom), c.voies(), 16, "TDS");
            QFAIL("pas d'erreur");
        } catch (const EFileError& e) {
            QCOMPARE(e.texte(), message);
        }
        try {
            Points p;
            SaveDataPoints(Chemin(nom), p.voies(), 1, 2);
            QFAIL("pas d'erreur");
        } catch (const EFileError& e) {
            QCOMPARE(e.texte(), message);
        }
        QCOMPARE(Lit(Chemin("fichier.txt")), QByteArray("garde"));
    }

    // A save that fails on a full disk leaves the earlier file whole and no
    // temporary file behind. The file size limit stands in for the full disk.
    void echecGardeLAncienFichier() {
        const QString chemin = Chemin("garde.kv3");
        Ecrit(chemin, "ancien contenu\r\n");
        Courbes c;
        rlimit ancienne{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &ancienne), 0);
        const auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = ancienne;
        limite.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
        QString message;
        try {
            SaveDataOsc(chemin, c.voies(), TailleVecteur, "TDS");
        } catch (const EFileError& e) {
            message = e.texte();
        }
        setrlimit(RLIMIT_FSIZE, &ancienne);
        std::signal(SIGXFSZ, ancienSignal);
        QCOMPARE(message, QStringLiteral("Impossible d'écrire le fichier %1 : fichier trop grand "
                                         "(limite de taille des fichiers)")
                              .arg(chemin));
        QCOMPARE(Lit(chemin), QByteArray("ancien contenu\r\n"));
        QCOMPARE(QDir(dir.path()).entryList({"garde*"}, QDir::Files | QDir::Hidden),
                 QStringList{"garde.kv3"});
    }
};

QTEST_GUILESS_MAIN(TestFichierDonnees)
#include "test_fichierdonnees.moc"
