// The interface's language: how a run chooses it (command line, settings
// file, desktop locale variables), and what installing it changes: the
// program's own texts, the question boxes, and Qt's save-file dialog
// (French from Debian's Qt translations, English being Qt's own).
#include "data/dialogues.h"
#include "data/tr.h"
#include "data/traduction.h"
#include "support/boitesreelles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(TLangue)

class TestTraduction : public QObject {
    Q_OBJECT

    // The texts of a save-file dialog cancelled by its Cancel button:
    // its buttons' captions, then its "Look in" label.
    static QStringList textesDialogue() {
        TBoitesReelles boites;
        boites.gestes = {TGeste::Annuler};
        TQuestionFichier q;
        q.titre = QStringLiteral("Sauvegarde des données");
        q.repertoire = QDir::tempPath();
        q.filtres = QStringList{QStringLiteral("Kurvanta (*.kv3)")};
        q.extensionDefaut = QStringLiteral("kv3");
        const TReponseFichier r = boites.DemandeFichier(nullptr, q);
        if (!boites.fautes.isEmpty() || r.accepte) return boites.fautes;
        QStringList textes = boites.boutons.value(0);
        textes.sort();
        return textes << boites.regarderDans;
    }
    // The captions of a question box with its third button.
    static QStringList textesQuestion() {
        TBoitesReelles boites;
        boites.gestes = {TGeste::Annuler};
        boites.Demande(QStringLiteral("?"));
        return boites.boutons.value(0);
    }

    QTemporaryDir dossier_;

    // With ONDAXIS_CAPTURES=<folder>, run on a real display (Xvfb,
    // QT_QPA_PLATFORM=xcb), the screen with the save-file dialog open, to
    // look at: <folder>/dialogue-<tag>.png.
    static void capture(const QString& nom) {
        const QString dossier = qEnvironmentVariable("ONDAXIS_CAPTURES");
        if (dossier.isEmpty()) return;
        TQuestionFichier q;
        q.titre = QStringLiteral("Sauvegarde des données");
        q.repertoire = QDir::tempPath();
        q.filtres = QStringList{QStringLiteral("Kurvanta (*.kv3)")};
        q.extensionDefaut = QStringLiteral("kv3");
        const auto boite = BoiteFichier(nullptr, q);
        boite->show();
        QVERIFY(QTest::qWaitForWindowExposed(boite.get()));
        QTest::qWait(300);
        const QPixmap ecran = QGuiApplication::primaryScreen()->grabWindow(0);
        QVERIFY(ecran.save(dossier + QStringLiteral("/dialogue-") + nom + QStringLiteral(".png")));
    }

private slots:
    void cleanupTestCase() { InstalleLangue(TLangue::Francais); }

    // The desktop's variables, in their order of precedence.
    void choix_data() {
        QTest::addColumn<QString>("force");
        QTest::addColumn<QStringList>("variables"); // NAME=value
        QTest::addColumn<TLangue>("attendue");
        const auto fr = TLangue::Francais;
        const auto en = TLangue::Anglais;
        QTest::newRow("LANG français") << QString() << QStringList{"LANG=fr_FR.UTF-8"} << fr;
        QTest::newRow("LANG canadien") << QString() << QStringList{"LANG=fr_CA.UTF-8"} << fr;
        QTest::newRow("LANG fr seul") << QString() << QStringList{"LANG=fr"} << fr;
        QTest::newRow("LANG anglais") << QString() << QStringList{"LANG=en_US.UTF-8"} << en;
        QTest::newRow("LANG allemand") << QString() << QStringList{"LANG=de_DE.UTF-8"} << en;
        QTest::newRow("LANG C") << QString() << QStringList{"LANG=C.UTF-8"} << en;
        QTest::newRow("frison, pas français") << QString() << QStringList{"LANG=fy_NL"} << en;
        QTest::newRow("rien") << QString() << QStringList{} << en;
        QTest::newRow("LC_MESSAGES avant LANG")
            << QString() << QStringList{"LANG=en_GB.UTF-8", "LC_MESSAGES=fr_BE.UTF-8"} << fr;
        QTest::newRow("LC_ALL avant LC_MESSAGES")
            << QString() << QStringList{"LC_MESSAGES=fr_FR.UTF-8", "LC_ALL=C.UTF-8"} << en;
        QTest::newRow("LC_ALL vide ignoré")
            << QString() << QStringList{"LC_ALL=", "LANG=fr_FR.UTF-8"} << fr;
        QTest::newRow("LANGUAGE avant LC_ALL")
            << QString() << QStringList{"LC_ALL=C.UTF-8", "LANGUAGE=fr"} << fr;
        QTest::newRow("LANGUAGE, sa première langue")
            << QString() << QStringList{"LANG=fr_FR.UTF-8", "LANGUAGE=en_GB:fr"} << en;
        QTest::newRow("LANGUAGE vide ignoré")
            << QString() << QStringList{"LANGUAGE=", "LANG=fr_FR.UTF-8"} << fr;
        QTest::newRow("forcé en") << "en" << QStringList{"LANGUAGE=fr", "LANG=fr_FR.UTF-8"} << en;
        QTest::newRow("forcé fr") << "fr" << QStringList{"LANG=en_US.UTF-8"} << fr;
        QTest::newRow("forçage inconnu ignoré") << "de" << QStringList{"LANG=fr_FR.UTF-8"} << fr;
    }
    void choix() {
        QFETCH(QString, force);
        QFETCH(QStringList, variables);
        QFETCH(TLangue, attendue);
        QProcessEnvironment env;
        for (const QString& v : variables)
            env.insert(v.section(QChar('='), 0, 0), v.section(QChar('='), 1));
        QCOMPARE(ChoisitLangue(force, env), attendue);
    }

    // A run's language: --langue, then Langue= of the settings, then the
    // desktop (the test command's LANGUAGE=fr, see cmake/OndaxisTest.cmake,
    // is replaced here by an English desktop).
    void programme_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("reglages");
        QTest::addColumn<TLangue>("attendue");
        QTest::addColumn<QString>("inconnue");
        const auto fr = TLangue::Francais;
        const auto en = TLangue::Anglais;
        QTest::newRow("bureau") << QStringList{"ondaxis"} << QByteArray() << en << QString();
        QTest::newRow("--langue fr")
            << QStringList{"ondaxis", "--langue", "fr"} << QByteArray() << fr << QString();
        QTest::newRow("--langue=fr")
            << QStringList{"ondaxis", "--liste", "--langue=fr"} << QByteArray() << fr << QString();
        QTest::newRow("réglage fr") << QStringList{"ondaxis"}
                                    << QByteArray("[General]\r\nLangue=fr\r\n") << fr << QString();
        QTest::newRow("--langue avant le réglage")
            << QStringList{"ondaxis", "--langue", "en"} << QByteArray("[General]\r\nLangue=fr\r\n")
            << en << QString();
        QTest::newRow("--langue inconnue, réglage ensuite")
            << QStringList{"ondaxis", "--langue", "de"} << QByteArray("[General]\r\nLangue=fr\r\n")
            << fr << "de";
        QTest::newRow("réglage inconnu ignoré")
            << QStringList{"ondaxis"} << QByteArray("[General]\r\nLangue=Français\r\n") << en
            << QString();
        QTest::newRow("--langue sans valeur")
            << QStringList{"ondaxis", "--langue"} << QByteArray() << en << QString();
    }
    void programme() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, reglages);
        QFETCH(TLangue, attendue);
        QFETCH(QString, inconnue);
        const QString ini = dossier_.filePath(QStringLiteral("Ondaxis.ini"));
        QFile::remove(ini);
        if (!reglages.isNull()) {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(reglages);
        }
        const QByteArray garde = qgetenv("LANGUAGE");
        qputenv("LANGUAGE", "en_US");
        QString lue;
        const TLangue langue = LangueDuProgramme(arguments, ini, &lue);
        qputenv("LANGUAGE", garde);
        QCOMPARE(langue, attendue);
        QCOMPARE(lue, inconnue);
    }

    // Installed, the language changes the program's texts, the question
    // boxes' buttons and Qt's file dialog; installed again, it replaces the
    // previous one.
    void installation_data() {
        QTest::addColumn<TLangue>("langue");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("question");
        QTest::addColumn<QStringList>("fichier");
        QTest::newRow("anglais") << TLangue::Anglais << "Quit"
                                 << QStringList{"&Yes", "&No", "&Cancel"}
                                 << QStringList{"&Save", "Cancel", "Look in:"};
        QTest::newRow("français") << TLangue::Francais << "Quitter"
                                  << QStringList{"&Oui", "&Non", "&Annuler"}
                                  << QStringList{"&Enregistrer", "Annuler", "Voir dans :"};
        QTest::newRow("anglais encore")
            << TLangue::Anglais << "Quit" << QStringList{"&Yes", "&No", "&Cancel"}
            << QStringList{"&Save", "Cancel", "Look in:"};
    }
    void installation() {
        QFETCH(TLangue, langue);
        QFETCH(QString, texte);
        QFETCH(QStringList, question);
        QFETCH(QStringList, fichier);
        QVERIFY(InstalleLangue(langue));
        QCOMPARE(LangueInstallee(), langue);
        QCOMPARE(Ondaxis::tr("Quitter"), texte);
        QCOMPARE(textesQuestion(), question);
        QCOMPARE(textesDialogue(), fichier);
        capture(QTest::currentDataTag());
    }
    // A count and its words: French's agreement (singular under 2) from the
    // source text, English's plural forms (singular for 1 only) from its
    // translation.
    void comptes_data() {
        QTest::addColumn<TLangue>("langue");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("attendu");
        const auto fr = TLangue::Francais;
        const auto en = TLangue::Anglais;
        QTest::newRow("fr 0") << fr << qint64(0) << "0 octet reçu";
        QTest::newRow("fr 1") << fr << qint64(1) << "1 octet reçu";
        QTest::newRow("fr 2, le pluriel") << fr << qint64(2) << "2 octets reçus";
        QTest::newRow("fr 5000000000") << fr << qint64(5000000000) << "5000000000 octets reçus";
        QTest::newRow("fr -2") << fr << qint64(-2) << "-2 octets reçus";
        QTest::newRow("en 0") << en << qint64(0) << "0 bytes received";
        QTest::newRow("en 1") << en << qint64(1) << "1 byte received";
        QTest::newRow("en 2") << en << qint64(2) << "2 bytes received";
    }
    void comptes() {
        QFETCH(TLangue, langue);
        QFETCH(qint64, n);
        QFETCH(QString, attendu);
        QVERIFY(InstalleLangue(langue, false));
        const QString lu =
            Ondaxis::Compte(n, QT_TRANSLATE_N_NOOP("Ondaxis", "%n octet(s) reçu(s)"));
        InstalleLangue(TLangue::Francais, false);
        QCOMPARE(lu, attendu);
    }

    // The command line leaves Qt's own texts as they are in French.
    void sansQt() {
        QVERIFY(InstalleLangue(TLangue::Francais, false));
        QCOMPARE(Ondaxis::tr("Quitter"), QStringLiteral("Quitter"));
        QCOMPARE(textesDialogue(), (QStringList{"&Save", "Cancel", "Look in:"}));
    }
};

QTEST_MAIN(TestTraduction)
#include "test_traduction.moc"
