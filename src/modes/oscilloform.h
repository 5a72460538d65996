#pragma once

#include "modes/fenetremode.h"

class TOscilloForm : public TFormMode {
    Q_OBJECT
public:
    explicit TOscilloForm(QWidget* proprietaire);
    ~TOscilloForm() override;
};

// The window of this mode while it exists.
extern TOscilloForm* OscilloForm;
