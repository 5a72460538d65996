#include "link/serveurlien.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

using namespace lien;

struct TServeurLien::TConversation {
    QLocalSocket* socket = nullptr; // child of the server object
    TLecteurTrames lecteur;
    int sujet = -1; // index in sujets_ once the conversation is open
};

TServeurLien::TServeurLien(QObject* parent) : QObject(parent) {}

TServeurLien::~TServeurLien() {
    Arrete();
}

bool TServeurLien::EnService() const {
    return serveur_ && serveur_->isListening();
}

bool TServeurLien::Ecoute(const QString& service) {
    Arrete();
    const QString chemin = CheminService(service);
    // Someone answers there: the service belongs to another program. (A
    // listen would take the name from it: the socket is made aside and
    // renamed over the old one.)
    {
        QLocalSocket essai;
        essai.connectToServer(chemin);
        if (essai.waitForConnected(500)) {
            essai.abort();
            return false;
        }
    }
    // Otherwise what is there is the socket of a program that ended.
    QLocalServer::removeServer(chemin);
    serveur_ = new QLocalServer(this);
    serveur_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!serveur_->listen(chemin)) {
        delete serveur_;
        serveur_ = nullptr;
        return false;
    }
    service_ = service;
    connect(serveur_, &QLocalServer::newConnection, this, &TServeurLien::nouvelleConnexion);
    return true;
}

void TServeurLien::Arrete() {
    for (auto& c : conversations_) {
        c->socket->disconnect(this);
        c->socket->abort();
        c->socket->deleteLater();
    }
    conversations_.clear();
    if (serveur_) {
        serveur_->close();
        delete serveur_;
        serveur_ = nullptr;
    }
    service_.clear();
}

qint64 TServeurLien::OctetsRecus() const {
    qint64 n = 0;
    for (const auto& c : conversations_)
        n += c->socket->bytesAvailable() + c->lecteur.Taille();
    return n;
}

qint64 TServeurLien::OctetsAEnvoyer() const {
    qint64 n = 0;
    for (const auto& c : conversations_)
        n += c->socket->bytesToWrite();
    return n;
}

void TServeurLien::AjouteSujet(const QString& sujet, TGestionnaire gestionnaire) {
    sujets_.append(TSujet{sujet, std::move(gestionnaire)});
}

void TServeurLien::Suspend() {
    ++suspensions_;
}

void TServeurLien::Reprend() {
    if (suspensions_ > 0 && --suspensions_ == 0) planifie();
}

void TServeurLien::nouvelleConnexion() {
    while (QLocalSocket* s = serveur_->nextPendingConnection()) {
        auto c = std::make_unique<TConversation>();
        c->socket = s;
        // Past this, Qt stops reading the socket and the client waits.
        s->setReadBufferSize(TamponLecture);
        connect(s, &QLocalSocket::readyRead, this, &TServeurLien::planifie);
        connect(s, &QLocalSocket::disconnected, this, &TServeurLien::planifie);
        // A client held back for its unread replies is read again once it
        // takes them.
        connect(s, &QLocalSocket::bytesWritten, this, &TServeurLien::planifie);
        conversations_.push_back(std::move(c));
    }
    planifie();
}

void TServeurLien::planifie() {
    if (planifie_) return;
    planifie_ = true;
    // Requests are always handled from the event loop, never inside the
    // code that happened to let the loop run.
    QTimer::singleShot(0, this, [this] {
        planifie_ = false;
        traite();
    });
}

void TServeurLien::traite() {
    // A handler that opens a box runs the event loop: requests arriving
    // meanwhile wait until it returns.
    if (enCours_) return;
    if (Suspendu()) {
        menage();
        return;
    }
    enCours_ = true;
    bool encore = true;
    while (encore && !Suspendu()) {
        encore = false;
        // By index: a handler may let new connections in.
        for (size_t i = 0; i < conversations_.size() && !Suspendu(); ++i) {
            TConversation& c = *conversations_[i];
            // Frames are taken from the socket only as they are handled, and
            // not while the client leaves its replies unread.
            while (!Suspendu() && c.socket->bytesToWrite() <= SortieMaxi) {
                if (const auto m = c.lecteur.Suivant()) {
                    encore = true;
                    traiteTrame(c, *m);
                    continue;
                }
                if (c.lecteur.Invalide() || c.socket->bytesAvailable() == 0) break;
                c.lecteur.Ajoute(c.socket->read(TamponLecture));
            }
            if (c.lecteur.Invalide()) c.socket->abort();
        }
    }
    enCours_ = false;
    menage();
}

void TServeurLien::menage() {
    if (enCours_) return;
    for (auto it = conversations_.begin(); it != conversations_.end();) {
        TConversation& c = **it;
        QLocalSocket* s = c.socket;
        // Once the client has left, a frame that is not whole never will be.
        const bool reste = s->bytesAvailable() > 0 || c.lecteur.Pret();
        if (s->state() == QLocalSocket::UnconnectedState && !reste) {
            s->disconnect(this);
            s->deleteLater();
            it = conversations_.erase(it);
        } else {
            ++it;
        }
    }
}

void TServeurLien::traiteTrame(TConversation& c, const TMessage& m) {
    QLocalSocket* s = c.socket;
    const auto repond = [s](TTrame type, const QString& raison = {}) {
        if (s->state() != QLocalSocket::ConnectedState) return;
        s->write(CodeTrame(type, raison.toUtf8()));
        s->flush();
    };
    switch (m.type) {
    case TTrame::Connexion: {
        if (c.sujet >= 0) {
            repond(TTrame::Refus, QStringLiteral("conversation déjà ouverte"));
            return;
        }
        const QString sujet = QString::fromUtf8(m.charge);
        for (int k = 0; k < sujets_.size(); ++k)
            if (MemeNom(sujets_.at(k).nom, sujet)) {
                c.sujet = k;
                repond(TTrame::Accuse);
                return;
            }
        repond(TTrame::Refus, QStringLiteral("sujet inconnu"));
        s->disconnectFromServer();
        return;
    }
    case TTrame::Avis:
        // This program offers no item.
        repond(TTrame::Refus, c.sujet < 0 ? QStringLiteral("pas de conversation")
                                          : QStringLiteral("élément inconnu"));
        return;
    case TTrame::Execution: {
        if (c.sujet < 0) {
            repond(TTrame::Refus, QStringLiteral("pas de conversation"));
            return;
        }
        const TGestionnaire gestionnaire = sujets_.at(c.sujet).gestionnaire;
        try {
            if (gestionnaire) gestionnaire(LignesMacro(DecodeMacro(m.charge)));
        } catch (...) {
            // The macro is acknowledged whatever its handling did.
        }
        repond(TTrame::Accuse);
        return;
    }
    case TTrame::Accuse:
    case TTrame::Refus:
    case TTrame::Donnees:
        // Answers are not expected from a client: ignored.
        return;
    }
}
