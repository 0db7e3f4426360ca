// vexel-player on the "levels" data: the level-walking script loads the build's scenes through the
// script API's legacy level loading and reads loadedLevel after each load; a name outside the build
// is reported with the scene manager's text, an index outside it refused without one.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <filesystem>
#include <string>
#include "Tools/VexelPlayer/DrivenScriptImage.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace fs = std::filesystem;

TEST(LegacyLevelLoading, TheWalkerLoadsByIndexByNameAndAdditivelyAndReadsTheLoadedLevel)
{
    const fs::path folder = PlayerTestFolder("vexel_player_levels");
    const ChildProcessResult r = RunPlayer(folder, "-frames 12 -batchmode -datafolder '" + FixtureFolder("levels") + "'");
    EXPECT_EQ(0, r.status) << r.output;

    // level0 starts, LoadLevel(1) makes Second active, LoadLevel("Third") Third, and the additive
    // Second leaves Third the active scene.
    const char* const steps[] = {"Driven.LevelWalker: step 0, loadedLevel 0\n", "Driven.LevelWalker: step 1, loadedLevel 1\n",
                                 "Driven.LevelWalker: step 2, loadedLevel 2\n", "Driven.LevelWalker: step 3, loadedLevel 2\n",
                                 "Driven.LevelWalker: done\n"};
    size_t previous = 0;
    for (const char* step : steps)
    {
        EXPECT_EQ(1u, CountOf(r.output, step)) << step << r.output;
        const size_t at = r.output.find(step);
        EXPECT_TRUE(at != std::string::npos && at >= previous) << "in order: " << step;
        previous = at != std::string::npos ? at : previous;
    }
    EXPECT_EQ(0u, CountOf(r.output, "Driven.LevelWalker: step 4")) << "no walker started after the last load";

    EXPECT_EQ(1u, CountOf(r.output, "Scene 'Missing' (-1) couldn't be loaded because it has not been added to the build settings or the "
                                    "AssetBundle has not been loaded.\nTo add a scene to the build settings use the menu File->Build Settings..."))
        << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "(" + std::to_string(kLevelWalkerOutsideIndex) + ") couldn't be loaded")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "MissingMethodException")) << r.output;
    fs::remove_all(folder);
}
#endif
