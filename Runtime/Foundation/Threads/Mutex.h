// The engine's only lock type: a recursive mutex, used directly or through Mutex::AutoLock.
#pragma once
#include <pthread.h>

class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    bool TryLock();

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
    pthread_mutex_t m_Mutex;
};
