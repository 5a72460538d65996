// The simulated Rigol dialect: to be written.
#include "sim/oscillosimule.h"

const std::vector<TOscilloSimule::Commande>& TOscilloSimule::CommandesRigol() {
    static const std::vector<Commande> table = CommandesCommunes();
    return table;
}
