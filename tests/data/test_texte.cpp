// Text files for the analysis program: Windows-1252 bytes, CR LF ends,
// atomic writes and the debug log.
#include "data/erreurs.h"
#include "data/journal.h"
#include "data/texte.h"
#include "limitetaille.h"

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

// Files of this process that are open on `chemin`.
int ouverturesDe(const QString& chemin) {
    const QString cible = QFileInfo(chemin).canonicalFilePath();
    int n = 0;
    const QDir fd(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& lien : fd.entryInfoList(QDir::Files | QDir::System))
        if (lien.symLinkTarget() == cible) ++n;
    return n;
}

} // namespace

class TestTexte : public QObject {
    Q_OBJECT
private slots:
    void versWindows1252_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("ascii") << "Ve=1.5 V" << QByteArray("Ve=1.5 V");
        QTest::newRow("livre") << QStringLiteral("£") << QByteArray("\xA3");
        QTest::newRow("micro") << QStringLiteral("µs") << QByteArray("\xB5s");
        QTest::newRow("points de suspension") << QStringLiteral("…") << QByteArray("\x85");
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
        QTest::newRow("accents") << QStringLiteral("Fréquence à ÿ")
                                 << QByteArray("Fr\xE9quence \xE0 \xFF");
        QTest::newRow("degre") << QStringLiteral("-45 °") << QByteArray("-45 \xB0");
        QTest::newRow("oe et tirets") << QStringLiteral("œ–—") << QByteArray("\x9C\x96\x97");
        QTest::newRow("omega") << QStringLiteral("R=10 Ω ok") << QByteArray("R=10 ? ok");
        // A character outside the basic plane is one "?", not two.
        QTest::newRow("emoji") << QStringLiteral("a😀b") << QByteArray("a?b");
        QTest::newRow("vide") << QString() << QByteArray();
    }
    void versWindows1252() {
        QFETCH(QString, texte);
        QFETCH(QByteArray, octets);
        QCOMPARE(VersWindows1252(texte), octets);
    }

    void depuisWindows1252() {
        QCOMPARE(DepuisWindows1252("Fr\xE9quence \x80\x85\xA3\xB5"),
                 QStringLiteral("Fréquence €…£µ"));
    }

    void allerRetour() {
        // Every byte comes back as it was, the five undefined ones too.
        for (int o = 0; o < 256; ++o) {
            const QByteArray b(1, static_cast<char>(o));
            const QString c = DepuisWindows1252(b);
            QCOMPARE(c.size(), 1);
            QCOMPARE(VersWindows1252(c), b);
        }
    }

    void lignes() {
        QCOMPARE(LignesWindows1252({QStringLiteral("t\tV"), QString(), QStringLiteral("5 Ω £")}),
                 QByteArray("t\tV\r\n\r\n5 ? \xA3\r\n"));
        QCOMPARE(LignesWindows1252({}), QByteArray());
    }

    void fichierAtomique() {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString chemin = dossier.filePath(QStringLiteral("donnees.txt"));
        const QByteArray octets = LignesWindows1252({QStringLiteral("µ…€"), QStringLiteral("Ω!")});
        EcritFichierAtomique(chemin, octets);
        QCOMPARE(contenu(chemin), QByteArray("\xB5\x85\x80\r\n?!\r\n"));
        // Over an existing longer file: nothing of the old one is left.
        ecrit(chemin, QByteArray(100, 'x'));
        EcritFichierAtomique(chemin, "court");
        QCOMPARE(contenu(chemin), QByteArray("court"));
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList{"donnees.txt"});
    }

    void fichierAtomiqueEchecGardeAncien() {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString chemin = dossier.filePath(QStringLiteral("donnees.txt"));
        const QByteArray ancien("ancien contenu\r\n");
        ecrit(chemin, ancien);
        {
            LimiteTaille limite;
            // Qt 6.4's QSaveFile commits a buffered write that the flush cut
            // short and reports success: the old file would be replaced by a
            // truncated one.
            QVERIFY_THROWS_EXCEPTION(EFileError,
                                     EcritFichierAtomique(chemin, QByteArray(4096, 'n')));
        }
        QCOMPARE(contenu(chemin), ancien);
        // No temporary file is left behind either.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList{"donnees.txt"});
    }

    void fichierAtomiqueCheminImpossible_data() {
        QTest::addColumn<QString>("relatif");
        // Even root cannot create a file under a regular file.
        QTest::newRow("parent fichier") << "fichier/donnees.txt";
        QTest::newRow("dossier") << "dossier";
    }
    void fichierAtomiqueCheminImpossible() {
        QFETCH(QString, relatif);
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        ecrit(dossier.filePath(QStringLiteral("fichier")), "garde");
        QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("dossier")));
        try {
            EcritFichierAtomique(dossier.filePath(relatif), "x");
            QFAIL("pas d'erreur");
        } catch (const EFileError& e) {
            QVERIFY(e.texte().contains(dossier.filePath(relatif)));
        }
        QCOMPARE(contenu(dossier.filePath(QStringLiteral("fichier"))), QByteArray("garde"));
        QVERIFY(QFileInfo(dossier.filePath(QStringLiteral("dossier"))).isDir());
    }

    void journal() {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString chemin = dossier.filePath(QStringLiteral("Ondaxis.txt"));
        ecrit(chemin, "vieux journal\r\n");
        TJournal j(chemin);
        QVERIFY(j.actif());
        j.Recree({QStringLiteral("Début"), QStringLiteral("Ondaxis")});
        QCOMPARE(contenu(chemin), QByteArray("D\xE9"
                                             "but\r\nOndaxis\r\n"));
        QCOMPARE(ouverturesDe(chemin), 0);
        j.Ecrit(QStringLiteral("CH1:SCA? 10 mV…"));
        j.Ecrit({QStringLiteral("R=5 Ω"), QStringLiteral("£")});
        QCOMPARE(contenu(chemin),
                 QByteArray("D\xE9"
                            "but\r\nOndaxis\r\nCH1:SCA? 10 mV\x85\r\nR=5 ?\r\n\xA3\r\n"));
        QCOMPARE(ouverturesDe(chemin), 0);
        // Another program may replace the file between writes.
        QVERIFY(QFile::remove(chemin));
        j.Ecrit(QStringLiteral("suite"));
        QCOMPARE(contenu(chemin), QByteArray("suite\r\n"));
    }

    void journalInactif() {
        TJournal j;
        QVERIFY(!j.actif());
        j.Recree({QStringLiteral("rien")});
        j.Ecrit(QStringLiteral("rien"));
    }

    void journalImpossible() {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        ecrit(dossier.filePath(QStringLiteral("fichier")), "garde");
        TJournal j(dossier.filePath(QStringLiteral("fichier/Ondaxis.txt")));
        QVERIFY_THROWS_EXCEPTION(EFileError, j.Ecrit(QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(EFileError, j.Recree({QStringLiteral("x")}));
        QCOMPARE(contenu(dossier.filePath(QStringLiteral("fichier"))), QByteArray("garde"));
        // A write cut short (disk full) is reported too.
        TJournal plein(dossier.filePath(QStringLiteral("plein.txt")));
        LimiteTaille limite;
        QVERIFY_THROWS_EXCEPTION(EFileError, plein.Ecrit(QString(100, QChar('x'))));
    }
};

QTEST_GUILESS_MAIN(TestTexte)
#include "test_texte.moc"
