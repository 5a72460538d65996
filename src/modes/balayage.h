#pragma once
// The automatic Bode sweep without its window: the frequencies of a run,
// the scope's time base and sensitivity for each one, and the run itself,
// which sets the generator and the scope, then records each point through
// the Bode mode's own reading and analysis (given as `enregistre`).

#include "data/voies.h"
#include "scope/session.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// What the user asks of a run.
struct TParametresBalayage {
    double de = 100;      // Hz
    double a = 10000;     // Hz
    int parDecade = 10;   // points per decade, log spacing
    double amplitude = 1; // V, peak
    int attenteMs = 200;  // settling after each change of frequency
    int voieRef = 1;      // the channel the scope triggers on (1 or 2)
    int moyenne = 1;      // acquisitions averaged a point
};

// Bounds of the parameters, with the texts of their errors.
inline constexpr int ParDecadeMaxi = 100;
inline constexpr int PointsBalayageMaxi = 5000;
inline constexpr int MoyenneBalayageMaxi = 128;
// Empty when the parameters can run; otherwise the reason, in French.
QString VerifieParametres(const TParametresBalayage& p);

// The resources among `ressources` (the control's list) that may drive the
// signal seen by the scope `scope`: beside the simulated scope its
// generator only (SIM0::GEN::INSTR); beside any other scope, the resources
// but the scope itself and the simulated instruments (the simulated
// generator drives the simulated scope's signal, and that one only).
QStringList GenerateursPossibles(const QStringList& ressources, const QString& scope);
// The generator the sweep's dialog proposes for the scope `scope`: the last
// one used (`retenu`) unless it is a simulated one and the scope is not;
// else, among `possibles`, a socket on the same host beside a socket scope
// (tds-sim serves its generator on a second port), or else the first;
// empty when there is none.
QString GenerateurPropose(const QStringList& possibles, const QString& scope,
                          const QString& retenu);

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

// Largest magnitude of the first `n` samples.
double Crete(const VecteurOsc& v, int n);

// A channel's curve as the sweep judges it: the extremes of its samples
// (volts) and the sensitivity the scope took, as its curve reports it
// (a x10 probe, a model's limit: not always the one asked).
struct TTrace {
    double mini = 0;
    double maxi = 0;
    double voltsDiv = 0;
    // Half the swing, the peak of the signal's alternating part.
    double DemiExcursion() const { return (maxi - mini) / 2; }
    // The middle of the swing: the signal's DC level.
    double Centre() const { return (maxi + mini) / 2; }
};
// The extremes of the first `n` samples; `voltsDiv` as given.
TTrace TraceDe(const VecteurOsc& v, int n, double voltsDiv);
// Whether a trace reaches the top or the bottom of the screen, the screen
// being five divisions each side of `centre` volts.
bool TraceEcretee(const TTrace& t, double centre);

// How one point of the run ended, from the recording.
struct TIssuePoint {
    bool enregistre = false;
    // The point was refused because the frequency measured on the curves
    // was too far from the one commanded: the generator did not follow.
    bool frequenceEcartee = false;
    double frequenceMesuree = 0; // Hz, when frequenceEcartee
    TIssuePoint() = default;
    TIssuePoint(bool fait) : enregistre(fait) {} // NOLINT: a plain yes or no
};

// What a run drives: the generator, the scope's settings and queries, a
// fresh curve's peak, the Bode mode's recording of a point, the waits, the
// user's stop.
//
// The run takes every point from one completed single acquisition
// (ACQuire:STOPAfter SEQuence, ACQuire:STATE RUN, then ACQuire:STATE?
// until 0, as the TDS programmer manual gives it) triggered on the
// reference channel, so that both curves come from the same screen even
// when the scope would scan at slow time bases. The traces are brought to
// position 0 so that the screen spans five divisions each side of 0 V, the
// span the sensitivity and the clipping test count on. The scope's
// positions, trigger source and run mode are put back at the end, with
// the curves' encoding the modes read (TFamilleScope::CommandesFinBalayage:
// the sweep reads its curves in binary). The time base is sent when it
// changes only.
struct TActionsBalayage {
    // Sets the generator's frequency.
    std::function<void(double f)> frequence;
    // Sends one setting to the scope ("HOR:SCA 2.5E-4").
    std::function<void(const QString& commande)> reglage;
    // One query to the scope, its reply (an instrument error is thrown).
    // Without it the scope's settings are not read back nor restored and
    // an acquisition is taken as done at once.
    std::function<QString(const QString& requete)> requete;
    // Reads channel `voie` (1 or 2) of the last acquisition.
    std::function<TTrace(int voie)> trace;
    // Records the point from the curves just read as the "Enregistre"
    // button does; `f` is the frequency asked of the generator. Not
    // recorded when the point was refused (its message already given).
    std::function<TIssuePoint(double f)> enregistre;
    // A line for the debug log (what the run did to a channel).
    std::function<void(const QString& ligne)> note;
    // A point the run's own checks refused (logged already), with why.
    std::function<void(double f, const QString& motif)> refus;
    // Reads both curves of a further acquisition into the average of the
    // `k` taken for the point (the curves read so far hold k - 1).
    std::function<void(int k)> cumule;
    // Waits `ms` milliseconds, the window repainting.
    std::function<void(int ms)> attend;
    // The user asked to stop: the run ends at once after the exchange or
    // the wait in course, the point being measured left out.
    std::function<bool()> arret;
    // Both channels are displayed (asked once, before anything is set).
    std::function<bool()> deuxVoies;
    // The series is full: the run ends before the next point.
    std::function<bool()> plein;
    // Before each point: its index, the number of points, its frequency.
    std::function<void(int i, int n, double f)> progression;
    // The dialect of the settings and queries (the TDS when null), and the
    // scope's numbers of channels 1 and 2.
    const TFamilleScope* famille = nullptr;
    TPaireVoies paire;
};

struct TResultatBalayage {
    int enregistres = 0;   // points recorded
    int refuses = 0;       // points refused (the analysis, the checks)
    // Of those, the points whose measured frequency was off the one
    // commanded, with the last such pair (Hz).
    int refusesFrequence = 0;
    double frequenceCommandee = 0;
    double frequenceMesuree = 0;
    // The reason of the last point refused by the run's own checks (a
    // swing too small for the scope's sensitivity), empty otherwise.
    QString dernierRefus;
    bool arrete = false;   // stopped by the user
    bool plein = false;    // ended by the series' limit
    QString erreur;        // the instrument error that ended the run
    int acquisitions = 0;  // single acquisitions taken
};

// The peak expected at `f` from the peaks measured at the last points
// (frequency, peak), extrapolated on a straight line in log-log from the
// last two; the last peak when there is one point; 0 without any.
double CretePrevue(const std::vector<std::pair<double, double>>& mesures, double f);

// The scope's settings as the run writes them to a TDS.
QString CommandeBaseDeTemps(double secondesDiv);
QString CommandeSensibilite(int voie, double voltsDiv);

// The message of a run that cannot start for lack of a channel.
QString MessageDeuxVoies();

// Why a run that recorded nothing did so, for the user; empty when it
// recorded a point or ended on an error or a stop of its own.
QString MessageSansPoint(const TResultatBalayage& r);

// Runs the sweep; an instrument error ends it with its message, the points
// already recorded are kept.
TResultatBalayage Balaye(const TParametresBalayage& p, const TActionsBalayage& actions);
