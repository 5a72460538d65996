// The simulated TDS 1000/2000's command table, and the commands every
// dialect shares (*IDN?, *RST, ...). The replies are described in
// oscillosimule.h.

#include "data/erreurs.h"
#include "data/mesurestds.h"
#include "data/reglagesscope.h"
#include "sim/scopesimule.h"
#include "sim/scpi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Command table

const std::vector<TScopeSimule::Commande>& TScopeSimule::Commandes() {
    using S = TScopeSimule;
    using C = Contexte;
    // A handler that changes nothing, unlike the empty {} handlers: the entries that carry it,
    // such as *CLS and *WAI, have a callable write form with no effect on the settings.
    auto rien = [](S&, C&) {};
    auto booleen = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    // Zero, a negative number or unreadable text leaves the time base as it was. An accepted value
    // goes through SecondesParDivisionProche first, so the scale read back can differ from the one
    // sent.
    auto echelleH = [](S& s, C& c) {
        if (const auto x = LitReel(c.arguments); x && *x > 0)
            s.secondesDiv_ = SecondesParDivisionProche(*x);
    };
    // Turns a position in seconds into the index of the trigger sample, counted back from the
    // middle of the record. With 1 µs between samples, a position of 100 µs puts the trigger 100
    // samples before the middle. The clamp works on doubles, before the cast, so a huge position
    // ends on the first or last sample instead of overflowing the int.
    auto positionH = [](S& s, C& c) {
        if (const auto x = LitReel(c.arguments)) {
            const double p = std::round(*x / s.XIncr());
            s.declenchement_ = static_cast<int>(
                std::clamp(NbrePoints / 2 - p, 0.0, static_cast<double>(NbrePoints - 1)));
        }
    };
    // Inverse of positionH, worked out from the stored sample index. The reply therefore shows the
    // position after rounding to a whole sample and clamping, and it uses the sample interval in
    // force at the time of the query.
    auto lisPositionH = [](S& s, C&) {
        return Nr3((NbrePoints / 2 - s.declenchement_) * s.XIncr());
    };
    // The scale must stay above zero: the OFFSet command of CommandesVoiesScpi divides by it.
    // Other input is ignored.
    auto echelleV = [](S& s, C& c) {
        if (const auto x = LitReel(c.arguments); x && *x > 0)
            s.VoieNo(c.voie).voltsDiv = s.EchelleAdmise(*x);
    };
    auto lisEchelleV = [](S& s, C& c) { return Nr3(s.VoieNo(c.voie).voltsDiv); };

    // Built on the first call, then shared by every simulated scope, hence the returned reference
    // stays valid. Handlers must reach the scope through their S& argument and never capture one
    // instance. Each entry gives the command's nodes, a second path or {}, the query handler and
    // the write handler; {} marks a form the entry does not have.
    static const std::vector<Commande> table = {
        {{"*IDN"},
         {},
         [](S& s, C& c) {
             // The flag is set while the query handler runs, so it has its meaning only after that
             // call.
             c.sansEntete = true;
             return s.identite_;
         },
         {}},
        {{"*RST"}, {}, {}, [](S& s, C&) { s.ReglagesParDefaut(); }},
        {{"*CLS"}, {}, {}, rien},
        {{"*WAI"}, {}, {}, rien},
        {{"*OPC"},
         {},
         [](S&, C& c) {
             c.sansEntete = true;
             // A constant: no pending operation is looked up, even while an acquisition runs.
             return QStringLiteral("1");
         },
         rien},
        {{"*ESR"},
         {},
         [](S&, C& c) {
             c.sansEntete = true;
             // A constant too: no event bits are kept, so a refused command leaves no trace here.
             return QStringLiteral("0");
         },
         {}},
        {{"HEADer"},
         {},
         [booleen](S& s, C&) { return booleen(s.entetes_); },
         [](S& s, C& c) {
             // Text that LitBooleen cannot read keeps the current setting; the other on/off
             // commands follow the same rule.
             if (const auto b = LitBooleen(c.arguments)) s.entetes_ = *b;
         }},
        {{"VERBose"},
         {},
         [booleen](S& s, C&) { return booleen(s.verbeux_); },
         [](S& s, C& c) {
             if (const auto b = LitBooleen(c.arguments)) s.verbeux_ = *b;
         }},
        {{"SELect", "CH<n>"},
         {},
         [booleen](S& s, C& c) { return booleen(s.VoieNo(c.voie).affichee); },
         [](S& s, C& c) {
             if (const auto b = LitBooleen(c.arguments)) s.VoieNo(c.voie).affichee = *b;
         }},
        {{"CH<n>", "SCAle"}, {}, lisEchelleV, echelleV},
        {{"CH<n>", "VOLts"}, {}, lisEchelleV, echelleV},
        {{"CH<n>", "POSition"},
         {},
         [](S& s, C& c) { return Nr3(s.VoieNo(c.voie).position); },
         [](S& s, C& c) {
             // Goes through FixePosition rather than writing the field, as OFFSet does in the
             // other dialects, so both obey the same limits.
             if (const auto x = LitReel(c.arguments)) s.FixePosition(c.voie, *x);
         }},
        {{"CH<n>", "COUPling"},
         {},
         [](S& s, C& c) {
             return s.VoieNo(c.voie).alternatif ? QStringLiteral("AC") : QStringLiteral("DC");
         },
         [](S& s, C& c) {
             const QString a = c.arguments.trimmed().toUpper();
             // The test comes before the assignment because the assignment alone would turn any
             // word other than AC into DC. With it, a word such as GND leaves the coupling alone.
             if (a == QLatin1String("AC") || a == QLatin1String("DC"))
                 s.VoieNo(c.voie).alternatif = a == QLatin1String("AC");
         }},
        {{"TRIGger", "MAIn", "LEVel"},
         {},
         [](S& s, C&) { return Nr3(s.niveauDeclenchement_); },
         [](S& s, C& c) {
             if (const auto x = LitReel(c.arguments)) s.niveauDeclenchement_ = *x;
         }},
        // TRIGger:MAIn SETLevel: the level at 50 % of the source's signal.
        {{"TRIGger", "MAIn"},
         {},
         {},
         [](S& s, C& c) {
             // SETLevel arrives as an argument after a space, not as a node after a colon, which
             // is why this entry stops at MAIn and tests the word itself. Any other word does
             // nothing.
             if (NoeudCorrespond(c.arguments.trimmed(), QStringLiteral("SETLevel"))) s.NiveauMoitie();
         }},
        {{"HORizontal", "SCAle"},
         {"HORizontal", "MAIn", "SCAle"},
         [](S& s, C&) { return Nr3(s.secondesDiv_); },
         echelleH},
        {{"HORizontal", "MAIn", "SCAle"},
         {},
         [](S& s, C&) { return Nr3(s.secondesDiv_); },
         echelleH},
        {{"HORizontal", "SECdiv"},
         {"HORizontal", "MAIn", "SECdiv"},
         [](S& s, C&) { return Nr3(s.secondesDiv_); },
         echelleH},
        {{"HORizontal", "MAIn", "SECdiv"},
         {},
         [](S& s, C&) { return Nr3(s.secondesDiv_); },
         echelleH},
        {{"HORizontal", "POSition"}, {"HORizontal", "MAIn", "POSition"}, lisPositionH, positionH},
        {{"HORizontal", "MAIn", "POSition"}, {}, lisPositionH, positionH},
        {{"DISplay", "FORMat"},
         {},
         [](S& s, C&) { return s.xy_ ? QStringLiteral("XY") : QStringLiteral("YT"); },
         [](S& s, C& c) {
             const QString f = c.arguments.trimmed().toUpper();
             // Both words must be given in full, in either case. Without this test an unknown word
             // would select YT.
             if (f == QLatin1String("XY") || f == QLatin1String("YT"))
                 s.xy_ = f == QLatin1String("XY");
         }},
        {{"ACQuire", "STOPAfter"},
         {},
         [](S& s, C&) {
             return s.sequenceUnique_ ? QStringLiteral("SEQUENCE") : QStringLiteral("RUNSTOP");
         },
         [](S& s, C& c) {
             const QString mot = c.arguments.trimmed();
             // Only the stop mode changes here; starting and stopping belong to ACQuire:STATE. A
             // word that matches neither form keeps the mode.
             if (NoeudCorrespond(mot, QStringLiteral("SEQuence"))) s.sequenceUnique_ = true;
             if (NoeudCorrespond(mot, QStringLiteral("RUNSTop"))) s.sequenceUnique_ = false;
         }},
        {{"ACQuire", "STATE"},
         {},
         [booleen](S& s, C&) { return booleen(!s.AcquisitionFinie()); },
         [](S& s, C& c) {
             // Starting goes through DemarreAcquisition, while stopping only clears the running
             // flag. The query answers from AcquisitionFinie, so it can turn to 0 without a STOP,
             // for instance once a single sequence is complete.
             const QString mot = c.arguments.trimmed();
             if (NoeudCorrespond(mot, QStringLiteral("RUN")) ||
                 NoeudCorrespond(mot, QStringLiteral("ON")) || mot == QLatin1String("1"))
                 s.DemarreAcquisition();
             else if (NoeudCorrespond(mot, QStringLiteral("STOP")) ||
                      NoeudCorrespond(mot, QStringLiteral("OFF")) || mot == QLatin1String("0"))
                 s.enMarche_ = false;
         }},
        {{"TRIGger", "MAIn", "EDGE", "SOUrce"},
         {},
         [](S& s, C&) { return QStringLiteral("CH%1").arg(s.sourceDeclenchement_); },
         [](S& s, C& c) {
             if (const auto v = LitVoieArgument(c.arguments)) s.sourceDeclenchement_ = *v;
         }},
        {{"AUTOSet"},
         {},
         {},
         [](S& s, C& c) {
             if (NoeudCorrespond(c.arguments.trimmed(), QStringLiteral("EXECute"))) s.Autoreglage();
         }},
        {{"DATa", "SOUrce"},
         {},
         [](S& s, C& c) {
             // The path holds no channel number, so the handler puts the selected source in the
             // context. Code that looks at c.voie after the call then finds the channel the reply
             // is about.
             c.voie = s.source_;
             return QStringLiteral("CH%1").arg(s.source_);
         },
         [](S& s, C& c) {
             if (const auto v = LitVoieArgument(c.arguments)) s.source_ = *v;
             // Runs even when the argument was refused, so the context names the source really in
             // force.
             c.voie = s.source_;
         }},
        {{"DATa", "ENCdg"},
         {},
         [](S& s, C&) { return s.codage_; },
         [](S& s, C& c) {
             const QString mot = c.arguments.trimmed();
             if (NoeudCorrespond(mot, QStringLiteral("ASCIi"))) {
                 s.codage_ = QStringLiteral("ASCII");
                 // Returns before the binary forms, so the binary format and byte order keep their
                 // last values while the encoding is ASCII.
                 return;
             }
             // Each row holds the encoding's name, then the binary format and byte order it
             // implies. SRPbinary, for example, stores SRPBINARY, RP and LSB.
             const char* formes[][3] = {{"RIBinary", "RI", "MSB"},
                                        {"RPBinary", "RP", "MSB"},
                                        {"SRIbinary", "RI", "LSB"},
                                        {"SRPbinary", "RP", "LSB"}};
             // The three fields change together or not at all: a word that matches no row leaves
             // the previous encoding whole.
             for (const auto& f : formes) {
                 if (NoeudCorrespond(mot, QLatin1String(f[0]))) {
                     s.codage_ = QString::fromLatin1(f[0]).toUpper();
                     s.formatBinaire_ = QLatin1String(f[1]);
                     s.ordreOctets_ = QLatin1String(f[2]);
                 }
             }
         }},
        {{"DATa", "WIDth"}, {}, [](S&, C&) { return QStringLiteral("1"); }, rien},
        {{"DATa", "STARt"},
         {},
         [](S& s, C&) { return QString::number(s.debut_); },
         [](S& s, C& c) {
             // Out-of-range values are brought to the nearest bound, so 0 becomes 1. STARt and
             // STOP are each clamped on their own, without looking at the other, so a program may
             // send them in either order.
             if (const auto n = LitEntierArgument(c.arguments))
                 s.debut_ = std::clamp(*n, 1, EnregistrementsOfferts(s.modele_).back());
         }},
        {{"DATa", "STOP"},
         {},
         [](S& s, C&) { return QString::number(s.fin_); },
         [](S& s, C& c) {
             if (const auto n = LitEntierArgument(c.arguments))
                 s.fin_ = std::clamp(*n, 1, EnregistrementsOfferts(s.modele_).back());
         }},
        {{"CURVe"},
         {},
         [](S& s, C& c) {
             c.voie = s.source_;
             // A channel that is not displayed has no curve to give: the query is flagged as
             // failed and its text is empty. Callers must test echec and not the text alone.
             if (!s.VoieNo(c.voie).affichee) {
                 c.echec = true;
                 return QString();
             }
             return s.Courbe(c.voie);
         },
         {}},
        {{"WFMPre", "CH<n>"},
         {},
         [](S& s, C& c) {
             // Set before the display test, so the flag holds for a failed query as well as for a
             // good one.
             c.enteteFaite = true;
             if (!s.VoieNo(c.voie).affichee) {
                 c.echec = true;
                 return QString();
             }
             return s.Preambule(c.voie, false);
         },
         {}},
        {{"WFMPre"},
         {},
         [](S& s, C& c) {
             c.enteteFaite = true;
             c.voie = s.source_;
             if (!s.VoieNo(c.voie).affichee) {
                 c.echec = true;
                 return QString();
             }
             // The second argument separates the two forms: true here, where the channel comes
             // from DATa:SOUrce, and false where the command names it.
             return s.Preambule(c.voie, true);
         },
         {}},
        {{"MEASUrement", "IMMed", "SOUrce[1]"},
         {"MEASUrement", "IMMed", "SOUrce"},
         [](S& s, C& c) {
             c.voie = s.sourceMesure_;
             return QStringLiteral("CH%1").arg(s.sourceMesure_);
         },
         [](S& s, C& c) {
             if (const auto v = LitVoieArgument(c.arguments)) s.sourceMesure_ = *v;
             c.voie = s.sourceMesure_;
         }},
        {{"MEASUrement", "IMMed", "TYPe"},
         {},
         [](S& s, C& c) {
             c.voie = s.sourceMesure_;
             return s.typeMesure_.toUpper();
         },
         [](S& s, C& c) {
             // Stores the table's own spelling and not the text received, so an abbreviated type
             // still reads back in full and the UNIts query can look it up again. An unknown type
             // keeps the previous one.
             if (const TTypeMesureTDS* t = TrouveTypeMesure(c.arguments.trimmed()))
                 s.typeMesure_ = QLatin1String(t->modele);
             c.voie = s.sourceMesure_;
         }},
        {{"MEASUrement", "IMMed", "VALue"},
         {},
         [](S& s, C& c) {
             c.voie = s.sourceMesure_;
             // Computed at each query from the current source and type; no earlier result is kept.
             return Nr3(s.Mesure(s.sourceMesure_, s.typeMesure_), 5);
         },
         {}},
        {{"MEASUrement", "IMMed", "UNIts"},
         {},
         [](S& s, C& c) {
             c.voie = s.sourceMesure_;
             const TTypeMesureTDS* t = TrouveTypeMesure(s.typeMesure_);
             // The double quotes are part of the reply. Volts serve as the unit if the stored type
             // is not in the table.
             return QStringLiteral("\"%1\"").arg(QLatin1String(t ? t->unite : "V"));
         },
         {}},
    };
    return table;
}


// Lets other code borrow one TDS entry by its path. The nodes must be written exactly as in the
// table, capitals and <n> included, such as "CH<n>", "SCAle"; this is not a match for received
// text. The entry is returned as a copy, so changing it leaves the shared table intact.
TScopeSimule::Commande TScopeSimule::CommandeTDS(const std::vector<QString>& noeuds) {
    for (const Commande& c : Commandes())
        if (c.noeuds == noeuds) return c;
    // A path that is not in the table is a programming mistake, so it stops with an error naming
    // the path instead of yielding an empty entry.
    throw Erreur(QStringLiteral("Commande absente de la table du TDS : %1")
                     .arg(QStringList(noeuds.begin(), noeuds.end()).join(QChar(':'))));
}


std::vector<TScopeSimule::Commande> TScopeSimule::CommandesCommunes() {
    using S = TScopeSimule;
    using C = Contexte;
    // Makes a query handler for a fixed reply. The text is captured by value because the handler
    // outlives this call; a reference would dangle.
    const auto sansEntete = [](const QString& texte) {
        return [texte](S&, C& c) {
            c.sansEntete = true;
            return texte;
        };
    };
    // Returned by value, so each dialect can add its own commands to the list without touching the
    // TDS table.
    return {
        {{"*IDN"},
         {},
         [](S& s, C& c) {
             c.sansEntete = true;
             return s.identite_;
         },
         {}},
        {{"*RST"}, {}, {}, [](S& s, C&) { s.ReglagesParDefaut(); }},
        {{"*CLS"}, {}, {}, [](S&, C&) {}},
        {{"*WAI"}, {}, {}, [](S&, C&) {}},
        {{"*OPC"}, {}, sansEntete(QStringLiteral("1")), [](S&, C&) {}},
        {{"*ESR"}, {}, sansEntete(QStringLiteral("0")), {}},
    };
}


// `nombre` is the dialect's way of writing a number, and `signe` tells which way its offset runs
// against the trace position. Handlers keep copies of both.
std::vector<TScopeSimule::Commande> TScopeSimule::CommandesVoiesScpi(QString (*nombre)(double),
                                                                     double signe) {
    using S = TScopeSimule;
    using C = Contexte;
    return {
        {{"CHANnel<n>", "DISPlay"},
         {},
         [](S& s, C& c) {
             return s.VoieNo(c.voie).affichee ? QStringLiteral("1") : QStringLiteral("0");
         },
         [](S& s, C& c) {
             if (const auto b = LitBooleen(c.arguments)) s.VoieNo(c.voie).affichee = *b;
         }},
        {{"CHANnel<n>", "SCALe"},
         {},
         [nombre](S& s, C& c) { return nombre(s.VoieNo(c.voie).voltsDiv); },
         [](S& s, C& c) {
             if (const auto x = LitReel(c.arguments); x && *x > 0)
                 s.VoieNo(c.voie).voltsDiv = s.EchelleAdmise(*x);
         }},
        {{"CHANnel<n>", "OFFSet"},
         {},
         [nombre, signe](S& s, C& c) {
             // The scope stores positions in divisions, while this command speaks in volts. With
             // `signe` at -1, a trace 2 divisions up at 0.5 V per division reads -1 V.
             const Voie& v = s.VoieNo(c.voie);
             // A centred trace reads 0, never -0.
             return nombre(v.position == 0 ? 0.0 : signe * v.position * v.voltsDiv);
         },
         [signe](S& s, C& c) {
             // The reverse conversion: -1 V with `signe` at -1 and 0.5 V per division gives 2
             // divisions. It uses the scale in force now, so the scale should be sent first. A
             // later change to 1 V per division keeps the 2 divisions and makes the offset read -2
             // V.
             if (const auto x = LitReel(c.arguments))
                 s.FixePosition(c.voie, signe * *x / s.VoieNo(c.voie).voltsDiv);
         }},
    };
}
