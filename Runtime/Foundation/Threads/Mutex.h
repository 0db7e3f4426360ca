// The engine's only lock type: a recursive mutex, used directly or through Mutex::AutoLock. It
// knows its owning thread, so code that relies on a lock being held can assert it.
#pragma once
#include <atomic>
#include <cstdint>
#include <pthread.h>

class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    // Only by the thread that holds the lock.
    void Unlock();
    bool TryLock();
    bool IsLockedByCurrentThread() const;

    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(&mutex) { m_Mutex->Lock(); }
        ~AutoLock() { m_Mutex->Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;
    private:
        Mutex* m_Mutex;
    };

private:
    void Acquired();

    pthread_mutex_t m_Mutex;
    // Written only by the holder; other threads read it only to see that they are not the owner.
    std::atomic<pthread_t> m_Owner{};
    uint32_t m_Depth = 0;  // recursion depth of the holder
};
