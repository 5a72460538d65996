#pragma once
// USBTMC instruments through the Linux kernel driver: the devices are found
// in sysfs (class "usbmisc", nodes usbtmcN) and talked to through /dev/usbtmcN.

#include "transport/transport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

struct TPeripheriqueUsbtmc {
    QString noeud; // "usbtmc0"
    quint16 idVendor = 0;
    quint16 idProduct = 0;
    QString serie; // empty when the device gives none
    // The descriptor listed by the search; a device without a serial
    // number is named by its node instead.
    QString descripteur() const;
    // Whether it is the device that this descriptor's serial names.
    bool repondA(quint16 vendeur, quint16 produit, const QString& numero) const;
};

// The USBTMC devices under `racineSysfs` (normally "/sys"), in node order.
// A missing class folder means no device.
QList<TPeripheriqueUsbtmc> ListeUsbtmc(const QString& racineSysfs);

// Opens a device node: a file descriptor, or -1 with errno set.
using OuvertureNoeud = std::function<int(const QString& chemin)>;
int OuvreNoeudSysteme(const QString& chemin);

// The user-facing text for a node that cannot be opened (errno `code`).
QString MessageOuvertureUsbtmc(const QString& chemin, int code);

// One read of the driver into `tampon`, at most `taille` bytes: the bytes
// read and 0, or -1 and the errno value.
using LectureUsbtmc = std::function<std::pair<qint64, int>(char* tampon, qint64 taille)>;

// One reply gathered from the driver's reads. The driver gives one message
// up to its end; a message longer than a read comes in several reads, and
// the reply ends at a short read or at a line end. `code` is the errno of a
// failed read (0 when none). Past ReponseMaxi bytes (limitereponse.h) no
// more is read: `tropLongue` is set and `octets` left empty.
struct TReponseUsbtmc {
    QByteArray octets;
    int code = 0;
    bool tropLongue = false;
};
TReponseUsbtmc AssembleReponseUsbtmc(const LectureUsbtmc& lit);

class TTransportUsbtmc : public TTransport {
public:
    // Opens `chemin` with `ouvre` and sets the driver's time-out.
    // Throws Erreur with a text that says how to fix a refused access.
    TTransportUsbtmc(const QString& chemin, int delaiMs, const OuvertureNoeud& ouvre);
    ~TTransportUsbtmc() override;

    void Ecrit(const QString& message) override;
    QString Lit() override;
    QByteArray LitOctets() override;
    void Efface() override;
    QVariant Attribut(quint32 id) const override;

private:
    [[noreturn]] void echec(const QString& action, int code);
    QString chemin_;
    int delaiMs_;
    int fd_ = -1;
};
