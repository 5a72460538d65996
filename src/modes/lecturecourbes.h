#pragma once
// The reading of the curves that the oscilloscope displays, shared by the
// oscilloscope window and the command line.

#include <QString>

#include <functional>

class TSessionInstrument;
class TgrapheOsc;

// For CH1 then CH2: marks the channel active when the instrument displays
// it (log line "1=-1" / "2=0"), and reads the displayed ones into the
// graph: samples, common times, the channel's range and the sample count.
// `NbrePoints` starts at 0. `statut` receives the progress texts
// ("Lecture de CH1 : attendre !", "Lecture de CH1 terminée"). A failure is
// passed on; samples already read stay in the graph.
void LitCourbesOscillo(TSessionInstrument& session, TgrapheOsc& graphe,
                       const std::function<void(const QString&)>& statut = {});
