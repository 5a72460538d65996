// Qt's own dialogs in the desktop's language: the save-file dialog reads in
// French once Qt's French translation is loaded, and stays in Qt's English
// for any other language.
#include "data/traduction.h"
#include "support/boitesreelles.h"

#include <QDir>
#include <QTest>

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

private slots:
    // Run in this order: a translation, once loaded, stays for the run.
    void anglaisHorsDuFrancais() {
        QVERIFY(!InstalleTraductionQt(QLocale::c()));
        QVERIFY(!InstalleTraductionQt(QLocale(QLocale::English, QLocale::UnitedStates)));
        QVERIFY(!InstalleTraductionQt(QLocale(QLocale::German, QLocale::Germany)));
        QCOMPARE(textesDialogue(), (QStringList{"&Save", "Cancel", "Look in:"}));
    }
    void francais() {
        QVERIFY(InstalleTraductionQt(QLocale(QLocale::French, QLocale::Canada)));
        QCOMPARE(textesDialogue(), (QStringList{"&Enregistrer", "Annuler", "Voir dans :"}));
    }
};

QTEST_MAIN(TestTraduction)
#include "test_traduction.moc"
