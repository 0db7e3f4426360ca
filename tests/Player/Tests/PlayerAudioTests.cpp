// The audio scene through the player's own start-up and loop, mixed into the capture output.
#include <gtest/gtest.h>
#include <string>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ChildProcess.h"

TEST(PlayerAudio, APlayOnAwakeSourceReachesTheCaptureThroughThePlayerLoop)
{
    const std::string data = std::string(VEXEL_PLAYER_FIXTURES_DIR) + "/audio";
    const ChildProcessResult result = RunChildProcess(std::string("'") + VEXEL_PLAYER_HOST + "' audio '" + data + "'");
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_EQ(result.output.find("FAIL:"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("audio: 0.125000 0.125000"), std::string::npos) << result.output;
}
