#pragma once
// Binary curves as the oscilloscopes send them: an IEEE 488.2 arbitrary
// block in a reply, read as bytes and never as text, then turned into
// samples.
//
// Forms read (IEEE 488.2-1992, 8.7.9 and 8.7.10, "definite length" and
// "indefinite length arbitrary block response data"):
//   #<n><n digits: the length L><L bytes>   n = 1..9, then an optional LF
//                                            (CR LF tolerated), nothing else
//                                            but a padding byte where the
//                                            rules admit one;
//   #0<bytes>LF                              the data end at the reply's last
//                                            byte, a LF that is not data.
// Replies of the scope families that use them:
//   Rigol DS1000Z, :WAVeform:DATA? (programming guide, Waveform commands):
//     "#9000001200" + 1200 bytes + LF (the "TMC data description header");
//   Keysight InfiniiVision, :WAVeform:DATA? (programmer's guide, :WAVeform
//     commands): "#800001000" + 1000 bytes + LF, possibly after a
//     ":WAV:DATA " header when the instrument's headers are on;
//   Tektronix TBS and TDS, CURVe? with DATa:ENCdg RIBinary (programmer
//     manual, CURVe): "#<x><yyy><data><newline>", possibly after ":CURVE ";
//   Siglent SDS, C<n>:WaveForm? DAT2 (programming guide, WAVEFORM):
//     "C1:WF DAT2,#9000001400" + 1400 bytes + LF.
//
// Every failure is thrown as Erreur with a French text that starts with
// "Bloc binaire" and gives the numbers involved.

#include "data/voies.h"
#include "transport/limitereponse.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

struct TReglesBloc {
    // Position of the '#' in the reply; -1: the first '#' of the reply (the
    // prefixes "DAT2,", ":WAV:DATA " or "C1:WF DAT2," hold none).
    qsizetype debut = -1;
    // Most data bytes accepted. The transports bound every reply to
    // ReponseMaxi, header and line end included.
    qsizetype maxi = ReponseMaxi;
    // "#0" accepted (only for the families that send it).
    bool indefiniAdmis = false;
    // A definite block must be followed by its LF (or CR LF).
    bool finLigneExigee = false;
    // One byte after that line end is the transfer's padding, not an
    // error (a Rigol DS1000Z sends one after :WAVeform:DATA? at times).
    bool octetDeBourrage = false;
};

// The data bytes of the block of `reponse`, as they came.
QByteArray LitBlocBinaire(const QByteArray& reponse, const TReglesBloc& regles = {});

// How the samples are coded in the data bytes.
enum class TCodageEchantillons {
    NonSigne8,     // Rigol :WAV:FORM BYTE; Keysight :WAV:FORM BYTE, :WAV:UNS ON
    Signe8,        // Tektronix RIBinary, DATa:WIDth 1; Siglent DAT2
    NonSigne16MSB, // Keysight :WAV:FORM WORD, :WAV:UNS ON, :WAV:BYT MSBF
    NonSigne16LSB, // Rigol :WAV:FORM WORD; Keysight WORD, UNS ON, BYT LSBF
    Signe16MSB,    // Tektronix RIBinary, DATa:WIDth 2
    Signe16LSB,    // Tektronix SRIBinary, DATa:WIDth 2
};

// Bytes per sample: 1 or 2.
int TailleEchantillon(TCodageEchantillons codage);

// The samples of `donnees`; throws Erreur when the bytes do not make whole
// samples.
std::vector<int> Echantillons(const QByteArray& donnees, TCodageEchantillons codage);

// The samples of `donnees` in `vecteur`, from index 0; returns their count.
// More than TailleVecteur samples are refused before anything is written.
int EchantillonsDansVecteur(const QByteArray& donnees, TCodageEchantillons codage,
                            VecteurOsc& vecteur);

// Bytes of a reply shown in a message: printable ASCII as it is, any other
// byte as \xNN (a binary reply is no text).
QString MontreOctets(const QByteArray& octets);
