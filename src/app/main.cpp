// Program start: settings location, single copy, main window.

#include "app/aboutbox.h"
#include "app/configuration.h"
#include "app/formmain.h"
#include "app/instanceunique.h"
#include "app/lignecommande.h"
#include "data/application.h"
#include "data/catalogue.h"
#include "data/emplacement.h"
#include "data/traduction.h"
#include "dialogs/constantedlg.h"
#include "display/glyphes.h"
#include "transport/tvc.h"
#include "link/formdde.h"
#include "station/postemesure.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (DemandeLigneCommande(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ondaxis"));
        // An unknown --langue is the command line's usage error to tell.
        // Qt's own texts stay as they were (the parser's errors in English).
        InstalleLangue(LangueDuProgramme(QCoreApplication::arguments(), CheminIniDefaut()),
                       false);
        return ExecuteLigneCommande(QCoreApplication::arguments());
    }
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ondaxis"));
    // The interface's language, Qt's dialogs (the file dialog) with it.
    QString inconnue;
    InstalleLangue(LangueDuProgramme(QCoreApplication::arguments(), CheminIniDefaut(), &inconnue));
    if (!inconnue.isEmpty())
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate(
                                    "Ondaxis", "ondaxis : langue inconnue : %1 (fr ou en).")
                                    .arg(inconnue)));
    QCoreApplication::setOrganizationName(QStringLiteral("Kurvanta"));
    QApplication::setWindowIcon(DessineGlyphe(TGlyphe::Application));
    // Lets the desktop match the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ondaxis"));
    const QStringList arguments = QCoreApplication::arguments();
    const bool simulateur = arguments.contains(QStringLiteral("--simulateur"));

    InitialiseEmplacement();

    TInstanceUnique instance;
    if (!instance.Premiere()) return 0;
    // A fresh settings file gets the descriptions of the scope's measurements.
    InstalleCatalogueDefaut(NomFichierIni);

    std::unique_ptr<TTvc> tvc;
    try {
        tvc = std::make_unique<TTvc>(LitConfigControle(NomFichierIni, simulateur));
    } catch (const std::exception&) {
        // The main window reports the missing control when it shows.
    }
    TTvc* controle = tvc.get();
    TPosteMesure poste(std::move(tvc));
    TFormMain fenetre(poste);
    QObject::connect(&instance, &TInstanceUnique::restaurationDemandee, &fenetre,
                     &TFormMain::Restaure);
    TAboutBox about(controle, LitHoteMiseAJour(NomFichierIni), &fenetre);
    // Both live for the whole run: what the user typed in the page
    // dialog stays there from one transfer to the next.
    TConstanteDlg constante;
    TFormDDE dde(poste);
    fenetre.show();
    return app.exec();
}
