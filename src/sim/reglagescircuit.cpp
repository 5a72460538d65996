#include "sim/reglagescircuit.h"

#include "data/erreurs.h"
#include "data/fichierini.h"
#include "sim/oscillosimule.h"

#include <cmath>
#include <limits>

namespace {

struct NomDeCircuit {
    TCircuit circuit;
    const char* nom;
};
constexpr NomDeCircuit Noms[] = {{crPasseBas, "passe-bas"},
                                 {crPasseHaut, "passe-haut"},
                                 {crDirect, "direct"},
                                 {crPasseBande, "passe-bande"},
                                 {crEchelleRC, "echelle-rc"}};

const QString Section = QStringLiteral("Simulateur");

} // namespace

std::optional<TCircuit> CircuitNomme(const QString& nom) {
    const QString n = nom.trimmed();
    for (const NomDeCircuit& c : Noms)
        if (n.compare(QLatin1String(c.nom), Qt::CaseInsensitive) == 0) return c.circuit;
    return std::nullopt;
}

void LitReglagesCircuit(const TFichierIni& ini, TOscilloSimule& sim) {
    if (const std::optional<TCircuit> c =
            CircuitNomme(ini.ReadString(Section, QStringLiteral("Circuit"), QString())))
        sim.SetCircuit(*c);
    // A missing or unreadable value is NaN; the setters refuse it and what is
    // out of range, and that setting stays.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    try {
        sim.SetCoupure(ini.ReadFloat(Section, QStringLiteral("Coupure"), nan));
    } catch (const Erreur&) {
    }
    try {
        sim.SetQualite(ini.ReadFloat(Section, QStringLiteral("Qualite"), nan));
    } catch (const Erreur&) {
    }
    try {
        sim.SetBruit(ini.ReadFloat(Section, QStringLiteral("Bruit"), nan));
    } catch (const Erreur&) {
    }
    TOscilloSimule::TTempsReel t = sim.TempsReel();
    t.actif = ini.ReadBool(Section, QStringLiteral("TempsReel"), t.actif);
    const int latence = ini.ReadInteger(Section, QStringLiteral("Latence"), t.latenceMs);
    if (latence >= 0) t.latenceMs = latence;
    const double debit = ini.ReadFloat(Section, QStringLiteral("Debit"), t.debit);
    if (debit > 0 && std::isfinite(debit)) t.debit = debit;
    sim.SetTempsReel(t);
}
