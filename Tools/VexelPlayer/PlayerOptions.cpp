#include "Tools/VexelPlayer/PlayerOptions.h"
#include <sys/stat.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>
#include "Platform/Darwin/FileReplacing.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"
#include "Tools/VexelPlayer/GameCenterService.h"
#include "Tools/VexelPlayer/PlayerFolders.h"

namespace fs = std::filesystem;

const char kPlayerUsage[] =
    "usage: vexel-player [-frames N] [-datafolder <path>] [-sandbox <path>] "
    "[-screenshot <file.png> [-screenshot-every N] [-screenshot-at N,N,...]] [-batchmode] [-gamecenter <file>] [-cloud <file>] [-device-profile <file>] "
    "[-processors N] "
    "[-virtual-clock <fps>] [-input <file>] [-audio-capture <file.wav>] [-news-url <address>] [engine switches: -automated -force-clamped -force-desktop-glcontext -no-extensions "
    "-runNativeTests -kitdebuglevel N -stackTraceLogType None|ScriptOnly|Full]";

namespace
{
    enum class Kind
    {
        kFlag,
        kCount,          // a positive decimal count
        kLevel,          // a decimal count, 0 allowed
        kFramesPerSecond,
        kPath,
        kFrameList,      // positive counts separated by commas
        kStackTraceType,  // the engine's three names
        kAddress          // a web address the game reads from the command line itself
    };

    struct Switch
    {
        const char* name;
        Kind kind;
        const char* unit;  // what a count counts, for messages
    };

    // The player's own switches, then the engine's, which it reads from the same command line.
    const Switch kSwitches[] = {
        {"frames", Kind::kCount, "frames"},
        {"datafolder", Kind::kPath, nullptr},
        {"sandbox", Kind::kPath, nullptr},
        {"screenshot", Kind::kPath, nullptr},
        {"screenshot-every", Kind::kCount, "frames"},
        {"screenshot-at", Kind::kFrameList, nullptr},
        {"batchmode", Kind::kFlag, nullptr},
        {"gamecenter", Kind::kPath, nullptr},
        {"cloud", Kind::kPath, nullptr},
        {"device-profile", Kind::kPath, nullptr},
        {"processors", Kind::kCount, "processors"},
        {"virtual-clock", Kind::kFramesPerSecond, nullptr},
        {"input", Kind::kPath, nullptr},
        {"audio-capture", Kind::kPath, nullptr},
        {"news-url", Kind::kAddress, nullptr},
        {"automated", Kind::kFlag, nullptr},
        {"force-clamped", Kind::kFlag, nullptr},
        {"force-desktop-glcontext", Kind::kFlag, nullptr},
        {"no-extensions", Kind::kFlag, nullptr},
        {"runNativeTests", Kind::kFlag, nullptr},
        {"kitdebuglevel", Kind::kLevel, nullptr},
        {"stackTraceLogType", Kind::kStackTraceType, nullptr},
    };
    constexpr size_t kSwitchCount = sizeof(kSwitches) / sizeof(kSwitches[0]);

    constexpr long kMaximumFramesPerSecond = 1000;
    // Numbered screenshot files are checked at start-up when there are at most this many.
    constexpr long kCheckedScreenshotFiles = 10000;

    // The switch's index for an argument "-name", or -1.
    int FindSwitch(const char* argument)
    {
        if (argument == nullptr || argument[0] != '-')
            return -1;
        for (size_t i = 0; i < kSwitchCount; ++i)
            if (StrICmp(argument + 1, kSwitches[i].name) == 0)
                return int(i);
        return -1;
    }

    // A decimal count of at most nine digits; -1 for anything else.
    long ParseCount(const std::string& text)
    {
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::strtol(text.c_str(), nullptr, 10);
    }

    bool ParseFrameList(const std::string& text, std::set<long>& frames)
    {
        size_t start = 0;
        while (true)
        {
            const size_t comma = text.find(',', start);
            const long frame = ParseCount(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (frame <= 0)
                return false;
            frames.insert(frame);
            if (comma == std::string::npos)
                return true;
            start = comma + 1;
        }
    }

    std::string Named(const Switch& s) { return std::string("-") + s.name; }

    // What the switch needs, for a missing or bad value.
    std::string Needs(const Switch& s)
    {
        switch (s.kind)
        {
            case Kind::kCount: return Named(s) + " needs a positive number of " + s.unit;
            case Kind::kLevel: return Named(s) + " needs a number";
            case Kind::kFramesPerSecond: return Named(s) + " needs frames per second from 1 to " + std::to_string(kMaximumFramesPerSecond);
            case Kind::kPath: return Named(s) + " needs a path";
            case Kind::kFrameList: return Named(s) + " needs frame numbers separated by commas";
            case Kind::kStackTraceType: return Named(s) + " needs None, ScriptOnly or Full";
            case Kind::kAddress: return Named(s) + " needs an address";
            case Kind::kFlag: break;
        }
        return Named(s) + " takes no value";
    }

    bool IsValid(const Switch& s, const std::string& value)
    {
        std::set<long> frames;
        switch (s.kind)
        {
            case Kind::kCount: return ParseCount(value) > 0;
            case Kind::kLevel: return ParseCount(value) >= 0;
            case Kind::kFramesPerSecond: return ParseCount(value) > 0 && ParseCount(value) <= kMaximumFramesPerSecond;
            case Kind::kPath: return !value.empty();
            case Kind::kFrameList: return ParseFrameList(value, frames);
            case Kind::kStackTraceType: return value == "None" || value == "ScriptOnly" || value == "Full";
            case Kind::kAddress: return !value.empty();
            case Kind::kFlag: break;
        }
        return true;
    }

    // The numbered file of a frame beside the screenshot.
    fs::path NumberedScreenshot(const fs::path& screenshot, long frame)
    {
        char suffix[32];
        std::snprintf(suffix, sizeof(suffix), "-%05ld", frame);
        fs::path file = screenshot;
        file.replace_filename(screenshot.stem().string() + suffix + screenshot.extension().string());
        return file;
    }

    // Every file the run will write, when it names at most kCheckedScreenshotFiles; false when the
    // set is unbounded or larger (those are checked as each is requested).
    bool ScreenshotFilesOfTheRun(const PlayerOptions& o, std::vector<fs::path>& files)
    {
        if (o.screenshotEvery == 0 && o.screenshotAt.empty())
        {
            files.push_back(o.screenshot);
            return true;
        }
        for (long frame : o.screenshotAt)
            files.push_back(NumberedScreenshot(o.screenshot, frame));
        if (o.screenshotEvery == 0)
            return true;
        if (o.frames == 0 || o.frames / o.screenshotEvery > kCheckedScreenshotFiles)
            return false;
        for (long frame = o.screenshotEvery; frame <= o.frames; frame += o.screenshotEvery)
            files.push_back(NumberedScreenshot(o.screenshot, frame));
        return true;
    }

    bool CheckReadableFile(const fs::path& file, std::string& error)
    {
        std::error_code failed;
        const fs::file_status status = fs::status(file, failed);
        if (failed || !fs::is_regular_file(status))
        {
            error = PathForLog(file.string()) + ": " + (failed ? "cannot be read: " + failed.message() : std::string("is not a regular file"));
            return false;
        }
        return true;
    }
}

bool IsScreenshotTarget(const fs::path& path, std::string& error) { return IsOutputFileTarget(path, "a screenshot", error); }

bool IsOutputFileTarget(const fs::path& path, const char* what, std::string& error)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
    {
        // Nothing there yet (or a link to nothing): the writer makes the file.
        if (errno == ENOENT)
            return true;
        error = std::string("cannot write ") + what + " to " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISREG(info.st_mode))
        return true;
    const char* kind = S_ISDIR(info.st_mode) ? "a folder" : S_ISFIFO(info.st_mode) ? "a FIFO" : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device" : S_ISSOCK(info.st_mode) ? "a socket" : "no regular file";
    error = std::string("cannot write ") + what + " to " + path.string() + ": it is " + kind;
    return false;
}

bool ReadPlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error)
{
    // The value of each switch's last occurrence; a flag's is empty.
    std::vector<std::string> values(kSwitchCount);
    std::vector<bool> given(kSwitchCount, false);
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i] != nullptr ? argv[i] : "";
        const int found = FindSwitch(argument);
        if (found < 0)
        {
            error = argument[0] == '-' ? "unknown switch " + EscapeForLog(argument) : "unexpected argument \"" + EscapeForLog(argument) + "\"";
            return false;
        }
        const Switch& s = kSwitches[found];
        given[size_t(found)] = true;
        if (s.kind == Kind::kFlag)
            continue;
        // A following "-" and a digit is a (bad) value, never a switch: no switch name starts with one.
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (next == nullptr || (next[0] == '-' && !std::isdigit(static_cast<unsigned char>(next[1]))))
        {
            error = Needs(s);
            return false;
        }
        const std::string value = argv[++i];
        if (!IsValid(s, value))
        {
            error = Needs(s) + ", not \"" + EscapeForLog(value) + "\"";
            return false;
        }
        // A file's value is valid when the file is: each occurrence's is read, the last one's kept.
        if (std::strcmp(s.name, "input") == 0)
        {
            InputScript script;
            if (!ReadInputScript(fs::absolute(value), script, error))
                return false;
            options.input = std::move(script);
            options.hasInput = true;
        }
        else if (std::strcmp(s.name, "gamecenter") == 0 &&
                 (!CheckReadableFile(fs::absolute(value), error) || !CheckGameCenterService(fs::absolute(value), error)))
            return false;
        else if (std::strcmp(s.name, "cloud") == 0)
        {
            CloudService service;
            if (!CheckReadableFile(fs::absolute(value), error) || !ReadCloudService(fs::absolute(value), service, error))
                return false;
            options.cloudService = std::move(service);
        }
        else if (std::strcmp(s.name, "device-profile") == 0)
        {
            DeviceProfile profile = GetDefaultDeviceProfile();
            std::string reason;
            if (!CheckReadableFile(fs::absolute(value), error))
                return false;
            if (!LoadDeviceProfile(fs::absolute(value).c_str(), profile, &reason))
            {
                error = PathForLog(fs::absolute(value).string()) + ": " + EscapeForLog(reason);
                return false;
            }
            options.deviceProfile = profile;
        }
        values[size_t(found)] = value;
    }
    auto has = [&](const char* name) { return given[size_t(FindSwitch((std::string("-") + name).c_str()))]; };
    auto value = [&](const char* name) { return values[size_t(FindSwitch((std::string("-") + name).c_str()))]; };
    auto count = [&](const char* name, long& out) {
        if (has(name))
            out = ParseCount(value(name));
    };
    auto path = [&](const char* name, fs::path& out) {
        if (has(name))
            out = fs::absolute(value(name));
    };
    count("frames", options.frames);
    count("screenshot-every", options.screenshotEvery);
    count("processors", options.processors);
    count("virtual-clock", options.virtualClock);
    path("datafolder", options.dataFolder);
    path("sandbox", options.sandbox);
    path("screenshot", options.screenshot);
    path("gamecenter", options.gameCenter);
    path("cloud", options.cloud);
    path("audio-capture", options.audioCapture);
    if (has("screenshot-at"))
        ParseFrameList(value("screenshot-at"), options.screenshotAt);

    if ((options.screenshotEvery > 0 || !options.screenshotAt.empty()) && options.screenshot.empty())
    {
        error = std::string(options.screenshotEvery > 0 ? "-screenshot-every" : "-screenshot-at") + " needs -screenshot <file.png>";
        return false;
    }
    if (!options.screenshotAt.empty() && options.frames > 0 && *options.screenshotAt.rbegin() > options.frames)
    {
        error = "-screenshot-at names frame " + std::to_string(*options.screenshotAt.rbegin()) + ", after the last of -frames " +
                std::to_string(options.frames);
        return false;
    }
    if (!options.audioCapture.empty() && !IsOutputFileTarget(options.audioCapture, "an audio capture", error))
        return false;
    if (!options.screenshot.empty())
    {
        std::vector<fs::path> files;
        ScreenshotFilesOfTheRun(options, files);
        for (const fs::path& file : files)
            if (!IsScreenshotTarget(file, error))
                return false;
    }
    if (!options.gameCenter.empty())
    {
        if (!CheckReadableFile(options.gameCenter, error) || !LoadGameCenterService(options.gameCenter, error))
            return false;
    }
    // Without a -gamecenter file the device knows the app's own definitions.
    else if (!LoadAppGameCenterDefinitions(options.dataFolder, error))
        return false;
    if (options.sandbox.empty())
    {
        options.sandbox = DefaultPlayerSandbox(error);
        if (options.sandbox.empty())
            return false;
    }
    return true;
}

bool PreparePlayerOptions(const PlayerOptions& options, std::string& error)
{
    if (options.screenshot.empty())
        return true;
    std::error_code failed;
    fs::create_directories(options.screenshot.parent_path(), failed);
    if (failed)
    {
        error = "cannot create the folder of " + options.screenshot.string() + ": " + failed.message();
        return false;
    }
    // A run killed while it wrote a frame leaves its temporary file beside the target.
    RemoveStaleReplacingFiles(options.screenshot.parent_path().string(), options.screenshot.stem().string());
    return true;
}

fs::path PlayerScreenshotFileFor(const PlayerOptions& o, long frame)
{
    if (o.screenshot.empty())
        return {};
    if (o.screenshotEvery == 0 && o.screenshotAt.empty())
        return o.frames == 0 || frame == o.frames ? o.screenshot : fs::path();
    if ((o.screenshotEvery > 0 && frame % o.screenshotEvery == 0) || o.screenshotAt.count(frame) != 0)
        return NumberedScreenshot(o.screenshot, frame);
    return {};
}
