#pragma once
// The client side of the link: a conversation with a service on a topic,
// opened on demand, an advise link on an item, execute macros, and the
// start of the service's program when nobody answers.

#include "link/protocole.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalSocket;

namespace lien {

// Waits until `fini` holds or `ms` have passed, while timers, painting and
// sockets go on and user input waits (see AttendSansSaisie); true when
// `fini` held.
// `fini` is not called again once it held.
bool AttendJusqua(const std::function<bool()>& fini, int ms);

// Starts a program, as the desktop's "open" would: no arguments, the
// current folder. False when it cannot be started (no such file, not
// executable).
bool LanceProgramme(const QString& chemin);

} // namespace lien

class TClientLien : public QObject {
    Q_OBJECT
public:
    explicit TClientLien(QObject* parent = nullptr);
    ~TClientLien() override;

    QString DdeService;
    QString DdeTopic;
    // Item of the advise link asked for once connected; none when empty.
    QString DdeItem;
    // The program to start when the service does not answer.
    QString ServiceApplication;
    // How long the server may take to answer one request.
    int DelaiReponseMs = 5000;
    // How long a program started by OpenLink may take to open its service.
    int DelaiDemarrageMs = 2000;
    // Starts the service application; replaceable (tests count the starts).
    std::function<bool(const QString&)> Lanceur = lien::LanceProgramme;

    // Connects to DdeService on DdeTopic. When no server answers, starts
    // ServiceApplication once and tries again while it comes up. Once
    // connected, asks for the advise link on DdeItem; a refusal does not
    // fail the connection. True when the conversation is open.
    bool OpenLink();
    // Sends one execute macro. Without `attendAccuse`, true as soon as the
    // macro is handed to the link (the server's answer is not awaited);
    // with it, true only when the server acknowledged it.
    bool ExecuteMacro(const QString& macro, bool attendAccuse = false);
    // Ends the conversation; what was sent is still delivered.
    void CloseLink();
    bool Connecte() const;
    // Whether the last advise request was accepted.
    bool AvisAccepte() const { return avisAccepte_; }

private:
    bool essaie();
    bool envoie(lien::TTrame type, const QByteArray& charge);
    std::optional<lien::TMessage> reponse();

    std::unique_ptr<QLocalSocket> socket_;
    lien::TLecteurTrames lecteur_;
    bool avisAccepte_ = false;
};
