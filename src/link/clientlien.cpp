#include "link/clientlien.h"

#include "transport/attente.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace lien {

bool AttendJusqua(const std::function<bool()>& fini, int ms) {
    if (fini()) return true;
    if (!QCoreApplication::instance()) return false;
    const QDeadlineTimer limite(ms);
    bool atteint = false;
    QEventLoop boucle;
    // Socket notifications arrive through the loop; a short beat checks
    // the condition after each of them without a signal per case.
    QTimer battement;
    battement.setInterval(2);
    QObject::connect(&battement, &QTimer::timeout, &boucle, [&] {
        if (atteint) return;
        atteint = fini();
        if (atteint || limite.hasExpired()) boucle.quit();
    });
    battement.start();
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
    return atteint;
}

bool LanceProgramme(const QString& chemin) {
    if (chemin.isEmpty()) return false;
    const QFileInfo info(chemin);
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(info.absoluteFilePath(), {});
}

} // namespace lien

using namespace lien;

TClientLien::TClientLien(QObject* parent) : QObject(parent) {}

TClientLien::~TClientLien() {
    CloseLink();
}

bool TClientLien::Connecte() const {
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

bool TClientLien::envoie(TTrame type, const QByteArray& charge) {
    if (!Connecte()) return false;
    const QByteArray trame = CodeTrame(type, charge);
    if (socket_->write(trame) != trame.size()) return false;
    socket_->flush();
    // Everything handed to the system, so that closing loses nothing.
    QLocalSocket* s = socket_.get();
    return AttendJusqua(
               [s] { return s->bytesToWrite() == 0 || s->state() != QLocalSocket::ConnectedState; },
               DelaiReponseMs) &&
           s->bytesToWrite() == 0;
}

std::optional<TMessage> TClientLien::reponse() {
    std::optional<TMessage> r;
    QLocalSocket* s = socket_.get();
    const auto arrivee = [&] {
        lecteur_.Ajoute(s->readAll());
        while (auto m = lecteur_.Suivant()) {
            // Advise data are not read by this program.
            if (m->type == TTrame::Accuse || m->type == TTrame::Refus) {
                r = std::move(m);
                return true;
            }
        }
        return lecteur_.Invalide() || s->state() != QLocalSocket::ConnectedState;
    };
    AttendJusqua(arrivee, DelaiReponseMs);
    return r;
}

bool TClientLien::essaie() {
    socket_ = std::make_unique<QLocalSocket>();
    lecteur_ = TLecteurTrames();
    QLocalSocket* s = socket_.get();
    s->connectToServer(CheminService(DdeService));
    AttendJusqua([s] { return s->state() != QLocalSocket::ConnectingState; }, DelaiReponseMs);
    if (s->state() != QLocalSocket::ConnectedState ||
        !envoie(TTrame::Connexion, DdeTopic.toUtf8())) {
        socket_.reset();
        return false;
    }
    const auto r = reponse();
    if (!r || r->type != TTrame::Accuse) {
        socket_.reset();
        return false;
    }
    return true;
}

bool TClientLien::OpenLink() {
    CloseLink();
    avisAccepte_ = false;
    bool ouvert = essaie();
    if (!ouvert && !ServiceApplication.isEmpty() && Lanceur && Lanceur(ServiceApplication)) {
        // Give the program the time to open its service.
        const QDeadlineTimer limite(DelaiDemarrageMs);
        do {
            ouvert = essaie();
            if (!ouvert)
                AttendSansSaisie(std::min<qint64>(50, std::max<qint64>(limite.remainingTime(), 0)));
        } while (!ouvert && !limite.hasExpired());
    }
    if (!ouvert) return false;
    if (!DdeItem.isEmpty() && envoie(TTrame::Avis, DdeItem.toUtf8())) {
        const auto r = reponse();
        avisAccepte_ = r && r->type == TTrame::Accuse;
    }
    // The server may hang up instead of answering the advise request.
    if (!Connecte()) {
        socket_.reset();
        return false;
    }
    return true;
}

bool TClientLien::ExecuteMacro(const QString& macro, bool attendAccuse) {
    if (!envoie(TTrame::Execution, CodeMacro(macro))) return false;
    if (!attendAccuse) return true;
    const auto r = reponse();
    return r && r->type == TTrame::Accuse;
}

void TClientLien::CloseLink() {
    if (!socket_) return;
    socket_->disconnectFromServer();
    socket_.reset();
}
