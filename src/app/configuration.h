#pragma once
// Program-wide settings kept in section "General" of the settings file,
// besides the remembered resource.

#include "instrument/tvc.h"

#include <QString>

// Instrument control settings: read time-out (DelaiReponse, ms),
// socket resources (RessourcesSocket, separated by ';' or ','), the
// simulated oscilloscope (Simulateur, 1 or 0; the command-line switch
// turns it on too), the sysfs root (RacineSysfs).
TConfigControle LitConfigControle(const QString& nomFichierIni, bool simulateur);
// Host of the update page (HoteMiseAJour).
QString LitHoteMiseAJour(const QString& nomFichierIni);
