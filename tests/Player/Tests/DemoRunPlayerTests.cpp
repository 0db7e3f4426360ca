// scripts/run's demo (scripts/run-player without -menu, what scripts/run does once it has built) on
// the build's own data, the shipped game, with only a sandbox of the test's: it ends with status 0,
// prints the paths of the menu, four flight frames, the results and the run's sound, and writes
// them: PNG files at the device's size and a WAVE file that is not silent. The results are taken
// after their count-up. Beside it the same input script plays the "game" fixture with the course's
// probe watching (Tools/VexelPlayer/CourseProbe.h): at each flight frame coins lie ahead of the
// craft on its lane and two kinds of obstacle or more stand ahead in view, and the frame shows the
// coins' gold. Neither run logs an error-level message: the data's Game Center definitions give
// the session every board it looks up. The watched run checks the probe's lines, not its pixels, so
// it plays on a small screen (the course and the craft's flight do not depend on the screen) and
// draws on its own thread, beside the demo's run on the test's rasterizer threads.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/SaveData.h"
#include "Game/World/WorldXmlNames.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/BuiltInWorldDesign.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "Tools/VexelPlayer/PlayerConsole.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/MenuFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_SOURCE_ROOT) && defined(VEXEL_PLAYER_FIXTURES_DIR)
namespace DemoRun
{
    namespace fs = std::filesystem;
    // scripts/run-player's frames: Play on 405, the flight 10, 16.7, 25 and 35 s after it, the
    // results at 50 s, the run 30 frames longer.
    constexpr int kPlayFrame = 405;
    constexpr int kFlightShots[] = {kPlayFrame + 600, kPlayFrame + 1000, kPlayFrame + 1500, kPlayFrame + 2100};
    constexpr int kResultsShot = kPlayFrame + 3000;
    constexpr int kCountUpFrames = 120;
    // The watched run's screen: small enough that its cost is its frames' work, not their pixels.
    constexpr const char* kWatchedProfile = "screen = 180x320@1\n";
    // How far ahead of the craft a piece is in view, and how far to its side.
    constexpr float kViewAhead = 1600.0f;
    constexpr float kViewSide = 250.0f;

    std::string DemoScript() { return std::string(VEXEL_SOURCE_ROOT) + "/Tools/VexelPlayer/Demo/DemoRun.txt"; }

    struct Piece
    {
        int frame, definition;
        float x, z;
    };
}

TEST(DemoRunPlayer, ScriptsRunPlaysMainWorldOneAndWritesItsFramesAndSound)
{
    using namespace DemoRun;
    const fs::path folder = PlayerTestFolder("vexel_player_demo_run");
    const fs::path build = fs::path(VEXEL_PLAYER_DATA_DIR).parent_path();
    ASSERT_TRUE(fs::equivalent(build / "Tools" / "VexelPlayer" / "vexel-player", VEXEL_PLAYER_EXECUTABLE)) << build;
    // The watched copy: the probe's key, then the demo's own lines.
    std::ofstream(folder / "watched.txt") << "2 key " << CourseRun::kWatchKey << " down\n2 key " << CourseRun::kWatchKey << " up\n"
                                          << PlayerFileBytes(DemoScript());
    std::ofstream(folder / "profile.txt") << kWatchedProfile;
    const std::string watchedThreads = RasterizerThreadsOfOneOf(2);
    ChildProcessResult demo, watched;
    std::thread other([&] {
        fs::create_directories(folder / "watched");
        watched = RunPlayer(folder / "watched",
                            "-frames " + std::to_string(kResultsShot) + " -virtual-clock 60 -input '" + (folder / "watched.txt").string() + "' -device-profile '" +
                                (folder / "profile.txt").string() + "' -datafolder '" + FixtureFolder("game") + "' -screenshot '" +
                                (folder / "watched" / "shot.png").string() + "' -screenshot-at " + std::to_string(kFlightShots[0]),
                            watchedThreads);
    });
    demo = RunChildProcess("'" + std::string(VEXEL_SOURCE_ROOT) + "/scripts/run-player' '" + build.string() + "' -sandbox '" + (folder / "Sandbox").string() + "'");
    other.join();

    // The demo: status 0, its files printed and written, no probe, no error.
    ASSERT_EQ(0, demo.status) << demo.output;
    EXPECT_EQ(CountOf(demo.output, "Driven."), 0u) << demo.output;
    EXPECT_EQ(ErrorLines(demo.output), "") << demo.output;
    const fs::path out = build / "PlayerRun";
    std::map<std::string, std::vector<uint8_t>> frames;
    for (const char* name : {"menu", "flight-1", "flight-2", "flight-3", "flight-4", "results"})
    {
        SCOPED_TRACE(name);
        const fs::path png = out / (std::string(name) + ".png");
        EXPECT_EQ(CountOf(demo.output, std::string("scripts/run: ") + name + ": " + png.string() + "\n"), 1u) << demo.output;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(ReadRGBAPNG(png.string(), width, height, frames[name]));
        EXPECT_EQ(int(width), MenuScreenWidth());
        EXPECT_EQ(int(height), MenuScreenHeight());
    }
    const fs::path wave = out / "demo-run.wav";
    EXPECT_EQ(CountOf(demo.output, "scripts/run: sound: " + wave.string() + "\n"), 1u) << demo.output;
    const std::string sound = PlayerFileBytes(wave);
    ASSERT_GT(sound.size(), 44u);
    EXPECT_EQ(sound.substr(0, 4), "RIFF");
    EXPECT_EQ(sound.substr(8, 4), "WAVE");
    size_t loud = 0;
    for (size_t i = 44; i + 1 < sound.size(); i += 2)
        loud += std::abs(int(int16_t(uint16_t(uint8_t(sound[i])) | uint16_t(uint8_t(sound[i + 1])) << 8))) > 64 ? 1 : 0;
    EXPECT_GT(loud, 1000u) << "the run's sound is silent";
    // The menu is the ready main menu; the results come after their count-up.
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(MainMenuFrame(), frames["menu"], 2)) << "pixels of the menu frame unlike the main menu's image";
    int ended = -1;
    for (const std::string& line : LinesWithPrefix(demo.output, kStateMessage))
    {
        int state = -1, frame = -1;
        float seconds = 0.0f;
        if (std::sscanf(line.c_str(), "%d at %f s (frame %d)", &state, &seconds, &frame) == 3 && state == 2)
            ended = frame;
    }
    ASSERT_GT(ended, kFlightShots[3]) << "the flight lasts past its last frame\n" << demo.output;
    EXPECT_LE(ended + kCountUpFrames, kResultsShot) << demo.output;

    // The watched run: the same flight with the probe's lines.
    ASSERT_EQ(0, watched.status) << watched.output;
    EXPECT_EQ(ErrorLines(watched.output), "") << watched.output;
    std::map<int, float> craftX;
    std::vector<Piece> pieces;
    int frame = -1;
    for (const std::string& line : LinesWithPrefix(watched.output, kCourseProbeLogPrefix))
    {
        float x = 0, y = 0, z = 0;
        Piece p{};
        if (std::sscanf(line.c_str(), "frame %d craft %f %f %f", &p.frame, &x, &y, &z) == 4)
            craftX[frame = p.frame] = x;
        else if (std::sscanf(line.c_str(), "piece %d block %*d %*d at %f %f %f", &p.definition, &p.x, &y, &p.z) == 4)
            pieces.push_back(Piece{frame, p.definition, p.x, p.z});
    }
    using R = WorldDesign::Role;
    const WorldDesign::World design = WorldDesign::BuiltInWorld(1);
    for (size_t k = 0; k < std::size(kFlightShots); ++k)
    {
        const int shot = kFlightShots[k];
        SCOPED_TRACE("flight frame " + std::to_string(shot));
        ASSERT_EQ(craftX.count(shot), 1u) << watched.output;
        const float at = craftX.at(shot);
        size_t laneCoins = 0;
        std::set<int> obstacles;
        for (const Piece& p : pieces)
        {
            if (p.frame > shot || p.x <= at || p.x > at + kViewAhead || std::fabs(p.z) > kViewSide || p.definition < 0 ||
                size_t(p.definition) >= design.definitions.size())
                continue;
            const R role = design.definitions[size_t(p.definition)].role;
            if (role == R::kLaneCoin && std::fabs(p.z) < 1.0f)
                ++laneCoins;
            else if (role != R::kLaneCoin && role != R::kFieldCoin)
                obstacles.insert(p.definition);
        }
        EXPECT_GT(laneCoins, 0u);
        EXPECT_GE(obstacles.size(), 2u);
        // The coins' gold shows in the demo's frame.
        const std::vector<uint8_t>& rgba = frames["flight-" + std::to_string(k + 1)];
        size_t gold = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            gold += rgba[i] > 200 && rgba[i + 1] > 160 && rgba[i + 2] < 90 ? 1 : 0;
        EXPECT_GT(gold, 50u);
    }
    if (!HasFailure())
        fs::remove_all(folder);
}
#endif
