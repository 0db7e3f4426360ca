// vexel-player as its users run it: a separate process on the real clock and the generated data.
#include <gtest/gtest.h>
#include "tests/Common/ChildProcess.h"
#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <string>

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    typedef ChildProcessResult RunResult;

    RunResult RunPlayer(const std::string& arguments, const std::string& environment = "")
    {
        return RunChildProcess(environment + " '" VEXEL_PLAYER_EXECUTABLE "' " + arguments);
    }

    bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}

TEST(PlayerExecutable, RunsHundredTwentyFramesOnGeneratedDataAndExitsClean)
{
    const RunResult r = RunPlayer("-frames 120 -batchmode");
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(Contains(r.output, "Initialize engine version: ")) << r.output;
    EXPECT_TRUE(Contains(r.output, "OPENGL LOG: Creating OpenGL ES 3")) << r.output;
    // Metal is absent here, so the shell's order falls to OpenGL ES 3.
    EXPECT_TRUE(Contains(r.output, "player: rendering API OpenGL ES 3\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, "player: 120 frames")) << r.output;
    EXPECT_TRUE(Contains(r.output, "player: start-up to the first presented frame ")) << r.output;
    EXPECT_TRUE(Contains(r.output, "player: mean CPU time per frame ")) << r.output;
    // The class library holds every class the built-in class table names.
    EXPECT_FALSE(Contains(r.output, "Unable to find type [mscorlib.dll]")) << r.output;
    EXPECT_FALSE(Contains(r.output, "Unable to find method") && Contains(r.output, "[mscorlib.dll]")) << r.output;
}

TEST(PlayerExecutable, StartFailuresPrintTheirTextAndEndWithStatusOne)
{
    const fs::path corrupted = fs::path(testing::TempDir()) / "vexel_player_exe_corrupted";
    fs::remove_all(corrupted);
    fs::copy(VEXEL_PLAYER_DATA_DIR, corrupted, fs::copy_options::recursive);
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
        const RunResult r = RunPlayer(c.arguments, c.environment);
        EXPECT_EQ(1, r.status) << r.output;
        EXPECT_TRUE(Contains(r.output, c.text)) << r.output;
        EXPECT_FALSE(Contains(r.output, "player: rendering API")) << r.output;
    }
    // The bad data is read, never changed.
    EXPECT_EQ(200u, fs::file_size(corrupted / "globalgamemanagers"));
    fs::remove_all(corrupted);
}

TEST(PlayerExecutable, BadOptionsAreRefusedBeforeTheEngineStarts)
{
    const char* const cases[] = {"-frames 0", "-frames many", "-screenshot-every 10", "-screenshot-every -frames 3"};
    for (const char* arguments : cases)
    {
        SCOPED_TRACE(arguments);
        const RunResult r = RunPlayer(arguments);
        EXPECT_EQ(2, r.status) << r.output;
        EXPECT_TRUE(Contains(r.output, "vexel-player: ")) << r.output;
        EXPECT_FALSE(Contains(r.output, "applicationDidFinishLaunching")) << r.output;
    }
}
#endif
