// Instantiate of a 100-object hierarchy (a root with 99 children, each a game object and its
// transform), on the main thread, including naming and awaking the clones.
#include <benchmark/benchmark.h>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/ObjectLifetime/CloneObject.h"

namespace
{
    const char* const kTransformComponentOnly[] = {"Transform", nullptr};

    void BM_InstantiateHierarchy100(benchmark::State& state)
    {
        InitializeBatchDelete();
        GameObject& root = CreateGameObject("Prefab", kTransformComponentOnly);
        for (int i = 0; i < 99; ++i)
            CreateGameObject("Part", kTransformComponentOnly).GetTransform().SetParent(&root.GetTransform(), 0);
        for (auto _ : state)
        {
            Object* clone = InstantiateObject(root, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
            state.PauseTiming();
            DestroyObjectHighLevel(clone);
            WaitForBatchDeleteCompletion();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * 100);
        DestroyObjectHighLevel(&root);
        WaitForBatchDeleteCompletion();
    }
    BENCHMARK(BM_InstantiateHierarchy100);
}
