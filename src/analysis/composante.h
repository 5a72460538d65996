#pragma once
// Gain and phase at a known frequency, for the points of an automatic
// sweep: the generator was told the frequency, so each curve's component
// at that frequency is fitted by least squares (a DC level, a cosine and
// a sine of that frequency) over the whole periods on the screen. A DC
// level does not bias it (it is one of the fitted terms), the harmonics
// of a distorted curve are orthogonal to it over whole periods, and white
// noise only adds a spread that falls as the square root of the samples.
// The frequency itself is checked on the reference curve by its rising
// crossings with a dead band, which noise cannot multiply.
//
// Sample i is taken at t = i x incX (the time axis of every family).

#include "data/voies.h"

#include <complex>
#include <optional>

class Tgraphe;

namespace bode {

class TvoieOsc;

// A curve's component at frequency f: x(t) ~ continu + Re(phaseur e^{j 2 pi f t}).
struct TComposante {
    std::complex<double> phaseur; // peak volts; its argument the phase at t = 0
    double continu = 0;           // volts
    int periodes = 0;             // whole periods fitted
    int echantillons = 0;         // samples fitted: 0 .. echantillons - 1
    double Amplitude() const { return std::abs(phaseur); }
};

// Fewest samples per period the fit takes (at two the sine term vanishes
// at every sample).
inline constexpr double EchantillonsParPeriodeMini = 4;

// The component at `f` Hz of samples 0 .. N - 1 of `v`, fitted over the
// whole periods they hold (the first round(k / (f incX)) samples, k whole
// periods). std::nullopt when N is not within 1 .. 5001, when f or incX is
// not positive and finite, when the samples hold less than one whole
// period, or fewer than EchantillonsParPeriodeMini samples a period.
std::optional<TComposante> ComposanteA(const VecteurOsc& v, int N, double incX, double f);

// The frequency of samples 0 .. N - 1 of `v` from its rising crossings:
// a crossing counts once the curve has gone from below its mean minus a
// dead band to above its mean plus the dead band (half the amplitude of a
// sine of the same RMS), so that noise on the curve cannot add crossings;
// its instant is where the curve passes its mean, interpolated between
// two samples. The frequency is the number of periods between the first
// and the last crossing over their interval. std::nullopt with fewer than
// two crossings, a flat curve, or N not within 1 .. 5001.
std::optional<double> FrequenceParCroisements(const VecteurOsc& v, int N, double incX);

// What the gain and phase at a known frequency found (for the log).
struct TMesureAFrequence {
    int periodes = 0;
    int echantillons = 0;
};

// Gain and phase of the curves `voie1` and `voie2` (N samples each, every
// incX s) at `f` Hz into the graph's current values, as calculGainPhase
// writes them: the gain |other| / |reference| into Graphe.voie[1] (and
// its widening), the phase of the other curve minus the reference's into
// Graphe.voie[2] when the phase is measured (in (-180, 180] degrees, or
// radians after AngleDegre).
// The curves' DC level and RMS of their component go to valeurDC and
// valeurEff. Refused (false) with a message shown by Informe when the
// record does not allow the fit (less than a period, too few samples a
// period); with the error box as calculGainPhase for a flat reference
// (phase undefined) or a flat output on a decibel axis (gain of zero).
// Throws Erreur when voieRef is not 1 or 2.
bool calculGainPhaseA(double f, int N, double incX, TvoieOsc& voie1, TvoieOsc& voie2,
                      int voieRef, Tgraphe& Graphe, bool& gammeModifiee,
                      TMesureAFrequence* mesure = nullptr);

// The message of a record that holds less than one period of `f` Hz, or
// too few samples a period for it (the screen of another time base).
QString MessageMoinsDUnePeriode(double f);
QString MessageTropPeuDEchantillons(double f);

} // namespace bode
