#pragma once
// The settings series of an oscilloscope's knobs, shared by the simulated
// scope (which rounds what it is sent to its own settings) and the Bode
// sweep (which chooses settings the scope has): volts per division of the
// 1-2-5 series from 2 mV to 50 V, seconds per division of the 1-2.5-5
// series from 5 ns to 50 s.

#include <vector>

// All the settings of the series, increasing.
std::vector<double> SerieVoltsParDivision();
std::vector<double> SerieSecondesParDivision();

// The setting of the series nearest to x in ratio (x > 0).
double VoltsParDivisionProche(double x);
double SecondesParDivisionProche(double x);

// How far the vertical position (or offset) can move the middle of the
// screen from 0 V at `voltsDiv` with a x1 probe, in volts: +-2 V up to
// 200 mV/div, +-50 V up to 5 V/div, +-500 V above (the TDS 1000/2000
// datasheet's "position range"; the other families' ranges are as wide or
// wider over the same settings, the Siglent's excepted).
double DecalageMaxiTDS(double voltsDiv);
