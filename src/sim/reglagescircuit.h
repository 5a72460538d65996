#pragma once
// The circuit between CH1 and CH2 of the simulated oscilloscope by name, as
// tds-sim's options and section [Simulateur] of the settings file give it:
//   [Simulateur]
//   Circuit=passe-bande      passe-bas, passe-haut, direct, passe-bande, echelle-rc
//   Coupure=1000             Hz: RC cut-off, 1 / (2 pi R C) of each ladder
//                            section, or the band-pass's resonance frequency
//   Qualite=5                quality factor of the band-pass (0.01 to 1000)
//   Bruit=0.01               V: standard deviation of the noise on both channels
//   TempsReel=1              the scope at its own speed (acquisitions, replies)
//   Latence=3                ms: each reply, in real time
//   Debit=20000              bytes per second of a reply, in real time

#include "sim/modelesignal.h"

#include <QString>

#include <optional>

class TFichierIni;
class TOscilloSimule;

// The circuit of a name, in any case; std::nullopt for an unknown name.
std::optional<TCircuit> CircuitNomme(const QString& nom);

// Sets the simulator's circuit, cut-off, quality factor, noise and real
// time from section [Simulateur]. A missing key, an unknown circuit or a value out of range
// leaves that setting as it was.
void LitReglagesCircuit(const TFichierIni& ini, TOscilloSimule& sim);
