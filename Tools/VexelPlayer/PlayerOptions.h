// vexel-player's command line: its own switches and the engine's, read in the engine's form (a
// hyphen and the name, ASCII case ignored; a switch's value is the argument after it). Every
// argument must be a known switch or the value of one, and every value must be valid, wherever it
// stands: the last occurrence of a switch counts, but an earlier bad one is refused all the same.
// Reading the options writes nothing: the folders they name are made by PreparePlayerOptions.
#pragma once
#include <filesystem>
#include <set>
#include <string>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/VexelPlayer/CloudService.h"
#include "Tools/VexelPlayer/InputScript.h"

struct PlayerOptions
{
    long frames = 0;  // 0: until a script quits
    std::filesystem::path dataFolder;
    std::filesystem::path sandbox;  // empty: the default under the user's data home
    std::filesystem::path screenshot;  // empty: none
    long screenshotEvery = 0;  // 0: none
    std::set<long> screenshotAt;  // presented frames written as numbered files
    std::filesystem::path gameCenter;  // empty: the GameKit stand-in's defaults
    // The -cloud file, read; PlayerMain applies it once the sandbox is known.
    std::filesystem::path cloud;  // empty: the iCloud bridge's defaults
    CloudService cloudService;
    long processors = 0;  // 0: the device profile's count (the job system starts one worker fewer)
    // The -device-profile file read over the default profile; the default without one.
    DeviceProfile deviceProfile = GetDefaultDeviceProfile();
    long virtualClock = 0;  // frames per second of the virtual clock; 0: the host's clock
    InputScript input;  // the -input script, parsed; no events without one
    bool hasInput = false;
    // The audio kit's capture output, written there as a float32 WAVE file at exit; empty: the
    // kit's paced output, discarded.
    std::filesystem::path audioCapture;
};

// The usage line printed with every refusal.
extern const char kPlayerUsage[];

// The options of the arguments (argv[0] is the program). False, with the reason in error, for an
// unknown switch, a stray argument, a missing or bad value, a screenshot target that is not a
// regular file (a folder, a FIFO, a device), an input script, Game Center file, iCloud file or device profile
// that does not load (at any occurrence of its switch); nothing is changed on disk either way. A loaded Game Center file sets up the GameKit
// stand-in.
bool ReadPlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error);

// Makes the screenshot's folder and removes the temporary files killed runs left beside it.
bool PreparePlayerOptions(const PlayerOptions& options, std::string& error);

// The file of the presented frame `frame` (1-based), or empty when that frame is not written.
// With -screenshot-every or -screenshot-at the chosen frames go to <stem>-<frame, 5 digits>.png
// beside the screenshot; otherwise only the last frame is kept: with -frames that is the last one,
// without, every frame replaces the file, since the quit is not known beforehand.
std::filesystem::path PlayerScreenshotFileFor(const PlayerOptions& options, long frame);

// Whether path may receive a screenshot: a regular file or nothing yet. False with the reason.
bool IsScreenshotTarget(const std::filesystem::path& path, std::string& error);
// The same for any file the run writes; `what` names it in the reason ("an audio capture").
bool IsOutputFileTarget(const std::filesystem::path& path, const char* what, std::string& error);
