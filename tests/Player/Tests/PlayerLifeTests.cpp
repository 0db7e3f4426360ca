// The player's whole life in a child process per scenario: the start-up runs once per process.
// The host (vexel_player_host) plays the shell's part on the generated cube data, or on the
// "scripted" fixture where a scenario needs the craft's script, which only the host defines.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ChildProcess.h"
#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
    typedef ChildProcessResult HostResult;

    HostResult RunHost(const std::string& scenario, const std::string& dataFolder)
    {
        return RunChildProcess(std::string("'") + VEXEL_PLAYER_HOST + "' " + scenario + " '" + dataFolder + "'");
    }

    bool LifeLogContains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    const char* const kLeakReport = "There are remaining Allocations";

    std::string Fixture(const char* name) { return std::string(VEXEL_PLAYER_FIXTURES_DIR) + "/" + name; }
}

TEST(PlayerLife, StartsLoadsLevelRunsHundredFramesAndShutsDownClean)
{
    const HostResult result = RunHost("run", Fixture("scripted"));
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "FAIL:")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "Initialize engine version: ")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "frames: 100")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "probe: OnApplicationFocus 0")) << result.output;
    // The quit message reaches the component during the shutdown, before anything is destroyed.
    EXPECT_TRUE(LifeLogContains(result.output, "probe: OnApplicationQuit")) << result.output;
    // The craft's script is bound and receives the plugin's message; a method it lacks is reported.
    EXPECT_FALSE(LifeLogContains(result.output, "is missing!")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "does not have receiver for function OnPluginMessage")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "SendMessage: object Craft does not have receiver for function OnNoSuchMessage!\n")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "host: exit 0")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, kLeakReport)) << result.output;
}

// The player's own data needs no script of the host's: the level loads without a missing script
// and the frames run with nothing logged as a problem (the host fails on any).
TEST(PlayerLife, OwnDataLoadsLevelAndRunsFramesWithoutErrorsOrWarnings)
{
    const HostResult result = RunHost("clean", VEXEL_PLAYER_CUBE_DATA_DIR);
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "FAIL:")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "frames: 30")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "is missing!")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "host: exit 0")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, kLeakReport)) << result.output;
}

// The scripted data's second scene holds a listener script. Joined additively to level0 it wakes
// (its constructor ran on the loading thread, attached to the managed runtime, with that thread's
// 256 KiB temporary allocator); then focus, pause, a trigger through the message registry and the
// quit at shutdown reach it. A script without a handler is never called for a message, and a
// handler with the wrong signature is reported once and never called.
TEST(PlayerLife, ScriptsHearEngineMessagesAndLoadingThreadIsAttached)
{
    const HostResult result = RunHost("messages", Fixture("scripted"));
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "FAIL:")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "listener constructed on VexelPreload, attached 1, temporary allocator 262144")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "listener: OnApplicationQuit\n")) << result.output;
    const std::string refused = "Script error: OnCollisionEnter\nThe message must have 0 or 1 parameters.\nThe message will be ignored.";
    const size_t first = result.output.find(refused);
    EXPECT_NE(std::string::npos, first) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find(refused, first + 1)) << "reported once\n" << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "host: exit 0")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, kLeakReport)) << result.output;
}

// Loaded in single mode, the second scene's listener wakes and then hears OnLevelWasLoaded with
// the scene's build index.
TEST(PlayerLife, SingleSceneLoadSendsTheBuildIndexToScripts)
{
    const HostResult result = RunHost("level-loaded", Fixture("scripted"));
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "FAIL:")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "listener: Awake\nlistener: OnLevelWasLoaded 1\n")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "host: exit 0")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, kLeakReport)) << result.output;
}

// On the "levels" data, a text laid out before a level change is gone from the text generators'
// cache after it; an additive load, which changes no level, keeps it.
TEST(PlayerLife, ALevelChangeEmptiesTheTextGeneratorCache)
{
    const HostResult result = RunHost("text-cache", Fixture("levels"));
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "FAIL:")) << result.output;
    // The levels' walker scripts are vexel-player's, missing here: their lines come between.
    EXPECT_TRUE(LifeLogContains(result.output, "text-cache: level 1 single: 1 generators before, 0 after\n")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "text-cache: level 2 additive: 1 generators before, 1 after\n")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "host: exit 0")) << result.output;
}

// The started player has the upload manager: an upload queued from a loading thread is read by
// the read thread and uploaded in the frame after, within the quality level's buffer size.
TEST(PlayerLife, AsyncTextureUploadFromALoadingThreadArrivesWithinTheLimits)
{
    const HostResult result = RunHost("upload", VEXEL_PLAYER_CUBE_DATA_DIR);
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "FAIL:")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "AsyncResourceUpload failed.")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "upload: done")) << result.output;
}

// The shader asset in the player: a shader loaded before the device is parsed at the graphics
// start, which also loads the error and clear shaders; the script mapper finds the built-in
// shaders; a shader queued for reset is reset after the camera that drew it, or by the frame.
TEST(PlayerLife, ShadersLoadParseAndAreResetAfterTheCameraOrTheFrame)
{
    const HostResult result = RunHost("shaders", VEXEL_PLAYER_CUBE_DATA_DIR);
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "FAIL:")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "shaders: Unlit/Color reset, 95 shaders found by name")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "WARNING: Shader Unsupported: 'Internal-ErrorShader'")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "host: exit 0")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, kLeakReport)) << result.output;
}

TEST(PlayerLife, PauseRulesOnAStartedPlayer)
{
    const HostResult result = RunHost("pause", VEXEL_PLAYER_CUBE_DATA_DIR);
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "FAIL:")) << result.output;
}

TEST(PlayerLife, CleanupBeforeAnyManagerSucceeds)
{
    const HostResult result = RunHost("cleanup-first", VEXEL_PLAYER_CUBE_DATA_DIR);
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "FAIL:")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, kLeakReport)) << result.output;
}

// Each broken data folder: the start-up prints its one line and the process ends with status 1.
TEST(PlayerLife, StartupFailuresPrintTheirTextAndEndWithStatusOne)
{
    struct Case
    {
        const char* fixture;
        const char* text;
        const char* absent; // a later phase's text that must not appear
    };
    const Case cases[] = {
        {"no-managers", "No GlobalGameManagers file was found, quitting player!\n", "Initialize engine version"},
        {"wrong-class", "PlayerInitEngineNoGraphics settings: Failed to load InputManager (internal index #1).", "Initialize engine version"},
        {"no-preload", "PlayerInitEngineGraphics: PreloadData is missing. It should always be there.\n", "FAIL:"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fixture);
        const HostResult result = RunHost("startup", Fixture(c.fixture));
        EXPECT_EQ(1, result.status) << result.output;
        EXPECT_TRUE(LifeLogContains(result.output, c.text)) << result.output;
        EXPECT_FALSE(LifeLogContains(result.output, c.absent)) << result.output;
        EXPECT_FALSE(LifeLogContains(result.output, kLeakReport)) << result.output;
    }
}

TEST(PlayerLife, MissingDataFolderFailsLikeMissingManagers)
{
    const HostResult result = RunHost("startup", Fixture("does-not-exist"));
    EXPECT_EQ(1, result.status) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "No GlobalGameManagers file was found, quitting player!")) << result.output;
}

// A truncated global managers file: the first manager cannot be read, which the start-up reports
// as a failed settings load; nothing crashes and the data folder is left as it was.
TEST(PlayerLife, TruncatedGlobalManagersFailTheSettingsLoad)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "vexel_player_truncated";
    fs::remove_all(folder);
    fs::copy(VEXEL_PLAYER_CUBE_DATA_DIR, folder, fs::copy_options::recursive);
    fs::resize_file(folder / "globalgamemanagers", 200);

    const HostResult result = RunHost("startup", folder.string());
    EXPECT_EQ(1, result.status) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "PlayerInitEngineNoGraphics settings: Failed to load PlayerSettings (internal index #0).")) << result.output;
    EXPECT_EQ(200u, fs::file_size(folder / "globalgamemanagers"));
    fs::remove_all(folder);
}

// The "lifetime" data through the player's own start-up: the sweeps of a single-mode scene load
// and of an explicit unload keep every global manager and what the new scene, the
// don't-destroy-on-load keeper and its script field and coroutine reach, and unload the rest;
// marked load methods run around the first scene's awakening only; a clone and an activated
// hierarchy wake their scripts in execution order. The host checks each and prints what failed.
TEST(PlayerLife, SweepKeepsManagersAndWhatScenesAndScriptsReachAndWakesInExecutionOrder)
{
    const HostResult result = RunHost("lifetime", Fixture("lifetime"));
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, "FAIL:")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "lifetime: ")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "\nUnloading ")) << result.output;
    EXPECT_TRUE(LifeLogContains(result.output, "host: exit 0")) << result.output;
    EXPECT_FALSE(LifeLogContains(result.output, kLeakReport)) << result.output;
}
