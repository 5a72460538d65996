#pragma once
// Waiting on the user-interface thread: while an exchange with the
// instrument is awaited, timers and painting go on (a progress bar moves,
// the window repaints) but no user input is handled.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <functional>
#include <future>

// Handles the pending timer and paint events, never user input.
void LaisseVivreInterface();
// Waits `ms` milliseconds while timers and painting go on.
void AttendSansSaisie(int ms);
// Waits `ms` milliseconds handling every event, user input included, and
// ends sooner once `fin` gives true (asked every 10 ms): a long wait that
// a click on a stop button or a closing must cut short.
void AttendInterruptible(int ms, const std::function<bool()>& fin);
// Milliseconds left before `limite`, at most `tranche`, at least 0.
int TrancheAttente(const QDeadlineTimer& limite, int tranche = 20);

// Runs a blocking system call on a helper thread and waits for its end
// while timers and painting go on. The call itself must end by its own
// time-out; it is always waited for, so what it uses stays valid.
template <class F> auto SansBloquerInterface(F appel) -> decltype(appel()) {
    if (!QCoreApplication::instance()) return appel();
    auto resultat = std::async(std::launch::async, std::move(appel));
    while (resultat.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready)
        LaisseVivreInterface();
    return resultat.get();
}
