// vexel-player as its users run it: a separate process on the real clock and the generated data.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <png.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "tests/Player/Tests/CubeSceneFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    typedef ChildProcessResult RunResult;

    bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // Width and height from a PNG's header chunk.
    bool ReadPNGSize(const fs::path& file, uint32_t& width, uint32_t& height)
    {
        std::ifstream in(file, std::ios::binary);
        unsigned char header[24] = {};
        if (!in.read(reinterpret_cast<char*>(header), sizeof(header)))
            return false;
        static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
            return false;
        auto big = [&](int at) { return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 | header[at + 3]; };
        width = big(16);
        height = big(20);
        return true;
    }

    // Decodes the whole image: a file cut short or torn fails.
    bool DecodePNG(const fs::path& file, uint32_t& width, uint32_t& height)
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.c_str()))
            return false;
        image.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        const bool decoded = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
        width = image.width;
        height = image.height;
        png_image_free(&image);
        return decoded;
    }

    std::vector<std::string> NamesIn(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The bundle folders of the run with that process id in the temporary folder.
    std::vector<std::string> BundlesOf(pid_t pid)
    {
        const std::string prefix = "vexel-player-" + std::to_string(pid) + "-";
        std::vector<std::string> bundles;
        for (const std::string& name : NamesIn(fs::temp_directory_path()))
            if (name.compare(0, prefix.size(), prefix) == 0)
                bundles.push_back(name);
        return bundles;
    }
}

TEST(PlayerExecutable, PresentsHundredTwentyFramesOnGeneratedDataAndWritesTheLastAsPNG)
{
    const fs::path folder = PlayerTestFolder("vexel_player_exe_frames");
    const fs::path shot = folder / "last.png";
    const RunResult r = RunPlayer(folder, "-frames 120 -batchmode -screenshot '" + shot.string() + "'");
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(Contains(r.output, "-> applicationDidFinishLaunching()\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "Initialize engine version: ")) << r.output;
    EXPECT_TRUE(Contains(r.output, "OPENGL LOG: Creating OpenGL ES 3")) << r.output;
    // Metal is absent here, so the shell's order falls to OpenGL ES 3.
    EXPECT_TRUE(Contains(r.output, "player: rendering API OpenGL ES 3\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "player: 120 presented frames in ")) << r.output;
    EXPECT_TRUE(Contains(r.output, "player: start-up to the first presented frame ")) << r.output;
    EXPECT_TRUE(Contains(r.output, "player: mean CPU time per frame ")) << r.output;
    EXPECT_TRUE(Contains(r.output, "player: last frame written to " + shot.string() + "\n")) << r.output;

    // The frame has the main screen's pixel size.
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(ReadPNGSize(shot, width, height)) << r.output;
    EXPECT_EQ(uint32_t(screen.widthPoints * screen.scale), width);
    EXPECT_EQ(uint32_t(screen.heightPoints * screen.scale), height);

    // The default 2D settings ask for solver limits the packaged library does not follow: the start
    // names them once, on a console line of its own that is no logged message.
    EXPECT_EQ(1u, CountOf(r.output, "Physics2D: the packaged Box2D compiles its solver limits in and runs with maximum translation 2 per step "
                                    "(settings: 100), maximum rotation 90 degrees per step (settings: 360);")) << r.output;
    // The class library and the engine's script assembly hold every class the start-up looks up:
    // the run logs nothing.
    EXPECT_EQ("", LoggedMessages(r.output)) << r.output;
    fs::remove_all(folder);
}

TEST(PlayerExecutable, WritesEveryNthPresentedFrame)
{
    const fs::path folder = PlayerTestFolder("vexel_player_exe_every");
    const RunResult r = RunPlayer(folder, "-frames 7 -screenshot-every 3 -screenshot '" + (folder / "shots" / "shot.png").string() + "'");
    EXPECT_EQ(0, r.status) << r.output;
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "shots"))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(std::vector<std::string>({"shot-00003.png", "shot-00006.png"}), written) << r.output;
    fs::remove_all(folder);
}

// The frame goes to a temporary file beside the target first, so a write that fails half-way
// leaves the previous file whole; the run then says why and fails.
TEST(PlayerExecutable, AFrameThatCannotBeWrittenKeepsThePreviousFileAndFailsTheRun)
{
    const fs::path folder = fs::path(testing::TempDir()) / "vexel_player_exe_unwritable";
    const fs::path shots = folder / "shots";
    fs::remove_all(folder);
    fs::create_directories(shots);
    const fs::path shot = shots / "last.png";
    std::ofstream(shot) << "the previous frame";
    // Files may not grow past 1 KiB, and the signal is ignored: the write stops part-way.
    const RunResult r = RunPlayer(folder, "-frames 3 -screenshot '" + shot.string() + "'", "ulimit -f 2; trap '' XFSZ;");
    EXPECT_EQ(1, r.status) << r.output;
    EXPECT_TRUE(Contains(r.output, "Failed to store screen shot")) << r.output;
    EXPECT_TRUE(Contains(r.output, "vexel-player: 1 screenshot(s) not written, the last: " + shot.string() + ": File too large\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "player: no frame was written to " + shot.string() + "\n")) << r.output;
    std::ifstream in(shot);
    EXPECT_EQ("the previous frame", std::string(std::istreambuf_iterator<char>(in), {}));
    // Only the target is there: the temporary file went with the failure.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(shots))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>({"last.png"}), names);
    fs::remove_all(folder);
}

// -screenshot writes onto a regular file or a new path only: a FIFO, a device node or a folder, at
// the path or at a numbered frame's path, ends the run at start-up, before the engine starts, and
// is left as it was.
TEST(PlayerExecutable, AScreenshotPathThatIsNotARegularFileIsRefusedAtStartUpAndLeftAlone)
{
    const fs::path folder = PlayerTestFolder("vexel_player_exe_screenshot_targets");
    const fs::path fifo = folder / "pipe.png";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const fs::path shelf = folder / "shelf.png";
    fs::create_directories(shelf / "inside");
    const fs::path numbered = folder / "every.png";
    const fs::path numberedFifo = folder / "every-00006.png";
    ASSERT_EQ(0, mkfifo(numberedFifo.c_str(), 0600));
    struct Case
    {
        std::string arguments;
        fs::path refused;
        const char* what;
    };
    const Case cases[] = {
        {"-frames 3 -screenshot '" + fifo.string() + "'", fifo, "a FIFO"},
        {"-frames 3 -screenshot /dev/null", "/dev/null", "a device"},
        {"-frames 3 -screenshot '" + shelf.string() + "'", shelf, "a folder"},
        {"-frames 9 -screenshot-every 3 -screenshot '" + numbered.string() + "'", numberedFifo, "a FIFO"},
        {"-frames 9 -screenshot-at 2,6 -screenshot '" + numbered.string() + "'", numberedFifo, "a FIFO"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        // A reader of the FIFO would see the player open it; under a kill-timeout a blocked open
        // would also end the test rather than hang it.
        const RunResult r = RunPlayer(folder, c.arguments, "timeout -s KILL 60");
        EXPECT_EQ(2, r.status) << r.output;
        EXPECT_TRUE(Contains(r.output, "vexel-player: cannot write a screenshot to " + c.refused.string() + ": it is " + c.what))
            << r.output;
        EXPECT_TRUE(Contains(r.output, "\nusage: vexel-player [-frames N] ")) << r.output;
        EXPECT_FALSE(Contains(r.output, "applicationDidFinishLaunching")) << r.output;
    }
    EXPECT_EQ(fs::file_type::fifo, fs::symlink_status(fifo).type());
    EXPECT_EQ(fs::file_type::fifo, fs::symlink_status(numberedFifo).type());
    EXPECT_EQ(fs::file_type::character, fs::status("/dev/null").type());
    EXPECT_TRUE(fs::is_directory(shelf / "inside"));
    EXPECT_FALSE(fs::exists(numbered));
    fs::remove_all(folder);
}

TEST(PlayerExecutable, StartFailuresPrintTheirTextAndEndWithStatusOne)
{
    const fs::path folder = PlayerTestFolder("vexel_player_exe_start_failures");
    const fs::path corrupted = folder / "corrupted";
    fs::copy(VEXEL_PLAYER_CUBE_DATA_DIR, corrupted, fs::copy_options::recursive);
    fs::resize_file(corrupted / "globalgamemanagers", 200);
    struct Case
    {
        const char* what;
        std::string arguments;
        const char* environment;
        const char* text;
    };
    const Case cases[] = {
        {"missing data folder", "-frames 5 -datafolder '" + (fs::path(testing::TempDir()) / "vexel_no_such_data").string() + "'", "",
         "   Kavrel intialization failed\n"},
        {"corrupted globalgamemanagers", "-frames 5 -datafolder '" + corrupted.string() + "'", "", "   engine intialization failed\n"},
        // No EGL vendor library: the display cannot be initialised, so no API can be created.
        {"unusable EGL display", "-frames 5", "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/vendor.json", "   gfx device intialization failed\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const RunResult r = RunPlayer(folder, c.arguments, c.environment);
        EXPECT_EQ(1, r.status) << r.output;
        EXPECT_TRUE(Contains(r.output, c.text)) << r.output;
        EXPECT_FALSE(Contains(r.output, "player: rendering API")) << r.output;
    }
    // The bad data is read, never changed.
    EXPECT_EQ(200u, fs::file_size(corrupted / "globalgamemanagers"));
    fs::remove_all(folder);
}

TEST(PlayerExecutable, BadOptionsAreRefusedWithAUsageLineBeforeTheEngineStarts)
{
    struct Case
    {
        const char* arguments;
        const char* error;
    };
    const Case cases[] = {
        {"-frames 0", "-frames needs a positive number of frames, not \"0\""},
        {"-frames many", "-frames needs a positive number of frames, not \"many\""},
        {"-frames", "-frames needs a positive number of frames\n"},
        {"-frames -5", "-frames needs a positive number of frames, not \"-5\""},
        // Every occurrence is checked: a bad value is refused whatever follows it.
        {"-frames 5 -frames x", "-frames needs a positive number of frames, not \"x\""},
        {"-frames abc -frames 4", "-frames needs a positive number of frames, not \"abc\""},
        {"--frames 3", "unknown switch --frames"},
        {"-unknownoption", "unknown switch -unknownoption"},
        {"-frames 3 stray", "unexpected argument \"stray\""},
        {"-batchmode yes", "unexpected argument \"yes\""},
        {"-screenshot-at 3", "-screenshot-at needs -screenshot <file.png>"},
        {"-stackTraceLogType full", "-stackTraceLogType needs None, ScriptOnly or Full, not \"full\""},
        {"-screenshot-every 10", "-screenshot-every needs -screenshot <file.png>"},
        {"-screenshot-every -frames 3", "-screenshot-every needs a positive number of frames\n"},
        {"-frames 3 -datafolder", "-datafolder needs a path"},
        {"-screenshot -batchmode", "-screenshot needs a path"},
        {"-frames 3 -sandbox", "-sandbox needs a path"},
        {"-frames 3 -news-url", "-news-url needs an address"},
        {"-news-url '' -frames 3", "-news-url needs an address, not \"\""},
        {"-frames 3 -processors 0", "-processors needs a number of processors from 1 to 1024, not \"0\""},
        {"-frames 3 -processors 1025", "-processors needs a number of processors from 1 to 1024, not \"1025\""},
        {"-frames 3 -processors 999999999", "-processors needs a number of processors from 1 to 1024, not \"999999999\""},
        // A frame list: positive numbers, each between commas; every form of it is checked alone.
        {"-screenshot-at ''", "-screenshot-at needs frame numbers separated by commas, not \"\""},
        {"-screenshot-at 3,,5", "-screenshot-at needs frame numbers separated by commas, not \"3,,5\""},
        {"-screenshot-at ,3", "-screenshot-at needs frame numbers separated by commas, not \",3\""},
        {"-screenshot-at 3,", "-screenshot-at needs frame numbers separated by commas, not \"3,\""},
        {"-screenshot-at -3", "-screenshot-at needs frame numbers separated by commas, not \"-3\""},
        {"-screenshot-at 3,-5", "-screenshot-at needs frame numbers separated by commas, not \"3,-5\""},
        {"-screenshot-at 0", "-screenshot-at needs frame numbers separated by commas, not \"0\""},
        {"-screenshot-at 3,x", "-screenshot-at needs frame numbers separated by commas, not \"3,x\""},
        {"-screenshot-at '3, 5'", "-screenshot-at needs frame numbers separated by commas, not \"3, 5\""},
        {"-screenshot-at 2 -screenshot-at 3,", "-screenshot-at needs frame numbers separated by commas, not \"3,\""},
        {"-virtual-clock 0", "-virtual-clock needs frames per second from 1 to 1000, not \"0\""},
        {"-virtual-clock 1001", "-virtual-clock needs frames per second from 1 to 1000, not \"1001\""},
        {"-virtual-clock 30fps", "-virtual-clock needs frames per second from 1 to 1000, not \"30fps\""},
        {"-virtual-clock 30 -virtual-clock -30", "-virtual-clock needs frames per second from 1 to 1000, not \"-30\""},
        {"-virtual-clock", "-virtual-clock needs frames per second from 1 to 1000\n"},
        {"-input", "-input needs a path\n"},
        {"-input ''", "-input needs a path, not \"\""},
        // Text from the command line is echoed with its control bytes escaped.
        {"-frames \"$(printf '4\\033[2J')\"", "-frames needs a positive number of frames, not \"4\\x1B[2J\""},
        {"\"$(printf -- '-fr\\007ames')\"", "unknown switch -fr\\x07ames"},
    };
    const fs::path folder = PlayerTestFolder("vexel_player_exe_bad_options");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const RunResult r = RunPlayer(folder, c.arguments);
        EXPECT_EQ(2, r.status) << r.output;
        EXPECT_TRUE(Contains(r.output, std::string("vexel-player: ") + c.error)) << r.output;
        EXPECT_TRUE(Contains(r.output, "\nusage: vexel-player [-frames N] ")) << r.output;
        EXPECT_FALSE(Contains(r.output, "applicationDidFinishLaunching")) << r.output;
        EXPECT_EQ(std::string::npos, r.output.find_first_of("\x1b\x07")) << r.output;
    }
}

// scripts/run passes its defaults first and the user's switches after them.
TEST(PlayerExecutable, TheLastOccurrenceOfASwitchWins)
{
    const fs::path folder = PlayerTestFolder("vexel_player_exe_override");
    const RunResult r = RunPlayer(folder, "-frames 180 -datafolder '" + std::string(VEXEL_PLAYER_CUBE_DATA_DIR) + "' -screenshot '" + (folder / "default.png").string() +
                                  "' -FRAMES 5 -screenshot '" + (folder / "mine.png").string() + "'");
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(Contains(r.output, "player: 5 presented frames in ")) << r.output;
    EXPECT_TRUE(fs::is_regular_file(folder / "mine.png")) << r.output;
    EXPECT_FALSE(fs::exists(folder / "default.png")) << r.output;
    fs::remove_all(folder);
}

// What an app keeps between launches stays in its sandbox: a run that crashes leaves its report
// there, and the next start saves it into "CrashReports" once.
TEST(PlayerExecutable, TheRunAfterACrashSavesItsReportOnce)
{
    const fs::path folder = PlayerTestFolder("vexel_player_exe_crash");
    {
        RunningChildProcess player(PlayerCommand(folder / "Sandbox", "-batchmode"));
        ASSERT_TRUE(player.ReadUntil("player: rendering API")) << player.Output();
        EXPECT_TRUE(Contains(player.Output(), "CrashReporter: initialized\n")) << player.Output();
        player.Signal(SIGSEGV);
        const int status = player.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status << "\n" << player.Output();
    }
    const fs::path reports = folder / "Sandbox" / "Library" / "Caches" / "CrashReports";
    EXPECT_FALSE(fs::exists(reports));

    const RunResult next = RunPlayer(folder, "-frames 2");
    EXPECT_EQ(0, next.status) << next.output;
    EXPECT_TRUE(Contains(next.output, "CrashReporter: saved pending crash report.\n")) << next.output;
    ASSERT_TRUE(fs::is_directory(reports)) << next.output;
    const std::vector<std::string> saved = NamesIn(reports);
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(0u, saved[0].rfind("crash-", 0)) << saved[0];
    EXPECT_EQ(".vxcrash", fs::path(saved[0]).extension().string());
    std::ifstream in(reports / saved[0], std::ios::binary);
    const std::string report(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(Contains(report, "signal: " + std::to_string(SIGSEGV) + "\n")) << report;

    // Handled once: the report is no longer pending.
    const RunResult third = RunPlayer(folder, "-frames 2");
    EXPECT_EQ(0, third.status) << third.output;
    EXPECT_FALSE(Contains(third.output, "saved pending crash report")) << third.output;
    EXPECT_EQ(saved, NamesIn(reports));
    fs::remove_all(folder);
}

// Without -frames every presented frame replaces the screenshot; a kill at any point leaves the
// last whole frame. The next start removes what the killed run left: its bundle folder and the
// temporary files of its writes, but nothing of a process that still runs.
TEST(PlayerExecutable, AKillWhileFramesAreWrittenLeavesTheLastWholeAndTheNextRunCleansUp)
{
    const fs::path folder = PlayerTestFolder("vexel_player_exe_killed");
    const fs::path shots = folder / "shots";
    fs::create_directories(shots);
    const fs::path shot = shots / "frame.png";
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, shots.c_str(), IN_MOVED_TO), 0);

    pid_t killed = -1;
    {
        RunningChildProcess player(PlayerCommand(folder / "Sandbox", "-batchmode -screenshot '" + shot.string() + "'"));
        killed = player.Pid();
        int replaced = 0;
        bool ended = false;
        while (replaced < 5 && !ended)
        {
            pollfd events[2] = {{watch, POLLIN, 0}, {player.OutputDescriptor(), POLLIN, 0}};
            ASSERT_GT(poll(events, 2, -1), 0);
            if (events[0].revents & POLLIN)
            {
                alignas(inotify_event) char buffer[4096];
                const ssize_t length = read(watch, buffer, sizeof(buffer));
                for (ssize_t at = 0; at < length;)
                {
                    const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (event->len > 0 && std::strcmp(event->name, "frame.png") == 0)
                        ++replaced;
                    at += ssize_t(sizeof(inotify_event) + event->len);
                }
            }
            if (events[1].revents & (POLLIN | POLLHUP))
                ended = !player.ReadSome();
        }
        ASSERT_FALSE(ended) << player.Output();
        EXPECT_EQ(1u, BundlesOf(killed).size());
        player.Signal(SIGKILL);
        const int status = player.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status << "\n" << player.Output();
    }
    close(watch);

    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(DecodePNG(shot, width, height));
    EXPECT_EQ(uint32_t(screen.widthPoints * screen.scale), width);
    EXPECT_EQ(uint32_t(screen.heightPoints * screen.scale), height);

    // Beside whatever the kill left: a write of the killed run cut short, and one of a process
    // that runs (this test).
    std::ofstream(shots / ("frame.png." + std::to_string(killed) + "-4096.tmp")) << "part of a frame";
    const std::string running = "frame.png." + std::to_string(getpid()) + "-0.tmp";
    std::ofstream(shots / running) << "part of a frame";
    const RunResult next = RunPlayer(folder, "-frames 2 -screenshot '" + shot.string() + "'");
    EXPECT_EQ(0, next.status) << next.output;
    EXPECT_EQ(std::vector<std::string>({"frame.png", running}), NamesIn(shots));
    EXPECT_TRUE(DecodePNG(shot, width, height));
    // Any start removes it (with tests in parallel, maybe another run's before this one).
    EXPECT_TRUE(BundlesOf(killed).empty());
    fs::remove_all(folder);
}
// level0 as the player draws it: the camera's two cubes match the expected image everywhere but
// within a pixel of an outline, and the frame is the same whether the job system runs no worker
// (one processor) or four (five processors).
TEST(PlayerExecutable, DrawsLevel0AsTheExpectedImageWithAnyNumberOfJobWorkers)
{
    const fs::path folder = PlayerTestFolder("vexel_player_exe_level0");
    uint32_t expectedWidth = 0, expectedHeight = 0;
    std::vector<uint8_t> expected;
    ASSERT_TRUE(ReadRGBAPNG(CubeSceneExpectedImagePath(), expectedWidth, expectedHeight, expected));
    const CubeSceneFrame frame = ComputeCubeSceneFrame(expectedWidth, expectedHeight);
    // The committed image is the computed frame (CubeSceneFrameTests).
    ExpectPlayerDrawsTheFrameWithAnyNumberOfJobWorkers(folder, "-frames 10", frame, 1,
                                                       [](const std::string& output) { EXPECT_EQ("", LoggedMessages(output)) << output; });
    fs::remove_all(folder);
}

#endif
