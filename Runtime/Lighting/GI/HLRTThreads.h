// The GI kit's solver threads: HLRTThreadGroup runs one kit task per engine thread named
// "EnlightenWorker", and HLRTManager is the kit's update manager whose systems are AtlasedSystems.
// The thread count follows the processor count and the scene's CPU share.
#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Lighting/GI/GIOutputTextures.h"

class Thread;
class Semaphore;

// int(processors x clamp(usage / 100, 0, 1)), at most the processors and at most the job system's
// worker cap; below 2 it is 1.
int32_t ComputeGIThreadCount(int32_t processorCount, int32_t runtimeCPUUsage);

class HLRTThreadGroup : public GIKit::IThreadGroup
{
public:
    explicit HLRTThreadGroup(int32_t threadCount);
    // Destroys and frees the group.
    void Release() override;
    ~HLRTThreadGroup() override;
    // Stops any running threads, then starts threadCount waiting ones.
    void StartThreads() override;
    // Wakes every thread with its quit flag set and joins it; no task runs.
    void StopThreads() override;
    int32_t GetThreadCount() override { return m_ThreadCount; }
    // Task i to thread i; returns when each has signalled done.
    void RunTasks(GIKit::ThreadTask* tasks) override;

    struct Context
    {
        Thread* thread = nullptr;
        std::atomic<GIKit::ThreadTask*> task{nullptr};
        Semaphore* start = nullptr;
        Semaphore* done = nullptr;
    };
    size_t GetRunningThreadCount() const { return m_Threads.size(); }

private:
    static void* WorkerEntry(void* context);
    int32_t m_ThreadCount;
    dynamic_array<Thread*> m_Threads;
    dynamic_array<Context*> m_Contexts;
};

class HLRTManager : public GIKit::UpdateManager
{
public:
    HLRTManager(const GIKit::UpdateManagerProperties& properties, const GIAtlasContext& context)
        : UpdateManager(properties), m_Context(context)
    {
    }
    // Destroys and frees the manager through the kit allocator.
    void Release() override;

protected:
    GIKit::CpuSystem* MakeSystem() override;

private:
    GIAtlasContext m_Context;
};

// The manager over a thread group, made through the kit allocator ("HLRTManager (properties)");
// null when it fails. The properties are the runtime's fixed record around the two pointers.
GIKit::UpdateManagerProperties MakeHLRTProperties(GIKit::IGpuTextureAllocator* allocator, GIKit::IThreadGroup* threads);
HLRTManager* MakeHLRTManager(const GIKit::UpdateManagerProperties& properties, const GIAtlasContext& context);
