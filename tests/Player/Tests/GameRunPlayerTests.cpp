// vexel-player -virtual-clock 60 -input on the "game-wall" data, signed in: a controller alone,
// whose first push comes on the ready main menu, opens the world selection from the main menu,
// walks down to Play and plays main world 1, which takes the templates of its scene (the wall's
// among them) rather than being built; the craft weaves for 20 s and comes back to its lane, where
// the wall placed across it ends the run;
// after the results' count-up the controller moves to their Menu button and goes back to the
// menus (the world selection on top), then by its Back button to the main menu. There touches
// make a world of the player's own, edit and save it (EditedWorldScript), and the main menu's
// Quit ends the game half a second later (through Application.Quit: the session's own quitting
// line belongs to GameSession.Quit, which the menus do not call), long before the frame limit. It
// exits 0 without an error-level message; the session logs state 0 on the main menu (ready no earlier than
// 4.0 s), state 1 after Play, state 2 with the results on top naming the wall as the cause, and
// state 0 after Menu, then 3 in the editor and 0 again after it; the run's score is main world 1's
// best in the save file afterwards, and the edited world's file is the committed text
// (Data/EditedWorld.xml), which EditedWorldPlayer lists and flies. The main menu and the results
// after their 2.0 s count-up match their layouts, and the flight's last frame before the wall (the
// chase camera's pose as the craft logs it when the run ends) the scene's description
// (GameRunFrame.h), within 2 a channel away from edges and glyph boxes; a second run beside it with
// four job workers instead of none writes the same PNG files, the results' countdown to the next daily
// challenge included (the date runs on the virtual clock).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/SaveData.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Game/Menus/ResultsScreen.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/CraftWorld.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "tests/Player/Tests/EditorScript.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameRunFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "Tools/ContentBuilder/GameProgressContent.h"
#include "tests/Player/Tests/MenuFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

#ifdef VEXEL_PLAYER_TEST_DATA_DIR
namespace
{
    std::string GameRunFrameImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/GameRunFrame.png"; }
    ExpectedFrame RunFrame() { return GameRunWallFrame(uint32_t(MenuScreenWidth()), uint32_t(MenuScreenHeight())); }

    // The frame against the scene it describes: points of the scene, each where the camera shows
    // it, in the colour its surface takes there (lit by the sun and the ambient, fogged by its
    // depth) or the sky's along its ray; the wall's ends beyond the screen's sides; the HUD's
    // corner and the craft masked; most of the frame compared. Then what a player sees: the sky
    // deepens upward, the ground fades toward the horizon's colour, the wall stands out from both.
    void ExpectTheFrameShowsTheScene(const ExpectedFrame& frame)
    {
        using namespace GameRunFrameParts;
        const RunWorldBox wall = LaneWallBox();
        const V3 eye{kWallRunCamera.position[0], kWallRunCamera.position[1], kWallRunCamera.position[2]};
        const V3 forward = Rotate(kWallRunCamera, {0.0f, 0.0f, 1.0f});
        // Across the screen's centre (the camera's z) and a little to its either side.
        const float face = wall.low[0], middle = kWallRunCamera.position[2];
        enum Kind { kWallFace, kSky };
        struct Case
        {
            const char* what;
            float point[3];
            Kind kind;
        };
        const Case cases[] = {
            {"the wall's face, above the craft", {face, 8.0f, middle}, kWallFace},
            {"the wall's face near its top, on the left", {face, wall.high[1] - 1.0f, middle + 3.0f}, kWallFace},
            {"the wall's face near its foot, right of the craft", {face, wall.low[1] + 1.0f, middle - 4.5f}, kWallFace},
            {"the sky above the wall", {face, wall.high[1] + 1.0f, middle}, kSky},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            Vector2f p;
            ASSERT_TRUE(ProjectRunPoint(kWallRunCamera, frame.width, frame.height, c.point, p));
            ASSERT_TRUE(p.x >= 0.0f && p.y >= 0.0f && p.x < float(frame.width) && p.y < float(frame.height)) << p.x << "," << p.y;
            const uint32_t x = uint32_t(p.x), y = uint32_t(p.y);
            const V3 to = Sub(V3{c.point[0], c.point[1], c.point[2]}, eye);
            const float depth = Dot(to, forward);
            const float wallNormal[3] = {-1.0f, 0.0f, 0.0f}, ray[3] = {to.x, to.y, to.z};
            ColorRGBA colour;
            switch (c.kind)
            {
                case kWallFace: colour = RunLitColour(RunWallColour(), wallNormal, false, depth); break;
                case kSky: colour = RunSkyColour(ray); break;
            }
            EXPECT_EQ(frame.nearOutline[size_t(y) * frame.width + x], 0);
            // Within 1: the pixel's ray is the pixel centre's, not the point's.
            EXPECT_NEAR(frame.Pixel(x, y)[0], ChannelByte(colour.r), 1);
            EXPECT_NEAR(frame.Pixel(x, y)[1], ChannelByte(colour.g), 1);
            EXPECT_NEAR(frame.Pixel(x, y)[2], ChannelByte(colour.b), 1);
        }
        // The wall runs past both sides of the screen.
        for (const float z : {wall.low[2], wall.high[2]})
        {
            const float end[3] = {face, 5.0f, z};
            Vector2f p;
            ASSERT_TRUE(ProjectRunPoint(kWallRunCamera, frame.width, frame.height, end, p));
            EXPECT_TRUE(p.x < 0.0f || p.x >= float(frame.width)) << p.x;
        }
        EXPECT_EQ(frame.nearOutline[0], 1) << "the HUD's corner";
        // The craft's window, a little above its point.
        const float craft[3] = {kWallRunCamera.position[0] + 15.66f, kWallRunCamera.position[1] - 1.6f, kWallRunCamera.position[2]};
        Vector2f p;
        ASSERT_TRUE(ProjectRunPoint(kWallRunCamera, frame.width, frame.height, craft, p));
        EXPECT_EQ(frame.nearOutline[size_t(p.y) * frame.width + size_t(p.x)], 1) << "the craft";
        const size_t compared = size_t(std::count(frame.nearOutline.begin(), frame.nearOutline.end(), uint8_t(0)));
        EXPECT_GT(compared, frame.nearOutline.size() / 2);

        // The sky straight up and at the horizon differ by at least 30 in one channel; the ground
        // nearest the camera and far away by its fog.
        const float zenith[3] = {0.0f, 1.0f, 0.0f}, horizon[3] = {1.0f, 0.0f, 0.0f};
        const ColorRGBA top = RunSkyColour(zenith), bottom = RunSkyColour(horizon);
        EXPECT_GE(std::max({std::abs(ChannelByte(top.r) - ChannelByte(bottom.r)), std::abs(ChannelByte(top.g) - ChannelByte(bottom.g)),
                            std::abs(ChannelByte(top.b) - ChannelByte(bottom.b))}),
                  30);
        const float up[3] = {0.0f, 1.0f, 0.0f};
        const ColorRGBA near = RunLitColour(GameCourse::kGroundColour, up, false, 10.0f), far = RunLitColour(GameCourse::kGroundColour, up, false, kFarPlane);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(far[c], kWallRunSun.fog[c], 0.05f) << "the far ground is the fog's colour, channel " << c;
            EXPECT_GT(std::fabs(near[c] - far[c]), std::fabs(far[c] - kWallRunSun.fog[c])) << "channel " << c;
        }
    }
}

TEST(GameRunFrame, TheComputedFrameShowsTheScene) { ExpectTheFrameShowsTheScene(RunFrame()); }

TEST(GameRunFrame, TheCommittedImageIsTheComputedFrame) { ExpectImageIsTheFrame(GameRunFrameImagePath(), RunFrame()); }

// Writes the expected image:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=GameRunFrame.DISABLED_*
TEST(GameRunFrame, DISABLED_WriteExpectedImage)
{
    const ExpectedFrame frame = RunFrame();
    ExpectTheFrameShowsTheScene(frame);
    WriteExpectedImageUnlessFailed(GameRunFrameImagePath(), frame);
}
#endif

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_TEST_DATA_DIR)
namespace
{
    constexpr int kFramesPerSecond = 60;
    // The session is ready on frame 241 (4.0 s) and the loading panel has faded out by the
    // presented frame kMenuShot; the script's menu part starts after it.
    constexpr int kMenuShot = 270;
    constexpr int kMenuFrame = 280;
    // Straight on, the craft meets the wall about 24.5 s after Play; the weave keeps it in the
    // lane, so the results' part waits that long, then the 2.0 s count-up, with a margin.
    constexpr int kSteerSeconds = 20;
    constexpr int kWallSeconds = 25;
    // The run ends on this frame after the Play press (the craft meets the wall); the frame before
    // is the chase camera's last.
    constexpr int kWallHitFrames = 1477;
    constexpr int kCountUpSeconds = 2;
    constexpr int kMarginFrames = 90;
    // The controller's steps: a stick pulse is held this long, the next comes after the gap.
    constexpr int kPulseFrames = 8;
    constexpr int kStepFrames = 20;

    std::string Line(int frame, const std::string& what) { return std::to_string(frame) + " controller 1 " + what + "\n"; }

    // A stick pulse, released after kPulseFrames: one step of menu navigation.
    std::string StickPulse(int frame, float x, float y)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "stick leftThumbstick %.2f %.2f", double(x), double(y));
        return Line(frame, text) + Line(frame + kPulseFrames, "stick leftThumbstick 0 0");
    }
    std::string PressA(int frame) { return Line(frame, "button buttonA 1") + Line(frame + 2, "button buttonA 0"); }

    // The controller connected at the start; its first push comes on the ready main menu.
    std::string ControllerStart() { return Line(2, "connect extended wired Vexel Pad"); }

    // A part of the input script, from its first frame to the frame it ends on.
    struct RunScriptPart
    {
        std::string text;
        int playFrame = 0;     // the Play press
        int runShot = 0;       // the flight's last frame, the wall ahead
        int resultsShot = 0;   // the results after their count-up, Replay focused, before the step to Menu
        int menuPressFrame = 0;  // the results' Menu press
        int endFrame = 0;      // the menus are up again (the world selection on top) and take input
    };

    // From the ready main menu at `frame`: the controller's first push, a small one, takes the
    // controller scheme (the menu's first entry focused), A opens the world selection on the built-in worlds with main world 1
    // selected; four steps down from its first details row reach Play, and A plays it. The craft
    // weaves in the lane for kSteerSeconds (each weave's left, right and left again cancel out),
    // then flies straight on into the wall. After the count-up a step right moves from Replay to
    // Menu, and A goes back to the main menu. Another part may follow from endFrame on.
    RunScriptPart RunOfMainWorldOne(int frame)
    {
        RunScriptPart part;
        std::string& s = part.text;
        s += StickPulse(frame, 0.0f, 0.3f);
        s += PressA(frame + kStepFrames);
        int at = frame + 2 * kStepFrames;
        for (int i = 0; i < 4; ++i, at += kStepFrames)
            s += StickPulse(at, 0.0f, -1.0f);
        part.playFrame = at + 5;
        s += PressA(part.playFrame);
        part.runShot = part.playFrame + kWallHitFrames - 1;
        // The weave: a quarter of a second left, half a second right, a quarter left, then a rest.
        const int steerStart = part.playFrame + 2 * kFramesPerSecond;
        for (int t = steerStart; t + 2 * kFramesPerSecond <= part.playFrame + kSteerSeconds * kFramesPerSecond; t += 2 * kFramesPerSecond)
        {
            s += Line(t, "stick leftThumbstick -0.2 0");
            s += Line(t + 15, "stick leftThumbstick 0.2 0");
            s += Line(t + 45, "stick leftThumbstick -0.2 0");
            s += Line(t + 60, "stick leftThumbstick 0 0");
        }
        const int results = part.playFrame + (kWallSeconds + kCountUpSeconds) * kFramesPerSecond + kMarginFrames;
        part.resultsShot = results - 5;
        s += StickPulse(results, 1.0f, 0.0f);
        part.menuPressFrame = results + kStepFrames;
        s += PressA(part.menuPressFrame);
        part.endFrame = part.menuPressFrame + kFramesPerSecond;
        return part;
    }

    // From the world selection on top at `frame`: steps down its one column end on its last
    // button, Back, whose A shows the main menu. Returns the frame the main menu takes input on.
    constexpr int kColumnSteps = 8;
    int BackFromTheWorldSelection(int frame, std::string& s)
    {
        for (int i = 0; i < kColumnSteps; ++i, frame += kStepFrames)
            s += StickPulse(frame, 0.0f, -1.0f);
        s += PressA(frame);
        return frame + kFramesPerSecond;
    }

    // The editor's script counts frames at 30 a second; here each of its frames is two.
    constexpr int kEditorFramesPerSecond = 30;
    constexpr int kEditorFrameStep = kFramesPerSecond / kEditorFramesPerSecond;
    std::string AtThisFrameRate(const std::string& script)
    {
        std::istringstream in(script);
        std::string out;
        for (std::string line; std::getline(in, line);)
        {
            const size_t space = line.find(' ');
            out += std::to_string(std::stoi(line.substr(0, space)) * kEditorFrameStep) + line.substr(space) + "\n";
        }
        return out;
    }

    struct StateLine
    {
        int state = -1;
        float seconds = 0.0f;
        int frame = 0;
        std::string top;
    };

    std::vector<StateLine> StateLines(const std::string& output)
    {
        std::vector<StateLine> states;
        for (const std::string& line : LinesWithPrefix(output, kStateMessage))
        {
            StateLine s;
            char top[128] = {};
            const std::string format = std::string("%d at %f s (frame %d)") + kStateTopScreenMessage + "%127s";
            if (std::sscanf(line.c_str(), format.c_str(), &s.state, &s.seconds, &s.frame, top) == 4)
            {
                s.top = top;
                states.push_back(s);
            }
            else
                ADD_FAILURE() << "unreadable state line: " << line;
        }
        return states;
    }
}

namespace
{
    int MostChannelDifference(const uint8_t* a, const uint8_t* b)
    {
        return std::max({std::abs(int(a[0]) - int(b[0])), std::abs(int(a[1]) - int(b[1])), std::abs(int(a[2]) - int(b[2]))});
    }

    // What a player reads in the flight's last clear frame: the sky's top and bottom rows (in a column
    // by the screen's left edge, clear of the HUD's panels: the frame's top row and the last sky
    // row above the wall) differ by at least 30 in one channel, and the craft, the pixels of the
    // craft's box that are not the wall's, differs from the wall by at least 60 in one channel
    // everywhere inside its silhouette (its one-pixel rim blends).
    void ExpectTheFlightReads(const ExpectedFrame& scene, const RunCameraPose& pose, const std::vector<uint8_t>& shot)
    {
        const uint32_t w = scene.width, h = scene.height, column = 10;
        const Vector2f wallTop = [&] {
            const RunWorldBox wall = LaneWallBox();
            const float point[3] = {wall.low[0], wall.high[1], pose.position[2]};
            Vector2f p;
            EXPECT_TRUE(ProjectRunPoint(pose, w, h, point, p));
            return p;
        }();
        const uint32_t skyBottom = uint32_t(std::max(wallTop.y - 3.0f, 1.0f));
        EXPECT_GE(MostChannelDifference(&shot[size_t(column) * 4], &shot[(size_t(skyBottom) * w + column) * 4]), 30)
            << "the sky's rows 0 and " << skyBottom;
        // The craft: inside its box, where the scene shows the wall but the shot does not.
        const std::vector<Vector2f> box = GameRunFrameParts::ProjectedHull(pose, w, h, GameRunFrameParts::CraftBox(pose));
        ASSERT_GE(box.size(), 3u);
        std::vector<uint8_t> craft(size_t(w) * h, 0);
        size_t craftPixels = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
            {
                const Vector2f centre(float(x) + 0.5f, float(y) + 0.5f);
                if (!InsideConvexHull(box, centre))
                    continue;
                const uint8_t* e = scene.Pixel(x, y);
                const uint8_t* s = &shot[(size_t(y) * w + x) * 4];
                // The wall's pixels behind the craft: the scene's colour there is the lit wall's, red
                // over blue (the ground's and the sky's are blue over red).
                if (e[0] > e[2] && MostChannelDifference(e, s) > 8)
                {
                    craft[size_t(y) * w + x] = 1;
                    ++craftPixels;
                }
            }
        ASSERT_GT(craftPixels, 200u) << "the craft shows";
        size_t dull = 0;
        for (uint32_t y = 1; y + 1 < h; ++y)
            for (uint32_t x = 1; x + 1 < w; ++x)
            {
                const size_t i = size_t(y) * w + x;
                if (craft[i] == 0 || craft[i - 1] == 0 || craft[i + 1] == 0 || craft[i - w] == 0 || craft[i + w] == 0)
                    continue;
                if (MostChannelDifference(scene.Pixel(x, y), &shot[i * 4]) < 60)
                    ++dull;
            }
        EXPECT_EQ(dull, 0u) << "pixels inside the craft's silhouette within 60 of the wall behind it";
    }
}

TEST(GameRunPlayer, FromTheMainMenuThroughARunIntoTheWallToAWorldMadeEditedAndSavedThenQuit)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder("vexel_player_game_run");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    const RunScriptPart run = RunOfMainWorldOne(kMenuFrame);
    std::string back;
    const int mainMenu = BackFromTheWorldSelection(run.endFrame, back);
    const ScriptPart edit = EditedWorldScript((mainMenu + kEditorFrameStep - 1) / kEditorFrameStep);
    // The editor's script ends on the frame after the one its Quit stops the player on.
    const int quitFrame = (edit.end - 1) * kEditorFrameStep;
    std::ofstream(folder / "input.txt") << ControllerStart() << run.text << back << AtThisFrameRate(edit.text);
    // The game's Quit ends the first run, the frame limit only a run that never gets there. Each run has a folder of its
    // own (its sandbox starts without a save) and its job workers. The two runs go side by side, each with its share
    // of the cores the test was given (CTest gives it two): neither waits for the other's frames.
    const std::string shots = std::to_string(kMenuShot) + "," + std::to_string(run.runShot - 1) + "," + std::to_string(run.runShot) + "," +
                              std::to_string(run.resultsShot);
    const std::string threads = RasterizerThreadsOfOneOf(2);
    auto play = [&](const char* processors, int frames) {
        const fs::path own = folder / (std::string("processors-") + processors);
        fs::create_directories(own);
        return RunPlayer(own, "-frames " + std::to_string(frames) + " -virtual-clock 60 -processors " + processors + " -gamecenter '" +
                                  (folder / "gamecenter.txt").string() + "' -input '" + (folder / "input.txt").string() + "' -datafolder '" +
                                  FixtureFolder("game-wall") + "' -screenshot '" + (own / "shot.png").string() + "' -screenshot-at " + shots,
                         threads);
    };
    auto shotPath = [&](const char* processors, int frame) {
        char name[32];
        std::snprintf(name, sizeof(name), "shot-%05d.png", frame);
        return folder / (std::string("processors-") + processors) / name;
    };
    auto shot = [&](const char* processors, int frame, std::vector<uint8_t>& rgba) {
        uint32_t width = 0, height = 0;
        return ReadRGBAPNG(shotPath(processors, frame).string(), width, height, rgba) && int(width) == MenuScreenWidth() && int(height) == MenuScreenHeight();
    };
    // Four job workers draw the same frames, byte for byte (compared below); that run ends once it has drawn them.
    std::future<ChildProcessResult> fourWorkers = std::async(std::launch::async, [&] { return play("5", run.resultsShot + 2); });
    // No job worker here.
    const ChildProcessResult r = play("1", quitFrame + 4 * kFramesPerSecond);
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    // Main world 1 takes its scene's templates, the wall's among them, rather than being built.
    const std::string world = WorldXml::kBuiltInWorldIds[LaneWall::kEntry - 1];
    EXPECT_EQ(CountOf(r.output, kPrepareAdoptedMessage + world + " takes the scene's " + std::to_string(std::size(kBuiltInWorldDefinitions) + 1) +
                                    kPrepareAdoptedSuffix + "\n"),
              1u)
        << r.output;
    EXPECT_EQ(CountOf(r.output, kPrepareBuildingMessage + world + "\n"), 0u) << r.output;

    // The main menu is ready no earlier than 4.0 s, in state 0.
    const std::vector<std::string> ready = LinesWithPrefix(r.output, kReadyMessage);
    ASSERT_EQ(ready.size(), 1u) << r.output;
    EXPECT_GE(std::stof(ready[0]), 4.0f) << ready[0];
    const std::vector<StateLine> states = StateLines(r.output);
    ASSERT_EQ(states.size(), 6u) << r.output;
    EXPECT_EQ(states[0].state, 0);
    EXPECT_EQ(states[0].top, "MainMenu");
    EXPECT_LT(r.output.find(kStateMessage), r.output.find(kReadyMessage)) << "the menu's state is set before the menu is ready";
    // Play starts the run.
    EXPECT_EQ(states[1].state, 1);
    EXPECT_GT(states[1].frame, run.playFrame);
    EXPECT_LE(states[1].frame, run.playFrame + kFramesPerSecond);
    // The wall ends it after the weave, the results on top naming the wall.
    EXPECT_EQ(states[2].state, 2);
    EXPECT_EQ(states[2].top, kMenuResultsScreenName);
    EXPECT_GT(states[2].seconds - states[1].seconds, float(kSteerSeconds));
    EXPECT_LT(states[2].frame + kCountUpSeconds * kFramesPerSecond, run.menuPressFrame) << "the Menu press waits for the count-up";
    const std::vector<std::string> ends = LinesWithPrefix(r.output, kResultsCauseLog);
    ASSERT_EQ(ends.size(), 1u) << r.output;
    long long score = -1;
    char cause[128] = {};
    ASSERT_EQ(std::sscanf(ends[0].c_str(), "%lld: %127[^\n]", &score, cause), 2) << ends[0];
    EXPECT_NE(std::string(cause).find(CraftWorld::kDisplayNames[CraftWorld::kWall]), std::string::npos) << cause;
    EXPECT_GT(score, 0);
    // Menu leaves the run for the menus: the world selection the run started from is on top.
    EXPECT_EQ(states[3].state, 0);
    EXPECT_EQ(states[3].top, "WorldSelect");
    EXPECT_GT(states[3].frame, run.menuPressFrame);
    // The new world opens the editor (state 3) and leaving it returns to the world selection.
    EXPECT_EQ(states[4].state, 3);
    EXPECT_GT(states[4].frame, mainMenu);
    EXPECT_EQ(states[5].state, 0);
    EXPECT_EQ(states[5].top, "WorldSelect");
    EXPECT_GT(states[5].frame, states[4].frame);

    // The chase camera's pose as the run ends, on the frame after the flight's shot: the pose the
    // run frame's description holds.
    const std::vector<std::string> cameras = LinesWithPrefix(r.output, kCraftEndCameraMessage);
    ASSERT_EQ(cameras.size(), 1u) << r.output;
    RunCameraPose pose{};
    int poseFrame = 0;
    ASSERT_TRUE(ReadRunCameraPose(cameras[0], pose, poseFrame)) << cameras[0];
    EXPECT_EQ(poseFrame, states[2].frame);
    EXPECT_EQ(states[2].frame, run.runShot + 1) << "the flight's shot is the chase camera's last frame";
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pose.position[i], kWallRunCamera.position[i], 1e-3f) << cameras[0];
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(pose.rotation[i], kWallRunCamera.rotation[i], 1e-3f) << cameras[0];
    EXPECT_NEAR(pose.fieldOfView, kWallRunCamera.fieldOfView, 1e-3f) << cameras[0];
    // The pose as the crash met the craft, the frame before's.
    const std::vector<std::string> crashCameras = LinesWithPrefix(r.output, kCraftCrashCameraMessage);
    ASSERT_EQ(crashCameras.size(), 1u) << r.output;
    RunCameraPose before{};
    int beforeFrame = 0;
    ASSERT_TRUE(ReadRunCameraPose(crashCameras[0], before, beforeFrame)) << crashCameras[0];
    EXPECT_EQ(beforeFrame, poseFrame) << "the crash meets the craft in the frame the run ends on";
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(before.position[i], kBeforeWallRunCamera.position[i], 1e-3f) << crashCameras[0];
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(before.rotation[i], kBeforeWallRunCamera.rotation[i], 1e-3f) << crashCameras[0];
    EXPECT_NEAR(before.fieldOfView, kBeforeWallRunCamera.fieldOfView, 1e-3f) << crashCameras[0];
    // And the light it was drawn in.
    const std::vector<std::string> suns = LinesWithPrefix(r.output, kCraftEndSunMessage);
    ASSERT_EQ(suns.size(), 1u) << r.output;
    RunSunLight sun{};
    ASSERT_TRUE(ReadRunSunLight(suns[0], sun)) << suns[0];
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(sun.along[i], kWallRunSun.along[i], 1e-3f) << suns[0];
        EXPECT_NEAR(sun.colour[i], kWallRunSun.colour[i], 1e-3f) << suns[0];
        EXPECT_NEAR(sun.ambient[i], kWallRunSun.ambient[i], 1e-3f) << suns[0];
        EXPECT_NEAR(sun.fog[i], kWallRunSun.fog[i], 1e-3f) << suns[0];
    }
    EXPECT_NEAR(sun.intensity, kWallRunSun.intensity, 1e-3f) << suns[0];
    EXPECT_NEAR(sun.density, kWallRunSun.density, 1e-5f) << suns[0];
    EXPECT_EQ(sun.inShade, kWallRunSun.inShade) << suns[0];

    // The editor half: the world is made and saved once into the player's worlds folder as the
    // committed text, and the main menu's Quit ends the game half a second after the tap, well
    // before the frame limit.
    const fs::path worlds = folder / "processors-1" / "Sandbox" / "Documents" / kGameRootFolderName / kWorldsFolderName;
    EXPECT_EQ(LinesWithPrefix(r.output, kWorldSelectCreatedMessage), std::vector<std::string>{kEditedWorldName}) << r.output;
    EXPECT_EQ(CountOf(r.output, "WorldEditor: saving the world " + std::string(kEditedWorldName) + " into the folder " + worlds.string()), 1u) << r.output;
    const std::string expectedWorld = PlayerFileBytes(fs::path(VEXEL_PLAYER_TEST_DATA_DIR) / "EditedWorld.xml");
    ASSERT_FALSE(expectedWorld.empty());
    EXPECT_EQ(PlayerFileBytes(worlds / (std::string(kEditedWorldName) + kWorldFileExtension)), expectedWorld) << r.output;
    EXPECT_EQ(CountOf(r.output, "applicationWillTerminate"), 1u) << r.output;
    const std::vector<std::string> presented = LinesWithPrefix(r.output, "player: ");
    int lastFrame = -1;
    for (const std::string& line : presented)
        std::sscanf(line.c_str(), "%d presented frames", &lastFrame);
    EXPECT_GE(lastFrame, quitFrame - 2 * kEditorFrameStep) << r.output;
    EXPECT_LE(lastFrame, quitFrame + 10) << r.output;

    // The save file keeps the run's score as main world 1's best.
    std::ifstream save(folder / "processors-1" / "Sandbox" / "Documents" / (std::string(kIosSaveFileName).substr(1)));
    std::stringstream text;
    text << save.rdbuf();
    std::smatch best;
    const std::string xml = text.str();
    ASSERT_TRUE(std::regex_search(xml, best, std::regex(std::string("<key>") + kSaveKeyBestScore[0] + "</key>\\s*<value[^>]*>(-?[0-9]+)</value>")))
        << xml;
    EXPECT_EQ(std::stoll(best[1].str()), score);

    // The main menu before the controller's first push, and the results after their count-up, match
    // their layouts (main world 1 has a leaderboard, so its button shows).
    std::vector<uint8_t> menu, clear, flight, results;
    ASSERT_TRUE(shot("1", kMenuShot, menu));
    ASSERT_TRUE(shot("1", run.runShot - 1, clear));
    ASSERT_TRUE(shot("1", run.runShot, flight));
    ASSERT_TRUE(shot("1", run.resultsShot, results));
    EXPECT_EQ(CountPixelsUnlikeTheFrame(MainMenuFrame(), menu, 2), 0u) << "pixels of the main menu unlike its layout";
    // The flight's last clear frame, then its last under the crash's flash (the sky's drift over one frame is below a level).
    const ExpectedFrame sceneBefore = GameRunWallFrame(uint32_t(MenuScreenWidth()), uint32_t(MenuScreenHeight()), kBeforeWallRunCamera);
    EXPECT_EQ(CountPixelsUnlikeTheFrame(sceneBefore, clear, 2), 0u) << "pixels of the frame before the crash unlike the scene";
    ExpectTheFlightReads(sceneBefore, kBeforeWallRunCamera, clear);
    EXPECT_EQ(CountPixelsUnlikeTheFrame(UnderCrashFlash(GameRunWallFrame(uint32_t(MenuScreenWidth()), uint32_t(MenuScreenHeight()))), flight, 2), 0u)
        << "pixels of the flight's last frame unlike the scene under the crash's first flash";
    // Their progress panel: a fresh record's level with none of its points banked, and its three first
    // goals, none done, each row showing its reward's pips.
    ResultsPanelPips pips;
    pips.levelPips = GameProgress::kLevelSteps[0].cost;
    for (int i = 0; i < 3; ++i)
        pips.rows.push_back({GameProgress::kGoals[i].reward, 0});
    EXPECT_EQ(CountPixelsUnlikeTheFrame(ResultsScreenFrame(uint32_t(MenuScreenWidth()), uint32_t(MenuScreenHeight()), true, &pips), results, 2), 0u)
        << "pixels of the results unlike their layout";

    // The run with four job workers drew the same frames. The results' line of the time to the next daily challenge
    // reads the date, which the virtual clock governs as well: it is the same in both runs, however they run.
    const ChildProcessResult four = fourWorkers.get();
    ASSERT_EQ(0, four.status) << four.output;
    // That run ends by its frame limit, so its exit report counts: the lit world behind the
    // results drew through the lit shader's forward base pass in the last frame counted, and it
    // names the shadow maps rendered: none at the shipped quality level.
    const std::vector<std::string> forwardBase = LinesWithPrefix(four.output, "player: objects drawn with a forward base pass in frame ");
    ASSERT_EQ(forwardBase.size(), 1u) << four.output;
    long statsFrame = 0;
    unsigned long long baseDraws = 0, shadowMaps = 0;
    ASSERT_EQ(std::sscanf(forwardBase[0].c_str(), "%ld: %llu", &statsFrame, &baseDraws), 2) << forwardBase[0];
    EXPECT_GT(baseDraws, 0u) << forwardBase[0];
    const std::vector<std::string> maps = LinesWithPrefix(four.output, "player: shadow maps rendered through frame ");
    ASSERT_EQ(maps.size(), 1u) << four.output;
    EXPECT_EQ(std::sscanf(maps[0].c_str(), "%ld: %llu", &statsFrame, &shadowMaps), 2) << maps[0];
    EXPECT_EQ(shadowMaps, 0u) << "the shipped quality level draws no shadow map";
    for (int frame : {kMenuShot, run.runShot - 1, run.runShot, run.resultsShot})
    {
        const std::string firstFile = PlayerFileBytes(shotPath("1", frame));
        ASSERT_FALSE(firstFile.empty()) << "frame " << frame;
        if (firstFile == PlayerFileBytes(shotPath("5", frame)))
            continue;
        // Where they differ, for the failure's message.
        std::vector<uint8_t> first, second;
        ASSERT_TRUE(shot("1", frame, first));
        ASSERT_TRUE(shot("5", frame, second));
        size_t differing = 0;
        int x0 = MenuScreenWidth(), y0 = MenuScreenHeight(), x1 = -1, y1 = -1;
        for (size_t i = 0; i < first.size() && i < second.size(); i += 4)
            if (std::memcmp(&first[i], &second[i], 4) != 0)
            {
                ++differing;
                const int x = int(i / 4) % MenuScreenWidth(), y = int(i / 4) / MenuScreenWidth();
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        ADD_FAILURE() << "frame " << frame << " differs with four job workers: " << differing << " pixels in " << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
    // The folder stays for a look when a check failed.
    if (!HasFailure())
        fs::remove_all(folder);
}
#endif
