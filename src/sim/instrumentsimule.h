#pragma once
// What the in-process transport and the socket server need of a simulated
// instrument: messages in, replies out through a queue, and the state of
// its link.

#include <QString>

#include <optional>

class TInstrumentSimule {
public:
    virtual ~TInstrumentSimule() = default;

    // One message as sent by the control's WriteString (several commands
    // may be joined by ';'); queries queue one reply for the message.
    virtual void Ecrit(const QString& message) = 0;
    // The next pending reply, without line terminator; std::nullopt when
    // nothing is pending or the reply is withheld (the caller times out).
    virtual std::optional<QString> Lit() = 0;
    // Milliseconds the next pending reply takes (0 normally).
    virtual int DelaiReponseMs() const = 0;
    // True once the simulated link is closed.
    virtual bool ConnexionFermee() const = 0;
    // Reopens a closed link (a new connection); pending replies are dropped.
    virtual void RetablitConnexion() = 0;
    // Drops the pending replies (a device clear).
    virtual void VideReponses() = 0;
};
