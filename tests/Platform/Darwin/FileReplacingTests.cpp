// Whole-file replacement: the old file survives every failure, no temporary file stays behind,
// writers never share a temporary, and the temporaries of writers that are gone are cleaned up.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <thread>
#include <vector>
#include "Platform/Darwin/FileReplacing.h"
#include "tests/Common/ReplacingFileLeftovers.h"
#include "tests/Foundation/Utilities/FileSizeLimit.h"

namespace
{
class FileReplacingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexel-replacing-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    std::string Path(const std::string& relative) const { return m_Root + "/" + relative; }
    void WriteFile(const std::string& path, const char* text) const { std::ofstream(path) << text; }
    std::string ReadFile(const std::string& path) const
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string m_Root;
};
}

TEST_F(FileReplacingTest, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string bytes = "new content";
    std::string error;
    // A new file, then a replacement of a longer one: nothing of the old content stays.
    EXPECT_TRUE(WriteFileReplacing(Path("f"), bytes.data(), bytes.size(), &error)) << error;
    EXPECT_EQ(ReadFile(Path("f")), bytes);
    WriteFile(Path("g"), "an older and longer content");
    EXPECT_TRUE(WriteFileReplacing(Path("g"), bytes.data(), bytes.size(), &error)) << error;
    EXPECT_EQ(ReadFile(Path("g")), bytes);
    EXPECT_TRUE(WriteFileReplacing(Path("empty"), nullptr, 0, &error)) << error;
    EXPECT_EQ(ReadFile(Path("empty")), "");

    // Failures give the reason and change nothing.
    ASSERT_TRUE(std::filesystem::create_directories(Path("folder/inside")));
    struct Case
    {
        const char* target;
        const char* reason;
    };
    const Case cases[] = {
        {"nowhere/f", "No such file or directory"},
        {"f/under-a-file", "Not a directory"},
        {"folder", "Is a directory"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        error.clear();
        EXPECT_FALSE(WriteFileReplacing(Path(c.target), bytes.data(), bytes.size(), &error));
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_FALSE(WriteFileReplacing(Path("folder"), bytes.data(), bytes.size(), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder/inside")));
    EXPECT_EQ(ReadFile(Path("f")), bytes);

    // A write stopped part-way keeps the whole old file.
    {
        FileSizeLimit limit(4);
        ASSERT_TRUE(limit.IsApplied());
        EXPECT_FALSE(WriteFileReplacing(Path("g"), bytes.data(), bytes.size(), &error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(ReadFile(Path("g")), bytes);

    // No temporary file is left behind, after success or failure.
    std::set<std::string> names;
    for (const char* name : {"f", "g", "empty", "folder"})
        names.insert(name);
    std::set<std::string> found;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(m_Root))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, names);
}

// A process killed between creating its temporary file and the rename leaves that file; the next
// start removes it, but never one of a process that still runs or a file of another form.
TEST_F(FileReplacingTest, StaleReplacingFilesOfDeadProcessesAreRemoved)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), alive = std::to_string(getpid()), parent = std::to_string(getppid());
    struct Case
    {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"shot.png." + dead + "-0.tmp", true},
        {"shot-00003.png." + dead + "-17.tmp", true},
        {"shot.png." + alive + "-0.tmp", false},   // this process
        {"shot.png." + parent + "-3.tmp", false},  // another process that runs
        {"other.png." + dead + "-0.tmp", false},   // not of the prefix
        {"shot.png.tmp", false},
        {"shot.png." + dead + "-.tmp", false},
        {"shot.png." + dead + "-0x.tmp", false},
        {"shot.png.-0.tmp", false},
        {"shot.png." + dead + "-0.tmp.keep", false},
        {"shot.png", false},
    };
    for (const Case& c : cases)
        WriteFile(Path(c.name.c_str()), "part of a frame");
    // A folder of that form is not a file the writer left.
    const std::string folder = "shot.png." + dead + "-1.tmp";
    ASSERT_TRUE(std::filesystem::create_directories(Path(folder.c_str())));

    EXPECT_EQ(RemoveStaleReplacingFiles(m_Root, "shot"), 2);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::is_regular_file(Path(c.name.c_str())), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(Path(folder.c_str())));
    EXPECT_EQ(RemoveStaleReplacingFiles(m_Root, "shot"), 0);
    EXPECT_EQ(RemoveStaleReplacingFiles(Path("no-such-folder"), ""), 0);
}

// An id that runs is no proof: a file last written before the process that now has its id started
// was left by an earlier process (the id was reused, or is this process's own from a run before).
// An empty prefix cleans the whole folder, of every target's temporaries and nothing else.
TEST_F(FileReplacingTest, StaleReplacingFilesOfAReusedProcessIdAreRemoved)
{
    const std::string earlier = MakeReplacingTemporaryFile(Path("__info"), 3, true);
    const std::string inFlight = MakeReplacingTemporaryFile(Path("__info"), 4, false);
    const std::string otherTarget = MakeReplacingTemporaryFile(Path("5.cache"), 5, true);
    // The parent process runs, but started long after this file of its id was written.
    const std::string parent = Path("__info." + std::to_string(getppid()) + "-6.tmp");
    WriteFile(parent, "part of a write");
    const utimbuf old{1000000000, 1000000000};
    ASSERT_EQ(utime(parent.c_str(), &old), 0);
    WriteFile(Path("__info"), "whole");
    WriteFile(Path("notes.tmp"), "not a temporary of the replacement");

    EXPECT_EQ(RemoveStaleReplacingFiles(m_Root, ""), 3);
    EXPECT_FALSE(std::filesystem::exists(earlier));
    EXPECT_FALSE(std::filesystem::exists(otherTarget));
    EXPECT_FALSE(std::filesystem::exists(parent));
    EXPECT_TRUE(std::filesystem::is_regular_file(inFlight));
    EXPECT_EQ(ReadFile(Path("__info")), "whole");
    EXPECT_EQ(ReadFile(Path("notes.tmp")), "not a temporary of the replacement");
}

// Writers of one target at the same time each get a temporary file of their own: every write
// succeeds and the target ends as one writer's whole content, never a mixture. (A fixed temporary
// name shared by them lets one truncate or rename away what another is writing.)
TEST_F(FileReplacingTest, TwoWritersNeverShareATemporaryFile)
{
    const int kWriters = 6, kWrites = 40;
    const size_t kSize = 64 * 1024;
    const std::string target = Path("shared.plist");
    std::vector<std::string> contents;
    for (int writer = 0; writer < kWriters; ++writer)
        contents.push_back(std::string(kSize, char('a' + writer)));
    std::vector<int> failures(kWriters, 0);
    std::vector<std::thread> threads;
    for (int writer = 0; writer < kWriters; ++writer)
        threads.emplace_back([&, writer] {
            for (int i = 0; i < kWrites; ++i)
                if (!WriteFileReplacing(target, contents[writer].data(), kSize, nullptr))
                    ++failures[writer];
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(kWriters, 0));
    const std::string result = ReadFile(target);
    EXPECT_NE(std::find(contents.begin(), contents.end(), result), contents.end()) << "the target is no writer's whole content";
    // A second process writing beside this one names its temporaries by its own id.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(WriteFileReplacing(target, contents[0].data(), kSize, nullptr) ? 0 : 1);
    const bool written = WriteFileReplacing(target, contents[1].data(), kSize, nullptr);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(written);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::set<std::string> found;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(m_Root))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, std::set<std::string>({"shared.plist"}));
}

// Files set aside in turn under one suffix each keep their bytes under a name of their own; a
// missing file or a full set of names fails and moves nothing.
TEST_F(FileReplacingTest, FilesSetAsideInTurnEachKeepANameOfTheirOwn)
{
    const std::string file = Path("save.xml");
    std::vector<std::string> asides;
    for (const char* content : {"first damaged", "second damaged", "third damaged"})
    {
        WriteFile(file, content);
        std::string aside, error;
        ASSERT_TRUE(MoveFileAside(file, ".bad", &aside, &error)) << error;
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(ReadFile(aside), content);
        asides.push_back(aside);
    }
    EXPECT_EQ(asides, (std::vector<std::string>{file + ".bad", file + ".bad.2", file + ".bad.3"}));
    EXPECT_EQ(ReadFile(file + ".bad"), "first damaged");

    std::string aside = "unchanged", error;
    EXPECT_FALSE(MoveFileAside(Path("missing"), ".bad", &aside, &error));
    EXPECT_EQ(aside, "unchanged");
    EXPECT_FALSE(error.empty());

    // Every name taken: the file stays where it is.
    WriteFile(Path("full"), "kept");
    WriteFile(Path("full.bad"), "aside");
    for (int number = 2; number <= kMaxAsideNames; ++number)
        WriteFile(Path("full.bad." + std::to_string(number)), "aside");
    EXPECT_FALSE(MoveFileAside(Path("full"), ".bad", nullptr, &error));
    EXPECT_EQ(ReadFile(Path("full")), "kept");
    EXPECT_EQ(error, "every name for it is taken");
}
