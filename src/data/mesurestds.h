#pragma once
// The immediate measurement types of the TDS 1000/2000 family and the
// matching of an instrument mnemonic in its short or long form.

#include <QString>

// Does `mot` (any case) name the mnemonic `modele`, written as in the
// programmer manual: the upper-case part is the short form, the whole word
// the long form ("FREQuency" accepts FREQ, FREQU... up to FREQUENCY).
bool MnemoniqueCorrespond(const QString& mot, const QString& modele);

// One measurement type: its mnemonic and the unit of its result.
struct TTypeMesureTDS {
    const char* modele; // "FREQuency"
    const char* unite;  // "Hz"
};

// The type that `mot` names (surrounding blanks ignored); nullptr when the
// family has no such measurement.
const TTypeMesureTDS* TrouveTypeMesure(const QString& mot);

// Every type, in the order of the programmer manual, ending with a null model.
extern const TTypeMesureTDS TypesMesureTDS[];
