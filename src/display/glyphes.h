#pragma once
// The pictures of the main window's mode buttons and the program's own
// icon, drawn at run time so that they look the same under every desktop
// theme.

#include <QByteArray>
#include <QIcon>
#include <QImage>

enum class TGlyphe { Oscilloscope, Multimetre, Bode, Application };

QIcon DessineGlyphe(TGlyphe glyphe);

// The program's icon (windows, About box, desktop entry) at `taille` pixels:
// a scope screen with its graticule and the two channels' traces. The
// desktop entry's PNG files are this picture.
QImage DessineIconeApplication(int taille);

// The same picture as a scalable SVG document (the desktop's scalable icon).
QByteArray IconeApplicationSvg();
