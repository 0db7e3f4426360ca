#include "Runtime/Foundation/Threads/Semaphore.h"
#include <cerrno>

Semaphore::Semaphore() { sem_init(&m_Semaphore, 0, 0); }
Semaphore::~Semaphore() { sem_destroy(&m_Semaphore); }

void Semaphore::WaitForSignal()
{
    while (sem_wait(&m_Semaphore) != 0 && errno == EINTR) {}
}

bool Semaphore::TryWait()
{
    while (sem_trywait(&m_Semaphore) != 0)
    {
        if (errno != EINTR)
            return false;
    }
    return true;
}

void Semaphore::Signal(int count)
{
    for (int i = 0; i < count; ++i)
        sem_post(&m_Semaphore);
}
