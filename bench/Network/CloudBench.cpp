// The cloud services' archive work: saving a block of 300 events of 200 bytes (its events file and
// session header, through the engine's file layer) against fopen and fwrite of the same lines and
// header; and the 128-bit hash that names a block folder over 64 KB against a memcpy of the same
// bytes. Both files' bytes (and contents) and both byte counts must match before the ratio is set.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/Foundation/Hash/SpookyHash.h"
#include "Runtime/Network/CloudWebServices/CloudEvent.h"
#include "Runtime/Network/CloudWebServices/DataBlock.h"
#include "bench/PeerComparison.h"

namespace cloud_bench
{
    using Clock = std::chrono::steady_clock;
    using namespace VexelEngine::CloudWebService;

    std::string ReadWhole(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A folder for one row, removed with its files at the end of the row.
    struct ScratchFolder
    {
        ScratchFolder()
        {
            const char* base = std::getenv("TMPDIR");
            path = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vexel-cloud-bench.XXXXXX";
            if (mkdtemp(path.data()) == nullptr)
                path.clear();
        }
        ~ScratchFolder()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };

    // The peer: the same lines and header written with the C library.
    uint64_t PeerSave(const std::string& folder, const std::vector<std::string>& lines, const std::string& header)
    {
        uint64_t bytes = 0;
        if (FILE* events = std::fopen((folder + "/e").c_str(), "wb"))
        {
            for (const std::string& line : lines)
                bytes += std::fwrite(line.data(), 1, line.size(), events);
            std::fclose(events);
        }
        if (FILE* session = std::fopen((folder + "/s").c_str(), "wb"))
        {
            bytes += std::fwrite(header.data(), 1, header.size(), session);
            std::fclose(session);
        }
        return bytes;
    }

    void BlockSaveAgainstFwrite(benchmark::State& state)
    {
        ScratchFolder scratch;
        if (scratch.path.empty())
        {
            state.SkipWithError("no scratch folder");
            return;
        }
        const std::string header = "{\"sessionid\":\"bench\",\"platform\":\"iOS\"}";
        DataBlock block;
        block.SetArchivePath(EngineString(scratch.path.c_str()));
        block.SetSessionHeader(EngineString(header.c_str()));
        std::vector<std::string> lines;
        for (int i = 0; i < 300; ++i)
        {
            std::string text = "{\"type\":\"custom\",\"n\":" + std::to_string(i) + ",\"pad\":\"";
            text += std::string(200 - text.size() - 2, 'a' + char(i % 26)) + "\"}";
            const uint32_t flags = i % 2 == 0 ? 2u : 0u;
            CloudEvent* event = CloudEvent::Create(EngineString(text.c_str()), EngineString(), flags);
            block.AddEvent(event);
            event->Release();
            lines.push_back((flags != 0 ? "(2)" : "") + text + "\n");
        }
        const std::string peerFolder = scratch.path + "/peer";
        std::filesystem::create_directory(peerFolder);
        if (!block.Save() || PeerSave(peerFolder, lines, header) == 0)
        {
            state.SkipWithError("a save failed");
            return;
        }
        const std::string ourFolder = scratch.path + "/" + std::string(block.GetName().c_str());
        if (ReadWhole(ourFolder + "/e") != ReadWhole(peerFolder + "/e") || ReadWhole(ourFolder + "/s") != ReadWhole(peerFolder + "/s"))
        {
            state.SkipWithError("the saved files differ from the peer's");
            return;
        }
        double oursSeconds = 0.0, peerSeconds = 0.0;
        uint64_t oursBytes = 0, peerBytes = 0;
        for (auto _ : state)
        {
            Clock::time_point start = Clock::now();
            const bool saved = block.Save();
            oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            if (saved)
                oursBytes += std::filesystem::file_size(ourFolder + "/e") + std::filesystem::file_size(ourFolder + "/s");
            start = Clock::now();
            peerBytes += PeerSave(peerFolder, lines, header);
            peerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        const std::string different = vexelbench::DifferentWork("bytes saved", oursBytes, peerBytes);
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
    }
    VEXEL_PEER_BENCHMARK(BlockSaveAgainstFwrite);

    void FolderHashAgainstMemcpy(benchmark::State& state)
    {
        constexpr size_t kBytes = 64 * 1024;
        std::vector<uint8_t> input(kBytes), copy(kBytes);
        for (size_t i = 0; i < kBytes; ++i)
            input[i] = uint8_t(i * 131u + 7u);
        double oursSeconds = 0.0, peerSeconds = 0.0;
        uint64_t oursBytes = 0, peerBytes = 0;
        uint64_t hash = 0;
        for (auto _ : state)
        {
            Clock::time_point start = Clock::now();
            uint64_t seed1 = 0x12345678, seed2 = 0x12345678;
            SpookyHashV2Hash128(input.data(), input.size(), &seed1, &seed2);
            benchmark::DoNotOptimize(seed1);
            hash ^= seed1 ^ seed2;
            oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            oursBytes += input.size();
            start = Clock::now();
            std::memcpy(copy.data(), input.data(), input.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
            peerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            peerBytes += copy.size();
        }
        benchmark::DoNotOptimize(hash);
        std::string different = vexelbench::DifferentWork("bytes read", oursBytes, peerBytes);
        if (different.empty() && std::memcmp(copy.data(), input.data(), kBytes) != 0)
            different = "the copy differs from its input";
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
    }
    VEXEL_PEER_BENCHMARK(FolderHashAgainstMemcpy);
}
