// vexel-player on the "driven" data: a script of the player's own script assembly turns and moves
// its transform through the engine's internal calls, reads input and the screen and logs a line.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/VexelPlayer/DrivenScriptImage.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    struct DrivenTransform
    {
        float position[3];
        float rotation[4];
    };

    // The player's native read-out of the "Driven" transform; false when it is missing or cut.
    bool ReadDrivenTransform(const std::string& output, DrivenTransform& out)
    {
        const size_t at = output.find("player: driven position (");
        if (at == std::string::npos)
            return false;
        return std::sscanf(output.c_str() + at, "player: driven position (%f, %f, %f) rotation (%f, %f, %f, %f)", &out.position[0], &out.position[1],
                           &out.position[2], &out.rotation[0], &out.rotation[1], &out.rotation[2], &out.rotation[3]) == 7;
    }
}

TEST(DrivenScript, SixtyFramesTurnAndMoveTheTransformThroughTheEngineCallsAndLogOnce)
{
    const fs::path folder = PlayerTestFolder("vexel_player_driven");
    const ChildProcessResult r = RunPlayer(folder, "-frames 60 -batchmode -datafolder '" + FixtureFolder("driven") + "'");
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_NE(r.output.find("player: 60 presented frames in "), std::string::npos) << r.output;

    // Every frame adds deltaTime to x and turns about y by deltaTime times the rate, so the
    // rotation the engine holds is the turn about y by the rate times the distance moved.
    DrivenTransform t{};
    ASSERT_TRUE(ReadDrivenTransform(r.output, t)) << r.output;
    const float moved = t.position[0];
    EXPECT_GT(moved, 0.5f) << "sixty frames on the real clock move well over half a unit";
    EXPECT_FLOAT_EQ(1.0f, t.position[1]);
    EXPECT_FLOAT_EQ(5.0f, t.position[2]);
    const double halfAngle = double(kSpinnerDegreesPerSecond) * double(moved) * 3.14159265358979 / 360.0;
    const double expected[4] = {0.0, std::sin(halfAngle), 0.0, std::cos(halfAngle)};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], t.rotation[i], 1e-4) << "component " << i << "\n" << r.output;

    // The script's line, once, with the screen the device profile gives.
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    const std::string line = "Driven.Spinner: screen " + std::to_string(int(screen.widthPoints * screen.scale)) + "x" +
                             std::to_string(int(screen.heightPoints * screen.scale)) + ", mouse (0, 0), space up\n";
    EXPECT_EQ(1u, CountOf(r.output, line)) << r.output;

    // Every engine call the script makes is answered.
    EXPECT_EQ(0u, CountOf(r.output, "MissingMethodException")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "is registered with a different function type")) << r.output;
    // The engine's own calls into the script assembly that this data reaches are there too.
    EXPECT_EQ(0u, CountOf(r.output, "Unable to find method SendReapplyDrivenProperties")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "Unable to find method SendEvents in [VexelEngine.dll]VexelEngine.CullingGroup")) << r.output;
    fs::remove_all(folder);
}
#endif

#ifdef VEXEL_PLAYER_EXECUTABLE
// A value the script writes with PlayerPrefs in one run is read back in the next one on the same
// sandbox; a fresh sandbox starts with the default.
TEST(DrivenScript, PlayerPrefsWrittenInOneRunAreReadInTheNext)
{
    const fs::path folder = PlayerTestFolder("vexel_player_driven_prefs");
    const std::string arguments = "-frames 3 -batchmode -datafolder '" + FixtureFolder("driven") + "'";
    for (int run = 0; run < 3; ++run)
    {
        const ChildProcessResult r = RunPlayer(folder, arguments);
        EXPECT_EQ(0, r.status) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, "Driven.Spinner: runs before " + std::to_string(run) + "\n")) << r.output;
    }
    fs::remove_all(folder);
}
#endif
