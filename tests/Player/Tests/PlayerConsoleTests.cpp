// vexel-player on the "log-levels" data, whose probe logs one message of each level: the console
// starts the first line of each error, assert, exception and warning message with its level's
// marker and leaves ordinary messages unmarked; ErrorLines reports the error, assert and exception
// messages, whatever their text says, and not the ordinary message that quotes "Failed"; the exit
// report counts the messages of each level.
#include <gtest/gtest.h>
#include <string>
#include "Tools/VexelPlayer/LogLevelProbe.h"
#include "Tools/VexelPlayer/PlayerConsole.h"
#include "tests/Player/Tests/PlayerRun.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
TEST(PlayerConsole, EachMessageCarriesItsLevelsMarkerAndTheExitReportCountsThem)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_console_levels");
    const ChildProcessResult r = RunPlayer(folder, "-frames 5 -virtual-clock 30 -batchmode -datafolder '" + FixtureFolder("log-levels") + "'");
    ASSERT_EQ(0, r.status) << r.output;

    std::string errors;
    for (const LogLevelProbeMessage& message : kLogLevelProbeMessages)
    {
        SCOPED_TRACE(message.text);
        const char* marker = PlayerConsoleMarker(message.type);
        const std::string line = std::string(marker != nullptr ? marker : "") + message.text;
        // The message's first line is the marker and the text, and only that one.
        EXPECT_EQ(LinesWithPrefix(r.output, line), std::vector<std::string>{""}) << r.output;
        if (message.type == kLogTypeError || message.type == kLogTypeAssert || message.type == kLogTypeException)
            errors += line + "\n";
    }
    EXPECT_EQ(ErrorLines(r.output), errors) << r.output;
    EXPECT_EQ(errors, std::string(kPlayerConsoleErrorMarker) + "x\n" + kPlayerConsoleAssertMarker + "the count went below zero\n" +
                          kPlayerConsoleExceptionMarker + "the run stopped halfway\n");

    const LoggedMessageCounts counts = LoggedMessageCountsOf(r.output);
    EXPECT_EQ(counts.errors, 1) << r.output;
    EXPECT_EQ(counts.asserts, 1) << r.output;
    EXPECT_EQ(counts.exceptions, 1) << r.output;
    EXPECT_EQ(counts.warnings, 1) << r.output;
    // The probe's ordinary message among the start-up's own.
    EXPECT_GE(counts.logs, 1) << r.output;
}

// The cube data logs no message of a problem's level: the report counts none.
TEST(PlayerConsole, ACleanRunCountsNoProblem)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_console_clean");
    const ChildProcessResult r = RunPlayer(folder, "-frames 3 -virtual-clock 30 -batchmode");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    const LoggedMessageCounts counts = LoggedMessageCountsOf(r.output);
    EXPECT_EQ(counts.errors, 0) << r.output;
    EXPECT_EQ(counts.asserts, 0) << r.output;
    EXPECT_EQ(counts.exceptions, 0) << r.output;
    EXPECT_EQ(counts.warnings, 0) << r.output;
}
#endif
