#include "Runtime/Lighting/GI/HLRTThreads.h"
#include <algorithm>
#include "Runtime/Foundation/Jobs/JobQueue.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Semaphore.h"
#include "Runtime/Foundation/Threads/Thread.h"

int32_t ComputeGIThreadCount(int32_t processorCount, int32_t runtimeCPUUsage)
{
    // At most as many workers as the job system starts, whatever count the device claims: the
    // records are made before any thread runs.
    const int32_t processors = std::min(processorCount, kMaximumJobWorkerCount);
    const float usage = std::min(1.0f, std::max(0.0f, float(runtimeCPUUsage) / 100.0f));
    int32_t count = int32_t(float(processors) * usage);
    count = std::min(count, processors);
    return count < 2 ? 1 : count;
}

namespace
{
// A semaphore back at count 0.
void ResetSemaphore(Semaphore& semaphore)
{
    while (semaphore.TryWait())
    {
    }
}
}

HLRTThreadGroup::HLRTThreadGroup(int32_t threadCount)
    : m_ThreadCount(std::max(0, threadCount)), m_Threads(kMemDynamicArray), m_Contexts(kMemDynamicArray)
{
}

void HLRTThreadGroup::Release() { VEXEL_DELETE(this, kMemGI); }

HLRTThreadGroup::~HLRTThreadGroup() { StopThreads(); }

void HLRTThreadGroup::StartThreads()
{
    StopThreads();
    ConsolePrintf("Setting up %d worker threads for Enlighten.\n", m_ThreadCount);
    for (int32_t i = 0; i < m_ThreadCount; ++i)
    {
        Thread* thread = VEXEL_NEW(Thread, kMemGI);
        Context* context = VEXEL_NEW(Context, kMemGI);
        context->thread = thread;
        context->start = VEXEL_NEW(Semaphore, kMemGI);
        context->done = VEXEL_NEW(Semaphore, kMemGI);
        m_Threads.push_back(thread);
        m_Contexts.push_back(context);
    }
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        m_Contexts[i]->task.store(nullptr, std::memory_order_release);
        ResetSemaphore(*m_Contexts[i]->start);
        m_Threads[i]->SetName("EnlightenWorker");
        // Said here, by the thread's index, so the console's text is the same on every run: the
        // platform's thread ids and the order of the workers' own prints are not.
        ConsolePrintf("  Thread -> id: %lx -> priority: %d \n", (unsigned long)i, int(kBelowNormalPriority));
        m_Threads[i]->Run(&WorkerEntry, m_Contexts[i], 0, -1);
    }
}

void* HLRTThreadGroup::WorkerEntry(void* data)
{
    Context& context = *static_cast<Context*>(data);
    context.thread->SetPriority(kBelowNormalPriority);
    while (!context.thread->IsQuitSignaled())
    {
        context.start->WaitForSignal();
        if (context.thread->IsQuitSignaled())
            break;
        GIKit::ThreadTask* task = context.task.load(std::memory_order_acquire);
        if (task == nullptr)
            continue;
        while (GIKit::WorkerThreadStep(task->worker, task->threadIndex) && (task->stopTest == nullptr || !task->stopTest->ShouldStop()))
        {
        }
        context.task.store(nullptr, std::memory_order_release);
        ResetSemaphore(*context.start);
        context.done->Signal();
    }
    return nullptr;
}

void HLRTThreadGroup::RunTasks(GIKit::ThreadTask* tasks)
{
    for (size_t i = 0; i < m_Contexts.size(); ++i)
    {
        ResetSemaphore(*m_Contexts[i]->done);
        m_Contexts[i]->task.store(&tasks[i], std::memory_order_release);
        m_Contexts[i]->start->Signal();
    }
    for (size_t i = 0; i < m_Contexts.size(); ++i)
        m_Contexts[i]->done->WaitForSignal();
}

void HLRTThreadGroup::StopThreads()
{
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        m_Threads[i]->SignalQuit();
        m_Contexts[i]->start->Signal();
        m_Threads[i]->WaitForExit();
    }
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        VEXEL_DELETE(m_Threads[i], kMemGI);
        VEXEL_DELETE(m_Contexts[i]->start, kMemGI);
        VEXEL_DELETE(m_Contexts[i]->done, kMemGI);
        VEXEL_DELETE(m_Contexts[i], kMemGI);
    }
    m_Threads.clear();
    m_Contexts.clear();
}

void HLRTManager::Release()
{
    this->~HLRTManager();
    GIKit::KitFree(this);
}

GIKit::CpuSystem* HLRTManager::MakeSystem()
{
    void* memory = GIKit::KitAllocate(sizeof(AtlasedSystem), 16, "AtlasedSystem");
    return memory != nullptr ? new (memory) AtlasedSystem(m_Context) : nullptr;
}

GIKit::UpdateManagerProperties MakeHLRTProperties(GIKit::IGpuTextureAllocator* allocator, GIKit::IThreadGroup* threads)
{
    GIKit::UpdateManagerProperties properties;
    properties.textureAllocator = allocator;
    properties.reserved0 = nullptr;
    properties.outputFormat[0] = properties.outputFormat[1] = 6;
    properties.outputEnabled[0] = properties.outputEnabled[1] = 1;
    properties.commandRingKiB = 4;
    properties.threadGroup = threads;
    properties.updateMask = ~0ull;
    properties.reserved3 = 0;
    properties.synchronous = false;
    return properties;
}

HLRTManager* MakeHLRTManager(const GIKit::UpdateManagerProperties& properties, const GIAtlasContext& context)
{
    void* memory = GIKit::KitAllocate(sizeof(HLRTManager), 16, "HLRTManager (properties)");
    return memory != nullptr ? new (memory) HLRTManager(properties, context) : nullptr;
}
