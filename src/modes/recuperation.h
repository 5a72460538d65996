#pragma once
// The recovery file of a series window (multimeter, Bode): the points
// recorded so far with the channels that give them their meaning, written
// again after every change of the series and made durable (new file,
// fsync, rename) before the change shows, so that a crash, a kill or a
// power cut loses at most the point being measured. The window offers it
// back at its next entry and removes it once the series is saved, emptied
// or given up.
//
// Each run of the program keeps its own file, `Ondaxis-<mode>-<run>.recup`
// in the settings folder, and holds a lock on `<file>.verrou` for as long
// as the window lives: two copies on one settings folder (one account
// logged in on two machines) never write over each other's series, and a
// file whose lock nobody holds was left by a run that is no longer alive.
// A series the user discards goes aside as `Ondaxis-<mode>.recup.abandonnee`
// (only the last one is kept); one that cannot be read as
// `<file>.illisible`.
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

#include <memory>
#include <vector>

class Tgraphe;

// What a recovery file holds besides the graph: the mode's own settings.
using TReglagesRecuperation = QMap<QString, QString>;

struct TSerieRetrouvee {
    QDateTime date;
    int points = 0;
};

// One recovery file of a mode: this run's own or one left by another run.
class TFichierRecuperation {
public:
    TFichierRecuperation(const QString& mode, const QString& chemin);
    virtual ~TFichierRecuperation();
    TFichierRecuperation(const TFichierRecuperation&) = delete;
    TFichierRecuperation& operator=(const TFichierRecuperation&) = delete;

    QString Chemin() const { return chemin_; }
    bool Existe() const;

    // Reads the file into `g` (its channels' settings, points and
    // DerniereVoie) and `reglages`. Throws Erreur with the reason when the
    // file is not whole; `g` is then left as it was.
    TSerieRetrouvee Lit(Tgraphe& g, TReglagesRecuperation& reglages) const;
    // Only the date and the count, for the question.
    TSerieRetrouvee Apercu() const;
    // A file that cannot be read goes aside as `<file>.illisible`; gives
    // that name.
    QString MetDeCote();
    // The user discarded the series: it goes aside as the mode's
    // `.abandonnee` file, in place of the one discarded before; gives that
    // name (empty when there was no file).
    QString Abandonne();
    void Supprime();

protected:
    QString mode_;
    QString chemin_;
    int verrou_ = -1; // descriptor of the lock held, or -1
    bool proprietaire_ = false; // this run's own file
    // Takes the lock of the file without waiting; false when another run
    // holds it.
    bool Verrouille();
    QString CheminVerrou() const { return chemin_ + QStringLiteral(".verrou"); }
};

// A series left by a run that is no longer alive. While the object lives
// its lock is held, so that no other copy offers it at the same time.
class TSerieLaissee : public TFichierRecuperation {
public:
    using TFichierRecuperation::TFichierRecuperation;
    friend class TRecuperation;
};

class TRecuperation : public TFichierRecuperation {
public:
    // This run's file of `mode` in the settings folder, its lock taken.
    explicit TRecuperation(const QString& mode);

    // The series of `g` (channels 0 .. DerniereVoie and their settings,
    // NbrePoints points) and `reglages`, durable when it returns; no point
    // removes the file. Throws EFileError.
    void Ecrit(const Tgraphe& g, const TReglagesRecuperation& reglages = {});

    // The files of this mode left by runs that are no longer alive
    // (including the single file of earlier versions), the oldest first;
    // files that cannot be read come first, to be put aside. Each is locked
    // until it is freed.
    std::vector<std::unique_ptr<TSerieLaissee>> Laissees() const;

    // The name that sets a run's files apart: unique to this process.
    static QString IdentifiantExecution();
};
