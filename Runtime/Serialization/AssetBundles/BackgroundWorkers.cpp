#include "Runtime/Serialization/AssetBundles/BackgroundWorkers.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobQueue.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"

namespace
{
// Made on first use (no create callback); destroyed by the static clean-up at shutdown.
RuntimeStatic<BackgroundWorkers> s_Workers(kMemSerialization, 16, "AssetBundle", "BackgroundWorkers", kRuntimeStaticCreateByOwner, 0);
}

BackgroundWorkers& GetBackgroundWorkers()
{
    if (s_Workers.Get() == nullptr)
        s_Workers.Create();
    return *s_Workers.Get();
}

void RunBackgroundWorkerCallbacks() { GetBackgroundWorkers().RunMainThreadCallbacks(); }

void StopBackgroundWorkers()
{
    if (s_Workers.Get() != nullptr)
        s_Workers.Get()->Stop();
}

BackgroundWorkers::BackgroundWorkers() : m_Callbacks(kMemSerialization) { Start(); }

BackgroundWorkers::~BackgroundWorkers() { Stop(); }

bool BackgroundWorkers::Start()
{
    if (m_Started)
        return false;
    m_Queue = new JobQueue(uint32_t(GetProcessorCount()), -1, 2, "Background Workers", "BackgroundWorker");
    m_Queue->SetWorkerPriority(0);
    m_Started = true;
    return true;
}

void BackgroundWorkers::Stop()
{
    if (!m_Started)
        return;
    m_Queue->Shutdown(JobQueue::kQuitWhenIdle);
    delete m_Queue;
    m_Queue = nullptr;
    m_Started = false;
}

void BackgroundWorkers::QueueMainThreadCallback(MainThreadCallback callback, void* userData)
{
    Mutex::AutoLock lock(m_Lock);
    m_Callbacks.push_back(Queued{callback, userData});
}

void BackgroundWorkers::RunMainThreadCallbacks()
{
    if (!m_Started)
        return;
    dynamic_array<Queued> callbacks(kMemSerialization);
    {
        Mutex::AutoLock lock(m_Lock);
        if (m_Callbacks.empty())
            return;
        callbacks.swap(m_Callbacks);
    }
    for (const Queued& queued : callbacks)
        queued.callback(queued.userData);
}
