#pragma once
// While a LimiteTaille lives, no file of this process may grow beyond a few
// bytes: a write failure (as on a full disk) that even root cannot get
// around. The signal the kernel sends then is ignored so that the write
// merely fails.

#include <csignal>
#include <sys/resource.h>

class LimiteTaille {
public:
    LimiteTaille() {
        getrlimit(RLIMIT_FSIZE, &avant_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = avant_;
        limite.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteTaille() {
        setrlimit(RLIMIT_FSIZE, &avant_);
        std::signal(SIGXFSZ, signal_);
    }
    LimiteTaille(const LimiteTaille&) = delete;
    LimiteTaille& operator=(const LimiteTaille&) = delete;

private:
    rlimit avant_{};
    void (*signal_)(int) = nullptr;
};
