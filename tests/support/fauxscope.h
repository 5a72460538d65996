#pragma once
// A peer on a loopback port that is not a real oscilloscope: it answers each
// command line with the next reply of its script, on whatever connection
// the command came. A reply marked "sans fin" is a run of digits with no
// line end, sent until the reader stops reading or closes (or a cap is
// reached). It runs on a thread of its own with plain POSIX sockets, so it
// keeps sending while the test's thread waits inside the transport.

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class TFauxScope {
public:
    // The script entry of an endless reply.
    static QByteArray SansFin() { return QByteArrayLiteral("\x01sans fin"); }
    // Bytes an endless reply sends at most (the loop always ends by itself).
    static constexpr qint64 Plafond = qint64(2) << 30;

    explicit TFauxScope(QList<QByteArray> script) : script_(std::move(script)) {
        ecoute_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (ecoute_ < 0 || ::bind(ecoute_, reinterpret_cast<sockaddr*>(&a), n) != 0 ||
            ::listen(ecoute_, 4) != 0 ||
            ::getsockname(ecoute_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        port_ = ntohs(a.sin_port);
        fil_ = std::thread([this] { sert(); });
    }
    ~TFauxScope() {
        arret_ = true;
        if (fil_.joinable()) fil_.join();
        if (ecoute_ >= 0) ::close(ecoute_);
    }
    TFauxScope(const TFauxScope&) = delete;
    TFauxScope& operator=(const TFauxScope&) = delete;

    quint16 port() const { return port_; }
    // Whether every endless reply has ended: the reader closed the connection.
    bool sansFinTermine() const { return sansFinTermines_ == sansFinCommences_; }

private:
    // Waits for `evenement` on `fd` in short slices, up to 10 s or the stop.
    bool attend(int fd, short evenement) {
        for (int i = 0; i < 500 && !arret_; ++i) {
            pollfd p{fd, evenement, 0};
            const int r = ::poll(&p, 1, 20);
            if (r > 0) return true;
            if (r < 0) return false;
        }
        return false;
    }

    void sert() {
        qsizetype prochaine = 0;
        while (!arret_ && prochaine < script_.size()) {
            if (!attend(ecoute_, POLLIN)) continue;
            const int c = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            QByteArray recu;
            bool ouverte = true;
            while (ouverte && !arret_ && prochaine < script_.size()) {
                if (!attend(c, POLLIN)) break;
                char octets[512];
                const ssize_t lus = ::read(c, octets, sizeof octets);
                if (lus <= 0) break;
                recu.append(octets, lus);
                qsizetype fin;
                while (ouverte && (fin = recu.indexOf('\n')) >= 0 && prochaine < script_.size()) {
                    recu.remove(0, fin + 1);
                    const QByteArray& reponse = script_.at(prochaine++);
                    ouverte = reponse == SansFin() ? envoieSansFin(c) : envoie(c, reponse);
                }
            }
            ::close(c);
        }
    }

    bool envoie(int c, const QByteArray& octets) {
        qsizetype fait = 0;
        while (fait < octets.size()) {
            if (!attend(c, POLLOUT)) return false;
            const ssize_t n = ::send(c, octets.constData() + fait,
                                     static_cast<size_t>(octets.size() - fait), MSG_NOSIGNAL);
            if (n <= 0) return false;
            fait += n;
        }
        return true;
    }

    bool envoieSansFin(int c) {
        ++sansFinCommences_;
        const QByteArray bloc(64 * 1024, '7');
        while (envoyesSansFin_ < Plafond) {
            if (!attend(c, POLLOUT)) break;
            const ssize_t n = ::send(c, bloc.constData(), static_cast<size_t>(bloc.size()),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) break;
            envoyesSansFin_ += n;
        }
        ++sansFinTermines_;
        return false;
    }

    QList<QByteArray> script_;
    int ecoute_ = -1;
    quint16 port_ = 0;
    std::thread fil_;
    std::atomic<bool> arret_{false};
    std::atomic<qint64> envoyesSansFin_{0};
    std::atomic<int> sansFinCommences_{0};
    std::atomic<int> sansFinTermines_{0};
};
