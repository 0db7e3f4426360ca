// vexel-player on the "effects-hdr" data (the effects-fog scene with a bright box, an HDR camera
// with the game's bloom and then its tonemapping) under the virtual clock: each frame
// -screenshot-at names is the scene's description through a CPU reference of both effects (the
// bloom's chain at half and quarter size in float, as its half-float temporaries hold it; the
// tonemapping's default curve), within 2/255 per channel away from the boxes' outlines; the bloom
// lights the sky beside the bright box and nowhere else; the run is clean and returns every
// temporary.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/EffectsHdrSceneContent.h"
#include "tests/Player/Tests/EffectsFogSceneFrame.h"
#include "tests/Player/Tests/ExpectedFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    // Float RGBA rows bottom-up with the sampler's clamped bilinear read.
    struct HdrFrame
    {
        int32_t width = 0, height = 0;
        std::vector<float> rgba;

        HdrFrame() = default;
        HdrFrame(int32_t w, int32_t h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0.0f) {}
        float* At(int32_t x, int32_t y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
        const float* At(int32_t x, int32_t y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
        void Sample(float u, float v, float out[4]) const
        {
            const float x = u * float(width) - 0.5f, y = v * float(height) - 0.5f;
            const float fx = std::floor(x), fy = std::floor(y), ax = x - fx, ay = y - fy;
            const int32_t x0 = std::clamp(int32_t(fx), 0, width - 1), x1 = std::clamp(int32_t(fx) + 1, 0, width - 1);
            const int32_t y0 = std::clamp(int32_t(fy), 0, height - 1), y1 = std::clamp(int32_t(fy) + 1, 0, height - 1);
            for (int c = 0; c < 4; ++c)
                out[c] = (At(x0, y0)[c] * (1 - ax) + At(x1, y0)[c] * ax) * (1 - ay) + (At(x0, y1)[c] * (1 - ax) + At(x1, y1)[c] * ax) * ay;
        }
    };

    template<class F>
    HdrFrame HdrScenePass(int32_t width, int32_t height, F f)
    {
        HdrFrame out(width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                f((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height), out.At(x, y));
        return out;
    }

    HdrFrame HdrSceneCopy(const HdrFrame& from, int32_t width, int32_t height)
    {
        return HdrScenePass(width, height, [&](float u, float v, float* out) { from.Sample(u, v, out); });
    }

    // Seven binomial taps along (du, dv).
    HdrFrame HdrSceneBlur(const HdrFrame& from, float du, float dv)
    {
        static const float kWeights[4] = {0.3125f, 0.234375f, 0.09375f, 0.015625f};
        return HdrScenePass(from.width, from.height, [&](float u, float v, float* out) {
            for (int c = 0; c < 4; ++c)
                out[c] = 0.0f;
            for (int k = -3; k <= 3; ++k)
            {
                float s[4];
                from.Sample(u + du * float(k), v + dv * float(k), s);
                for (int c = 0; c < 4; ++c)
                    out[c] += s[c] * kWeights[k < 0 ? -k : k];
            }
        });
    }

    std::vector<EffectsFogScene::Box> HdrSceneBoxes()
    {
        std::vector<EffectsFogScene::Box> boxes(std::begin(EffectsFogScene::kBoxes), std::end(EffectsFogScene::kBoxes));
        boxes.push_back(EffectsHdrScene::kBrightBox);
        return boxes;
    }

    // The camera's image: each centre's box colour, or the background.
    HdrFrame HdrSceneImage(const FogSceneHits& hits, const std::vector<EffectsFogScene::Box>& boxes)
    {
        HdrFrame image(hits.width, hits.height);
        for (int32_t y = 0; y < hits.height; ++y)
            for (int32_t x = 0; x < hits.width; ++x)
            {
                const int32_t b = hits.box[size_t(y) * size_t(hits.width) + size_t(x)];
                const ColorRGBA c = b >= 0 ? boxes[size_t(b)].color : EffectsFogScene::kBackground;
                float* p = image.At(x, y);
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 1.0f;
            }
        return image;
    }

    // The bloom with the data's threshold and the class's defaults (quality 1, two steps of spread
    // 2.5, intensity 0.5), composited in HDR by the sum.
    HdrFrame HdrSceneBloomed(const HdrFrame& source)
    {
        const int32_t w = source.width, h = source.height;
        const float aspect = float(w) / float(h);
        const HdrFrame half = HdrSceneCopy(source, w / 2, h / 2);
        HdrFrame a = HdrSceneCopy(HdrSceneCopy(half, w / 4, h / 4), w / 4, h / 4);
        HdrFrame b = HdrScenePass(w / 4, h / 4, [&](float u, float v, float* out) {
            float s[4];
            a.Sample(u, v, s);
            for (int c = 0; c < 3; ++c)
                out[c] = std::max(s[c] - EffectsHdrScene::kBloomThreshold, 0.0f);
            out[3] = 1.0f;
        });
        for (int32_t i = 0; i < 2; ++i)
        {
            const float spread = (1.0f + 0.25f * float(i)) * 2.5f;
            b = HdrSceneBlur(HdrSceneBlur(b, 0.0f, spread / 512.0f), (spread / aspect) / 512.0f, 0.0f);
            if (i == 0)
                a = b;
            else
                for (size_t k = 0; k < a.rgba.size(); ++k)
                    a.rgba[k] += b.rgba[k];
        }
        const HdrFrame up = HdrSceneCopy(a, w / 2, h / 2);
        return HdrScenePass(w, h, [&](float u, float v, float* out) {
            float s[4], g[4];
            source.Sample(u, v, s);
            up.Sample(u, v, g);
            for (int c = 0; c < 3; ++c)
                out[c] = s[c] + g[c] * 0.5f;
            out[3] = s[3];
        });
    }

    // The tonemapping's default: the rational toe and shoulder of 1.5 c, stored in 8 bits.
    float HdrSceneToneStored(float c)
    {
        const float x = c * 1.5f;
        const float mapped = x * (1.5f * x + 0.1f) / (x * (1.5f * x + 0.6f) + 0.2f);
        return std::round(std::clamp(mapped, 0.0f, 1.0f) * 255.0f) / 255.0f;
    }

    // Pixels next to a change of what the centres see, where the rasteriser's side of an outline
    // decides the colour.
    std::vector<uint8_t> HdrSceneEdgeMask(const FogSceneHits& hits)
    {
        const int32_t w = hits.width, h = hits.height;
        std::vector<uint8_t> edge(size_t(w) * size_t(h), 0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
                    for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx)
                        if (hits.box[size_t(ny) * size_t(w) + size_t(nx)] != hits.box[size_t(y) * size_t(w) + size_t(x)])
                            edge[size_t(y) * size_t(w) + size_t(x)] = 1;
        return edge;
    }
}

TEST(EffectsHdrScene, BloomThenTonemappingMatchTheirCPUReferenceOfTheSceneInEachFrame)
{
    const fs::path folder = PlayerTestFolder("vexel_player_effects_hdr_scene");
    const ChildProcessResult r = RunPlayer(folder, "-frames 22 -virtual-clock 30 -screenshot '" + (folder / "hdr.png").string() +
                                                       "' -screenshot-at 5,20 -datafolder '" + FixtureFolder("effects-hdr") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ProblemLines(r.output), "") << r.output;
    EXPECT_EQ(CountOf(r.output, "player: temporary render textures lent at a frame's end: 0\n"), 1u) << r.output;
    const std::vector<EffectsFogScene::Box> boxes = HdrSceneBoxes();
    for (const char* name : {"hdr-00005.png", "hdr-00020.png"})
    {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> png;
        ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), width, height, png)) << name << r.output;
        HdrFrame drawn{int32_t(width), int32_t(height)};
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t i = 0; i < width * 4; ++i)
                drawn.rgba[size_t(y) * width * 4 + i] = float(png[size_t(height - 1 - y) * width * 4 + i]) / 255.0f;

        const FogSceneHits hits = FogSceneCast(drawn.width, drawn.height, boxes);
        const HdrFrame scene = HdrSceneImage(hits, boxes);
        const HdrFrame bloomed = HdrSceneBloomed(scene);
        const std::vector<uint8_t> mask = HdrSceneEdgeMask(hits);
        long worst = 0;
        size_t compared = 0, worstPixel = 0;
        for (size_t p = 0; p < mask.size(); ++p)
        {
            if (mask[p] != 0)
                continue;
            ++compared;
            for (int c = 0; c < 3; ++c)
            {
                const long difference =
                    std::labs(std::lround(HdrSceneToneStored(bloomed.rgba[p * 4 + size_t(c)]) * 255.0f) - std::lround(drawn.rgba[p * 4 + size_t(c)] * 255.0f));
                if (difference > worst)
                {
                    worst = difference;
                    worstPixel = p;
                }
            }
        }
        EXPECT_LE(worst, 2) << name << ": worst at (" << worstPixel % width << ", " << worstPixel / width << ") from the bottom left";
        EXPECT_GT(compared, mask.size() * 3 / 4) << name;
        // The glow: the sky just beside the bright box's top row is lighter than the sky far from
        // it, which keeps the background's tonemapped colour.
        const size_t far = size_t(height - 4) * width + 4;
        ASSERT_EQ(hits.box[far], -1);
        EXPECT_NEAR(drawn.rgba[far * 4 + 2], HdrSceneToneStored(EffectsFogScene::kBackground.b), 1.0f / 255.0f) << name;
        int32_t right = -1, row = -1;
        for (int32_t y = drawn.height - 1; y >= 0 && right < 0; --y)
            for (int32_t x = drawn.width - 1; x >= 0; --x)
                if (hits.box[size_t(y) * width + size_t(x)] == int32_t(boxes.size()) - 1)
                {
                    right = x, row = y;
                    break;
                }
        ASSERT_GE(right, 0) << "the bright box is in view";
        ASSERT_EQ(hits.box[size_t(row) * width + size_t(right + 3)], -1);
        EXPECT_GT(drawn.At(right + 3, row)[0], HdrSceneToneStored(EffectsFogScene::kBackground.r) + 8.0f / 255.0f) << name;
    }
    fs::remove_all(folder);
}
#endif
