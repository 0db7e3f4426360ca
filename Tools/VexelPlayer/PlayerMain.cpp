// vexel-player: the player as it runs on the device. The shell's process entry over the platform
// stand-ins with the real clock: the shell chooses the rendering API (Metal, then OpenGL ES 3,
// then 2), the engine starts on a data folder, and the display link drives the player loop until
// a script quits or the given number of frames has been presented. Options, in the engine's
// command-line form (a switch's value is the argument after it unless that begins with a hyphen);
// when a switch is given more than once its last occurrence counts, so switches given after a
// wrapper's defaults win:
//   -frames N              present N frames, then quit (default: run until a script quits)
//   -datafolder <path>     the player data (default: the build's generated PlayerData)
//   -sandbox <path>        the app's sandbox, kept between runs (default: vexel-player/Sandbox
//                          under $XDG_DATA_HOME or ~/.local/share)
//   -screenshot <file.png> write the last presented frame there as a PNG (replaced whole; a frame
//                          that cannot be written ends the run with status 1)
//   -screenshot-every N    write every Nth presented frame instead, as <file>-<frame>.png
//   -batchmode             a non-interactive run (the engine reads it)
//   -gamecenter <file>     the Game Center service the GameKit stand-in answers for: the account,
//                          its sign-in, the game's achievements and leaderboards (GameCenterService.h)
// Statistics go to standard output at exit; lines begin with "player:". The application bundle
// is a temporary folder of this run; bundles of runs that were killed, and the temporary files of
// screenshots they were writing, are removed at the next start.
#include <time.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include "Classes/ProcessEntry.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/VexelAppController.h"
#include "Platform/CoreText/CoreTextStandIn.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/QuartzCore/EAGLLayer.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Platform/ShellPaths/ShellPaths.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Platform/Darwin/FileReplacing.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"
#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"
#include "Runtime/Player/PlayerStartup.h"
#include "ScriptApi/EngineScriptImage.h"
#include "Tools/VexelPlayer/DrivenScriptImage.h"
#include "Tools/VexelPlayer/GameCenterService.h"
#include "Tools/VexelPlayer/PlayerFolders.h"

namespace fs = std::filesystem;

namespace
{
    struct Options
    {
        long frames = 0;  // 0: until a script quits
        fs::path dataFolder = VEXEL_PLAYER_DATA_DIR;
        fs::path sandbox;  // empty: the default under the user's data home
        fs::path screenshot;  // empty: none
        long screenshotEvery = 0;  // 0: the last frame only
        fs::path gameCenter;  // empty: the GameKit stand-in's defaults
        long processors = 0;  // 0: the device profile's count (the job system starts one worker fewer)
    };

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
    };

    // Main thread only.
    Options s_Options;
    Statistics s_Stats;
    fs::path s_Bundle;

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

    const char kUsage[] =
        "usage: vexel-player [-frames N] [-datafolder <path>] [-sandbox <path>] [-screenshot <file.png> [-screenshot-every N]] [-batchmode] "
        "[-gamecenter <file>] [-processors N]";

    // A positive decimal count, or 0.
    long ParseCount(const std::string& text)
    {
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        return std::strtol(text.c_str(), nullptr, 10);
    }

    // The player's own switches, read from their last occurrence.
    class OptionArguments
    {
    public:
        OptionArguments(int argc, const char* const* argv) : m_Count(argc), m_Arguments(argv) {}

        // The index of the last occurrence of -name (ASCII case ignored, as the engine does), or -1.
        int Find(const char* name) const
        {
            for (int i = m_Count - 1; i > 0; --i)
                if (m_Arguments[i] != nullptr && m_Arguments[i][0] == '-' && StrICmp(m_Arguments[i] + 1, name) == 0)
                    return i;
            return -1;
        }

        // The value after the switch at index, or empty when there is none.
        std::string ValueAfter(int index) const
        {
            const int next = index + 1;
            if (next >= m_Count || m_Arguments[next] == nullptr || m_Arguments[next][0] == '-')
                return std::string();
            return m_Arguments[next];
        }

    private:
        int m_Count;
        const char* const* m_Arguments;
    };

    bool ReadCount(const OptionArguments& arguments, const char* name, long& out, std::string& error,
                   const char* unit = "frames")
    {
        const int index = arguments.Find(name);
        if (index < 0)
            return true;
        const std::string value = arguments.ValueAfter(index);
        out = ParseCount(value);
        if (out <= 0)
            error = value.empty() ? std::string("-") + name + " needs a positive number of " + unit
                                  : std::string("-") + name + " needs a positive number of " + unit + ", not \"" + value + "\"";
        return out > 0;
    }

    bool ReadPath(const OptionArguments& arguments, const char* name, fs::path& out, std::string& error)
    {
        const int index = arguments.Find(name);
        if (index < 0)
            return true;
        const std::string value = arguments.ValueAfter(index);
        if (value.empty())
        {
            error = std::string("-") + name + " needs a path";
            return false;
        }
        out = fs::absolute(value);
        return true;
    }

    bool ReadOptions(const OptionArguments& arguments, Options& options, std::string& error)
    {
        if (!ReadCount(arguments, "frames", options.frames, error) ||
            !ReadCount(arguments, "screenshot-every", options.screenshotEvery, error) ||
            !ReadCount(arguments, "processors", options.processors, error, "processors") ||
            !ReadPath(arguments, "datafolder", options.dataFolder, error) || !ReadPath(arguments, "sandbox", options.sandbox, error) ||
            !ReadPath(arguments, "screenshot", options.screenshot, error) || !ReadPath(arguments, "gamecenter", options.gameCenter, error))
            return false;
        if (!options.gameCenter.empty() && !LoadGameCenterService(options.gameCenter, error))
            return false;
        if (options.sandbox.empty())
        {
            options.sandbox = DefaultPlayerSandbox(error);
            if (options.sandbox.empty())
                return false;
        }
        if (options.screenshotEvery > 0 && options.screenshot.empty())
        {
            error = "-screenshot-every needs -screenshot <file.png>";
            return false;
        }
        if (!options.screenshot.empty())
        {
            std::error_code failed;
            fs::create_directories(options.screenshot.parent_path(), failed);
            if (failed)
            {
                error = "cannot create the folder of " + options.screenshot.string() + ": " + failed.message();
                return false;
            }
            // A run killed while it wrote a frame leaves its temporary file beside the target.
            RemoveStaleReplacingFiles(options.screenshot.parent_path().string(), options.screenshot.stem().string());
        }
        return true;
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

    // The file of the presented frame `frame` (1-based), or empty when that frame is not written.
    // Without -screenshot-every only the last frame is kept: with -frames that is the last one;
    // otherwise every frame replaces the file, since the quit is not known beforehand.
    fs::path ScreenshotFileFor(long frame)
    {
        const Options& o = s_Options;
        if (o.screenshot.empty())
            return {};
        if (o.screenshotEvery == 0)
            return o.frames == 0 || frame == o.frames ? o.screenshot : fs::path();
        if (frame % o.screenshotEvery != 0)
            return {};
        char suffix[32];
        std::snprintf(suffix, sizeof(suffix), "-%05ld", frame);
        fs::path file = o.screenshot;
        file.replace_filename(o.screenshot.stem().string() + suffix + o.screenshot.extension().string());
        return file;
    }

    // The capture names its file relative to the documents folder.
    void RequestScreenshotOf(const fs::path& file)
    {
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
        if (gShellState.skipPresent || gShellState.didResignActive)
            return;
        const long frame = long(PresentCount()) + 1;
        if (frame == 1)
        {
            s_Stats.processCpuAtFirstFrame = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            s_Stats.threadCpuAtFirstFrame = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            s_Stats.stepsAtFirstFrame = s_Stats.steps - 1;
            // Runs once this refresh's frame, and with it the first present, is done.
            RunLoop::Main().DispatchAsync([] { s_Stats.firstPresentMs = MillisecondsSinceStart(); });
        }
        const fs::path file = ScreenshotFileFor(frame);
        if (!file.empty())
            RequestScreenshotOf(file);
        if (s_Options.frames > 0 && frame >= s_Options.frames)
            if (InputManager* input = GetInputManagerPtr())
            {
                // The engine is cleaned up at the end of this step, before the quit handler runs.
                PrintDrivenTransforms();
                input->SetQuitRequested();
            }
    }

    void PrintStatistics()
    {
        const Statistics& s = s_Stats;
        std::printf("player: %llu presented frames in %ld player-loop steps\n", static_cast<unsigned long long>(s.presentsAtEnd), s.stepsAtEnd);
        if (s.firstPresentMs >= 0.0)
            std::printf("player: start-up to the first presented frame %.1f ms\n", s.firstPresentMs);
        // From the first presented frame on: the steps before it belong to the start-up.
        const long measured = s.stepsAtEnd - s.stepsAtFirstFrame;
        if (s.presentsAtEnd > 0 && measured > 0)
            std::printf("player: mean CPU time per frame %.3f ms (main thread %.3f ms)\n",
                        (s.processCpuAtEnd - s.processCpuAtFirstFrame) * 1e3 / double(measured),
                        (s.threadCpuAtEnd - s.threadCpuAtFirstFrame) * 1e3 / double(measured));
        if (!s_Options.screenshot.empty() && s_Options.screenshotEvery == 0)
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
    ParseCommandLine(argc, argv);
    std::string error;
    if (!ReadOptions(OptionArguments(argc, argv), s_Options, error))
    {
        std::fprintf(stderr, "vexel-player: %s\n%s\n", error.c_str(), kUsage);
        return 2;
    }
    RemoveStalePlayerBundles();
    std::atexit(&RemoveBundle);
    if (!PreparePlayerSandbox(s_Options.sandbox, error) || !MakePlayerBundle(s_Options.dataFolder, s_Bundle, error))
    {
        std::fprintf(stderr, "vexel-player: %s\n", error.c_str());
        return 2;
    }
    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.bundlePath = s_Bundle.string();
    profile.sandboxPath = s_Options.sandbox.string();
    if (s_Options.processors > 0)
        profile.processorCount = int32_t(s_Options.processors);  // the job system caps its workers
    SetDeviceProfile(profile);
    // The game names iOS font families; on this host they are found as their DejaVu counterparts.
    CTStandInSetFamilyAliases(true);
    GetPlayerLoopHooks().LoopEnteredHook = &StepEntered;
    // The compiled script code this binary links: the engine's own assembly and the driven data's.
    RegisterEngineScriptImage();
    RegisterManagedImage(GetDrivenScriptImage());

    int status = ShellProcessMain(argc, argv);
    // Engine clean-up has joined the writer already unless the start failed; a frame asked for
    // and not written fails the run.
    WaitForScreenshotThread();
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
