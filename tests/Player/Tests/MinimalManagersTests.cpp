// vexel-player on data whose global managers are only the six that start-up requires, and on the
// same data with one optional manager added: every user of an optional slot copes with an empty
// one, in the player loop's steps, the script calls and the shutdown.
#include <gtest/gtest.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/CubeSceneFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    std::vector<std::string> MinimalVariants()
    {
        std::vector<std::string> variants;
        std::istringstream list(VEXEL_MINIMAL_DATA_VARIANTS);
        for (std::string variant; std::getline(list, variant, ',');)
            variants.push_back(variant);
        return variants;
    }
}

// Each folder starts, presents 30 frames, draws level0's two cubes as the computed frame and shuts
// down with status 0, logging nothing. The first folder ("minimal") ended in SIGSEGV in the
// tree-wind step while the time manager's slot was read without a test.
TEST(MinimalManagers, EachDataFolderPresentsThirtyFramesWithoutAnErrorLine)
{
    const std::vector<std::string> variants = MinimalVariants();
    ASSERT_GE(variants.size(), 2u);
    ASSERT_EQ("minimal", variants.front());
    uint32_t expectedWidth = 0, expectedHeight = 0;
    std::vector<uint8_t> expected;
    ASSERT_TRUE(ReadRGBAPNG(CubeSceneExpectedImagePath(), expectedWidth, expectedHeight, expected));
    const CubeSceneFrame frame = ComputeCubeSceneFrame(expectedWidth, expectedHeight);

    const fs::path folder = PlayerTestFolder("vexel_player_minimal_managers");
    for (const std::string& variant : variants)
    {
        SCOPED_TRACE(variant);
        const fs::path data = fs::path(VEXEL_PLAYER_FIXTURES_DIR) / variant;
        ASSERT_TRUE(fs::is_regular_file(data / "globalgamemanagers"));
        const fs::path shot = folder / (variant + ".png");
        const ChildProcessResult r = RunPlayer(folder, "-frames 30 -batchmode -datafolder '" + data.string() + "' -screenshot '" + shot.string() + "'");
        EXPECT_EQ(0, r.status) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("player: 30 presented frames in ")) << r.output;
        EXPECT_EQ("", ProblemLines(r.output)) << r.output;
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> drawn;
        ASSERT_TRUE(ReadRGBAPNG(shot.string(), width, height, drawn)) << r.output;
        ASSERT_EQ(expectedWidth, width);
        ASSERT_EQ(expectedHeight, height);
        EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(frame, drawn)) << "pixels away from the outlines unlike the expected image";
    }
    fs::remove_all(folder);
}
#endif
