#include "modes/tablemodes.h"

#include "modes/bodeform.h"
#include "modes/multimetreform.h"
#include "modes/oscilloform.h"

#include "transport/tvc.h"

const std::vector<TDescriptionMode>& TableModes() {
    static const std::vector<TDescriptionMode> table{
        {mMult,
         "MultBtn",
         QStringLiteral("Multimètre"),
         QStringLiteral("|Acquisition  en point par point fonction de la fréquence "),
         TGlyphe::Multimetre,
         [](TPosteMesure& p, QWidget* w) -> TFormMode* { return new TMultimetreForm(p, w); },
         [] { return static_cast<TFormMode*>(MultimetreForm); },
         {},
         [](Tmode courant) { return courant == mNone || courant == mMult; },
         true,
         false},
        {mOsc,
         "OscBtn",
         QStringLiteral("Oscilloscope"),
         QStringLiteral("|Acquisition des courbes de l'oscilloscope"),
         TGlyphe::Oscilloscope,
         [](TPosteMesure& p, QWidget* w) -> TFormMode* { return new TOscilloForm(p, w); },
         [] { return static_cast<TFormMode*>(OscilloForm); },
         {},
         [](Tmode courant) { return courant != mBode; },
         true,
         true},
        {mBode, "BodeBtn", QStringLiteral("Bode"),
         QStringLiteral("|Acquisition  en point par point fonction de la fréquence "),
         TGlyphe::Bode,
         [](TPosteMesure& p, QWidget* w) -> TFormMode* { return new TBodeForm(p, w); },
         [] { return static_cast<TFormMode*>(BodeForm); },
         // Gain and phase need the two curves against time.
         [](TPosteMesure& p, Tmode precedent) {
             if (!p.oscilloPresent() || precedent == mBode) return;
             p.Session().Famille().AffichageTemporel(p.Session());
         },
         [](Tmode courant) { return courant != mOsc; }, false, false},
    };
    return table;
}

const TDescriptionMode* DescriptionMode(Tmode mode) {
    for (const TDescriptionMode& d : TableModes())
        if (d.mode == mode) return &d;
    return nullptr;
}
