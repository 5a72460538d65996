#include "data/journal.h"

#include "data/erreurs.h"
#include "data/texte.h"
#include "data/tr.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// write(2) until all is written; 0 when done, else the error number.
int EcritTout(int fd, const char* octets, size_t n) {
    while (n > 0) {
        const ssize_t ecrit = ::write(fd, octets, n);
        if (ecrit < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (ecrit == 0) return EIO;
        octets += ecrit;
        n -= static_cast<size_t>(ecrit);
    }
    return 0;
}

} // namespace

void TJournal::ecritFichier(const QStringList& lignes, bool ajout) {
    if (!actif()) return;
    const QByteArray octets = LignesWindows1252(lignes);
    ecritOctets(octets, ajout);
}

int TJournal::ouvre(bool ajout) const {
    const int fd = ::open(QFile::encodeName(chemin_).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | (ajout ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0)
        throw EFileError(Ondaxis::tr("Impossible d'ouvrir le journal %1 : %2")
                             .arg(chemin_, qt_error_string(errno)));
    return fd;
}

void TJournal::echecEcriture(int erreur) const {
    throw EFileError(Ondaxis::tr("Impossible d'écrire dans le journal %1 : %2")
                         .arg(chemin_, qt_error_string(erreur)));
}

void TJournal::ecritOctets(const QByteArray& octets, bool ajout) {
    if (!actif()) return;
    // Opened, written in one system call and closed: nothing is held between
    // two writes, and nothing waits in a buffer of ours.
    const int fd = ouvre(ajout);
    int erreur = EcritTout(fd, octets.constData(), static_cast<size_t>(octets.size()));
    if (::close(fd) != 0 && erreur == 0 && errno != EINTR) erreur = errno;
    if (erreur) echecEcriture(erreur);
}

namespace {

// One line of pieces in Windows-1252 with its CR LF.
QByteArray LigneMorceaux(std::initializer_list<QStringView> morceaux) {
    qsizetype taille = 2;
    for (const QStringView m : morceaux)
        taille += m.size();
    QByteArray octets;
    octets.reserve(taille);
    for (const QStringView m : morceaux)
        AjouteWindows1252(octets, m);
    octets.append("\r\n", 2);
    return octets;
}

} // namespace

TJournal::Ouverture::Ouverture(TJournal& journal) : journal_(journal) {
    if (journal_.actif()) fd_ = journal_.ouvre(true);
}

TJournal::Ouverture::~Ouverture() {
    if (fd_ >= 0) ::close(fd_);
}

void TJournal::Ouverture::Ecrit(std::initializer_list<QStringView> morceaux) {
    if (fd_ < 0) return;
    const QByteArray octets = LigneMorceaux(morceaux);
    if (const int erreur = EcritTout(fd_, octets.constData(), static_cast<size_t>(octets.size())))
        journal_.echecEcriture(erreur);
}

void TJournal::Ouverture::Ferme() {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) journal_.echecEcriture(errno);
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
