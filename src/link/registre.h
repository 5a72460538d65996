#pragma once
// Where the analysis program says it lives. On Linux its registry entries
// are a per-user key file, "Kurvanta/registre.ini" in the XDG config folder
// (~/.config by default): each section is a key path under the user's
// registry root, each entry a value of that key, e.g.
//
//   [Software\Kurvanta\Kurvanta]
//   Path=/opt/kurvanta/bin/kurvanta
//
// Key paths and value names match without regard to case.

#include <QString>

// Path of the key file.
QString FichierRegistre();
// A string value of a key; empty when the file, the key or the value is
// missing.
QString LitRegistre(const QString& cle, const QString& valeur);

// The analysis program to start: the value "Path" of the key
// "Software\Kurvanta\Kurvanta", else that of "Software\Kurvanta", each
// kept only when a file exists there; else "kurvanta" beside this
// program's executable (not checked).
QString CheminKurvanta();
