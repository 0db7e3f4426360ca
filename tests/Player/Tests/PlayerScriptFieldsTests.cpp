// The "script-fields" data through the player's own start-up: a game object whose script holds
// one field of every kind is cloned with Instantiate, and the clone equals its source field by
// field (references inside the hierarchy redirected, those outside kept, the serialization
// callbacks in order). The host checks each and prints what failed.
#include <gtest/gtest.h>
#include <string>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ChildProcess.h"

namespace
{
    bool FieldLogContains(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

    TEST(PlayerScriptFields, AnInstantiatedCloneEqualsItsSourceFieldByField)
    {
        const std::string command = "'" + std::string(VEXEL_PLAYER_HOST) + "' script-fields '" + std::string(VEXEL_PLAYER_FIXTURES_DIR) + "/script-fields'";
        const ChildProcessResult result = RunChildProcess(command);
        EXPECT_EQ(0, result.status) << result.output;
        EXPECT_FALSE(FieldLogContains(result.output, "FAIL:")) << result.output;
        EXPECT_TRUE(FieldLogContains(result.output, "script-fields: ")) << result.output;
        EXPECT_FALSE(FieldLogContains(result.output, "is corrupted")) << result.output;
        EXPECT_FALSE(FieldLogContains(result.output, "There are remaining Allocations")) << result.output;
    }
}
