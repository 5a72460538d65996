// The simulated Tektronix TBS1052C: the commands of the "TBS1000C Series
// Programmer Manual" and "TBS2000 Series Programmer Manual" (077-1149)
// that the TBS family sends, over the same signal model as the TDS dialect.
// Headers are off at power-on (HEADer ON gives them back, long or short as
// VERBose says).
//
// Commands (any case, short or long mnemonics; channels 1 and 2 only, as
// the simulator has two: a command on CH3 or CH4 is unknown, no reply):
//   HEADer ON|OFF|1|0 (and ?)            VERBose ON|OFF|1|0 (and ?)
//   SELect:CH<n> ON|OFF|1|0 (and ?)      1 or 0
//   CH<n>:SCAle <V/div> (and ?)          1.0000E+0
//   CH<n>:POSition <div> (and ?)         -1.5000E+0
//   HORizontal:SCAle <s/div> (and ?)     250.0000E-6
//   HORizontal:RECOrdlength <n> (and ?)  20000 (1000, 2000 or 20000: the
//                                        TBS1000C's records, its
//                                        datasheet, Record length)
//   TRIGger:A:EDGE:SOUrce CH<n> (and ?)  CH1
//   TRIGger:A:LEVel <V> (and ?)          TRIGger:A SETLevel (the level at 50 %)
//   CH<n>:COUPling AC|DC (and ?)
//   ACQuire:STOPAfter RUNSTop|SEQuence (and ?)   RUNSTOP or SEQUENCE
//   ACQuire:STATE RUN|ON|1|STOP|OFF|0 (and ?)    1 while running, 0 once a
//                                        single sequence is acquired
//   DATa:SOUrce CH<n> (and ?)            CH1
//   DATa:ENCdg ASCIi|RIBinary|RPBinary|SRIbinary|SRPbinary (and ?)  RIBINARY
//   DATa:WIDth 1 (and ?)                 1 (the simulator sends one byte a
//                                        point: another width is refused)
//   DATa:STARt <n>  DATa:STOP <n> (and ?)  a STOP past the record sends
//                                        up to its end
//   CURVe?        "#520000" + 20000 bytes (TBS2000 manual, CURVe: "#<x><yyy>
//                 <data><newline>"; the transport adds the newline), or the
//                 levels joined by ',' with DATa:ENCdg ASCIi
//   WFMOutpre:NR_Pt? XINcr? XZEro? PT_Off? YMUlt? YOFf? YZEro?
//                 20000, 500.0000E-9, -5.0000E-3, 0, 40.0000E-3, 0.0000E+0,
//                 0.0000E+0 (TBS2000 manual, WFMOutpre; numbers in the form
//                 of its examples, "40.0000E-3", "-7.5000E-6")
//   MEASUrement:IMMed:SOUrce[1] CH<n>  :TYPe <type>  :VALue?  (and ?)
//                 1.0000E+3, or 9.9E37 when the scope cannot measure
//                 (TBS2000 manual, MEASUrement:IMMed:VALue?)
// Measurement types: the TDS dialect's thirteen, in short or long form.
//
// A channel that is not displayed refuses its curve and its preamble items
// as the real scope does (execution error 2244, "waveform requested is not
// active"): no reply, the caller times out. Its measurements are 9.9E37.
//
// The record is the model's: 20000 points at power-on over the ten
// divisions, 25 levels per division; as on the TDS, PT_Off is 0 and XZEro
// is the time of the first point sent from the trigger.

#include "sim/scopesimule.h"

#include "data/mesurestds.h"
#include "data/reglagesscope.h"
#include "sim/scpi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A real as the TBS2000 manual's examples write it: engineering notation,
// four decimals, the exponent a multiple of three with its sign
// ("40.0000E-3", "-7.5000E-6", "1.0000E+3"); zero is "0.0000E+0".
QString NombreTBS(double x) {
    if (x == 0.0 || !std::isfinite(x)) return QStringLiteral("0.0000E+0");
    int exposant = static_cast<int>(std::floor(std::log10(std::fabs(x)) / 3.0)) * 3;
    double mantisse = x / std::pow(10.0, exposant);
    // Rounded to four decimals, 999.99996 becomes 1000.0000: one step up.
    if (std::fabs(std::round(mantisse * 1e4) / 1e4) >= 1000.0) {
        exposant += 3;
        mantisse /= 1000.0;
    }
    return QString::number(mantisse, 'f', 4) + QStringLiteral("E") +
           (exposant < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           QString::number(std::abs(exposant));
}

} // namespace

const std::vector<TScopeSimule::Commande>& TScopeSimule::CommandesTBS() {
    using S = TScopeSimule;
    using C = Contexte;
    // A preamble item of the DATa:SOUrce channel: none when it is not displayed.
    const auto itemPreambule = [](QString (*valeur)(S&)) {
        return [valeur](S& s, C& c) {
            c.voie = s.source_;
            if (!s.VoieNo(c.voie).affichee) {
                c.echec = true;
                return QString();
            }
            return valeur(s);
        };
    };

    static const std::vector<Commande> table = [&] {
        std::vector<Commande> t = CommandesCommunes();
        const std::vector<Commande> propres = {
            CommandeTDS({"HEADer"}),
            CommandeTDS({"VERBose"}),
            CommandeTDS({"SELect", "CH<n>"}),
            {{"CH<n>", "SCAle"},
             {},
             [](S& s, C& c) { return NombreTBS(s.VoieNo(c.voie).voltsDiv); },
             [](S& s, C& c) {
                 if (const auto x = LitReel(c.arguments); x && *x > 0)
                     s.VoieNo(c.voie).voltsDiv = s.EchelleAdmise(*x);
             }},
            {{"CH<n>", "POSition"},
             {},
             [](S& s, C& c) { return NombreTBS(s.VoieNo(c.voie).position); },
             [](S& s, C& c) {
                 if (const auto x = LitReel(c.arguments))
                     s.FixePosition(c.voie, *x);
             }},
            // [C] and [2K], HORizontal:RECOrdlength <NR1>: one of the
            // model's records; another value is an execution error, the
            // record kept.
            {{"HORizontal", "RECOrdlength"},
             {},
             [](S& s, C&) { return QString::number(s.enregistrement_); },
             [](S& s, C& c) {
                 const std::optional<double> x = LitReel(c.arguments);
                 if (!x || !(std::fabs(*x) < 1e9)) return;
                 const int points = static_cast<int>(std::lround(*x));
                 const std::vector<int> offerts = EnregistrementsOfferts(s.modele_);
                 if (std::find(offerts.begin(), offerts.end(), points) != offerts.end())
                     s.SetEnregistrement(points);
             }},
            {{"HORizontal", "SCAle"},
             {},
             [](S& s, C&) { return NombreTBS(s.secondesDiv_); },
             [](S& s, C& c) {
                 if (const auto x = LitReel(c.arguments); x && *x > 0)
                     s.secondesDiv_ = SecondesParDivisionProche(*x);
             }},
            CommandeTDS({"CH<n>", "COUPling"}),
            SousNoeuds(CommandeTDS({"TRIGger", "MAIn", "LEVel"}), {"TRIGger", "A", "LEVel"}),
            SousNoeuds(CommandeTDS({"TRIGger", "MAIn"}), {"TRIGger", "A"}),
            {{"TRIGger", "A", "EDGE", "SOUrce"},
             {},
             [](S& s, C&) { return QStringLiteral("CH%1").arg(s.sourceDeclenchement_); },
             [](S& s, C& c) {
                 if (const auto v = LitVoieArgument(c.arguments)) s.sourceDeclenchement_ = *v;
             }},
            CommandeTDS({"ACQuire", "STOPAfter"}),
            CommandeTDS({"ACQuire", "STATE"}),
            CommandeTDS({"DATa", "SOUrce"}),
            CommandeTDS({"DATa", "ENCdg"}),
            {{"DATa", "WIDth"}, {}, [](S&, C&) { return QStringLiteral("1"); }, [](S&, C&) {}},
            CommandeTDS({"DATa", "STARt"}),
            CommandeTDS({"DATa", "STOP"}),
            CommandeTDS({"CURVe"}),
            {{"WFMOutpre", "NR_Pt"},
             {},
             itemPreambule([](S& s) {
                 const auto [premier, dernier] = s.PlageEnvoyee();
                 return QString::number(dernier - premier + 1);
             }),
             {}},
            {{"WFMOutpre", "XINcr"},
             {},
             itemPreambule([](S& s) { return NombreTBS(s.XIncr()); }),
             {}},
            {{"WFMOutpre", "XZEro"},
             {},
             itemPreambule([](S& s) {
                 const int premier = s.PlageEnvoyee().first;
                 return NombreTBS((premier - s.declenchement_) * s.XIncr());
             }),
             {}},
            {{"WFMOutpre", "PT_Off"},
             {},
             itemPreambule([](S&) { return QStringLiteral("0"); }),
             {}},
            {{"WFMOutpre", "YMUlt"},
             {},
             itemPreambule([](S& s) { return NombreTBS(s.YMult(s.source_)); }),
             {}},
            {{"WFMOutpre", "YOFf"},
             {},
             itemPreambule([](S& s) { return NombreTBS(s.YOff(s.source_)); }),
             {}},
            {{"WFMOutpre", "YZEro"}, {}, itemPreambule([](S&) { return NombreTBS(0.0); }), {}},
            // The TDS's command, its reply headed SOUrce1.
            [] {
                Commande c = CommandeTDS({"MEASUrement", "IMMed", "SOUrce[1]"});
                c.reponse = {"MEASUrement", "IMMed", "SOUrce1"};
                return c;
            }(),
            CommandeTDS({"MEASUrement", "IMMed", "TYPe"}),
            {{"MEASUrement", "IMMed", "VALue"},
             {},
             [](S& s, C& c) {
                 c.voie = s.sourceMesure_;
                 const double x = s.Mesure(s.sourceMesure_, s.typeMesure_);
                 return !std::isfinite(x) || std::fabs(x) >= PasDeMesure ? QStringLiteral("9.9E37")
                                                                         : NombreTBS(x);
             },
             {}},
        };
        t.insert(t.end(), propres.begin(), propres.end());
        return t;
    }();
    return table;
}
