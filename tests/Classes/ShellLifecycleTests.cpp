// The shell's whole life in a child process per scenario (the engine starts once per process):
// the host runs the shell's process entry with the real engine on the run loop's virtual clock.
#include <gtest/gtest.h>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ChildProcess.h"
#ifdef VEXEL_SHELL_HOST
#include <sys/wait.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <cstdlib>

namespace
{
    typedef ChildProcessResult HostResult;

    HostResult RunHost(const std::string& scenario, const std::string& bundle)
    {
        return RunChildProcess(std::string("'") + VEXEL_SHELL_HOST + "' " + scenario + " '" + bundle + "'");
    }

    size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    bool Contains(const std::string& text, const std::string& part) { return Count(text, part) > 0; }

    bool InOrder(const std::string& text, std::initializer_list<const char*> parts)
    {
        size_t at = 0;
        for (const char* part : parts)
        {
            at = text.find(part, at);
            if (at == std::string::npos)
                return false;
            at += std::strlen(part);
        }
        return true;
    }

    // A bundle folder of its own whose "Data" is the generated cube data (or what `setup` makes).
    class ShellLife : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/vexel-shell-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            m_Bundle = pattern;
        }
        void TearDown() override { std::filesystem::remove_all(m_Bundle); }
        void LinkCubeData() { std::filesystem::create_directory_symlink(VEXEL_PLAYER_CUBE_DATA_DIR, m_Bundle / "Data"); }

        std::filesystem::path m_Bundle;
    };

    const int kFrames = 10;  // the host's N
    // Showing the game runs one unpresented frame and one repaint before the display link starts.
    const int kStartSteps = 2;
    std::string Steps(int n) { return std::to_string(n + kStartSteps); }
}

TEST_F(ShellLife, ScriptedRunStartsInPhasesPausesInTheExtraFrameAndCleansUpOnce)
{
    LinkCubeData();
    const HostResult r = RunHost("run", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    // Initialised once, without graphics at launch and with graphics after the first activation;
    // the scene is not there at the activation and is there at the first step.
    EXPECT_EQ(1u, Count(r.output, "-> applicationDidFinishLaunching()")) << r.output;
    EXPECT_EQ(1u, Count(r.output, "OPENGL LOG: Creating OpenGL ES")) << r.output;
    EXPECT_EQ(1u, Count(r.output, "Initialize engine version")) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"-> applicationDidFinishLaunching()", "-> applicationDidBecomeActive()",
                                   "host: activation delivered, craft missing, steps 0", "OPENGL LOG: Creating OpenGL ES",
                                   "host: first step, craft loaded"}))
        << r.output;
    // 2N refreshes at a target of 30: N steps; then the extra frame delivers the pause.
    EXPECT_TRUE(Contains(r.output, "host: resign after " + Steps(kFrames) + " steps")) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"-> applicationWillResignActive()", ("message: OnApplicationFocus(0) step=" + Steps(10) + " inside=0").c_str(),
                                   ("message: OnApplicationPause(1) step=" + Steps(11) + " inside=1").c_str(), ("host: activate after " + Steps(11) + " steps").c_str(),
                                   ("message: OnApplicationFocus(1) step=" + Steps(11) + " inside=0").c_str(), ("message: OnApplicationPause(0) step=" + Steps(12) + " inside=1").c_str()}))
        << r.output;
    EXPECT_EQ(1u, Count(r.output, "OnApplicationPause(1)")) << r.output;
    EXPECT_EQ(1u, Count(r.output, "OnApplicationPause(0)")) << r.output;
    // N more steps after the return, then the quit: the step finishes, clean-up runs once although
    // the quit handler terminates the application, which cleans up again.
    EXPECT_TRUE(Contains(r.output, "host: quit after " + Steps(2 * kFrames + 1) + " steps")) << r.output;
    EXPECT_TRUE(InOrder(r.output, {("message: OnApplicationQuit(0) step=" + Steps(22)).c_str(), "host: player cleanup", "host: quit handler",
                                   "-> applicationWillTerminate()", ("host: exit 0 after " + Steps(22) + " steps").c_str()}))
        << r.output;
    EXPECT_EQ(1u, Count(r.output, "host: player cleanup")) << r.output;
    EXPECT_EQ(1u, Count(r.output, "OnApplicationQuit")) << r.output;
    // The main display renders into the main view: at the first step its surface has the main
    // screen's pixel size, and every step but the unpresented one that shows the game reaches the
    // layer's drawable.
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    const std::string pixels = std::to_string(int(screen.widthPoints * screen.scale)) + " x " + std::to_string(int(screen.heightPoints * screen.scale));
    EXPECT_TRUE(Contains(r.output, "host: first step, craft loaded\nhost: main surface " + pixels + ", target " + pixels + "\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: resign after " + Steps(kFrames) + " steps, " + std::to_string(kFrames + kStartSteps - 1) + " presents"))
        << r.output;
    EXPECT_TRUE(Contains(r.output, "host: exit 0 after " + Steps(22) + " steps, " + std::to_string(22 + kStartSteps - 1) + " presents")) << r.output;
}

TEST_F(ShellLife, SecondActivationBeforeTheStartStartsTheEngineOnce)
{
    LinkCubeData();
    const HostResult r = RunHost("activate-twice", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_EQ(2u, Count(r.output, "-> applicationDidBecomeActive()")) << r.output;
    EXPECT_EQ(1u, Count(r.output, "OPENGL LOG: Creating OpenGL ES")) << r.output;
    EXPECT_EQ(1u, Count(r.output, "host: first step")) << r.output;
}

TEST_F(ShellLife, GamePausedBeforeResignIsNotResumedButFocusStillChanges)
{
    LinkCubeData();
    const HostResult r = RunHost("game-paused", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    // The game's own pause sends its message at once; the shell adds no extra frame and no resume.
    EXPECT_TRUE(InOrder(r.output, {("host: game pause after " + Steps(10) + " steps").c_str(), ("message: OnApplicationPause(1) step=" + Steps(10) + " inside=0").c_str(),
                                   "-> applicationWillResignActive()", ("message: OnApplicationFocus(0) step=" + Steps(10)).c_str(),
                                   "-> applicationDidBecomeActive()", ("message: OnApplicationFocus(1) step=" + Steps(10)).c_str(),
                                   "-> applicationWillTerminate()", ("host: exit 0 after " + Steps(10) + " steps").c_str()}))
        << r.output;
    EXPECT_EQ(1u, Count(r.output, "OnApplicationPause")) << r.output;
    EXPECT_EQ(1u, Count(r.output, "host: player cleanup")) << r.output;
}

// Application.runInBackground from a script: switching it on resumes the player the game had
// paused, and frames run again; the shell's resign still pauses the player (the background
// behaviour decides that), and switching it on again then changes nothing; switching it off once
// active never pauses, and frames go on.
TEST_F(ShellLife, RunInBackgroundOnResumesAPausedPlayerAndOffNeverPauses)
{
    LinkCubeData();
    const HostResult r = RunHost("run-in-background", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(InOrder(r.output, {("host: game pause after " + Steps(10) + " steps").c_str(), "message: OnApplicationPause(1)",
                                   ("host: script after " + Steps(10) + " steps").c_str(), "host: run in background on: pause state 0, pause events 2\n",
                                   "host: resign after ", "-> applicationWillResignActive()", "message: OnApplicationPause(1)",
                                   "host: script after ", "host: run in background on: pause state 2, pause events 3\n",
                                   "-> applicationDidBecomeActive()", "message: OnApplicationPause(0)", "host: script after ",
                                   "host: run in background off: pause state 0, pause events 4\n", "host: quit after "}))
        << r.output;
    // Steps at each script call and at the quit: the player ran between the first two calls and
    // after the last one, and stood still while the shell's pause held.
    std::vector<int> steps;
    for (size_t at = r.output.find("host: script after "); at != std::string::npos; at = r.output.find("host: script after ", at + 1))
        steps.push_back(std::atoi(r.output.c_str() + at + std::strlen("host: script after ")));
    const size_t quit = r.output.find("host: quit after ");
    ASSERT_EQ(steps.size(), 3u) << r.output;
    ASSERT_NE(quit, std::string::npos) << r.output;
    const int quitSteps = std::atoi(r.output.c_str() + quit + std::strlen("host: quit after "));
    EXPECT_GT(steps[1], steps[0] + 1) << r.output;
    EXPECT_GT(quitSteps, steps[2] + 1) << r.output;
    EXPECT_EQ(2u, Count(r.output, "OnApplicationPause(1)")) << r.output;
    EXPECT_EQ(1u, Count(r.output, "OnApplicationPause(0)")) << r.output;
}

TEST_F(ShellLife, TerminationBeforeTheStartCleansUpTheEngineWithoutGraphics)
{
    LinkCubeData();
    const HostResult r = RunHost("terminate-early", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"-> applicationDidFinishLaunching()", "-> applicationWillTerminate()", "host: exit 0 after 0 steps"}))
        << r.output;
    EXPECT_FALSE(Contains(r.output, "OPENGL LOG: Creating")) << r.output;
}

TEST_F(ShellLife, ScriptQuitWithoutHandlerEndsTheProcessWithStatusZero)
{
    LinkCubeData();
    const HostResult r = RunHost("quit-no-handler", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_EQ(1u, Count(r.output, "host: player cleanup")) << r.output;
    // The process ends inside the quit: the application main never returns.
    EXPECT_FALSE(Contains(r.output, "host: exit")) << r.output;
    EXPECT_FALSE(Contains(r.output, "-> applicationWillTerminate()")) << r.output;
}

TEST_F(ShellLife, WithoutMetalOrOpenGLES3TheShellChoosesOpenGLES2AndPresentsWithIt)
{
    LinkCubeData();
    const HostResult r = RunHost("gles2", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(Contains(r.output, "OPENGL LOG: Creating OpenGL ES 2.")) << r.output;
    EXPECT_FALSE(Contains(r.output, "OPENGL LOG: Creating OpenGL ES 3.")) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: quit after " + Steps(kFrames) + " steps, " + std::to_string(kFrames + kStartSteps - 1) + " presents"))
        << r.output;
    EXPECT_TRUE(Contains(r.output, "host: exit 0 after ")) << r.output;
}

// A device that offers Metal renders with the Metal device over the stand-in: every presented frame
// takes one drawable from the main display's Metal layer and presents it once, and the stand-in
// sees no misuse. At a requested resolution other than the screen's, the final blit copies the
// target onto each presented drawable.
TEST_F(ShellLife, WithMetalOfferedThePlayerPresentsEachFramesDrawableOnce)
{
    LinkCubeData();
    struct Case
    {
        const char* scenario;
        int steps;   // the resolution change runs one frame more, unpresented
        int blits;
    };
    const Case cases[] = {{"metal", kFrames, 0}, {"metal-scaled", kFrames + 1, kFrames + kStartSteps - 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scenario);
        const HostResult r = RunHost(c.scenario, m_Bundle.string());
        EXPECT_EQ(0, r.status) << r.output;
        EXPECT_TRUE(Contains(r.output, "Initializing Metal device caps: Vexel Stand-in GPU")) << r.output;
        EXPECT_FALSE(Contains(r.output, "OPENGL LOG: Creating")) << r.output;
        const int presented = kFrames + kStartSteps - 1;
        EXPECT_TRUE(Contains(r.output, "host: quit after " + Steps(c.steps) + " steps, " + std::to_string(presented) + " presents"))
            << r.output;
        // Every frame took a drawable; the unpresented ones (the first, a re-creation's) presented nothing.
        EXPECT_TRUE(Contains(r.output, "host: metal layer handed out " + Steps(c.steps) + " drawables, presented " +
                                           std::to_string(presented) + ", final blits " + std::to_string(c.blits)))
            << r.output;
        EXPECT_FALSE(Contains(r.output, "host: metal validation")) << r.output;
        EXPECT_FALSE(Contains(r.output, "apiMetal")) << r.output;
        EXPECT_FALSE(Contains(r.output, "Metal: ")) << r.output;
    }
}

// Each failing start prints its fixed text and ends the process with status 1.
TEST_F(ShellLife, StartFailuresPrintTheirTextAndEndWithStatusOne)
{
    struct Case
    {
        const char* scenario;
        const char* data;  // "player": the generated data; "managed-only": only its Managed folder; "": none
        const char* text;
    };
    const Case cases[] = {
        {"run", "", "   Kavrel intialization failed\n"},
        {"run", "managed-only", "   engine intialization failed\n"},
        {"no-gfx", "player", "   gfx device intialization failed\n"},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove_all(m_Bundle / "Data");
        if (std::string(c.data) == "player")
            LinkCubeData();
        else if (std::string(c.data) == "managed-only")
        {
            std::filesystem::create_directory(m_Bundle / "Data");
            std::filesystem::create_directory_symlink(std::filesystem::path(VEXEL_PLAYER_CUBE_DATA_DIR) / "Managed", m_Bundle / "Data" / "Managed");
        }
        const HostResult r = RunHost(c.scenario, m_Bundle.string());
        EXPECT_EQ(1, r.status) << c.text << r.output;
        EXPECT_TRUE(Contains(r.output, c.text)) << c.text << r.output;
        EXPECT_FALSE(Contains(r.output, "host: first step")) << c.text << r.output;
    }
}
// The generated player settings allow every orientation with auto-rotation: the root controller
// answers all four after the real start-up, and an engine request for a fixed orientation turns
// the interface and the view's content.
TEST_F(ShellLife, StartUpAllowsThePlayerSettingsOrientationsAndAFixedRequestTurnsTheView)
{
    LinkCubeData();
    const HostResult r = RunHost("rotate", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: started: root orientations 30, content orientation 1\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: rotated: root orientations 8, content orientation 3\n")) << r.output;
    // The turn flushes the device once; the frames before it flushed nothing.
    EXPECT_TRUE(Contains(r.output, "host: flushes before the turn 0\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: flushes since the request 1\n")) << r.output;
    // The launch started the device's orientation notifications; the first scene's load began the
    // device statistics; the start left none of the loop's device and shell steps empty.
    EXPECT_TRUE(Contains(r.output, "host: device statistics timing, orientation notifications on\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: empty loop steps: none\n")) << r.output;
}

// Pausing saves the preferences to disk; a resolution requested in the background re-creates the
// main display's surface as the application enters the foreground, before any frame runs.
TEST_F(ShellLife, PauseSavesThePreferencesAndTheForegroundRecreatesTheSurface)
{
    LinkCubeData();
    const HostResult r = RunHost("background", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"host: store on disk lacks the preference before the pause\n", "-> applicationWillResignActive()",
                                   "-> applicationDidEnterBackground()", "host: store on disk holds the preference after the pause\n"}))
        << r.output;
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    const int width = int(screen.widthPoints * screen.scale), height = int(screen.heightPoints * screen.scale);
    const std::string system = "main surface " + std::to_string(width) + " x " + std::to_string(height);
    EXPECT_TRUE(InOrder(r.output, {("host: in the background: " + system + ", target " + std::to_string(width) + " x " + std::to_string(height)).c_str(),
                                   "-> applicationWillEnterForeground()",
                                   ("host: in the foreground: " + system + ", target " + std::to_string(width / 2) + " x " +
                                    std::to_string(height / 2) + "\n")
                                       .c_str(),
                                   "-> applicationDidBecomeActive()"}))
        << r.output;
}

// A native plugin's render delegate hears of the main display's surface once rendering is set
// up, of each re-creation before and after it, of every resolved frame, and of the lifecycle
// operations it answers from then on.
TEST_F(ShellLife, RenderPluginDelegateHearsTheMainDisplayAndTheLifecycle)
{
    LinkCubeData();
    const HostResult r = RunHost("plugin", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    const size_t at = r.output.find("host: plugin: ");
    ASSERT_NE(at, std::string::npos) << r.output;
    int inited = 0, before = 0, after = 0, resolved = 0, resigned = 0, activated = 0;
    unsigned long long presents = 0;
    char surface[32] = {};
    ASSERT_EQ(std::sscanf(r.output.c_str() + at,
                          "host: plugin: inited %d with the %31[a-z] surface, recreations %d before and %d after, frames resolved %d of %llu "
                          "presents, resigned %d, activated %d",
                          &inited, surface, &before, &after, &resolved, &presents, &resigned, &activated),
              8)
        << r.output;
    EXPECT_EQ(inited, 1);
    EXPECT_STREQ(surface, "main");
    EXPECT_GE(before, 1);
    EXPECT_EQ(before, after);
    EXPECT_GT(presents, 0u);
    EXPECT_EQ((unsigned long long)resolved, presents);
    // Registered at the graphics start, after the first activation: it hears the one resign and
    // the activation that follows.
    EXPECT_EQ(resigned, 1);
    EXPECT_EQ(activated, 1);
}

// An external screen connected before launch joins the display list; once a camera targets it
// both displays render every step, and the device is advanced once a step.
TEST_F(ShellLife, ExternalDisplayRendersEveryStepBesideTheMainOne)
{
    LinkCubeData();
    const HostResult r = RunHost("external", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    // A camera targeting the second display prepares it through the engine's display query.
    EXPECT_TRUE(Contains(r.output, "host: second display camera 1920 x 1080, display active 1\n")) << r.output;
    const std::string steps = Steps(kFrames);
    // The frame index starts at 0 and has been handed on once per finished step.
    EXPECT_TRUE(Contains(r.output, "host: at quit: displays 2, rendered " + steps + " and " + steps + ", device frame " + std::to_string(kFrames + kStartSteps - 1) + "\n"))
        << r.output;
    // The start hands the display list over: scripts see both displays, the main one first, and
    // hear of the list once, in the first step.
    EXPECT_TRUE(Contains(r.output, "host: started: script displays 2: main external, main first\n")) << r.output;
    EXPECT_EQ(1u, Count(r.output, "host: displays updated at step")) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: displays updated at step 1\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: at quit: script displays 2: main external, main first\n")) << r.output;
}

// A screen connected while running joins the scripts' display list at once, and scripts hear of
// it in the next step; a disconnected one leaves it.
TEST_F(ShellLife, ScriptsSeeTheDisplayListChangeAndHearOfItInTheNextStep)
{
    LinkCubeData();
    const HostResult r = RunHost("display-change", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"host: connect after 12 steps", "host: displays updated at step 13\n",
                                   "host: updated: script displays 3: main external second, main first\n", "host: disconnect after 14 steps",
                                   "host: displays updated at step 15\n", "host: updated: script displays 2: main external, main first\n"}))
        << r.output;
    // The unrendered screen never drew; the others did every step.
    EXPECT_TRUE(Contains(r.output, "host: at quit: displays 2, rendered 16 and 16, device frame 15\n")) << r.output;
}

// A script's on-screen keyboard: configured by the call and up only from the next step's repaint;
// typed text and Done reach the script; a scene load hides a keyboard opened again.
TEST_F(ShellLife, ScriptKeyboardOpensAtTheNextRepaintAndASceneLoadHidesIt)
{
    LinkCubeData();
    const HostResult r = RunHost("keyboard", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(InOrder(r.output, {
                                      "host: keyboard opened: active 0, done 0, canceled 0, text \"pilot\", field idle\n",
                                      "host: keyboard next step: active 1, done 0, canceled 0, text \"pilot\", field editing\n",
                                      "host: keyboard typed: active 1, done 0, canceled 0, text \"pilot one\", field editing\n",
                                      "host: keyboard after Done: active 0, done 1, canceled 0, text \"pilot one\", field idle\n",
                                      "host: keyboard opened: active 0, done 0, canceled 0, text \"again\", field idle\n",
                                      "host: keyboard next step: active 1, done 0, canceled 0, text \"again\", field editing\n",
                                      "host: keyboard before the load: active 1, done 0",
                                      "host: keyboard after the load: active 0, done 1, canceled 0, text \"again\", field idle\n",
                                  }))
        << r.output;
}
// A local notification scheduled for five seconds later arrives then on the virtual clock, is
// posted by the application controller and kept by the engine, after those of the launch options.
TEST_F(ShellLife, LocalNotificationArrivesAtItsFireDateAndTheEngineKeepsIt)
{
    LinkCubeData();
    const HostResult r = RunHost("notify", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_EQ(1u, Count(r.output, "host: local notification 5.000 s after scheduling\n")) << r.output;
    // The launch options' notifications come first; the remote ones and the token are kept too.
    EXPECT_TRUE(Contains(r.output, "host: engine holds 2 local notifications, first \"launch alarm\", last \"craft ready\"\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: engine holds 2 remote notifications, first \"launch relay\", last \"relay open\", token of 2 bytes\n"))
        << r.output;
}

// The shell's start mounts the asset catalog: a data asset of the bundle reads as a "res:" file
// through the engine's file system.
TEST_F(ShellLife, DataAssetsReadAsResFilesAfterTheStart)
{
    LinkCubeData();
    std::filesystem::create_directory(m_Bundle / "DataAssets");
    std::ofstream(m_Bundle / "DataAssets" / "greeting") << "hello from the catalog";
    const HostResult r = RunHost("res", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: res:greeting read \"hello from the catalog\", res:missing absent\n")) << r.output;
    // The start installs the loop's Game Center step too.
    EXPECT_TRUE(Contains(r.output, "host: game center step installed\n")) << r.output;
}

// The cube data's built-in font draws from the DejaVu Sans file it embeds, and the start hands
// the text module the installed fonts of the platform layer (fontconfig here).
TEST_F(ShellLife, TheBuiltinFontMakesGlyphsAndInstalledFontsAreFound)
{
    LinkCubeData();
    const HostResult r = RunHost("fonts", m_Bundle.string());
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: built-in font Arial dynamic, first name DejaVu Sans, glyphs made 4\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "host: installed face DejaVu Sans Bold\n")) << r.output;
}
#endif
