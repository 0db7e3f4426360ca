// vexel-player on the "moving-camera" data: the script on level0's camera moves it through its
// transform and sets its field of view and background every frame, and each written frame is the
// one computed from the scene's description with the camera the script set for that frame.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <filesystem>
#include <string>
#include <vector>
#include "Tools/VexelPlayer/CameraMover.h"
#include "tests/Player/Tests/CubeSceneFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    // Where the drawn frame shows the colour exactly, one byte per pixel.
    std::vector<uint8_t> MaskOf(const std::vector<uint8_t>& rgba, const ColorRGBA& colour)
    {
        const uint8_t r = uint8_t(colour.r * 255.0f + 0.5f), g = uint8_t(colour.g * 255.0f + 0.5f), b = uint8_t(colour.b * 255.0f + 0.5f);
        std::vector<uint8_t> mask(rgba.size() / 4);
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = rgba[i * 4] == r && rgba[i * 4 + 1] == g && rgba[i * 4 + 2] == b;
        return mask;
    }

    size_t CountShown(const std::vector<uint8_t>& mask)
    {
        size_t shown = 0;
        for (uint8_t at : mask)
            shown += at;
        return shown;
    }

    size_t CountDifferent(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        size_t different = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            different += a[i] != b[i];
        return different;
    }
}

TEST(MovingCamera, EveryTenthFrameShowsTheCameraTheScriptSetForItAndTheFramesDiffer)
{
    const fs::path folder = PlayerTestFolder("vexel_player_moving_camera");
    const ChildProcessResult r = RunPlayer(folder, "-frames 30 -screenshot-every 10 -screenshot '" + (folder / "shot.png").string() +
                                                       "' -datafolder '" + FixtureFolder("moving-camera") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    // The shell renders its first frame, the one that shows the game, without presenting it: the
    // presented frame n is the one of Time.frameCount n + 1.
    ASSERT_EQ(1u, CountOf(r.output, "player: 30 presented frames in 31 player-loop steps\n")) << r.output;
    // Every call the script makes reaches the camera.
    EXPECT_EQ(0u, CountOf(r.output, "Exception")) << r.output;

    const int written[] = {10, 20, 30};
    std::vector<uint8_t> shots[3];
    for (int i = 0; i < 3; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "shot-%05d.png", written[i]);
        SCOPED_TRACE(name);
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), width, height, shots[i])) << r.output;
        const CubeScene::CameraState camera = CameraMoverStateAt(written[i] + 1);
        const CubeSceneFrame frame = ComputeCubeSceneFrame(width, height, camera);
        EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(frame, shots[i])) << "pixels away from the outlines unlike the expected frame";
        // Both cubes stay whole in view.
        for (const std::vector<Vector2f>& hull : frame.hulls)
            for (const Vector2f& corner : hull)
            {
                EXPECT_GT(corner.x, 0.0f);
                EXPECT_LT(corner.x, float(width));
                EXPECT_GT(corner.y, 0.0f);
                EXPECT_LT(corner.y, float(height));
            }
    }

    // Each frame has its own background and its own view of the cubes: the background of one shows
    // nowhere in the others, and the near cube covers other pixels in each.
    const ColorRGBA nearCube = CubeScene::kCubes[1].color;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
        {
            if (a == b)
                continue;
            SCOPED_TRACE(std::to_string(written[a]) + " and " + std::to_string(written[b]));
            const ColorRGBA background = CameraMoverStateAt(written[a] + 1).background;
            EXPECT_GT(CountShown(MaskOf(shots[a], background)), 100000u);
            EXPECT_EQ(0u, CountShown(MaskOf(shots[b], background)));
            EXPECT_GT(CountDifferent(MaskOf(shots[a], nearCube), MaskOf(shots[b], nearCube)), 1000u);
        }
    fs::remove_all(folder);
}
#endif
