// The hardware report's one-time body with its hash, as the reporter builds it, against one
// snprintf of the same fields into one buffer, with the same form encoding written as a plain loop
// and the same digest call; both bodies must be byte for byte equal before the ratio is set.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/Foundation/Hash/Digest.h"
#include "Runtime/Network/HardwareStats/HardwareReportBody.h"
#include "bench/PeerComparison.h"

namespace hardware_report_bench
{
    using Clock = std::chrono::steady_clock;
    const char* const kIntegrity = "vexel-hwstats-integrity-0001";

    HardwareReportFacts Facts()
    {
        HardwareReportFacts facts;
        facts.operatingSystem = "iOS 9.3";
        facts.processor = "arm64";
        facts.renderer = "Apple A9 GPU";
        facts.vendor = "Apple Inc.";
        facts.version = "OpenGL ES 3.0 Metal/1.0 #2";
        facts.driver = "Metal/1.0";
        facts.shaderLevel = 40;
        facts.hasDevice = true;
        facts.deviceRenderer = 11;
        facts.textureBits = 941;
        facts.renderTextureBits = 255;
        facts.capabilityBits = 8467;
        facts.flags = int32_t(0xC3000840u);
        facts.processorCount = 2;
        facts.memoryMB = 2048;
        facts.videoMemoryMB = 512;
        facts.screenWidth = 750;
        facts.screenHeight = 1334;
        facts.dpi = 326;
        facts.bundleIdentifier = "com.vexel.arcade";
        facts.deviceIdentifier = "6F1D2C64-3B0A-4E58-9C8E-0F7A1B2C3D4E";
        facts.model = "iPhone8,1";
        facts.engineVersion = "1.0.0";
        facts.buildVersion = "1.0.0";
        facts.projectId = "project-7";
        return facts;
    }

    // The peer's encoding: a plain loop into a caller's buffer.
    char* Encode(char* out, const char* text)
    {
        static const char kHex[] = "0123456789abcdef";
        for (; *text != '\0'; ++text)
        {
            const unsigned char byte = static_cast<unsigned char>(*text);
            if (byte == ' ')
                *out++ = '+';
            else if (byte < 0x20 || byte > 0x7E || std::strchr("@&;:<>=?\"'/\\!#%+", byte) != nullptr)
            {
                *out++ = '%';
                *out++ = kHex[byte >> 4];
                *out++ = kHex[byte & 15];
            }
            else
                *out++ = char(byte);
        }
        *out = '\0';
        return out;
    }

    // The same body through one snprintf: every field encoded first, the hash over the same input.
    size_t PeerBody(const HardwareReportFacts& f, char* body, size_t capacity)
    {
        const std::string version = ShortenGraphicsVersion(f.version, f.driver);
        char os[128], cpu[64], name[128], vendor[128], ver[256], driver[128], app[128], screen[64], screenText[32];
        Encode(os, f.operatingSystem.c_str());
        Encode(cpu, f.processor.c_str());
        Encode(name, f.renderer.c_str());
        Encode(vendor, f.vendor.c_str());
        Encode(ver, version.c_str());
        Encode(driver, f.driver.c_str());
        Encode(app, f.bundleIdentifier.c_str());
        std::snprintf(screenText, sizeof(screenText), "%u x %u", f.screenWidth, f.screenHeight);
        Encode(screen, screenText);
        char hashInput[512];
        const int inputLength = std::snprintf(hashInput, sizeof(hashInput), "%s%s%s%s%s%s%s", kIntegrity, f.deviceIdentifier.c_str(),
                                              f.operatingSystem.c_str(), f.processor.c_str(), f.renderer.c_str(), f.vendor.c_str(), version.c_str());
        const std::string hash = MD5HexDigest(hashInput, size_t(inputLength));
        const int length = std::snprintf(
            body, capacity,
            "os=%s&cpu=%s&gfxname=%s&gfxvendor=%s&gfxversion=%s&gfxdriver=%s&gfxshader=%i&gfxapi=%i&gfxtex=%i&gfxrt=%i&gfxflags=%i&cpucount=%i"
            "&cpufreq=0&ram=%i&vram=%i&screen=%s&dpi=%i&platform=%i&flags=%i&hash=%s&appId=%s&uuid=%s&model=%s&vexel=%s&build=%s&projectId=%s",
            os, cpu, name, vendor, ver, driver, f.shaderLevel, f.deviceRenderer, int32_t(f.textureBits), int32_t(f.renderTextureBits),
            int32_t(f.capabilityBits), f.processorCount, f.memoryMB, f.videoMemoryMB, screen, f.dpi, f.platform, f.flags, hash.c_str(), app,
            f.deviceIdentifier.c_str(), f.model.c_str(), f.engineVersion.c_str(), f.buildVersion.c_str(), f.projectId.c_str());
        return length > 0 ? size_t(length) : 0;
    }

    void ReportBodyAgainstSnprintf(benchmark::State& state)
    {
        const HardwareReportFacts facts = Facts();
        constexpr int kBodies = 200;
        char peer[2048];
        {
            const std::string ours = BuildHardwareReportBody(facts, kIntegrity);
            const size_t peerLength = PeerBody(facts, peer, sizeof(peer));
            if (ours.size() != peerLength || std::memcmp(ours.data(), peer, peerLength) != 0)
            {
                state.SkipWithError(("the bodies differ: '" + ours + "' (ours) against '" + std::string(peer, peerLength) + "' (peer)").c_str());
                return;
            }
        }
        double oursSeconds = 0.0, peerSeconds = 0.0;
        uint64_t oursBytes = 0, peerBytes = 0;
        for (auto _ : state)
        {
            Clock::time_point start = Clock::now();
            for (int i = 0; i < kBodies; ++i)
            {
                const std::string body = BuildHardwareReportBody(facts, kIntegrity);
                benchmark::DoNotOptimize(body.data());
                oursBytes += body.size();
            }
            oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            start = Clock::now();
            for (int i = 0; i < kBodies; ++i)
            {
                peerBytes += PeerBody(facts, peer, sizeof(peer));
                benchmark::DoNotOptimize(peer);
            }
            peerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        const std::string different = vexelbench::DifferentWork("body bytes", oursBytes, peerBytes);
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
    }
    VEXEL_PEER_BENCHMARK(ReportBodyAgainstSnprintf);
}
