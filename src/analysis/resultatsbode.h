#pragma once
// What a Bode diagram's recorded points tell about the circuit, without
// windows: the -3 dB cut-off frequencies and the bandwidth, a resonance's
// peak and quality factor, the slopes at both ends, the gain and phase
// margins. Each result is given only where the points support it.
//
// The points may come in any order; they are taken by increasing frequency.
// A point whose frequency is not a positive finite number, whose gain is not
// within 1E-100 .. 1E100 or whose phase is not finite is left out; points of
// the same frequency count as one, their mean. The phase is made continuous from the lowest
// frequency up (a step of more than 180 degrees between neighbours is a wrap).
//
// Between points every curve is read against log10 of the frequency, through
// the cubic of the four nearest points (three or two at the ends):
// - cut-offs: on the power attenuation 1 / gain^2, at twice its reference
//   value (half power, the -3 dB of the usual phrase: 3.0103 dB). Between a
//   peak point and its neighbours, the curve through those three points,
//   whose lowest value gives the peak, is used instead: when the slopes of
//   the ends are those of a second-order section, the attenuation of such a
//   section (exact for a second-order low-pass, band-pass or high-pass
//   however far apart the points are), otherwise the parabola in log f;
// - margins: the gain in dB and the phase in degrees, which are nearly
//   straight in the roll-off.
// A point that lies on a level within rounding (1E-9 relative, or 1E-9 dB or
// degrees) reaches it.

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace bode {

struct TPoint {
    double frequence = 0; // Hz
    double gain = 0;      // output over input, plain ratio
    double phase = 0;     // output minus input, degrees or radians
};

struct TResultats {
    // Pass-band gain, the reference of the cut-offs (plain ratio): the flat
    // level at the low end for a low-pass (the low end is flat, within
    // PentePlateau, and the high end is not), at the high end for a
    // high-pass, and otherwise the highest gain, read at the peak. Given
    // from two points on, and only when the points saw a pass band: an end
    // is flat (its slope through PointsPente points, or through its last
    // two, is within PentePlateau), or the highest gain lies between the
    // ends. Otherwise (a sweep on a skirt only) it is absent, and so are the
    // cut-offs and the bandwidth.
    std::optional<double> gainReference;
    // Frequencies (Hz) where the gain, going from the reference towards the
    // low or the high end, falls to the reference / sqrt(2); absent when it
    // never does within the points, or without a reference.
    std::optional<double> coupureBasse;
    std::optional<double> coupureHaute;
    // Hz: coupureHaute - coupureBasse, or coupureHaute alone for a low-pass
    // (flat low end, no low cut-off).
    std::optional<double> bandePassante;
    // A peak between the ends from which the gain falls by 3 dB on both
    // sides: its frequency (Hz), its gain (plain ratio) and its quality
    // factor, frequency / width at 3 dB below the peak.
    std::optional<double> frequenceResonance;
    std::optional<double> gainResonance;
    std::optional<double> facteurQualite;
    // dB per decade, least-squares line through the first or the last
    // PointsPente points (all of them when fewer); from two points on.
    std::optional<double> penteBasse;
    std::optional<double> penteHaute;
    // Gain margin (dB): minus the gain in dB where the phase first falls
    // through -180 degrees, and that frequency (Hz).
    std::optional<double> margeGain;
    std::optional<double> frequenceMargeGain;
    // Phase margin (degrees, in (-180, 180]): 180 + the phase where the gain
    // first falls through 1 (0 dB), and that frequency (Hz).
    std::optional<double> margePhase;
    std::optional<double> frequenceMargePhase;
};

// Points at each end that give its slope.
inline constexpr int PointsPente = 3;
// dB per decade: an end whose slope is within this (either sign) is flat.
inline constexpr double PentePlateau = 3.0;
// dB per decade: ends whose slopes are within this of 0 and -40, +20 and
// -20, or +40 and 0 have a peak read as that of a second-order section.
inline constexpr double EcartOrdre2 = 5.0;
// dB: a phase margin is read only after the gain stood above this (a
// passive pass-band at 0 dB crosses unity by its noise alone).
inline constexpr double GainNetteMentAuDessus = 0.5;

// The results of the points; `phaseEnDegres` tells the unit of their phase.
TResultats Resultats(const std::vector<TPoint>& points, bool phaseEnDegres);

// The results present, one line each, "<nom> : <valeur> <unité>", in this
// order: pass-band gain (dB), low and high cut-off, bandwidth, resonance
// frequency, gain at resonance (dB), quality factor (no unit), slopes
// (dB/décade), gain margin (dB) and its frequency, phase margin (°) and its
// frequency. Frequencies with an SI prefix and 4 significant digits
// ("1,592 kHz"), dB and degrees to the hundredth, the quality factor with 4
// significant digits; trailing zeros are dropped ("1 kHz").
//
// The lines are French in a file, whatever the interface's language: the
// .KV3 page comment is data, the same bytes in both languages
// (NomsResultats::Fichier). Shown to the user, in the window or on the
// command line's error output, their names and units are in the
// interface's language (NomsResultats::Interface); the numbers are the
// same bytes either way.
enum class NomsResultats { Fichier, Interface };
// The locale's separator (SeparateurDecimal), the interface's names: the
// window's lines.
QStringList LignesResultats(const TResultats& resultats);
// The separator given (a point for the files and the command line).
QStringList LignesResultats(const TResultats& resultats, QChar separateur,
                            NomsResultats noms = NomsResultats::Fichier);

} // namespace bode
