#pragma once
// The replies of the Keysight (and Agilent) InfiniiVision 1000/2000/3000 X
// oscilloscopes that the family reads, as pure functions: text or bytes in,
// values out, Erreur with a whole French message on a reply that does not
// read. The family, its tests and its fuzz harness call them alike.
//
// Sources: "Keysight InfiniiVision 1000 X-Series Oscilloscopes Programmer's
// Guide" (the same forms in the 2000 X and 3000 X guides), chapters
// ":WAVeform Commands" and ":MEASure Commands".

#include "data/voies.h"

#include <QByteArray>
#include <QString>

// :WAVeform:PREamble? (programmer's guide, :WAVeform:PREamble, "Return
// Format"): ten fields joined by ',':
//   <format 16-bit NR1>, <type 16-bit NR1>, <points 32-bit NR1>,
//   <count 32-bit NR1>, <xincrement NR3>, <xorigin NR3>, <xreference NR1>,
//   <yincrement NR3>, <yorigin NR3>, <yreference NR1>
// format: 0 BYTE, 1 WORD, 4 ASCii (2 on older guides); type: 0 NORMal,
// 1 PEAK, 2 AVERage, 3 HRESolution.
struct TPreambuleKeysight {
    int format = 0;
    int type = 0;
    int points = 0;
    int count = 0;
    double xIncrement = 0;
    double xOrigine = 0;
    int xReference = 0;
    double yIncrement = 0;
    double yOrigine = 0;
    int yReference = 0;
};
inline constexpr int ChampsPreambuleKeysight = 10;

// The preamble of a reply; Erreur ("Préambule de la courbe ...") when the
// reply is empty, has not ten fields, holds a field that is not a number
// of its kind, a point count outside 0..TailleVecteur, or an x increment
// that is not positive.
TPreambuleKeysight LitPreambuleKeysight(const QString& reponse);

// The data bytes of the :WAVeform:DATA? reply (programmer's guide,
// :WAVeform:DATA: "<binary block data><NL>", header "#800001000" in the
// manual's example): an IEEE 488.2 definite-length block followed by its
// line end, at most TailleVecteur bytes (BYTE format, one byte a point).
// Erreur "Bloc binaire ..." otherwise.
QByteArray DonneesCourbeKeysight(const QByteArray& reponse);

// The curve of a :WAVeform:DATA? reply scaled with its preamble (guide,
// "Introduction to :WAVeform Commands": voltage = (data value - yreference)
// x yincrement + yorigin; time = (data point number - xreference) x
// xincrement + xorigin, 0 being the trigger): volts in `valeur`, seconds in
// `valeurT`, from index 0; returns the count of samples. BYTE format with
// :WAVeform:UNSigned ON (unsigned bytes 0..255) is the only coding read.
// Everything is checked before the first sample is written: a block that
// does not read, a format that is not BYTE, or a count of bytes that is not
// the preamble's count of points throws Erreur and leaves both vectors as
// they were.
int ConvertitCourbeKeysight(const QByteArray& reponse, const TPreambuleKeysight& preambule,
                            VecteurOsc& valeur, VecteurOsc& valeurT);

// A :MEASure:<item>? reply (guide, :MEASure commands: "<value> ::= ... in
// NR3 format"); NaN for the scope's "cannot measure" (+9.9E+37, and any
// value of magnitude above 1E37). Erreur ("Mesure ...") for an empty reply
// or one that is not a number.
double LitMesureKeysight(const QString& reponse);

// The Operation Status Condition register of a :OPERegister:CONDition?
// reply (guide, :OPERegister:CONDition: "<value> ::= integer in NR1
// format"); Erreur ("Registre d'état ...") when it does not read as an
// integer of 0..65535.
int LitRegistreKeysight(const QString& reponse);
// The Run bit (bit 3, value 8) of that register: set while the scope
// acquires, clear once a :SINGle acquisition is complete.
inline constexpr int BitMarcheKeysight = 8;
