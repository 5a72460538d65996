#pragma once
// Acquisitions without windows, for scripted lab work:
//   ondaxis --liste
//   ondaxis --ressource R --identite
//   ondaxis --ressource R --lire FICHIER [--une-periode]
//   ondaxis --ressource R --mesure TYPE --voie N
// with --simulateur, --delai S, --journal FICHIER, --langue fr|en and --help.

#include <QStringList>

#include <cstdio>

// True when the arguments ask for a headless action (any "--" option other
// than --simulateur and --langue); the windows start otherwise.
bool DemandeLigneCommande(int argc, char* argv[]);

// Runs the action; returns the exit code. Messages go to `sortie` and
// errors, one line each in the interface's language, to `erreurs`. Needs a
// QCoreApplication.
int ExecuteLigneCommande(const QStringList& arguments, FILE* sortie = stdout,
                         FILE* erreurs = stderr);
