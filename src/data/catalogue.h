#pragma once
// The catalogue of measurement descriptions: the sections of the settings
// file that tell what an ordinate channel of the multimeter can measure.
//
// A description is a section that carries a "Command" key (the instrument's
// measurement type word), read with the keys "Nom", "Unite", "Command",
// "Signif", "Positive", "Incertitude" and "Maxi". The multimeter's own
// channel sections Voie0, Voie1 and Voie2 also carry that key, but they keep
// the state of a channel, not a description: they are never taken.
//
// A fresh settings file has no description at all; at start the program
// writes the default catalogue below into it, the immediate measurements
// of the TDS 1000/2000, leaving every other section and key as it was.

#include "data/voies.h"

#include <QString>
#include <QStringList>

#include <vector>

class TFichierIni;

// One description of the default catalogue.
struct TDescriptionMesure {
    const char* section; // section name in the settings file
    const char* Nom;     // symbol proposed as the channel's name
    const char* Command; // measurement type sent to the instrument
    const char* Unite;
    const char* Signif; // text of the entry in the channel dialog
    bool Positive;      // never negative: range 0..maxi, else -maxi..maxi
    TCalculIncertitude CalculIncertitude;
    double maxi;
};

// The default catalogue, in the order the channel dialog lists it.
extern const std::vector<TDescriptionMesure> CatalogueDefaut;

// Is `section` one of the multimeter's channel sections (Voie0..Voie2, any
// case)?
bool SectionDeVoie(const QString& section);

// The sections of `ini` that are descriptions, in file order.
QStringList SectionsDescription(const TFichierIni& ini);

// The descriptions of `ini`, in file order. Missing or unreadable keys take
// their defaults (texts empty, Positive true, Incertitude ciNone, Maxi 1);
// then mini = 0 for a positive quantity, -maxi otherwise.
std::vector<TvoieTDS> LitCatalogue(const TFichierIni& ini);

// What InstalleCatalogueDefaut found or did.
enum class TEtatCatalogue {
    Present, // the file already held a description: left untouched
    Ecrit,   // the default catalogue was written into the file
    Echec    // the file could not be read or written: nothing changed
};

// Run once at start, after the settings folder exists: when the settings
// file `cheminIni` holds no description, adds the default catalogue's
// sections at its end (a section name already taken gets a number:
// "Frequence2") and writes the file back. Never throws.
TEtatCatalogue InstalleCatalogueDefaut(const QString& cheminIni);

// "Impossible : " + path + " endommagé": the text shown when the settings
// file cannot give one description.
QString MessageCatalogueEndommage(const QString& cheminIni);

// The check made before the channel dialog is built: empty when the file
// `cheminIni` gives at least one description, MessageCatalogueEndommage
// otherwise (missing file, unreadable file, no description).
QString VerifieCatalogue(const QString& cheminIni);
