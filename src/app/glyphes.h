#pragma once
// The pictures of the main window's mode buttons, drawn at run time so that
// they look the same under every desktop theme.

#include <QIcon>

enum class TGlyphe { Oscilloscope, Multimetre, Bode };

QIcon DessineGlyphe(TGlyphe glyphe);
