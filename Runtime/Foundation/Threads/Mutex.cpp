#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Logging/Assert.h"

Mutex::Mutex()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_Mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

Mutex::~Mutex() { pthread_mutex_destroy(&m_Mutex); }

void Mutex::Acquired()
{
    if (m_Depth++ == 0)
        m_Owner.store(pthread_self(), std::memory_order_relaxed);
}

void Mutex::Lock()
{
    pthread_mutex_lock(&m_Mutex);
    Acquired();
}

void Mutex::Unlock()
{
    // Unlocking a lock this thread does not hold would release another thread's critical section.
    VEXEL_ASSERT(IsLockedByCurrentThread());
    if (--m_Depth == 0)
        m_Owner.store(pthread_t(), std::memory_order_relaxed);
    pthread_mutex_unlock(&m_Mutex);
}

bool Mutex::TryLock()
{
    if (pthread_mutex_trylock(&m_Mutex) != 0)
        return false;
    Acquired();
    return true;
}

bool Mutex::IsLockedByCurrentThread() const
{
    // Only this thread stores its own id (and clears it before unlocking), so a relaxed read that
    // sees it is exact. No thread has the null id.
    return pthread_equal(m_Owner.load(std::memory_order_relaxed), pthread_self()) != 0;
}
