#pragma once
// Text files in the form the analysis program reads: Windows-1252 bytes and
// CR LF line ends. A character that Windows-1252 cannot hold becomes "?".

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

QByteArray VersWindows1252(const QString& texte);
// Appends the Windows-1252 bytes of `texte` to `r`.
void AjouteWindows1252(QByteArray& r, QStringView texte);
QString DepuisWindows1252(const QByteArray& octets);

// The lines joined, each followed by CR LF, in Windows-1252.
QByteArray LignesWindows1252(const QStringList& lignes);

// Writes `octets` to `chemin` atomically: the old file stays whole until the
// new one is completely on disk, with the old file's rights; a link is
// followed and stays. A device or a pipe (/dev/null) is written in place.
// Throws EFileError with the reason the system gave, in French.
void EcritFichierAtomique(const QString& chemin, const QByteArray& octets);

// Why writing the file `chemin` failed with the system's error number
// `erreur` (errno), in the user's words; for a missing folder or a file
// where a folder should be, the folder at fault is named.
QString RaisonEchecFichier(int erreur, const QString& chemin);
