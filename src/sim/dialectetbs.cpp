// The simulated TBS dialect: to be written.
#include "sim/oscillosimule.h"

const std::vector<TOscilloSimule::Commande>& TOscilloSimule::CommandesTBS() {
    static const std::vector<Commande> table = CommandesCommunes();
    return table;
}
