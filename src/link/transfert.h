#pragma once
// The transfer texts that carry acquired data to the analysis program
// through the clipboard: tab-separated lines, each ended by CR LF. Built
// here without any window, from the graph and the page information.

#include "data/voies.h"

#include <QString>
#include <QStringList>

class Tgraphe;
class TgrapheOsc;

// The order given to the analysis program with a transfer.
enum Tenvoi {
    eAdd,  // "CLIP|ADD": the clipboard as a new page of the current file
    eLoad, // "CLIP|LOAD": the clipboard as a new file
    ePlus, // "CLIP|PLUS": the clipboard's points added to the current page
};

// The macro of an order.
QString MacroOrdre(Tenvoi Ordre);

// What the page information dialog holds at the time of a transfer.
struct TRenseignementsPage {
    QString Nom;                // page parameter name
    QString Unite;              // its unit
    QString Valeur;             // its value as typed, with a point or a comma
    QString Commentaire;        // page comment
    bool NouveauFichier = true; // "Nouveau fichier" (true) or "Nouvelle page"
};

// Appends the page parameter block: an empty line, then name, unit and
// value, each followed by a tab. Nothing when the name is empty or the
// value does not read as a number.
void AjouteConstante(QStringList& lignes, const TRenseignementsPage& page);

// Sample range of one period of a waveform record.
struct TCycle {
    int premier = 0;
    int dernier = -1;
};

// One period of the curves A (CH1) and B (CH2), N samples each: from the
// first extreme of either curve in the first half of the record to one
// sample after the closest return to the state of that extreme sample.
// The whole record when N < 16, when the curves never leave or never come
// back, or when both are constant. A constant curve (or one without finite
// samples) plays no part in the distance.
TCycle ChercheCycle(const VecteurOsc& A, const VecteurOsc& B, int N);
// One period of the curves read last: the channels not displayed at that
// reading take no part.
TCycle CycleOscillo(const TgrapheOsc& graphe);

// Unwraps the phase (slot 2) of a Bode graph in place, in the present point
// order: no two neighbouring phases differ by more than half a turn
// (360 degrees or 2 pi by AngleDegre). A missing (NaN) phase is left as it
// is and the next one is compared with the last phase known.
void DeroulePhase(Tgraphe& graphe);

// The waveform transfer: program path, title or empty line, comment, names,
// units, meanings, the samples (15 digits, locale separator) of the time
// and the active channels, and the page parameter block. With `UnePeriode`
// the samples of one period only (ChercheCycle on CH1 and CH2).
QStringList TexteOscillo(const TgrapheOsc& graphe, const TRenseignementsPage& page,
                         const QString& programme, const QString& identite, bool UnePeriode);

// The point-series transfer of slots 0 .. DerniereVoie in the present point
// order (the caller sorts, and unwraps a Bode phase, beforehand). A point
// with NaN in some column gives no data line. With `DDE` the page parameter
// block and the directives follow (NOMY, NOMX, LOGX, INCERT or Decibel).
QStringList TexteMultimetre(const Tgraphe& graphe, const TRenseignementsPage& page,
                            const QString& programme, const QString& titre, bool DDE, bool Bode);

// The addition to the current page: the names line and the data lines,
// every point included.
QStringList TexteAjout(const Tgraphe& graphe);

// The lines as they go on the clipboard: each one followed by CR LF.
QString TexteTransfert(const QStringList& lignes);
