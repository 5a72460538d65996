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

#include <cerrno>
#include <sys/stat.h>

namespace {

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file never
// compares equal to an empty one. The file is opened without the Text flag, so CR LF pairs come
// back untouched.
QByteArray contenu(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<illisible>");
    return f.readAll();
}

// Writes test content directly, without the code under test. The file closes when f goes out of
// scope, so the bytes are there when the caller continues. A failed check marks the test as failed
// but returns only from this helper.
void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(octets), octets.size());
}

// Files of this process that are open on `chemin`.
int ouverturesDe(const QString& chemin) {
    // The links in /proc/self/fd show resolved paths, so the path must be made canonical before
    // comparing. This needs the file to exist when the helper is called.
    const QString cible = QFileInfo(chemin).canonicalFilePath();
    int n = 0;
    const QDir fd(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& lien : fd.entryInfoList(QDir::Files | QDir::System))
        if (lien.symLinkTarget() == cible) ++n;
    return n;
}

// The permission bits of a file, -1 when it cannot be read.
mode_t droits(const QString& chemin) {
    struct stat etat {};
    // stat follows symbolic links, so the rights returned are those of the target.
    if (::stat(QFile::encodeName(chemin).constData(), &etat) != 0) return mode_t(-1);
    // The mask removes the file type bits: a regular file with mode 0100640 yields 0640, which can
    // be compared directly with what chmod was given.
    return etat.st_mode & 07777;
}

} // namespace

// Checks the Windows-1252 conversions first, then the atomic write built on their bytes, then the
// texts of the error reasons, and last the log. Tests that touch files work in their own
// QTemporaryDir, removed at the end of the test, so they share no files and can run in any order;
// the exceptions are the device rows, which use /dev/null and /dev/full. Failures are checked on
// two sides: the exception or message, and the state left on disk.
class TestTexte : public QObject {
    Q_OBJECT
private slots:
    void versWindows1252_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("ascii") << "Ve=1.5 V" << QByteArray("Ve=1.5 V");
        QTest::newRow("livre") << QStringLiteral("£") << QByteArray("\xA3");
        QTest::newRow("micro") << QStringLiteral("µs") << QByteArray("\xB5s");
        // This character and the euro sign lie in the range 0x80 to 0x9F, where Windows-1252
        // differs from Latin-1. A plain Latin-1 conversion would pass the pound and micro rows but
        // fail these.
        QTest::newRow("points de suspension") << QStringLiteral("…") << QByteArray("\x85");
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
        QTest::newRow("accents") << QStringLiteral("Fréquence à ÿ")
                                 << QByteArray("Fr\xE9quence \xE0 \xFF");
        QTest::newRow("degre") << QStringLiteral("-45 °") << QByteArray("-45 \xB0");
        QTest::newRow("oe et tirets") << QStringLiteral("œ–—") << QByteArray("\x9C\x96\x97");
        // The Greek omega has no Windows-1252 code and becomes a question mark; the text around it
        // is kept.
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
            // The constructor with a count is needed for byte 0, which a C string would treat as
            // its end. The cast maps 128 to 255 onto char, which may be signed.
            const QByteArray b(1, static_cast<char>(o));
            const QString c = DepuisWindows1252(b);
            // One byte must give one UTF-16 unit, so positions in the text match positions in the
            // file.
            QCOMPARE(c.size(), 1);
            QCOMPARE(VersWindows1252(c), b);
        }
    }

    void lignes() {
        // Each line gets its own CR LF, the last one included, and an empty string gives a bare CR
        // LF. An empty list gives no bytes at all, not a lone line end.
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
        // The omega is already a question mark in the bytes passed in; the writer stores them as
        // they are.
        QCOMPARE(contenu(chemin), QByteArray("\xB5\x85\x80\r\n?!\r\n"));
        // Over an existing longer file: nothing of the old one is left.
        ecrit(chemin, QByteArray(100, 'x'));
        EcritFichierAtomique(chemin, "court");
        QCOMPARE(contenu(chemin), QByteArray("court"));
        // The folder must hold just the target, which shows that no visible intermediate file
        // remains after two writes.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList{"donnees.txt"});
    }

    void fichierAtomiqueEchecGardeAncien() {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString chemin = dossier.filePath(QStringLiteral("donnees.txt"));
        const QByteArray ancien("ancien contenu\r\n");
        ecrit(chemin, ancien);
        {
            // The inner block bounds the life of the limit, so it surrounds only the write and is
            // gone before the old content is read back.
            LimiteTaille limite;
            // A write cut short after its first bytes is reported with the
            // system's reason, and the old file is not replaced by a
            // truncated one.
            try {
                EcritFichierAtomique(chemin, QByteArray(4096, 'n'));
                // Reached only if no exception was thrown; without it a silent success would pass
                // the try block unnoticed.
                QFAIL("pas d'erreur");
            } catch (const EFileError& e) {
                QCOMPARE(e.texte(),
                         QStringLiteral("Impossible d'écrire le fichier %1 : fichier trop grand "
                                        "(limite de taille des fichiers)")
                             .arg(chemin));
            }
        }
        QCOMPARE(contenu(chemin), ancien);
        // No temporary file is left behind either.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"donnees.txt"});
    }

    // Each failure says its own reason. %D stands for the test's folder.
    void fichierAtomiqueCheminImpossible_data() {
        QTest::addColumn<QString>("relatif");
        QTest::addColumn<QString>("message");
        // Even root cannot create a file under a regular file.
        QTest::newRow("parent fichier")
            << "%D/fichier/donnees.txt"
            << "Impossible de créer le fichier %D/fichier/donnees.txt : %D/fichier n'est pas un "
               "dossier";
        // The message names the ancestor that is a regular file, not the immediate parent
        // %D/fichier/sous, which could not exist anyway.
        QTest::newRow("aieul fichier")
            << "%D/fichier/sous/donnees.txt"
            << "Impossible de créer le fichier %D/fichier/sous/donnees.txt : %D/fichier n'est pas "
               "un dossier";
        QTest::newRow("dossier") << "%D/dossier"
                                 << "Impossible de créer le fichier %D/dossier : c'est un dossier";
        // The link is followed to decide that the target is a folder, but the message keeps the
        // path the caller gave.
        QTest::newRow("lien vers un dossier")
            << "%D/lien-dossier"
            << "Impossible de créer le fichier %D/lien-dossier : c'est un dossier";
        QTest::newRow("dossier absent")
            << "%D/absent/donnees.txt"
            << "Impossible de créer le fichier %D/absent/donnees.txt : le dossier %D/absent "
               "n'existe pas";
        // A device is written in place: writing to /dev/full fails as on a
        // full disk.
        QTest::newRow("disque plein") << "/dev/full"
                                      << "Impossible d'écrire le fichier /dev/full : disque plein";
        // The file named is the link, while the missing folder is the one its target points into.
        // This tells the user which folder to create.
        QTest::newRow("lien vers un dossier absent")
            << "%D/lien-absent"
            << "Impossible de créer le fichier %D/lien-absent : le dossier %D/absent n'existe pas";
        // 300 characters exceed the 255-byte limit on a file name in the usual Linux file systems.
        const QString long_(300, QChar('n'));
        QTest::newRow("nom trop long")
            << "%D/" + long_
            << "Impossible de créer le fichier %D/" + long_ + " : nom de fichier trop long";
    }
    void fichierAtomiqueCheminImpossible() {
        QFETCH(QString, relatif);
        QFETCH(QString, message);
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        ecrit(dossier.filePath(QStringLiteral("fichier")), "garde");
        QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("dossier")));
        QVERIFY(QFile::link(dossier.filePath(QStringLiteral("dossier")),
                            dossier.filePath(QStringLiteral("lien-dossier"))));
        // The target is relative, so it resolves from the link's own folder to
        // %D/absent/donnees.txt. The link is meant to dangle.
        QVERIFY(QFile::link(QStringLiteral("absent/donnees.txt"),
                            dossier.filePath(QStringLiteral("lien-absent"))));
        // replace changes relatif in place and returns it. Paths without %D, such as /dev/full,
        // pass through unchanged.
        const QString chemin = relatif.replace(QStringLiteral("%D"), dossier.path());
        try {
            EcritFichierAtomique(chemin, "x");
            QFAIL("pas d'erreur");
        } catch (const EFileError& e) {
            QCOMPARE(e.texte(), message.replace(QStringLiteral("%D"), dossier.path()));
        }
        // After a failure the folder must be as it was built: the regular file intact, the
        // subfolder empty and no extra entry.
        QCOMPARE(contenu(dossier.filePath(QStringLiteral("fichier"))), QByteArray("garde"));
        QVERIFY(QFileInfo(dossier.filePath(QStringLiteral("dossier"))).isDir());
        QVERIFY(QDir(dossier.filePath(QStringLiteral("dossier"))).isEmpty());
        // The System filter is what makes Qt list lien-absent, since a link whose target is
        // missing is skipped without it. The expected names are in the default order, sorted by
        // name.
        QCOMPARE(
            QDir(dossier.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"dossier", "fichier", "lien-absent", "lien-dossier"}));
    }

    void fichierAtomiquePeripherique() {
        // Written where it is, never replaced by a regular file.
        EcritFichierAtomique(QStringLiteral("/dev/null"), "x");
        struct stat etat {};
        QCOMPARE(::stat("/dev/null", &etat), 0);
        // A writer that renames a new file over its target could replace the device when run as
        // root. The node must still be a character device afterwards.
        QVERIFY(S_ISCHR(etat.st_mode));
    }

    void fichierAtomiqueGardeLesDroits() {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString chemin = dossier.filePath(QStringLiteral("droits.txt"));
        ecrit(chemin, "ancien");
        // 0640 differs from the 0644 that a new file gets under the common mask 022, so rights
        // that were reset rather than kept would show up here.
        QCOMPARE(::chmod(QFile::encodeName(chemin).constData(), 0640), 0);
        EcritFichierAtomique(chemin, "nouveau");
        QCOMPARE(contenu(chemin), QByteArray("nouveau"));
        QCOMPARE(droits(chemin), mode_t(0640));
        // A new file gets the rights the user's mask leaves.
        const mode_t masque = ::umask(022);
        ::umask(masque);
        const QString neuf = dossier.filePath(QStringLiteral("neuf.txt"));
        EcritFichierAtomique(neuf, "x");
        // With a mask of 022 this gives 0666 & ~022 = 0644. Temporary files are often created as
        // 0600, so a writer going through one has to widen the rights itself.
        QCOMPARE(droits(neuf), mode_t(0666 & ~masque));
    }

    void fichierAtomiqueParUnLien_data() {
        QTest::addColumn<bool>("cibleExiste");
        QTest::newRow("cible existante") << true;
        QTest::newRow("cible absente") << false;
    }
    void fichierAtomiqueParUnLien() {
        QFETCH(bool, cibleExiste);
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("ailleurs")));
        const QString cible = dossier.filePath(QStringLiteral("ailleurs/cible.txt"));
        const QString lien = dossier.filePath(QStringLiteral("lien.txt"));
        // Without this the link dangles, but its target folder exists, so the write must create
        // the target instead of failing as it does for a missing folder.
        if (cibleExiste) ecrit(cible, "ancien contenu");
        QVERIFY(QFile::link(QStringLiteral("ailleurs/cible.txt"), lien));
        EcritFichierAtomique(lien, "nouveau");
        // The link must survive: renaming the new file over lien.txt would leave a regular file
        // there and the old content in the target. The new bytes must therefore appear in
        // cible.txt.
        QVERIFY(QFileInfo(lien).isSymLink());
        QCOMPARE(contenu(cible), QByteArray("nouveau"));
        // Looks for leftovers, hidden ones included, in the target's folder rather than beside the
        // link.
        QCOMPARE(QDir(dossier.filePath(QStringLiteral("ailleurs")))
                     .entryList(QDir::Files | QDir::Hidden),
                 QStringList{"cible.txt"});
    }

    // The reason for each system error number, as the user reads it.
    void raisons_data() {
        QTest::addColumn<int>("erreur");
        QTest::addColumn<QString>("raison");
        QTest::newRow("ENOSPC") << ENOSPC << "disque plein";
        QTest::newRow("EDQUOT") << EDQUOT << "quota de disque dépassé";
        QTest::newRow("EROFS") << EROFS << "système de fichiers en lecture seule";
        QTest::newRow("EISDIR") << EISDIR << "c'est un dossier";
        QTest::newRow("EFBIG") << EFBIG << "fichier trop grand (limite de taille des fichiers)";
        QTest::newRow("EACCES") << EACCES << "accès refusé";
        QTest::newRow("EPERM") << EPERM << "accès refusé";
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "nom de fichier trop long";
        QTest::newRow("ELOOP") << ELOOP << "trop de liens symboliques dans le chemin";
        QTest::newRow("EIO") << EIO << "erreur d'entrée-sortie sur le disque";
        QTest::newRow("EMFILE") << EMFILE << "trop de fichiers ouverts";
        QTest::newRow("ENFILE") << ENFILE << "trop de fichiers ouverts";
        QTest::newRow("ETXTBSY") << ETXTBSY << "fichier occupé";
        QTest::newRow("EBUSY") << EBUSY << "fichier occupé";
        // The folder exists: the file itself was not found.
        QTest::newRow("ENOENT") << ENOENT << "fichier ou dossier introuvable";
        // EXDEV stands in for the errors without a wording of their own. The expected text is
        // built with qt_error_string because the system's description can vary with the platform
        // and language.
        QTest::newRow("autre") << EXDEV
                               << QStringLiteral("erreur du système n° %1 (%2)")
                                      .arg(EXDEV)
                                      .arg(qt_error_string(EXDEV));
    }
    void raisons() {
        QFETCH(int, erreur);
        QFETCH(QString, raison);
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        // The error number is passed in directly, so no real failure is needed. The parent folder
        // exists here, which is why ENOENT gives the general wording instead of naming a folder.
        QCOMPARE(RaisonEchecFichier(erreur, dossier.filePath(QStringLiteral("x.txt"))), raison);
    }

    // Reasons that name the folder at fault. %D stands for the test's folder.
    void raisonsDuDossier_data() {
        QTest::addColumn<QString>("relatif");
        QTest::addColumn<int>("erreur");
        QTest::addColumn<QString>("raison");
        QTest::newRow("dossier absent")
            << "absent/x.txt" << ENOENT << "le dossier %D/absent n'existe pas";
        // When several levels are missing, the full parent path is named, not the first missing
        // level.
        QTest::newRow("dossiers absents")
            << "absent/sous/x.txt" << ENOENT << "le dossier %D/absent/sous n'existe pas";
        QTest::newRow("parent fichier")
            << "fichier/x.txt" << ENOTDIR << "%D/fichier n'est pas un dossier";
        // For ENOTDIR the path is searched upward: sous lies under a regular file, so the culprit
        // reported is fichier.
        QTest::newRow("aieul fichier")
            << "fichier/sous/x.txt" << ENOTDIR << "%D/fichier n'est pas un dossier";
    }
    // Only fichier is created; the folders called absent must stay missing, because the reason is
    // worked out from what is on disk at the time of the call.
    void raisonsDuDossier() {
        QFETCH(QString, relatif);
        QFETCH(int, erreur);
        QFETCH(QString, raison);
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        ecrit(dossier.filePath(QStringLiteral("fichier")), "garde");
        QCOMPARE(RaisonEchecFichier(erreur, dossier.filePath(relatif)),
                 raison.replace(QStringLiteral("%D"), dossier.path()));
    }

    void journal() {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString chemin = dossier.filePath(QStringLiteral("Ondaxis.txt"));
        ecrit(chemin, "vieux journal\r\n");
        TJournal j(chemin);
        QVERIFY(j.actif());
        // Recree discards the old log, whereas the Ecrit calls below append to what is there.
        j.Recree({QStringLiteral("Début"), QStringLiteral("Ondaxis")});
        // The literal is split because b is a hexadecimal digit: written in one piece, \xE9b would
        // be read as a single, longer escape.
        QCOMPARE(contenu(chemin), QByteArray("D\xE9"
                                             "but\r\nOndaxis\r\n"));
        // The log must not stay open between calls, which is what allows the file to be removed
        // and written again below.
        QCOMPARE(ouverturesDe(chemin), 0);
        j.Ecrit(QStringLiteral("CH1:SCA? 10 mV…"));
        j.Ecrit({QStringLiteral("R=5 Ω"), QStringLiteral("£")});
        QCOMPARE(contenu(chemin),
                 QByteArray("D\xE9"
                            "but\r\nOndaxis\r\nCH1:SCA? 10 mV\x85\r\nR=5 ?\r\n\xA3\r\n"));
        QCOMPARE(ouverturesDe(chemin), 0);
        // Another program may replace the file between writes.
        QVERIFY(QFile::remove(chemin));
        // With the file gone, Ecrit creates it again holding only the new line; the earlier lines
        // are not brought back.
        j.Ecrit(QStringLiteral("suite"));
        QCOMPARE(contenu(chemin), QByteArray("suite\r\n"));
    }

    void journalInactif() {
        // A log built without a path is inactive. Both calls must then return quietly, and an
        // exception from either would fail the test.
        TJournal j;
        QVERIFY(!j.actif());
        j.Recree({QStringLiteral("rien")});
        j.Ecrit(QStringLiteral("rien"));
    }

    void journalImpossible() {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        ecrit(dossier.filePath(QStringLiteral("fichier")), "garde");
        // The log's parent is a regular file, so opening fails even for root. Appending and
        // recreating must both throw, and the regular file must keep its content.
        TJournal j(dossier.filePath(QStringLiteral("fichier/Ondaxis.txt")));
        QVERIFY_THROWS_EXCEPTION(EFileError, j.Ecrit(QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(EFileError, j.Recree({QStringLiteral("x")}));
        QCOMPARE(contenu(dossier.filePath(QStringLiteral("fichier"))), QByteArray("garde"));
        // A write cut short (disk full) is reported too.
        TJournal plein(dossier.filePath(QStringLiteral("plein.txt")));
        // Declared this late so that the limit covers only the last write and not the setup above.
        // It stays in force until the end of the test.
        LimiteTaille limite;
        QVERIFY_THROWS_EXCEPTION(EFileError, plein.Ecrit(QString(100, QChar('x'))));
    }
};

// No display is needed: the tests use only files and byte conversions.
QTEST_GUILESS_MAIN(TestTexte)
#include "test_texte.moc"
