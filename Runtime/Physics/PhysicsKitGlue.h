// The objects through which the physics kit uses the engine: memory under the "Physics" label,
// the engine log, the job system's workers and the task that tells the main thread a step is done.
// Each is one process-wide object, handed to the kit's foundation and scenes at their creation.
#pragma once
#include <atomic>
#include "Platform/PhysicsKit/PhysicsKit.h"

class PhysicsKitAllocator : public PhysicsKit::AllocatorCallback
{
public:
    // 16-byte aligned; the kit's type name, file and line are not passed on.
    void* allocate(size_t size, const char* typeName, const char* file, int line) override;
    void deallocate(void* pointer) override;
};

class PhysicsErrorStream : public PhysicsKit::ErrorCallback
{
public:
    // Debug and performance warnings are dropped, debug information is logged once as a plain
    // message, anything else as an error with the kit's file and line.
    void reportError(int32_t code, const char* message, const char* file, int line) override;
};

class PhysicsJobDispatcher : public PhysicsKit::CpuDispatcher
{
public:
    // One job on the engine job system; its fence is dropped at once, nobody waits on it.
    void submitTask(PhysicsKit::BaseTask& task) override;
    uint32_t getWorkerCount() const override;
};

class CompletionTask : public PhysicsKit::LightCpuTask
{
public:
    void run() override { m_Done.store(true, std::memory_order_release); }
    const char* getName() const override { return "Completion Task"; }
    // It never has a continuation, and touches nothing after run: the waiter may reset it as soon
    // as it sees the flag.
    void release() override {}
    // Before each simulate: the scene's task manager, no continuation, one reference, not done.
    void Reset(PhysicsKit::Scene& scene);
    // Drops the caller's reference and runs pending jobs until the task ran.
    void WaitUntilDone();
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_Done{false};
    PhysicsKit::Scene* m_Scene = nullptr;
};

PhysicsKitAllocator& GetPhysicsKitAllocator();
PhysicsErrorStream& GetPhysicsErrorStream();
PhysicsJobDispatcher& GetPhysicsJobDispatcher();
CompletionTask& GetPhysicsCompletionTask();
