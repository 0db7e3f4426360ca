// The render-time module pass (colour over lifetime, size over lifetime and the texture sheet) for
// 10,000 particles against a plain loop doing the same lerps in floats, and the packed gradient the
// colour modules evaluate against the engine gradient's own evaluation. Both sides handle the same
// particles or times; their colour sums must agree within one step a channel and value, their size
// and sheet sums to a thousandth.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleGeometryParams.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "bench/PeerComparison.h"

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr int kModuleParticles = 10000;

    const ColorRGBA32 kFadeFrom(255, 40, 0, 255);
    const ColorRGBA32 kFadeTo(0, 120, 255, 64);

    MinMaxGradient ModuleFade()
    {
        MinMaxGradient gradient;
        gradient.minMaxState = kMinMaxGradientGradient;
        gradient.maxGradient.m_Keys[0] = kFadeFrom;
        gradient.maxGradient.m_Keys[1] = kFadeTo;
        return gradient;
    }

    MinMaxCurve ModuleLine(float low, float high)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurve;
        curve.maxCurve.GetKeys().clear();
        for (Keyframe key : {Keyframe(0.0f, low), Keyframe(1.0f, high)})
        {
            key.inSlope = key.outSlope = high - low;
            curve.maxCurve.GetKeys().push_back(key);
        }
        curve.maxCurve.InvalidateCache();
        curve.BuildFastCurves();
        return curve;
    }

    // Channel sums of a colour array.
    struct ModuleColorSums
    {
        int64_t channel[4] = {0, 0, 0, 0};
        void Add(ColorRGBA32 c)
        {
            channel[0] += c.r;
            channel[1] += c.g;
            channel[2] += c.b;
            channel[3] += c.a;
        }
    };

    // Empty when every channel sum differs by at most one step for each value summed, and some work was done.
    std::string DifferentModuleColors(const ModuleColorSums& ours, const ModuleColorSums& peer, int64_t values)
    {
        for (int c = 0; c < 4; ++c)
            if (std::llabs(ours.channel[c] - peer.channel[c]) > values || ours.channel[c] == 0)
                return "ours and the peer did different work: channel " + std::to_string(c) + " sum " + std::to_string(ours.channel[c]) + " (ours) against " +
                       std::to_string(peer.channel[c]) + " (peer)";
        return std::string();
    }

    // Empty when two non-zero sums agree to a thousandth.
    std::string DifferentModuleSums(const char* what, double ours, double peer)
    {
        if (ours != 0.0 && std::fabs(ours - peer) <= 1e-3 * std::fabs(peer))
            return std::string();
        return std::string("ours and the peer did different work: ") + what + " " + std::to_string(ours) + " (ours) against " + std::to_string(peer) +
               " (peer)";
    }

    void RenderModulesAgainstPlainLoop(benchmark::State& state)
    {
        // Particles of every age, white, of start size 0.5.
        ParticleBuffer particles;
        if (!particles.Resize(kModuleParticles))
        {
            state.SkipWithError("no memory for the particles");
            return;
        }
        for (int i = 0; i < kModuleParticles; ++i)
        {
            particles.agePercent[size_t(i)] = 100.0f * (float(i) + 0.5f) / float(kModuleParticles);
            particles.color[size_t(i)] = ColorRGBA32(255, 255, 255, 255);
            particles.size[size_t(i)] = 0.5f;
            particles.randomSeed[size_t(i)] = uint32_t(i) * 2654435761u;
            particles.velocity[size_t(i)] = particles.animatedVelocity[size_t(i)] = Vector3f(0.0f, 0.0f, 0.0f);
        }
        ColorModule color;
        color.enabled = true;
        color.gradient = ModuleFade();
        SizeModule size;
        size.enabled = true;
        size.curve = ModuleLine(0.5f, 1.0f);
        UVModule sheet;
        sheet.enabled = true;
        sheet.tilesX = sheet.tilesY = 2;
        sheet.frameOverTime = ModuleLine(0.0f, 1.0f);
        sheet.cycles = 1.0f;
        ParticleRenderModules modules;
        modules.color = &color;
        modules.size = &size;
        modules.uv = &sheet;

        std::vector<ColorRGBA32> oursColors(kModuleParticles), peerColors(kModuleParticles);
        std::vector<float> oursSizes(kModuleParticles), peerSizes(kModuleParticles), oursSheet(kModuleParticles), peerSheet(kModuleParticles);
        double oursSeconds = 0.0, peerSeconds = 0.0;
        uint32_t oursCount = 0;
        for (auto _ : state)
        {
            ParticleRenderData data;
            data.colors = oursColors.data();
            data.sizes = oursSizes.data();
            data.sheetPositions = oursSheet.data();
            data.count = kModuleParticles;
            const Clock::time_point start = Clock::now();
            ParticleSystem::EvaluateRenderModules(modules, particles, data);
            benchmark::DoNotOptimize(oursColors.data());
            const Clock::time_point middle = Clock::now();
            // The same lerps written out plainly in floats.
            for (int i = 0; i < kModuleParticles; ++i)
            {
                const float t = particles.agePercent[size_t(i)] * 0.01f;
                const ColorRGBA32 p = particles.color[size_t(i)];
                auto lerp = [t](uint8_t a, uint8_t b) { return float(a) + (float(b) - float(a)) * t; };
                auto modulate = [](uint8_t c, float g) { return uint8_t(float(c) * (g + 1.0f) / 256.0f); };
                peerColors[size_t(i)] = ColorRGBA32(modulate(p.r, lerp(kFadeFrom.r, kFadeTo.r)), modulate(p.g, lerp(kFadeFrom.g, kFadeTo.g)),
                                                    modulate(p.b, lerp(kFadeFrom.b, kFadeTo.b)), modulate(p.a, lerp(kFadeFrom.a, kFadeTo.a)));
                peerSizes[size_t(i)] = particles.size[size_t(i)] * (0.5f + 0.5f * t);
                peerSheet[size_t(i)] = t - std::floor(t);
            }
            benchmark::DoNotOptimize(peerColors.data());
            const Clock::time_point end = Clock::now();
            oursCount = data.count;
            oursSeconds += std::chrono::duration<double>(middle - start).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
        }
        if (const std::string different = vexelbench::DifferentWork("particles evaluated", oursCount, kModuleParticles); !different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        ModuleColorSums oursSums, peerSums;
        double oursSize = 0.0, peerSize = 0.0, oursFrames = 0.0, peerFrames = 0.0;
        for (int i = 0; i < kModuleParticles; ++i)
        {
            oursSums.Add(oursColors[size_t(i)]);
            peerSums.Add(peerColors[size_t(i)]);
            oursSize += oursSizes[size_t(i)];
            peerSize += peerSizes[size_t(i)];
            oursFrames += oursSheet[size_t(i)];
            peerFrames += peerSheet[size_t(i)];
        }
        std::string different = DifferentModuleColors(oursSums, peerSums, kModuleParticles);
        if (different.empty())
            different = DifferentModuleSums("size sum", oursSize, peerSize);
        if (different.empty())
            different = DifferentModuleSums("sheet position sum", oursFrames, peerFrames);
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(int64_t(state.iterations()) * kModuleParticles);
    }
    VEXEL_PEER_BENCHMARK(RenderModulesAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

    void PackedGradientAgainstGradient(benchmark::State& state)
    {
        const MinMaxGradient gradient = ModuleFade();
        PackedGradient packed[2];
        gradient.BuildPackedGradients(packed);
        std::vector<float> times(kModuleParticles);
        for (int i = 0; i < kModuleParticles; ++i)
            times[size_t(i)] = float((i * 7919) % kModuleParticles) / float(kModuleParticles - 1);
        ModuleColorSums oursSums, peerSums;
        double oursSeconds = 0.0, peerSeconds = 0.0;
        uint64_t oursCount = 0, peerCount = 0;
        for (auto _ : state)
        {
            oursSums = peerSums = ModuleColorSums();
            oursCount = peerCount = 0;
            const Clock::time_point start = Clock::now();
            for (float t : times)
            {
                oursSums.Add(EvaluatePackedGradient(packed[0], t));
                ++oursCount;
            }
            benchmark::DoNotOptimize(oursSums);
            const Clock::time_point middle = Clock::now();
            for (float t : times)
            {
                peerSums.Add(gradient.maxGradient.Evaluate(t));
                ++peerCount;
            }
            benchmark::DoNotOptimize(peerSums);
            const Clock::time_point end = Clock::now();
            oursSeconds += std::chrono::duration<double>(middle - start).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
        }
        std::string different = vexelbench::DifferentWork("gradient evaluations", oursCount, peerCount);
        if (different.empty())
            different = DifferentModuleColors(oursSums, peerSums, kModuleParticles);
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(int64_t(state.iterations()) * kModuleParticles);
    }
    VEXEL_PEER_BENCHMARK(PackedGradientAgainstGradient)->Unit(benchmark::kMicrosecond);
}
