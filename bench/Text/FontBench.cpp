// Dynamic fonts against FreeType alone in the same run (peer_ratio: FreeType's time over ours):
// making one glyph (rasterised, turned or copied tight, packed and written into the CPU image of
// the Alpha8 texture, recorded in the tables) against FT_Load_Char with FT_LOAD_RENDER of the same
// glyph; and filling the atlas with 2000 glyphs of DejaVu Sans at 16 pixels, the texture's growth
// and rebuilds included, against FT_Load_Char with FT_LOAD_RENDER of the same 2000 glyphs. The
// ratio is reported once both sides made as many glyphs.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include "bench/Text/TextBenchSupport.h"
#include "bench/PeerComparison.h"

namespace
{
using namespace textbench;

// FreeType alone: a face of the same file at the same size, glyphs rendered unhinted as the font's
// rendering mode 0 does.
struct PeerFace
{
    PeerFace()
    {
        FT_Init_FreeType(&library);
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(FontBytes().data()), FT_Long(FontBytes().size()), 0, &face);
        FT_Set_Char_Size(face, 0, 16 * 64, 72, 72);
    }
    ~PeerFace()
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    // True when the glyph was rendered.
    bool Render(uint32_t character) { return FT_Load_Char(face, character, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0; }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// The first `count` characters the font file has a glyph for, from "!" on.
std::vector<uint16_t> CharactersOfTheFont(size_t count)
{
    PeerFace peer;
    std::vector<uint16_t> characters;
    for (uint32_t c = 0x21; c < 0xFFFF && characters.size() < count; ++c)
        if (FT_Get_Char_Index(peer.face, c) != 0)
            characters.push_back(uint16_t(c));
    return characters;
}

void Report(benchmark::State& state, double ours, double peer, uint64_t oursGlyphs, uint64_t peerGlyphs)
{
    const double glyphs = double(oursGlyphs);
    state.counters["glyphs_per_second"] = ours > 0.0 ? glyphs / ours : 0.0;
    state.counters["peer_glyphs_per_second"] = peer > 0.0 ? glyphs / peer : 0.0;
    const std::string mismatch = vexelbench::DifferentWork("glyphs made", oursGlyphs, peerGlyphs);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours);
}

void BM_MakeOneGlyph(benchmark::State& state)
{
    EnsureClasses();
    BenchFont bench;
    PeerFace peer;
    const uint16_t character = 'g';
    double ours = 0.0, plain = 0.0;
    uint64_t oursGlyphs = 0, peerGlyphs = 0;
    for (auto _ : state)
    {
        // The empty texture, ready for the glyph again; not part of making it.
        state.PauseTiming();
        bench.font->ResetCachedTexture();
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        oursGlyphs += bench.font->AddCharacterToTexture(character, 0, 0, 1.0f);
        ours += Seconds(start);
        start = Clock::now();
        peerGlyphs += peer.Render(character);
        plain += Seconds(start);
    }
    Report(state, ours, plain, oursGlyphs, peerGlyphs);
}
VEXEL_PEER_BENCHMARK(BM_MakeOneGlyph)->Unit(benchmark::kMicrosecond);

void BM_FillAtlasWith2000Glyphs(benchmark::State& state)
{
    EnsureClasses();
    const std::vector<uint16_t> characters = CharactersOfTheFont(2000);
    if (characters.size() < 2000)
    {
        state.SkipWithError("the font file has fewer than 2000 glyphs");
        return;
    }
    PeerFace peer;
    double ours = 0.0, plain = 0.0;
    uint32_t width = 0, height = 0;
    uint64_t oursGlyphs = 0, peerGlyphs = 0;
    std::unique_ptr<BenchFont> bench;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.reset();
        bench = std::make_unique<BenchFont>();
        state.ResumeTiming();
        // A text's worth at a time, as layout asks for them; every glyph stays in use.
        Clock::time_point start = Clock::now();
        for (size_t first = 0; first < characters.size(); first += 100)
            benchmark::DoNotOptimize(bench->font->RequestCharacters(characters.data(), int32_t(first + 100), 0, 0, nullptr, 0, 1.0f));
        ours += Seconds(start);
        start = Clock::now();
        for (uint16_t c : characters)
            peerGlyphs += peer.Render(c);
        plain += Seconds(start);
        oursGlyphs += bench->font->GetCharacterRects().size();
        width = bench->font->GetAtlas().textureWidth;
        height = bench->font->GetAtlas().textureHeight;
    }
    bench.reset();
    Report(state, ours, plain, oursGlyphs, peerGlyphs);
    state.counters["texture_width"] = double(width);
    state.counters["texture_height"] = double(height);
}
VEXEL_PEER_BENCHMARK(BM_FillAtlasWith2000Glyphs)->Unit(benchmark::kMillisecond);
}
