#include "app/configuration.h"

#include "data/fichierini.h"
#include "data/tr.h"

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

TReglagesOscillo LitReglagesOscillo(const QString& nomFichierIni) {
    const QString section = QStringLiteral("Oscilloscope");
    TFichierIni ini(nomFichierIni);
    TReglagesOscillo r;
    r.famille = ini.ReadString(section, QStringLiteral("Famille"), QString()).trimmed();
    if (!r.famille.isEmpty() && !FamilleNommee(r.famille)) {
        r.erreur = MessageFamilleImposeeInconnue(r.famille);
        r.famille.clear();
    }
    const QString voies = ini.ReadString(section, QStringLiteral("Voies"), QString()).trimmed();
    if (!voies.isEmpty()) {
        if (const auto paire = LitPaireVoies(voies))
            r.paire = *paire;
        else if (r.erreur.isEmpty())
            r.erreur = Ondaxis::tr("Voies incorrectes dans les réglages : « %1 » (deux voies "
                                   "différentes de 1 à 4, par exemple 3,4).")
                           .arg(voies);
    }
    return r;
}

QString LitHoteMiseAJour(const QString& nomFichierIni) {
    TFichierIni ini(nomFichierIni);
    return ini.ReadString(General, QStringLiteral("HoteMiseAJour"),
                          QStringLiteral("https://www.ondaxis.fr"));
}
