// Reading the serialized fields of 10,000 script instances through their command lists, against
// reading the same bytes into 10,000 native objects of the same layout through their compiled
// transfer; both in the same iteration, the ratio reported as "peer_ratio" (the native read's time
// over ours: 1 would be as fast as compiled code), once both sides read every object's values.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptSerialization/TransferScriptInstance.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "bench/PeerComparison.h"

namespace
{
    // The fields both sides read, in this order: a padded byte and short among wider values.
    struct Fields
    {
        int32_t count;
        float speed;
        uint8_t flag;
        int16_t small;
        double ratio;
        int64_t big;
        float x, y, z;

        bool operator==(const Fields& other) const
        {
            return count == other.count && speed == other.speed && flag == other.flag && small == other.small &&
                ratio == other.ratio && big == other.big && x == other.x && y == other.y && z == other.z;
        }

        template<class T>
        void Transfer(T& transfer)
        {
            transfer.Transfer(count, "count");
            transfer.Transfer(speed, "speed");
            transfer.Transfer(flag, "flag", kTransferMetaAlignBytes);
            transfer.Transfer(small, "small", kTransferMetaAlignBytes);
            transfer.Transfer(ratio, "ratio");
            transfer.Transfer(big, "big");
            transfer.Transfer(x, "x");
            transfer.Transfer(y, "y");
            transfer.Transfer(z, "z");
        }
    };
    struct ScriptFields : ManagedObjectHeader
    {
        Fields fields;
    };

    ManagedClassRecord s_Script;

    void DefineClasses(ManagedImage* image)
    {
        const uint16_t kPublic = kFieldAttrPublic;
        const uint32_t base = offsetof(ScriptFields, fields);
        ManagedClassBuilder(image, s_Script, "Bench", "FieldHolder", &Object_Class, sizeof(ScriptFields))
            .Field("count", base + offsetof(Fields, count), kTypeI4, &Int32_Class, kPublic)
            .Field("speed", base + offsetof(Fields, speed), kTypeR4, &Single_Class, kPublic)
            .Field("flag", base + offsetof(Fields, flag), kTypeU1, &Byte_Class, kPublic)
            .Field("small", base + offsetof(Fields, small), kTypeI2, &Int16_Class, kPublic)
            .Field("ratio", base + offsetof(Fields, ratio), kTypeR8, &Double_Class, kPublic)
            .Field("big", base + offsetof(Fields, big), kTypeI8, &Int64_Class, kPublic)
            .Field("x", base + offsetof(Fields, x), kTypeR4, &Single_Class, kPublic)
            .Field("y", base + offsetof(Fields, y), kTypeR4, &Single_Class, kPublic)
            .Field("z", base + offsetof(Fields, z), kTypeR4, &Single_Class, kPublic);
    }
    ManagedImage s_FieldReadImage = {"ScriptFieldBench.dll", &DefineClasses, nullptr, nullptr};
    const bool s_Registered = [] {
        RegisterManagedImage(&s_FieldReadImage);
        return true;
    }();

    constexpr int kObjects = 10000;

    void BM_ReadScriptFieldsOf10000Objects(benchmark::State& state)
    {
        ManagedImage* images[] = {&s_FieldReadImage};
        ScriptingSetAssemblyImages(images, 1);
        FillBuiltinScriptingClasses();
        RegisterScriptFieldTransfers();

        // The stream of every object, written once by the native transfer.
        std::vector<Fields> natives(kObjects);
        std::vector<Fields> expected(kObjects);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        {
            MemoryCacheWriter cacher(bytes);
            StreamedDataWriter writer;
            writer.SetupWrite(cacher);
            for (int i = 0; i < kObjects; ++i)
            {
                expected[i] = {i, 0.5f * float(i), uint8_t(i), int16_t(-i), 0.25 * i, int64_t(i) << 20, 1.0f, 2.0f, float(i)};
                expected[i].Transfer(writer);
            }
            writer.CompleteWriting();
        }
        // Kept reachable in a collected array.
        ManagedArray* instances = ScriptingArrayNew(&Object_Class, sizeof(void*), kObjects);
        for (int i = 0; i < kObjects; ++i)
            ScriptingArraySetRef(instances, i, ScriptingObjectNew(&s_Script));
        MonoScriptCache cache;
        cache.klass = &s_Script;

        double ours = 0.0;
        double native = 0.0;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            {
                MemoryCacheReader cacher(bytes);
                StreamedDataReader reader;
                reader.SetupRead(cacher, 0, bytes.size());
                for (int i = 0; i < kObjects; ++i)
                    TransferScriptInstance(reader, ScriptingArrayGetRef(instances, i), &s_Script, &cache);
                reader.EndReading();
            }
            const auto middle = std::chrono::steady_clock::now();
            {
                MemoryCacheReader cacher(bytes);
                StreamedDataReader reader;
                reader.SetupRead(cacher, 0, bytes.size());
                for (Fields& fields : natives)
                    fields.Transfer(reader);
                reader.EndReading();
            }
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(natives.data());
            ours += std::chrono::duration<double>(middle - start).count();
            native += std::chrono::duration<double>(end - middle).count();
        }
        // The objects each side holds with every value of the stream.
        uint64_t oursRead = 0, nativeRead = 0;
        for (int i = 0; i < kObjects; ++i)
        {
            oursRead += static_cast<const ScriptFields*>(ScriptingArrayGetRef(instances, i))->fields == expected[i];
            nativeRead += natives[i] == expected[i];
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
        const std::string mismatch = vexelbench::DifferentWork("objects read", oursRead, nativeRead);
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else if (oursRead != uint64_t(kObjects))
            state.SkipWithError("the script fields were not read");
        else
            state.counters["peer_ratio"] = vexelbench::PeerRatio(native, ours);
    }
    VEXEL_PEER_BENCHMARK(BM_ReadScriptFieldsOf10000Objects)->Unit(benchmark::kMillisecond);
}
