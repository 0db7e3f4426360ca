// vexel-player's -cloud file: an entry that is not one stops the run before the engine starts,
// naming the file and the line, and every occurrence of the switch must be valid.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifdef VEXEL_PLAYER_EXECUTABLE
TEST(PlayerCloudFile, ABrokenCloudFileIsRefusedWithItsLine)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder("vexel_player_cloud_broken");
    std::ofstream(folder / "save.xml") << "<a/>";
    const struct
    {
        const char* text;
        const char* reason;
    } cases[] = {
        {"available yes\navailable maybe\n", ":2: availability is \"available yes\" or \"available no\""},
        {"# wait\ndelay -1\n", ":2: a delay is a number of frames, 0 to 600"},
        {"delay 601\n", ":1: a delay is a number of frames, 0 to 600"},
        {"delay 3x\n", ":1: a delay is a number of frames, 0 to 600"},
        {"fail read 0\n", ":1: a failure is \"fail exists|read|write <code>\" with a non-zero code"},
        {"fail copy 5\n", ":1: a failure is \"fail exists|read|write <code>\" with a non-zero code"},
        {"fail write 99999999999\n", ":1: a failure is \"fail exists|read|write <code>\" with a non-zero code"},
        {"document save.xml\n", ":1: a document needs a name and a file"},
        {"document ../save.xml save.xml\n", ":1: a document name is one file name"},
        {"document save.xml absent.xml\n", ":1: the document file " },
        {"\n\nicloud on\n", ":3: unknown entry \"icloud\""},
        {"\x1b[2Jclear\n", ":1: unknown entry \"\\x1B[2Jclear\""},
    };
    for (const auto& c : cases)
    {
        const fs::path file = folder / "cloud.txt";
        std::ofstream(file) << c.text;
        const ChildProcessResult r = RunPlayer(folder, "-frames 1 -batchmode -cloud '" + file.string() + "'");
        EXPECT_EQ(2, r.status) << c.text << r.output;
        EXPECT_EQ(1u, CountOf(r.output, file.string() + c.reason)) << r.output;
        EXPECT_EQ(0u, CountOf(r.output, "\x1b")) << r.output;
    }
    // An earlier bad occurrence is refused though a later one is fine; a missing file is refused.
    std::ofstream(folder / "good.txt") << "available no\ndelay 3\nfail exists 12\ndocument save.xml save.xml\n";
    std::ofstream(folder / "bad.txt") << "delay\n";
    const ChildProcessResult earlier =
        RunPlayer(folder, "-frames 1 -batchmode -cloud '" + (folder / "bad.txt").string() + "' -cloud '" + (folder / "good.txt").string() + "'");
    EXPECT_EQ(2, earlier.status) << earlier.output;
    EXPECT_EQ(1u, CountOf(earlier.output, (folder / "bad.txt").string() + ":1: ")) << earlier.output;
    const ChildProcessResult missing = RunPlayer(folder, "-frames 1 -batchmode -cloud '" + (folder / "absent.txt").string() + "'");
    EXPECT_EQ(2, missing.status) << missing.output;
    EXPECT_EQ(1u, CountOf(missing.output, (folder / "absent.txt").string() + ": cannot be read")) << missing.output;
    fs::remove_all(folder);
}

// A good file's documents are in the sandbox's iCloud folder when the run starts.
TEST(PlayerCloudFile, ItsDocumentsAreInTheSandboxsCloudFolder)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder("vexel_player_cloud_document");
    std::ofstream(folder / "copy.xml", std::ios::binary) << "<copy/>\n";
    std::ofstream(folder / "cloud.txt") << "# an account with one document\navailable yes\ndelay 3\ndocument vexel_progress.xml copy.xml\n";
    const ChildProcessResult r =
        RunPlayer(folder, "-frames 1 -batchmode -datafolder '" + FixtureFolder("gamecenter") + "' -cloud '" + (folder / "cloud.txt").string() + "'");
    EXPECT_EQ(0, r.status) << r.output;
    std::ifstream in(folder / "Sandbox" / "Library" / "CloudDocs" / "vexel_progress.xml", std::ios::binary);
    EXPECT_EQ("<copy/>\n", std::string(std::istreambuf_iterator<char>(in), {}));
    fs::remove_all(folder);
}
#endif
