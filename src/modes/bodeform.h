#pragma once

#include "modes/fenetremode.h"

class TBodeForm : public TFormMode {
    Q_OBJECT
public:
    TBodeForm(TPosteMesure& poste, QWidget* proprietaire);
    ~TBodeForm() override;
};

// The window of this mode while it exists.
extern TBodeForm* BodeForm;
