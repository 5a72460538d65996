#include "data/texte.h"

#include "data/erreurs.h"

#include <QFileInfo>
#include <QSaveFile>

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

// Why a file could not be written, in the user's words; the system's own
// text (often in English) follows for the details.
QString Raison(const QFileDevice& f, const QString& chemin) {
    QString raison;
    const QFileInfo dossier(QFileInfo(chemin).absolutePath());
    if (!dossier.exists())
        raison = QStringLiteral("le dossier %1 n'existe pas").arg(dossier.filePath());
    else if (!dossier.isDir())
        raison = QStringLiteral("%1 n'est pas un dossier").arg(dossier.filePath());
    else if (f.error() == QFileDevice::PermissionsError)
        raison = QStringLiteral("accès refusé");
    else if (f.error() == QFileDevice::WriteError || f.error() == QFileDevice::ResourceError)
        raison = QStringLiteral("écriture interrompue (disque plein ?)");
    else
        raison = QStringLiteral("le système refuse l'écriture");
    return raison + QStringLiteral(" (") + f.errorString() + QChar(')');
}

} // namespace

QByteArray VersWindows1252(const QString& texte) {
    QByteArray r;
    r.reserve(texte.size());
    for (const char32_t c : texte.toUcs4())
        r.append(VersOctet(c));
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
    QByteArray r;
    for (const QString& l : lignes) {
        r += VersWindows1252(l);
        r += "\r\n";
    }
    return r;
}

void EcritFichierAtomique(const QString& chemin, const QByteArray& octets) {
    QSaveFile f(chemin);
    // Unbuffered: with a buffer, a write cut short at the final flush (disk
    // full) is not seen by commit(), which would then replace the old file
    // with a truncated one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFileError(QStringLiteral("Impossible de créer le fichier %1 : %2")
                             .arg(chemin, Raison(f, chemin)));
    if (f.write(octets) != octets.size() || !f.commit())
        throw EFileError(QStringLiteral("Impossible d'écrire le fichier %1 : %2")
                             .arg(chemin, Raison(f, chemin)));
}
