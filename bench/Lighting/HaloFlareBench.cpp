// Halo and flare vertex generation (the work of their geometry jobs) beside a memcpy of the same
// bytes: 1,000 halos of 21 strip vertices and 100 flares of 4 elements of 4 vertices each. Both
// sides must leave the same number of bytes with the same checksum.
#include <chrono>
#include <cstring>
#include <vector>
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Lighting/HaloManager.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;

uint64_t Checksum(const std::vector<GlowVertex>& vertices)
{
    // FNV-1a over the bytes.
    uint64_t hash = 1469598103934665603ull;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(vertices.data());
    for (size_t i = 0, n = vertices.size() * sizeof(GlowVertex); i < n; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// Times ours (`generate` into `ours`) and the peer (a memcpy of a first generation into `peer`).
template<class Generate>
void RunAgainstCopy(benchmark::State& state, size_t vertexCount, Generate generate)
{
    std::vector<GlowVertex> ours(vertexCount), source(vertexCount), peer(vertexCount);
    generate(source.data());
    double oursSeconds = 0.0, peerSeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        generate(ours.data());
        benchmark::DoNotOptimize(ours.data());
        const Clock::time_point middle = Clock::now();
        std::memcpy(peer.data(), source.data(), vertexCount * sizeof(GlowVertex));
        benchmark::DoNotOptimize(peer.data());
        const Clock::time_point end = Clock::now();
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
        benchmark::ClobberMemory();
    }
    const uint64_t bytes = uint64_t(ours.size() * sizeof(GlowVertex));
    if (const std::string different = vexelbench::DifferentWork("bytes", bytes, uint64_t(peer.size() * sizeof(GlowVertex))); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    if (const std::string different = vexelbench::DifferentWork("checksum", Checksum(ours), Checksum(peer)); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void HaloVertexGeneration(benchmark::State& state)
{
    constexpr size_t kHalos = 1000;
    std::vector<HaloRecord> records(kHalos);
    for (size_t i = 0; i < kHalos; ++i)
    {
        HaloRecord& r = records[i];
        r.size = 1.0f + float(i % 7) * 0.25f;
        // Every fourth halo inside twice its size of the camera plane, so that the fade runs too.
        r.cameraPosition = Vector3f(float(i % 31) - 15.0f, float(i % 17) - 8.0f, i % 4 == 0 ? -1.5f * r.size : -20.0f - float(i % 50));
        r.color = ColorRGBA32(uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), 255);
    }
    const bool linear = state.range(0) != 0;
    RunAgainstCopy(state, kHalos * kHaloVerticesPerHalo, [&](GlowVertex* out) {
        for (size_t i = 0; i < kHalos; ++i)
            WriteHaloVertices(records[i], linear, out + i * kHaloVerticesPerHalo);
    });
}
VEXEL_PEER_BENCHMARK(HaloVertexGeneration)->ArgName("linear")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void FlareVertexGeneration(benchmark::State& state)
{
    constexpr size_t kFlares = 100, kElements = 4;
    std::vector<FlareBatchElement> elements(kFlares * kElements);
    for (size_t i = 0; i < elements.size(); ++i)
    {
        FlareBatchElement& e = elements[i];
        e.element.m_ImageIndex = uint32_t(i % 5);
        e.element.m_Position = float(i % kElements) * 0.5f;
        e.element.m_Rotate = i % 2 == 0;
        e.element.m_UseLightColor = i % 3 != 0;
        e.brightness = 0.25f + float(i % 4) * 0.25f;
        e.color = ColorRGBA(1.0f, 0.8f, 0.6f, 1.0f);
        e.layout = int32_t(i % 3);
        e.position = Vector3f(float(i % 9) - 4.0f, float(i % 5) - 2.0f, -10.0f - float(i / kElements));
        e.du = e.dv = 1.0f / 128.0f;
    }
    const bool linear = state.range(0) != 0;
    RunAgainstCopy(state, elements.size() * kFlareVerticesPerElement, [&](GlowVertex* out) {
        for (size_t i = 0; i < elements.size(); ++i)
            WriteFlareVertices(elements[i], linear, out + i * kFlareVerticesPerElement);
    });
}
VEXEL_PEER_BENCHMARK(FlareVertexGeneration)->ArgName("linear")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}
