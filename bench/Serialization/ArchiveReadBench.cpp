// Reading a 100 MB LZ4 archive (128 KiB blocks) through the archive file system, beside
// LZ4_decompress_safe over the same blocks in memory into the same buffer, measured read by
// read in the same iteration: the ceiling the reader approaches.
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
#include "bench/PeerComparison.h"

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

typedef std::chrono::steady_clock Clock;

double Seconds(Clock::time_point start, Clock::time_point end) { return std::chrono::duration<double>(end - start).count(); }

// The peer's share of one read: LZ4_decompress_safe of the blocks that the read covered, held
// in memory, into the same caller buffer at the same places; adds the bytes it decoded to *decoded.
double DecompressInMemory(const Fixture& fixture, size_t firstBlock, uint64_t bytes, std::vector<uint8_t>& buffer, uint64_t* decoded)
{
    const auto start = Clock::now();
    int64_t sum = 0;
    for (size_t block = firstBlock, at = 0; at < bytes && block < fixture.compressed.size(); ++block, at += kChunk)
    {
        const std::vector<char>& input = fixture.compressed[block];
        const int got = LZ4_decompress_safe(input.data(), reinterpret_cast<char*>(buffer.data()) + at, int(input.size()), int(kChunk));
        sum += got > 0 ? got : 0;
    }
    const double seconds = Seconds(start, Clock::now());
    *decoded += uint64_t(sum);
    return seconds;
}

// One pass over the archive's node through the archive file system in 1 MiB reads, each
// read followed by the peer's decoding of the same blocks, so that both see the same machine
// from moment to moment; adds the bytes each side produced to *oursBytes and *peerBytes. Returns
// false on a short pass.
bool ReadPass(ArchiveFileSystem& fs, const Fixture& fixture, std::vector<uint8_t>& buffer, double* ours, double* peer, uint64_t* oursBytes, uint64_t* peerBytes)
{
    auto start = Clock::now();
    FileEntry entry("bench:/data");
    entry.Bind(&fs, &fs);
    FileAccessor file;
    if (!file.Open(entry, kFileOpenRead, 0))
        return false;
    uint64_t total = 0, got = 0;
    for (;;)
    {
        const bool read = file.Read(buffer.size(), buffer.data(), &got);
        const auto end = Clock::now();
        *ours += Seconds(start, end);
        if (!read || got == 0)
            break;
        *peer += DecompressInMemory(fixture, size_t(total / kChunk), got, buffer, peerBytes);
        total += got;
        start = Clock::now();
    }
    start = Clock::now();
    file.Close();
    *ours += Seconds(start, Clock::now());
    *oursBytes += total;
    return total == kArchiveBytes;
}
}

// Each iteration reads the archive once, and the peer decodes each read's blocks in memory
// right after it; the iteration time is the read's, and peer_ratio is the in-memory decode
// time over the read time (1 would be a reader that costs nothing beyond the decoding itself).
static void BM_ArchiveFileSystemSequentialRead(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    ArchiveFileSystem fs("bench:");
    fs.MountArchive(fixture.path.c_str(), nullptr);
    std::vector<uint8_t> buffer(1 << 20);
    double oursTotal = 0.0, peerTotal = 0.0;
    uint64_t oursBytes = 0, peerBytes = 0;
    // Warm-up: the page cache, the decompressor and the buffer.
    if (!ReadPass(fs, fixture, buffer, &oursTotal, &peerTotal, &oursBytes, &peerBytes))
    {
        state.SkipWithError("short read");
        return;
    }
    oursTotal = peerTotal = 0.0;
    oursBytes = peerBytes = 0;
    for (auto _ : state)
    {
        double ours = 0.0;
        if (!ReadPass(fs, fixture, buffer, &ours, &peerTotal, &oursBytes, &peerBytes))
        {
            state.SkipWithError("short read");
            return;
        }
        oursTotal += ours;
        state.SetIterationTime(ours);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveBytes));
    const std::string mismatch = vexelbench::DifferentWork("bytes read", oursBytes, peerBytes);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerTotal, oursTotal);
}

VEXEL_PEER_BENCHMARK(BM_ArchiveFileSystemSequentialRead)->Unit(benchmark::kMillisecond)->UseManualTime();
