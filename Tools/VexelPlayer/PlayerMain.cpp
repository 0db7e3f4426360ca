// vexel-player: the player as it runs on the device. The shell's process entry over the platform
// stand-ins with the real clock: the shell chooses the rendering API (Metal, then OpenGL ES 3,
// then 2), the engine starts on a data folder, and the display link drives the player loop until
// a script quits or the given number of frames has been presented. Options, in the engine's
// command-line form (a switch's value is the argument after it); when a switch is given more than
// once its last occurrence counts, so switches given after a wrapper's defaults win, but every
// argument must be a known switch or its valid value (PlayerOptions.h), or the run ends at once
// with the usage line and status 2:
//   -frames N              present N frames, then quit (default: run until a script quits)
//   -datafolder <path>     the player data (default: the build's generated PlayerData)
//   -sandbox <path>        the app's sandbox, kept between runs (default: vexel-player/Sandbox
//                          under $XDG_DATA_HOME or ~/.local/share)
//   -screenshot <file.png> write the last presented frame there as a PNG (replaced whole; a frame
//                          that cannot be written ends the run with status 1); the file must be
//                          a regular file or not exist yet
//   -screenshot-every N    write every Nth presented frame instead, as <file>-<frame>.png
//   -screenshot-at N,...   write the presented frames named, as <file>-<frame>.png
//   -batchmode             a non-interactive run (the engine reads it)
//   -gamecenter <file>     the Game Center service the GameKit stand-in answers for: the account,
//                          its sign-in, the game's achievements and leaderboards (GameCenterService.h)
//   -cloud <file>          the iCloud account the document bridge stand-in answers for: available
//                          or not, the delay in frames, failing operations, documents already
//                          there (CloudService.h)
//   -device-profile <file> the device the player stands in for, read over the default profile
//                          (Platform/Darwin/DeviceProfile.h); a file that does not load ends the
//                          run at once; -processors and the run's own folders still win
//   -processors N          the device's processor count, 1 to 1024
//   -virtual-clock <fps>   the device clock is virtual: each frame the engine renders (each display
//                          refresh presents one) is exactly 1/fps s of it, so frame n reads n/fps
//                          whatever the machine's speed or load; the date scripts read
//                          (DateTime.Now and UtcNow) starts at 2025-06-01 10:00:00 UTC and moves
//                          with it, so a run's daily challenge and its countdown repeat too
//   -input <file>          replay a frame-stamped script of touches, controllers and keys
//                          (InputScript.h)
// and the engine's own switches, which it reads itself. Statistics go to standard output at exit;
// lines begin with "player:". The application bundle is a temporary folder of this run; bundles of
// runs that were killed, and the temporary files of screenshots they were writing, are removed at
// the next start.
#include <time.h>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include "Classes/ProcessEntry.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/VexelAppController.h"
#include "Platform/CoreText/CoreTextStandIn.h"
#include "Tools/VexelPlayer/ServiceAddresses.h"
#include "Tools/VexelPlayer/CloudService.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Darwin/MachTime.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/URLConnection.h"
#include "Platform/QuartzCore/DisplayLink.h"
#include "Platform/QuartzCore/EAGLLayer.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Platform/ShellPaths/ShellPaths.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Game/GameImage.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/Threading.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Misc/RandomState.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "ScriptApi/EngineScriptImage.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/VexelPlayer/AudioCapture.h"
#include "Tools/VexelPlayer/DrivenScriptImage.h"
#include "Tools/VexelPlayer/FrameCounters.h"
#include "Tools/VexelPlayer/InputReplayer.h"
#include "Tools/VexelPlayer/PlayerConsole.h"
#include "Tools/VexelPlayer/PlayerFolders.h"
#include "Tools/VexelPlayer/PlayerOptions.h"

namespace fs = std::filesystem;

namespace
{
    struct Statistics
    {
        std::chrono::steady_clock::time_point processStart;
        double firstPresentMs = -1.0;
        double processCpuAtFirstFrame = 0.0, threadCpuAtFirstFrame = 0.0;
        double processCpuAtEnd = 0.0, threadCpuAtEnd = 0.0;
        long steps = 0;
        long stepsAtFirstFrame = 0;  // steps before the first presented one
        long stepsAtEnd = 0;
        uint64_t presentsAtEnd = 0;
        bool ended = false;
        bool screenshotsRefused = false;
    };

    // Main thread only.
    PlayerOptions s_Options;
    Statistics s_Stats;
    PlayerFrameCounters s_Counters;
    long s_PresentedFrame = 0;  // the frame the step presents, 0 when it presents none
    long s_DeviceStatsFrame = 0;  // the frame whose device statistics the report shows, while it renders
    fs::path s_Bundle;
    // The -input script's replay, made at the first step (the main view exists by then).
    std::unique_ptr<InputReplayer> s_Replayer;
    // The last frame whose input has been posted.
    long s_InputPostedThrough = 0;
    // The virtual clock's reading at the last step's start, and whether that step presented.
    uint64_t s_LastStepClock = 0;
    bool s_LastStepPresented = true;

    double CpuSeconds(clockid_t clock)
    {
        timespec now = {};
        clock_gettime(clock, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    double MillisecondsSinceStart()
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s_Stats.processStart).count();
    }

    void RemoveBundle()
    {
        if (s_Bundle.empty())
            return;
        std::error_code ignored;
        fs::remove_all(s_Bundle, ignored);
    }

    uint64_t PresentCount()
    {
        DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
        CAEAGLLayer* layer = main != nullptr ? main->GetLayer() : nullptr;
        return layer != nullptr ? layer->GetPresentCount() : 0;
    }

    const char* RenderingAPIName(RenderingAPI api)
    {
        switch (api)
        {
            case apiOpenGLES2: return "OpenGL ES 2";
            case apiOpenGLES3: return "OpenGL ES 3";
            case apiMetal: return "Metal";
            default: return "none";
        }
    }

    // The capture names its file relative to the documents folder. A numbered file that is no
    // regular file (made after the start-up checked it, or one of more than it checks) is left
    // alone and fails the run.
    void RequestScreenshotOf(const fs::path& file)
    {
        std::string refused;
        if (!IsScreenshotTarget(file, refused))
        {
            std::fprintf(stderr, "vexel-player: %s\n", refused.c_str());
            s_Stats.screenshotsRefused = true;
            return;
        }
        const char* documents = ShellGetDocumentsPath();
        std::error_code failed;
        const fs::path base = fs::weakly_canonical(documents != nullptr ? documents : ".", failed);
        const fs::path relative = fs::weakly_canonical(file, failed).lexically_relative(base);
        RequestScreenshot(relative.empty() ? file.c_str() : relative.c_str(), 0);
    }

    void EndRun()
    {
        s_Stats.ended = true;
        s_Stats.stepsAtEnd = s_Stats.steps;
        s_Stats.presentsAtEnd = PresentCount();
        s_Stats.processCpuAtEnd = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        s_Stats.threadCpuAtEnd = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        // The engine is cleaned up: termination stops the run loop and the process entry returns.
        UIApplicationInjectTerminate();
    }

    // Posts, as the device's input source, the script's events up to the frame the next step
    // presents; they are delivered at the run loop's next turn, between this step and that one.
    void PostScriptInput(bool presents)
    {
        if (!s_Options.hasInput)
            return;
        if (!s_Replayer)
            s_Replayer.reset(new InputReplayer(std::move(s_Options.input), static_cast<UIView*>(ShellGetMainView())));
        const long next = long(PresentCount()) + (presents ? 2 : 1);
        if (next <= s_InputPostedThrough || s_Replayer->NextFrame() > next)
            return;
        s_InputPostedThrough = next;
        RunLoop::Main().PostInput([next] {
            if (s_Replayer)
                s_Replayer->DeliverThrough(next, RunLoop::Main().Now());
        });
    }

    // Every frame the engine renders is 1/fps of the virtual clock, presented or not. The display
    // link spaces the presented ones; a frame rendered without presenting (the shell's frame 0,
    // which shows the game) is followed at once, in the same turn, by the one that presents: the
    // clock is moved to the frame clock's next refresh before it, so that frame n reads n/fps.
    // The display link, added after frame 1, then starts at refresh 2.
    void KeepFramesOnTheFrameClock(bool presents)
    {
        if (s_Stats.steps > 1 && !s_LastStepPresented && mach_absolute_time() == s_LastStepClock)
        {
            // The refresh grid is the display link's, on the run loop's time.
            const int64_t rate = s_Options.virtualClock;
            const int64_t now = RunLoop::Main().NowNanoseconds();
            const int64_t next = (now * rate / 1000000000 + 1) * 1000000000 / rate;
            MachTimeSetVirtualNanoseconds(mach_absolute_time() + uint64_t(next - now));
        }
        s_LastStepClock = mach_absolute_time();
        s_LastStepPresented = presents;
    }

    // Under the virtual clock the class library's timers run on the run loop's time: each step
    // first lets every timer due by then run, so a script's delay ends on the same frame each run.
    std::atomic<int64_t> s_ScriptTimerMilliseconds{0};
    // Under the virtual clock the date is the device clock's too: a fixed instant at its 0
    // (2025-06-01 10:00:00 UTC, away from a day's change) plus its reading, in ticks of 100 ns.
    // Every date the class library hands out (DateTime.Now, DateTime.UtcNow) comes from here.
    constexpr int64_t kVirtualDateStartTicks = 621355968000000000 + int64_t(1748772000) * 10000000;
    int64_t VirtualDateTicks() { return kVirtualDateStartTicks + int64_t(mach_absolute_time() / 100); }

    int64_t ScriptTimerClock() { return s_ScriptTimerMilliseconds.load(std::memory_order_acquire); }
    void RunDueScriptTimers()
    {
        s_ScriptTimerMilliseconds.store(RunLoop::Main().NowNanoseconds() / 1000000, std::memory_order_release);
        TimerClockAdvanced();
        WaitForDueTimers();
    }

    // Entered at the start of every player-loop step. A step presents one frame at its end unless
    // the shell renders it without presenting (showing the game, a re-created surface).
    void StepEntered()
    {
        ++s_Stats.steps;
        if (s_Stats.steps == 1)
        {
            std::printf("player: rendering API %s\n", RenderingAPIName(VexelSelectedRenderingAPI()));
            // Whoever watches the output learns at once that the player runs.
            std::fflush(stdout);
            if (VexelAppController* controller = VexelAppController::Current())
                controller->SetQuitHandler(&EndRun);
        }
        const bool presents = !gShellState.skipPresent && !gShellState.didResignActive;
        if (s_Options.virtualClock > 0)
        {
            KeepFramesOnTheFrameClock(presents);
            RunDueScriptTimers();
        }
        PostScriptInput(presents);
        const long frame = long(PresentCount()) + (presents ? 1 : 0);
        s_PresentedFrame = presents ? frame : 0;
        s_Counters.StepStarted(frame);
        // The exit report's device statistics are those of the frame before the last: the last
        // step's own frame is presented after the report is made.
        s_DeviceStatsFrame = presents && s_Options.frames > 1 && frame == s_Options.frames - 1 ? frame : 0;
        if (!presents)
            return;
        if (frame == 1)
        {
            s_Stats.processCpuAtFirstFrame = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            s_Stats.threadCpuAtFirstFrame = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            s_Stats.stepsAtFirstFrame = s_Stats.steps - 1;
            // Runs once this refresh's frame, and with it the first present, is done.
            RunLoop::Main().DispatchAsync([] { s_Stats.firstPresentMs = MillisecondsSinceStart(); });
        }
        const fs::path file = PlayerScreenshotFileFor(s_Options, frame);
        if (!file.empty())
            RequestScreenshotOf(file);
        if (s_Options.frames > 0 && frame >= s_Options.frames)
            if (InputManager* input = GetInputManagerPtr())
            {
                // The engine is cleaned up at the end of this step, before the quit handler runs.
                PrintDrivenTransforms();
                s_Counters.Finish();
                input->SetQuitRequested();
            }
    }

    // After the frame's rendering and its end-of-frame calls, before it is presented.
    void FrameRendered()
    {
        if (s_DeviceStatsFrame > 0)
            s_Counters.CaptureDeviceStats(s_DeviceStatsFrame);
        // The frame's share of sound, after its audio update; the device's 60 refreshes without
        // the virtual clock.
        if (!s_Options.audioCapture.empty() && s_PresentedFrame > 0)
            CaptureFrameAudio(s_PresentedFrame, s_Options.virtualClock > 0 ? s_Options.virtualClock : 60);
        s_DeviceStatsFrame = 0;
    }

    void PrintStatistics()
    {
        const Statistics& s = s_Stats;
        std::printf("player: %llu presented frames in %ld player-loop steps\n", static_cast<unsigned long long>(s.presentsAtEnd), s.stepsAtEnd);
        s_Counters.Print();
        // Which reader took the loaded objects: the streamed ones where the stored type equals the
        // running one, the match reader by the stored type tree otherwise.
        const SerializedReadCounts reads = GetSerializedReadCounts();
        std::printf("player: objects read by the streamed reader %llu (script objects %llu), by the swapped streamed reader %llu (%llu), "
                    "by the match reader %llu (%llu)\n",
                    static_cast<unsigned long long>(reads.streamed), static_cast<unsigned long long>(reads.scriptStreamed),
                    static_cast<unsigned long long>(reads.swappedStreamed), static_cast<unsigned long long>(reads.scriptSwappedStreamed),
                    static_cast<unsigned long long>(reads.match), static_cast<unsigned long long>(reads.scriptMatch));
        // Skinned meshes drawn through the OpenGL ES device's transform feedback (the player
        // setting "gpuSkinning"), beside the skin jobs of the CPU.
        std::printf("player: GPU skin draws %llu\n", static_cast<unsigned long long>(TransformFeedbackSkinningGLES::GetProcessDrawCount()));
        PrintPlayerLogCounts();
        // The machine's figures: a run on the virtual clock prints the same every time.
        const bool measuring = s_Options.virtualClock == 0;
        if (measuring && s.firstPresentMs >= 0.0)
            std::printf("player: start-up to the first presented frame %.1f ms\n", s.firstPresentMs);
        // From the first presented frame on: the steps before it belong to the start-up.
        const long measured = s.stepsAtEnd - s.stepsAtFirstFrame;
        if (measuring && s.presentsAtEnd > 0 && measured > 0)
            std::printf("player: mean CPU time per frame %.3f ms (main thread %.3f ms)\n",
                        (s.processCpuAtEnd - s.processCpuAtFirstFrame) * 1e3 / double(measured),
                        (s.threadCpuAtEnd - s.threadCpuAtFirstFrame) * 1e3 / double(measured));
        if (!s_Options.screenshot.empty() && s_Options.screenshotEvery == 0 && s_Options.screenshotAt.empty())
        {
            // Say so only when the writer really left the file there: a failed write keeps an
            // older file of that name.
            std::error_code failed;
            if (GetScreenshotFailures().count == 0 && fs::is_regular_file(s_Options.screenshot, failed))
                std::printf("player: last frame written to %s\n", s_Options.screenshot.c_str());
            else
                std::printf("player: no frame was written to %s\n", s_Options.screenshot.c_str());
        }
        std::fflush(stdout);
    }
}

int main(int argc, char** argv)
{
    s_Stats.processStart = std::chrono::steady_clock::now();
    // The engine's early start, so that its command line answers the options; the process entry
    // then finds the runtime up and parses the same arguments again.
    InstallPlayerRuntimeHooks();
    RuntimeInitialize();
    // Before anything is logged: each message's level marked on the console and counted.
    InstallPlayerConsole();
    ParseCommandLine(argc, argv);
    std::string error;
    s_Options.dataFolder = VEXEL_PLAYER_DATA_DIR;
    if (!ReadPlayerOptions(argc, argv, s_Options, error))
    {
        std::fprintf(stderr, "vexel-player: %s\n%s\n", error.c_str(), kPlayerUsage);
        return 2;
    }
    RemoveStalePlayerBundles();
    std::atexit(&RemoveBundle);
    if (!PreparePlayerOptions(s_Options, error) || !PreparePlayerSandbox(s_Options.sandbox, error) ||
        !MakePlayerBundle(s_Options.dataFolder, s_Bundle, error))
    {
        std::fprintf(stderr, "vexel-player: %s\n", error.c_str());
        return 2;
    }
    if (s_Options.virtualClock > 0)
    {
        // Nothing is scheduled yet: the device clock starts at 0 and moves one frame per refresh.
        RunLoop::Main().UseVirtualClock(true);
        RunLoop::Main().Reset();
        DisplayLink::SetFrameClockRate(int(s_Options.virtualClock));
        SetTimerClock(&ScriptTimerClock);
        SetDateTimeClock(&VirtualDateTicks);
        // The script random generator was seeded from the wall clock's seconds at start; on the
        // virtual clock the start is the device clock's 0, so every run draws the same values.
        GetRandomState().Seed(uint32_t(RunLoop::Main().NowNanoseconds() / 1000000000));
    }
    DeviceProfile profile = s_Options.deviceProfile;
    profile.bundlePath = s_Bundle.string();
    profile.sandboxPath = s_Options.sandbox.string();
    if (s_Options.processors > 0)
        profile.processorCount = int32_t(s_Options.processors);  // the job system caps its workers
    SetDeviceProfile(profile);
    // The bridge's folder lies in the sandbox the profile now names.
    ShellPathsReset();
    if (!s_Options.cloud.empty() && !ApplyCloudService(s_Options.cloudService, error))
    {
        std::fprintf(stderr, "vexel-player: %s\n", error.c_str());
        return 2;
    }
    // The bundle's "Data" is a link to the data folder: file reads through the platform's URLs
    // admit its target as part of the bundle, as on a device where the data lies inside it.
    URLLoadingSetSandboxRoots({s_Bundle.string(), s_Options.dataFolder.string(), s_Options.sandbox.string()});
    // The game names iOS font families; on this host they are found as their DejaVu counterparts.
    CTStandInSetFamilyAliases(true);
    if (!s_Options.audioCapture.empty())
        UseAudioCapture();
    GetPlayerLoopHooks().LoopEnteredHook = &StepEntered;
    GetPlayerLoopHooks().EndOfFrameHook = &FrameRendered;
    // The compiled script code this binary links: the engine's own assembly, the UI widget kit's,
    // the game's and the driven data's.
    RegisterEngineScriptImage();
    RegisterManagedImage(GetWidgetKitImage());
    RegisterManagedImage(GetGameImage());
    RegisterManagedImage(GetDrivenScriptImage());

    // The online services' addresses this environment names (none by default).
    ServiceAddresses::Apply();
    int status = ShellProcessMain(argc, argv);
    s_Replayer.reset();
    // Engine clean-up has joined the writer already unless the start failed; a frame asked for
    // and not written fails the run.
    WaitForScreenshotThread();
    if (s_Stats.screenshotsRefused && status == 0)
        status = 1;
    if (!s_Options.audioCapture.empty() && !WriteAudioCapture(s_Options.audioCapture, error))
    {
        std::fprintf(stderr, "vexel-player: %s\n", error.c_str());
        if (status == 0)
            status = 1;
    }
    if (s_Stats.ended)
        PrintStatistics();
    const ScreenshotFailures failures = GetScreenshotFailures();
    if (failures.count > 0)
    {
        // The capture's path goes through the documents folder; say it as the user gave it.
        std::fprintf(stderr, "vexel-player: %u screenshot(s) not written, the last: %s: %s\n", failures.count,
                     fs::path(failures.lastPath).lexically_normal().c_str(), failures.lastReason.c_str());
        if (status == 0)
            status = 1;
    }
    return status;
}
