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
