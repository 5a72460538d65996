/*
 * Tests for a named semaphore by opening it without O_CREAT, then closing it.
 */
#include "link/semaphore.h"

#include <fcntl.h>
#include <semaphore.h>

bool SemaphoreExiste(const QString& nom) {
    const QByteArray n = nom.toLocal8Bit();
    sem_t* s = sem_open(n.constData(), 0);
    if (s == SEM_FAILED) return false;
    sem_close(s);
    return true;
}
