#pragma once
// Acquisitions without windows, for scripted lab work:
//   ondaxis --liste
//   ondaxis --ressource R --identite
//   ondaxis --ressource R --lire FICHIER [--une-periode]
//   ondaxis --ressource R --mesure TYPE --voie N
// with --simulateur, --delai S, --journal FICHIER and --help.

#include <QStringList>

#include <cstdio>

// True when the arguments ask for a headless action (any "--" option other
// than --simulateur); the windows start otherwise.
bool DemandeLigneCommande(int argc, char* argv[]);

// Runs the action; returns the exit code. Messages go to `sortie` and
// errors, one French line each, to `erreurs`. Needs a QCoreApplication.
int ExecuteLigneCommande(const QStringList& arguments, FILE* sortie = stdout,
                         FILE* erreurs = stderr);
