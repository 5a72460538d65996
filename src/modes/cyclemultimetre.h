#pragma once
// The multimeter without its window: the measurement cycle (scale queries,
// one immediate measurement per displayed channel, range growth and the
// floor of the abscissa), the order of the channels, the captions of their
// panels and the mode's settings. The window shows what these give; the
// command line records series with them.

#include "scope/famillescope.h"
#include "data/voies.h"

#include <QString>

#include <array>

class TFichierIni;
class Tgraphe;
class TSessionInstrument;

// Most points a series holds.
inline constexpr int PointsMaxiMultimetre = 5000;

// What one cycle leaves for the window.
struct TCycleMultimetre {
    // The label of channels 0 .. DerniereVoie: "Ve=1,23 V", "f=erreur",
    // "Base de temps trop lente".
    std::array<QString, NbreVoies> etiquettes;
    // Channels whose range grew (their caption is to be rebuilt).
    std::array<bool, NbreVoies> plageChangee{};
    bool UnePlageChangee() const { return plageChangee[0] || plageChangee[1] || plageChangee[2]; }
};

// "MEASU:IMM:SOU CH1; TYP FREQ; VAL?" for the channel's source and type.
QString RequeteMesure(const TvoieTDS& v);

// What the scope is asked for the channel: its command text (sent as it is
// to a TDS) and its type, from the "Type" key or else from the command.
TMesureDemandee MesureDemandee(const TvoieTDS& v);

// Reads the scales (HOR:SCA?, CH1:SCA?, CH2:SCA?) into dureeEcran,
// resolutionTemps and resolutionTension.
void LitEchelles(TSessionInstrument& session);

// Measures channel `i` of `g` into its valeurCourante and
// incertitudeCourante; gives the label text.
QString MesureVoie(TSessionInstrument& session, Tgraphe& g, indiceVoie i);

// Grows the range of channel `i` around its current value (and raises the
// abscissa's floor); true when it changed.
bool CroissancePlage(Tgraphe& g, indiceVoie i);

// One whole cycle on channels 0 .. DerniereVoie.
TCycleMultimetre Mesure(TSessionInstrument& session, Tgraphe& g);

// The caption of channel `i`'s panel. `croissance`: as rebuilt after a
// range growth (" +" before the maximum of a positive ordinate, " " else).
QString TitreVoie(const Tgraphe& g, indiceVoie i, bool croissance);

// Puts an active second ordinate before an inactive first one and counts
// the active ordinates into DerniereVoie; when the count changes, the
// series is emptied. True when the count changed.
bool OrdonneVoies(Tgraphe& g);

// The channels' settings in the sections Voie0..Voie2, with their
// corrections, and the abscissa's logarithmic flag.
void LitConfigMultimetre(const TFichierIni& ini, Tgraphe& g);
void EcritConfigMultimetre(TFichierIni& ini, const Tgraphe& g);
