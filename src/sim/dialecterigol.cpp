// The simulated Rigol DS1054Z: the commands of the Rigol "MSO1000Z/DS1000Z
// Series Programming Guide" that the Rigol family sends, over the same
// signal model as the TDS dialect. Replies carry no header.
//
// Commands (any case, short or long mnemonics; channels 1 and 2 only, as
// the simulator has two: a command on CHANnel3 or 4 gets no reply):
//   :WAVeform:SOURce CHANnel<n> (and ?)     CHAN1
//   :WAVeform:MODE NORMal|MAXimum|RAW (and ?)    NORM
//   :WAVeform:FORMat BYTE|WORD|ASCii (and ?)     BYTE
//   :WAVeform:PREamble?   "0,0,1200,1,2.500000e-06,-1.500000e-03,0,4.000000e-02,0,128"
//                         (guide, :WAVeform:PREamble?: ten items, reals in
//                         scientific notation with six decimals as in the
//                         guide's example "1.000000e-09,-3.000000e-03")
//   :WAVeform:DATA?       "#9000001200" + 1200 bytes (guide, :WAVeform:DATA?:
//                         the TMC header "#9" + nine digits, then one byte a
//                         point; the transport adds the LF)
//   :CHANnel<n>:DISPlay ON|OFF|1|0 (and ?)  1 or 0
//   :CHANnel<n>:SCALe <V/div> (and ?)       1.000000e+00
//   :CHANnel<n>:OFFSet <volts> (and ?)      the trace's position x volts/div
//   :TIMebase[:MAIN]:SCALe <s/div> (and ?)  2.500000e-04
//   :TIMebase:MODE MAIN|XY|ROLL (and ?)
//   :TRIGger:EDGe:SOURce CHANnel<n> (and ?) CHAN1
//   :TRIGger:EDGe:LEVel <volts> (and ?)     :CHANnel<n>:COUPling AC|DC (and ?)
//   :TRIGger:SWEep AUTO|NORMal|SINGle (and ?)
//   :TRIGger:STATus?      TD free running, WAIT while a single acquisition
//                         waits, STOP once taken or stopped
//   :SINGle  :RUN  :STOP
//   :MEASure:ITEM? <item>[,CHANnel<n>]      1.000000e+03, or 9.9E37 when
//                         the scope cannot measure (guide's invalid value)
//
//   :WAVeform:STARt <n>  :WAVeform:STOP <n> (and ?)   1 and 1200; a NORMal
//                         read keeps them within 1..1200 (a STARt left past
//                         1200 by a RAW read gives one point)
//
// The record is the screen's, as a NORMal read gives it: 1200 points over
// 12 divisions. The levels -128..127 of the model
// are sent as bytes 0..255 (level + 128), so that YREFerence is 128 and
// YORigin the trace's position in levels (position x 25): volts =
// (byte - YORigin - YREFerence) x YINCrement = (level - position x 25) x
// volts/div / 25, the TDS dialect's physics. XREFerence is 0 and XORigin
// the time of the first point from the trigger.
//
// A channel that is not displayed has no curve: :WAV:PRE? and :WAV:DATA?
// on it are refused without a reply (the scope queues an execution error),
// and the read times out. :WAV:DATA? in WORD or ASCii format is refused the
// same way: the family asks for BYTE only.

#include "data/reglagesscope.h"
#include "sim/scopesimule.h"
#include "sim/scpi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// A real as the guide writes its replies: "1.000000e-09".
QString Scientifique(double x) {
    return QString::number(x, 'e', 6);
}

// The first of `mots` (guide mnemonics) that `texte` names, as the reply
// writes it (short form); empty when none.
QString Choix(const QString& texte, std::initializer_list<const char*> mots) {
    for (const char* mot : mots)
        if (NoeudCorrespond(texte.trimmed(), QLatin1String(mot)))
            return NomNoeud(QLatin1String(mot), false, 0);
    return {};
}

// :MEASure:ITEM items and the model's measurement (the TDS mnemonic).
struct TItem {
    const char* rigol;
    const char* modele;
};
constexpr TItem Items[] = {
    {"VMAX", "MAXImum"}, {"VMIN", "MINImum"}, {"VPP", "PK2pk"},     {"VAVG", "MEAN"},
    {"VRMS", "RMS"},     {"PVRMS", "CRMs"},   {"PERiod", "PERIod"}, {"FREQuency", "FREQuency"},
    {"RTIMe", "RISe"},   {"FTIMe", "FALL"},   {"PWIDth", "PWIdth"}, {"NWIDth", "NWIdth"},
};

const char* ClefSource = ":WAV:SOUR";
const char* ClefMode = ":WAV:MODE";
const char* ClefDebut = ":WAV:STAR";
const char* ClefFin = ":WAV:STOP";
const char* ClefFormat = ":WAV:FORM";
const char* ClefBalayage = ":TRIG:SWE";

} // namespace

const std::vector<TScopeSimule::Commande>& TScopeSimule::CommandesRigol() {
    using S = TScopeSimule;
    using C = Contexte;
    auto rien = [](S&, C&) {};
    // A dialect setting kept in etat_, with its power-on value.
    auto etat = [](S& s, const char* clef, const char* defaut) {
        const auto it = s.etat_.find(QLatin1String(clef));
        return it == s.etat_.end() ? QString::fromLatin1(defaut) : it->second;
    };
    auto source = [etat](S& s) {
        return LitVoieArgument(etat(s, ClefSource, "CHAN1"), QStringLiteral("CHANnel<n>"))
            .value_or(1);
    };
    // The points :WAV:STARt and :WAV:STOP give, 0-based: each kept within
    // the screen's record as NORMal mode does (guide: 1 to 1200), so that
    // a range left by a RAW read (STARt past 1200) gives one point.
    auto plage = [etat](S& s) {
        const auto borne = [&](const char* clef, const char* defaut) {
            const std::optional<int> n = LitEntierArgument(etat(s, clef, defaut));
            return std::clamp(n.value_or(1), 1, s.enregistrement_) - 1;
        };
        const int premier = borne(ClefDebut, "1");
        return std::pair<int, int>(premier, std::max(premier, borne(ClefFin, "1200")));
    };
    auto echelleH = [](S& s, C&) { return Scientifique(s.secondesDiv_); };
    auto regleEchelleH = [](S& s, C& c) {
        if (const auto x = LitReel(c.arguments); x && *x > 0)
            s.secondesDiv_ = SecondesParDivisionProche(*x);
    };

    static const std::vector<Commande> table = [&] {
        std::vector<Commande> t = CommandesCommunes();
        const std::vector<Commande> propres = {
            {{"WAVeform", "SOURce"},
             {},
             [etat, source](S& s, C& c) {
                 c.voie = source(s);
                 return etat(s, ClefSource, "CHAN1");
             },
             [source](S& s, C& c) {
                 if (const auto v = LitVoieArgument(c.arguments, QStringLiteral("CHANnel<n>")))
                     s.etat_[QLatin1String(ClefSource)] = QStringLiteral("CHAN%1").arg(*v);
                 c.voie = source(s);
             }},
            {{"WAVeform", "MODE"},
             {},
             [etat](S& s, C&) { return etat(s, ClefMode, "NORM"); },
             [](S& s, C& c) {
                 const QString mode = Choix(c.arguments, {"NORMal", "MAXimum", "RAW"});
                 if (!mode.isEmpty()) s.etat_[QLatin1String(ClefMode)] = mode;
             }},
            // Guide, :WAVeform:STARt and :WAVeform:STOP <sta>|<stop>: 1 and
            // 1200 at power-on; any positive integer is kept (RAW mode
            // reaches the whole memory), NORMal reads within 1..1200.
            {{"WAVeform", "STARt"},
             {},
             [etat](S& s, C&) { return etat(s, ClefDebut, "1"); },
             [](S& s, C& c) {
                 if (const auto n = LitEntierArgument(c.arguments); n && *n >= 1)
                     s.etat_[QLatin1String(ClefDebut)] = QString::number(*n);
             }},
            {{"WAVeform", "STOP"},
             {},
             [etat](S& s, C&) { return etat(s, ClefFin, "1200"); },
             [](S& s, C& c) {
                 if (const auto n = LitEntierArgument(c.arguments); n && *n >= 1)
                     s.etat_[QLatin1String(ClefFin)] = QString::number(*n);
             }},
            {{"WAVeform", "FORMat"},
             {},
             [etat](S& s, C&) { return etat(s, ClefFormat, "BYTE"); },
             [](S& s, C& c) {
                 const QString format = Choix(c.arguments, {"BYTE", "WORD", "ASCii"});
                 if (!format.isEmpty()) s.etat_[QLatin1String(ClefFormat)] = format;
             }},
            {{"WAVeform", "PREamble"},
             {},
             [etat, source, plage](S& s, C& c) {
                 c.voie = source(s);
                 if (!s.VoieNo(c.voie).affichee) {
                     c.echec = true;
                     return QString();
                 }
                 const auto [premier, dernier] = plage(s);
                 const QString format = etat(s, ClefFormat, "BYTE");
                 const QString mode = etat(s, ClefMode, "NORM");
                 const int codeFormat = format == QLatin1String("BYTE")   ? 0
                                        : format == QLatin1String("WORD") ? 1
                                                                          : 2;
                 const int codeMode = mode == QLatin1String("NORM")  ? 0
                                      : mode == QLatin1String("MAX") ? 1
                                                                     : 2;
                 const double yoff = s.YOff(c.voie);
                 const QString yorigine = std::floor(yoff) == yoff
                                              ? QString::number(static_cast<qint64>(yoff))
                                              : QString::number(yoff, 'g', 10);
                 return QStringList{QString::number(codeFormat),
                                    QString::number(codeMode),
                                    QString::number(dernier - premier + 1),
                                    QStringLiteral("1"),
                                    Scientifique(s.XIncr()),
                                    Scientifique(s.TempsEchantillon(premier)),
                                    QStringLiteral("0"),
                                    Scientifique(s.YMult(c.voie)),
                                    yorigine,
                                    QStringLiteral("128")}
                     .join(QLatin1Char(','));
             },
             {}},
            {{"WAVeform", "DATA"},
             {},
             [etat, source, plage](S& s, C& c) {
                 c.voie = source(s);
                 if (!s.VoieNo(c.voie).affichee ||
                     etat(s, ClefFormat, "BYTE") != QLatin1String("BYTE")) {
                     c.echec = true;
                     return QString();
                 }
                 const std::vector<int> niveaux = s.Acquisition(c.voie);
                 const auto [premier, dernier] = plage(s);
                 QString bloc = QStringLiteral("#9") + QString::number(dernier - premier + 1)
                                                           .rightJustified(9, QLatin1Char('0'));
                 bloc.reserve(bloc.size() + dernier - premier + 1);
                 for (int i = premier; i <= dernier; ++i)
                     bloc += QChar(static_cast<char16_t>(niveaux[static_cast<size_t>(i)] + 128));
                 return bloc;
             },
             {}},
            {{"TIMebase", "SCALe"}, {}, echelleH, regleEchelleH},
            {{"TIMebase", "MAIN", "SCALe"}, {}, echelleH, regleEchelleH},
            {{"TIMebase", "MODE"},
             {},
             [](S& s, C&) { return s.xy_ ? QStringLiteral("XY") : QStringLiteral("MAIN"); },
             [](S& s, C& c) {
                 const QString mode = Choix(c.arguments, {"MAIN", "XY", "ROLL"});
                 if (!mode.isEmpty()) s.xy_ = mode == QLatin1String("XY");
             }},
            SousNoeuds(CommandeTDS({"CH<n>", "COUPling"}), {"CHANnel<n>", "COUPling"}),
            {{"TRIGger", "EDGe", "LEVel"},
             {},
             [](S& s, C&) { return Scientifique(s.niveauDeclenchement_); },
             [](S& s, C& c) {
                 if (const auto x = LitReel(c.arguments)) s.niveauDeclenchement_ = *x;
             }},
            {{"TRIGger", "EDGe", "SOURce"},
             {},
             [](S& s, C&) { return QStringLiteral("CHAN%1").arg(s.sourceDeclenchement_); },
             [](S& s, C& c) {
                 if (const auto v = LitVoieArgument(c.arguments, QStringLiteral("CHANnel<n>")))
                     s.sourceDeclenchement_ = *v;
             }},
            {{"TRIGger", "SWEep"},
             {},
             [etat](S& s, C&) {
                 return s.sequenceUnique_ ? QStringLiteral("SING") : etat(s, ClefBalayage, "AUTO");
             },
             [](S& s, C& c) {
                 const QString balayage = Choix(c.arguments, {"AUTO", "NORMal", "SINGle"});
                 if (balayage.isEmpty()) return;
                 s.etat_[QLatin1String(ClefBalayage)] = balayage;
                 s.sequenceUnique_ = balayage == QLatin1String("SING");
             }},
            {{"TRIGger", "STATus"},
             {},
             [](S& s, C&) {
                 if (s.AcquisitionFinie()) return QStringLiteral("STOP");
                 return s.sequenceUnique_ ? QStringLiteral("WAIT") : QStringLiteral("TD");
             },
             {}},
            {{"SINGle"},
             {},
             {},
             [](S& s, C&) {
                 s.etat_[QLatin1String(ClefBalayage)] = QStringLiteral("SING");
                 s.sequenceUnique_ = true;
                 s.DemarreAcquisition();
             }},
            {{"RUN"}, {}, {}, [](S& s, C&) { s.DemarreAcquisition(); }},
            {{"STOP"}, {}, {}, [](S& s, C&) { s.enMarche_ = false; }},
            {{"MEASure", "ITEM"},
             {},
             [](S& s, C& c) {
                 const QStringList args = c.arguments.split(QLatin1Char(','));
                 const TItem* item = nullptr;
                 for (const TItem& i : Items)
                     if (NoeudCorrespond(args[0].trimmed(), QLatin1String(i.rigol))) item = &i;
                 const std::optional<int> voie =
                     args.size() > 1 ? LitVoieArgument(args[1], QStringLiteral("CHANnel<n>"))
                                     : std::optional<int>(1);
                 if (!item || !voie || args.size() > 2) {
                     c.echec = true;
                     return QString();
                 }
                 c.voie = *voie;
                 const double x = s.Mesure(*voie, QLatin1String(item->modele));
                 return std::fabs(x) >= 1e37 ? QStringLiteral("9.9E37") : Scientifique(x);
             },
             rien},
        };
        t.insert(t.end(), propres.begin(), propres.end());
        // The offset in volts is the trace's position times its scale.
        const std::vector<Commande> voies = CommandesVoiesScpi(Scientifique, 1);
        t.insert(t.end(), voies.begin(), voies.end());
        return t;
    }();
    return table;
}
