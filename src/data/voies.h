#pragma once
// The channel model: a measurable quantity, a recorded point-series channel
// with its scale and uncertainty, a waveform channel, and the resolution
// globals from which uncertainties are computed.

#include "data/erreurs.h"

#include <QColor>
#include <QString>

#include <array>

class QLabel;
class QGroupBox;

using indiceVoie = int;    // 0..2: 0 abscissa or time, 1 and 2 ordinates (CH1, CH2)
using indiceVecteur = int; // 0..5000

inline constexpr int NbreVoies = 3;
inline constexpr int TailleVecteur = 5001; // entries 0..5000
inline constexpr int IndiceMax = TailleVecteur - 1;

// 5001 reals, indexed 0..5000. Every index is checked: an index outside the
// range throws instead of reading or writing past the end.
class TVecteur {
public:
    double& operator[](int i) { return d_[verifie(i)]; }
    double operator[](int i) const { return d_[verifie(i)]; }
    static constexpr int size() { return TailleVecteur; }
    double* data() { return d_.data(); }
    const double* data() const { return d_.data(); }
    void fill(double v) { d_.fill(v); }

private:
    static size_t verifie(int i) {
        if (i < 0 || i > IndiceMax)
            throw Erreur(QStringLiteral("Indice de vecteur hors limites : %1").arg(i));
        return static_cast<size_t>(i);
    }
    std::array<double, TailleVecteur> d_{};
};

using vecteur = TVecteur;
using VecteurOsc = TVecteur;

// How the uncertainty of a channel is computed; the numeric values are the
// ones stored in the settings file.
enum TCalculIncertitude { ciNone = 0, ciFreq = 1, ciTemps = 2, ciTension = 3, ciTensionEff = 4 };
// Reads a stored mode; values outside 0..4 give `defaut`.
TCalculIncertitude CalculIncertitudeDepuis(int valeur, TCalculIncertitude defaut);

struct TvoieRecord {
    double mini;
    double maxi;
    const char* Nom;
    const char* Command;
    const char* Unite;
    const char* Signif;
    bool Active;
    bool Positive;
    TCalculIncertitude CalculIncertitude;
    int NumVoie;
};

// Colours are stored as 0x00BBGGRR.
QColor CouleurVersQColor(quint32 couleur);

extern const TvoieRecord VoieDefaut[NbreVoies];
extern const quint32 CouleurDefaut[NbreVoies];

// Description of a measurable quantity.
class TvoieTDS {
public:
    TvoieTDS() = default;
    virtual ~TvoieTDS() = default;

    double mini = 0;
    double maxi = 1;
    QString Nom;
    QString Command;
    // The measurement's type when the settings name it ("Type" key: FREQ,
    // PERI, MEAN, CMEAN, PK2PK, RMS, CRMS, MINI, MAXI, RISE, FALL, PWIDTH,
    // NWIDTH); empty: the type that `Command` names.
    QString TypeMesure;
    QString Unite;
    QString Signif;
    QString Commentaire;
    bool Active = false;
    bool Positive = true;
    TCalculIncertitude CalculIncertitude = ciNone;
    int NumVoie = 1;

    // Copies the fields of a default-table entry (the comment is left alone).
    void Affecte(const TvoieRecord& r);
};

// Units whose values never take an SI prefix: angles ("°", "rad") and
// decibels.
bool UniteSansPrefixe(const QString& unite);

// A recorded channel of point-by-point measurements.
class Tvoie : public TvoieTDS {
public:
    Tvoie() = default;

    double a = 1;
    double b = 0;
    double valeurCourante = 0;
    double valeurAff = 0;
    double incertitudeCourante = 0;
    vecteur valeur;
    vecteur incertitude;
    bool AxeLog = false;
    bool AxedB = false;
    QLabel* LabelVoie = nullptr; // owned by the window
    QGroupBox* GBvoie = nullptr; // owned by the window
    quint32 couleur = 0;

    // Screen coordinate of x: a*g+b with g = x, log10 x and/or 20 log10;
    // rounded half to even; 0 whenever a step fails.
    int GrandeurToEcran(double x) const;
    void SetIncertitude();
    // Value with SI prefix and this channel's unit, 4 significant digits;
    // angles ("°", "rad") and decibels are never scaled.
    QString StrValeur(double nombre) const;
    // "Nom=value"; a dB channel shows its value in decibels, without a
    // prefix ("G=-0.2717 dB"); throws EMathError for a dB channel whose value is <= 0.
    QString AffVoltmetre() const;
};

// One waveform channel.
class TvoieOsc {
public:
    TvoieOsc() = default;

    double mini = 0;
    double maxi = 1;
    double a = 0;
    double b = 0;
    QString Nom = QStringLiteral("V");
    QString Unite = QStringLiteral("V");
    QString Signif = QStringLiteral("tension");
    bool Active = true;
    quint32 couleur = 0;
    VecteurOsc valeur;

    // Screen coordinate of sample i; 0 on failure (also for i outside 0..5000).
    int GrandeurToEcran(int i) const;
};

// Rounds half to even into an int; false when v is not finite or out of range.
bool ArrondiEntier(double v, int& resultat);

// Instrument scale values, written by each multimeter cycle.
extern double dureeEcran;           // full screen time span, s
extern double resolutionTemps;      // dureeEcran / 1024
extern double resolutionTension[3]; // entries 1 and 2: CH1 and CH2, V
// Voltage resolution of input `voie`; 0 for an input other than 1 or 2.
double ResolutionTension(int voie);
