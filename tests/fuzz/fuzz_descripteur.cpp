// Instrument descriptors as the user types them or the settings file holds
// them (AnalyseDescripteur). The input is the text, in UTF-8.
//
// Rules checked besides crashes and undefined behaviour:
// - a refused descriptor gets a French reason that quotes it;
// - a USB descriptor written back by DescripteurUsb reads as the same
//   device (for serial numbers that do not end in ':', which the "::"
//   separator cannot carry);
// - a socket has a host and a port 1..65535; the simulator a model name;
//   a serial port an absolute path.

#include "commun.h"

#include "data/erreurs.h"
#include "transport/descripteur.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    const QString texte = QString::fromUtf8(Octets(data, taille));
    TDescripteur d;
    try {
        d = AnalyseDescripteur(texte);
    } catch (const Erreur& e) {
        FUZZ_VERIFIE(e.texte().contains(QStringLiteral("« ") + texte + QStringLiteral(" »")));
        return 0;
    }
    switch (d.genre) {
    case TDescripteur::dUsb:
        FUZZ_VERIFIE(!d.serie.isEmpty());
        if (!d.serie.endsWith(QChar(':'))) {
            const QString ecrit = DescripteurUsb(d.idVendor, d.idProduct, d.serie);
            try {
                const TDescripteur relu = AnalyseDescripteur(ecrit);
                FUZZ_VERIFIE(relu.genre == TDescripteur::dUsb && relu.idVendor == d.idVendor &&
                             relu.idProduct == d.idProduct && relu.serie == d.serie);
            } catch (const Erreur&) {
                FUZZ_VERIFIE(!"descripteur USB écrit illisible");
            }
        }
        break;
    case TDescripteur::dSocket:
        FUZZ_VERIFIE(!d.hote.isEmpty() && d.port >= 1);
        break;
    case TDescripteur::dSimulateur:
        FUZZ_VERIFIE(!d.modele.isEmpty());
        break;
    case TDescripteur::dSerie:
        FUZZ_VERIFIE(d.chemin.size() >= 2 && d.chemin.startsWith(QChar('/')));
        break;
    }
    return 0;
}
