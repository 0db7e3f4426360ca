// vexel-player on the "effects-fog" data (a floor and three boxes under linear fog, the game's
// global fog and then its vignette on the camera) under the virtual clock: the frame
// -screenshot-at 10 names is the scene's description through a CPU reference of both effects in
// component order (each pixel's ray against the boxes, the fog by its depth and by its path under
// the fog top, the darkening towards the corners, red and blue drawn apart), within 2/255 per
// channel away from the boxes' edges; and no temporary render texture is left lent at a frame's end.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/EffectsFogSceneContent.h"
#include "tests/Player/Tests/EffectsFogSceneFrame.h"
#include "tests/Player/Tests/ExpectedFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    // Float RGBA rows bottom-up, with the sampler's clamped bilinear read.
    struct FogFrame
    {
        int32_t width = 0, height = 0;
        std::vector<float> rgba;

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

    float FogSceneStored(float value) { return std::round(std::clamp(value, 0.0f, 1.0f) * 255.0f) / 255.0f; }

    // The global fog over the drawn colours, with the class's distance and height fog and the data's
    // layer density.
    FogFrame FogSceneFogged(const FogSceneHits& hits)
    {
        using namespace EffectsFogScene;
        FogFrame out{hits.width, hits.height, std::vector<float>(size_t(hits.width) * size_t(hits.height) * 4)};
        const float aspect = float(hits.width) / float(hits.height);
        const float fdotc = kCameraPosition.y - kFogTop, inside = fdotc <= 0.0f ? 1.0f : 0.0f;
        for (int32_t y = 0; y < hits.height; ++y)
            for (int32_t x = 0; x < hits.width; ++x)
            {
                const size_t i = size_t(y) * size_t(hits.width) + size_t(x);
                const float depth = hits.depth[i];
                const Vector3f toPoint = FogSceneRay((float(x) + 0.5f) / float(hits.width), (float(y) + 0.5f) / float(hits.height), aspect) * depth;
                const float distanceFog = std::clamp((kFogEnd - depth) / (kFogEnd - kFogStart), 0.0f, 1.0f);
                const float pointAbove = kCameraPosition.y + toPoint.y - kFogTop;
                const float rise = pointAbove - fdotc;
                const float cross = std::fabs(rise) > 0.00001f ? std::clamp(-fdotc / rise, 0.0f, 1.0f) : inside;
                const float under = inside > 0.5f ? (pointAbove <= 0.0f ? 1.0f : cross) : (pointAbove >= 0.0f ? 0.0f : 1.0f - cross);
                const float visibility = distanceFog * std::exp(-under * Magnitude(toPoint) * kFogLayerDensity * 0.5f);
                const ColorRGBA drawn = hits.box[i] >= 0 ? kBoxes[hits.box[i]].color : kBackground;
                float* o = out.At(x, y);
                o[0] = FogSceneStored(kFogColor.r + (drawn.r - kFogColor.r) * visibility);
                o[1] = FogSceneStored(kFogColor.g + (drawn.g - kFogColor.g) * visibility);
                o[2] = FogSceneStored(kFogColor.b + (drawn.b - kFogColor.b) * visibility);
                o[3] = 1.0f;
            }
        return out;
    }

    // The vignette with the class's defaults: darkened by 0.375 of half the squared distance from
    // the centre, then red and blue read 0.2 / 10 of the cubed distance inwards and outwards.
    constexpr float kFogSceneDarken = 0.375f, kFogSceneLateral = 0.2f;
    void FogSceneShift(float u, float v, float& su, float& sv)
    {
        const float dx = u - 0.5f, dy = v - 0.5f, s = (dx * dx + dy * dy) * kFogSceneLateral * 0.1f;
        su = dx * s;
        sv = dy * s;
    }

    FogFrame FogSceneVignetted(const FogFrame& image)
    {
        FogFrame darkened = image;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
            {
                const float dx = (float(x) + 0.5f) / float(image.width) * 2.0f - 1.0f, dy = (float(y) + 0.5f) / float(image.height) * 2.0f - 1.0f;
                const float k = std::clamp(1.0f - (dx * dx + dy * dy) * 0.5f * kFogSceneDarken, 0.0f, 1.0f);
                for (int c = 0; c < 3; ++c)
                    darkened.At(x, y)[c] = FogSceneStored(image.At(x, y)[c] * k);
            }
        FogFrame out = darkened;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
            {
                const float u = (float(x) + 0.5f) / float(image.width), v = (float(y) + 0.5f) / float(image.height);
                float su = 0.0f, sv = 0.0f, r[4], b[4];
                FogSceneShift(u, v, su, sv);
                darkened.Sample(u - su, v - sv, r);
                darkened.Sample(u + su, v + sv, b);
                out.At(x, y)[0] = FogSceneStored(r[0]);
                out.At(x, y)[2] = FogSceneStored(b[2]);
            }
        return out;
    }

    // Pixels whose value depends on which side of a box's outline the rasteriser put a pixel: next
    // to a change of what the centres see, directly or through the aberration's shifted reads.
    std::vector<uint8_t> FogSceneEdgeMask(const FogSceneHits& hits)
    {
        const int32_t w = hits.width, h = hits.height;
        std::vector<uint8_t> edge(size_t(w) * size_t(h), 0), mask(edge.size(), 0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
                    for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx)
                        if (hits.box[size_t(ny) * size_t(w) + size_t(nx)] != hits.box[size_t(y) * size_t(w) + size_t(x)])
                            edge[size_t(y) * size_t(w) + size_t(x)] = 1;
        auto edgeNear = [&](float u, float v) {
            const int32_t x0 = int32_t(std::floor(u * float(w) - 0.5f)), y0 = int32_t(std::floor(v * float(h) - 0.5f));
            for (int32_t ny = y0; ny <= y0 + 1; ++ny)
                for (int32_t nx = x0; nx <= x0 + 1; ++nx)
                    if (edge[size_t(std::clamp(ny, 0, h - 1)) * size_t(w) + size_t(std::clamp(nx, 0, w - 1))] != 0)
                        return true;
            return false;
        };
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
            {
                const float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
                float su = 0.0f, sv = 0.0f;
                FogSceneShift(u, v, su, sv);
                mask[size_t(y) * size_t(w) + size_t(x)] = edgeNear(u, v) || edgeNear(u - su, v - sv) || edgeNear(u + su, v + sv);
            }
        return mask;
    }

    // The pixel at the middle of a box's near face.
    void FogSceneFaceCentre(const EffectsFogScene::Box& box, int32_t width, int32_t height, int32_t& x, int32_t& y)
    {
        using namespace EffectsFogScene;
        const float t = std::tan(kFieldOfView * 0.5f * 0.017453292f), aspect = float(width) / float(height);
        const float z = box.centre.z - box.size.z * 0.5f - kCameraPosition.z;
        x = int32_t((0.5f + (box.centre.x - kCameraPosition.x) / (z * t * aspect) * 0.5f) * float(width));
        y = int32_t((0.5f + (box.centre.y - kCameraPosition.y) / (z * t) * 0.5f) * float(height));
    }
}

TEST(EffectsFogScene, GlobalFogThenVignetteMatchTheirCPUReferenceOfTheSceneAndReturnEveryTemporary)
{
    using namespace EffectsFogScene;
    const fs::path folder = PlayerTestFolder("vexel_player_effects_fog_scene");
    const ChildProcessResult r = RunPlayer(folder, "-frames 12 -virtual-clock 30 -screenshot '" + (folder / "fog.png").string() +
                                                       "' -screenshot-at 10 -datafolder '" + FixtureFolder("effects-fog") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ProblemLines(r.output), "") << r.output;
    // Whatever the effects borrowed in a frame was back in the pool when the frame ended.
    EXPECT_EQ(CountOf(r.output, "player: temporary render textures lent at a frame's end: 0\n"), 1u) << r.output;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> png;
    ASSERT_TRUE(ReadRGBAPNG((folder / "fog-00010.png").string(), width, height, png)) << r.output;
    FogFrame drawn{int32_t(width), int32_t(height), std::vector<float>(png.size())};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t i = 0; i < width * 4; ++i)
            drawn.rgba[size_t(y) * width * 4 + i] = float(png[size_t(height - 1 - y) * width * 4 + i]) / 255.0f;

    const FogSceneHits hits = FogSceneCast(drawn.width, drawn.height);
    const FogFrame fogged = FogSceneFogged(hits);
    const FogFrame expected = FogSceneVignetted(fogged);
    const std::vector<uint8_t> mask = FogSceneEdgeMask(hits);
    // In steps of 1/255: both sides hold whole steps.
    long worst = 0;
    size_t compared = 0, worstPixel = 0;
    for (size_t p = 0; p < mask.size(); ++p)
    {
        if (mask[p] != 0)
            continue;
        ++compared;
        for (int c = 0; c < 3; ++c)
        {
            const long difference = std::labs(std::lround(expected.rgba[p * 4 + size_t(c)] * 255.0f) - std::lround(drawn.rgba[p * 4 + size_t(c)] * 255.0f));
            if (difference > worst)
            {
                worst = difference;
                worstPixel = p;
            }
        }
    }
    EXPECT_LE(worst, 2) << "worst at (" << worstPixel % width << ", " << worstPixel / width << ") from the bottom left";
    // Most of the frame is compared, and each box shows in it.
    EXPECT_GT(compared, mask.size() * 3 / 4);
    std::vector<float> fogShare;
    for (int32_t b = 1; b < int32_t(std::size(kBoxes)); ++b)
    {
        int32_t x = 0, y = 0;
        FogSceneFaceCentre(kBoxes[b], drawn.width, drawn.height, x, y);
        ASSERT_EQ(hits.box[size_t(y) * width + size_t(x)], b) << kBoxes[b].name;
        // How far the drawn green (which the aberration leaves in place) has gone from the box's
        // own towards the fog's, the vignette's darkening there taken out.
        const float dx = (float(x) + 0.5f) / float(width) * 2.0f - 1.0f, dy = (float(y) + 0.5f) / float(height) * 2.0f - 1.0f;
        const float darkening = 1.0f - (dx * dx + dy * dy) * 0.5f * kFogSceneDarken;
        fogShare.push_back((drawn.At(x, y)[1] / darkening - kBoxes[b].color.g) / (kFogColor.g - kBoxes[b].color.g));
        EXPECT_NEAR(drawn.At(x, y)[1], expected.At(x, y)[1], 2.0f / 255.0f) << kBoxes[b].name;
    }
    // The farther a box, the foggier.
    EXPECT_LT(fogShare[0], fogShare[1]);
    EXPECT_LT(fogShare[1], fogShare[2]);
    // The sky takes the fog's colour: unchanged at the centre, darkened by half the strength at the
    // middle of the top edge and by all of it in the top corner.
    ASSERT_EQ(hits.box[size_t(height / 2) * width + size_t(width / 2)], -1);
    EXPECT_NEAR(drawn.At(drawn.width / 2, drawn.height / 2)[1], FogSceneStored(kFogColor.g), 1.0f / 255.0f);
    EXPECT_NEAR(drawn.At(drawn.width / 2, drawn.height - 1)[1], FogSceneStored(kFogColor.g * (1.0f - 0.5f * kFogSceneDarken)), 2.0f / 255.0f);
    EXPECT_LT(drawn.At(0, drawn.height - 1)[1], kFogColor.g * (1.0f - 0.9f * kFogSceneDarken));
    fs::remove_all(folder);
}
#endif
