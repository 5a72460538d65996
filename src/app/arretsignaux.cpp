#include "app/arretsignaux.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t recu = 0;
constexpr int Signaux[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction anciennes[3];

extern "C" void NoteSignal(int signal) {
    if (recu == 0) recu = signal;
}

} // namespace

TArretSignaux::TArretSignaux() {
    recu = 0;
    struct sigaction a {};
    a.sa_handler = NoteSignal;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        sigaction(Signaux[i], &a, &anciennes[i]);
}

TArretSignaux::~TArretSignaux() {
    for (int i = 0; i < 3; ++i)
        sigaction(Signaux[i], &anciennes[i], nullptr);
}

int TArretSignaux::Recu() {
    return recu;
}
