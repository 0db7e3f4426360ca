// Reading a 100 MB LZ4 archive (128 KiB blocks) through the archive file system, beside
// LZ4_decompress_safe over the same blocks in memory, measured in the same iteration: the
// ceiling the reader approaches.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <vector>
#include <lz4.h>
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include "Runtime/Serialization/FileSystem/ArchiveFileSystem.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"

namespace
{
const uint64_t kArchiveBytes = 100ull << 20;
const uint32_t kChunk = 0x20000;

// Text-like content that LZ4 compresses to roughly a third.
std::vector<uint8_t> Content()
{
    static const char* words[] = {"vexel ", "archive ", "block ", "stream ", "node ", "level0 ", "asset ", "bundle "};
    std::vector<uint8_t> out;
    out.reserve(kArchiveBytes);
    uint32_t state = 1;
    while (out.size() < kArchiveBytes)
    {
        state = state * 1103515245u + 12345u;
        for (const char* c = words[(state >> 16) & 7]; *c && out.size() < kArchiveBytes; ++c)
            out.push_back(uint8_t(*c ^ ((state >> 24) & 3)));
    }
    return out;
}

struct Fixture
{
    std::string folder;
    std::string path;
    std::vector<std::vector<char>> compressed; // the archive's blocks, for the ceiling

    Fixture()
    {
        char pattern[] = "/tmp/vexel-archive-bench-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/bench.vexel3d";
        const std::vector<uint8_t> content = Content();
        ArchiveStorageWriter writer;
        writer.Open(path.c_str(), false, false);
        writer.BeginChunkedBlock(kCompressionLz4, 1, kChunk);
        writer.AddData(content.data(), content.size());
        writer.AddNode("data", 0, 0, content.size());
        writer.Finish(nullptr);
        for (uint64_t at = 0; at < content.size(); at += kChunk)
        {
            std::vector<char> block(static_cast<size_t>(LZ4_compressBound(int(kChunk))));
            const int n = LZ4_compress_default(reinterpret_cast<const char*>(content.data() + at), block.data(), int(kChunk), int(block.size()));
            block.resize(size_t(n));
            compressed.push_back(std::move(block));
        }
    }
    ~Fixture()
    {
        nftw(folder.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8, FTW_DEPTH | FTW_PHYS);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One pass over the archive's node through the archive file system, in 1 MiB reads.
double ReadThroughFileSystem(ArchiveFileSystem& fs, std::vector<uint8_t>& buffer, uint64_t* total)
{
    const auto start = std::chrono::steady_clock::now();
    FileEntry entry("bench:/data");
    entry.Bind(&fs, &fs);
    FileAccessor file;
    *total = 0;
    if (!file.Open(entry, kFileOpenRead, 0))
        return Seconds(start);
    uint64_t got = 0;
    while (file.Read(buffer.size(), buffer.data(), &got) && got != 0)
        *total += got;
    return Seconds(start);
}

// The peer: LZ4_decompress_safe over the same blocks held in memory.
double DecompressInMemory(const Fixture& fixture, std::vector<char>& out)
{
    const auto start = std::chrono::steady_clock::now();
    for (const std::vector<char>& block : fixture.compressed)
        benchmark::DoNotOptimize(LZ4_decompress_safe(block.data(), out.data(), int(block.size()), int(out.size())));
    return Seconds(start);
}
}

// Each iteration reads the archive once and decodes the blocks once in memory; the iteration
// time is the read's, and peer_ratio is the in-memory decode time over the read time (1 would
// be a reader that costs nothing beyond the decoding itself).
static void BM_ArchiveFileSystemSequentialRead(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    ArchiveFileSystem fs("bench:");
    fs.MountArchive(fixture.path.c_str(), nullptr);
    std::vector<uint8_t> buffer(1 << 20);
    std::vector<char> out(kChunk);
    uint64_t total = 0;
    ReadThroughFileSystem(fs, buffer, &total); // warm-up: the page cache and the decompressor
    DecompressInMemory(fixture, out);
    double oursTotal = 0.0, peerTotal = 0.0;
    for (auto _ : state)
    {
        const double ours = ReadThroughFileSystem(fs, buffer, &total);
        if (total != kArchiveBytes)
        {
            state.SkipWithError("short read");
            return;
        }
        oursTotal += ours;
        peerTotal += DecompressInMemory(fixture, out);
        state.SetIterationTime(ours);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveBytes));
    state.counters["peer_ratio"] = peerTotal / oursTotal;
}

BENCHMARK(BM_ArchiveFileSystemSequentialRead)->Unit(benchmark::kMillisecond)->UseManualTime();
