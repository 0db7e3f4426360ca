// VexelEngine.CharacterInfo's nine accessors over 10,000 glyph records, called as compiled script
// code calls them (each accessor its own call with its method record), against the same
// arithmetic written inline in a plain loop. Both sides' sums of every result must match before
// the ratio is set.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <vector>
#include "ScriptApi/Text/TextClasses.h"
#include "bench/PeerComparison.h"

namespace glyph_metrics_bench
{
    using Clock = std::chrono::steady_clock;
    using namespace VexelEngine;

    std::vector<CharacterInfo> Glyphs()
    {
        std::vector<CharacterInfo> glyphs(10000);
        for (size_t i = 0; i < glyphs.size(); ++i)
        {
            CharacterInfo& g = glyphs[i];
            g.index = int32_t(32 + i % 96);
            g.uv = Rect{float(i % 64) / 64.0f, float(i % 32) / 32.0f, 1.0f / 64.0f, 1.0f / 32.0f};
            g.vert = Rect{float(i % 5) - 1.5f, float(i % 23) + 0.25f, float(i % 17) + 0.75f, -float(i % 29) - 0.5f};
            g.width = float(i % 19) + 0.9f;
            g.size = 32;
            g.flipped = ManagedBool(i % 3 == 0);
        }
        return glyphs;
    }

    double Accessors(std::vector<CharacterInfo>& glyphs)
    {
        double sum = 0.0;
        for (CharacterInfo& g : glyphs)
        {
            sum += CharacterInfo_get_advance(&g, nullptr) + CharacterInfo_get_minX(&g, nullptr) + CharacterInfo_get_maxX(&g, nullptr) +
                   CharacterInfo_get_minY(&g, nullptr) + CharacterInfo_get_maxY(&g, nullptr);
            const Vector2 corners[4] = {CharacterInfo_get_uvBottomLeft(&g, nullptr), CharacterInfo_get_uvBottomRight(&g, nullptr),
                                        CharacterInfo_get_uvTopRight(&g, nullptr), CharacterInfo_get_uvTopLeft(&g, nullptr)};
            for (const Vector2& corner : corners)
                sum += double(corner.x) * 3.0 + double(corner.y);
        }
        return sum;
    }

    double PlainLoop(const std::vector<CharacterInfo>& glyphs)
    {
        double sum = 0.0;
        for (const CharacterInfo& g : glyphs)
        {
            sum += int32_t(g.width) + int32_t(g.vert.x) + int32_t(g.vert.x + g.vert.width) + int32_t(g.vert.y + g.vert.height) + int32_t(g.vert.y);
            const float right = g.uv.x + g.uv.width, top = g.uv.y + g.uv.height;
            const Vector2 bottomRight = g.flipped != 0 ? Vector2{g.uv.x, top} : Vector2{right, g.uv.y};
            const Vector2 topLeft = g.flipped != 0 ? Vector2{right, g.uv.y} : Vector2{g.uv.x, top};
            const Vector2 corners[4] = {{g.uv.x, g.uv.y}, bottomRight, {right, top}, topLeft};
            for (const Vector2& corner : corners)
                sum += double(corner.x) * 3.0 + double(corner.y);
        }
        return sum;
    }

    void AccessorsAgainstPlainLoop(benchmark::State& state)
    {
        std::vector<CharacterInfo> glyphs = Glyphs();
        double oursSeconds = 0.0, peerSeconds = 0.0, oursSum = 0.0, peerSum = 0.0;
        for (auto _ : state)
        {
            Clock::time_point start = Clock::now();
            oursSum += Accessors(glyphs);
            benchmark::ClobberMemory();
            oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            start = Clock::now();
            peerSum += PlainLoop(glyphs);
            benchmark::ClobberMemory();
            peerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        const std::string different = vexelbench::DifferentSums("sum of the accessors' results", oursSum, peerSum);
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
    }
    VEXEL_PEER_BENCHMARK(AccessorsAgainstPlainLoop);
}
