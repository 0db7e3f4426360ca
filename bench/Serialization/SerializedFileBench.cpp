// Objects per second read from one serialized file by the streamed reader (stored layout equals
// the running one) and by the match reader (the same bytes, described by a tree that differs).
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Serialization/SerializedFile/FixtureBuilder.h"
#include "tests/Common/TestClassIDs.h"

namespace
{
    class BenchAsset : public NamedObject
    {
        VEXEL_DECLARE_OBJECT_CLASS(BenchAsset, NamedObject, false)
    public:
        BenchAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
        int32_t m_Count = 0;
        float m_Scale = 0;
        double m_Weight = 0;
        uint8_t m_Flags = 0;
        std::string m_Label;
        std::vector<float> m_Values;
        std::vector<std::string> m_Tags;
        template<class T> void Transfer(T& t)
        {
            Super::Transfer(t);
            t.Transfer(m_Count, "m_Count"); t.Transfer(m_Scale, "m_Scale"); t.Transfer(m_Weight, "m_Weight");
            t.Transfer(m_Flags, "m_Flags"); t.Align();
            t.Transfer(m_Label, "m_Label"); t.Transfer(m_Values, "m_Values"); t.Transfer(m_Tags, "m_Tags");
        }
    };

    const int kObjectCount = 2000;

    void RegisterOnce()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        // Another benchmark of this binary may have registered the engine's classes already.
        if (Object::FindClassInfo(GameObject::kClassID) == nullptr)
            RegisterObjectClassesWithTransfers();
        RegisterClassCallbacks(BenchAsset::kClassID, &BenchAsset::RegisterClass, nullptr, nullptr, nullptr);
        Object::InitializeAllClasses();
        RegisterObjectTransfersOf<BenchAsset>();
    }

    // The file's bytes; with differentTree the stored root has another version, so that the
    // reader must take the match reader for the very same data.
    dynamic_array<uint8_t> MakeFile(bool differentTree)
    {
        BenchAsset* asset = static_cast<BenchAsset*>(Object::Produce(BenchAsset::kClassID, 0, kMemBaseObject, kRegisterLocking));
        asset->SetName("Asset");
        asset->m_Label = "benchmark label";
        asset->m_Values.assign(32, 1.5f);
        asset->m_Tags = {"alpha", "beta", "gamma", "delta"};
        TypeTree tree;
        GenerateTypeTree(*asset, tree);
        if (differentTree)
            tree.GetNode(tree.Root()).m_Version = 2;
        FixtureBuilder builder;
        builder.types = {{BenchAsset::kClassID, &tree}};
        for (int i = 0; i < kObjectCount; ++i)
        {
            asset->m_Count = i;
            dynamic_array<uint8_t> data;
            WriteObjectToVector(*asset, data);
            builder.objects.push_back({i + 1, BenchAsset::kClassID, BenchAsset::kClassID, std::vector<uint8_t>(data.begin(), data.end())});
        }
        Object::DeleteObject(asset);
        return builder.Build();
    }

    void ReadAll(benchmark::State& state, bool differentTree)
    {
        RegisterOnce();
        dynamic_array<uint8_t> bytes = MakeFile(differentTree);
        SerializedFile* file = VEXEL_NEW(SerializedFile, kMemSerialization);
        if (file->OpenFromSource(VEXEL_NEW(MemoryCacheReader, kMemFile, bytes), "bench.assets", 0) != 0)
        {
            state.SkipWithError("the benchmark file did not open");
            file->Release();
            return;
        }
        BenchAsset* target = static_cast<BenchAsset*>(Object::Produce(BenchAsset::kClassID, 0, kMemBaseObject, kRegisterLocking));
        bool usedMatch = false;
        for (auto _ : state)
            for (int64_t id = 1; id <= kObjectCount; ++id)
            {
                file->ReadObject(id, 1, false, nullptr, &usedMatch, *target);
                benchmark::DoNotOptimize(target->m_Count);
            }
        if (usedMatch != differentTree)
            state.SkipWithError("the file was not read with the intended reader");
        state.SetItemsProcessed(state.iterations() * kObjectCount);
        Object::DeleteObject(target);
        file->Release();
    }
}

static void BM_SerializedFile_StreamedReader(benchmark::State& state) { ReadAll(state, false); }
static void BM_SerializedFile_MatchReader(benchmark::State& state) { ReadAll(state, true); }
BENCHMARK(BM_SerializedFile_StreamedReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializedFile_MatchReader)->Unit(benchmark::kMillisecond);
