#pragma once
// Signal model of the simulated oscilloscope: a generator on CH1 and, on
// CH2, the same signal through a first-order RC circuit, both computed
// exactly in steady state.
//
// Time origin: t = 0 is the instant the generator's output rises through
// its offset (the point a rising-edge trigger at the signal's middle picks).
// Sine: offset + amplitude sin(2 pi f t). Square: offset + amplitude during
// the first half-period, offset - amplitude during the second. Triangle:
// rises from the offset to offset + amplitude over the first quarter period,
// falls to offset - amplitude at three quarters, and back.

#include <complex>
#include <vector>

enum TFormeOnde { foSinus, foCarre, foTriangle };

// The circuit between CH1 and CH2: an RC low-pass (output across C), an RC
// high-pass (output across R), or a plain wire.
enum TCircuit { crPasseBas, crPasseHaut, crDirect };

struct TGenerateur {
    TFormeOnde forme = foSinus;
    double frequence = 1000.0; // Hz, > 0
    double amplitude = 2.0;    // peak volts, >= 0
    double decalage = 0.0;     // volts
};

class TModeleSignal {
public:
    TGenerateur generateur;
    TCircuit circuit = crPasseBas;
    double coupure = 1000.0; // Hz, > 0: 1 / (2 pi R C)

    // Value in volts of channel `voie` (1: generator, 2: circuit output)
    // at time t in seconds.
    double Valeur(int voie, double t) const;

    // Transfer function of the circuit at frequency f: its modulus is the
    // gain of CH2 over CH1 for a sine (and for the fundamental of the other
    // shapes), its argument the phase of CH2 minus CH1 in radians.
    std::complex<double> Transmittance(double f) const;

private:
    double Generateur(double t) const;
    double PasseBas(double t) const; // the low-pass output, any shape
};
