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
    // One opening of the log for appending that lasts while lines are written
    // over some time (a query and its reply): each line goes to the file at
    // once, in one system call, and the file is closed by Ferme or, at the
    // latest, when the object goes. A log without a path writes nothing.
    class Ouverture {
    public:
        explicit Ouverture(TJournal& journal); // throws EFileError
        ~Ouverture();
        Ouverture(const Ouverture&) = delete;
        Ouverture& operator=(const Ouverture&) = delete;
        // One line made of these pieces, not joined first (a reply line
        // holds a whole curve). Throws EFileError.
        void Ecrit(std::initializer_list<QStringView> morceaux);
        // Closes the file. Throws EFileError.
        void Ferme();

    private:
        TJournal& journal_;
        int fd_ = -1;
    };

private:
    void ecritFichier(const QStringList& lignes, bool ajout);
    void ecritOctets(const QByteArray& octets, bool ajout);
    int ouvre(bool ajout) const;
    [[noreturn]] void echecEcriture(int erreur) const;
    QString chemin_;
};

// The size past which the command line's own log is rotated.
constexpr qint64 TailleJournalCommande = 1024 * 1024;

// When the regular file `chemin` is larger than `tailleMax` bytes, it
// becomes `chemin` + ".1" (replacing the previous one), so that a log written
// on every run takes at most about twice that size. A failure leaves it.
void TourneJournal(const QString& chemin, qint64 tailleMax);
