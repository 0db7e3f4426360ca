// Destroying 1,000 objects (a root with 499 children, each a game object and its transform): the
// main thread's share, marking, detaching and pre-destroying; freeing runs on the batch-delete thread.
#include <benchmark/benchmark.h>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    const char* const kTransformOnly[] = {"Transform", nullptr};

    void BM_DestroyHierarchy1000(benchmark::State& state)
    {
        InitializeBatchDelete();
        for (auto _ : state)
        {
            state.PauseTiming();
            GameObject& root = CreateGameObject("Doomed", kTransformOnly);
            for (int i = 0; i < 499; ++i)
                CreateGameObject("Part", kTransformOnly).GetTransform().SetParent(&root.GetTransform(), 0);
            WaitForBatchDeleteCompletion();
            state.ResumeTiming();
            DestroyObjectHighLevel(&root);
        }
        WaitForBatchDeleteCompletion();
        state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
    }
    BENCHMARK(BM_DestroyHierarchy1000);
}
