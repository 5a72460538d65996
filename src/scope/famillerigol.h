#pragma once
// The replies of the Rigol DS1000Z / MSO1000Z scopes that the family reads,
// as pure functions (text or bytes in, values out) so that the tests and
// the fuzz harness reach them without a session. Source: Rigol
// "MSO1000Z/DS1000Z Series Programming Guide", Waveform and Measure
// commands.
//
// Every bad reply is thrown as Erreur with a whole French message.

#include "data/voies.h"
#include "scope/famillescope.h"

#include <QByteArray>
#include <QString>

#include <optional>

// :WAVeform:PREamble? (programming guide, :WAVeform:PREamble?): ten items
// cut at ",":
//   <format>,<type>,<points>,<count>,<xincrement>,<xorigin>,<xreference>,
//   <yincrement>,<yorigin>,<yreference>
// format 0 BYTE, 1 WORD, 2 ASC; type 0 NORMal, 1 MAXimum, 2 RAW.
struct TPreambuleRigol {
    int format = 0;
    int type = 0;
    int points = 0;
    int moyennes = 1; // <count>
    double xIncrement = 0;
    double xOrigine = 0;
    double xReference = 0;
    double yIncrement = 0;
    double yOrigine = 0;
    double yReference = 0;
};

// Number of items of the preamble.
inline constexpr int ItemsPreambuleRigol = 10;
// Points of a NORMal curve, the screen's 12 divisions (programming guide,
// :WAVeform:STARt: 1 to 1200 in NORMal mode).
inline constexpr int PointsEcranRigol = 1200;

// The preamble of a :WAV:PRE? reply. Erreur "Préambule de courbe ..." when
// the reply is empty, has not ten items, or an item does not read or is
// out of the guide's range (format and type 0..2, points and count >= 1,
// reals finite, xincrement >= 0).
TPreambuleRigol LitPreambuleRigol(const QString& reponse);

// The curve of a :WAV:DATA? reply in BYTE format (programming guide,
// :WAVeform:DATA?: the "TMC data description header" "#9" + nine digits,
// the bytes, then LF), scaled with its preamble:
//   valeur[i]  = (octet - yorigin - yreference) x yincrement
//   valeurT[i] = (i - xreference) x xincrement + xorigin
// Returns the number of samples stored (the preamble's points). Nothing is
// written unless the whole reply is right: Erreur when the preamble is not
// of BYTE format or announces more than TailleVecteur points, when the
// block is cut, malformed, too long or without its LF, or when its bytes
// are not the preamble's points.
int CourbeRigol(const QByteArray& reponse, const TPreambuleRigol& preambule, VecteurOsc& valeur,
                VecteurOsc& valeurT);

// A :MEASure:ITEM? reply (a real in scientific notation, "1.000000e+03"):
// its value, NaN for the scope's "cannot measure" 9.9E37 (any magnitude
// above 1e37). Erreur "Mesure illisible ..." for a reply that is no number.
double LitMesureRigol(const QString& reponse);

// The :MEASure:ITEM item of a catalogue type ("FREQuency", "VPP"); none
// for a type the scope does not measure (the cycle mean).
std::optional<QString> ItemMesureRigol(TTypeMesure type);

// Whether an identity reply (*IDN?) is a DS1000Z / MSO1000Z scope:
// "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4".
bool IdentiteRigolZ(const QString& identite);
