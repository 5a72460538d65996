#include "app/configuration.h"

#include "data/fichierini.h"

namespace {
const QString General = QStringLiteral("General");
}

TConfigControle LitConfigControle(const QString& nomFichierIni, bool simulateur) {
    TFichierIni ini(nomFichierIni);
    TConfigControle c;
    const int delai = ini.ReadInteger(General, QStringLiteral("DelaiReponse"), c.delaiMs);
    if (delai > 0 && delai <= 3600 * 1000) c.delaiMs = delai;
    c.ressourcesSocket = DecoupeRessourcesSocket(
        ini.ReadString(General, QStringLiteral("RessourcesSocket"), QString()));
    c.simulateur = simulateur || ini.ReadBool(General, QStringLiteral("Simulateur"), false);
    c.racineSysfs = ini.ReadString(General, QStringLiteral("RacineSysfs"), c.racineSysfs);
    return c;
}

QString LitHoteMiseAJour(const QString& nomFichierIni) {
    TFichierIni ini(nomFichierIni);
    return ini.ReadString(General, QStringLiteral("HoteMiseAJour"),
                          QStringLiteral("https://www.ondaxis.fr"));
}
