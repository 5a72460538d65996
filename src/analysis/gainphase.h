#pragma once
// Gain and phase of two curves sampled at the same instants, for one point
// of a Bode diagram. The Bode window reads both curves, then calls
// litFrequence (period on the reference curve, frequency, frequency axis)
// and, when it succeeds, calculGainPhase (mean and RMS over one period,
// gain, phase, gain axis). The results go into the current values of the
// graph's channels: slot 0 frequency (Hz), slot 1 gain (plain ratio),
// slot 2 phase (degrees or radians after AngleDegre).
//
// Sums and statistics are kept in long double (64-bit mantissa); the values
// written to the channels are doubles.

#include "data/voies.h"

class TJournal;
class Tgraphe;

namespace bode {

// A sample buffer with its statistics. Not the waveform channel of the
// oscilloscope window: this one only holds samples and their mean and RMS.
class TvoieOsc {
public:
    VecteurOsc Valeur;         // samples, volts (seconds for the time buffer)
    long double valeurEff = 0; // RMS of the AC part over the last Calcul span
    long double valeurDC = 0;  // mean over the last Calcul span

    // Mean and standard deviation of samples 0 .. Nbre - 1. A span whose
    // samples are all equal has exactly its sample value as mean and an
    // RMS of exactly 0, whatever the rounding of the sums.
    // Throws Erreur when Nbre is not within 1 .. 5001.
    void Calcul(int Nbre);
};

// What the crossing search finds on a curve: its mean over the N samples,
// the first sample at or beyond the mean (debut) and the first sample of
// the next crossing in the same direction (fin); fin - debut is one period
// in samples. fin is N when the curve has no such crossing.
struct TCroisements {
    long double moyenne = 0;
    int debut = 0;
    int fin = 0;
    int periode() const { return fin - debut; }
};

// The crossings of samples 0 .. N - 1 of V with their mean, taken exactly at
// the mean without a dead band. N must be within 1 .. 5001.
TCroisements Croisements(const VecteurOsc& V, int N);

// The period search on the reference curve: stores the curve's mean in
// reference.valeurDC and the period in NbrePointsPeriode, writes the four
// lines "Bode : NScreen=", "debut=", "fin=", "NPeriode=" to the journal,
// then checks that the record holds enough of the signal (the limits are
// tighter when Graphe.voie[2] is active, the phase being measured). A
// refusal is shown with Informe and gives false. On success the frequency
// 1 / P / incX goes to Graphe.voie[0].valeurCourante.
// Throws EMathError when the frequency cannot be computed (no sample,
// a zero or non-finite sample interval), EFileError when the journal cannot
// be written.
bool CherchePeriode(int NbrePointsOsc, TvoieOsc& reference, double incX, Tgraphe& Graphe,
                    int& NbrePointsPeriode, TJournal& journal);

// Writes "Bode : litFrequence" to the journal, runs CherchePeriode and
// widens Graphe.voie[0] to take in the frequency, by whole steps of its
// decade (gammeModifiee becomes true when mini or maxi changed; it is never
// set back to false here). False when the search refused the curve (its
// message was shown) and, silently, on an arithmetic failure.
bool litFrequence(int NbrePointsOsc, TvoieOsc& reference, double incX, Tgraphe& Graphe,
                  int& NbrePointsPeriode, bool& gammeModifiee, TJournal& journal);

// Over samples 0 .. P - 1 (P = NbrePointsPeriode from litFrequence, which
// guarantees P + P div 4 < N): mean and RMS of both curves, then, when the
// phase is measured (Graphe.voie[2].Active), the phase of the non-reference
// curve minus that of the reference from two correlation sums, one with a
// quarter-period shift, into Graphe.voie[2].valeurCourante; then the gain
// RMS(other) / RMS(reference) into Graphe.voie[1].valeurCourante (NaN when
// the reference RMS is zero) and the widening of Graphe.voie[1].
// voieRef is the reference channel, 1 (voie1) or 2 (voie2).
// When both correlation sums are zero the phase is undefined: the error is
// shown in the error box, nothing is written to the graph and the result is
// false (the point must not be recorded). So too, with MessageGainNul, for
// a gain of 0 (the other curve flat) on a decibel axis. True otherwise.
// Throws Erreur when voieRef is not 1 or 2 or P is not within 1 .. 5001.
bool calculGainPhase(int NbrePointsPeriode, TvoieOsc& voie1, TvoieOsc& voie2, int voieRef,
                     Tgraphe& Graphe, bool& gammeModifiee);

// Widens v.mini / v.maxi by whole steps of the decade of x so that the range
// takes in x: d = 10^floor(log10 |x|), maxi = d (trunc(|x| / d) + 1) when
// maxi < x, mini = d trunc(|x| / d) when mini > x. Sets modifie on a change.
// False, with nothing changed, when x is zero or not a finite number.
bool ElargitGamme(Tvoie& v, double x, bool& modifie);

// The error text shown for a gain of 0 on a decibel axis: channel
// `voiePlate` (1 or 2) is constant over the period.
QString MessageGainNul(int voiePlate);

// The error text shown when both correlation sums are zero. `voiePlate` is
// the channel (1 or 2) found constant over the period, 0 when neither is.
QString MessagePhaseIndefinie(int voiePlate);

} // namespace bode
