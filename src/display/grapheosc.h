#pragma once
// The waveform graph of the oscilloscope window: the curves of CH1 and CH2
// with their common time base, drawn as the instrument shows them, coloured
// traces on a black background, symmetric around zero. It draws no axes,
// grid or text. Drawing stores its scales into the channels, and widens a
// channel's range to at least +-0.05 V.

#include "data/voies.h"
#include "display/canvas.h"

#include <QPolygon>
#include <QRect>
#include <QString>

#include <array>
#include <memory>

class TgrapheOsc {
public:
    // Fewer samples than this leave the area black.
    static constexpr int PointsMin = 16;

    TgrapheOsc();
    ~TgrapheOsc();
    TgrapheOsc(const TgrapheOsc&) = delete;
    TgrapheOsc& operator=(const TgrapheOsc&) = delete;

    TCanvas Canvas;
    // Slot 0: time of every sample (s); slot 1: CH1; slot 2: CH2. Owned.
    std::array<std::unique_ptr<TvoieOsc>, NbreVoies> voie;
    // Samples held in every active slot; 0 when nothing has been read.
    int NbrePoints = 0;

    // Draws the whole graph into Arect of the canvas.
    void DrawG(const QRect& Arect);

    // What drawing decides, reachable without pixels.
    // The scales of the time and of the active channels, with the range
    // correction; false (and nothing changed) below PointsMin samples.
    bool CalculeEchelles(const QRect& Arect);
    // The trace of slot k with the present scales.
    QPolygon Trace(indiceVoie k) const;

    // Writes the time and the active channels to a .KV3 file or a tab text,
    // by the file's extension; `NomScope` is the tab text's first line.
    // Throws EFileError.
    void SaveData(const QString& NomFichier, const QString& NomScope) const;

private:
    int points() const;
};
