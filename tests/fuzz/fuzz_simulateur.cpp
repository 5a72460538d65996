// Programmer commands sent to the simulated oscilloscope (TOscilloSimule),
// cut into messages as tds-sim cuts what a client sends: one message a line,
// a CR before the LF dropped, read as single bytes. After each message the
// replies are taken, as the server takes them.
//
// Rules checked besides crashes and undefined behaviour: every reply is
// taken, and whatever the commands, the settings stay those of the scope:
// 2 mV to 50 V and 5 ns to 50 s per division, a position whose offset in
// volts stays in the range the scope has at that sensitivity (2 V up to
// 200 mV/div, so 1000 divisions at 2 mV/div), the trigger inside the
// 2500-point record.

#include "commun.h"

#include "data/reglagesscope.h"
#include "sim/oscillosimule.h"

#include <cmath>

#include <QList>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    TOscilloSimule oscillo;
    const QList<QByteArray> lignes = Octets(data, taille).split('\n');
    for (QByteArray ligne : lignes) {
        if (ligne.endsWith('\r')) ligne.chop(1);
        oscillo.Ecrit(QString::fromLatin1(ligne));
        while (oscillo.Lit()) {
        }
        FUZZ_VERIFIE(oscillo.ReponsesEnAttente() == 0);
    }
    for (const int voie : {1, 2}) {
        const double volts = oscillo.VoltsParDivision(voie);
        FUZZ_VERIFIE(volts >= 2e-3 * 0.999 && volts <= 50 * 1.001);
        const double position = oscillo.PositionVerticale(voie);
        const double sonde = oscillo.Sonde();
        FUZZ_VERIFIE(std::isfinite(position));
        FUZZ_VERIFIE(std::abs(position * volts) <= DecalageMaxiTDS(volts / sonde) * sonde * 1.0001);
    }
    const double secondes = oscillo.SecondesParDivision();
    FUZZ_VERIFIE(secondes >= 5e-9 * 0.999 && secondes <= 50 * 1.001);
    const int point = oscillo.PointDeclenchement();
    FUZZ_VERIFIE(point >= 0 && point < oscillo.Enregistrement());
    return 0;
}
