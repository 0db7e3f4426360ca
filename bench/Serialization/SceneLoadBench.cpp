// A generated 20,000-object scene (10,000 game objects with their transforms, in hierarchies of
// 100) loaded through the runtime scene manager as an additive scene load: the preload thread
// reads it with preallocated ids while the main thread drives the preload manager once a frame,
// as the player loop does, until the scene is integrated and woken. Reports objects per second
// and the worst main-thread milliseconds of one frame.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"
#include "Runtime/Serialization/SceneManager/LoadSceneOperation.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Common/ObjectClassRegistration.h"

namespace
{
    const int kGameObjects = 10000;
    const int kSceneObjects = kGameObjects * 2;
    // Each hierarchy: a root and 99 descendants, every node the child of node (local - 1) / 4.
    const int kHierarchySize = 100;
    const char* const kTransformOnly[] = {"Transform", nullptr};

    std::string g_SceneFolder;
    std::string g_ScenePath;

    void RegisterClassesOnce()
    {
        static bool done = false;
        if (done)
            return;
        done = true;
        if (Object::FindClassInfo(GameObject::kClassID) == nullptr)
        {
            RegisterObjectClassesWithTransfers();
            Object::InitializeAllClasses();
        }
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
    }

    // Written by the content writer from game objects made at run time, path ids 1..n.
    bool MakeScene()
    {
        RegisterClassesOnce();
        char folder[] = "/tmp/vexel-scene-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return false;
        g_SceneFolder = folder;
        g_ScenePath = g_SceneFolder + "/level1";

        IPersistentManager* previous = GetIPersistentManager();
        ContentIdentifiers identifiers;
        SetIPersistentManager(&identifiers);
        std::vector<GameObject*> gameObjects;
        gameObjects.reserve(kGameObjects);
        for (int i = 0; i < kGameObjects; ++i)
        {
            const std::string name = "Object " + std::to_string(i);
            GameObject& gameObject = CreateGameObjectWithHideFlags(name.c_str(), true, 0, kTransformOnly);
            const int local = i % kHierarchySize;
            if (local != 0)
                gameObject.GetTransform().SetParent(gameObjects[size_t(i - local + (local - 1) / 4)]->GetTransformPtr());
            gameObjects.push_back(&gameObject);
        }
        SerializedFileWriter writer(identifiers, g_ScenePath, true);
        writer.SetSceneFile(true);
        int64_t pathID = 1;
        for (GameObject* gameObject : gameObjects)
        {
            writer.AddObject(*gameObject, pathID++);
            writer.AddObject(gameObject->GetTransform(), pathID++);
        }
        const bool written = writer.WriteToFile(g_ScenePath.c_str());
        for (int i = 0; i < kGameObjects; i += kHierarchySize)
            DestroyObjectHighLevel(gameObjects[size_t(i)], 0);
        SetIPersistentManager(previous);
        return written;
    }

    void BM_SceneLoadAsync(benchmark::State& state)
    {
        if (g_ScenePath.empty() && !MakeScene())
        {
            state.SkipWithError("the scene file could not be written");
            return;
        }
        IPersistentManager* previous = GetIPersistentManager();
        CreatePathNamePersistentManager();
        RuntimeSceneManager& scenes = GetRuntimeSceneManager();
        // The scene the loads join; it stays loaded, so each loaded scene can be unloaded again.
        RuntimeScene* base = scenes.CreateEmptyScene();
        scenes.SetActiveScene(base);
        PreloadManager& preload = GetPreloadManager();

        double worstFrameMs = 0;
        double seconds = 0;
        size_t loadedRoots = 0;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            RuntimeScene* scene = nullptr;
            LoadSceneOperation* operation =
                scenes.LoadSceneAsync(g_ScenePath.c_str(), g_ScenePath.c_str(), "", nullptr, 1, kLoadSceneAdditive, false, &scene);
            while (!operation->IsDone())
            {
                const auto frameStart = std::chrono::steady_clock::now();
                preload.UpdatePreloading();
                worstFrameMs = std::max(worstFrameMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
                // The rest of the frame belongs to the game; the loading thread runs meanwhile.
                std::this_thread::yield();
            }
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            operation->Release();

            state.PauseTiming();
            loadedRoots = scene->GetRootCount();
            scenes.UnloadScene(scene);
            state.ResumeTiming();
        }
        if (loadedRoots != size_t(kGameObjects / kHierarchySize))
            state.SkipWithError("the loaded scene does not have the generated roots");
        state.counters["objects_per_second"] = benchmark::Counter(double(kSceneObjects) * double(state.iterations()) / seconds);
        state.counters["worst_frame_ms"] = worstFrameMs;

        DestroyPreloadManager();
        base->DestroyLevelGameManagers();
        scenes.RemoveScene(base);
        // Cleaning up the persistent manager also stops the read manager, which the other
        // benchmarks of this binary still use.
        CleanupPersistentManager();
        CreateAsyncReadManager();
        SetIPersistentManager(previous);
        unlink(g_ScenePath.c_str());
        rmdir(g_SceneFolder.c_str());
        g_ScenePath.clear();
    }

    BENCHMARK(BM_SceneLoadAsync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}
