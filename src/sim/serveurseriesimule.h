#pragma once
// A simulated instrument behind a pseudo-terminal, as a serial device
// would be behind /dev/ttyUSB0: the program opens the terminal's path
// (ASRL/dev/pts/N::INSTR) with its serial transport. Each line received
// (ending in "\n", a "\r" before it dropped; empty lines ignored) is one
// message for the instrument; each reply goes back followed by the
// protocol's line end. Bytes travel as Latin-1.
//
// The server keeps the terminal's own side open in raw mode (no echo, no
// line editing, no conversion of line ends), so that a client may come and
// go and the terminal stays; whatever the instrument answers while no
// client reads is thrown away by the client's transport before its next
// command, as with a real device.

#include "sim/instrumentsimule.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <utility>

class QSocketNotifier;

class TServeurSerieSimule : public QObject {
    Q_OBJECT
public:
    // Longest line accepted; past it the line so far is dropped.
    static constexpr qsizetype LigneMaxi = 1 << 16;

    TServeurSerieSimule(TInstrumentSimule& instrument, QByteArray finLigne,
                        QObject* parent = nullptr);
    ~TServeurSerieSimule() override;

    // Creates the pseudo-terminal (posix_openpt, grantpt, unlockpt). False
    // with MessageErreur() on failure.
    bool Ouvre();
    // The path of the terminal's side for the client, such as /dev/pts/3.
    QString Chemin() const { return chemin_; }
    QString MessageErreur() const { return erreur_; }

private:
    void lit();
    void envoie();
    void ecrit();

    TInstrumentSimule& instrument_;
    QByteArray finLigne_;
    int maitre_ = -1;
    int esclave_ = -1;
    QString chemin_;
    QString erreur_;
    QSocketNotifier* lecture_ = nullptr;
    QSocketNotifier* ecriture_ = nullptr;
    QByteArray tampon_;
    std::deque<std::pair<int, QByteArray>> sortie_; // delay in ms, bytes
    QByteArray aEcrire_;
    bool enAttente_ = false;
};
