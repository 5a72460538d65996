#pragma once
// Signal model of the simulated oscilloscope: a generator on CH1 and, on
// CH2, the same signal through a linear circuit (first-order RC, series RLC
// band-pass or three-stage RC ladder), both computed exactly in steady state.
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
// high-pass (output across R), a plain wire, a series RLC band-pass (output
// across R), or a low-pass ladder of three identical RC sections, each
// loading the one before it (output across the last C).
enum TCircuit { crPasseBas, crPasseHaut, crDirect, crPasseBande, crEchelleRC };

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
    // Hz, > 0: 1 / (2 pi R C) for the RC circuits (the ladder's sections
    // included), the resonance frequency 1 / (2 pi sqrt(L C)) for the
    // band-pass.
    double coupure = 1000.0;
    // Quality factor of the band-pass, > 0: sqrt(L / C) / R. Its -3 dB
    // bandwidth is coupure / qualite.
    double qualite = 1.0;
    // A DC level on the circuit's output alone, volts (a biased stage).
    double decalageSortie = 0.0;

    // The DC level of channel `voie` (1: the generator's offset, 2: what the
    // circuit passes of it, plus decalageSortie).
    double Continu(int voie) const;

    // Value in volts of channel `voie` (1: generator, 2: circuit output)
    // at time t in seconds.
    double Valeur(int voie, double t) const;

    // Transfer function of the circuit at frequency f: its modulus is the
    // gain of CH2 over CH1 for a sine (and for the fundamental of the other
    // shapes), its argument the phase of CH2 minus CH1 in radians.
    std::complex<double> Transmittance(double f) const;

private:
    double Generateur(double t) const;
    double Sortie(double t) const;   // the circuit's output, without decalageSortie
    double PasseBas(double t) const; // the low-pass output, any shape
    double Etages(double t) const;   // the band-pass or ladder output, any shape

    // One straight piece of the input over one period: a + b (t - debut).
    struct Piece {
        double debut;
        double duree;
        double a;
        double b;
    };
    // The band-pass and the ladder as x' = A x + B u, the output being the
    // state x[sortie] (omega = 2 pi coupure):
    //   band-pass, x = (voltage across R, voltage across C), output x0:
    //     x0' = omega / Q (u - x0 - x1),  x1' = omega Q x0;
    //   ladder, x = the three capacitor voltages from the input side, output x2:
    //     x0' = omega (u - 2 x0 + x1),  x1' = omega (x0 - 2 x1 + x2),
    //     x2' = omega (x1 - x2).
    struct Systeme {
        int ordre = 0;
        int sortie = 0;
        double A[3][3] = {};
        double B[3] = {};
        double lenteur = 0; // slowest decay rate of the free response, 1/s
    };
    // What the output depends on besides t, worked out once for the settings
    // it was made from: the circuit's gain and phase at the generator's
    // frequency, and for the square and the triangle the pieces of the input
    // with the periodic output (the periodic state, for the band-pass and the
    // ladder) at the start of each.
    struct Etat {
        bool valide = false;
        TFormeOnde forme = foSinus;
        TCircuit circuit = crPasseBas;
        double frequence = 0, amplitude = 0, decalage = 0, coupure = 0, qualite = 0;
        double gain = 0, phase = 0, gainContinu = 0;
        double tau = 0, periode = 0;
        int nbPieces = 0;
        Piece pieces[3] = {};
        double depart[3] = {};
        Systeme systeme;
        double etatDepart[3][3] = {}; // [piece][state]
    };
    const Etat& etat() const;
    mutable Etat etat_;
};
