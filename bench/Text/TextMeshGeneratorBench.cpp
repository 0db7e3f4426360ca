// The generator cache's lookup (a linear scan comparing the settings before the text) against an
// unordered_map keyed by the same settings and text, in the same run, with 10, 100 and 1000 live
// generators; every lookup hits, cycling through all keys (peer_ratio: the map's time over ours).
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>
#include "Runtime/Text/TextMeshGenerator.h"
#include "bench/Text/TextBenchSupport.h"
#include "bench/PeerComparison.h"

namespace
{
using namespace textbench;

// Every setting the cache compares, the text included.
struct GeneratorKey
{
    InstanceID font;
    int32_t anchor, alignment, fontSize, fontStyle;
    float wrapWidth, tabSize, lineSpacing, pixelsPerPoint;
    bool richText, pixelCorrection;
    uint32_t color;
    std::u16string text;

    bool operator==(const GeneratorKey& o) const
    {
        return font == o.font && anchor == o.anchor && alignment == o.alignment && fontSize == o.fontSize && fontStyle == o.fontStyle &&
               wrapWidth == o.wrapWidth && tabSize == o.tabSize && lineSpacing == o.lineSpacing && pixelsPerPoint == o.pixelsPerPoint &&
               richText == o.richText && pixelCorrection == o.pixelCorrection && color == o.color && text == o.text;
    }
};

struct GeneratorKeyHash
{
    size_t operator()(const GeneratorKey& k) const
    {
        size_t h = std::hash<std::u16string>()(k.text);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(size_t(k.font));
        mix(size_t(k.anchor) << 8 | size_t(k.alignment));
        mix(size_t(k.fontSize) << 8 | size_t(k.fontStyle));
        mix(std::hash<float>()(k.wrapWidth));
        mix(std::hash<float>()(k.tabSize));
        mix(std::hash<float>()(k.lineSpacing));
        mix(std::hash<float>()(k.pixelsPerPoint));
        mix(size_t(k.richText) << 1 | size_t(k.pixelCorrection));
        mix(k.color);
        return h;
    }
};

const ColorRGBA32 kWhite(255, 255, 255, 255);

// GUI label texts of a similar length.
std::string LabelText(int64_t i) { return "Label number " + std::to_string(i); }

void BM_GeneratorLookup(benchmark::State& state)
{
    EnsureClasses();
    BenchFont bench;
    const int64_t count = state.range(0);
    std::vector<UTF16String> texts;
    texts.reserve(size_t(count));
    std::unordered_map<GeneratorKey, TextMeshGenerator*, GeneratorKeyHash> peer;
    std::vector<TextMeshGenerator*> generators;
    for (int64_t i = 0; i < count; ++i)
    {
        texts.emplace_back(LabelText(i).c_str());
        TextMeshGenerator* generator = GetTextMeshGenerator(texts.back(), bench.font, 0, 0, true, true, kWhite, 0, 0.0f, 16.0f, 1.0f, 1.0f, 0);
        const UTF16String& text = texts.back();
        GeneratorKey key{bench.font->GetInstanceID(), 0, 0, 0, 0, 0.0f, 16.0f, 1.0f, 1.0f, true, true, 0xFFFFFFFFu,
                         std::u16string(reinterpret_cast<const char16_t*>(text.GetData()), size_t(text.GetLength()))};
        peer.emplace(std::move(key), generator);
        generators.push_back(generator);
    }

    double ours = 0.0, map = 0.0;
    size_t next = 0, lookups = 0;
    // The lookups that found the text's own generator, on each side.
    uint64_t oursFound = 0, mapFound = 0;
    for (auto _ : state)
    {
        TextMeshGenerator* const expected = generators[next];
        const UTF16String& text = texts[next];
        next = (next + 1) % texts.size();
        Clock::time_point start = Clock::now();
        TextMeshGenerator* found = GetTextMeshGenerator(text, bench.font, 0, 0, true, true, kWhite, 0, 0.0f, 16.0f, 1.0f, 1.0f, 0);
        ours += Seconds(start);
        oursFound += found == expected;
        start = Clock::now();
        // The map's key is made from the caller's text on every lookup, as the cache is handed one.
        GeneratorKey key{bench.font->GetInstanceID(), 0, 0, 0, 0, 0.0f, 16.0f, 1.0f, 1.0f, true, true, 0xFFFFFFFFu,
                         std::u16string(reinterpret_cast<const char16_t*>(text.GetData()), size_t(text.GetLength()))};
        const auto hit = peer.find(key);
        map += Seconds(start);
        mapFound += hit != peer.end() && hit->second == expected;
        ++lookups;
    }
    const bool keptEach = GetTextMeshGeneratorCount() == size_t(count);
    FlushTextMeshGenerators();
    state.counters["lookups_per_second"] = ours > 0.0 ? double(lookups) / ours : 0.0;
    state.counters["peer_lookups_per_second"] = map > 0.0 ? double(lookups) / map : 0.0;
    const std::string mismatch = vexelbench::DifferentWork("lookups that found the text's generator", oursFound, mapFound);
    if (!keptEach)
        state.SkipWithError("the cache did not keep one generator per text");
    else if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(map, ours);
}
VEXEL_PEER_BENCHMARK(BM_GeneratorLookup)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}
