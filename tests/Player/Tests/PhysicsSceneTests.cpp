// The character-controller test scene through the player's own start-up: the host loads the
// "physics" fixture and moves the loaded controller against the loaded floor, wall and pickup.
#include <gtest/gtest.h>
#include <string>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ChildProcess.h"

TEST(PlayerPhysics, TheLoadedControllerMovesThroughTheLoadedScene)
{
    const ChildProcessResult result =
        RunChildProcess(std::string("'") + VEXEL_PLAYER_HOST + "' physics '" + VEXEL_PLAYER_FIXTURES_DIR + "/physics'");
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("FAIL:")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("physics: done")) << result.output;
}
