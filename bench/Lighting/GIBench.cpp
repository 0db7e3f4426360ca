// The realtime GI's capture dilation: one pass over a 512 x 512 capture whose charts are 16 x 16
// squares with 2-texel gaps between them, against a memcpy of the same image; both write every
// byte of it, and the covered texels (which dilation never changes) must match the copy's.
// The realtime GI's block stream: VexelGeoStream over an engine file against pread of the same
// ranges on the same file, in the same iteration. The ranges walk a 1 MiB file the way the block
// readers do: small header fields (4 to 16 bytes, served from the stream's page window) between
// sections of 2 KiB and 12 KiB (the larger read straight into their destination). `peer_ratio`
// is pread's time over ours. Both must read the same number of bytes with the same checksum,
// else the row fails.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include "Runtime/Lighting/GI/GIAlbedoCapture.h"
#include "Runtime/Lighting/GI/VexelGeoStream.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;
constexpr size_t kFileSize = 1 << 20;

struct Range
{
    int64_t offset;
    size_t size;
};

// The block readers' walk: fields and sections one after the other to the end of the file.
std::vector<Range> MakeRanges()
{
    static const size_t kSizes[] = {4, 4, 8, 16, 4, 2048, 4, 4, 12288};
    std::vector<Range> ranges;
    int64_t offset = 0;
    for (size_t i = 0;; ++i)
    {
        const size_t size = kSizes[i % (sizeof(kSizes) / sizeof(kSizes[0]))];
        if (offset + int64_t(size) > int64_t(kFileSize))
            break;
        ranges.push_back({offset, size});
        offset += int64_t(size);
    }
    return ranges;
}

std::string MakeFile()
{
    char path[] = "/tmp/vexel-gibench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return std::string();
    std::vector<uint8_t> bytes(kFileSize);
    std::mt19937 random(123);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    const bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    close(fd);
    return ok ? std::string(path) : std::string();
}

uint64_t Checksum(const uint8_t* bytes, size_t size)
{
    uint64_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = sum * 31 + bytes[i];
    return sum;
}

void GIStreamReadsAgainstPread(benchmark::State& state)
{
    const std::string path = MakeFile();
    if (path.empty())
    {
        state.SkipWithError("cannot write the benchmark file");
        return;
    }
    const std::vector<Range> ranges = MakeRanges();
    FileAccessor file;
    const int fd = open(path.c_str(), O_RDONLY);
    if (!file.OpenPath(path.c_str(), kFileOpenRead, 0) || fd < 0)
    {
        state.SkipWithError("cannot open the benchmark file");
        unlink(path.c_str());
        return;
    }
    std::vector<uint8_t> ours(16384), peer(16384);
    double oursSeconds = 0.0, peerSeconds = 0.0;
    uint64_t oursBytes = 0, peerBytes = 0, oursSum = 0, peerSum = 0;
    for (auto _ : state)
    {
        oursBytes = peerBytes = oursSum = peerSum = 0;
        const Clock::time_point start = Clock::now();
        {
            VexelGeoStream stream(file);
            for (const Range& range : ranges)
            {
                stream.SetPosition(range.offset);
                const size_t read = stream.Read(ours.data(), 1, range.size);
                oursBytes += read;
                oursSum += ours[0] + ours[read > 0 ? read - 1 : 0];
            }
        }
        const Clock::time_point middle = Clock::now();
        for (const Range& range : ranges)
        {
            const ssize_t read = pread(fd, peer.data(), range.size, range.offset);
            const size_t got = read > 0 ? size_t(read) : 0;
            peerBytes += got;
            peerSum += peer[0] + peer[got > 0 ? got - 1 : 0];
        }
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(oursSum);
        benchmark::DoNotOptimize(peerSum);
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
    }
    // The last range's bytes themselves must agree too.
    const uint64_t lastOurs = Checksum(ours.data(), ranges.back().size), lastPeer = Checksum(peer.data(), ranges.back().size);
    file.Close();
    close(fd);
    unlink(path.c_str());
    if (const std::string different = vexelbench::DifferentWork("bytes read", oursBytes, peerBytes); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    if (const std::string different = vexelbench::DifferentWork("checksum of the ranges' ends", oursSum, peerSum); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    if (const std::string different = vexelbench::DifferentWork("checksum of the last range", lastOurs, lastPeer); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
    state.counters["ranges"] = double(ranges.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(oursBytes));
}
VEXEL_PEER_BENCHMARK(GIStreamReadsAgainstPread)->Unit(benchmark::kMillisecond);

void GIDilationAgainstMemcpy(benchmark::State& state)
{
    constexpr int32_t kSide = 512;
    const size_t bytes = size_t(kSide) * size_t(kSide) * 4;
    std::vector<uint8_t> image(bytes, 0), ours(bytes, 0), peer(bytes, 0);
    std::mt19937 random(7);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            if (x % 18 < 16 && y % 18 < 16)
            {
                uint8_t* texel = &image[(size_t(y) * kSide + size_t(x)) * 4];
                texel[0] = uint8_t(random()), texel[1] = uint8_t(random()), texel[2] = uint8_t(random()), texel[3] = 255;
            }
    double oursSeconds = 0.0, peerSeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        GIDilateAndDownsample(image.data(), kSide, kSide, 0, 1, nullptr, ours.data());
        const Clock::time_point middle = Clock::now();
        std::memcpy(peer.data(), image.data(), bytes);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(peer.data());
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
    }
    uint64_t oursCovered = 0, peerCovered = 0, filled = 0;
    for (size_t i = 0; i < bytes; i += 4)
        if (image[i + 3] != 0)
        {
            oursCovered = oursCovered * 31 + Checksum(&ours[i], 4);
            peerCovered = peerCovered * 31 + Checksum(&peer[i], 4);
        }
        else
            filled += ours[i + 3] != 0 ? 1 : 0;
    if (const std::string different = vexelbench::DifferentWork("checksum of the covered texels", oursCovered, peerCovered); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    if (filled == 0)
    {
        state.SkipWithError("the dilation filled no gap texel");
        return;
    }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
    state.counters["gaps_filled"] = double(filled);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
VEXEL_PEER_BENCHMARK(GIDilationAgainstMemcpy)->Unit(benchmark::kMillisecond);
}
