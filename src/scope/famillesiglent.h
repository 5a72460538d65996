#pragma once
// The replies of the Siglent SDS1000X-E / SDS2000X scopes that the family
// reads, as pure functions (text or bytes in, values out; Erreur with a
// whole French message on a reply that does not read), shared by the
// family, its tests and its fuzz harness.
//
// Source: Siglent "Digital Oscilloscopes Series Programming Guide"
// (PG01-E02D, SDS1000X-E / SDS2000X), sections COMM_HEADER, VOLT_DIV,
// OFFSET, TIME_DIV, SAMPLE_RATE, TRIG_DELAY, WAVEFORM_SETUP, WAVEFORM and
// PARAMETER_VALUE.

#include "data/voies.h"
#include "scope/famillescope.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The screen's grid: 14 horizontal divisions (SDS1000X-E), 25 codes of the
// 8-bit digitizer per vertical division (guide, WAVEFORM: "vdiv/25").
inline constexpr int DivisionsSiglent = 14;
inline constexpr int CodesParDivisionSiglent = 25;

// The number of a reply, in any of the guide's forms: with or without its
// header ("C1:VDIV 5.00E-01V", "5.00E-01"), with or without its unit and
// its SI prefix ("SARA 1.00GSa/s", "TRDL -5.000000ns", "TDIV 5.00E-09S").
// None when the text is no such number or is not finite.
std::optional<double> NombreSiglent(const QString& reponse);

// What the conversion of a curve needs, from five replies.
struct TPreambuleSiglent {
    double voltsDiv = 0;        // C<n>:VDIV?, > 0
    double decalage = 0;        // C<n>:OFST?, volts
    double secondesDiv = 0;     // TDIV?, > 0
    double echantillonnage = 0; // SARA?, samples per second, > 0
    double retard = 0;          // TRDL?, time of the screen's centre, seconds
};
// The five replies read; Erreur naming the query and the reply that does
// not read ("réponse illisible à « SARA? » : « abc »."), is empty, or
// gives an impossible value (a scale or a rate not above 0).
TPreambuleSiglent LitPreambuleSiglent(const QString& vdiv, const QString& ofst, const QString& tdiv,
                                      const QString& sara, const QString& trdl);

// The sparsing (WFSU SP) that keeps a screen's record within TailleVecteur
// points: the record holds about DivisionsSiglent x TDIV x SARA samples.
// 1 at least, 1 000 000 000 at most.
int PasSiglent(const TPreambuleSiglent& p);

// The data bytes of a C<n>:WF? DAT2 reply ("C1:WF DAT2,#9000001400" + bytes
// + LF, or LF LF as the guide's example ends; "DAT2,#9..." with headers
// off). Erreur "Bloc binaire ..." when the block is absent, cut, longer
// than TailleVecteur bytes, malformed or followed by anything but its line
// end(s), or when something else than a header precedes it.
QByteArray DonneesCourbeSiglent(const QByteArray& reponse);

// The curve of `donnees` (one signed byte a sample): valeur[i] = code x
// VDIV / 25 - OFST, valeurT[i] = TRDL - TDIV x 14 / 2 + i x pas / SARA.
// Returns the count of samples; Erreur before writing anything when there
// are more than TailleVecteur.
int ConvertitCourbeSiglent(const QByteArray& donnees, const TPreambuleSiglent& p, int pas,
                           VecteurOsc& valeur, VecteurOsc& valeurT);

// A reply to C<n>:PAVA? <item>: "C1:PAVA FREQ,1.000000E+03Hz", or without
// header "FREQ,1.000000E+03". `valeur` is empty when the scope cannot
// measure ("****") or gives its "no value" (|x| > 1e37). Erreur when the
// reply is not of that form.
struct TMesureSiglent {
    QString item;
    std::optional<double> valeur;
};
TMesureSiglent LitMesureSiglent(const QString& reponse);

// The guide's PARAMETER_VALUE item of a catalogue type ("FREQ", "PKPK").
QString ItemSiglent(TTypeMesure type);
