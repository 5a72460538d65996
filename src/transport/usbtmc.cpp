#include "transport/usbtmc.h"

#include "data/erreurs.h"
#include "transport/attente.h"
#include "transport/descripteur.h"
#include "transport/limitereponse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/usb/tmc.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

QString litAttribut(const QString& dossier, const char* nom) {
    QFile f(dossier + QLatin1Char('/') + QLatin1String(nom));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).trimmed();
}

bool litHexa(const QString& texte, quint16& valeur) {
    bool ok = false;
    const uint v = texte.toUInt(&ok, 16);
    if (!ok || v > 0xFFFF) return false;
    valeur = static_cast<quint16>(v);
    return true;
}

// sysfs: class/usbmisc/usbtmcN/device points to the USB interface folder,
// whose parent is the USB device folder with idVendor, idProduct, serial.
// Walk up from there until a folder holds idVendor.
QString dossierPeripherique(const QString& entree) {
    QString depart = QFileInfo(entree + QStringLiteral("/device")).canonicalFilePath();
    if (depart.isEmpty()) depart = QFileInfo(entree).canonicalFilePath();
    QDir d(depart);
    for (int niveau = 0; niveau < 5 && !depart.isEmpty(); ++niveau) {
        if (QFileInfo::exists(d.filePath(QStringLiteral("idVendor")))) return d.path();
        if (!d.cdUp()) break;
    }
    return {};
}

int numeroNoeud(const QString& noeud) {
    return noeud.mid(6).toInt();
}

} // namespace

QString TPeripheriqueUsbtmc::descripteur() const {
    return DescripteurUsb(idVendor, idProduct, serie.isEmpty() ? noeud : serie);
}

bool TPeripheriqueUsbtmc::repondA(quint16 vendeur, quint16 produit, const QString& numero) const {
    if (vendeur != idVendor || produit != idProduct) return false;
    return numero.compare(serie.isEmpty() ? noeud : serie, Qt::CaseInsensitive) == 0;
}

QList<TPeripheriqueUsbtmc> ListeUsbtmc(const QString& racineSysfs) {
    QList<TPeripheriqueUsbtmc> liste;
    static const QRegularExpression nom(QStringLiteral("^usbtmc[0-9]+$"));
    const QDir classe(racineSysfs + QStringLiteral("/class/usbmisc"));
    const QStringList entrees = classe.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& noeud : entrees) {
        if (!nom.match(noeud).hasMatch()) continue;
        const QString dossier = dossierPeripherique(classe.filePath(noeud));
        if (dossier.isEmpty()) continue;
        TPeripheriqueUsbtmc p;
        p.noeud = noeud;
        if (!litHexa(litAttribut(dossier, "idVendor"), p.idVendor) ||
            !litHexa(litAttribut(dossier, "idProduct"), p.idProduct))
            continue;
        p.serie = litAttribut(dossier, "serial");
        liste.append(p);
    }
    std::sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
        return numeroNoeud(a.noeud) < numeroNoeud(b.noeud);
    });
    return liste;
}

int OuvreNoeudSysteme(const QString& chemin) {
    return ::open(QFile::encodeName(chemin).constData(), O_RDWR | O_CLOEXEC);
}

QString MessageOuvertureUsbtmc(const QString& chemin, int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return QStringLiteral(
                   "Accès refusé à l'oscilloscope (%1) : votre compte n'a pas le droit de "
                   "l'ouvrir. "
                   "Installez les règles udev fournies avec Ondaxis : copiez "
                   "contrib/udev/70-ondaxis-tektronix-uaccess.rules dans /etc/udev/rules.d/ "
                   "(ou 70-ondaxis-tektronix-plugdev.rules si votre compte est du groupe plugdev), "
                   "lancez « sudo udevadm control --reload-rules », puis débranchez et "
                   "rebranchez l'oscilloscope.")
            .arg(chemin);
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("L'oscilloscope (%1) n'est plus là : vérifiez qu'il est branché et "
                              "allumé, puis relancez la recherche.")
            .arg(chemin);
    case EBUSY:
        return QStringLiteral("L'oscilloscope (%1) est déjà utilisé par un autre programme.")
            .arg(chemin);
    default:
        return QStringLiteral("Impossible d'ouvrir l'oscilloscope (%1) : %2")
            .arg(chemin, QString::fromLocal8Bit(std::strerror(code)));
    }
}

TTransportUsbtmc::TTransportUsbtmc(const QString& chemin, int delaiMs, const OuvertureNoeud& ouvre)
    : chemin_(chemin), delaiMs_(delaiMs) {
    errno = 0;
    fd_ = ouvre ? ouvre(chemin) : OuvreNoeudSysteme(chemin);
    if (fd_ < 0) {
        const int code = errno ? errno : EIO;
        fd_ = -1;
        throw Erreur(MessageOuvertureUsbtmc(chemin, code));
    }
    // The driver refuses time-outs below 100 ms.
    __u32 ms = static_cast<__u32>(std::max(delaiMs, 100));
    if (::ioctl(fd_, USBTMC_IOCTL_SET_TIMEOUT, &ms) != 0) {
        const int code = errno;
        ::close(fd_);
        fd_ = -1;
        if (code == ENOTTY || code == EINVAL)
            throw Erreur(QStringLiteral("%1 n'est pas un périphérique USBTMC : le pilote usbtmc "
                                        "du noyau ne le gère pas.")
                             .arg(chemin));
        throw Erreur(MessageOuvertureUsbtmc(chemin, code));
    }
}

TTransportUsbtmc::~TTransportUsbtmc() {
    if (fd_ >= 0) ::close(fd_);
}

void TTransportUsbtmc::echec(const QString& action, int code) {
    if (code == ETIMEDOUT) {
        // Clear the device so that the late reply is not read by the next query.
        Efface();
        throw Erreur(QStringLiteral("L'oscilloscope n'a pas répondu dans le délai de %1 ms (%2).")
                         .arg(delaiMs_)
                         .arg(chemin_));
    }
    if (code == ENODEV || code == ESHUTDOWN || code == ENOENT)
        throw Erreur(
            QStringLiteral("L'oscilloscope (%1) a été débranché : rebranchez-le et reconnectez-le.")
                .arg(chemin_));
    throw Erreur(QStringLiteral("%1 sur l'oscilloscope (%2) : %3")
                     .arg(action, chemin_, QString::fromLocal8Bit(std::strerror(code))));
}

void TTransportUsbtmc::Ecrit(const QString& message) {
    const QByteArray octets = message.toLatin1() + '\n';
    const int fd = fd_;
    qsizetype envoye = 0;
    while (envoye < octets.size()) {
        const auto [n, code] = SansBloquerInterface([fd, &octets, envoye]() {
            const ssize_t r = ::write(fd, octets.constData() + envoye,
                                      static_cast<size_t>(octets.size() - envoye));
            return std::pair<ssize_t, int>(r, r < 0 ? errno : 0);
        });
        if (n < 0) {
            if (code == EINTR) continue;
            echec(QStringLiteral("Erreur d'écriture"), code);
        }
        if (n == 0) echec(QStringLiteral("Erreur d'écriture"), EIO);
        envoye += n;
    }
}

TReponseUsbtmc AssembleReponseUsbtmc(const LectureUsbtmc& lit) {
    // A read as long as the longest reply: an endless sender is stopped at
    // the second read.
    constexpr qsizetype taille = ReponseMaxi;
    TReponseUsbtmc reponse;
    QByteArray tampon(taille, Qt::Uninitialized);
    for (;;) {
        const auto [n, code] = lit(tampon.data(), taille);
        if (n < 0) {
            if (code == EINTR) continue;
            reponse.code = code ? code : EIO;
            return reponse;
        }
        reponse.octets.append(tampon.constData(), static_cast<qsizetype>(n));
        if (reponse.octets.size() > ReponseMaxi) {
            reponse.octets = QByteArray();
            reponse.tropLongue = true;
            return reponse;
        }
        if (n < taille || reponse.octets.endsWith('\n')) return reponse;
    }
}

QString TTransportUsbtmc::Lit() {
    // TDS replies end with a newline.
    QByteArray reponse = LitOctets();
    while (reponse.endsWith('\n') || reponse.endsWith('\r'))
        reponse.chop(1);
    return QString::fromLatin1(reponse);
}

QByteArray TTransportUsbtmc::LitOctets() {
    // The driver gives one message up to its end (EOM): a block comes
    // whole, whatever bytes its data hold.
    const int fd = fd_;
    TReponseUsbtmc r = AssembleReponseUsbtmc([fd](char* tampon, qint64 taille) {
        return SansBloquerInterface([fd, tampon, taille]() {
            const ssize_t n = ::read(fd, tampon, static_cast<size_t>(taille));
            return std::pair<qint64, int>(n, n < 0 ? errno : 0);
        });
    });
    if (r.code != 0) echec(QStringLiteral("Erreur de lecture"), r.code);
    if (r.tropLongue) {
        // The rest of the reply is cleared from the device.
        Efface();
        throw Erreur(MessageReponseTropLongue(chemin_));
    }
    return r.octets;
}

void TTransportUsbtmc::Efface() {
    if (fd_ >= 0) ::ioctl(fd_, USBTMC_IOCTL_CLEAR);
}

QVariant TTransportUsbtmc::Attribut(quint32 id) const {
    return AttributCouche(id, QStringLiteral("Ondaxis USBTMC (noyau Linux)"),
                          QStringLiteral("USBTMC-USB488 1.0"));
}
