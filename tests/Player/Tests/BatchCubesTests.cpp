// The "batch-cubes" data run by vexel-player: twelve cubes of one material reach the device as one
// dynamic batch, which the exit report's device statistics show, beside the cube data's two cubes
// of their own materials. The expected figures come from the data's descriptions
// (BatchSceneContent.h, CubeSceneContent.h).
#include <gtest/gtest.h>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/BatchSceneContent.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_FIXTURES_DIR) && defined(VEXEL_PLAYER_CUBE_DATA_DIR)
namespace
{
    // The device statistics line of the exit report, the figures in its order.
    std::string DeviceStatsLine(long frame, int drawCalls, int draws, int primitives, int vertices, int bufferDraws)
    {
        return std::to_string(frame) + ": draw calls " + std::to_string(drawCalls) + ", draws " + std::to_string(draws) + ", primitives " +
               std::to_string(primitives) + ", vertices " + std::to_string(vertices) + ", batches 0, batched draws 0, buffer draws " +
               std::to_string(bufferDraws);
    }
}

// The twelve cubes are one draw call of every cube, and the back end's only draw; the cube data's
// two cubes, of a material each, are two draws of their own and no batch. Nothing else on either
// level0 draws, nothing is a static batch, and the report shows the frame before the last.
TEST(BatchCubes, OneMaterialsCubesAreOneDynamicBatchInTheDeviceStatisticsAndTwoMaterialsAreNot)
{
    using namespace BatchScene;
    const struct
    {
        const char* name;
        std::string data;
        std::string expected;
    } kCases[] = {
        {"batch-cubes", FixtureFolder("batch-cubes"),
         DeviceStatsLine(3, 1, kCubeCount, kCubeCount * kCubeMeshTriangles, kCubeCount * kCubeMeshVertices, 1)},
        {"cube data", VEXEL_PLAYER_CUBE_DATA_DIR, DeviceStatsLine(3, 0, 0, 0, 0, int(std::size(CubeScene::kCubes)))},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = PlayerTestFolder("vexel_player_batch_cubes");
        const ChildProcessResult run = RunPlayer(folder, "-frames 4 -virtual-clock 30 -datafolder '" + c.data + "'");
        ASSERT_EQ(0, run.status) << run.output;
        const std::vector<std::string> lines = LinesWithPrefix(run.output, "player: device statistics of frame ");
        ASSERT_EQ(lines.size(), 1u) << run.output;
        EXPECT_EQ(lines[0], c.expected) << run.output;
        EXPECT_EQ(LoggedMessages(run.output), "");
        std::filesystem::remove_all(folder);
    }
}

// A run of one frame has no frame before its last: the report shows no statistics rather than
// a frame's that were reset.
TEST(BatchCubes, ARunOfOneFrameReportsNoDeviceStatistics)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_batch_cubes_one");
    const ChildProcessResult run = RunPlayer(folder, "-frames 1 -virtual-clock 30 -datafolder '" + FixtureFolder("batch-cubes") + "'");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ(LinesWithPrefix(run.output, "player: device statistics"), std::vector<std::string>()) << run.output;
    std::filesystem::remove_all(folder);
}
#endif
