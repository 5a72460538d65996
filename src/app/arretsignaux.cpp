#include "app/arretsignaux.h"

#include <atomic>
#include <csignal>

#include <pthread.h>

namespace {

// Written by the main thread's handler only, read by the run.
std::atomic<int> recu{0};
static_assert(std::atomic<int>::is_always_lock_free, "used in a signal handler");
constexpr int Signaux[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction anciennes[3];
pthread_t principal;

extern "C" void NoteSignal(int signal) {
    // The kernel hands a signal to any thread that does not block it, so a
    // second signal may run its handler on another thread while the first
    // one is still pending on the main thread. Sent on to the main thread,
    // they are noted there one after the other and the first one noted
    // stays (two pending at once are taken in the kernel's order).
    if (!pthread_equal(pthread_self(), principal)) {
        pthread_kill(principal, signal);
        return;
    }
    int aucun = 0;
    recu.compare_exchange_strong(aucun, signal);
}

} // namespace

TArretSignaux::TArretSignaux() {
    recu = 0;
    principal = pthread_self();
    struct sigaction a {};
    a.sa_handler = NoteSignal;
    // No handler runs inside another one.
    sigemptyset(&a.sa_mask);
    for (const int s : Signaux)
        sigaddset(&a.sa_mask, s);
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
