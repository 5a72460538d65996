#pragma once
// The automatic Bode sweep without its window: the frequencies of a run,
// the scope's time base and sensitivity for each one, and the run itself,
// which sets the generator and the scope, then records each point through
// the Bode mode's own reading and analysis (given as `enregistre`).

#include "data/voies.h"

#include <QString>

#include <functional>
#include <vector>

// What the user asks of a run.
struct TParametresBalayage {
    double de = 100;      // Hz
    double a = 10000;     // Hz
    int parDecade = 10;   // points per decade, log spacing
    double amplitude = 1; // V, peak
    int attenteMs = 200;  // settling after each change of frequency
};

// Bounds of the parameters, with the texts of their errors.
inline constexpr int ParDecadeMaxi = 100;
inline constexpr int PointsBalayageMaxi = 5000;
// Empty when the parameters can run; otherwise the reason, in French.
QString VerifieParametres(const TParametresBalayage& p);

// The frequencies from `de` to `a`, `parDecade` per decade from `de`, and
// `a` itself when the last step does not fall on it.
std::vector<double> FrequencesBalayage(double de, double a, int parDecade);

// Seconds per division of the 1-2.5-5 series (5 ns .. 50 s) nearest to
// five periods of `f` on the ten divisions: the period search of the Bode
// mode then finds 3 to 8 periods, enough for the phase and not too many.
double BaseDeTempsPour(double f);

// The smallest volts per division of the 1-2-5 series (2 mV .. 50 V) that
// keeps a peak of `crete` volts within four divisions.
double VoltsParDivisionPour(double crete);
// The next larger setting (a clipped curve), at most 50 V.
double VoltsParDivisionSuivant(double voltsDiv);

// Whether a curve of `n` samples read at `voltsDiv` reaches the top or
// the bottom of the screen (five divisions from the middle).
bool CourbeEcretee(const VecteurOsc& v, int n, double voltsDiv);
// Largest magnitude of the first `n` samples.
double Crete(const VecteurOsc& v, int n);
