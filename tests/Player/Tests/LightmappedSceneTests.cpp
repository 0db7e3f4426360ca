// The "lightmapped" data in vexel-player: once its walker has loaded both baked-lightmap scenes
// additively, every cube shows its own scene's lightmap at its own index (the second scene's
// renderers shifted behind the first scene's four lightmaps); once the walker has unloaded the
// first scene, its cubes are gone and the second scene's keep their colours (their indices shifted
// back); the log stays clean. What each cube shows comes from the description alone: the shader
// shows the lightmap times a white colour, decoded by 1 in gamma space.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Tools/ContentBuilder/LightmappedSceneContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
// The pixel (column, row from the top) a point on the camera's side of the cubes projects to, for
// the camera at the cube scene's position looking along +z.
void ProjectToPixel(const Vector3f& point, uint32_t width, uint32_t height, int& column, int& row)
{
    const Vector3f view = point - CubeScene::kCameraPosition;
    const float halfHeight = std::tan(CubeScene::kFieldOfView * 0.5f * 3.14159265f / 180.0f) * view.z;
    const float halfWidth = halfHeight * float(width) / float(height);
    column = int(std::floor((view.x / halfWidth * 0.5f + 0.5f) * float(width)));
    row = int(std::floor((0.5f - view.y / halfHeight * 0.5f) * float(height)));
}

// Whether every pixel of the 5 x 5 patch around (column, row) is the colour, within one step.
::testing::AssertionResult PatchIs(const std::vector<uint8_t>& rgba, uint32_t width, int column, int row, const LightmappedScene::Rgb& color)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const uint8_t* p = &rgba[(size_t(row + dy) * width + size_t(column + dx)) * 4];
            if (std::abs(p[0] - color.r) > 1 || std::abs(p[1] - color.g) > 1 || std::abs(p[2] - color.b) > 1)
                return ::testing::AssertionFailure() << "(" << column + dx << ", " << row + dy << ") is (" << int(p[0]) << ", " << int(p[1]) << ", "
                                                     << int(p[2]) << "), not (" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ")";
        }
    return ::testing::AssertionSuccess();
}

// The middle of the cube's face towards the camera.
Vector3f FrontMiddle(const LightmappedScene::BakedCube& cube) { return cube.position - Vector3f(0.0f, 0.0f, 0.5f * LightmappedScene::kCubeScale); }

TEST(LightmappedScene, EachCubeShowsItsOwnLightmapBeforeAndAfterTheFirstSceneUnloads)
{
    namespace fs = std::filesystem;
    using namespace LightmappedScene;
    // Both loaded by presented frame 8; the first unloaded by frame 14 (Time.frameCount is the
    // presented frame + 1).
    static_assert(kLoadFrameCount + 2 < 9 && kUnloadFrameCount + 2 < 15, "the frames read lie after the walker's steps");
    const fs::path folder = PlayerTestFolder("vexel_player_lightmapped");
    const ChildProcessResult run = RunPlayer(folder, "-frames 14 -datafolder '" + FixtureFolder("lightmapped") + "' -screenshot '" +
                                                         (folder / "baked.png").string() + "' -screenshot-at 8,14");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", ProblemLines(run.output)) << run.output;

    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    const uint32_t expectedWidth = uint32_t(screen.widthPoints * screen.scale), expectedHeight = uint32_t(screen.heightPoints * screen.scale);
    struct Shot
    {
        const char* file;
        bool firstSceneLoaded;
    };
    for (const Shot& shot : {Shot{"baked-00008.png", true}, Shot{"baked-00014.png", false}})
    {
        SCOPED_TRACE(shot.file);
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(ReadRGBAPNG((folder / shot.file).string(), width, height, rgba)) << run.output;
        ASSERT_EQ(width, expectedWidth);
        ASSERT_EQ(height, expectedHeight);
        int column = 0, row = 0;
        for (const BakedCube& cube : kSceneACubes)
        {
            ProjectToPixel(FrontMiddle(cube), width, height, column, row);
            EXPECT_TRUE(PatchIs(rgba, width, column, row, shot.firstSceneLoaded ? kSceneALightmaps[cube.lightmapIndex] : kBackground)) << cube.name;
        }
        for (const BakedCube& cube : kSceneBCubes)
        {
            ProjectToPixel(FrontMiddle(cube), width, height, column, row);
            EXPECT_TRUE(PatchIs(rgba, width, column, row, kSceneBLightmaps[cube.lightmapIndex])) << cube.name;
        }
        // Between the rows: the background.
        ProjectToPixel(Vector3f(0.0f, 3.0f, -0.5f), width, height, column, row);
        EXPECT_TRUE(PatchIs(rgba, width, column, row, kBackground));
    }
    fs::remove_all(folder);
}
}
#endif
