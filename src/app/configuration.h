#pragma once
// Program-wide settings kept in section "General" of the settings file,
// besides the remembered resource.

#include "scope/session.h"
#include "transport/tvc.h"

#include <QString>

// Instrument control settings: read time-out (DelaiReponse, ms),
// socket resources (RessourcesSocket, separated by ';' or ','), the
// simulated oscilloscope (Simulateur, 1 or 0; the command-line switch
// turns it on too), the sysfs root (RacineSysfs).
TConfigControle LitConfigControle(const QString& nomFichierIni, bool simulateur);
// The oscilloscope of section "Oscilloscope": the family forced by its
// name (Famille: TDS, TBS, RIGOL, SIGLENT or KEYSIGHT; empty: the one the
// identity names) and the two channels the modes use on a four-channel
// scope (Voies: "3,4"; CH1 and CH2 by default). `erreur` says what in them
// cannot be used (the pair is then CH1 and CH2).
struct TReglagesOscillo {
    QString famille;
    TPaireVoies paire;
    QString erreur;
};
TReglagesOscillo LitReglagesOscillo(const QString& nomFichierIni);
// Host of the update page (HoteMiseAJour).
QString LitHoteMiseAJour(const QString& nomFichierIni);
