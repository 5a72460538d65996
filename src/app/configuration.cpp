#include "app/configuration.h"

#include "data/fichierini.h"

namespace {
const QString General = QStringLiteral("General");
}

TConfigControle LitConfigControle(const QString& nomFichierIni, bool simulateur) {
    TFichierIni ini(nomFichierIni);
    TConfigControle c;
    const double delai = ini.ReadFloat(General, QStringLiteral("DelaiLecture"), c.delaiMs / 1000.0);
    if (delai > 0 && delai < 3600) c.delaiMs = static_cast<int>(delai * 1000);
    c.ressourcesSocket =
        DecoupeRessourcesSocket(ini.ReadString(General, QStringLiteral("RessourcesSocket"), QString()));
    c.simulateur = simulateur || ini.ReadBool(General, QStringLiteral("Simulateur"), false);
    c.racineSysfs = ini.ReadString(General, QStringLiteral("RacineSysfs"), c.racineSysfs);
    return c;
}

QString LitHoteMiseAJour(const QString& nomFichierIni) {
    TFichierIni ini(nomFichierIni);
    return ini.ReadString(General, QStringLiteral("HoteMiseAJour"), QStringLiteral("https://www.ondaxis.fr"));
}
