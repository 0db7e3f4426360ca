// The three main worlds flown on the "game" data by the pilots committed beside the tests
// (Data/Pilot<world>.txt): the course's probe watches the run (Tools/VexelPlayer/CourseProbe.h) and
// logs the craft's place every frame, each piece a block spawned, the pickups taken, the goal rings
// passed through, the sky's colour and fog and the results' lines. Each flight lasts at least 60 s
// in the world before its crash or a detour; every piece the craft reaches was spawned at least 2 s
// of flight before it got there; the pilot takes ten coins or more and a pickup of another kind, and
// the results count the coins. Each main world shows what the others do not: Sunrise's sky turns by the flight's tenth
// second to its fortieth, Dunes' pieces run their move and rotate steps, Glacier's goal rings are
// flown through among its chance crates and beacons. A small screen keeps the runs cheap.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Game/World/Steps/Step.h"
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/BuiltInWorldDesign.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_TEST_DATA_DIR)
namespace PilotFlight
{
    namespace fs = std::filesystem;
    constexpr int kFramesPerSecond = 60;
    // The pilots turn into the fields after 65 s and hold the turn: a shield, when the craft holds
    // one, lifts it once, and the next crash comes as it sinks back; the count-up takes 2 s more.
    constexpr int kFlightFrames = 8000;

    struct Piece
    {
        int frame = 0, definition = -1;
        float x = 0.0f, z = 0.0f;
    };
    struct Sky
    {
        float colour[3] = {};
        float fog = 0.0f;
    };
    struct Flight
    {
        std::string world;  // the first world watched
        // The crash in that world, or the frame a detour (a touched chance crate) took the run on
        // to another world, whose craft and pieces are not this world's.
        int firstFrame = -1, lastFrame = -1, destroyedFrame = -1, detourFrame = -1;
        std::map<int, std::pair<float, float>> craft;  // x and z by frame
        std::vector<Piece> pieces;
        // The run's pickups, goals, results and steps, a detour's world included: the run goes on
        // there with its record.
        std::map<std::string, int> pickups;
        int goals = 0;
        std::map<int, Sky> sky;  // by frame
        std::vector<std::string> results;
        std::map<std::string, int> steps;      // the step run log's lines by step type
        std::map<std::string, int> namedSteps;  // ... and by type and name
    };

    Flight ReadFlight(const std::string& output)
    {
        Flight f;
        int frame = -1;
        for (const std::string& line : LinesWithPrefix(output, kCourseProbeLogPrefix))
        {
            char text[128] = {};
            float x = 0, y = 0, z = 0, fog = 0;
            Piece p;
            int at = 0;
            const bool detoured = f.detourFrame >= 0;
            if (std::sscanf(line.c_str(), "watching %127s", text) == 1)
            {
                if (f.world.empty())
                    f.world = text;
                else if (!detoured && f.destroyedFrame < 0)
                    f.detourFrame = f.lastFrame;
            }
            else if (std::sscanf(line.c_str(), "frame %d craft %f %f %f", &at, &x, &y, &z) == 4)
            {
                if (detoured)
                    continue;
                frame = at;
                f.craft[at] = {x, z};
                if (f.firstFrame < 0)
                    f.firstFrame = at;
                f.lastFrame = at;
            }
            else if (std::sscanf(line.c_str(), "frame %d pickup %127s", &at, text) == 2)
                ++f.pickups[text];
            else if (std::sscanf(line.c_str(), "frame %d goal passe%1s", &at, text) == 2)
                ++f.goals;
            else if (std::sscanf(line.c_str(), "frame %d sky %f %f %f fog %f", &at, &x, &y, &z, &fog) == 5)
                f.sky[at] = Sky{{x, y, z}, fog};
            else if (std::sscanf(line.c_str(), "frame %d destroyed%1s", &at, text) == 2)
            {
                if (!detoured && f.destroyedFrame < 0)
                    f.destroyedFrame = at;
            }
            else if (std::sscanf(line.c_str(), "piece %d block %*d %*d at %f %f %f", &p.definition, &p.x, &y, &p.z) == 4)
            {
                if (detoured)
                    continue;
                p.frame = frame;
                f.pieces.push_back(p);
            }
            else if (line.rfind("results ", 0) == 0)
                f.results.push_back(line.substr(8));
        }
        for (const std::string& line : LinesWithPrefix(output, kStepRunLogPrefix))
        {
            ++f.steps[line.substr(0, line.find(' '))];
            ++f.namedSteps[line.substr(0, line.find(" context"))];
        }
        return f;
    }

    // The pilot's run on the "game" data, on a small screen, signed in (the scored worlds' boards exist).
    ChildProcessResult Fly(const fs::path& folder, const char* pilot)
    {
        std::ofstream(folder / "profile.txt") << "screen = 180x320@1\n";
        std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
        return RunPlayer(folder, "-frames " + std::to_string(kFlightFrames) + " -virtual-clock 60 -batchmode -device-profile '" +
                                     (folder / "profile.txt").string() + "' -gamecenter '" + (folder / "gamecenter.txt").string() + "' -input '" +
                                     std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/" + pilot + "' -datafolder '" + FixtureFolder("game") + "'");
    }

    int CountOfKey(const std::map<std::string, int>& counts, const char* key) { return counts.count(key) ? counts.at(key) : 0; }

    // What every main world's flight shows, whatever the world.
    void ExpectAFlightWorthFlying(const Flight& f, const ChildProcessResult& r, const char* world)
    {
        ASSERT_EQ(0, r.status) << r.output;
        EXPECT_EQ(ErrorLines(r.output), "") << r.output;
        EXPECT_EQ(f.world, world) << r.output;
        ASSERT_GE(f.firstFrame, 0) << r.output;
        // At least 60 s of flight in the world before the crash or a detour.
        const int endFrame = f.destroyedFrame > 0 ? f.destroyedFrame : f.detourFrame;
        ASSERT_GT(endFrame, 0) << r.output;
        EXPECT_GE(endFrame - f.firstFrame, 60 * kFramesPerSecond);
        // Every piece the craft reached down its lane was there 2 s of flight before: reached once
        // the craft is within the widest piece's half length of it along the course, the piece in
        // view beside it. (The turn into the fields at the end crosses blocks sideways, which
        // spawn as the craft comes into their column.)
        constexpr float kReach = 40.0f;
        constexpr float kBeside = 200.0f;
        constexpr float kLane = 60.0f;
        size_t reached = 0;
        for (const Piece& p : f.pieces)
        {
            const auto at = std::find_if(f.craft.begin(), f.craft.end(), [&](const auto& c) { return c.second.first >= p.x - kReach; });
            if (at == f.craft.end() || std::fabs(at->second.second) > kLane || std::fabs(at->second.second - p.z) > kBeside)
                continue;
            ++reached;
            EXPECT_GE(at->first - p.frame, 2 * kFramesPerSecond) << "piece " << p.definition << " at " << p.x << " spawned on frame " << p.frame
                                                                  << ", reached on frame " << at->first;
        }
        EXPECT_GT(reached, 500u);
        // Ten coins or more along the lane, and a pickup of another kind.
        EXPECT_GE(f.pickups.count("Coin") ? f.pickups.at("Coin") : 0, 10) << r.output;
        EXPECT_GT(f.pickups.size(), 1u) << r.output;
        // The shared step world's region event shows the stage text as each stage begins.
        EXPECT_GT(CountOfKey(f.namedSteps, "TextStep StageText"), 0) << r.output;
        // The results count the run's coins.
        int coins = -1;
        for (const std::string& line : f.results)
            std::sscanf(line.c_str(), "Coins: %d", &coins);
        EXPECT_GE(coins, 10) << r.output;
        EXPECT_EQ(coins, f.pickups.count("Coin") ? f.pickups.at("Coin") : 0);
    }

    // The definitions of the world's design whose pieces the flight spawned, by id.
    std::set<std::string> SpawnedDefinitions(const Flight& f, int entry)
    {
        const WorldDesign::World design = WorldDesign::BuiltInWorld(entry);
        std::set<std::string> ids;
        for (const Piece& p : f.pieces)
            if (p.definition >= 0 && size_t(p.definition) < design.definitions.size())
                ids.insert(design.definitions[size_t(p.definition)].id);
        return ids;
    }
}

TEST(BuiltInWorldFlight, SunriseFliesAMinuteUnderATurningSky)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_flight_sunrise");
    const ChildProcessResult r = PilotFlight::Fly(folder, "PilotSunrise.txt");
    const PilotFlight::Flight f = PilotFlight::ReadFlight(r.output);
    PilotFlight::ExpectAFlightWorthFlying(f, r, WorldXml::kBuiltInWorldIds[0]);
    // The sky keys: the sky's colour on the flight's frame 600 and 2400 differ by 40 or more in a
    // channel (the probe logs it each 60th frame); the fog is thick enough to see.
    auto skyNear = [&](int frame) {
        const auto at = f.sky.lower_bound(frame);
        return at != f.sky.end() && at->first < frame + 60 ? at->second : PilotFlight::Sky{};
    };
    const PilotFlight::Sky early = skyNear(f.firstFrame + 600), late = skyNear(f.firstFrame + 2400);
    float widest = 0.0f;
    for (int c = 0; c < 3; ++c)
        widest = std::max(widest, std::fabs(early.colour[c] - late.colour[c]) * 255.0f);
    EXPECT_GE(widest, 40.0f) << r.output;
    EXPECT_GT(early.fog, 0.0f);
    EXPECT_GT(late.fog, 0.0f);
    // Nothing moves or rings here: those are the other worlds'.
    EXPECT_EQ(PilotFlight::CountOfKey(f.steps, "MoveStep") + PilotFlight::CountOfKey(f.steps, "RotateStep"), 0);
    EXPECT_EQ(f.goals, 0);
    const std::set<std::string> spawned = PilotFlight::SpawnedDefinitions(f, 1);
    for (const char* id : {"Block", "Pillar", "Arch", "Rail", "Ramp", "Spire", "LaneCoin"})
        EXPECT_TRUE(spawned.count(id)) << id << "\n" << r.output;
    if (!HasFailure())
        std::filesystem::remove_all(folder);
}

TEST(BuiltInWorldFlight, DunesFliesAMinutePastMovingPieces)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_flight_dunes");
    const ChildProcessResult r = PilotFlight::Fly(folder, "PilotDunes.txt");
    const PilotFlight::Flight f = PilotFlight::ReadFlight(r.output);
    PilotFlight::ExpectAFlightWorthFlying(f, r, WorldXml::kBuiltInWorldIds[1]);
    const std::set<std::string> spawned = PilotFlight::SpawnedDefinitions(f, 2);
    EXPECT_TRUE(spawned.count("Swayer") && spawned.count("Spinner")) << r.output;
    EXPECT_GT(PilotFlight::CountOfKey(f.steps, "MoveStep"), 0) << r.output;
    EXPECT_GT(PilotFlight::CountOfKey(f.steps, "RotateStep"), 0) << r.output;
    EXPECT_EQ(f.goals, 0);
    if (!HasFailure())
        std::filesystem::remove_all(folder);
}

TEST(BuiltInWorldFlight, GlacierFliesAMinuteThroughGoalRings)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_flight_glacier");
    const ChildProcessResult r = PilotFlight::Fly(folder, "PilotGlacier.txt");
    const PilotFlight::Flight f = PilotFlight::ReadFlight(r.output);
    PilotFlight::ExpectAFlightWorthFlying(f, r, WorldXml::kBuiltInWorldIds[2]);
    EXPECT_GT(f.goals, 0) << r.output;
    const std::set<std::string> spawned = PilotFlight::SpawnedDefinitions(f, 3);
    for (const char* id : {"GoalRing", "Crate", "Beacon"})
        EXPECT_TRUE(spawned.count(id)) << id << "\n" << r.output;
    EXPECT_EQ(PilotFlight::CountOfKey(f.steps, "MoveStep") + PilotFlight::CountOfKey(f.steps, "RotateStep"), 0);
    if (!HasFailure())
        std::filesystem::remove_all(folder);
}
#endif
