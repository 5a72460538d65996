#pragma once
// The Tektronix TBS family (TBS1000B, TBS1000C, TBS2000): the identity rule
// and the readers of its replies, as free functions that take the text or
// bytes of a reply and give its values, so that the tests and the fuzz
// harness reach them without a session.
//
// Sources: Tektronix "TBS1000B and TBS1000B-EDU Series Oscilloscopes
// Programmer Manual" (077-0897), "TBS1000C Series Programmer Manual" and
// "TBS2000 Series Programmer Manual" (077-1149).

#include "data/voies.h"
#include "transport/blocbinaire.h"
#include "scope/famillescope.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Which header a TBS model answers its waveform preamble under: the
// TBS1000B keeps the TDS 1000/2000 one (WFMPre:<item>?, TBS1000B manual,
// Waveform command group); the TBS1000C and TBS2000 have WFMOutpre
// (TBS2000 manual, WFMOutpre:<item>?).
enum class TVarianteTBS { WFMPre, WFMOutpre };

// The variant of an identity reply (*IDN?) whose maker is Tektronix and
// whose model, second field, is a TBS ("TBS1052C", "TBS 1072B-EDU",
// "TBS2072B"); none for any other identity.
std::optional<TVarianteTBS> VarianteTBS(const QString& identite);

// The query of the seven preamble items the read needs, in the order
// LitPreambuleTBS expects them (NR_Pt, XINcr, XZEro, PT_Off, YMUlt, YOFf,
// YZEro), for one variant.
QString RequetePreambuleTBS(TVarianteTBS variante);

// The preamble values of one curve: sample i (0-based) is at
// xZero + (i - ptOff) x xIncr seconds from the trigger and its code c is
// (c - yOff) x yMult + yZero volts (TBS2000 manual, WFMOutpre:YMUlt and
// WFMOutpre:XZEro; TBS1000B manual, WFMPre:YMUlt and WFMPre:XZEro).
struct TPreambuleTBS {
    int nrPt = 0; // points of the next CURVe?, 0..TailleVecteur
    double xIncr = 0;
    double xZero = 0;
    int ptOff = 0;
    double yMult = 0;
    double yOff = 0;
    double yZero = 0;
};

// The reply to RequetePreambuleTBS: seven items joined by ';', each with or
// without its header (":WFMOUTPRE:XINCR 4.0000E-6" or "4.0000E-6"). Throws
// Erreur ("Préambule de la courbe ...") on an empty reply, a count of items
// other than seven, an item that does not read, a number of points outside
// 0..TailleVecteur, an interval that is not positive, or a value that is not
// finite or is the scope's "no value" (9.9E37).
TPreambuleTBS LitPreambuleTBS(const QString& reponse);

// The block rules of CURVe? with DATa:ENCdg RIBinary and DATa:WIDth 1
// (TBS2000 manual, CURVe: "#<x><yyy><data><newline>"): a definite length
// only, at most TailleVecteur bytes, the line end required.
TReglesBloc ReglesBlocTBS();

// The reply to CURVe? (its bytes, line end included) turned into volts in
// `valeur` and seconds in `valeurT` with the preamble `p`; returns the
// number of samples stored. Throws Erreur before anything is written when
// the block is malformed, cut, too long, or when its count differs from
// the preamble's NR_Pt.
int ConvertitCourbeTBS(const QByteArray& reponse, const TPreambuleTBS& p, VecteurOsc& valeur,
                       VecteurOsc& valeurT);

// The value of a MEASUrement:IMMed:VALue? reply (with or without header);
// NaN when it is empty, does not read, is not finite or is the scope's "no
// value" (9.9E37, TBS2000 manual, MEASUrement:IMMed:VALue?).
double LitMesureTBS(const QString& reponse);

// The MEASUrement:IMMed:TYPe argument of a catalogue type, in the long
// form that both the TBS1000B and the TBS2000 manuals list ("FREQUENCY",
// "PK2PK", "CRMS").
QString TypeMesureTBS(TTypeMesure type);
