#pragma once
// Whether a program that marks its run with a POSIX named semaphore is
// running: the semaphore exists while it runs (it creates the name at start
// and removes it at its end).

#include <QString>

// True when the semaphore `nom` ("/Kurvanta") exists and this user may open
// it. The check only opens an existing name: it never creates one, so no
// trace of it outlives the check and a later check still sees the program
// gone once it has ended. A name that exists but belongs to another user
// counts as absent, like a semaphore of another session.
bool SemaphoreExiste(const QString& nom);
