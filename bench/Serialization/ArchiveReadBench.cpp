// Reading a 100 MB LZ4 archive (128 KiB chunks) through the archive file system, beside
// LZ4_decompress_safe over the same blocks in a tight loop: the ceiling the reader approaches.
#include <benchmark/benchmark.h>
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
}

static void BM_ArchiveFileSystemSequentialRead(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    ArchiveFileSystem fs("bench:");
    fs.MountArchive(fixture.path.c_str(), nullptr);
    std::vector<uint8_t> buffer(1 << 20);
    for (auto _ : state)
    {
        FileEntry entry("bench:/data");
        entry.Bind(&fs, &fs);
        FileAccessor file;
        if (!file.Open(entry, kFileOpenRead, 0))
        {
            state.SkipWithError("open failed");
            return;
        }
        uint64_t total = 0, got = 0;
        while (file.Read(buffer.size(), buffer.data(), &got) && got != 0)
            total += got;
        benchmark::DoNotOptimize(total);
        if (total != kArchiveBytes)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveBytes));
}

static void BM_Lz4DecompressSafeCeiling(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<char> out(kChunk);
    for (auto _ : state)
    {
        for (const std::vector<char>& block : fixture.compressed)
            benchmark::DoNotOptimize(LZ4_decompress_safe(block.data(), out.data(), int(block.size()), int(out.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveBytes));
}

BENCHMARK(BM_ArchiveFileSystemSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lz4DecompressSafeCeiling)->Unit(benchmark::kMillisecond)->UseRealTime();
