// A generated 20,000-object scene loaded asynchronously: the preload thread reads it with
// preallocated ids while the main thread integrates within its frame budget. Reports objects per
// second and the worst main-thread milliseconds of one frame.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/Preload/LoadOperation.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/PPtr.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Serialization/SerializedFile/FixtureBuilder.h"

namespace
{
    class SceneBenchObject : public Object
    {
        VEXEL_DECLARE_OBJECT_CLASS(SceneBenchObject, Object, 322, false)
    public:
        SceneBenchObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
        int32_t m_Index = 0;
        float m_Position[3] = {0, 0, 0};
        std::string m_Name;
        PPtr<Object> m_Parent;
        template<class T> void Transfer(T& t)
        {
            Super::Transfer(t);
            t.Transfer(m_Index, "m_Index");
            t.Transfer(m_Position[0], "x"); t.Transfer(m_Position[1], "y"); t.Transfer(m_Position[2], "z");
            t.Transfer(m_Name, "m_Name");
            t.Transfer(m_Parent, "m_Parent");
        }
    };

    const int kSceneObjects = 20000;
    std::string g_ScenePath;

    // Scene files number their objects 1..n; object i refers to object (i - 1) / 4 as its parent.
    void MakeScene()
    {
        SceneBenchObject::RegisterClass();
        Object::InitializeAllClasses();
        RegisterObjectTransfersOf<SceneBenchObject>();
        char folder[] = "/tmp/vexel-scene-bench-XXXXXX";
        g_ScenePath = std::string(mkdtemp(folder)) + "/level1";

        SceneBenchObject* object = static_cast<SceneBenchObject*>(Object::Produce(SceneBenchObject::kClassID, 0, kMemBaseObject, kRegisterLocking));
        TypeTree tree;
        GenerateTypeTree(*object, tree);
        FixtureBuilder builder;
        builder.types = {{SceneBenchObject::kClassID, &tree}};
        for (int i = 0; i < kSceneObjects; ++i)
        {
            object->m_Index = i;
            object->m_Name = "Object " + std::to_string(i);
            dynamic_array<uint8_t> data;
            WriteObjectToVector(*object, data);
            // The stored reference ends the data: (file id 0, path id of the parent).
            const int64_t parent = i > 0 ? int64_t(i - 1) / 4 + 1 : 0;
            std::memcpy(data.data() + data.size() - sizeof(parent), &parent, sizeof(parent));
            builder.objects.push_back({i + 1, SceneBenchObject::kClassID, SceneBenchObject::kClassID, std::vector<uint8_t>(data.begin(), data.end())});
        }
        Object::DeleteObject(object);
        const dynamic_array<uint8_t> bytes = builder.Build();
        WriteBytesToFile(bytes.data(), bytes.size(), g_ScenePath);
    }

    // The scene's loading-thread half: every object with a preallocated id, queued as it is read.
    class SceneReadOperation : public LoadOperation
    {
    public:
        void Perform() override
        {
            PersistentManager& manager = *GetPersistentManager();
            dynamic_array<int64_t> pathIDs(kMemTempAlloc);
            manager.GetPathIDsInFile(g_ScenePath, pathIDs);
            dynamic_array<InstanceID> ids(kMemTempAlloc);
            ids.resize_initialized(pathIDs.size(), 0);
            LoadProgress progress;
            progress.total = float(pathIDs.size());
            progress.perObjectCallbacks.push_back({[](Object* object, void* self) { static_cast<SceneReadOperation*>(self)->QueueInstanceID(object->GetInstanceID()); }, this});
            manager.Lock();
            manager.LoadFileCompletelyThreaded(g_ScenePath, pathIDs.data(), ids.data(), int(ids.size()), true, progress);
            manager.Unlock();
        }
    };

    void BM_SceneLoadAsync(benchmark::State& state)
    {
        if (g_ScenePath.empty())
            MakeScene();
        IPersistentManager* previous = GetIPersistentManager();
        PersistentManager* manager = CreatePathNamePersistentManager();
        double worstFrameMs = 0;
        double seconds = 0;
        for (auto _ : state)
        {
            PreloadManager preload;
            const auto start = std::chrono::steady_clock::now();
            SceneReadOperation* operation = new SceneReadOperation();
            preload.AddToQueue(operation);
            while (!operation->IsDone())
            {
                const auto frameStart = std::chrono::steady_clock::now();
                preload.UpdatePreloading();
                const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
                worstFrameMs = std::max(worstFrameMs, frameMs);
                std::this_thread::yield();
            }
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            operation->Release();
            preload.Stop();

            state.PauseTiming();
            dynamic_array<Object*> loaded(kMemTempAlloc);
            Object::FindAllDerivedObjects(SceneBenchObject::kClassID, loaded, false);
            for (Object* object : loaded)
                Object::DeleteObject(object);
            manager->UnloadStream(g_ScenePath, true);
            state.ResumeTiming();
        }
        state.counters["objects_per_second"] = benchmark::Counter(double(kSceneObjects) * double(state.iterations()) / seconds);
        state.counters["worst_frame_ms"] = worstFrameMs;
        // Cleaning up the persistent manager also stops the read manager, which the other
        // benchmarks of this binary still use.
        CleanupPersistentManager();
        CreateAsyncReadManager();
        SetIPersistentManager(previous);
    }

    BENCHMARK(BM_SceneLoadAsync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}
