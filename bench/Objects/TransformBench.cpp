#include <benchmark/benchmark.h>
#include <vector>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    const char* const kTransformAlone[] = {"Transform", nullptr};

    std::vector<GameObject*> MakeChain(int depth)
    {
        std::vector<GameObject*> chain;
        for (int i = 0; i < depth; ++i)
        {
            GameObject& go = CreateGameObject("link", kTransformAlone);
            if (!chain.empty())
                go.GetTransform().SetParent(&chain.back()->GetTransform(), 0);
            go.GetTransform().SetLocalPosition(Vector3f(1, 0, 0));
            chain.push_back(&go);
        }
        return chain;
    }

    void Release(std::vector<GameObject*>& objects)
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        {
            GameObject* go = *it;
            go->WillDestroyGameObject();
            go->GetTransform().DetachForDestruction(false);
            while (go->GetComponentCount() != 0)
            {
                Component* c = &go->GetComponentAtIndex(0);
                go->RemoveComponentAtIndex(0);
                Object::DeleteObject(c);
            }
            Object::DeleteObject(go);
        }
    }
}

static void BM_GetPositionDepth10(benchmark::State& state)
{
    std::vector<GameObject*> chain = MakeChain(11);
    Transform& leaf = chain.back()->GetTransform();
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf.GetPosition());
    Release(chain);
}
BENCHMARK(BM_GetPositionDepth10);

static void BM_WorldMatrix(benchmark::State& state)
{
    const bool invalidate = state.range(0) != 0;
    std::vector<GameObject*> chain = MakeChain(11);
    Transform& root = chain.front()->GetTransform();
    Transform& leaf = chain.back()->GetTransform();
    Matrix4x4f m;
    for (auto _ : state)
    {
        if (invalidate)
            root.InvalidateCachesRecursive();
        benchmark::DoNotOptimize(leaf.CalculateWorldMatrixAndType(m));
    }
    Release(chain);
}
BENCHMARK(BM_WorldMatrix)->Arg(0)->Arg(1)->ArgNames({"invalid"});

static void BM_SetLocalPositionOnRootWith1000Descendants(benchmark::State& state)
{
    std::vector<GameObject*> objects;
    GameObject& root = CreateGameObject("root", kTransformAlone);
    objects.push_back(&root);
    for (int i = 0; i < 1000; ++i)
    {
        GameObject& go = CreateGameObject("child", kTransformAlone);
        go.GetTransform().SetParent(&objects[size_t(i / 10)]->GetTransform(), 0);
        objects.push_back(&go);
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        root.GetTransform().SetLocalPosition(Vector3f(x, 0, 0));
    }
    Release(objects);
}
BENCHMARK(BM_SetLocalPositionOnRootWith1000Descendants);

static void BM_SendMessageTo1000GameObjects(benchmark::State& state)
{
    std::vector<GameObject*> objects;
    for (int i = 0; i < 1000; ++i)
        objects.push_back(&CreateGameObject("receiver", kTransformAlone));
    for (auto _ : state)
        for (GameObject* go : objects)
            go->SendMessage(kMsgOnLayersChanged);
    Release(objects);
}
BENCHMARK(BM_SendMessageTo1000GameObjects);
