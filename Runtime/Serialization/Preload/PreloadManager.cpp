#include "Runtime/Serialization/Preload/PreloadManager.h"
#include <atomic>
#include <climits>
#include "Platform/Darwin/MachTime.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
    std::atomic<PreloadClockFunction> s_Clock{nullptr};
    std::atomic<PreloadManager*> s_PreloadManager{nullptr};
    Mutex s_CreateMutex;

    const uint32_t kPreloadStackSize = 0x20000;
    // Reading a scene allocates more temporary memory than a worker thread's default stack holds.
    const size_t kPreloadTempAllocatorSize = 0x40000;
    PreloadManagerHooks s_Hooks;
    // While stopping, performed operations that still refuse integration this many times in a row
    // are dropped (their clean-up runs), so that stopping always ends.
    const int kStopAttemptsWithoutProgress = 3;

    // The device clock: under a virtual clock it stands still within a frame, so a frame's
    // integration budget never runs out by how busy the host is.
    uint64_t DeviceNanoseconds() { return mach_absolute_time(); }
}

void SetPreloadManagerHooks(const PreloadManagerHooks& hooks) { s_Hooks = hooks; }

const PreloadManagerHooks& GetPreloadManagerHooks() { return s_Hooks; }

void SetPreloadClock(PreloadClockFunction clock) { s_Clock.store(clock, std::memory_order_release); }

uint64_t PreloadClockNanoseconds()
{
    PreloadClockFunction clock = s_Clock.load(std::memory_order_acquire);
    return clock != nullptr ? clock() : DeviceNanoseconds();
}

PreloadManager& GetPreloadManager()
{
    PreloadManager* manager = s_PreloadManager.load(std::memory_order_acquire);
    if (manager != nullptr)
        return *manager;
    Mutex::AutoLock lock(s_CreateMutex);
    manager = s_PreloadManager.load(std::memory_order_acquire);
    if (manager == nullptr)
    {
        manager = VEXEL_NEW(PreloadManager, kMemManager);
        s_PreloadManager.store(manager, std::memory_order_release);
    }
    return *manager;
}

void StopPreloadManager()
{
    if (PreloadManager* manager = s_PreloadManager.load(std::memory_order_acquire))
        manager->Stop();
}

void DestroyPreloadManager()
{
    PreloadManager* manager = s_PreloadManager.exchange(nullptr, std::memory_order_acq_rel);
    if (manager == nullptr)
        return;
    manager->Stop();
    VEXEL_DELETE(manager, kMemManager);
}

PreloadManager::PreloadManager()
{
    m_Thread.SetName("VexelPreload");
    m_Thread.SetPriority(kBelowNormalPriority);
}

PreloadManager::~PreloadManager() { Stop(); }

int PreloadManager::BudgetForPriority(int priority)
{
    switch (priority)
    {
        case 0: return 2;
        case 1: return 4;
        case 2: return 10;
        case 3: return 4;
        case 4: return 50;
        default: return 4;
    }
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    Mutex::AutoLock lock(m_QueueMutex);
    operation->Retain();
    m_QueuedOperations.push_back(operation);
    m_QueueSemaphore.Signal();
}

bool PreloadManager::IsLoadingOrIntegrating()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return !m_QueuedOperations.empty() || !m_IntegrationOperations.empty();
}

void* PreloadManager::ThreadEntry(void* userData)
{
    PreloadManager& manager = *static_cast<PreloadManager*>(userData);
    GetMemoryManager().SetTempAllocatorSize(kPreloadTempAllocatorSize);
    void* attached = manager.m_AttachThread != nullptr ? manager.m_AttachThread(manager.m_ThreadDomain) : nullptr;
    manager.m_ThreadDomain = nullptr;
    for (;;)
    {
        manager.m_QueueSemaphore.WaitForSignal();
        GetEngineEventCallbacks().loadingThreadTurn.Invoke();
        if (manager.m_Thread.IsQuitSignaled())
        {
            if (manager.m_DetachThread != nullptr)
                manager.m_DetachThread(attached);
            return nullptr;
        }
        manager.ProcessSingleOperation();
    }
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    Mutex::AutoLock lock(m_QueueMutex);
    if (m_QueuedOperations.empty())
        return nullptr;
    size_t best = 0;
    for (size_t i = 1; i < m_QueuedOperations.size(); ++i)
        if (m_QueuedOperations[i]->GetPriority() > m_QueuedOperations[best]->GetPriority())
            best = i;
    PreloadManagerOperation* operation = m_QueuedOperations[best];
    m_QueuedOperations.erase(m_QueuedOperations.begin() + best);
    m_IntegrationOperations.push_back(operation);
    return operation;
}

void PreloadManager::ProcessSingleOperation()
{
    PreloadManagerOperation* operation = TakeNextOperation();
    if (operation == nullptr)
        return;
    operation->Perform();
    const bool canPerformWhileIntegrating = operation->CanPerformWhileIntegrating();
    // Before the status is published: the main thread may shut down once it sees it.
    GetMemoryManager().ThreadFrameMaintenance();
    operation->SetStatus(PreloadManagerOperation::kPerformed);
    if (!canPerformWhileIntegrating)
        m_IntegrationSemaphore.WaitForSignal();
}

bool PreloadManager::UpdatePreloadingSingleStep(int flags, int budgetMs)
{
    if (!m_Thread.IsRunning() && (flags & kStepStopping) == 0)
    {
        bool start;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            start = !m_QueuedOperations.empty();
        }
        if (start)
        {
            m_Thread.WaitForExit(); // joins a thread that returned earlier
            m_ThreadDomain = s_Hooks.getCurrentDomain != nullptr ? s_Hooks.getCurrentDomain() : nullptr;
            m_AttachThread = s_Hooks.attachThread;
            m_DetachThread = s_Hooks.detachThread;
            m_Thread.Run(&PreloadManager::ThreadEntry, this, kPreloadStackSize);
        }
    }
    if (s_Hooks.applyAsyncUploadLimits != nullptr)
        s_Hooks.applyAsyncUploadLimits();

    PreloadManagerOperation* operation;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (m_IntegrationOperations.empty())
            return false;
        operation = m_IntegrationOperations[0];
    }
    const int status = operation->GetStatus();
    if (!operation->IntegrateTimeSliced(budgetMs))
        return false;
    const bool allowActivation = operation->GetAllowSceneActivation();
    if (status != PreloadManagerOperation::kPerformed || !((flags & (kStepStopping | kStepWaitingForAll)) != 0 || allowActivation))
        return false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        m_IntegrationOperations.erase(m_IntegrationOperations.begin());
    }
    operation->IntegrateMainThread();
    if (!operation->CanPerformWhileIntegrating())
        m_IntegrationSemaphore.Signal();
    operation->SetStatus(PreloadManagerOperation::kDone);
    operation->InvokeCoroutine();
    operation->Release();
    return true;
}

void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_QueuedOperations)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        for (PreloadManagerOperation* operation : m_IntegrationOperations)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
    }
    if (mustComplete)
    {
        WaitForAllOperations();
        return;
    }
    const int budget = BudgetForPriority(m_Thread.GetPriority());
    const uint64_t start = PreloadClockNanoseconds();
    int remaining = budget;
    for (;;)
    {
        if (!UpdatePreloadingSingleStep(0, remaining))
            return;
        remaining = budget - int((PreloadClockNanoseconds() - start) / 1000000);
        if (remaining < 1)
            return;
    }
}

void PreloadManager::WaitForAllOperations()
{
    const int priority = m_Thread.GetPriority();
    m_Thread.SetPriority(kHighestPriority);
    while (IsLoadingOrIntegrating())
    {
        if (!UpdatePreloadingSingleStep(kStepWaitingForAll, INT_MAX))
            Thread::Sleep(0.001);
    }
    m_Thread.SetPriority(priority);
}

void PreloadManager::DropPerformedIntegrationOperations()
{
    std::vector<PreloadManagerOperation*> dropped;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (size_t i = 0; i < m_IntegrationOperations.size();)
        {
            // An operation still being performed belongs to the thread until it is performed.
            if (m_IntegrationOperations[i]->GetStatus() == PreloadManagerOperation::kPerformed)
            {
                dropped.push_back(m_IntegrationOperations[i]);
                m_IntegrationOperations.erase(m_IntegrationOperations.begin() + long(i));
            }
            else
                ++i;
        }
    }
    for (PreloadManagerOperation* operation : dropped)
    {
        // The thread may be waiting for this one to be integrated.
        if (!operation->CanPerformWhileIntegrating())
            m_IntegrationSemaphore.Signal();
        operation->CleanupCoroutine();
        operation->Release();
    }
}

void PreloadManager::Stop()
{
    m_Thread.SignalQuit();
    m_QueueSemaphore.Signal();
    int attemptsWithoutProgress = 0;
    for (;;)
    {
        const bool running = m_Thread.IsRunning();
        bool integrating;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            integrating = !m_IntegrationOperations.empty();
        }
        if (!running && !integrating)
            break;
        const bool progressed = UpdatePreloadingSingleStep(kStepStopping, INT_MAX);
        if (!progressed && ++attemptsWithoutProgress >= kStopAttemptsWithoutProgress)
        {
            DropPerformedIntegrationOperations();
            attemptsWithoutProgress = 0;
        }
        if (progressed)
            attemptsWithoutProgress = 0;
        else
            Thread::Sleep(0.001);
    }
    m_Thread.WaitForExit();
    while (m_QueueSemaphore.TryWait())
    {
    }
    std::vector<PreloadManagerOperation*> queued;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        queued = m_QueuedOperations;
        m_QueuedOperations.clear();
    }
    for (PreloadManagerOperation* operation : queued)
    {
        operation->CleanupCoroutine();
        operation->Release();
    }
}
