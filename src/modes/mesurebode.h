#pragma once
// One point of a Bode diagram, without window: both curves read from the
// scope, the period found on the reference channel, gain and phase worked
// out into the graph's current values. The Bode window records the point
// it gives; the sweep of the command line records it the same way.

#include "analysis/gainphase.h"
#include "analysis/resultatsbode.h"
#include "modes/balayage.h"
#include "scope/famillescope.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class TSessionInstrument;
class TJournal;
class Tgraphe;
class TTvc;
class TLiaisonGenerateur;

// The buffers of a reading: 0 the sample times, 1 CH1, 2 CH2.
using TVoiesBode = std::array<std::unique_ptr<bode::TvoieOsc>, NbreVoies>;
TVoiesBode NouvellesVoiesBode();

enum class TPointBode {
    Mesure,        // gain and phase in the graph's current values
    VoiesEteintes, // "Deux voies actives nécessaires…" was shown
    Refuse,        // the analysis refused the curves (its message was shown)
    FrequenceEcartee // the frequency measured is off the one commanded (shown)
};

// Reads both curves (CH2 is not asked when CH1 is off) and analyses them
// with `voieRef` (1 or 2) as the reference into `VoieOsc`, the samples per
// curve, their interval and the samples per period; `gammeModifiee` tells
// a range that grew. `statut` receives the texts of the reading. A failed transfer
// is thrown.
// With `options.dejaLues` the curves in `VoieOsc` are those of the last
// acquisition and are not read again. With `options.frequence` (the
// frequency asked of a generator by a sweep, Hz) the point is measured at
// that frequency instead of the period found: the frequency of the
// reference's rising crossings (with a dead band) only checks that the
// generator followed, a point more than 2 % off being refused with both
// values (FrequenceEcartee, the measured one in Graphe.voie[0]'s current
// value); gain and phase are those of both curves' components at the
// frequency commanded, fitted over the whole periods on the screen
// (bode::calculGainPhaseA), and the frequency recorded is the one
// commanded. NbrePointsPeriode is then left as it was.
struct TOptionsPointBode {
    bool dejaLues = false;
    double frequence = 0;
};
TPointBode MesurePointBode(TSessionInstrument& session, TJournal& journal, TVoiesBode& VoieOsc,
                           int& NbrePointsOsc, double& incX, int& NbrePointsPeriode,
                           Tgraphe& graphe, int voieRef, bool& gammeModifiee,
                           const std::function<void(const QString&)>& statut = {},
                           const TOptionsPointBode& options = {});

// The message of a sweep's point whose reference channel `voie` (1 or 2)
// shows fewer than two rising crossings: the frequency `f` commanded
// cannot be checked.
QString MessageFrequenceIntrouvable(int voie, double f);

// The message of a measured frequency `mesuree` too far from `attendue`;
// empty when within 2 % (exactly 2 % is within).
QString EcartFrequence(double mesuree, double attendue);

// Appends the graph's current values as the next point (no uncertainty);
// a channel past DerniereVoie (the phase not measured) gets NaN there, a
// missing value.
void EnregistrePointBode(Tgraphe& graphe);

// What the recorded points of a Bode graph tell (cut-offs, resonance,
// slopes, margins); the margins only from the points that have a phase,
// none while the phase is not measured.
bode::TResultats ResultatsBode(const Tgraphe& graphe);
// Those results on one line for a file's page comment (decimal point).
QString CommentaireResultats(const Tgraphe& graphe);

// The phases of `graphe` (recorded and current) brought to degrees
// (`degre`) or to radians from the other unit.
void ConvertitPhases(Tgraphe& graphe, bool degre);

// The channels of a Bode graph as a new window has them: f (Hz, log axis
// 100 .. 10 kHz), the gain G on a decibel axis (0.1 .. 10), the phase in
// degrees or radians (AngleDegre), all three active, ordinate axes drawn.
void InitGrapheBode(Tgraphe& graphe);

// A query of the sweep to the scope through the session (logged); a
// failure is thrown.
QString RequeteBalayage(TSessionInstrument& session, const QString& requete);
// The preambles a sweep keeps between its reads, [1] and [2] for the
// modes' channels (TFamilleScope::LitVoieBalayage).
using TPreambulesBalayage = std::array<TPreambuleBalayage, 3>;

// Reads channel `voie` of the last acquisition into `voies` as the sweep
// reads it (the family's binary curve, the preamble kept in `*preambule`
// when given, else asked): the extremes of its samples and the
// sensitivity the scope reports with the curve. A failure is thrown.
TTrace TraceBalayage(TSessionInstrument& session, TVoiesBode& voies, int voie,
                     int& nbrePointsOsc, double& incX, TPreambuleBalayage* preambule = nullptr);

// Both curves of a further acquisition read as the sweep reads them and
// averaged into `voies`, which holds the average of `k` - 1 (k >= 2). A
// curve of another length is an error.
void CumuleCourbes(TSessionInstrument& session, TVoiesBode& voies, int k, int nbrePointsOsc,
                   TPreambulesBalayage* preambules = nullptr);

// The instrument side of a sweep, the same for the window and the command
// line: the generator's frequency, the scope's settings (logged in
// `journal`) and queries, both curves read into `voies` with their
// length and interval (each channel's preamble asked again only after a
// setting other than the start of an acquisition), the average, the
// channels' check and the series' limit of `graphe`. The caller adds the recording, the waits, the stop
// and the progress.
TActionsBalayage ActionsInstruments(TTvc& tvc, TSessionInstrument& session, TJournal& journal,
                                    TLiaisonGenerateur& generateur, TVoiesBode& voies,
                                    int& nbrePointsOsc, double& incX, const Tgraphe& graphe);

// The automatic sweep without window: the generator `generateur` (opened
// and its output prepared) set at each frequency, the scope `tvc` of
// `session` adjusted, each point measured with CH1 as the reference and
// appended to `graphe` (set up by InitGrapheBode). `arret` ends the run
// at once after the exchange or the wait in course (its waits end on it
// too); `apresPoint` runs after each point appended (the file written as
// the run goes).
TResultatBalayage BalayageBode(TTvc& tvc, TSessionInstrument& session, TJournal& journal,
                               TLiaisonGenerateur& generateur, const TParametresBalayage& p,
                               Tgraphe& graphe,
                               const std::function<bool()>& arret = {},
                               const std::function<void()>& apresPoint = {});
