#pragma once
// Where the program keeps its settings and its debug log.

#include <QString>

// Settings folder (always ending in '/'), settings file, remembered resource.
extern QString RepertoireDonnees;
extern QString NomFichierIni;
extern QString NomVisa;

// Empty stays empty; otherwise exactly one trailing '/'.
QString AvecSeparateur(const QString& chemin);
// The user's documents folder with a trailing '/', or empty when unknown.
QString DossierDocuments();
// Sets the three strings: <documents>/Kurvanta/ (created with its parents if
// missing; a failure is not reported), Ondaxis.ini inside it, NomVisa empty.
void InitialiseEmplacement();
