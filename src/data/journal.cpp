#include "data/journal.h"

#include "data/erreurs.h"
#include "data/texte.h"

#include <QFile>
#include <QFileInfo>

void TJournal::ecritFichier(const QStringList& lignes, bool ajout) {
    if (!actif()) return;
    QFile f(chemin_);
    const auto mode = QIODevice::WriteOnly | (ajout ? QIODevice::Append : QIODevice::Truncate);
    if (!f.open(mode))
        throw EFileError(
            QStringLiteral("Impossible d'ouvrir le journal %1 : %2").arg(chemin_, f.errorString()));
    const QByteArray octets = LignesWindows1252(lignes);
    if (f.write(octets) != octets.size() || !f.flush())
        throw EFileError(QStringLiteral("Impossible d'écrire dans le journal %1 : %2")
                             .arg(chemin_, f.errorString()));
    f.close();
}

void TJournal::Recree(const QStringList& lignes) {
    ecritFichier(lignes, false);
}

void TJournal::Ecrit(const QStringList& lignes) {
    ecritFichier(lignes, true);
}

void TourneJournal(const QString& chemin, qint64 tailleMax) {
    const QFileInfo info(chemin);
    if (!info.isFile() || info.isSymLink() || info.size() <= tailleMax) return;
    const QString ancien = chemin + QStringLiteral(".1");
    QFile::remove(ancien);
    QFile::rename(chemin, ancien);
}
