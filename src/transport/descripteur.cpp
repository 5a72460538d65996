#include "transport/descripteur.h"

#include "data/erreurs.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

Erreur formeInconnue(const QString& texte) {
    return Erreur(QStringLiteral("Descripteur d'instrument incorrect : « %1 ». Formes reconnues : "
                                 "USB0::0x0699::0x0368::numéro de série::INSTR, "
                                 "TCPIP0::hôte::port::SOCKET, ASRL/dev/ttyUSB0::INSTR et "
                                 "SIM0::TDS2012::INSTR.")
                      .arg(texte));
}

// A USB id, "0x0699" or "1689"; false when it is not a 16-bit number.
bool litIdentifiant(const QString& texte, quint16& valeur) {
    static const QRegularExpression hexa(QStringLiteral("^0x([0-9a-f]{1,4})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,5}$"));
    bool ok = false;
    uint v = 0;
    if (const auto m = hexa.match(texte); m.hasMatch())
        v = m.captured(1).toUInt(&ok, 16);
    else if (decimal.match(texte).hasMatch())
        v = texte.toUInt(&ok, 10);
    if (!ok || v > 0xFFFF) return false;
    valeur = static_cast<quint16>(v);
    return true;
}

} // namespace

TDescripteur AnalyseDescripteur(const QString& texte) {
    const QString t = texte.trimmed();
    const QStringList p = t.split(QStringLiteral("::"));
    static const QRegularExpression usb(QStringLiteral("^USB[0-9]*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tcpip(QStringLiteral("^TCPIP[0-9]*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sim(QStringLiteral("^SIM[0-9]*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression entier(QStringLiteral("^[0-9]+$"));
    const auto est = [](const QString& a, const char* b) {
        return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    };
    TDescripteur d;
    if (p.isEmpty()) throw formeInconnue(texte);

    if (usb.match(p[0]).hasMatch()) {
        // USB0::vid::pid::serial[::interface][::INSTR]
        QStringList r = p.mid(1);
        if (!r.isEmpty() && est(r.last(), "INSTR")) r.removeLast();
        if (r.size() == 4 && entier.match(r[3]).hasMatch()) r.removeLast();
        if (r.size() != 3 || r[2].isEmpty()) throw formeInconnue(texte);
        if (!litIdentifiant(r[0], d.idVendor) || !litIdentifiant(r[1], d.idProduct))
            throw Erreur(QStringLiteral("Descripteur USB incorrect : « %1 ». Le fabricant et le "
                                        "modèle s'écrivent en hexadécimal (0x0699) ou en décimal.")
                             .arg(texte));
        d.genre = TDescripteur::dUsb;
        d.serie = r[2];
        return d;
    }
    if (tcpip.match(p[0]).hasMatch()) {
        if (p.size() == 4 && est(p[3], "SOCKET")) {
            bool ok = false;
            const uint port = p[2].toUInt(&ok, 10);
            if (p[1].isEmpty() || !ok || port == 0 || port > 65535 ||
                !entier.match(p[2]).hasMatch())
                throw Erreur(QStringLiteral("Descripteur de socket incorrect : « %1 ». Forme "
                                            "attendue : TCPIP0::hôte::port::SOCKET, le port "
                                            "entre 1 et 65535.")
                                 .arg(texte));
            d.genre = TDescripteur::dSocket;
            d.hote = p[1];
            d.port = static_cast<quint16>(port);
            return d;
        }
        if (!p.isEmpty() && est(p.last(), "INSTR"))
            throw Erreur(QStringLiteral("Les ressources réseau VXI-11 (« %1 ») ne sont pas prises "
                                        "en charge : utilisez le socket SCPI de l'instrument, "
                                        "TCPIP0::hôte::port::SOCKET.")
                             .arg(texte));
        throw formeInconnue(texte);
    }
    if (p[0].startsWith(QLatin1String("ASRL"), Qt::CaseInsensitive)) {
        // ASRL<path>[::INSTR]: the device's path follows the prefix. VISA's
        // numbered form (ASRL1::INSTR) says nothing of a Linux device.
        QStringList r = p.mid(1);
        if (!r.isEmpty() && est(r.last(), "INSTR")) r.removeLast();
        const QString chemin = p[0].mid(4);
        if (!r.isEmpty() || !chemin.startsWith(QLatin1Char('/')) || chemin.size() < 2)
            throw Erreur(QStringLiteral("Descripteur de port série incorrect : « %1 ». Forme "
                                        "attendue : ASRL suivi du chemin du port, par exemple "
                                        "ASRL/dev/ttyUSB0::INSTR.")
                             .arg(texte));
        d.genre = TDescripteur::dSerie;
        d.chemin = chemin;
        return d;
    }
    if (sim.match(p[0]).hasMatch()) {
        QStringList r = p.mid(1);
        if (!r.isEmpty() && est(r.last(), "INSTR")) r.removeLast();
        if (r.size() != 1 || r[0].isEmpty()) throw formeInconnue(texte);
        d.genre = TDescripteur::dSimulateur;
        d.modele = r[0].toUpper();
        return d;
    }
    throw formeInconnue(texte);
}

QString DescripteurUsb(quint16 idVendor, quint16 idProduct, const QString& serie) {
    return QStringLiteral("USB0::0x%1::0x%2::%3::INSTR")
        .arg(QString::number(idVendor, 16).toUpper().rightJustified(4, QChar('0')),
             QString::number(idProduct, 16).toUpper().rightJustified(4, QChar('0')), serie);
}
