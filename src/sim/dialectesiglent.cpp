// The simulated Siglent dialect: to be written.
#include "sim/oscillosimule.h"

const std::vector<TOscilloSimule::Commande>& TOscilloSimule::CommandesSiglent() {
    static const std::vector<Commande> table = CommandesCommunes();
    return table;
}
