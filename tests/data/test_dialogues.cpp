// The message seam, the general error handler and the application object
// that sends an escaped exception to it.
#include "data/application.h"
#include "data/dialogues.h"
#include "data/erreurs.h"
#include "support/boitesreelles.h"

#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <new>
#include <stdexcept>

namespace {

// An object whose handler of one event type fails.
class Fragile : public QObject {
public:
    static QEvent::Type type() {
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    int recus = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() != type()) return QObject::event(e);
        ++recus;
        throw EFileError(QStringLiteral("Impossible d'ouvrir « Ondaxis.ini »"));
    }
};

// An error box that itself raises another error while it is open.
class DialoguesReentrants : public TDialoguesScript {
public:
    void Erreur(const QString& message) override {
        TDialoguesScript::Erreur(message);
        GestionnaireErreur(std::runtime_error("deuxième erreur"));
    }
};

} // namespace

class TestDialogues : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TDialoguesScript> script_;

private slots:
    void init() {
        script_ = std::make_unique<TDialoguesScript>();
        FixeDialogues(script_.get());
    }
    void cleanup() {
        FixeDialogues(nullptr);
        script_.reset();
    }

    void scriptConfirme_data() {
        QTest::addColumn<QList<bool>>("reponses");
        QTest::addColumn<bool>("parDefaut");
        QTest::addColumn<QList<bool>>("attendu");
        QTest::newRow("dans l'ordre puis non")
            << QList<bool>{true, false} << false << QList<bool>{true, false, false};
        QTest::newRow("puis oui") << QList<bool>{false} << true << QList<bool>{false, true, true};
        QTest::newRow("sans script") << QList<bool>{} << false << QList<bool>{false, false, false};
    }
    void scriptConfirme() {
        QFETCH(QList<bool>, reponses);
        QFETCH(bool, parDefaut);
        QFETCH(QList<bool>, attendu);
        script_->reponsesConfirme = reponses;
        script_->confirmeDefaut = parDefaut;
        QList<bool> obtenu;
        for (int i = 0; i < attendu.size(); ++i)
            obtenu.append(Confirme(QStringLiteral("Sauvegarde %1").arg(i)));
        QCOMPARE(obtenu, attendu);
        QCOMPARE(script_->confirmations,
                 QStringList({"Sauvegarde 0", "Sauvegarde 1", "Sauvegarde 2"}));
        QVERIFY(script_->reponsesConfirme.isEmpty());
    }

    void scriptInformeEtQuitte() {
        Informe(QStringLiteral("Période non trouvée"));
        Dialogues().Quitte(3);
        QCOMPARE(script_->informations, QStringList{QStringLiteral("Période non trouvée")});
        QCOMPARE(script_->sorties, QList<int>{3});
        QVERIFY(script_->confirmations.isEmpty());
        QVERIFY(script_->erreurs.isEmpty());
    }

    void scriptFichier() {
        TQuestionFichier q;
        q.titre = QStringLiteral("Enregistrer");
        q.filtres = QStringList{QStringLiteral("Fichiers Kurvanta (*.kv3)"),
                                QStringLiteral("Texte (*.txt)")};
        q.indexFiltre = 1;
        q.extensionDefaut = QStringLiteral("kv3");
        TReponseFichier r;
        r.accepte = true;
        r.chemin = QStringLiteral("/tmp/mesure.kv3");
        r.indexFiltre = 0;
        script_->reponsesFichier = {r};

        const TReponseFichier premiere = Dialogues().DemandeFichier(nullptr, q);
        QVERIFY(premiere.accepte);
        QCOMPARE(premiere.chemin, r.chemin);
        QCOMPARE(premiere.indexFiltre, 0);
        // Script used up: the question is cancelled.
        const TReponseFichier seconde = Dialogues().DemandeFichier(nullptr, q);
        QVERIFY(!seconde.accepte);
        QVERIFY(seconde.chemin.isEmpty());
        QCOMPARE(script_->questionsFichier.size(), 2);
        QCOMPARE(script_->questionsFichier.at(0).filtres, q.filtres);
        QCOMPARE(script_->questionsFichier.at(0).indexFiltre, 1);
        QCOMPARE(script_->questionsFichier.at(1).extensionDefaut, QStringLiteral("kv3"));
    }

    // The script answers Demande from its own list, then from the yes/no
    // answers, and notes each question in both lists.
    void scriptDemande() {
        script_->reponsesChoix = {TChoix::Annuler};
        script_->reponsesConfirme = {true, false};
        const QList<TChoix> obtenu{Demande(QStringLiteral("a")), Demande(QStringLiteral("b")),
                                   Demande(QStringLiteral("c")), Demande(QStringLiteral("d"))};
        QCOMPARE(obtenu,
                 (QList<TChoix>{TChoix::Annuler, TChoix::Oui, TChoix::Non, TChoix::Non}));
        QCOMPARE(script_->demandes, (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(script_->confirmations, script_->demandes);
    }

    // The real question boxes as a user answers them: Escape and the close
    // button never say "Oui"; with "Annuler" they go back, without it they
    // are the harmless "Non".
    void boiteQuestion_data() {
        QTest::addColumn<bool>("annulable");
        QTest::addColumn<TGeste>("geste");
        QTest::addColumn<TChoix>("choix");
        QTest::newRow("3 boutons, Échap") << true << TGeste::Echap << TChoix::Annuler;
        QTest::newRow("3 boutons, fermée") << true << TGeste::Fermer << TChoix::Annuler;
        QTest::newRow("3 boutons, Annuler") << true << TGeste::Annuler << TChoix::Annuler;
        QTest::newRow("3 boutons, Non") << true << TGeste::Non << TChoix::Non;
        QTest::newRow("3 boutons, Oui") << true << TGeste::Oui << TChoix::Oui;
        QTest::newRow("2 boutons, Échap") << false << TGeste::Echap << TChoix::Non;
        QTest::newRow("2 boutons, fermée") << false << TGeste::Fermer << TChoix::Non;
        QTest::newRow("2 boutons, Non") << false << TGeste::Non << TChoix::Non;
        QTest::newRow("2 boutons, Oui") << false << TGeste::Oui << TChoix::Oui;
    }
    void boiteQuestion() {
        QFETCH(bool, annulable);
        QFETCH(TGeste, geste);
        QFETCH(TChoix, choix);
        TBoitesReelles boites;
        boites.gestes = {geste};
        FixeDialogues(&boites);
        const TChoix obtenu = annulable ? Demande(QStringLiteral("Sauvegarde"))
                                        : (Confirme(QStringLiteral("Sauvegarde")) ? TChoix::Oui
                                                                                 : TChoix::Non);
        FixeDialogues(script_.get());
        QCOMPARE(boites.fautes, QStringList{});
        QCOMPARE(obtenu, choix);
        const QStringList attendus = annulable ? QStringList{"&Oui", "&Non", "&Annuler"}
                                               : QStringList{"&Oui", "&Non"};
        QCOMPARE(boites.boutons, QList<QStringList>{attendus});
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The real file dialog: its Cancel button, Escape or its close button
    // give no file.
    void boiteFichierAnnulee_data() {
        QTest::addColumn<TGeste>("geste");
        QTest::newRow("Annuler") << TGeste::Annuler;
        QTest::newRow("Échap") << TGeste::Echap;
        QTest::newRow("fermée") << TGeste::Fermer;
    }
    void boiteFichierAnnulee() {
        QFETCH(TGeste, geste);
        TBoitesReelles boites;
        boites.gestes = {geste};
        TQuestionFichier q;
        q.titre = QStringLiteral("Sauvegarde des données");
        q.repertoire = QDir::tempPath();
        q.nomFichier = QStringLiteral("serie.kv3");
        q.filtres = QStringList{QStringLiteral("Kurvanta (*.kv3)")};
        q.extensionDefaut = QStringLiteral("kv3");
        const TReponseFichier r = boites.DemandeFichier(nullptr, q);
        QCOMPARE(boites.fautes, QStringList{});
        QVERIFY(!r.accepte);
        QVERIFY(r.chemin.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The error box carries the application's title, not the executable's name.
    void boiteErreur() {
        QCoreApplication::setApplicationName(QStringLiteral("ondaxis"));
        const auto boite = BoiteErreur(QStringLiteral("TekVisa non installé"));
        QCOMPARE(boite->windowTitle(), QStringLiteral("Acquisition avec Ondaxis"));
        QCOMPARE(boite->text(), QStringLiteral("TekVisa non installé"));
        QCOMPARE(boite->icon(), QMessageBox::Critical);
        QCOMPARE(boite->buttons().size(), 1);
        QCOMPARE(boite->buttons().first()->text(), QStringLiteral("OK"));
    }

    void seamRemplace() {
        QCOMPARE(&Dialogues(), static_cast<TDialogues*>(script_.get()));
        TDialoguesScript autre;
        autre.confirmeDefaut = true;
        FixeDialogues(&autre);
        QVERIFY(Confirme(QStringLiteral("Q")));
        QCOMPARE(autre.confirmations, QStringList{"Q"});
        QVERIFY(script_->confirmations.isEmpty());
        FixeDialogues(nullptr);
        QVERIFY(&Dialogues() != &autre);
        QVERIFY(&Dialogues() != script_.get());
    }

    void gestionnaireErreur_data() {
        QTest::addColumn<int>("genre");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("Erreur") << 0 << QStringLiteral("Fichier « données » illisible");
        QTest::newRow("EMathError")
            << 1 << QStringLiteral("Opération en virgule flottante incorrecte");
        QTest::newRow("std::runtime_error") << 2 << QStringLiteral("panne");
        QTest::newRow("bad_alloc") << 3 << QString::fromLatin1(std::bad_alloc().what());
        QTest::newRow("inconnue") << 4 << QStringLiteral("Erreur inconnue");
    }
    void gestionnaireErreur() {
        QFETCH(int, genre);
        QFETCH(QString, attendu);
        try {
            switch (genre) {
            case 0:
                throw Erreur(QStringLiteral("Fichier « données » illisible"));
            case 1:
                throw EMathError(QStringLiteral("Opération en virgule flottante incorrecte"));
            case 2:
                throw std::runtime_error("panne");
            case 3:
                throw std::bad_alloc();
            default:
                throw 42;
            }
        } catch (const std::exception& e) {
            GestionnaireErreur(e);
        } catch (...) {
            GestionnaireErreurInconnue();
        }
        QCOMPARE(script_->erreurs, QStringList{attendu});
    }

    void erreurPendantLaBoite() {
        DialoguesReentrants d;
        FixeDialogues(&d);
        GestionnaireErreur(Erreur(QStringLiteral("première")));
        // The second error, raised while the box is open, opens no box.
        QCOMPARE(d.erreurs, QStringList{QStringLiteral("première")});
        // Once the box is closed, the next error has its own box again.
        GestionnaireErreur(Erreur(QStringLiteral("troisième")));
        QCOMPARE(d.erreurs, QStringList({QStringLiteral("première"), QStringLiteral("troisième")}));
    }

    void applicationMinuteur() {
        QVERIFY(qobject_cast<TApplication*>(QCoreApplication::instance()));
        bool suite = false;
        QEventLoop boucle;
        QTimer::singleShot(0, this, [] { throw Erreur(QStringLiteral("Délai dépassé")); });
        QTimer::singleShot(0, this, [&] {
            suite = true;
            boucle.quit();
        });
        boucle.exec();
        QVERIFY(suite);
        QCOMPARE(script_->erreurs, QStringList{QStringLiteral("Délai dépassé")});
    }

    void applicationEvenement() {
        Fragile f;
        QEvent e(Fragile::type());
        QVERIFY(QCoreApplication::sendEvent(&f, &e));
        QCoreApplication::postEvent(&f, new QEvent(Fragile::type()));
        QCoreApplication::postEvent(&f, new QEvent(Fragile::type()));
        QCoreApplication::sendPostedEvents(&f, Fragile::type());
        QCOMPARE(f.recus, 3);
        const QString texte = QStringLiteral("Impossible d'ouvrir « Ondaxis.ini »");
        QCOMPARE(script_->erreurs, QStringList({texte, texte, texte}));
    }

    void applicationClic() {
        QPushButton bouton(QStringLiteral("Lire l'oscilloscope"));
        bouton.setObjectName(QStringLiteral("EnregistreBtn"));
        int clics = 0;
        connect(&bouton, &QPushButton::clicked, this, [&clics] {
            ++clics;
            if (clics == 1) throw 7;
        });
        bouton.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bouton));
        QTest::mouseClick(&bouton, Qt::LeftButton);
        QCOMPARE(script_->erreurs, QStringList{QStringLiteral("Erreur inconnue")});
        // The button still works after the failed click.
        QTest::mouseClick(&bouton, Qt::LeftButton);
        QCOMPARE(clics, 2);
        QCOMPARE(script_->erreurs.size(), 1);
    }
};

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDialogues test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialogues.moc"
