// vexel-player's -cloud file: an entry that is not one stops the run before the engine starts,
// naming the file and the line, and every occurrence of the switch must be valid. On the "game"
// data with a signed-in Game Center account, the save probe's key makes the start-up's save steps
// run through the platform services: a first device persists its save and creates the iCloud copy
// from it, a later run adopts a copy that is ahead, and without iCloud only the local save is
// written. None of these runs opens a socket.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/IosPlatformServicesSave.h"
#include "Tools/VexelPlayer/ProgressProbe.h"
#include "Tools/VexelPlayer/SaveProbe.h"
#include "tests/Player/SocketGuard/SocketGuard.h"
#include "tests/Player/Tests/GameCenterAccount.h"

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

namespace
{
    std::string CloudRunFile(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A run of the "game" data whose input presses the save probe's key on frame 2, with the
    // signed-in account and the given iCloud account, the socket guard preloaded. With a copy in
    // iCloud the probe's steps end in frame 24: five records of three frames' delay each (the
    // exists query and read of the load, those of the sync, its write), one after the other.
    ChildProcessResult SaveProbeRun(const std::filesystem::path& folder, const std::string& cloud)
    {
        std::ofstream(folder / "keys.txt") << "2 key " << kSaveProbeStartKey << " down\n3 key " << kSaveProbeStartKey << " up\n";
        std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
        std::ofstream(folder / "cloud.txt") << cloud;
        return RunPlayer(folder,
                         "-frames 28 -virtual-clock 30 -batchmode -datafolder '" + FixtureFolder("game") + "' -input '" + (folder / "keys.txt").string() +
                             "' -gamecenter '" + (folder / "gamecenter.txt").string() + "' -cloud '" + (folder / "cloud.txt").string() + "'",
                         "LD_PRELOAD='" + std::string(VEXEL_SOCKET_GUARD) + "'");
    }

    std::vector<std::string> SaveProbeLines(const ChildProcessResult& r) { return LinesWithPrefix(r.output, kSaveProbeLogPrefix); }

    // "<n> entries": as many as the session registered keys.
    std::string SaveProbeEntries(const ChildProcessResult& r)
    {
        const std::vector<std::string> registered = LinesWithPrefix(r.output, "SaveData: registered keys: ");
        return (registered.size() == 1 ? registered[0] : std::string("(keys not registered once)")) + " entries";
    }

    // The save file with its counter and level set: a copy another device made further on.
    std::string SaveAheadOf(std::string save, const std::string& counter, const std::string& level)
    {
        const struct
        {
            std::string from, to;
        } edits[] = {
            {"<key>Boosts</key>\n    <value xsi:type=\"xsd:long\">0</value>", "<key>Boosts</key>\n    <value xsi:type=\"xsd:long\">" + counter + "</value>"},
            {"<key>Level</key>\n    <value xsi:type=\"xsd:int\">1</value>", "<key>Level</key>\n    <value xsi:type=\"xsd:int\">" + level + "</value>"},
        };
        for (const auto& edit : edits)
        {
            const size_t at = save.find(edit.from);
            if (at == std::string::npos)
                return std::string();
            save.replace(at, edit.from.size(), edit.to);
        }
        return save;
    }
}

// A first device: the sign-in ends ready, no save and no iCloud copy yet, so the defaults are
// persisted and become the iCloud copy byte for byte. The next run finds a copy that is ahead:
// the sync adopts it (the live values and the progress record follow) and uploads the merge.
TEST(PlayerCloudFile, TheSaveIsPersistedAndSyncedAndACopyAheadIsAdopted)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder("vexel_player_cloud_save_run");
    const fs::path save = folder / "Sandbox" / "Documents" / (kIosSaveFileName + 1);
    const fs::path copy = folder / "Sandbox" / "Library" / "CloudDocs" / kIosCloudDocumentName;

    const ChildProcessResult first = SaveProbeRun(folder, "available yes\ndelay 3\n");
    ASSERT_EQ(0, first.status) << first.output;
    EXPECT_EQ(1u, CountOf(first.output, "IosPlatformServices: ready state True\n")) << first.output;
    const std::vector<std::string> firstLines = {
        "ready True",
        "local save " + SaveProbeEntries(first) + ", counter 0 level 1",
        std::string("cloud save failed: ") + kIosCloudNoDocumentText,
        "persisted",
        "synced, counter 0 level 1",
    };
    EXPECT_EQ(firstLines, SaveProbeLines(first)) << first.output;
    EXPECT_EQ(1u, CountOf(first.output, kIosCloudCreateMessage)) << first.output;
    EXPECT_EQ(0u, CountOf(first.output, kSocketGuardLine)) << first.output;
    const std::string saved = CloudRunFile(save);
    ASSERT_FALSE(saved.empty()) << first.output;
    EXPECT_EQ(saved, CloudRunFile(copy));

    const std::string ahead = SaveAheadOf(saved, "9", "3");
    ASSERT_FALSE(ahead.empty()) << saved;
    std::ofstream(folder / "ahead.xml", std::ios::binary) << ahead;
    const ChildProcessResult second = SaveProbeRun(folder, "available yes\ndelay 3\ndocument " + std::string(kIosCloudDocumentName) + " ahead.xml\n");
    ASSERT_EQ(0, second.status) << second.output;
    const std::vector<std::string> secondLines = {
        "ready True",
        "local save " + SaveProbeEntries(second) + ", counter 0 level 1",
        "cloud save " + SaveProbeEntries(second) + ", counter 9 level 3",
        "persisted",
        "synced, counter 9 level 3",
    };
    EXPECT_EQ(secondLines, SaveProbeLines(second)) << second.output;
    EXPECT_EQ(1u, CountOf(second.output, kIosCloudAdoptMessage)) << second.output;
    // The adoption reloads the session's progress record: the progress probe's last line is of level 3.
    const std::vector<std::string> progress = LinesWithPrefix(second.output, kProgressProbeLogPrefix);
    ASSERT_FALSE(progress.empty()) << second.output;
    EXPECT_NE(std::string::npos, progress.back().find(" level 3 unlocked ")) << second.output;
    // Read twice: by the session's start-up and by the probe.
    EXPECT_EQ(2u, CountOf(second.output, "IosPlatformServices: reading the save file.\n")) << second.output;
    EXPECT_EQ(0u, CountOf(second.output, kSocketGuardLine)) << second.output;
    // The persisted save is this device's; the uploaded merge carries the copy's values.
    EXPECT_EQ(saved, CloudRunFile(save));
    EXPECT_EQ(ahead, CloudRunFile(copy));
    fs::remove_all(folder);
}

// Without iCloud each cloud load (the start-up's and the probe's) fails with its logged error, the
// sync fails without another one, the local save is written and no iCloud document appears.
TEST(PlayerCloudFile, WithoutICloudOnlyTheLocalSaveIsWritten)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder("vexel_player_cloud_save_unavailable");
    const ChildProcessResult r = SaveProbeRun(folder, "available no\ndelay 3\n");
    ASSERT_EQ(0, r.status) << r.output;
    const std::vector<std::string> lines = {
        "ready True",
        "local save " + SaveProbeEntries(r) + ", counter 0 level 1",
        std::string("cloud save failed: ") + kIosCloudUnavailableText,
        "persisted",
        std::string("sync failed: ") + kIosCloudUnavailableText,
    };
    EXPECT_EQ(lines, SaveProbeLines(r)) << r.output;
    // Once for the session's start-up, which asks for the copy too, and once for the probe.
    EXPECT_EQ(2u, CountOf(r.output, "IosPlatformServices: iCloud is not available.\n")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, kSocketGuardLine)) << r.output;
    EXPECT_FALSE(CloudRunFile(folder / "Sandbox" / "Documents" / (kIosSaveFileName + 1)).empty());
    EXPECT_TRUE(!fs::exists(folder / "Sandbox" / "Library" / "CloudDocs") || fs::is_empty(folder / "Sandbox" / "Library" / "CloudDocs"));
    fs::remove_all(folder);
}
#endif
