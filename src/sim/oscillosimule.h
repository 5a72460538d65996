#pragma once
// The simulated two-channel TDS oscilloscope: its settings, its signal model
// and the interpreter of the programmer commands, with fault injection for
// the tests of the instrument layer.
//
// Commands understood (any case, short or long mnemonics, several commands
// in one message joined by ';', a command without a leading ':' continuing
// the path of the previous one as "MEASU:IMM:SOU CH1; TYP FREQ; VAL?" does):
//   *IDN?  *RST  *CLS  *OPC?  *ESR?  *WAI
//   HEADer ON|OFF|1|0 (and ?)          VERBose ON|OFF|1|0 (and ?)
//   SELect:CH<n> ON|OFF|1|0 (and ?)    CH<n>:SCAle | CH<n>:VOLts <V/div> (and ?)
//   CH<n>:POSition <div> (and ?)       HORizontal[:MAIn]:SCAle | :SECdiv <s/div> (and ?)
//   HORizontal[:MAIn]:POSition <s> (and ?: time from the trigger to the screen centre)
//   DISplay:FORMat YT|XY (and ?)       AUTOSet EXECute
//   DATa:SOUrce CH<n>  DATa:ENCdg ASCIi|RIBinary|RPBinary|SRIbinary|SRPbinary
//   DATa:STARt <n>  DATa:STOP <n> (and ?)
//   DATa:WIDth 1 (and ?: 1; the simulator sends one byte a point)
//   CURVe?  WFMPre:CH<n>?  WFMPre?
//   MEASUrement:IMMed:SOUrce[1] CH<n>  :TYPe <type>  :VALue?  :UNIts? (and ?)
// Measurement types: FREQuency, PERIod, MEAN, CMEan, PK2pk, CRMs, RMS,
// MINImum, MAXImum, RISe, FALL, PWIdth, NWIdth.
//
// Replies are those of a TDS 1000/2000. With headers off (HEAD OFF):
//   *IDN?        TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11   (never a header)
//   SEL:CH1?     1 or 0
//   CH1:SCA?     1.0E0        HOR:SCA? 2.5E-4        DIS:FORM? YT
//   CURVe?       the levels of the DATa:SOUrce channel from DATa:STARt to
//                DATa:STOP, integers -128..127 joined by ','
//   WFMPre:CH1?  "Ch1, DC coupling, 1.0E0 V/div, 2.5E-4 s/div, 2500 points, Sample mode";
//                Y;1.0E-6;0;-1.25E-3;"s";4.0E-2;0.0E0;0.0E0;"Volts";2500
//                (WFID;PT_FMT;XINCR;PT_OFF;XZERO;XUNIT;YMULT;YZERO;YOFF;YUNIT;NR_PT)
//   WFMPre?      BYT_NR;BIT_NR;ENCDG;BN_FMT;BYT_OR;NR_PT;WFID;PT_FMT;XINCR;PT_OFF;
//                XZERO;XUNIT;YMULT;YZERO;YOFF;YUNIT of the DATa:SOUrce channel
//   MEASU:IMM:VAL?  1.0E3, or 9.9E37 when the scope cannot measure
// With headers on (the power-on state, HEAD ON) each query result carries its
// header, long (VERB ON, the default) or short (VERB OFF):
//   :SELECT:CH1 1   :CH1:SCALE 1.0E0   :HORIZONTAL:MAIN:SCALE 2.5E-4
//   :WFMPRE:CH1:WFID "...";PT_FMT Y;XINCR 1.0E-6;PT_OFF 0;XZERO -1.25E-3;XUNIT "s";...
//   :CURVE 12,13,...   :MEASUREMENT:IMMED:VALUE 1.0E3
// Several query results of one message form one reply joined by ';'.
// Errors give no reply, as on the real scope (the caller times out): an
// unknown command or query, CURVe? or WFMPre of a channel that is not
// displayed. A set command with an unusable argument changes nothing.
//
// Record: 2500 points, 250 per horizontal division (XINCR = s/div / 250);
// 8-bit levels, 25 per vertical division, -128..127 (YMULT = V/div / 25,
// YOFF = position x 25, YZERO = 0). Sample i (0-based) is taken at
// (i - PointDeclenchement()) x XINCR from the trigger, the trigger being the
// rising crossing of CH1 through the generator's offset. As on the real TDS
// 1000/2000, PT_OFF is always 0 and XZERO gives the time of the first
// transferred point: time of point k (0-based in the transfer) =
// XZERO + k x XINCR.
//
// Measurements are computed from the model (without the noise, with the
// clipping of the 8-bit range): MEAN, RMS, MINI, MAXI, PK2pk over the
// record; FREQ, PERI, CMEAN, CRMS (true RMS, offset included) over one
// period; RISe and FALL 10 % to 90 %, PWIdth and NWIdth at 50 % of the
// extremes. 9.9E37 when the channel is not displayed, for the period-based
// types also when less than one period is in the record, when the record's
// peak-to-peak is below 2 levels, or (timing types) when a period is shorter
// than two samples; RISe and FALL also when the edge is shorter than one
// sample interval.
//
// Replies wait in a queue until Lit takes them, oldest first, as they would
// in a socket; VideReponses empties it (a device clear).

#include "sim/instrumentsimule.h"
#include "sim/scopesimule.h"

#include <QString>

#include <deque>
#include <optional>
#include <vector>

// Kinds of injected fault.
enum TTypePanne {
    tpReponseRetenue,  // the reply is never given: the caller times out
    tpReponseCoupee,   // the reply is cut (a curve read cut short)
    tpCharabia,        // the reply is replaced by garbage of the same length
    tpPreambuleCourt,  // only the first items of the reply (cut at ';') remain
    tpConnexionFermee, // the link closes: the message is carried out, its reply
                       // and any reply still pending are lost, ConnexionFermee()
                       // is true until RetablitConnexion()
    tpDelai            // the reply comes late: DelaiReponseMs() gives the delay
};

struct TPanne {
    static constexpr int Toujours = 0; // value of `fois` for a permanent fault

    TTypePanne type = tpReponseRetenue;
    // Which messages it hits. Empty: every message that gives a reply (every
    // message for tpConnexionFermee). Otherwise a command header as it would
    // be sent, in short or long form: "CURVe?", "CURV?", "WFMPre:CH2?",
    // "DATA:SOURCE" ... A header ending in '?' hits only the query, one
    // without '?' both the query and the set command. The message is hit
    // when any of its commands matches.
    QString commande;
    // 0: any channel; 1 or 2: only when the command is about that channel (the
    // channel of the header, such as WFMPre:CH2?, or else the DATa:SOUrce
    // channel for CURVe? and WFMPre?, the MEASU:IMM:SOU channel for the
    // measurement queries). A channel in `commande` wins over this field.
    int voie = 0;
    // How many hits it lasts; Toujours (0) for ever.
    int fois = 1;
    // tpDelai: the delay in milliseconds.
    int delaiMs = 0;
    // tpReponseCoupee: number of comma-separated items kept (-1: the first
    // half of the reply's characters, which usually cuts a number in two).
    // tpPreambuleCourt: number of ';'-separated items kept (-1: 10).
    int longueur = -1;
};

class TOscilloSimule : public TInstrumentSimule, public TScopeSimule {
public:
    TOscilloSimule();

    // One message as sent by the control's WriteString; may hold several
    // commands joined by ';' (e.g. "MEASU:IMM:SOU CH1; TYP FREQ; VAL?").
    // Queries queue one reply for the message (several query results in one
    // message are joined with ';' as a real scope does). Like a real
    // scope's output queue, a reply is bounded: once it passes ReponseMaxi
    // characters, the queries after in the message are not answered.
    void Ecrit(const QString& message) override;
    static constexpr qsizetype ReponseMaxi = 1 << 20;
    // The next pending reply, without line terminator; std::nullopt when
    // nothing is pending or the reply is withheld by fault injection (the
    // caller then times out).
    std::optional<QString> Lit() override;
    // Fault "delay": milliseconds the next pending reply takes (0 normally).
    int DelaiReponseMs() const override;
    // Fault "closed connection": true once the simulated link is closed;
    // Ecrit then does nothing and Lit gives nothing.
    bool ConnexionFermee() const override;
    // Reopens a closed link (a new connection); pending replies are dropped.
    void RetablitConnexion() override;
    // Drops the pending replies.
    void VideReponses() override;
    int ReponsesEnAttente() const;

    // The model simulated (TScopeSimule::SetModele); the faults armed
    // are dropped, their commands being those of the former dialect.
    void SetModele(const QString& modele);

    // Fault injection; faults act in the order they were added.
    void AjoutePanne(const TPanne& panne); // Erreur on an unknown command
    void EffacePannes();
    int PannesArmees() const; // faults that have hits left

private:
    struct Reponse {
        QString texte;
        int delaiMs = 0;
    };
    // What a command was about, for the fault filters.
    struct Trace {
        int commande = -1; // index in the command table
        int voie = 0;
        bool requete = false;
    };
    struct PanneArmee {
        TPanne panne;
        int commande = -1; // index in the command table, -1: any
        int voie = 0;
        bool requeteSeule = false;
        int restantes = 0; // hits left; Toujours for ever
    };
    void AppliquePannes(const std::vector<Trace>& traces, std::optional<QString>& reponse,
                        int& delai);
    bool Touche(const PanneArmee& p, const std::vector<Trace>& traces) const;
    QString Charabia(qsizetype longueur);
    std::mt19937 aleaCharabia_;
    std::deque<Reponse> reponses_;
    bool fermee_ = false;
    std::vector<PanneArmee> pannes_;
};
