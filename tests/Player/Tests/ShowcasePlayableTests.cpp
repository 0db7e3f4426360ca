// The showcase's playable probe through vexel-player (Tools/ContentBuilder/ShowcasePlayableContent.h):
// Driven.PlayableProbe's graph of a root with two weighted inputs, built and read back through the
// script Playable class, holds the connections, weights and states the probe set; the disconnect
// empties the input and frees the source's port; the released handles are dead and a call on one
// raises "GetRef"; nothing is logged.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/ShowcasePlayableContent.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_SHOWCASE_DIR)
TEST(ShowcasePlayable, TheProbesGraphReadsBackThroughTheScriptClassInThePlayer)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_playable");
    const ChildProcessResult run = RunPlayer(folder, std::string("-frames 3 -virtual-clock 30 -datafolder '") + VEXEL_PLAYER_SHOWCASE_DIR + "'");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", ProblemLines(run.output)) << run.output;
    EXPECT_EQ("", LoggedMessages(run.output)) << run.output;
    EXPECT_EQ(LinesWithPrefix(run.output, "Driven.PlayableProbe: "), ShowcasePlayable::ProbeLines()) << run.output;
}
#endif
