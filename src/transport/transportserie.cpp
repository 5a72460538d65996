#include "transport/transportserie.h"

#include "data/erreurs.h"
#include "transport/attente.h"
#include "transport/limitereponse.h"

#include <QDeadlineTimer>

namespace {

// The longest time a wait goes without letting the interface live (ms).
constexpr int TrancheVie = 10;

} // namespace

TTransportSerie::TTransportSerie(const QString& chemin, int vitesse, int delaiMs)
    : chemin_(chemin), delaiMs_(delaiMs) {
    port_.setPortName(chemin);
    if (!port_.open(QIODevice::ReadWrite)) {
        switch (port_.error()) {
        case QSerialPort::PermissionError:
            throw Erreur(QStringLiteral("Accès refusé au port série %1 : votre compte n'a pas le "
                                        "droit de l'ouvrir. Ajoutez-le au groupe dialout (sudo "
                                        "adduser \"$USER\" dialout), puis fermez la session et "
                                        "reconnectez-vous ; ou bien le port est déjà ouvert par "
                                        "un autre programme.")
                             .arg(chemin));
        case QSerialPort::DeviceNotFoundError:
            throw Erreur(QStringLiteral("Port série %1 absent : vérifiez que le générateur est "
                                        "branché et allumé, puis relancez la recherche.")
                             .arg(chemin));
        default:
            throw Erreur(QStringLiteral("Ouverture impossible du port série %1 : %2")
                             .arg(chemin, port_.errorString()));
        }
    }
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    fixeVitesse(vitesse);
    // Qt reads no more from the system than this: past it the device waits.
    port_.setReadBufferSize(ReponseMaxi);
}

TTransportSerie::~TTransportSerie() {
    port_.close();
}

void TTransportSerie::fixeVitesse(int vitesse) {
    if (vitesse <= 0 || !port_.setBaudRate(vitesse))
        throw Erreur(QStringLiteral("Vitesse refusée par le port série %1 : %2 bauds.")
                         .arg(chemin_)
                         .arg(vitesse));
}

void TTransportSerie::panne(const QString& action) {
    const QString raison = port_.errorString();
    port_.clearError();
    throw Erreur(QStringLiteral("Le port série %1 %2 : %3").arg(chemin_, action, raison));
}

void TTransportSerie::Efface() {
    // What arrived of a reply that came too late, and what the system still
    // holds of it, is dropped.
    port_.waitForReadyRead(0);
    port_.readAll();
    port_.clear(QSerialPort::Input);
    port_.clearError();
}

void TTransportSerie::Ecrit(const QString& message) {
    Efface();
    const QByteArray octets = message.toLatin1() + '\n';
    if (port_.write(octets) != octets.size()) panne(QStringLiteral("refuse la commande"));
    const QDeadlineTimer limite(delaiMs_);
    QDeadlineTimer attente(TrancheVie);
    while (port_.bytesToWrite() > 0) {
        if (limite.hasExpired()) {
            // The rest must not reach the device later, glued to the next
            // command.
            port_.clear(QSerialPort::Output);
            throw Erreur(QStringLiteral("Le port série %1 n'a pas pu envoyer la commande dans le "
                                        "délai de %2 ms.")
                             .arg(chemin_)
                             .arg(delaiMs_));
        }
        if (!port_.waitForBytesWritten(TrancheAttente(limite)) || attente.hasExpired()) {
            if (port_.error() != QSerialPort::NoError && port_.error() != QSerialPort::TimeoutError)
                panne(QStringLiteral("refuse la commande"));
            LaisseVivreInterface();
            attente.setRemainingTime(TrancheVie);
        }
    }
}

QString TTransportSerie::Lit() {
    const QDeadlineTimer limite(delaiMs_);
    QDeadlineTimer attente(TrancheVie);
    while (!port_.canReadLine()) {
        if (port_.bytesAvailable() >= ReponseMaxi) {
            Efface();
            throw Erreur(MessageReponseTropLongue(chemin_));
        }
        if (limite.hasExpired())
            throw Erreur(QStringLiteral("L'instrument du port série %1 n'a pas répondu dans le "
                                        "délai de %2 ms.")
                             .arg(chemin_)
                             .arg(delaiMs_));
        if (!port_.waitForReadyRead(TrancheAttente(limite)) || attente.hasExpired()) {
            // A device unplugged while it was awaited.
            if (port_.error() == QSerialPort::ResourceError)
                panne(QStringLiteral("ne répond plus (appareil débranché ?)"));
            if (port_.error() == QSerialPort::TimeoutError) port_.clearError();
            LaisseVivreInterface();
            attente.setRemainingTime(TrancheVie);
        }
    }
    QByteArray ligne = port_.readLine();
    while (ligne.endsWith('\n') || ligne.endsWith('\r'))
        ligne.chop(1);
    return QString::fromLatin1(ligne);
}

QVariant TTransportSerie::Attribut(quint32 id) const {
    if (id == VI_ATTR_ASRL_BAUD) return port_.baudRate();
    if (id == VI_ATTR_ASRL_STOP_BITS)
        return port_.stopBits() == QSerialPort::TwoStop ? VI_ASRL_STOP_TWO : VI_ASRL_STOP_ONE;
    return AttributCouche(id, QStringLiteral("Ondaxis port série (Qt Serial Port)"),
                          QStringLiteral("ASRL 8N1, lignes finies par LF"));
}

bool TTransportSerie::FixeAttribut(quint32 id, const QVariant& valeur) {
    if (id == VI_ATTR_ASRL_STOP_BITS) {
        bool ok = false;
        const int bits = valeur.toInt(&ok);
        if (!ok || (bits != VI_ASRL_STOP_ONE && bits != VI_ASRL_STOP_TWO) ||
            !port_.setStopBits(bits == VI_ASRL_STOP_TWO ? QSerialPort::TwoStop
                                                        : QSerialPort::OneStop))
            throw Erreur(QStringLiteral("Bits d'arrêt refusés par le port série %1 : %2.")
                             .arg(chemin_, valeur.toString()));
        return true;
    }
    if (id != VI_ATTR_ASRL_BAUD) return false;
    bool ok = false;
    const int vitesse = valeur.toInt(&ok);
    fixeVitesse(ok ? vitesse : 0);
    return true;
}
