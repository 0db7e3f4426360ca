// The "lit" data's level0: the expected frame holds together with the scene's description (both
// cubes in view, the near one in front, each shown face its own shade, the faces turned from the
// light lit by the ambient alone, the fog pulling the farther cube further towards its colour, by
// each pixel's depth and beyond what the comparison with the player's frame forgives), the
// committed image is exactly that frame, and vexel-player draws it, with no worker and with four,
// within two steps per channel away from the outlines and edges, logging nothing.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Tools/ContentBuilder/LitSceneContent.h"
#include "tests/Player/Tests/LitSceneFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

namespace
{
LitSceneFrame LitScreenFrame()
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    return ComputeLitSceneFrame(uint32_t(screen.widthPoints * screen.scale), uint32_t(screen.heightPoints * screen.scale));
}

float Luminance(const ColorRGBA& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The frame with each cube pixel's fog factor taken from fogAt(cube, depth) instead.
template<class FogAt>
ExpectedFrame WithFog(const LitSceneFrame& frame, FogAt fogAt)
{
    ExpectedFrame other = frame;
    for (size_t i = 0; i < frame.surface.size(); ++i)
        if (const uint8_t surface = frame.surface[i])
        {
            const int cube = (surface - 1) / 6;
            const ColorRGBA& lit = frame.faceColor[cube][(surface - 1) % 6];
            const float fog = fogAt(cube, frame.depth[i]);
            for (int c = 0; c < 3; ++c)
                other.rgba[i * 4 + size_t(c)] = ChannelByte(LitScene::kFogColor[c] + (lit[c] - LitScene::kFogColor[c]) * fog);
        }
    return other;
}

// The fog follows each pixel's own depth, strongly enough that the player comparison (two steps
// away from the outlines) tells it from no fog and from fog at one depth per cube (its middle).
void CheckTheFogFollowsTheDepth(const LitSceneFrame& frame)
{
    size_t cubePixels = 0;
    for (uint8_t surface : frame.surface)
        cubePixels += surface != 0;
    ASSERT_GT(cubePixels, 0u);
    const ExpectedFrame unfogged = WithFog(frame, [](int, float) { return 1.0f; });
    const ExpectedFrame flat = WithFog(frame, [&frame](int cube, float) {
        const float middle = 0.5f * (frame.nearestDepth[cube] + frame.farthestDepth[cube]);
        return std::exp(-LitScene::kFogDensity * middle);
    });
    const ExpectedFrame own = WithFog(frame, [](int, float depth) { return std::exp(-LitScene::kFogDensity * depth); });
    EXPECT_EQ(CountPixelsUnlikeTheFrame(frame, own.rgba, 1), 0u) << "the frame is not fogged by its pixels' depths";
    EXPECT_GT(CountPixelsUnlikeTheFrame(frame, unfogged.rgba, 2), cubePixels * 9 / 10);
    // The player's frame may have no pixel unlike the expected one; one fog factor per cube shows
    // at several thousand (the depth range of a cube is small against the fog's reach).
    EXPECT_GT(CountPixelsUnlikeTheFrame(frame, flat.rgba, 2), cubePixels / 50);
}

void CheckAgainstDescription(const LitSceneFrame& frame)
{
    ASSERT_EQ(frame.width, 750u);
    ASSERT_EQ(frame.height, 1334u);
    // The near cube lies wholly in front of the far one.
    EXPECT_LT(frame.farthestDepth[1], frame.nearestDepth[0]);
    for (int cube = 0; cube < 2; ++cube)
    {
        SCOPED_TRACE(CubeScene::kCubes[cube].name);
        // Three faces of each cube show, each its own shade; at least one lit and one turned away.
        std::set<uint32_t> shades;
        size_t shownFaces = 0, litFaces = 0, unlitFaces = 0;
        for (int face = 0; face < 6; ++face)
        {
            if (frame.facePixels[cube][face] < 2000)
                continue;
            ++shownFaces;
            const ColorRGBA& c = frame.faceColor[cube][face];
            shades.insert(uint32_t(std::lround(c.r * 255)) << 16 | uint32_t(std::lround(c.g * 255)) << 8 | uint32_t(std::lround(c.b * 255)));
            // A face turned from the light shows the ambient alone: the cube's colour times it.
            const bool unlit = std::fabs(c.r - LitScene::kCubeColors[cube].r * LitScene::kAmbientColor.r) < 0.002f;
            unlitFaces += unlit;
            litFaces += !unlit && Luminance(c) > Luminance(LitScene::kCubeColors[cube]) * 0.5f;
        }
        EXPECT_EQ(shownFaces, 3u);
        EXPECT_EQ(shades.size(), shownFaces);
        EXPECT_GE(litFaces, 1u);
        EXPECT_GE(unlitFaces, 1u);
        // The fog: a shown pixel lies between its face's lit colour and the fog colour.
        EXPECT_GT(frame.nearestDepth[cube], CubeScene::kNear);
    }
    // The far cube is fogged more: its fog factor at its nearest point is below the near cube's at
    // its farthest.
    EXPECT_LT(std::exp(-LitScene::kFogDensity * frame.nearestDepth[0]), std::exp(-LitScene::kFogDensity * frame.farthestDepth[1]));
    // The frame's corners are background, unfogged.
    for (uint32_t x : {0u, frame.width - 1})
        for (uint32_t y : {0u, frame.height - 1})
            EXPECT_EQ(frame.Pixel(x, y)[2], uint8_t(CubeScene::kBackground.b * 255.0f + 0.5f));
    // Every pixel of a cube lies between its face's colour and the fog colour, channel by channel.
    for (uint32_t y = 0; y < frame.height; y += 7)
        for (uint32_t x = 0; x < frame.width; x += 7)
        {
            const uint8_t surface = frame.surface[size_t(y) * frame.width + x];
            if (surface == 0)
                continue;
            const ColorRGBA& lit = frame.faceColor[(surface - 1) / 6][(surface - 1) % 6];
            for (int c = 0; c < 3; ++c)
            {
                const float lo = std::min(lit[c], LitScene::kFogColor[c]) * 255.0f - 0.5f, hi = std::max(lit[c], LitScene::kFogColor[c]) * 255.0f + 0.5f;
                EXPECT_GE(float(frame.Pixel(x, y)[c]), lo);
                EXPECT_LE(float(frame.Pixel(x, y)[c]), hi);
            }
        }
}
}

TEST(LitSceneFrame, DescriptionLightsThreeFacesOfEachCubeInFogAndAmbient) { CheckAgainstDescription(LitScreenFrame()); }

TEST(LitSceneFrame, TheFogFollowsEachPixelsDepthBeyondTheComparisonsTolerance) { CheckTheFogFollowsTheDepth(LitScreenFrame()); }

TEST(LitSceneFrame, ExpectedImageIsTheFrameOfTheDescription) { ExpectImageIsTheFrame(LitSceneExpectedImagePath(), LitScreenFrame()); }

// Writes the expected image after checking the frame against the description. Run by hand when
// the description changes:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=LitSceneFrame.DISABLED_*
TEST(LitSceneFrame, DISABLED_WriteExpectedImage)
{
    const LitSceneFrame frame = LitScreenFrame();
    CheckAgainstDescription(frame);
    CheckTheFogFollowsTheDepth(frame);
    WriteExpectedImageUnlessFailed(LitSceneExpectedImagePath(), frame);
}

#ifdef VEXEL_PLAYER_EXECUTABLE
TEST(LitScene, ThePlayerDrawsTheExpectedImageWithAnyNumberOfJobWorkers)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder("vexel_player_lit");
    // The frame the committed image holds (ExpectedImageIsTheFrameOfTheDescription).
    ExpectPlayerDrawsTheFrameWithAnyNumberOfJobWorkers(folder, "-frames 10 -datafolder '" + FixtureFolder("lit") + "'", LitScreenFrame(), 2,
                                                       [](const std::string& output) { EXPECT_EQ("", LoggedMessages(output)) << output; });
    fs::remove_all(folder);
}
#endif
