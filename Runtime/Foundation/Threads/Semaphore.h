// Counting semaphore for threads that sleep until another thread signals them: created with
// count 0, wait without time limit, signal once.
#pragma once
#include <semaphore.h>

class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void WaitForSignal();
    // Takes one count without blocking; false when the count was 0.
    bool TryWait();
    void Signal(int count = 1);

private:
    sem_t m_Semaphore;
};
