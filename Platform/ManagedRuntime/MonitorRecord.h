// The runtime's record behind an object's monitor word.
#pragma once
#include <cstdint>
#include <pthread.h>

struct MonitorRecord
{
    MonitorRecord();
    ~MonitorRecord();

    pthread_mutex_t mutex;
    pthread_cond_t available;
    pthread_cond_t pulsed;
    pthread_t owner{};
    int32_t count = 0;
    int32_t waiters = 0;
    int32_t pendingPulses = 0;
    uint64_t pulseGeneration = 0;
};
