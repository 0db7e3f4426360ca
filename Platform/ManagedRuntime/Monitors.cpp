// Object monitors: a record per locked object, installed in the header's monitor word on first
// use and released by the collector together with the object.
#include <pthread.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/MonitorRecord.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

void GCRegisterMonitorRelease(ManagedObjectHeader* object);

namespace
{
    MonitorRecord* GetMonitor(ManagedObjectHeader* object)
    {
        NullCheck(object);
        void* existing = object->monitor.load(std::memory_order_acquire);
        if (existing != nullptr)
            return static_cast<MonitorRecord*>(existing);
        MonitorRecord* record = VexelNewWithLabel<MonitorRecord>(kMemMono, __FILE__, __LINE__);
        if (object->monitor.compare_exchange_strong(existing, record, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            GCRegisterMonitorRelease(object);
            return record;
        }
        VexelDeleteWithLabel(record, kMemMono);
        return static_cast<MonitorRecord*>(existing);
    }

    [[noreturn]] void RaiseNotOwner()
    {
        RaiseManagedException(GetInvalidOperationException("Object synchronization method was called from an unsynchronized block of code."));
    }
}

MonitorRecord::MonitorRecord()
{
    pthread_mutex_init(&mutex, nullptr);
    pthread_cond_init(&available, nullptr);
    pthread_cond_init(&pulsed, nullptr);
}

MonitorRecord::~MonitorRecord()
{
    pthread_cond_destroy(&pulsed);
    pthread_cond_destroy(&available);
    pthread_mutex_destroy(&mutex);
}

void MonitorEnter(ManagedObjectHeader* object)
{
    MonitorRecord* m = GetMonitor(object);
    pthread_t self = pthread_self();
    pthread_mutex_lock(&m->mutex);
    while (m->count != 0 && !pthread_equal(m->owner, self))
        pthread_cond_wait(&m->available, &m->mutex);
    m->owner = self;
    ++m->count;
    pthread_mutex_unlock(&m->mutex);
}

bool MonitorTryEnter(ManagedObjectHeader* object)
{
    MonitorRecord* m = GetMonitor(object);
    pthread_t self = pthread_self();
    pthread_mutex_lock(&m->mutex);
    bool entered = m->count == 0 || pthread_equal(m->owner, self);
    if (entered)
    {
        m->owner = self;
        ++m->count;
    }
    pthread_mutex_unlock(&m->mutex);
    return entered;
}

void MonitorExit(ManagedObjectHeader* object)
{
    MonitorRecord* m = GetMonitor(object);
    pthread_mutex_lock(&m->mutex);
    if (m->count == 0 || !pthread_equal(m->owner, pthread_self()))
    {
        pthread_mutex_unlock(&m->mutex);
        RaiseNotOwner();
    }
    if (--m->count == 0)
        pthread_cond_signal(&m->available);
    pthread_mutex_unlock(&m->mutex);
}

void MonitorWait(ManagedObjectHeader* object)
{
    MonitorRecord* m = GetMonitor(object);
    pthread_t self = pthread_self();
    pthread_mutex_lock(&m->mutex);
    if (m->count == 0 || !pthread_equal(m->owner, self))
    {
        pthread_mutex_unlock(&m->mutex);
        RaiseNotOwner();
    }
    int32_t count = m->count;
    uint64_t generation = m->pulseGeneration;
    m->count = 0;
    pthread_cond_signal(&m->available);
    ++m->waiters;
    while (m->pulseGeneration == generation || m->pendingPulses == 0)
        pthread_cond_wait(&m->pulsed, &m->mutex);
    --m->pendingPulses;
    --m->waiters;
    while (m->count != 0)
        pthread_cond_wait(&m->available, &m->mutex);
    m->owner = self;
    m->count = count;
    pthread_mutex_unlock(&m->mutex);
}

void MonitorPulse(ManagedObjectHeader* object)
{
    MonitorRecord* m = GetMonitor(object);
    pthread_mutex_lock(&m->mutex);
    if (m->waiters > m->pendingPulses)
    {
        ++m->pendingPulses;
        ++m->pulseGeneration;
        pthread_cond_broadcast(&m->pulsed);
    }
    pthread_mutex_unlock(&m->mutex);
}

void MonitorPulseAll(ManagedObjectHeader* object)
{
    MonitorRecord* m = GetMonitor(object);
    pthread_mutex_lock(&m->mutex);
    if (m->waiters > m->pendingPulses)
    {
        m->pendingPulses = m->waiters;
        ++m->pulseGeneration;
        pthread_cond_broadcast(&m->pulsed);
    }
    pthread_mutex_unlock(&m->mutex);
}
