#pragma once
// The reading of the curves that the oscilloscope displays, shared by the
// oscilloscope window and the command line.

#include <QString>

#include <functional>

class TSessionInstrument;
class TgrapheOsc;

// For CH1 then CH2: marks the channel active when the instrument displays
// it (log line "1=-1" / "2=0"), and reads the displayed ones into the
// graph: samples, common times, the channel's range and the sample count
// (`NbrePoints` starts at 0). `statut` receives the progress texts
// ("Lecture de CH1 : attendre !", "Lecture de CH1 terminée").
//
// A channel whose transfer stops short (cut curve, unreadable item, no
// usable point count — missing, unreadable, zero or negative —, a count that differs from the other
// channel's) is a failure, like a failed query: the error is passed on. The channels read
// completely before it stay active; the failed one and those not reached
// are marked inactive so that nothing stale or half read is drawn, saved or
// sent as current. Their samples stay in the graph, and the count and the
// times go back to those of the channels kept.
//
// With `seuleVoie` 1 or 2, only that channel is asked for and read; the
// other one is marked inactive without a query.
void LitCourbesOscillo(TSessionInstrument& session, TgrapheOsc& graphe,
                       const std::function<void(const QString&)>& statut = {}, int seuleVoie = 0);
