#include "data/emplacement.h"

#include <QDir>
#include <QStandardPaths>

QString RepertoireDonnees;
QString NomFichierIni;
QString NomVisa;

QString AvecSeparateur(const QString& chemin) {
    if (chemin.isEmpty() || chemin.endsWith(QChar('/'))) return chemin;
    return chemin + QChar('/');
}

QString DossierDocuments() {
    return AvecSeparateur(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void InitialiseEmplacement() {
    const QString dossier = DossierDocuments() + QStringLiteral("Kurvanta");
    // A fresh Linux account may have no documents folder yet: create the
    // whole path. A failure shows later, when the files are written.
    QDir().mkpath(dossier);
    RepertoireDonnees = AvecSeparateur(dossier);
    NomFichierIni = RepertoireDonnees + QStringLiteral("Ondaxis.ini");
    NomVisa.clear();
}
