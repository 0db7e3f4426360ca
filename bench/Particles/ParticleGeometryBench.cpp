// The particle geometry's hot loops against plain peers in the same run. The billboard writer
// (View billboards, no rotation, flat normals) against a memcpy of the same 208 bytes a particle
// and against a minimal four-vertex writer of the same corners: the vertex bytes of all three must
// be equal. The sort and in-place permutation of 10,000 and 100,000 particles by depth against
// std::sort of (key, index) pairs and a gather into new arrays: both orders must be the same.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleQuadVertices.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSorting.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "bench/PeerComparison.h"

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr size_t kQuadParticles = 10000;

    // Particles spread in front of a camera at the origin looking down -z.
    void FillParticles(ParticleBuffer& particles, size_t count, uint32_t seed)
    {
        particles.Resize(count);
        ParticleRandom random(seed);
        for (size_t i = 0; i < count; ++i)
        {
            particles.position[i] = Vector3f(random.Next01() * 20.0f - 10.0f, random.Next01() * 20.0f - 10.0f, -5.0f - float(i) * 0.001f);
            particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.rotation[i] = 0.0f;
            particles.size[i] = 0.5f + random.Next01();
            particles.color[i] = ColorRGBA32(uint8_t(i), uint8_t(i >> 8), 200, 255);
            particles.agePercent[i] = random.Next01() * 100.0f;
        }
    }

    // The writer's terms for that camera: flat normals (the weight cos 90 degrees), no size limit.
    void QuadTerms(ParticleGeometryParams& params, ParticleRenderSettings& settings)
    {
        settings.renderMode = uint16_t(ParticleSystemRenderMode::Billboard);
        settings.normalDirection = 1.0f;
        params.maxSizePerDepth = -1000.0f;
        params.modelView = params.worldToCamera * params.simulationToWorld;
        params.cameraToWorld = Matrix4x4f();
        ComputeQuadAxesAndNormalTerms(params, settings);
    }

    // The same corners written plainly: the centre plus and minus the half size on x and y, the
    // writer's normal terms, the whole texture.
    void MinimalQuads(const ParticleGeometryParams& params, const ParticleBuffer& particles, size_t count, ParticleBillboardVertex* out)
    {
        const float w = params.normalCornerWeight;
        const Vector3f& nb = params.normalBias;
        const float du[4] = {0.0f, 1.0f, 1.0f, 0.0f}, dv[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3f& p = particles.position[i];
            const float h = particles.size[i] * 0.5f;
            const float a[4] = {-h, h, h, -h}, b[4] = {h, h, -h, -h};
            const float length = std::sqrt(h * h + h * h);
            const Vector3f nP = Vector3f(-h / length, h / length, 0.0f) * w, nQ = Vector3f(h / length, h / length, 0.0f) * w;
            const Vector3f normals[4] = {nb + nP, nb + nQ, nb - nP, nb - nQ};
            for (int k = 0; k < 4; ++k)
            {
                ParticleBillboardVertex& v = out[i * 4 + size_t(k)];
                v.position = p + Vector3f(a[k], b[k], 0.0f);
                v.normal = normals[k];
                v.color = particles.color[i];
                v.uv = Vector2f(du[k], dv[k]);
                v.nextFrame[0] = du[k];
                v.nextFrame[1] = dv[k];
                v.nextFrame[2] = v.nextFrame[3] = 0.0f;
            }
        }
    }

    uint64_t DifferentBytes(const std::vector<ParticleBillboardVertex>& a, const std::vector<ParticleBillboardVertex>& b)
    {
        return std::memcmp(a.data(), b.data(), a.size() * sizeof(ParticleBillboardVertex)) == 0 ? 0 : 1;
    }

    void BillboardWriterAgainstCopyAndMinimalWriter(benchmark::State& state)
    {
        const bool againstCopy = state.range(0) == 0;
        ParticleBuffer particles;
        FillParticles(particles, kQuadParticles, 11);
        ParticleGeometryParams params;
        ParticleRenderSettings settings;
        QuadTerms(params, settings);
        ParticleRenderData data;
        data.count = uint32_t(kQuadParticles);
        std::vector<ParticleBillboardVertex> ours(kQuadParticles * 4), peer(kQuadParticles * 4);
        // The copy's source: the writer's own vertices.
        std::vector<ParticleBillboardVertex> source(kQuadParticles * 4);
        WriteParticleQuads(params, settings, particles, data, source.data(), uint32_t(kQuadParticles));

        double oursSeconds = 0.0, peerSeconds = 0.0;
        uint64_t written = 0;
        for (auto _ : state)
        {
            std::memset(static_cast<void*>(ours.data()), 0, ours.size() * sizeof(ParticleBillboardVertex));
            std::memset(static_cast<void*>(peer.data()), 0, peer.size() * sizeof(ParticleBillboardVertex));
            const Clock::time_point start = Clock::now();
            written = WriteParticleQuads(params, settings, particles, data, ours.data(), uint32_t(kQuadParticles));
            benchmark::DoNotOptimize(ours.data());
            const Clock::time_point middle = Clock::now();
            if (againstCopy)
                for (size_t i = 0; i < kQuadParticles; ++i)
                    std::memcpy(&peer[i * 4], &source[i * 4], kParticleQuadBytes);
            else
                MinimalQuads(params, particles, kQuadParticles, peer.data());
            benchmark::DoNotOptimize(peer.data());
            const Clock::time_point end = Clock::now();
            oursSeconds += std::chrono::duration<double>(middle - start).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
        }
        if (DifferentBytes(ours, peer) != 0)
        {
            state.SkipWithError("the writer's vertex bytes differ from the peer's");
            return;
        }
        if (const std::string different = vexelbench::DifferentWork("quads", written, kQuadParticles); !different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kQuadParticles));
    }
    VEXEL_PEER_BENCHMARK(BillboardWriterAgainstCopyAndMinimalWriter)->ArgName("minimal_writer")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

    // The peer: keys of the same depths, sorted as (key bits, index) pairs by std::sort, then
    // every array gathered into a new one.
    void SortByPairsAndGather(const ParticleBuffer& in, std::vector<Vector3f>& positions, std::vector<float>& sizes)
    {
        const size_t count = in.GetParticleCount();
        std::vector<std::pair<uint32_t, uint32_t>> keys(count);
        for (size_t i = 0; i < count; ++i)
        {
            const float key = std::min(in.position[i].z, -1.1920929e-7f);
            uint32_t bits;
            std::memcpy(&bits, &key, 4);
            keys[i] = {bits, uint32_t(i)};
        }
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        positions.resize(count);
        sizes.resize(count);
        for (size_t k = 0; k < count; ++k)
        {
            positions[k] = in.position[keys[k].second];
            sizes[k] = in.size[keys[k].second];
        }
    }

    void SortAndPermuteAgainstSortedPairsAndGather(benchmark::State& state)
    {
        const size_t count = size_t(state.range(0));
        ParticleBuffer original;
        FillParticles(original, count, 5);
        // Every depth distinct, in a shuffled order, so that both orders are one.
        ParticleRandom shuffle(3);
        for (size_t i = count - 1; i > 0; --i)
            original.SwapParticles(i, shuffle.Next() % (i + 1));
        ParticleBuffer ours;
        const Matrix4x4f view;
        std::vector<Vector3f> peerPositions;
        std::vector<float> peerSizes;
        double oursSeconds = 0.0, peerSeconds = 0.0;
        for (auto _ : state)
        {
            state.PauseTiming();
            ours.Resize(0);
            ours.Resize(count);
            ours.AppendFrom(original, 0, false, false);
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            SortParticles(view, view, ours, ParticleSystemSortMode::Distance);
            benchmark::DoNotOptimize(ours.position.data());
            const Clock::time_point middle = Clock::now();
            SortByPairsAndGather(original, peerPositions, peerSizes);
            benchmark::DoNotOptimize(peerPositions.data());
            const Clock::time_point end = Clock::now();
            oursSeconds += std::chrono::duration<double>(middle - start).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
        }
        uint64_t same = 0;
        for (size_t i = 0; i < count; ++i)
            same += ours.position[i] == peerPositions[i] && ours.size[i] == peerSizes[i] ? 1 : 0;
        if (const std::string different = vexelbench::DifferentWork("particles in the same place", same, count); !different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    }
    VEXEL_PEER_BENCHMARK(SortAndPermuteAgainstSortedPairsAndGather)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}
