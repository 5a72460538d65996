#include "sim/serveurseriesimule.h"

#include "data/tr.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

TServeurSerieSimule::TServeurSerieSimule(TInstrumentSimule& instrument, QByteArray finLigne,
                                         QObject* parent)
    : QObject(parent), instrument_(instrument), finLigne_(std::move(finLigne)) {}

TServeurSerieSimule::~TServeurSerieSimule() {
    delete lecture_;
    delete ecriture_;
    if (esclave_ >= 0) ::close(esclave_);
    if (maitre_ >= 0) ::close(maitre_);
}

bool TServeurSerieSimule::Ouvre() {
    const auto echec = [this](const char* etape) {
        erreur_ = Ondaxis::tr("Impossible de créer le terminal du générateur série (%1) : %2")
                      .arg(QLatin1String(etape), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    maitre_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (maitre_ < 0) return echec("posix_openpt");
    if (::grantpt(maitre_) != 0) return echec("grantpt");
    if (::unlockpt(maitre_) != 0) return echec("unlockpt");
    char nom[256];
    if (::ptsname_r(maitre_, nom, sizeof nom) != 0) return echec("ptsname");
    chemin_ = QString::fromLocal8Bit(nom);
    // The device's side in raw mode, kept open: no echo of the commands,
    // no conversion of CR or LF, whatever the client sets or leaves.
    esclave_ = ::open(nom, O_RDWR | O_NOCTTY);
    if (esclave_ < 0) return echec("open");
    termios t{};
    if (::tcgetattr(esclave_, &t) != 0) return echec("tcgetattr");
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B115200);
    ::cfsetospeed(&t, B115200);
    if (::tcsetattr(esclave_, TCSANOW, &t) != 0) return echec("tcsetattr");
    const int drapeaux = ::fcntl(maitre_, F_GETFL);
    if (drapeaux < 0 || ::fcntl(maitre_, F_SETFL, drapeaux | O_NONBLOCK) != 0)
        return echec("fcntl");
    lecture_ = new QSocketNotifier(maitre_, QSocketNotifier::Read);
    connect(lecture_, &QSocketNotifier::activated, this, [this] { lit(); });
    ecriture_ = new QSocketNotifier(maitre_, QSocketNotifier::Write);
    ecriture_->setEnabled(false);
    connect(ecriture_, &QSocketNotifier::activated, this, [this] { ecrit(); });
    return true;
}

void TServeurSerieSimule::lit() {
    char octets[4096];
    for (;;) {
        const ssize_t n = ::read(maitre_, octets, sizeof octets);
        if (n <= 0) break; // EAGAIN: all read
        tampon_.append(octets, n);
    }
    qsizetype fin;
    while ((fin = tampon_.indexOf('\n')) >= 0) {
        QByteArray ligne = tampon_.left(fin);
        tampon_.remove(0, fin + 1);
        if (ligne.endsWith('\r')) ligne.chop(1);
        if (ligne.isEmpty()) continue;
        instrument_.Ecrit(QString::fromLatin1(ligne));
        for (;;) {
            const int delai = instrument_.DelaiReponseMs();
            const std::optional<QString> reponse = instrument_.Lit();
            if (!reponse) break;
            sortie_.emplace_back(delai, reponse->toLatin1() + finLigne_);
        }
    }
    if (tampon_.size() > LigneMaxi) tampon_.clear();
    envoie();
}

void TServeurSerieSimule::envoie() {
    while (!enAttente_ && !sortie_.empty()) {
        auto& premier = sortie_.front();
        if (premier.first > 0) {
            // A late reply: it and those after it wait.
            const int delai = premier.first;
            premier.first = 0;
            enAttente_ = true;
            QTimer::singleShot(delai, this, [this] {
                enAttente_ = false;
                envoie();
            });
            return;
        }
        aEcrire_ += premier.second;
        sortie_.pop_front();
    }
    ecrit();
}

void TServeurSerieSimule::ecrit() {
    while (!aEcrire_.isEmpty()) {
        const ssize_t n = ::write(maitre_, aEcrire_.constData(), aEcrire_.size());
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            // The terminal is full: the rest goes when it has room.
            ecriture_->setEnabled(n < 0 && errno == EAGAIN);
            if (!(n < 0 && errno == EAGAIN)) aEcrire_.clear();
            return;
        }
        aEcrire_.remove(0, n);
    }
    ecriture_->setEnabled(false);
}
