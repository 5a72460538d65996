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

int main(int argc, char* argv[]) {
    if (DemandeLigneCommande(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ondaxis"));
        return ExecuteLigneCommande(QCoreApplication::arguments());
    }
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ondaxis"));
    // Qt's dialogs (the file dialog) in French on a French desktop.
    InstalleTraductionQt();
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
