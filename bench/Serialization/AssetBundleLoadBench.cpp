// Loading a 20 MB LZ4 asset bundle from memory (the stream load: the archive converter decodes it
// and writes the local archive into a memory folder, which is mounted, its serialized file
// registered and the bundle made) beside its peer, reading the same archive's nodes completely
// through the archive file system alone, measured one after the other in each iteration.
// peer_ratio is the plain read's time over the bundle load's (1 would be a load that costs no more
// than reading the archive), once the bundle's archive holds as many node bytes as the read got.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <vector>
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadOperation.h"
#include "Runtime/Serialization/FileSystem/ArchiveFileSystem.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Tools/SerializedFileWriter/AssetBundleArchiveWriter.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "bench/PeerComparison.h"

namespace
{
const size_t kResourceBytes = 20u << 20;

typedef std::chrono::steady_clock Clock;
double BundleSeconds(Clock::time_point start, Clock::time_point end) { return std::chrono::duration<double>(end - start).count(); }

// Text-like resource data that LZ4 compresses to roughly a third.
std::vector<uint8_t> Resource()
{
    static const char* words[] = {"vexel ", "bundle ", "block ", "stream ", "node ", "mesh ", "asset ", "texture "};
    std::vector<uint8_t> out;
    out.reserve(kResourceBytes);
    uint32_t state = 1;
    while (out.size() < kResourceBytes)
    {
        state = state * 1103515245u + 12345u;
        for (const char* c = words[(state >> 16) & 7]; *c && out.size() < kResourceBytes; ++c)
            out.push_back(uint8_t(*c ^ ((state >> 24) & 3)));
    }
    return out;
}

struct BundleFixture
{
    std::vector<uint8_t> archive;
    std::string folder;
    std::string path;

    BundleFixture()
    {
        if (Object::FindClassInfo(kClassID_GameObject) == nullptr)
        {
            RegisterObjectClassesWithTransfers();
            Object::InitializeAllClasses();
        }
        if (Object::FindClassInfo(kClassID_AssetBundle) == nullptr)
            RegisterAssetBundleClass();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        IPersistentManager* previous = GetIPersistentManager();
        ContentIdentifiers identifiers;
        SetIPersistentManager(&identifiers);
        AssetBundle* bundle = static_cast<AssetBundle*>(Object::Produce(kClassID_AssetBundle, 0, kMemBaseObject, kRegisterLocking));
        bundle->m_AssetBundleName = "bench";
        SerializedFileWriter writer(identifiers, "CAB-bench", true);
        writer.AddObject(*bundle, 1);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        writer.WriteToVector(bytes);
        Object::DeleteObject(bundle);
        SetIPersistentManager(previous);
        AssetBundleArchiveFile table;
        table.path = "CAB-bench";
        table.bytes.assign(bytes.begin(), bytes.end());
        AssetBundleArchiveFile resource;
        resource.path = "CAB-bench.resource";
        resource.bytes = Resource();
        resource.serializedFile = false;
        archive = BuildAssetBundleArchive({table, resource}, kCompressionLz4);
        char pattern[] = "/tmp/vexel-bundle-bench-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/bench.bundle";
        WriteBytesToFile(archive.data(), archive.size(), path);
    }
    ~BundleFixture()
    {
        nftw(folder.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8, FTW_DEPTH | FTW_PHYS);
    }
};

// Every node of the archive read to its end through the archive file system; adds the bytes read
// to *bytes.
bool ReadAllNodes(ArchiveFileSystem& fs, std::vector<uint8_t>& buffer, uint64_t* bytes)
{
    for (const char* node : {"bench:/CAB-bench", "bench:/CAB-bench.resource"})
    {
        FileEntry entry(node);
        entry.Bind(&fs, &fs);
        FileAccessor file;
        if (!file.Open(entry, kFileOpenRead, 0))
            return false;
        uint64_t got = 0;
        while (file.Read(buffer.size(), buffer.data(), &got) && got != 0)
        {
            benchmark::DoNotOptimize(buffer.data());
            *bytes += got;
        }
        file.Close();
    }
    return true;
}
}

static void BM_AssetBundleLoadFromMemoryLZ4(benchmark::State& state)
{
    static BundleFixture fixture;
    IPersistentManager* previous = GetIPersistentManager();
    if (GetAsyncReadManager() == nullptr)
        CreateAsyncReadManager();
    CreatePathNamePersistentManager();
    std::vector<uint8_t> buffer(1 << 20);
    double ours = 0.0, peer = 0.0;
    uint64_t oursBytes = 0, peerBytes = 0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        std::string error;
        AssetBundle* bundle = LoadAssetBundleFromMemory(fixture.archive.data(), fixture.archive.size(), 0, &error);
        ours += BundleSeconds(start, Clock::now());
        if (bundle == nullptr)
        {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        if (const ArchiveStorageReader* reader = bundle->GetArchiveReader())
            for (const ArchiveNode& node : reader->GetNodes())
                oursBytes += node.size;
        UnloadAssetBundle(*bundle, true);
        state.ResumeTiming();

        start = Clock::now();
        ArchiveFileSystem fs("bench:");
        const bool read = fs.MountArchive(fixture.path.c_str(), nullptr) && ReadAllNodes(fs, buffer, &peerBytes);
        peer += BundleSeconds(start, Clock::now());
        if (!read)
        {
            state.SkipWithError("the archive could not be read");
            break;
        }
    }
    const std::string mismatch = vexelbench::DifferentWork("node bytes", oursBytes, peerBytes);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours);
    state.counters["archive_MB"] = double(fixture.archive.size()) / double(1 << 20);
    // Cleaning up the persistent manager also stops the read manager, which the other benchmarks
    // of this binary still use (the scene load read nothing after this row without it).
    CleanupPersistentManager();
    CreateAsyncReadManager();
    SetIPersistentManager(previous);
}
VEXEL_PEER_BENCHMARK(BM_AssetBundleLoadFromMemoryLZ4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
