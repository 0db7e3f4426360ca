// Lock-free stack and queue: uncontended push/pop and enqueue/dequeue pairs.
#include <benchmark/benchmark.h>
#include "Runtime/Foundation/Concurrency/LockFreeQueue.h"
#include "Runtime/Foundation/Concurrency/LockFreeStack.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
void BM_LockFreeStackPushPop(benchmark::State& state)
{
    LockFreeStack* stack = CreateLockFreeStack();
    LockFreeNode node{nullptr};
    for (auto _ : state)
    {
        stack->Push(&node);
        benchmark::DoNotOptimize(stack->Pop());
    }
    DestroyLockFreeStack(stack);
}
BENCHMARK(BM_LockFreeStackPushPop);

void BM_LockFreeQueueEnqueueDequeue(benchmark::State& state)
{
    LockFreeQueue* queue = CreateLockFreeQueue();
    LockFreeQueueNode* node = static_cast<LockFreeQueueNode*>(VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(LockFreeQueueNode), 16));
    for (auto _ : state)
    {
        queue->Enqueue(node);
        node = queue->Dequeue();  // a different node comes back: keep cycling it
        benchmark::DoNotOptimize(node);
    }
    VEXEL_FREE(kMemThread, node);
    DestroyLockFreeQueue(queue);
}
BENCHMARK(BM_LockFreeQueueEnqueueDequeue);
}
