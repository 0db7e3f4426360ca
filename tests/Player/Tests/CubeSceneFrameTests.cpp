// The expected frame of level0 in the cube data and the image beside these tests: the
// description puts both cubes whole inside the frame, the near one entirely in front of the far
// one and overlapping it, and the committed image is exactly the frame computed from it.
#include <gtest/gtest.h>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "tests/Player/Tests/CubeSceneFrame.h"

namespace
{
CubeSceneFrame ScreenFrame()
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    return ComputeCubeSceneFrame(uint32_t(screen.widthPoints * screen.scale), uint32_t(screen.heightPoints * screen.scale));
}

size_t CountColour(const CubeSceneFrame& frame, const ColorRGBA& colour)
{
    const uint8_t r = uint8_t(colour.r * 255.0f + 0.5f), g = uint8_t(colour.g * 255.0f + 0.5f), b = uint8_t(colour.b * 255.0f + 0.5f);
    size_t count = 0;
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
        count += frame.rgba[i] == r && frame.rgba[i + 1] == g && frame.rgba[i + 2] == b;
    return count;
}

// The description holds together: what the frame shows follows from it.
void CheckAgainstDescription(const CubeSceneFrame& frame)
{
    using namespace CubeScene;
    ASSERT_EQ(frame.width, 750u);
    ASSERT_EQ(frame.height, 1334u);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_GT(frame.nearestDepth[c], kNear) << kCubes[c].name;
        ASSERT_EQ(frame.hulls[c].size() >= 4, true) << kCubes[c].name;
        for (const Vector2f& p : frame.hulls[c])
        {
            // Whole inside the frame, away from its border.
            EXPECT_GT(p.x, 8.0f);
            EXPECT_LT(p.x, float(frame.width) - 8.0f);
            EXPECT_GT(p.y, 8.0f);
            EXPECT_LT(p.y, float(frame.height) - 8.0f);
        }
    }
    // The near cube lies wholly in front of the far one, so depth testing puts it on top.
    EXPECT_LT(frame.farthestDepth[1], frame.nearestDepth[0]);
    const size_t background = CountColour(frame, kBackground), far = CountColour(frame, kCubes[0].color),
                 near = CountColour(frame, kCubes[1].color);
    EXPECT_EQ(background + far + near, size_t(frame.width) * frame.height);
    EXPECT_GT(near, 10000u);
    EXPECT_GT(far, 10000u);
    // Each colour shows exactly where its hull does, the near one over the far one, and the near
    // cube covers part of the far one.
    EXPECT_EQ(near, frame.hullPixels[1]);
    EXPECT_GT(frame.hullPixels[0], far);
    EXPECT_GT(far + near, frame.hullPixels[0]);
    // The frame's corners are background.
    for (uint32_t x : {0u, frame.width - 1})
        for (uint32_t y : {0u, frame.height - 1})
            EXPECT_EQ(frame.Pixel(x, y)[2], uint8_t(kBackground.b * 255.0f + 0.5f));
}

TEST(CubeSceneFrame, DescriptionKeepsBothCubesInViewWithTheNearOneOnTop) { CheckAgainstDescription(ScreenFrame()); }

TEST(CubeSceneFrame, ExpectedImageIsTheFrameOfTheDescription) { ExpectImageIsTheFrame(CubeSceneExpectedImagePath(), ScreenFrame()); }

// Writes the expected image after checking the frame against the description. Run by hand when
// the description changes:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=CubeSceneFrame.DISABLED_*
TEST(CubeSceneFrame, DISABLED_WriteExpectedImage)
{
    const CubeSceneFrame frame = ScreenFrame();
    CheckAgainstDescription(frame);
    WriteExpectedImageUnlessFailed(CubeSceneExpectedImagePath(), frame);
}
}
