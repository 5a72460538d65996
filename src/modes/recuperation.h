#pragma once
// The recovery file of a series window (multimeter, Bode): the points
// recorded so far with the channels that give them their meaning, written
// again after every change of the series and made durable (new file,
// fsync, rename) before the change shows, so that a crash, a kill or a
// power cut loses at most the point being measured. The window offers it
// back at its next entry and removes it once the series is saved, emptied
// or given up.
//
// The format is this program's own text, UTF-8, one item a line:
//   ONDAXIS RECUPERATION 1
//   mode <name>            date <ISO date and time>      points <n>
//   derniere <last channel>   and the mode's own keys (reglage <key> <value>)
//   voie <k> <key> <value>    for each channel setting
//   point <x0> <dx0> <x1> <dx1> ...   one line a point, values then uncertainties
//   fin
// Numbers are written in the shortest form that reads back to the same
// double; texts are percent-encoded. A file cut short, changed or of
// another version is refused as a whole.

#include "data/voies.h"

#include <QDateTime>
#include <QMap>
#include <QString>

class Tgraphe;

// What a recovery file holds besides the graph: the mode's own settings.
using TReglagesRecuperation = QMap<QString, QString>;

struct TSerieRetrouvee {
    QDateTime date;
    int points = 0;
};

class TRecuperation {
public:
    // The file `Ondaxis-<mode>.recup` of the settings folder.
    explicit TRecuperation(const QString& mode);

    QString Chemin() const { return chemin_; }
    bool Existe() const;

    // The series of `g` (channels 0 .. DerniereVoie and their settings,
    // NbrePoints points) and `reglages`, durable when it returns; no point
    // removes the file. Throws EFileError.
    void Ecrit(const Tgraphe& g, const TReglagesRecuperation& reglages = {});
    void Supprime();

    // Reads the file into `g` (its channels' settings, points and
    // DerniereVoie) and `reglages`. Throws Erreur with the reason when the
    // file is not whole; `g` is then left as it was.
    TSerieRetrouvee Lit(Tgraphe& g, TReglagesRecuperation& reglages) const;
    // Only the date and the count, for the question.
    TSerieRetrouvee Apercu() const;
    // A file that cannot be read goes aside as `<file>.illisible`; gives
    // that name.
    QString MetDeCote();

private:
    QString mode_;
    QString chemin_;
};
