#pragma once
// The data files the user saves: the analysis program's file (extension
// .KV3) and the tab-separated text table for spreadsheets. Both are written
// in Windows-1252 with CR LF line ends, and atomically: an existing file of
// the same name stays whole until the new one is completely on disk.

#include "data/voies.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// One column of a data set: name, unit, meaning and its values.
struct TColonneDonnees {
    QString nom;
    QString unite;
    QString signif;
    const TVecteur* valeurs = nullptr;
};

// True when the extension of the file name (from the last dot of the name,
// dot included), upper-cased by the user's locale, is ".KV3".
bool EstFichierKurvanta(const QString& nomFichier);

// Full path of the running program, written on the acquisition line of a
// .KV3 file: QCoreApplication::applicationFilePath() unless another path
// was set (tests write byte-exact files). An empty text restores the default.
QString CheminProgramme();
void FixeCheminProgramme(const QString& chemin);

// The bytes of an analysis-program file: header, then `nbreLignes` rows of
// the columns' values, each followed by one blank. With `separateurLocal`
// the values use the locale separator, otherwise the decimal point.
// `commentaire` (one line) is the page comment.
QByteArray TexteFichierKurvanta(const QList<TColonneDonnees>& colonnes, int nbreLignes,
                                bool separateurLocal, const QString& commentaire = {});
// The bytes of a tab text: the source line, the names, the units, the
// meanings, then the rows; every item is followed by a tab. Values are
// written with NombreToStrPoint, a missing value (NaN) as an empty cell.
QByteArray TexteTableau(const QString& source, const QList<TColonneDonnees>& colonnes,
                        int nbreLignes);

// The point series of a graph: slots 0 .. derniereVoie of `voies`, rows
// 0 .. nbrePoints-1 in their present order (the graph sorts before calling).
// In the .KV3 file the meanings are the channels' comments and the values
// use the locale separator; the tab text starts with "Ondaxi" and gives the
// channels' meanings. Throws EFileError; an old file is left whole.
// The bytes SaveDataPoints writes, as a .KV3 file or as a tab text.
// `commentaire` goes to the .KV3 file's page comment (the tab text has no
// place for it).
QByteArray TexteDonneesPoints(bool kurvanta, const std::array<const Tvoie*, NbreVoies>& voies,
                              int derniereVoie, int nbrePoints, const QString& commentaire = {});
void SaveDataPoints(const QString& nomFichier, const std::array<const Tvoie*, NbreVoies>& voies,
                    int derniereVoie, int nbrePoints, const QString& commentaire = {});
// Rows `debut` .. `fin` - 1 of the tab text of TexteDonneesPoints, whose
// header is TexteDonneesPoints with no point: a series written as it goes.
QByteArray LignesDonneesPoints(const std::array<const Tvoie*, NbreVoies>& voies, int derniereVoie,
                               int debut, int fin);

// The curves of the oscilloscope window: the time and every active channel
// among slots 1 and 2, samples 0 .. nbrePoints-1, always with a decimal
// point; the tab text starts with the instrument's name `nomScope`.
// Throws EFileError; an old file is left whole.
// The bytes SaveDataOsc writes, as a .KV3 file or as a tab text.
QByteArray TexteDonneesOsc(bool kurvanta, const std::array<const TvoieOsc*, NbreVoies>& voies,
                           int nbrePoints, const QString& nomScope);
void SaveDataOsc(const QString& nomFichier, const std::array<const TvoieOsc*, NbreVoies>& voies,
                 int nbrePoints, const QString& nomScope);
