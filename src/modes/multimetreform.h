#pragma once

#include "modes/fenetremode.h"

class TMultimetreForm : public TFormMode {
    Q_OBJECT
public:
    TMultimetreForm(TPosteMesure& poste, QWidget* proprietaire);
    ~TMultimetreForm() override;
};

// The window of this mode while it exists.
extern TMultimetreForm* MultimetreForm;
