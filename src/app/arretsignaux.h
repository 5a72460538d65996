#pragma once
// A long run on the command line ends cleanly on SIGINT (Ctrl-C), SIGTERM
// and SIGHUP: while a TArretSignaux lives, these signals only note their
// arrival. The run asks `Recu` after each exchange and during its waits,
// finishes what it is doing (never in the middle of a write), writes what
// it gathered and exits with 128 + the signal. A second signal during that
// ending is noted too and changes nothing. Interrupted system calls start
// again (SA_RESTART), so the exchange in flight runs to its end.

class TArretSignaux {
public:
    TArretSignaux();
    ~TArretSignaux();
    TArretSignaux(const TArretSignaux&) = delete;
    TArretSignaux& operator=(const TArretSignaux&) = delete;

    // The first signal received, 0 while none came.
    static int Recu();
};
