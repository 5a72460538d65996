#pragma once
// Text files in the form the analysis program reads: Windows-1252 bytes and
// CR LF line ends. A character that Windows-1252 cannot hold becomes "?".

#include <QByteArray>
#include <QString>
#include <QStringList>

QByteArray VersWindows1252(const QString& texte);
QString DepuisWindows1252(const QByteArray& octets);

// The lines joined, each followed by CR LF, in Windows-1252.
QByteArray LignesWindows1252(const QStringList& lignes);

// Writes `octets` to `chemin` atomically: the old file stays whole until the
// new one is completely on disk. Throws EFileError with a clear message.
void EcritFichierAtomique(const QString& chemin, const QByteArray& octets);
