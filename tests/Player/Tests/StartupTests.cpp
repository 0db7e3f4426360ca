// vexel-player on the "game" data under a 1/60 s virtual clock with a signed-in Game Center
// account: the session's start-up runs its nine steps in order, each step line naming its frame,
// and raises isReady on the frame the real clock reaches 4 s from the first step; the platform
// services it waits on are the iOS ones, the nine built-in worlds load and crash reporting starts
// once; step 8 waits for the main worlds' score sync, whose three board lookups answer first.
// Nothing speaks of an error, no save file is written and no socket is opened.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Services/IosPlatformServices.h"
#include "tests/Player/SocketGuard/SocketGuard.h"
#include "tests/Player/Tests/GameCenterAccount.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // A step line of the start-up: "<step>: <what> (frame <n>)", the prefix taken off.
    struct StartupStepLine
    {
        int step = -1;
        int frame = -1;
    };

    StartupStepLine ParseStartupStep(const std::string& line)
    {
        StartupStepLine parsed;
        const size_t frameAt = line.rfind(" (frame ");
        if (frameAt == std::string::npos || line.back() != ')' || std::sscanf(line.c_str(), "%d:", &parsed.step) != 1)
            return StartupStepLine{};
        if (std::sscanf(line.c_str() + frameAt, " (frame %d)", &parsed.frame) != 1)
            return StartupStepLine{};
        return parsed;
    }

    // The regular files below the folder.
    std::vector<std::string> PathsOfFilesBelow(const std::filesystem::path& folder)
    {
        std::vector<std::string> files;
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                if (entry.is_regular_file())
                    files.push_back(entry.path().string());
        return files;
    }
}

TEST(PlayerStartup, TheStepsRunInOrderAndTheSessionIsReadyAtFourSecondsWithoutASaveOrASocket)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder("vexel_player_startup");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const ChildProcessResult r = RunPlayer(folder,
                                           "-virtual-clock 60 -frames 300 -batchmode -datafolder '" + FixtureFolder("game") + "' -gamecenter '" +
                                               (folder / "gamecenter.txt").string() + "'",
                                           "LD_PRELOAD='" + std::string(VEXEL_SOCKET_GUARD) + "'");
    ASSERT_EQ(0, r.status) << r.output;

    // Steps 1 to 9, each first seen after the one before, on frames that never go back.
    std::vector<int> order;
    int lastFrame = 0;
    int readyStepFrame = -1;
    for (const std::string& line : LinesWithPrefix(r.output, kStartupStepMessage))
    {
        const StartupStepLine step = ParseStartupStep(line);
        ASSERT_GT(step.frame, 0) << "a step line without its frame: " << line;
        EXPECT_GE(step.frame, lastFrame) << line;
        lastFrame = step.frame;
        if (order.empty() || order.back() != step.step)
            order.push_back(step.step);
        if (step.step == 9)
            readyStepFrame = step.frame;
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << r.output;
    // Step 7 waits for the main worlds' score sync: each scored world's board is looked up and
    // answered before step 8 begins.
    const size_t stepEightAt = r.output.find(std::string(kStartupStepMessage) + "8: ");
    ASSERT_NE(stepEightAt, std::string::npos) << r.output;
    const std::string beforeStepEight = r.output.substr(0, stepEightAt);
    for (const char* world : kScoredWorldIds)
        EXPECT_EQ(1u, CountOf(beforeStepEight, std::string("GameSession: asking the platform for the best score of ") + world + " ")) << world;
    EXPECT_EQ(3u, CountOf(beforeStepEight, "GameSession: the platform answered the best score request.\n")) << r.output;
    EXPECT_EQ(3u, CountOf(r.output, "GameSession: the platform answered the best score request.\n")) << r.output;

    // The first step runs on frame 1, whose real clock reads 0; frame n reads (n - 1) / 60 s, so the
    // 4 s are reached on frame 241, and the steps before the wait took less than that.
    const std::vector<std::string> ready = LinesWithPrefix(r.output, kReadyMessage);
    ASSERT_EQ(ready.size(), 1u) << r.output;
    EXPECT_EQ(ready[0].rfind("4.000000 s (frame 241)", 0), 0u) << ready[0];
    EXPECT_EQ(readyStepFrame, 241) << r.output;
    float stepsTook = -1.0f;
    const size_t tookAt = ready[0].find(kReadyElapsedMessage);
    ASSERT_NE(tookAt, std::string::npos) << ready[0];
    ASSERT_EQ(std::sscanf(ready[0].c_str() + tookAt + std::string(kReadyElapsedMessage).size(), "%f", &stepsTook), 1) << ready[0];
    EXPECT_GT(stepsTook, 0.0f);
    EXPECT_LT(stepsTook, 1.0f);

    // The services the start-up waited on are the iOS ones, signed in once.
    EXPECT_EQ(1u, CountOf(r.output, std::string(kStartupStepMessage) + "4: the platform services are ready: IosPlatformServices (frame ")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "IosPlatformServices: ready state True\n")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, std::string(kBuiltInWorldsMessage) + "9\n")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, kBuiltInWorldMissingMessage)) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, std::string("CrashReporting: started for project '") + kCrashReportingProjectId + "'")) << r.output;

    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    EXPECT_EQ(0u, CountOf(r.output, kSocketGuardLine)) << r.output;
    EXPECT_FALSE(fs::exists(folder / "Sandbox" / "Documents" / (kIosSaveFileName + 1)));
    EXPECT_EQ(PathsOfFilesBelow(folder / "Sandbox" / "Documents"), std::vector<std::string>{});
    fs::remove_all(folder);
}
#endif
