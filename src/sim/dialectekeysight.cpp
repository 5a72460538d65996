// The simulated Keysight InfiniiVision X dialect (model "DSOX1102G"): the
// commands the Keysight family sends, with the reply forms of the "Keysight
// InfiniiVision 1000 X-Series Oscilloscopes Programmer's Guide", over the
// same signal model as the TDS dialect.
//
// Commands (any case, short or long mnemonics; channels 1 and 2):
//   :CHANnel<n>:DISPlay {1|0|ON|OFF} (and ?)   1 or 0
//   :CHANnel<n>:SCALe <V/div> (and ?)          +1.00000000E+00
//   :CHANnel<n>:OFFSet <V> (and ?)             the value at the screen's centre
//   :TIMebase:SCALe <s/div> (and ?)            +2.50000000E-04
//   :TRIGger[:EDGE]:SOURce CHANnel<n> (and ?)  CHAN1
//   :TRIGger[:EDGE]:LEVel <V> (and ?)  :TRIGger:LEVel:ASETup (the level at 50 %)
//   :CHANnel<n>:COUPling AC|DC (and ?)
//   :TRIGger:SWEep {AUTO|NORMal} (and ?)       AUTO
//   :WAVeform:SOURce CHANnel<n> (and ?)        CHAN1
//   :WAVeform:FORMat {BYTE|WORD} (and ?)       BYTE
//   :WAVeform:UNSigned {1|0|ON|OFF} (and ?)    1
//   :WAVeform:POINts:MODE {NORMal|MAXimum|RAW} (and ?)   NORM
//   :WAVeform:POINts {<n>|MAXimum} (and ?)     +1000
//   :WAVeform:PREamble?   +0,+0,+1000,+1,+2.50000000E-06,-1.25000000E-03,+0,
//                         +4.00000000E-02,+0.00000000E+00,+128
//   :WAVeform:DATA?       #800001000 + 1000 bytes (the transport adds the NL)
//   :MEASure:SOURce CHANnel<n> (and ?)
//   :MEASure:{FREQuency|PERiod|VPP|VMIN|VMAX|RISetime|FALLtime|PWIDth|NWIDth}? [CHANnel<n>]
//   :MEASure:VAVerage? [{CYCLe|DISPlay}][,CHANnel<n>]
//   :MEASure:VRMS? [{CYCLe|DISPlay}][,{AC|DC}][,CHANnel<n>]
//   :SINGle  :RUN  :STOP  :DIGitize [CHANnel<n>[,...]]
//   :OPERegister:CONDition?   +8 while acquiring (Run bit 3), +0 once stopped
//
// Record: the model's 2500 samples over the 10 divisions; the transfer
// takes :WAVeform:POINts time buckets spread evenly over them, at most 1000
// in NORMal points mode (the screen's time buckets 0..999, as the guide
// describes NORMal data) and the whole 2500 in MAXimum or RAW (the family
// asks MAXimum and 5000, and gets the 2500). Levels -128..127 of
// the model (25 a division, the trace's position included) are sent as
// unsigned bytes level + 128 with yreference 128 (UNSigned ON, the *RST
// state), or as signed bytes with yreference 0; WORD multiplies by 256.
// yincrement = V/div / 25, yorigin = -position x V/div (the offset, the
// value at the screen's centre); xorigin = time of the first bucket from
// the trigger, xreference 0.
//
// "Cannot measure" is +9.9E+37 ("Infinity Representation": "the value
// returned when a measurement cannot be made"). As the guide says of the
// :WAVeform subsystem ("the queries ... will only operate when the channel
// selected by :WAVeform:SOURce is on"), :WAV:PRE? and :WAV:DATA? of a
// channel that is not displayed give no reply (the real scope queues a
// "Settings conflict" error): the caller times out. So does a query with an
// argument the scope does not take.

#include "sim/scopesimule.h"

#include "data/reglagesscope.h"
#include "sim/scpi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// NR3 as the InfiniiVision writes it: sign, one digit, 8 decimals, "E" and
// a signed exponent of two digits at least ("+2.50000000E-04").
QString Nr3Keysight(double x) {
    if (!std::isfinite(x) || std::fabs(x) >= 9.9e37) return QStringLiteral("+9.9E+37");
    const QString t = QString::number(x, 'E', 8);
    return t.startsWith(QLatin1Char('-')) ? t : QLatin1Char('+') + t;
}

// NR1 with its sign ("+1000").
QString Nr1Keysight(int n) {
    return (n < 0 ? QString() : QStringLiteral("+")) + QString::number(n);
}

// The arguments of a :MEASure query: interval, type and source, each
// optional; an argument that is none of them makes the query fail.
struct ArgumentsMesure {
    bool valides = true;
    bool cycle = false;
    bool ac = false;
    int voie = 0;
};

ArgumentsMesure LitArgumentsMesure(const QString& arguments) {
    ArgumentsMesure a;
    if (arguments.trimmed().isEmpty()) return a;
    for (const QString& brut : arguments.split(QLatin1Char(','))) {
        const QString mot = brut.trimmed();
        if (const auto v = LitVoieArgument(mot, QStringLiteral("CHANnel<n>")))
            a.voie = *v;
        else if (NoeudCorrespond(mot, QStringLiteral("CYCLe")))
            a.cycle = true;
        else if (NoeudCorrespond(mot, QStringLiteral("DISPlay")))
            a.cycle = false;
        else if (mot.compare(QLatin1String("AC"), Qt::CaseInsensitive) == 0)
            a.ac = true;
        else if (mot.compare(QLatin1String("DC"), Qt::CaseInsensitive) == 0)
            a.ac = false;
        else
            a.valides = false;
    }
    return a;
}

} // namespace

const std::vector<TScopeSimule::Commande>& TScopeSimule::CommandesKeysight() {
    using S = TScopeSimule;
    using C = Contexte;
    // A dialect setting with its power-on value.
    auto etat = [](const S& s, const char* cle, const char* defaut) {
        const auto it = s.etat_.find(QLatin1String(cle));
        return it == s.etat_.end() ? QString::fromLatin1(defaut) : it->second;
    };
    auto sourceCourbe = [etat](const S& s) {
        return LitVoieArgument(etat(s, ":WAV:SOUR", "CHAN1"), QStringLiteral("CHANnel<n>"))
            .value_or(1);
    };
    // Time buckets of a transfer: the requested count within the mode's.
    auto pointsCourbe = [etat](const S& s) {
        const QString mode = etat(s, ":WAV:POIN:MODE", "NORM");
        const int maxi = mode == QLatin1String("NORM") ? 1000 : NbrePoints;
        const QString demande = etat(s, ":WAV:POIN", "1000");
        if (NoeudCorrespond(demande, QStringLiteral("MAXimum"))) return maxi;
        return std::clamp(demande.toInt(), 1, maxi);
    };
    auto octet = [etat](const S& s) {
        return etat(s, ":WAV:FORM", "BYTE") == QLatin1String("BYTE");
    };
    auto nonSigne = [etat](const S& s) { return etat(s, ":WAV:UNS", "1") == QLatin1String("1"); };

    // One measurement of the model under its TDS mnemonic, as the reply
    // of a :MEASure query; no reply for an argument the scope refuses.
    auto mesure = [etat](const char* mnemonique) {
        return [etat, mnemonique](S& s, C& c) {
            const ArgumentsMesure a = LitArgumentsMesure(c.arguments);
            c.voie = a.voie ? a.voie
                            : LitVoieArgument(etat(s, ":MEAS:SOUR", "CHAN1"),
                                              QStringLiteral("CHANnel<n>"))
                                  .value_or(1);
            if (!a.valides) {
                c.echec = true;
                return QString();
            }
            return Nr3Keysight(s.Mesure(c.voie, QLatin1String(mnemonique)));
        };
    };
    // VAVerage and VRMS: over the screen (DISPlay, the default) or over one
    // cycle; VRMS AC without the mean: sqrt(rms^2 - mean^2).
    auto moyenneOuEfficace = [etat](bool efficace) {
        return [etat, efficace](S& s, C& c) {
            const ArgumentsMesure a = LitArgumentsMesure(c.arguments);
            c.voie = a.voie ? a.voie
                            : LitVoieArgument(etat(s, ":MEAS:SOUR", "CHAN1"),
                                              QStringLiteral("CHANnel<n>"))
                                  .value_or(1);
            if (!a.valides || (!efficace && a.ac)) {
                c.echec = true;
                return QString();
            }
            const QString moyenne = a.cycle ? QStringLiteral("CMEan") : QStringLiteral("MEAN");
            if (!efficace) return Nr3Keysight(s.Mesure(c.voie, moyenne));
            const double rms =
                s.Mesure(c.voie, a.cycle ? QStringLiteral("CRMs") : QStringLiteral("RMS"));
            if (!a.ac || rms >= PasDeMesure) return Nr3Keysight(rms);
            const double m = s.Mesure(c.voie, moyenne);
            if (m >= PasDeMesure) return Nr3Keysight(PasDeMesure);
            return Nr3Keysight(std::sqrt(std::max(0.0, rms * rms - m * m)));
        };
    };
    // A setting that takes one of a few words, kept in its short form:
    // {long form, short form} pairs, the first the power-on value.
    using Mots = std::vector<std::pair<const char*, const char*>>;
    auto choix = [etat](std::vector<QString> noeuds, const char* cle, Mots mots) {
        const char* defaut = mots.front().second;
        return Commande{std::move(noeuds),
                        {},
                        [etat, cle, defaut](S& s, C&) { return etat(s, cle, defaut); },
                        [cle, mots](S& s, C& c) {
                            const QString mot = c.arguments.trimmed();
                            for (const auto& [long_, court] : mots)
                                if (NoeudCorrespond(mot, QLatin1String(long_))) {
                                    s.etat_[QLatin1String(cle)] = QLatin1String(court);
                                    return;
                                }
                        }};
    };
    // The channel :WAV:SOUR names, for a query about its curve; false
    // (the query failing) when the channel is not displayed.
    auto voieCourbe = [sourceCourbe](const S& s, C& c) {
        c.voie = sourceCourbe(s);
        c.echec = !s.VoieNo(c.voie).affichee;
        return !c.echec;
    };
    auto reglageVoie = [](const char* cle) {
        return [cle](S& s, C& c) {
            if (const auto v = LitVoieArgument(c.arguments, QStringLiteral("CHANnel<n>")))
                s.etat_[QLatin1String(cle)] = QStringLiteral("CHAN%1").arg(*v);
        };
    };
    auto echelleH = [](S& s, C&) { return Nr3Keysight(s.secondesDiv_); };
    auto fixeEchelleH = [](S& s, C& c) {
        if (const auto x = LitReel(c.arguments); x && *x > 0)
            s.secondesDiv_ = SecondesParDivisionProche(*x);
    };
    auto sourceDecl = [](S& s, C&) { return QStringLiteral("CHAN%1").arg(s.sourceDeclenchement_); };
    auto fixeSourceDecl = [](S& s, C& c) {
        if (const auto v = LitVoieArgument(c.arguments, QStringLiteral("CHANnel<n>")))
            s.sourceDeclenchement_ = *v;
    };
    auto unique = [](S& s, C&) {
        s.sequenceUnique_ = true;
        s.DemarreAcquisition();
    };

    const auto niveau = [](S& s, C&) { return Nr3Keysight(s.niveauDeclenchement_); };
    const auto fixeNiveau = [](S& s, C& c) {
        // ":TRIG:EDGE:LEV 0.5" or ":TRIG:EDGE:LEV 0.5,CHAN1"
        if (const auto x = LitReel(c.arguments.section(QLatin1Char(','), 0, 0)))
            s.niveauDeclenchement_ = *x;
    };
    static const std::vector<Commande> table = [&] {
        std::vector<Commande> t = CommandesCommunes();
        const std::vector<Commande> propres = {
            SousNoeuds(CommandeTDS({"CH<n>", "COUPling"}), {"CHANnel<n>", "COUPling"}),
            {{"TRIGger", "EDGE", "LEVel"}, {}, niveau, fixeNiveau},
            {{"TRIGger", "LEVel"}, {}, niveau, fixeNiveau},
            {{"TRIGger", "LEVel", "ASETup"}, {}, {}, [](S& s, C&) { s.NiveauMoitie(); }},
            {{"TIMebase", "SCALe"}, {}, echelleH, fixeEchelleH},
            {{"TRIGger", "EDGE", "SOURce"}, {}, sourceDecl, fixeSourceDecl},
            {{"TRIGger", "SOURce"}, {}, sourceDecl, fixeSourceDecl},
            choix({"TRIGger", "SWEep"}, ":TRIG:SWE", {{"AUTO", "AUTO"}, {"NORMal", "NORM"}}),
            {{"WAVeform", "SOURce"},
             {},
             [etat, sourceCourbe](S& s, C& c) {
                 c.voie = sourceCourbe(s);
                 return etat(s, ":WAV:SOUR", "CHAN1");
             },
             [reglageVoie, sourceCourbe](S& s, C& c) {
                 reglageVoie(":WAV:SOUR")(s, c);
                 c.voie = sourceCourbe(s);
             }},
            choix({"WAVeform", "FORMat"}, ":WAV:FORM", {{"BYTE", "BYTE"}, {"WORD", "WORD"}}),
            {{"WAVeform", "UNSigned"},
             {},
             [etat](S& s, C&) { return etat(s, ":WAV:UNS", "1"); },
             [](S& s, C& c) {
                 if (const auto b = LitBooleen(c.arguments))
                     s.etat_[QStringLiteral(":WAV:UNS")] =
                         *b ? QStringLiteral("1") : QStringLiteral("0");
             }},
            choix({"WAVeform", "POINts", "MODE"}, ":WAV:POIN:MODE",
                  {{"NORMal", "NORM"}, {"MAXimum", "MAX"}, {"RAW", "RAW"}}),
            {{"WAVeform", "POINts"},
             {},
             [pointsCourbe](S& s, C&) { return Nr1Keysight(pointsCourbe(s)); },
             [](S& s, C& c) {
                 const QString mot = c.arguments.trimmed();
                 if (NoeudCorrespond(mot, QStringLiteral("MAXimum"))) {
                     s.etat_[QStringLiteral(":WAV:POIN")] = QStringLiteral("MAX");
                 } else if (const auto x = LitReel(mot); x && *x >= 1 && *x <= 1e9) {
                     s.etat_[QStringLiteral(":WAV:POIN")] = QString::number(std::lround(*x));
                 }
             }},
            {{"WAVeform", "PREamble"},
             {},
             [voieCourbe, pointsCourbe, octet, nonSigne](S& s, C& c) {
                 if (!voieCourbe(s, c)) return QString();
                 const int n = pointsCourbe(s);
                 const int largeur = octet(s) ? 1 : 256;
                 const QStringList champs = {
                     Nr1Keysight(octet(s) ? 0 : 1),
                     Nr1Keysight(0),
                     Nr1Keysight(n),
                     Nr1Keysight(1),
                     Nr3Keysight(NbrePoints * s.XIncr() / n),
                     Nr3Keysight(-s.declenchement_ * s.XIncr()),
                     Nr1Keysight(0),
                     Nr3Keysight(s.YMult(c.voie) / largeur),
                     Nr3Keysight(s.YOff(c.voie) == 0 ? 0.0 : -s.YOff(c.voie) * s.YMult(c.voie)),
                     Nr1Keysight(nonSigne(s) ? 128 * largeur : 0),
                 };
                 return champs.join(QLatin1Char(','));
             },
             {}},
            {{"WAVeform", "DATA"},
             {},
             [voieCourbe, pointsCourbe, octet, nonSigne](S& s, C& c) {
                 if (!voieCourbe(s, c)) return QString();
                 const int n = pointsCourbe(s);
                 const bool mot = !octet(s);
                 const bool sansSigne = nonSigne(s);
                 // Bucket k of n at the record's position k x 2500 / n,
                 // digitized as Acquisition does (noise, scan, 8 bits).
                 const double ymult = s.YMult(c.voie);
                 const double yoff = s.YOff(c.voie);
                 const double balayage = s.DecalageBalayage();
                 std::normal_distribution<double> bruit(0.0, s.bruit_ > 0 ? s.bruit_ : 1.0);
                 const int taille = n * (mot ? 2 : 1);
                 QString bloc = QStringLiteral("#8") +
                                QString::number(taille).rightJustified(8, QLatin1Char('0'));
                 bloc.reserve(bloc.size() + taille);
                 for (int k = 0; k < n; ++k) {
                     const double position = static_cast<double>(k) * NbrePoints / n;
                     double v = s.signal_.Valeur(c.voie, (position - s.declenchement_) * s.XIncr() +
                                                             balayage);
                     if (s.bruit_ > 0) v += bruit(s.alea_);
                     double niveau = std::round(v / ymult + yoff);
                     if (std::isnan(niveau)) niveau = 0.0;
                     const int l = static_cast<int>(std::clamp(niveau, -128.0, 127.0));
                     const int code = (sansSigne ? l + 128 : l) * (mot ? 256 : 1);
                     const int u = code & (mot ? 0xFFFF : 0xFF);
                     if (mot) bloc += QChar(static_cast<char16_t>(u >> 8)); // MSBF
                     bloc += QChar(static_cast<char16_t>(u & 0xFF));
                 }
                 return bloc;
             },
             {}},
            {{"MEASure", "SOURce"},
             {},
             [etat](S& s, C& c) {
                 c.voie =
                     LitVoieArgument(etat(s, ":MEAS:SOUR", "CHAN1"), QStringLiteral("CHANnel<n>"))
                         .value_or(1);
                 return etat(s, ":MEAS:SOUR", "CHAN1");
             },
             reglageVoie(":MEAS:SOUR")},
            {{"MEASure", "FREQuency"}, {}, mesure("FREQuency"), {}},
            {{"MEASure", "PERiod"}, {}, mesure("PERIod"), {}},
            {{"MEASure", "VPP"}, {}, mesure("PK2pk"), {}},
            {{"MEASure", "VMIN"}, {}, mesure("MINImum"), {}},
            {{"MEASure", "VMAX"}, {}, mesure("MAXImum"), {}},
            {{"MEASure", "RISetime"}, {}, mesure("RISe"), {}},
            {{"MEASure", "FALLtime"}, {}, mesure("FALL"), {}},
            {{"MEASure", "PWIDth"}, {}, mesure("PWIdth"), {}},
            {{"MEASure", "NWIDth"}, {}, mesure("NWIdth"), {}},
            {{"MEASure", "VAVerage"}, {}, moyenneOuEfficace(false), {}},
            {{"MEASure", "VRMS"}, {}, moyenneOuEfficace(true), {}},
            // Acquisitions: :SINGle and :DIGitize take one and stop, :RUN
            // runs free, :STOP stops.
            {{"SINGle"}, {}, {}, unique},
            {{"DIGitize"}, {}, {}, unique},
            {{"RUN"},
             {},
             {},
             [](S& s, C&) {
                 s.sequenceUnique_ = false;
                 s.enMarche_ = true;
             }},
            {{"STOP"}, {}, {}, [](S& s, C&) { s.enMarche_ = false; }},
            {{"OPERegister", "CONDition"},
             {},
             [](S& s, C&) { return Nr1Keysight(s.AcquisitionFinie() ? 0 : 8); },
             {}},
        };
        t.insert(t.end(), propres.begin(), propres.end());
        // The offset is the value at the screen's centre: a trace moved
        // up by p divisions shows -p x V/div there.
        const std::vector<Commande> voies = CommandesVoiesScpi(Nr3Keysight, -1);
        t.insert(t.end(), voies.begin(), voies.end());
        return t;
    }();
    return table;
}
