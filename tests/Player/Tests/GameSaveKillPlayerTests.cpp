// vexel-player -virtual-clock 60 on the game's data ("game") with the craft's run (the craft pilot's
// keys of CraftRunTests): the wall ends the run and the results screen saves. A first run from an
// empty sandbox, with the socket guard preloaded, opens no socket and looks up no host name from the
// start-up through the run and the results' save, which writes the first save file. A run from that
// save with its results counter at 0 writes it again (the counter at 1) and reports every point of the calls
// that change the save path (the save killer preloaded, killing nowhere). Each of those points then
// gets a run of its own from the first save, killed with SIGKILL there: afterwards the save file is
// byte for byte the old one or, once the rename is through, the new one, never a part of either, and
// a following run reads it without setting it aside and removes the killed writer's temporary file.
#include <gtest/gtest.h>
#include <future>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Game/Core/SaveData.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/IosPlatformServicesSave.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "tests/Player/SaveKill/SaveKill.h"
#include "tests/Player/SocketGuard/SocketGuard.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_TEST_DATA_DIR) && defined(VEXEL_SAVE_KILL) && defined(VEXEL_SOCKET_GUARD)
namespace
{
    namespace fs = std::filesystem;

    // The craft hits the wall on frame 344; the results save on about frame 406.
    constexpr int kSaveKillRunFrames = 412;
    // A run that only starts up: the save is read on frame 6.
    constexpr int kSaveKillLoadFrames = 12;
    constexpr const char* kSaveKillReadLine = "IosPlatformServices: reading the save file.\n";

    fs::path SaveKillPath(const fs::path& folder) { return fs::absolute(folder / "Sandbox" / "Documents" / (kIosSaveFileName + 1)); }

    void WriteSaveKillFile(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The runs' common switches: the game's data on a small screen, which keeps the frames cheap.
    std::string SaveKillSwitches(const fs::path& folder, int frames)
    {
        std::ofstream(folder / "profile.txt") << "screen = 180x320@1\n";
        return "-frames " + std::to_string(frames) + " -virtual-clock 60 -batchmode -device-profile '" + (folder / "profile.txt").string() + "' -datafolder '" +
               FixtureFolder("game") + "'";
    }

    // The craft's run to the results and their save, with the given libraries preloaded and the
    // save killer stopping at the point (0: nowhere).
    ChildProcessResult CraftRunToTheSave(const fs::path& folder, const std::string& preload, int point)
    {
        std::ifstream pilot(std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/CraftPilot.txt");
        std::ofstream(folder / "input.txt") << pilot.rdbuf();
        return RunPlayer(folder, SaveKillSwitches(folder, kSaveKillRunFrames) + " -input '" + (folder / "input.txt").string() + "'",
                         "LD_PRELOAD='" + preload + "' " + kSaveKillPathVariable + "='" + SaveKillPath(folder).string() + "' " + kSaveKillPointVariable + "=" +
                             std::to_string(point));
    }

    ChildProcessResult SaveKillStartUp(const fs::path& folder)
    {
        return RunPlayer(folder, SaveKillSwitches(folder, kSaveKillLoadFrames));
    }

    // The killer's points as the run reported them: "<before|half|after> <call> <path>".
    std::vector<std::string> SaveKillPoints(const std::string& output)
    {
        std::vector<std::string> points;
        for (const std::string& line : LinesWithPrefix(output, kSaveKillLine))
            points.push_back(line.substr(line.find(' ') + 1));
        return points;
    }
}

TEST(GameSaveKillPlayer, ARunReachesNoHostAndASaveKilledAtAnyPointLeavesTheOldOrTheNewFileWhole)
{
    const fs::path first = PlayerTestFolder("vexel_player_save_kill_first");
    const ChildProcessResult run = CraftRunToTheSave(first, std::string(VEXEL_SOCKET_GUARD) + ":" + VEXEL_SAVE_KILL, 0);
    ASSERT_EQ(0, run.status) << run.output;
    ASSERT_NE(run.output.find(std::string(kCourseProbeLogPrefix) + "frame 345 state 2 top ResultsScreen"), std::string::npos) << run.output;
    EXPECT_EQ(0u, CountOf(run.output, kSocketGuardLine)) << "no socket and no name lookup\n" << run.output;
    EXPECT_EQ(1u, CountOf(run.output, "IosPlatformServices: writing ")) << run.output;
    const std::string firstSave = PlayerFileBytes(SaveKillPath(first));
    ASSERT_FALSE(firstSave.empty()) << run.output;

    // The run from that save, as it was before any results were shown (the results store the
    // number they have shown in this session): its save replaces it, through the file written
    // beside and renamed.
    std::string oldSave = firstSave;
    const std::string counter = std::string("<key>") + kSaveKeyResultsCounter + "</key>\n    <value xsi:type=\"xsd:int\">";
    const size_t counterAt = oldSave.find(counter + "1<");
    ASSERT_NE(counterAt, std::string::npos) << firstSave;
    oldSave[counterAt + counter.size()] = '0';
    const fs::path next = PlayerTestFolder("vexel_player_save_kill_next");
    WriteSaveKillFile(SaveKillPath(next), oldSave);
    const ChildProcessResult unkilled = CraftRunToTheSave(next, VEXEL_SAVE_KILL, 0);
    ASSERT_EQ(0, unkilled.status) << unkilled.output;
    const std::string newSave = PlayerFileBytes(SaveKillPath(next));
    ASSERT_EQ(newSave, firstSave) << "the results counter is stored again";
    // The save is written to a temporary file of the writer's own beside it ("<save>.<pid>-<n>.tmp").
    std::vector<std::string> points = SaveKillPoints(unkilled.output);
    const std::string temporary = SaveKillPath(next).string() + ".";
    std::string writing = "(no temporary file)";
    if (!points.empty() && points[0].rfind("before open " + temporary, 0) == 0)
    {
        writing = points[0].substr(std::string("before open ").size());
        const std::string serial = writing.substr(temporary.size());
        EXPECT_NE(serial.find('-'), std::string::npos) << writing;
        EXPECT_EQ(serial.substr(serial.size() - 4), ".tmp") << writing;
    }
    const std::vector<std::string> expectedPoints = {
        "before open " + writing, "after open " + writing, "before write ", "half write ", "after write ", "before close ", "after close ",
        "before rename " + SaveKillPath(next).string(), "after rename " + SaveKillPath(next).string()};
    EXPECT_EQ(points, expectedPoints) << unkilled.output;
    ASSERT_FALSE(points.empty()) << unkilled.output;

    // A run killed at each point, all at once.
    std::vector<fs::path> folders;
    std::vector<std::future<ChildProcessResult>> kills;
    for (size_t point = 1; point <= points.size(); ++point)
    {
        folders.push_back(PlayerTestFolder(("vexel_player_save_kill_" + std::to_string(point)).c_str()));
        WriteSaveKillFile(SaveKillPath(folders.back()), oldSave);
        kills.push_back(std::async(std::launch::async, [folder = folders.back(), point] { return CraftRunToTheSave(folder, VEXEL_SAVE_KILL, int(point)); }));
    }
    std::vector<std::future<ChildProcessResult>> loads;
    for (size_t i = 0; i < kills.size(); ++i)
    {
        const int point = int(i + 1);
        SCOPED_TRACE("killed " + points[i]);
        const ChildProcessResult killed = kills[i].get();
        // SIGKILL: the shell reports 128 + 9, or the child's death when it exec'd the player.
        EXPECT_TRUE(killed.status == 128 + 9 || killed.status == -1) << killed.status;
        const std::vector<std::string> passed = SaveKillPoints(killed.output);
        ASSERT_EQ(passed.size(), size_t(point)) << "the run stopped at its point\n" << killed.output;
        EXPECT_EQ(killed.output.find("ResultsScreen: the results sequence is done"), std::string::npos);
        const bool renamed = point == int(points.size());
        EXPECT_TRUE(PlayerFileBytes(SaveKillPath(folders[i])) == (renamed ? newSave : oldSave)) << (renamed ? "the new save" : "the old save");
        loads.push_back(std::async(std::launch::async, [folder = folders[i]] { return SaveKillStartUp(folder); }));
    }
    for (size_t i = 0; i < loads.size(); ++i)
    {
        SCOPED_TRACE("killed " + points[i]);
        const ChildProcessResult load = loads[i].get();
        EXPECT_EQ(0, load.status) << load.output;
        EXPECT_EQ(1u, CountOf(load.output, kSaveKillReadLine)) << load.output;
        EXPECT_EQ(0u, CountOf(load.output, kIosSaveUnreadableMessage)) << load.output;
        EXPECT_FALSE(fs::exists(SaveKillPath(folders[i]).string() + kIosBadSaveSuffix));
        // The killed writer's temporary file is gone after the next start.
        for (const fs::directory_entry& item : fs::directory_iterator(SaveKillPath(folders[i]).parent_path()))
            EXPECT_NE(item.path().extension(), ".tmp") << item.path();
        EXPECT_TRUE(PlayerFileBytes(SaveKillPath(folders[i])) == oldSave || PlayerFileBytes(SaveKillPath(folders[i])) == newSave) << "the read leaves it as it was";
    }
    fs::remove_all(first);
    fs::remove_all(next);
    if (!HasFailure())
        for (const fs::path& folder : folders)
            fs::remove_all(folder);
}
#endif
