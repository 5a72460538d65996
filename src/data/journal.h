#pragma once
// The debug log: a plain text file in Windows-1252 with CR LF ends. It is
// never held open: each write opens it for appending, writes, flushes and
// closes it, so the log survives a crash and another program may read it.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

class TJournal {
public:
    TJournal() = default;
    explicit TJournal(const QString& chemin) : chemin_(chemin) {}

    const QString& chemin() const { return chemin_; }
    void FixeChemin(const QString& chemin) { chemin_ = chemin; }
    // A log without a path writes nothing.
    bool actif() const { return !chemin_.isEmpty(); }

    // Empties the file and writes these first lines.
    void Recree(const QStringList& lignes);
    // Appends lines in one opening of the file. Throws EFileError.
    void Ecrit(const QStringList& lignes);
    void Ecrit(const QString& ligne) { Ecrit(QStringList{ligne}); }
    // Appends one line made of these pieces, without joining them first (a
    // reply line holds a whole curve).
    void EcritMorceaux(std::initializer_list<QStringView> morceaux);

private:
    void ecritFichier(const QStringList& lignes, bool ajout);
    void ecritOctets(const QByteArray& octets, bool ajout);
    QString chemin_;
};

// The size past which the command line's own log is rotated.
constexpr qint64 TailleJournalCommande = 1024 * 1024;

// When the regular file `chemin` is larger than `tailleMax` bytes, it
// becomes `chemin` + ".1" (replacing the previous one), so that a log written
// on every run takes at most about twice that size. A failure leaves it.
void TourneJournal(const QString& chemin, qint64 tailleMax);
