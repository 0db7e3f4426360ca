// vexel-player on the "effects" data (the cube scene with the game's grayscale and twirl effects on
// its main camera) under the virtual clock: the frame -screenshot-at 10 names is the same frame of
// the plain cube scene through a CPU reference of the two effects, in component order (the
// luminance through the data's ramp, then the twirl about the centre), within 2/255 per channel.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/EffectsSceneContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    // Float RGBA rows bottom-up, with the sampler's clamped bilinear read.
    struct EffectsSceneImage
    {
        int32_t width = 0, height = 0;
        std::vector<float> rgba;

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

    float EffectsSceneStored(float value) { return std::round(std::clamp(value, 0.0f, 1.0f) * 255.0f) / 255.0f; }

    // A PNG's rows (top-down) as a bottom-up frame.
    EffectsSceneImage EffectsSceneFromPNG(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
    {
        EffectsSceneImage frame{int32_t(width), int32_t(height), std::vector<float>(rgba.size())};
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t i = 0; i < width * 4; ++i)
                frame.rgba[size_t(y) * width * 4 + i] = float(rgba[size_t(height - 1 - y) * width * 4 + i]) / 255.0f;
        return frame;
    }

    // The grayscale effect: the luminance read through the data's ramp (no offset), alpha kept.
    EffectsSceneImage EffectsSceneGrayscale(const EffectsSceneImage& source)
    {
        EffectsSceneImage ramp{256, 1, std::vector<float>(256 * 4)};
        for (int32_t i = 0; i < 256; ++i)
        {
            uint8_t texel[4];
            EffectsRampTexel(i, texel);
            for (int c = 0; c < 4; ++c)
                ramp.rgba[size_t(i) * 4 + size_t(c)] = float(texel[c]) / 255.0f;
        }
        EffectsSceneImage out = source;
        for (size_t i = 0; i < source.rgba.size(); i += 4)
        {
            const float luminance = source.rgba[i] * 0.299f + source.rgba[i + 1] * 0.587f + source.rgba[i + 2] * 0.114f;
            float mapped[4];
            ramp.Sample(luminance, 0.5f, mapped);
            for (int c = 0; c < 3; ++c)
                out.rgba[i + size_t(c)] = EffectsSceneStored(mapped[c]);
        }
        return out;
    }

    // The twirl effect with the class's defaults: 50 degrees about (0.5, 0.5) within 0.3.
    EffectsSceneImage EffectsSceneTwirl(const EffectsSceneImage& source)
    {
        EffectsSceneImage out = source;
        const float a = 50.0f * 0.017453292f, s = std::sin(a), k = std::cos(a);
        for (int32_t y = 0; y < source.height; ++y)
            for (int32_t x = 0; x < source.width; ++x)
            {
                const float ox = (float(x) + 0.5f) / float(source.width) - 0.5f, oy = (float(y) + 0.5f) / float(source.height) - 0.5f;
                const float t = std::clamp(1.0f - std::hypot(ox / 0.3f, oy / 0.3f), 0.0f, 1.0f);
                const float tx = k * ox - s * oy, ty = s * ox + k * oy;
                float c[4];
                source.Sample(0.5f + ox + (tx - ox) * t, 0.5f + oy + (ty - oy) * t, c);
                float* p = &out.rgba[(size_t(y) * size_t(source.width) + size_t(x)) * 4];
                for (int ch = 0; ch < 4; ++ch)
                    p[ch] = EffectsSceneStored(c[ch]);
            }
        return out;
    }

    ::testing::AssertionResult RunEffectsSceneAndShoot(const fs::path& folder, const std::string& name, const std::string& data, EffectsSceneImage& frame)
    {
        const ChildProcessResult r =
            RunPlayer(folder, "-frames 12 -virtual-clock 30 -screenshot '" + (folder / (name + ".png")).string() + "' -screenshot-at 10 -datafolder '" + data + "'");
        if (r.status != 0)
            return ::testing::AssertionFailure() << name << ": status " << r.status << "\n" << r.output;
        if (!ProblemLines(r.output).empty())
            return ::testing::AssertionFailure() << name << ": problems\n" << ProblemLines(r.output);
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;
        if (!ReadRGBAPNG((folder / (name + "-00010.png")).string(), width, height, rgba))
            return ::testing::AssertionFailure() << name << ": no frame 10 written\n" << r.output;
        frame = EffectsSceneFromPNG(width, height, rgba);
        return ::testing::AssertionSuccess();
    }
}

TEST(EffectsScene, GrayscaleThenTwirlOnTheCameraMatchTheirCPUReferenceOfTheSameFrame)
{
    const fs::path folder = PlayerTestFolder("vexel_player_effects_scene");
    EffectsSceneImage plain, effects;
    ASSERT_TRUE(RunEffectsSceneAndShoot(folder, "plain", VEXEL_PLAYER_CUBE_DATA_DIR, plain));
    ASSERT_TRUE(RunEffectsSceneAndShoot(folder, "effects", FixtureFolder("effects"), effects));
    ASSERT_EQ(plain.width, effects.width);
    ASSERT_EQ(plain.height, effects.height);
    const EffectsSceneImage expected = EffectsSceneTwirl(EffectsSceneGrayscale(plain));
    float worst = 0.0f;
    size_t changed = 0;
    for (size_t i = 0; i < expected.rgba.size(); ++i)
    {
        worst = std::max(worst, std::fabs(expected.rgba[i] - effects.rgba[i]) * 255.0f);
        changed += std::fabs(plain.rgba[i] - effects.rgba[i]) > 8.0f / 255.0f;
    }
    EXPECT_LE(worst, 2.0f);
    // The effects did change the frame.
    EXPECT_GT(changed, expected.rgba.size() / 4);
    fs::remove_all(folder);
}
#endif
