// vexel-player as the game's test rig, on the "input-probe" data: an input script's touches,
// controller and keys reach the script API at the frames the script names; the virtual clock makes
// time a function of the frame number, whatever the machine's load, so two runs print and draw the
// same; -screenshot-at writes exactly the frames it names; a bad script stops the run before the
// engine starts. The script on the data logs Time.frameCount: the shell presents frame n in the
// step of Time.frameCount n + 1 (its first step shows the game without presenting it).
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <atomic>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "Tools/ContentBuilder/InputProbeContent.h"
#include "Tools/VexelPlayer/InputProbe.h"
#include "tests/Player/Tests/CubeSceneFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    // One line of the probe, by presented frame.
    struct ProbeFrame
    {
        float realtime = 0.0f;
        int pressureSupported = -1;
        std::string touches;    // "<count>[ [<finger> <phase> (<x>, <y>) taps <n> pressure <p>/<max>]...]"
        std::string joysticks;  // "<count>[ [\"<name>\"]...]"
        std::set<int> keys;
        std::map<std::string, float> axes;
    };

    // The probe's lines by presented frame (Time.frameCount - 1); a frame logged twice fails.
    std::map<int, ProbeFrame> ProbeFrames(const std::string& output)
    {
        std::map<int, ProbeFrame> frames;
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line))
        {
            if (line.rfind(kInputProbeLogPrefix, 0) != 0)
                continue;
            int frameCount = 0;
            ProbeFrame frame;
            char rest[2048] = {};
            if (std::sscanf(line.c_str() + std::strlen(kInputProbeLogPrefix), "frameCount %d realtime %f pressureSupported %d touches %2047[^\n]",
                            &frameCount, &frame.realtime, &frame.pressureSupported, rest) != 4)
            {
                ADD_FAILURE() << "unreadable probe line: " << line;
                continue;
            }
            const std::string text = rest;
            const size_t joysticks = text.find(" joysticks "), keys = text.find(" keys"), axes = text.find(" axes");
            if (joysticks == std::string::npos || keys == std::string::npos || axes == std::string::npos)
            {
                ADD_FAILURE() << "unreadable probe line: " << line;
                continue;
            }
            frame.touches = text.substr(0, joysticks);
            frame.joysticks = text.substr(joysticks + 11, keys - joysticks - 11);
            std::istringstream codes(text.substr(keys + 5, axes - keys - 5));
            for (int code = 0; codes >> code;)
                frame.keys.insert(code);
            // [\"<name>\" <value>]...
            for (size_t at = text.find("[\"", axes); at != std::string::npos; at = text.find("[\"", at + 1))
            {
                const size_t quote = text.find('"', at + 2);
                float value = 0.0f;
                if (quote == std::string::npos || std::sscanf(text.c_str() + quote + 1, " %f]", &value) != 1)
                {
                    ADD_FAILURE() << "unreadable probe axes: " << line;
                    break;
                }
                frame.axes[text.substr(at + 2, quote - at - 2)] = value;
            }
            EXPECT_TRUE(frames.emplace(frameCount - 1, frame).second) << "frame logged twice: " << line;
        }
        return frames;
    }

    fs::path WriteFile(const fs::path& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::string ProbeArguments(const fs::path& input)
    {
        return "-virtual-clock 30 -input '" + input.string() + "' -datafolder '" + FixtureFolder("input-probe") + "'";
    }

    std::string Bytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The README's example script.
    const char kExampleScript[] =
        "# One finger: down at (100, 200) points of the main view, a move, up.\n"
        "2 touch 0 began 100 200\n"
        "3 touch 0 moved 120 230\n"
        "4 touch 0 ended\n"
        "# A controller from frame 5 to 19, its A button held on frames 7 and 8.\n"
        "5 controller 1 connect extended wireless Vexel Pad\n"
        "7 controller 1 button buttonA 1\n"
        "9 controller 1 button buttonA 0\n"
        "# Escape held on frames 10 to 12, \"b\" on 11 and 12; the controller goes on frame 20.\n"
        "10 key 27 down\n"
        "11 key 98 down\n"
        "13 key 27 up\n"
        "13 key 98 up\n"
        "# The left thumbstick: full right and down, then inside and outside the dead zone, then home.\n"
        "14 controller 1 stick leftThumbstick 1 -1\n"
        "16 controller 1 stick leftThumbstick 0.1 0.5\n"
        "18 controller 1 stick leftThumbstick 0 0\n"
        "20 controller 1 disconnect\n";
}

TEST(PlayerInputRig, ReplaysTouchesKeysAndControllers)
{
    const fs::path folder = PlayerTestFolder("vexel_player_input_rig");
    const fs::path input = WriteFile(folder / "input.txt", kExampleScript);
    const ChildProcessResult r = RunPlayer(folder, "-frames 40 " + ProbeArguments(input));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "Exception")) << r.output;
    const std::map<int, ProbeFrame> frames = ProbeFrames(r.output);
    // Every step logs once: the unpresented frame 0, then the 40 presented frames.
    ASSERT_EQ(41u, frames.size()) << r.output;
    ASSERT_EQ(0, frames.begin()->first);

    // Points of the main view to screen pixels, y up, as the view's scale gives them; the pressure
    // the device profile's screen reports (1 of 1 where it is not read).
    const DeviceProfile profile = GetDefaultDeviceProfile();
    const DeviceScreen screen = profile.screens.at(0);
    const bool senses = profile.forceTouchCapability == 2;
    auto touch = [&](const char* phase, float x, float y) {
        char text[160];
        std::snprintf(text, sizeof(text), "1 [0 %s (%g, %g) taps 1 pressure %g/%g]", phase, double(x * screen.scale),
                      double((screen.heightPoints - y) * screen.scale), senses ? double(profile.touchForce) : 1.0,
                      senses ? double(profile.maximumTouchForce) : 1.0);
        return std::string(text);
    };
    const std::string controller = "1 [\"[extended,wireless] joystick 1 by Vexel Pad\"]";
    const int mouse = StringToKey("mouse 0"), anyA = StringToKey("joystick button 14"), firstA = StringToKey("joystick 1 button 14");
    ASSERT_EQ(27, StringToKey("escape"));
    ASSERT_EQ((std::vector<int>{27, mouse, anyA, firstA}), std::vector<int>(std::begin(kInputProbeWatchedKeys), std::end(kInputProbeWatchedKeys)));
    // The default axes' joystick rows: the dead zone 0.19 rescales what lies outside it, and
    // "Vertical" inverts the engine's axis 1, which the shell gives as minus the stick's y.
    const float outside = (0.5f - 0.19f) / (1.0f - 0.19f);
    for (const auto& [frame, seen] : frames)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(senses ? 1 : 0, seen.pressureSupported);
        if (frame == 2)
            EXPECT_EQ(touch("began", 100, 200), seen.touches);
        else if (frame == 3 || frame == 4)
            EXPECT_EQ(touch(frame == 3 ? "moved" : "ended", 120, 230), seen.touches);
        else
            EXPECT_EQ("0", seen.touches);
        // Named from the frame the controller connects, until it disconnects.
        EXPECT_EQ(frame >= 5 && frame < 20 ? controller : "0", seen.joysticks);
        // Of the watched keys: the touch holds the first mouse button; A is joystick button 14,
        // for its controller and for any; Escape is held on frames 10 to 12 only. "b", held on
        // frames 11 and 12, is not watched.
        std::set<int> held;
        if (frame == 2 || frame == 3)
            held.insert(mouse);
        if (frame == 7 || frame == 8)
            held.insert({anyA, firstA});
        if (frame >= 10 && frame <= 12)
            held.insert(27);
        EXPECT_EQ(held, seen.keys);
        const float horizontal = frame == 14 || frame == 15 ? 1.0f : 0.0f;
        const float vertical = frame == 14 || frame == 15 ? -1.0f : frame == 16 || frame == 17 ? outside : 0.0f;
        EXPECT_EQ((std::map<std::string, float>{{"Horizontal", horizontal}, {"Vertical", vertical}}), seen.axes);
    }
    fs::remove_all(folder);
}

// Under -virtual-clock 30 frame n reads n / 30 s to the float, with every core of the machine kept
// busy: the unpresented frame 0 reads 0, and frame 30 one second after it. A second run on the idle
// machine prints the same output and writes the same frames, byte for byte.
TEST(PlayerInputRig, TheVirtualClockMakesTimeAFunctionOfTheFrameAndTwoRunsTheSame)
{
    const fs::path folder = PlayerTestFolder("vexel_player_virtual_clock");
    const fs::path input = WriteFile(folder / "input.txt", kExampleScript);
    const std::string arguments = "-frames 40 -screenshot '" + (folder / "shot.png").string() + "' -screenshot-at 3,17 " + ProbeArguments(input);

    ChildProcessResult loaded;
    {
        std::atomic<bool> stop{false};
        std::vector<std::thread> busy;
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
            busy.emplace_back([&stop] {
                volatile uint64_t spin = 0;
                while (!stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
        loaded = RunPlayer(folder, arguments);
        stop.store(true);
        for (std::thread& thread : busy)
            thread.join();
    }
    ASSERT_EQ(0, loaded.status) << loaded.output;
    const std::string loadedShots[2] = {Bytes(folder / "shot-00003.png"), Bytes(folder / "shot-00017.png")};
    ASSERT_FALSE(loadedShots[0].empty());
    ASSERT_NE(loadedShots[0], loadedShots[1]) << "the frames show their own times";

    const std::map<int, ProbeFrame> frames = ProbeFrames(loaded.output);
    ASSERT_EQ(41u, frames.size()) << loaded.output;
    EXPECT_EQ(0.0f, frames.at(0).realtime);
    for (int frame = 1; frame <= 40; ++frame)
    {
        const float expected = float(frame) / 30.0f;
        EXPECT_LE(std::fabs(frames.at(frame).realtime - expected), std::nextafter(expected, 2.0f * expected) - expected) << "frame " << frame;
    }
    EXPECT_LE(std::fabs(frames.at(30).realtime - frames.at(0).realtime - 1.0f), std::nextafter(1.0f, 2.0f) - 1.0f);

    const ChildProcessResult idle = RunPlayer(folder, arguments);
    ASSERT_EQ(0, idle.status) << idle.output;
    EXPECT_EQ(loaded.output, idle.output);
    EXPECT_EQ(loadedShots[0], Bytes(folder / "shot-00003.png"));
    EXPECT_EQ(loadedShots[1], Bytes(folder / "shot-00017.png"));
    fs::remove_all(folder);
}

// -screenshot-at 3,17 writes those two frames and nothing else, each the frame -screenshot-every
// writes for that number and the frame computed from the scene with the background the script set
// for that frame's time.
TEST(PlayerInputRig, ScreenshotAtWritesExactlyTheNamedFramesAsScreenshotEveryDoes)
{
    const fs::path folder = PlayerTestFolder("vexel_player_screenshot_at");
    const fs::path input = WriteFile(folder / "input.txt", "");
    fs::create_directories(folder / "at");
    fs::create_directories(folder / "every");
    const ChildProcessResult at = RunPlayer(folder, "-frames 17 -screenshot '" + (folder / "at" / "shot.png").string() + "' -screenshot-at 17,3 " + ProbeArguments(input));
    ASSERT_EQ(0, at.status) << at.output;
    std::set<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "at"))
        written.insert(entry.path().filename().string());
    EXPECT_EQ((std::set<std::string>{"shot-00003.png", "shot-00017.png"}), written);

    const ChildProcessResult every = RunPlayer(folder, "-frames 17 -screenshot '" + (folder / "every" / "shot.png").string() + "' -screenshot-every 1 " + ProbeArguments(input));
    ASSERT_EQ(0, every.status) << every.output;
    const std::map<int, ProbeFrame> frames = ProbeFrames(at.output);
    for (int frame : {3, 17})
    {
        char name[32];
        std::snprintf(name, sizeof(name), "shot-%05d.png", frame);
        SCOPED_TRACE(name);
        EXPECT_EQ(Bytes(folder / "every" / name), Bytes(folder / "at" / name));
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(ReadRGBAPNG((folder / "at" / name).string(), width, height, rgba));
        CubeScene::CameraState camera;
        camera.background = InputProbeBackgroundAt(frames.at(frame).realtime);
        EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(ComputeCubeSceneFrame(width, height, camera), rgba));
    }
    fs::remove_all(folder);
}

// A bad script, an input file that cannot be read or a bad clock stops the run at once with the
// file and line (or the switch) and the usage line: the engine does not start and nothing is
// written, neither the sandbox nor the screenshot's folder.
TEST(PlayerInputRig, BadInputStopsTheRunNamingTheFileAndLineAndWritesNothing)
{
    const fs::path folder = PlayerTestFolder("vexel_player_bad_input");
    struct Case
    {
        const char* name;
        const char* script;  // null: no file of that name
        const char* arguments;
        const char* error;  // after "vexel-player: " and the input file's path
    };
    const Case cases[] = {
        {"missing-field", "2 touch 0 began 100\n", "", ":1: a touch begins with its position in points"},
        {"unknown-event", "2 touch 0 began 1 2\n# then\n3 touch 0 wiggled\n", "", ":3: unknown touch event \"wiggled\""},
        {"unknown-element", "2 stylus 0 down\n", "", ":1: unknown element \"stylus\""},
        {"backwards", "5 key 27 down\n4 key 27 up\n", "", ":2: frame 4 comes after frame 5"},
        {"never-began", "2 touch 3 ended\n", "", ":1: touch 3 has not begun"},
        {"unreadable", nullptr, "", ": cannot be read"},
        {"a-folder", "", "", ": is not a regular file"},
        {"clock-zero", "2 key 27 down\n", "-virtual-clock 0", nullptr},
        {"control-bytes", "2 touch 0 began 1 2\n3 touch 0 \x1b[2Jmoved 1 2\n", "", ":2: unknown touch event \"\\x1B[2Jmoved\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.name;
        if (c.script != nullptr && std::string(c.name) == "a-folder")
            fs::create_directories(file);
        else if (c.script != nullptr)
            WriteFile(file, c.script);
        const fs::path shots = folder / "shots";
        const ChildProcessResult r = RunPlayer(folder, "-frames 5 -input '" + file.string() + "' -screenshot '" + (shots / "shot.png").string() +
                                                           "' -datafolder '" + FixtureFolder("input-probe") + "' " + c.arguments,
                                               "timeout -s KILL 60");
        EXPECT_EQ(2, r.status) << r.output;
        const std::string error = c.error != nullptr ? "vexel-player: " + file.string() + c.error
                                                     : std::string("vexel-player: -virtual-clock needs frames per second from 1 to 1000, not \"0\"\n");
        EXPECT_EQ(1u, CountOf(r.output, error)) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, "\nusage: vexel-player [-frames N] ")) << r.output;
        EXPECT_EQ(0u, CountOf(r.output, "applicationDidFinishLaunching")) << r.output;
        EXPECT_EQ(std::string::npos, r.output.find('\x1b')) << r.output;
        EXPECT_FALSE(fs::exists(folder / "Sandbox"));
        EXPECT_FALSE(fs::exists(shots));
    }
    fs::remove_all(folder);
}

// -input, -gamecenter and -device-profile read the file of every occurrence, so a bad one is refused wherever it
// stands, and the last occurrence's script is the one replayed.
TEST(PlayerInputRig, EveryOccurrenceOfAFileSwitchIsReadAndTheLastCounts)
{
    const fs::path folder = PlayerTestFolder("vexel_player_file_switches");
    const std::string touchScript = WriteFile(folder / "touch.txt", "2 touch 0 began 100 200\n").string();
    const std::string keyScript = WriteFile(folder / "key.txt", "2 key 27 down\n").string();
    const std::string badScript = WriteFile(folder / "bad.txt", "2 key 27 pressed\n").string();
    const std::string missing = (folder / "missing.txt").string();
    const std::string goodService = WriteFile(folder / "service.txt", "player G:7 Seven\n").string();
    const std::string badService = WriteFile(folder / "bad-service.txt", "player G:7 Seven\nfriend G:8\n").string();
    const std::string goodProfile = WriteFile(folder / "profile.txt", "npotTextureSupport = 1\n").string();
    const std::string badProfile = WriteFile(folder / "bad-profile.txt", "model = iPod5,1\nnpotTextureSupport = 3\n").string();
    struct Case
    {
        std::string arguments;
        std::string error;
    };
    const Case cases[] = {
        {"-input '" + badScript + "' -input '" + keyScript + "'", badScript + ":1: a key takes its code"},
        {"-input '" + keyScript + "' -input '" + badScript + "'", badScript + ":1: a key takes its code"},
        {"-input '" + missing + "' -input '" + keyScript + "'", missing + ": cannot be read"},
        {"-gamecenter '" + badService + "' -gamecenter '" + goodService + "'", badService + ":2: unknown entry \"friend\""},
        {"-gamecenter '" + missing + "' -gamecenter '" + goodService + "'", missing + ": cannot be read"},
        {"-device-profile '" + badProfile + "' -device-profile '" + goodProfile + "'",
         badProfile + ": device profile line 2: bad entry \"npotTextureSupport = 3\""},
        {"-device-profile '" + goodProfile + "' -device-profile '" + missing + "'", missing + ": cannot be read"},
        {"-device-profile '" + folder.string() + "'", folder.string() + ": is not a regular file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const ChildProcessResult r = RunPlayer(folder, "-frames 3 " + c.arguments + " -datafolder '" + FixtureFolder("input-probe") + "'",
                                               "timeout -s KILL 60");
        EXPECT_EQ(2, r.status) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, "vexel-player: " + c.error)) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, "\nusage: vexel-player [-frames N] ")) << r.output;
        EXPECT_FALSE(fs::exists(folder / "Sandbox"));
    }
    const ChildProcessResult r = RunPlayer(folder, "-frames 3 -virtual-clock 30 -input '" + touchScript + "' -input '" + keyScript +
                                                       "' -datafolder '" + FixtureFolder("input-probe") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    const std::map<int, ProbeFrame> frames = ProbeFrames(r.output);
    ASSERT_EQ(1u, frames.count(2)) << r.output;
    EXPECT_EQ("0", frames.at(2).touches);
    EXPECT_EQ(std::set<int>{27}, frames.at(2).keys);
    fs::remove_all(folder);
}
#endif
