#include "Runtime/Physics/PhysicsKitGlue.h"
#include <thread>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
PhysicsKitAllocator s_Allocator;
PhysicsErrorStream s_ErrorStream;
PhysicsJobDispatcher s_Dispatcher;
CompletionTask s_CompletionTask;

void RunKitTask(void* userData)
{
    PhysicsKit::BaseTask* task = static_cast<PhysicsKit::BaseTask*>(userData);
    task->run();
    task->release();
}
} // namespace

void* PhysicsKitAllocator::allocate(size_t size, const char* typeName, const char* file, int line)
{
    (void)typeName;
    (void)file;
    (void)line;
    return AllocateWithLabel(size, 16, kMemPhysics, 0, __FILE__, __LINE__);
}

void PhysicsKitAllocator::deallocate(void* pointer) { FreeWithLabel(pointer, kMemPhysics); }

void PhysicsErrorStream::reportError(int32_t code, const char* message, const char* file, int line)
{
    switch (code)
    {
    case PhysicsKit::kErrorDebugWarning:
    case PhysicsKit::kErrorPerfWarning:
        return;
    case PhysicsKit::kErrorDebugInfo:
        LogMessageOnce(message, kLogModeLog, 0);
        return;
    default:
        EmitLogMessage(message, 0, file, line, kLogModeError, 0, 0, 0);
        return;
    }
}

void PhysicsJobDispatcher::submitTask(PhysicsKit::BaseTask& task)
{
    if (!JobSystemExists())
    {
        RunKitTask(&task);
        return;
    }
    JobSyncPoint fence;
    ScheduleJob(fence, &RunKitTask, &task, kJobSubmitImmediate);
}

uint32_t PhysicsJobDispatcher::getWorkerCount() const { return GetJobWorkerCount(); }

void CompletionTask::Reset(PhysicsKit::Scene& scene)
{
    m_Scene = &scene;
    m_Done.store(false, std::memory_order_release);
    setContinuation(scene.getTaskManager(), nullptr);
}

void CompletionTask::WaitUntilDone()
{
    removeReference();
    while (!IsDone())
        if (!ExecuteOneJob())
            std::this_thread::yield();
}

PhysicsKitAllocator& GetPhysicsKitAllocator() { return s_Allocator; }
PhysicsErrorStream& GetPhysicsErrorStream() { return s_ErrorStream; }
PhysicsJobDispatcher& GetPhysicsJobDispatcher() { return s_Dispatcher; }
CompletionTask& GetPhysicsCompletionTask() { return s_CompletionTask; }
