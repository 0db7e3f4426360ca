// vexel-player on the "class-library" data: the script "Driven.LibraryProbe" goes through the class
// library as the game does, writes its XML document into the sandbox's documents folder and logs
// each answer; the log lines and the file's bytes are exactly the expected ones, on a second run too.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "Tools/VexelPlayer/LibraryProbe.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    ChildProcessResult RunProbe(const fs::path& folder)
    {
        return RunPlayer(folder, "-frames 3 -batchmode -datafolder '" + FixtureFolder("class-library") + "'");
    }

    std::string ReadFile(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::string Entry(const char* key, const char* value)
    {
        return std::string("    <ProbeEntry>\n      <key>") + key + "</key>\n" + value + "    </ProbeEntry>\n";
    }

    const std::string kDocument =
        std::string("\xEF\xBB\xBF") +
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<ProbeDocument xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "version=\"1.01\" created=\"12/31/2024 23:59:58\">\n"
        "  <mood>Eager</mood>\n"
        "  <entries>\n" +
        Entry("count", "      <value xsi:type=\"xsd:int\">7</value>\n") + Entry("big", "      <value xsi:type=\"xsd:long\">1099511627776</value>\n") +
        Entry("ratio", "      <value xsi:type=\"xsd:float\">0.1</value>\n") + Entry("name", "      <value xsi:type=\"xsd:string\">a&lt;b</value>\n") +
        Entry("flag", "      <value xsi:type=\"xsd:boolean\">true</value>\n") + Entry("none", "") +
        "  </entries>\n"
        "</ProbeDocument>\n";

    std::vector<std::string> ExpectedLines()
    {
        return {
            "wrote LibraryProbe.xml, " + std::to_string(kDocument.size()) + " bytes",
            "read version 1.01, created 12/31/2024 23:59:58, mood Eager, 6 entries",
            "entry count = 7 (System.Int32)",
            "entry big = 1099511627776 (System.Int64)",
            "entry ratio = 0.1 (System.Single)",
            "entry name = a<b (System.String)",
            "entry flag = True (System.Boolean)",
            "entry none = null",
            "written again to the same bytes True",
            "parse \" -1.5e3 \" with style 167 = -1500",
            "parse \"1,234.5\" with style 111 = 1234.5",
            "round trip of 1.01 = 1.01",
            "round trip of 0.1 + 0.2 = 0.30000000000000004",
            "parse \"abc\" as Int32 = False",
            "date 12/31/2024 23:59:58 is day 366 of its year",
            "its text parsed back is equal True",
            "one day later is 01/01/2025 23:59:58, 86400000 ms",
            "UtcNow kind Utc",
            "MD5 of \"abc\" = 900150983cd24fb0d6963f7d28e17f72",
            // The published subtractive generator's first draws for seed 42.
            "Random(42) draws 66, 14, 12, 52, 16",
            "ProbeMood members Calm (calm and steady), Eager (eager to start), Weary",
            "Queue order 1, 2, 3",
            "command line holds -batchmode True",
            "documents folder exists True",
            "done",
        };
    }
}

TEST(ClassLibraryProbe, AScriptWritesAndReadsItsXmlAndLogsEveryAnswer)
{
    const fs::path folder = PlayerTestFolder("vexel_player_class_library");
    for (int run = 0; run < 2; ++run)
    {
        // The second run overwrites the file the first one left in the sandbox.
        const ChildProcessResult r = RunProbe(folder);
        ASSERT_EQ(0, r.status) << r.output;
        EXPECT_EQ(LinesWithPrefix(r.output, kLibraryProbeLogPrefix), ExpectedLines()) << r.output;
        EXPECT_EQ(ReadFile(folder / "Sandbox" / "Documents" / kLibraryProbeFileName), kDocument) << "run " << run;
        EXPECT_EQ(0u, CountOf(r.output, "MissingMethodException")) << r.output;
        EXPECT_EQ(0u, CountOf(r.output, "Unhandled managed exception")) << r.output;
    }
}
#endif
