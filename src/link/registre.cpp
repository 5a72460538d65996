/*
 * Reads the per-user key file and works out which executable to start, going from the most
 * specific key to a default path.
 */
#include "link/registre.h"

#include "data/fichierini.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

QString FichierRegistre() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kurvanta/registre.ini");
}

QString LitRegistre(const QString& cle, const QString& valeur) {
    const TFichierIni fichier(FichierRegistre());
    return fichier.ReadString(cle, valeur, QString());
}

QString CheminKurvanta() {
    // A missing value, a missing file and a folder all give an empty string, so the tests below
    // simply pass to the next candidate.
    const auto existant = [](const QString& chemin) {
        return !chemin.isEmpty() && QFileInfo(chemin).isFile() ? chemin : QString();
    };
    QString chemin = existant(
        LitRegistre(QStringLiteral("Software\\Kurvanta\\Kurvanta"), QStringLiteral("Path")));
    if (chemin.isEmpty())
        chemin =
            existant(LitRegistre(QStringLiteral("Software\\Kurvanta"), QStringLiteral("Path")));
    if (chemin.isEmpty())
        chemin = QCoreApplication::applicationDirPath() + QStringLiteral("/kurvanta");
    return chemin;
}
