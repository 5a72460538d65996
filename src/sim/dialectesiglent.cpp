// The simulated Siglent SDS1202X-E: the commands of Siglent's "Digital
// Oscilloscopes Series Programming Guide" (PG01-E02D) that the Siglent
// family sends, over the signal model shared by every simulated model.
//
// Commands (short forms, and the long forms of the guide where they differ):
//   CHDR | COMM_HEADER SHORT|LONG|OFF (and ?)
//   C<n>:TRA | TRACE ON|OFF (and ?)         C<n>:VDIV | VOLT_DIV <V> (and ?)
//   C<n>:OFST | OFFSET <V> (and ?)          TDIV | TIME_DIV <s> (and ?)
//   SARA? | SAMPLE_RATE?                    TRDL | TRIG_DELAY <s> (and ?)
//   WFSU | WAVEFORM_SETUP SP,<n>,NP,<n>,FP,<n> (and ?)
//   C<n>:WF? | WAVEFORM? DAT2               C<n>:PAVA? | PARAMETER_VALUE? <item>
//   TRSE | TRIG_SELECT EDGE,SR,C<n>[,HT,OFF] (and ?)
//   C<n>:CPL | COUPLING A1M|D1M (and ?)     C<n>:TRLV | TRIG_LEVEL <V> (and ?)
//   SET50 | SETTO%50 (the trigger level at the middle of the signal)
//   TRMD | TRIG_MODE AUTO|NORM|SINGLE|STOP (and ?)
//   ARM | ARM_ACQUISITION    STOP    SAST? | SAMPLE_STATUS?
// Numbers, numbers may carry a unit and an SI prefix ("500mV", "1E-3").
//
// Replies: with the headers (CHDR SHORT; LONG answers as SHORT) they are the
// guide's examples: "C1:VDIV 5.00E-01V", "C1:OFST -5.00E-01V",
// "TDIV 5.00E-09S", "SARA 1.00GSa/s", "TRDL -5.000000ns", "C1:TRA ON",
// "C1:PAVA FREQ,1.000000E+03Hz", "TRSE EDGE,SR,C1,HT,OFF", "TRMD AUTO",
// "SAST Stop", and "*IDN Siglent Technologies,SDS1202X-E,..." as real units
// answer at power-on, the state this model starts in. Without them (CHDR OFF),
// COMM_HEADER says that "headers are omitted from the response and units in
// numbers are suppressed": "5.00E-01", "1.00E+09", "FREQ,1.000000E+03".
// A measurement the scope cannot make reads "****".
//
// The curve: "C1:WF DAT2,#9000002500" (or "DAT2,#9..." without headers),
// one signed byte a sample, then LF LF as the guide's example ends (the
// transport adds the second LF). The record fills the 14-division grid:
// 7000 samples at power-on (the 7k memory depth of two channels on), so
// TRDL (the time of the screen's centre) is the first sample's time plus
// 7 divisions, and SARA is 500 samples a division. WFSU picks every SP-th
// sample from FP, NP of them (0: all). A channel that is not displayed
// gives no curve: the query has no reply and the caller times out, as an
// execution error leaves the SDS's output queue empty; PAVA? then reads
// "****".
//
// Single acquisitions: TRMD SINGLE arms one (as the front panel's Single
// button), ARM arms the next, SAST? answers "Ready" until it is complete,
// then "Stop"; "Auto" (TRMD AUTO) or "Trig'd" (TRMD NORM) while running free.

#include "sim/scopesimule.h"

#include "data/reglagesscope.h"
#include "scope/famillesiglent.h"
#include "sim/scpi.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// "5.00E-01": the C library's %E form, whatever the process locale.
QString Scientifique(double x, int decimales) {
    char tampon[64];
    const auto fin =
        std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::scientific, decimales)
            .ptr;
    return QString::fromLatin1(tampon, fin - tampon).toUpper();
}

// "-5.000000ns", "1.00GSa/s": an SI prefix and a mantissa of 1 to 999;
// `decimales` < 0 asks for 3 significant digits.
QString Ingenieur(double x, int decimales, const char* unite) {
    static const char* const prefixes[] = {"p", "n", "u", "m", "", "k", "M", "G"};
    int rang = 0; // power of 1000
    if (x != 0.0 && std::isfinite(x))
        rang = static_cast<int>(std::floor(std::log10(std::fabs(x)) / 3));
    rang = std::clamp(rang, -4, 3);
    double mantisse = x / std::pow(1000.0, rang);
    int d = decimales;
    if (d < 0) d = std::fabs(mantisse) < 10 ? 2 : std::fabs(mantisse) < 100 ? 1 : 0;
    char tampon[64];
    const auto fin =
        std::to_chars(tampon, tampon + sizeof tampon, mantisse, std::chars_format::fixed, d).ptr;
    return QString::fromLatin1(tampon, fin - tampon) + QLatin1String(prefixes[rang + 4]) +
           QLatin1String(unite);
}

std::optional<double> Nombre(const QString& texte) {
    return NombreSiglent(texte.trimmed());
}

// The PARAMETER_VALUE items and the TDS measurement of the signal model
// that gives each, with its unit.
struct TItem {
    const char* item;
    const char* mnemonique;
    const char* unite;
};
constexpr TItem Items[] = {
    {"FREQ", "FREQuency", "Hz"}, {"PER", "PERIod", "S"},  {"MEAN", "MEAN", "V"},
    {"CMEAN", "CMEan", "V"},     {"PKPK", "PK2pk", "V"},  {"RMS", "RMS", "V"},
    {"CRMS", "CRMs", "V"},       {"MIN", "MINImum", "V"}, {"MAX", "MAXImum", "V"},
    {"RISE", "RISe", "S"},       {"FALL", "FALL", "S"},   {"PWID", "PWIdth", "S"},
    {"WID", "PWIdth", "S"},      {"NWID", "NWIdth", "S"},
};

const TItem* TrouveItem(const QString& nom) {
    for (const TItem& i : Items)
        if (nom.trimmed().compare(QLatin1String(i.item), Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

} // namespace

const std::vector<TScopeSimule::Commande>& TScopeSimule::CommandesSiglent() {
    using S = TScopeSimule;
    using C = Contexte;
    // A reply with its header and unit (CHDR SHORT) or without (CHDR OFF).
    const auto repond = [](S& s, C& c, const QString& entete, const QString& court,
                           const QString& nu) {
        c.enteteFaite = true;
        return s.entetes_ ? entete + QLatin1Char(' ') + court : nu;
    };
    const auto voie = [](const C& c, const char* nom) {
        return QStringLiteral("C%1:").arg(c.voie) + QLatin1String(nom);
    };

    const auto chdr =
        Commande{{},
                 {},
                 [repond](S& s, C& c) {
                     const QString mode =
                         s.entetes_ ? QStringLiteral("SHORT") : QStringLiteral("OFF");
                     return repond(s, c, QStringLiteral("CHDR"), mode, mode);
                 },
                 [](S& s, C& c) {
                     const QString mode = c.arguments.trimmed().toUpper();
                     if (mode == QLatin1String("OFF")) s.entetes_ = false;
                     if (mode == QLatin1String("SHORT") || mode == QLatin1String("LONG"))
                         s.entetes_ = true;
                 }};
    const auto trace = Commande{{},
                                {},
                                [repond, voie](S& s, C& c) {
                                    const QString etat = s.VoieNo(c.voie).affichee
                                                             ? QStringLiteral("ON")
                                                             : QStringLiteral("OFF");
                                    return repond(s, c, voie(c, "TRA"), etat, etat);
                                },
                                [](S& s, C& c) {
                                    const QString mot = c.arguments.trimmed().toUpper();
                                    if (mot == QLatin1String("ON"))
                                        s.VoieNo(c.voie).affichee = true;
                                    if (mot == QLatin1String("OFF"))
                                        s.VoieNo(c.voie).affichee = false;
                                }};
    const auto vdiv = Commande{{},
                               {},
                               [repond, voie](S& s, C& c) {
                                   const QString x = Scientifique(s.VoieNo(c.voie).voltsDiv, 2);
                                   return repond(s, c, voie(c, "VDIV"), x + QLatin1Char('V'), x);
                               },
                               [](S& s, C& c) {
                                   if (const auto x = Nombre(c.arguments); x && *x > 0)
                                       s.VoieNo(c.voie).voltsDiv = s.EchelleAdmise(*x);
                               }};
    // The offset in volts is the trace's position in divisions times its
    // volts per division: volts = code x vdiv / 25 - offset.
    const auto ofst = Commande{{},
                               {},
                               [repond, voie](S& s, C& c) {
                                   const Voie& v = s.VoieNo(c.voie);
                                   const QString x = Scientifique(v.position * v.voltsDiv, 2);
                                   return repond(s, c, voie(c, "OFST"), x + QLatin1Char('V'), x);
                               },
                               [](S& s, C& c) {
                                   if (const auto x = Nombre(c.arguments)) {
                                       Voie& v = s.VoieNo(c.voie);
                                       s.FixePosition(c.voie, *x / v.voltsDiv);
                                   }
                               }};
    const auto tdiv =
        Commande{{},
                 {},
                 [repond](S& s, C& c) {
                     const QString x = Scientifique(s.secondesDiv_, 2);
                     return repond(s, c, QStringLiteral("TDIV"), x + QLatin1Char('S'), x);
                 },
                 [](S& s, C& c) {
                     if (const auto x = Nombre(c.arguments); x && *x > 0)
                         s.secondesDiv_ = SecondesParDivisionProche(*x);
                 }};
    const auto sara = Commande{{},
                               {},
                               [repond](S& s, C& c) {
                                   const double x = 1.0 / s.XIncr();
                                   return repond(s, c, QStringLiteral("SARA"),
                                                 Ingenieur(x, -1, "Sa/s"), Scientifique(x, 2));
                               },
                               {}};
    // TRDL: the time of the grid's centre, 7 divisions after the first sample.
    const auto trdl = Commande{
        {},
        {},
        [repond](S& s, C& c) {
            const double x = s.TempsEchantillon(0) + DivisionsSiglent / 2 * s.secondesDiv_;
            return repond(s, c, QStringLiteral("TRDL"), Ingenieur(x, 6, "s"), Scientifique(x, 6));
        },
        [](S& s, C& c) {
            if (const auto x = Nombre(c.arguments)) {
                const double premier = *x - DivisionsSiglent / 2 * s.secondesDiv_;
                const double point = std::round(-premier / s.XIncr());
                s.declenchement_ =
                    static_cast<int>(std::clamp(point, 0.0, static_cast<double>(s.enregistrement_ - 1)));
            }
        }};
    const auto wfsu =
        Commande{{},
                 {},
                 [repond](S& s, C& c) {
                     const auto lit = [&s](const char* cle, const char* defaut) {
                         const auto it = s.etat_.find(QStringLiteral("WFSU:") + QLatin1String(cle));
                         return it == s.etat_.end() ? QLatin1String(defaut) : it->second;
                     };
                     const QString x = QStringLiteral("SP,%1,NP,%2,FP,%3")
                                           .arg(lit("SP", "0"), lit("NP", "0"), lit("FP", "0"));
                     return repond(s, c, QStringLiteral("WFSU"), x, x);
                 },
                 [](S& s, C& c) {
                     const QStringList items = c.arguments.split(QLatin1Char(','));
                     for (qsizetype k = 0; k + 1 < items.size(); k += 2) {
                         const QString cle = items[k].trimmed().toUpper();
                         bool ok = false;
                         const qint64 n = items[k + 1].trimmed().toLongLong(&ok);
                         if (!ok || n < 0 || n > 1000000000) continue;
                         if (cle == QLatin1String("SP") || cle == QLatin1String("NP") ||
                             cle == QLatin1String("FP"))
                             s.etat_[QStringLiteral("WFSU:") + cle] = QString::number(n);
                     }
                 }};
    const auto wf = Commande{
        {},
        {},
        [](S& s, C& c) {
            c.enteteFaite = true;
            if (c.arguments.trimmed().compare(QLatin1String("DAT2"), Qt::CaseInsensitive) != 0 ||
                !s.VoieNo(c.voie).affichee) {
                c.echec = true;
                return QString();
            }
            const auto entier = [&s](const char* cle) {
                const auto it = s.etat_.find(QStringLiteral("WFSU:") + QLatin1String(cle));
                return it == s.etat_.end() ? 0LL : it->second.toLongLong();
            };
            const qint64 pas = std::max<qint64>(entier("SP"), 1);
            const qint64 premier = std::min<qint64>(entier("FP"), s.enregistrement_);
            qint64 nombre = (s.enregistrement_ - premier + pas - 1) / pas;
            if (const qint64 np = entier("NP"); np > 0) nombre = std::min(nombre, np);
            const std::vector<int> niveaux = s.Acquisition(c.voie);
            QString texte = s.entetes_ ? QStringLiteral("C%1:WF ").arg(c.voie) : QString();
            texte += QStringLiteral("DAT2,#9") +
                     QString::number(nombre).rightJustified(9, QLatin1Char('0'));
            texte.reserve(texte.size() + nombre + 1);
            for (qint64 k = 0; k < nombre; ++k)
                texte += QChar(
                    static_cast<char16_t>(niveaux[static_cast<size_t>(premier + k * pas)] & 0xFF));
            return texte + QLatin1Char('\n');
        },
        {}};
    const auto pava = Commande{
        {},
        {},
        [repond, voie](S& s, C& c) {
            const TItem* item = TrouveItem(c.arguments);
            if (!item) {
                c.echec = true;
                return QString();
            }
            const double x = s.Mesure(c.voie, QLatin1String(item->mnemonique));
            const QString nom = QLatin1String(item->item) + QLatin1Char(',');
            if (std::fabs(x) > 1e37) {
                const QString rien = nom + QStringLiteral("****");
                return repond(s, c, voie(c, "PAVA"), rien, rien);
            }
            const QString v = Scientifique(x, 6);
            return repond(s, c, voie(c, "PAVA"), nom + v + QLatin1String(item->unite), nom + v);
        },
        {}};
    const auto trse = Commande{
        {},
        {},
        [repond](S& s, C& c) {
            const QString x = QStringLiteral("EDGE,SR,C%1,HT,OFF").arg(s.sourceDeclenchement_);
            return repond(s, c, QStringLiteral("TRSE"), x, x);
        },
        [](S& s, C& c) {
            const QStringList items = c.arguments.split(QLatin1Char(','));
            for (qsizetype k = 0; k + 1 < items.size(); ++k) {
                int n = 0;
                if (items[k].trimmed().compare(QLatin1String("SR"), Qt::CaseInsensitive) == 0 &&
                    NoeudCorrespond(items[k + 1].trimmed(), QStringLiteral("C<n>"), &n))
                    s.sourceDeclenchement_ = n;
            }
        }};
    // COUPLING: "C1:CPL D1M" (A1M, D1M, A50, D50, GND): A for AC.
    const auto cpl = Commande{{},
                              {},
                              [repond, voie](S& s, C& c) {
                                  const QString x = s.VoieNo(c.voie).alternatif
                                                        ? QStringLiteral("A1M")
                                                        : QStringLiteral("D1M");
                                  return repond(s, c, voie(c, "CPL"), x, x);
                              },
                              [](S& s, C& c) {
                                  const QString x = c.arguments.trimmed().toUpper();
                                  if (x == QLatin1String("A1M") || x == QLatin1String("D1M"))
                                      s.VoieNo(c.voie).alternatif = x.startsWith(QLatin1Char('A'));
                              }};
    // TRIG_LEVEL: "C1:TRLV 5.00E-01V", the level of the source's trigger;
    // SET50 puts it at the middle of the signal.
    const auto trlv = Commande{{},
                               {},
                               [repond, voie](S& s, C& c) {
                                   const QString x = Scientifique(s.niveauDeclenchement_, 2);
                                   return repond(s, c, voie(c, "TRLV"), x + QLatin1Char('V'), x);
                               },
                               [](S& s, C& c) {
                                   if (const auto x = Nombre(c.arguments))
                                       s.niveauDeclenchement_ = *x;
                               }};
    const auto set50 = Commande{{}, {}, {}, [](S& s, C&) { s.NiveauMoitie(); }};
    const auto trmd =
        Commande{{},
                 {},
                 [repond](S& s, C& c) {
                     const auto it = s.etat_.find(QStringLiteral("TRMD"));
                     const QString x = it == s.etat_.end() ? QStringLiteral("AUTO") : it->second;
                     return repond(s, c, QStringLiteral("TRMD"), x, x);
                 },
                 [](S& s, C& c) {
                     const QString mode = c.arguments.trimmed().toUpper();
                     if (mode == QLatin1String("SINGLE")) {
                         s.sequenceUnique_ = true;
                         s.DemarreAcquisition();
                     } else if (mode == QLatin1String("AUTO") || mode == QLatin1String("NORM")) {
                         s.sequenceUnique_ = false;
                         s.enMarche_ = true;
                     } else if (mode == QLatin1String("STOP")) {
                         s.enMarche_ = false;
                     } else {
                         return;
                     }
                     s.etat_[QStringLiteral("TRMD")] = mode;
                 }};
    const auto arm = [](S& s, C&) { s.DemarreAcquisition(); };
    const auto sast =
        Commande{{},
                 {},
                 [repond](S& s, C& c) {
                     QString x;
                     if (s.AcquisitionFinie())
                         x = QStringLiteral("Stop");
                     else if (s.sequenceUnique_)
                         x = QStringLiteral("Ready");
                     else if (s.etat_[QStringLiteral("TRMD")] == QLatin1String("NORM"))
                         x = QStringLiteral("Trig'd");
                     else
                         x = QStringLiteral("Auto");
                     return repond(s, c, QStringLiteral("SAST"), x, x);
                 },
                 {}};

    // One entry per header form: the same command under each of its names.
    const auto sous = [](const Commande& c, std::vector<QString> noeuds) {
        Commande copie = c;
        copie.noeuds = std::move(noeuds);
        return copie;
    };
    static const std::vector<Commande> table = [&] {
        std::vector<Commande> t = CommandesCommunes();
        // Unlike the TDS, the SDS puts its header before the identity too
        // when its headers are on: "*IDN SIGLENT,SDS2304X,...".
        for (Commande& commune : t)
            if (commune.noeuds == std::vector<QString>{QStringLiteral("*IDN")})
                commune.requete = [repond](S& s, C& c) {
                    return repond(s, c, QStringLiteral("*IDN"), s.identite_, s.identite_);
                };
        for (const char* nom : {"CHDR", "COMM_HEADER"})
            t.push_back(sous(chdr, {QLatin1String(nom)}));
        for (const char* nom : {"TRA", "TRACE"})
            t.push_back(sous(trace, {QStringLiteral("C<n>"), QLatin1String(nom)}));
        for (const char* nom : {"VDIV", "VOLT_DIV"})
            t.push_back(sous(vdiv, {QStringLiteral("C<n>"), QLatin1String(nom)}));
        for (const char* nom : {"OFST", "OFFSET"})
            t.push_back(sous(ofst, {QStringLiteral("C<n>"), QLatin1String(nom)}));
        for (const char* nom : {"TDIV", "TIME_DIV"})
            t.push_back(sous(tdiv, {QLatin1String(nom)}));
        for (const char* nom : {"SARA", "SAMPLE_RATE"})
            t.push_back(sous(sara, {QLatin1String(nom)}));
        for (const char* nom : {"TRDL", "TRIG_DELAY"})
            t.push_back(sous(trdl, {QLatin1String(nom)}));
        for (const char* nom : {"WFSU", "WAVEFORM_SETUP"})
            t.push_back(sous(wfsu, {QLatin1String(nom)}));
        for (const char* nom : {"WF", "WAVEFORM"})
            t.push_back(sous(wf, {QStringLiteral("C<n>"), QLatin1String(nom)}));
        for (const char* nom : {"PAVA", "PARAMETER_VALUE"})
            t.push_back(sous(pava, {QStringLiteral("C<n>"), QLatin1String(nom)}));
        for (const char* nom : {"TRSE", "TRIG_SELECT"})
            t.push_back(sous(trse, {QLatin1String(nom)}));
        for (const char* nom : {"CPL", "COUPLING"})
            t.push_back(sous(cpl, {QStringLiteral("C<n>"), QLatin1String(nom)}));
        for (const char* nom : {"TRLV", "TRIG_LEVEL"})
            t.push_back(sous(trlv, {QStringLiteral("C<n>"), QLatin1String(nom)}));
        for (const char* nom : {"SET50", "SETTO%50"})
            t.push_back(sous(set50, {QLatin1String(nom)}));
        for (const char* nom : {"TRMD", "TRIG_MODE"})
            t.push_back(sous(trmd, {QLatin1String(nom)}));
        for (const char* nom : {"ARM", "ARM_ACQUISITION"})
            t.push_back(Commande{{QLatin1String(nom)}, {}, {}, arm});
        t.push_back(
            Commande{{QStringLiteral("STOP")}, {}, {}, [](S& s, C&) { s.enMarche_ = false; }});
        for (const char* nom : {"SAST", "SAMPLE_STATUS"})
            t.push_back(sous(sast, {QLatin1String(nom)}));
        return t;
    }();
    return table;
}
