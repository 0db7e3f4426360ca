#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "Classes/CrashReporting.h"
#include "Platform/CrashReporter/CrashReporter.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "tests/Common/ReplacingFileLeftovers.h"
#include <vector>

namespace
{
    std::string ReadAll(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    class CrashReportingTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/vexel-crash-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            folder = pattern;
            DeviceProfile profile = GetDefaultDeviceProfile();
            profile.sandboxPath = folder;
            profile.bundleIdentifier = "abc";
            profile.bundleDisplayName = "Disp";
            profile.bundleVersion = "1.2.3";
            SetDeviceProfile(profile);
            ShellPathsReset();
            CrashReporterGlueResetForTests();
        }
        void TearDown() override
        {
            SetDeviceProfile(GetDefaultDeviceProfile());
            ShellPathsReset();
            ASSERT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
        }
        std::string folder;
    };
}

TEST_F(CrashReportingTest, IdentityRecordBytesAndSecondInstallation)
{
    EngineCrashReporterAddCallback();
    uint8_t bytes[256];
    const size_t size = CrashReporterEncodeIdentityRecord(bytes, sizeof(bytes));
    // Identifier, display name and version of 3, 4 and 5 bytes, then the engine version in its
    // own length-prefixed field.
    const std::string engine = GetEngineVersionString();
    const std::string expected = std::string("\xC2\x3E\x1F\x0A\x12", 5) + "\x0A\x03" "abc" "\x12\x04" "Disp" "\x1A\x05" "1.2.3" +
                                 "\x12" + char(engine.size() + 2) + "\x0A" + char(engine.size()) + engine;
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), expected);

    SystemLogClear();
    EngineCrashReporterAddCallback();
    EXPECT_EQ(CrashReporterEncodeIdentityRecord(bytes, sizeof(bytes)), expected.size());
    EXPECT_EQ(EngineCrashReporterInit(), folder + "/Library/Caches/CrashReports");
}

// The scripts' start, in a child (it installs the signal handlers): the first call enables the
// collector and adds the project part to the identity record; a second call with other texts
// changes nothing. Each failed check ends the child with its own status.
TEST_F(CrashReportingTest, ScriptStartEnablesTheCollectorOnceAndRecordsTheProject)
{
    fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        EngineCrashReporterAddCallback();
        uint8_t before[256];
        const size_t beforeSize = CrashReporterEncodeIdentityRecord(before, sizeof(before));
        if (CrashReporter::Shared().IsEnabled())
            _exit(10);
        if (!ShellStartScriptCrashReporting("proj-7", "2.5", ""))
            _exit(11);
        if (!CrashReporter::Shared().IsEnabled())
            _exit(12);
        if (ShellStartScriptCrashReporting("other", "9.9", "x"))
            _exit(13);
        uint8_t after[256];
        const size_t afterSize = CrashReporterEncodeIdentityRecord(after, sizeof(after));
        // The project part: tag 3, length 13, then id "proj-7" and version "2.5"; the body length
        // (the record's second byte) grows by the part's 15 bytes.
        const std::string project = std::string("\x1A\x0D\x0A\x06", 4) + "proj-7" + "\x12\x03" "2.5";
        const std::string whole(reinterpret_cast<char*>(after), afterSize);
        if (afterSize != beforeSize + project.size() || whole.substr(beforeSize) != project)
            _exit(14);
        if (uint8_t(whole[2]) != uint8_t(before[2] + project.size()) || whole.compare(3, beforeSize - 3, reinterpret_cast<char*>(before) + 3, beforeSize - 3) != 0)
            _exit(15);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(CrashReportingTest, FatalSignalInChildWritesReportAndNextStartSavesAndPurgesIt)
{
    const std::string live = CrashReporter::Shared().LiveReportPath();
    EXPECT_EQ(live, folder + "/Library/Caches/" kCrashReporterDataFolder "/abc/" kCrashReporterLiveReportName);
    fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ShellStartCrashReporter();
        ShellForceCrash();
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGILL);

    const std::string report = ReadAll(live);
    EXPECT_EQ(report.rfind("Vexel crash report 1\n", 0), 0u) << report;
    EXPECT_NE(report.find("signal: " + std::to_string(SIGILL) + "\n"), std::string::npos);
    EngineCrashReporterAddCallback(); // captures the same identity here to compare
    uint8_t record[256];
    const size_t recordSize = CrashReporterEncodeIdentityRecord(record, sizeof(record));
    ASSERT_GT(report.size(), recordSize);
    EXPECT_EQ(report.substr(report.size() - recordSize), std::string(reinterpret_cast<char*>(record), recordSize));

    // The next start: exactly one saved report with the pending data, and nothing pending after;
    // what a save killed before its rename left in the folder goes.
    ASSERT_TRUE(FileManagerCreateDirectory(EngineCrashReporterInit(), true, nullptr));
    const std::string leftBehind = MakeReplacingTemporaryFile(EngineCrashReporterInit() + "/crash-1." kCrashReporterFileExtension, 1, true);
    const pid_t next = fork();
    ASSERT_GE(next, 0);
    if (next == 0)
    {
        ShellStartCrashReporter();
        _exit(CrashReporter::Shared().HasPendingCrashReport() ? 3 : 0);
    }
    ASSERT_EQ(waitpid(next, &status, 0), next);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(CrashReporter::Shared().HasPendingCrashReport());
    const std::vector<std::string> saved = FileManagerContentsOfDirectory(EngineCrashReporterInit());
    EXPECT_EQ(std::ifstream(leftBehind).good(), false) << leftBehind;
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].rfind("crash-", 0), 0u);
    EXPECT_EQ(saved[0].substr(saved[0].size() - 8), "." kCrashReporterFileExtension);
    EXPECT_EQ(ReadAll(EngineCrashReporterInit() + "/" + saved[0]), report);
}

TEST_F(CrashReportingTest, UncaughtExceptionIsLoggedBeforeThePreviousHandlerRuns)
{
    static std::vector<std::string>* seen = nullptr;
    std::vector<std::string> calls;
    seen = &calls;
    SetUncaughtExceptionHandler([](const char* name, const char*, const char*) {
        const std::vector<SystemLogEntry> entries = SystemLogCopyEntries();
        seen->push_back(std::string("previous ") + name + (entries.empty() ? "" : " after " + entries.back().text));
    });
    SystemLogClear();
    const pid_t child = fork(); // the start enables signal handlers; keep them out of this process
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ShellStartCrashReporter();
        RaiseUncaughtException("NSRangeException", "index 5 beyond bounds", "0 main\n1 start");
        _exit(calls.size() == 1 && calls[0] == "previous NSRangeException after Uncaught exception: NSRangeException: index 5 beyond bounds\n0 main\n1 start" ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    SetUncaughtExceptionHandler(nullptr);
}
