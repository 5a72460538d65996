#pragma once
// The acquisition modes as the main window offers them: one entry per mode,
// from which the main window builds its buttons, routes its hints and
// enters a mode. A new mode is a window class and one entry here.

#include "display/glyphes.h"
#include "station/postemesure.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;
class TFormMode;

struct TDescriptionMode {
    Tmode mode;
    const char* nomBouton; // object name of its button in the main window
    // Caption of the button and its hint "short|long", French texts of the
    // translation context "Ondaxis" (Ondaxis::tr at use).
    const char* titre;
    const char* hint;
    TGlyphe glyphe;
    // Creates its window, owned by `proprietaire`.
    std::function<TFormMode*(TPosteMesure&, QWidget* proprietaire)> cree;
    // Its window while it exists.
    std::function<TFormMode*()> fenetre;
    // Its own instrument set-up when entered from `precedent`, before its
    // window is created or shown; may be empty.
    std::function<void(TPosteMesure&, Tmode precedent)> entree;
    // Whether its button shows while `courant` is the mode (an oscilloscope
    // being connected).
    std::function<bool(Tmode courant)> visible;
    // Activated again when the application is.
    bool suitApplication = false;
    // Brought to the front, rather than the main window, when the analysis
    // program asks for the focus.
    bool premierPlanLien = false;
};

// In the order of the buttons.
const std::vector<TDescriptionMode>& TableModes();
// The entry of `mode`; null for mNone.
const TDescriptionMode* DescriptionMode(Tmode mode);
