#include "data/voies.h"

#include "data/nombres.h"
#include "data/tr.h"

#include <cmath>
#include <limits>

double dureeEcran = 0;
double resolutionTemps = 0;
double resolutionTension[3] = {0, 0, 0};

const TvoieRecord VoieDefaut[NbreVoies] = {
    {100, 10000, "f", "FREQ", "Hz", "Fréquence", true, true, ciFreq, 1},
    {0, 5, "Ve", "CRMS", "V", "Tension efficace", true, true, ciTensionEff, 1},
    {0, 5, "Vs", "CRMS", "V", "Tension efficace", true, true, ciTensionEff, 2},
};

const quint32 CouleurDefaut[NbreVoies] = {0, 255, 32768};

QColor CouleurVersQColor(quint32 couleur) {
    return QColor(int(couleur & 0xFF), int((couleur >> 8) & 0xFF), int((couleur >> 16) & 0xFF));
}

TCalculIncertitude CalculIncertitudeDepuis(int valeur, TCalculIncertitude defaut) {
    return (valeur >= ciNone && valeur <= ciTensionEff) ? static_cast<TCalculIncertitude>(valeur)
                                                        : defaut;
}

double ResolutionTension(int voie) {
    return (voie == 1 || voie == 2) ? resolutionTension[voie] : 0;
}

void TvoieTDS::Affecte(const TvoieRecord& r) {
    mini = r.mini;
    maxi = r.maxi;
    Nom = QString::fromUtf8(r.Nom);
    Command = QString::fromUtf8(r.Command);
    TypeMesure.clear();
    Unite = QString::fromUtf8(r.Unite);
    Signif = QString::fromUtf8(r.Signif);
    Active = r.Active;
    Positive = r.Positive;
    CalculIncertitude = r.CalculIncertitude;
    NumVoie = r.NumVoie;
}

bool ArrondiEntier(double v, int& resultat) {
    if (!std::isfinite(v)) return false;
    const double r = std::nearbyint(v); // default rounding mode: half to even
    if (r < static_cast<double>(std::numeric_limits<int>::min()) ||
        r > static_cast<double>(std::numeric_limits<int>::max()))
        return false;
    resultat = static_cast<int>(r);
    return true;
}

int Tvoie::GrandeurToEcran(double x) const {
    double g = x;
    if (AxeLog) {
        if (!(g > 0)) return 0;
        g = std::log10(g);
    }
    if (AxedB) {
        if (!(g > 0)) return 0;
        g = 20 * std::log10(g);
    }
    int r = 0;
    return ArrondiEntier(a * g + b, r) ? r : 0;
}

void Tvoie::SetIncertitude() {
    incertitudeCourante = 0;
    if (std::isnan(valeurCourante)) return;
    switch (CalculIncertitude) {
    case ciNone:
        break;
    case ciFreq:
        incertitudeCourante = valeurCourante * valeurCourante * resolutionTemps;
        break;
    case ciTemps:
        incertitudeCourante = resolutionTemps;
        break;
    case ciTension:
        incertitudeCourante = ResolutionTension(NumVoie);
        break;
    case ciTensionEff:
        incertitudeCourante = ResolutionTension(NumVoie) / 4;
        break;
    }
}

bool UniteSansPrefixe(const QString& unite) {
    return unite == QStringLiteral("°") || unite == QStringLiteral("rad") ||
           unite == QStringLiteral("dB");
}

QString Tvoie::StrValeur(double nombre) const {
    return FormatPrefixeChiffres(Unite, nombre, 4, !UniteSansPrefixe(Unite));
}

QString Tvoie::AffVoltmetre() const {
    if (AxedB) {
        if (valeurCourante <= 0)
            throw EMathError(Ondaxis::tr("Opération en virgule flottante incorrecte"));
        // Decibels are a logarithm: never with a prefix ("-0.2717 dB").
        return Nom + QChar('=') +
               FormatPrefixeChiffres(Unite, 20 * std::log10(valeurCourante), 4, false) +
               QStringLiteral("dB");
    }
    return Nom + QChar('=') + StrValeur(valeurCourante);
}

int TvoieOsc::GrandeurToEcran(int i) const {
    if (i < 0 || i > IndiceMax) return 0;
    int r = 0;
    return ArrondiEntier(a * valeur[i] + b, r) ? r : 0;
}
