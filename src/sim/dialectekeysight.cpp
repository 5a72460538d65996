// The simulated Keysight dialect: to be written.
#include "sim/oscillosimule.h"

const std::vector<TOscilloSimule::Commande>& TOscilloSimule::CommandesKeysight() {
    static const std::vector<Commande> table = CommandesCommunes();
    return table;
}
