#pragma once
// What the in-process transport and the socket server need of a simulated
// instrument: messages in, replies out through a queue, and the state of
// its link.

#include <QDeadlineTimer>
#include <QString>

#include <deque>
#include <optional>
#include <utility>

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

// The output queue of a simulated instrument whose replies may come late:
// each reply is available from its deadline on, read oldest first; a late
// reply holds back those after it.
class TFileReponsesSimulee : public TInstrumentSimule {
public:
    std::optional<QString> Lit() override {
        if (reponses_.empty()) return std::nullopt;
        QString r = std::move(reponses_.front().first);
        reponses_.pop_front();
        return r;
    }
    int DelaiReponseMs() const override {
        if (reponses_.empty()) return 0;
        return static_cast<int>(std::max<qint64>(reponses_.front().second.remainingTime(), 0));
    }
    void RetablitConnexion() override { reponses_.clear(); }
    void VideReponses() override { reponses_.clear(); }

protected:
    void Repond(QString reponse, QDeadlineTimer quand) {
        reponses_.emplace_back(std::move(reponse), quand);
    }

private:
    std::deque<std::pair<QString, QDeadlineTimer>> reponses_;
};
