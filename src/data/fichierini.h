#pragma once
// The settings file: a small INI file kept whole in memory, in the manner
// of a memory ini file.
//
// - Section and key names match without regard to case; the file keeps the
//   spelling it has.
// - Sections and keys keep the file's order; new keys go after the last key
//   of their section, new sections at the end of the file.
// - Values are the raw text after the first "=", blanks around it removed;
//   no quoting, no escapes. A line break in a written value becomes a blank.
// - Everything the program does not know (other sections, comments starting
//   with ";" or "#", blank lines, stray lines) is written back as it was.
// - The UTF-8 byte order marks at the start of the file, one or several,
//   are written back as they were, whatever the encoding of the rest.
// - After them, read as UTF-8 when the bytes are valid UTF-8, otherwise as
//   Windows-1252; written back in the same encoding, UTF-8 for a new file.
//   A Windows-1252 file that gets a character outside that code page is
//   written as UTF-8 so that nothing is lost.
// - Lines end in LF or CR LF on reading, CR LF on writing.
// - UpdateFile() replaces the file atomically.
//
// A value that cannot be read as the asked type gives the default.
// Duplicate sections are read as one; the first occurrence of a key wins.

#include <QList>
#include <QString>
#include <QStringList>

class TFichierIni {
public:
    // Loads the file when it exists; a missing file gives an empty one.
    explicit TFichierIni(const QString& chemin);

    const QString& FileName() const { return chemin_; }

    QString ReadString(const QString& section, const QString& cle, const QString& defaut) const;
    void WriteString(const QString& section, const QString& cle, const QString& valeur);

    // Decimal integer with optional sign and blanks.
    int ReadInteger(const QString& section, const QString& cle, int defaut) const;
    void WriteInteger(const QString& section, const QString& cle, int valeur);

    // Written "1" / "0"; read: any integer (non-zero is true), or "true" /
    // "false" in any case.
    bool ReadBool(const QString& section, const QString& cle, bool defaut) const;
    void WriteBool(const QString& section, const QString& cle, bool valeur);

    // Written in the locale's notation (SeparateurDecimal); read with a
    // point or a comma (LitNombre).
    double ReadFloat(const QString& section, const QString& cle, double defaut) const;
    void WriteFloat(const QString& section, const QString& cle, double valeur);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& cle) const;
    // Key names of a section, in file order, each once.
    QStringList ReadSection(const QString& section) const;
    // Section names, in file order, each once.
    QStringList ReadSections() const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& cle);

    // Writes the whole file back atomically. False when it cannot be
    // written (the old file then stays as it was) or when an existing file
    // could not be read at loading, so that it is never overwritten blind.
    bool UpdateFile();

private:
    enum class Genre { Autre, Entete, Entree };
    struct Ligne {
        Genre genre = Genre::Autre;
        QString texte; // the line as written
        QString nom;   // section name (Entete) or key name (Entree)
        QString valeur;
    };

    void charge();
    int cherche(const QString& section, const QString& cle) const;
    int chercheEntete(const QString& section) const;
    bool valeurDe(const QString& section, const QString& cle, QString& valeur) const;

    QString chemin_;
    QList<Ligne> lignes_;
    bool utf8_ = true;
    QByteArray marques_; // the byte order marks in front, as read
    bool illisible_ = false;
};
