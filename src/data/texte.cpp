#include "data/texte.h"

#include "data/erreurs.h"
#include "data/tr.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Code points of bytes 0x80..0x9F; 0 where the byte is undefined.
constexpr char16_t Haut1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char VersOctet(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        // Undefined bytes are read as the code point of the same value:
        // they go back to the same byte.
        const char32_t point = Haut1252[i] ? Haut1252[i] : char32_t(0x80 + i);
        if (point == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// The deepest folder of `chemin` that exists, "" when none does.
QString PremierExistant(QString dossier) {
    while (!dossier.isEmpty() && !QFileInfo::exists(dossier)) {
        const QString parent = QFileInfo(dossier).path();
        if (parent == dossier) return {};
        dossier = parent;
    }
    return dossier;
}

// Writes all of `n` bytes, going on after a short count so that the
// failure that cut it short gives its error number. 0 when done.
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

// A system call's failure with its error number; `creation` when the file
// could not even be made. `lieu`, when given, is the file whose folder the
// reason is about (the file a link names).
struct Echec {
    int erreur = 0;
    bool creation = false;
    QString lieu = {};
};

[[noreturn]] void Signale(const QString& chemin, const Echec& e) {
    throw EFileError(
        (e.creation ? Ondaxis::tr("Impossible de créer le fichier %1 : %2")
                    : Ondaxis::tr("Impossible d'écrire le fichier %1 : %2"))
            .arg(chemin, RaisonEchecFichier(e.erreur, e.lieu.isEmpty() ? chemin : e.lieu)));
}

// A device, a pipe or a socket is written where it is: it cannot be
// replaced by a file (root could replace /dev/null with a regular file).
void EcritSurPlace(const QByteArray& nom, const QByteArray& octets) {
    const int fd = ::open(nom.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw Echec{errno, true};
    int erreur = EcritTout(fd, octets.constData(), static_cast<size_t>(octets.size()));
    if (::close(fd) != 0 && erreur == 0 && errno != EINTR) erreur = errno;
    if (erreur) throw Echec{erreur, false};
}

// The file a link leads to, followed by its text even when that file does
// not exist yet: the link stays and the file it names is written.
QString SuitLiens(QString chemin) {
    for (int i = 0; i < 40 && QFileInfo(chemin).isSymLink(); ++i)
        chemin = QFileInfo(chemin).symLinkTarget();
    return chemin;
}

void Remplace(const QString& chemin, const QByteArray& octets) {
    const QByteArray nom = QFile::encodeName(chemin);
    struct stat etat {};
    const bool existe = ::stat(nom.constData(), &etat) == 0;
    if (!existe && errno != ENOENT) throw Echec{errno, true};
    if (existe && S_ISDIR(etat.st_mode)) throw Echec{EISDIR, true};
    if (existe && !S_ISREG(etat.st_mode)) return EcritSurPlace(nom, octets);
    // A file that may not be written is not replaced either.
    if (existe && ::access(nom.constData(), W_OK) != 0) throw Echec{errno, true};

    // The new file is made beside the old one, so that the rename that
    // puts it in place stays on one file system and is atomic.
    const QString lieu = SuitLiens(chemin);
    const QByteArray cible = QFile::encodeName(lieu);
    QByteArray temporaire;
    int fd = -1;
    for (int essai = 0; fd < 0; ++essai) {
        temporaire = cible + '.' +
                     QByteArray::number(QRandomGenerator::global()->bounded(0x10000000u), 36)
                         .rightJustified(6, '0');
        // Until it holds the old file's rights, nobody else may open it.
        fd = ::open(temporaire.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    existe ? 0600 : 0666);
        if (fd < 0 && (errno != EEXIST || essai >= 100)) throw Echec{errno, true, lieu};
    }
    int erreur = 0;
    if (existe && ::fchmod(fd, etat.st_mode & 07777) != 0) erreur = errno;
    if (!erreur) erreur = EcritTout(fd, octets.constData(), static_cast<size_t>(octets.size()));
    // On disk before it replaces the old file; a file system that cannot
    // sync (EINVAL) has nothing more to write.
    if (!erreur && ::fsync(fd) != 0 && errno != EINVAL) erreur = errno;
    if (::close(fd) != 0 && !erreur && errno != EINTR) erreur = errno;
    if (!erreur && ::rename(temporaire.constData(), cible.constData()) != 0) erreur = errno;
    if (erreur) {
        ::unlink(temporaire.constData());
        throw Echec{erreur, false, lieu};
    }
}

} // namespace

void AjouteWindows1252(QByteArray& r, QStringView texte) {
    const qsizetype debut = r.size();
    const qsizetype n = texte.size();
    r.resize(debut + n);
    char* o = r.data() + debut;
    const char16_t* t = texte.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *o++ = static_cast<char>(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(t[i + 1])) {
            // A character beyond the 16-bit range: not in Windows-1252.
            *o++ = '?';
            ++i;
        } else {
            *o++ = VersOctet(c);
        }
    }
    r.truncate(o - r.data());
}

QByteArray VersWindows1252(const QString& texte) {
    QByteArray r;
    AjouteWindows1252(r, texte);
    return r;
}

QString DepuisWindows1252(const QByteArray& octets) {
    QString r;
    r.reserve(octets.size());
    for (const char o : octets) {
        const auto u = static_cast<unsigned char>(o);
        if (u >= 0x80 && u < 0xA0)
            r += QChar(Haut1252[u - 0x80] ? Haut1252[u - 0x80] : u);
        else
            r += QChar(u);
    }
    return r;
}

QByteArray LignesWindows1252(const QStringList& lignes) {
    qsizetype taille = 0;
    for (const QString& l : lignes)
        taille += l.size() + 2;
    QByteArray r;
    r.reserve(taille);
    for (const QString& l : lignes) {
        AjouteWindows1252(r, l);
        r.append("\r\n", 2);
    }
    return r;
}

QString RaisonEchecFichier(int erreur, const QString& chemin) {
    switch (erreur) {
    case ENOSPC:
        return Ondaxis::tr("disque plein");
    case EDQUOT:
        return Ondaxis::tr("quota de disque dépassé");
    case EROFS:
        return Ondaxis::tr("système de fichiers en lecture seule");
    case EISDIR:
        return Ondaxis::tr("c'est un dossier");
    case EFBIG:
        return Ondaxis::tr("fichier trop grand (limite de taille des fichiers)");
    case EACCES:
    case EPERM:
        return Ondaxis::tr("accès refusé");
    case ENAMETOOLONG:
        return Ondaxis::tr("nom de fichier trop long");
    case ELOOP:
        return Ondaxis::tr("trop de liens symboliques dans le chemin");
    case EIO:
        return Ondaxis::tr("erreur d'entrée-sortie sur le disque");
    case EMFILE:
    case ENFILE:
        return Ondaxis::tr("trop de fichiers ouverts");
    case ETXTBSY:
    case EBUSY:
        return Ondaxis::tr("fichier occupé");
    case ENOENT:
    case ENOTDIR: {
        // The folder at fault: the deepest one that exists is either not a
        // folder, or the folder of the file is missing below it.
        const QString dossier = QFileInfo(chemin).absolutePath();
        const QString existant = PremierExistant(dossier);
        if (!existant.isEmpty() && !QFileInfo(existant).isDir())
            return Ondaxis::tr("%1 n'est pas un dossier").arg(existant);
        if (existant != dossier) return Ondaxis::tr("le dossier %1 n'existe pas").arg(dossier);
        return erreur == ENOENT ? Ondaxis::tr("fichier ou dossier introuvable")
                                : Ondaxis::tr("un élément du chemin n'est pas un dossier");
    }
    default:
        return Ondaxis::tr("erreur du système n° %1 (%2)")
            .arg(erreur)
            .arg(qt_error_string(erreur));
    }
}

void EcritFichierAtomique(const QString& chemin, const QByteArray& octets) {
    try {
        Remplace(chemin, octets);
    } catch (const Echec& e) {
        Signale(chemin, e);
    }
}
