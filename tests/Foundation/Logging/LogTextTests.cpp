#include <gtest/gtest.h>
#include <string>
#include "Runtime/Foundation/Logging/LogText.h"

using namespace std::string_literals;

TEST(LogText, ControlBytesAreEscapedAndEverythingElseStands)
{
    const struct
    {
        std::string text, printed;
    } cases[] = {
        {"Data/level0", "Data/level0"},
        {"a\nforged line", "a\\x0Aforged line"},
        {"\x1b[2J\x1b[31mred", "\\x1B[2J\\x1B[31mred"},
        {"cr\r tab\t nul"s + '\0' + " del\x7f", "cr\\x0D tab\\x09 nul\\x00 del\\x7F"},
        // UTF-8 stays, but the C1 controls in their UTF-8 form (CSI here) do not.
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"\xc2\x9b" "2J", "\\xC2\\x9B2J"},
        {"\xc2", "\xc2"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeForLog(c.text), c.printed) << c.printed;
}

TEST(LogText, PathsUnderTheAliasAreNamedAsTheUserGaveThem)
{
    SetLogPathAlias("/tmp/vexel-player-1-abc/Data/", "my data");
    EXPECT_EQ(PathForLog("/tmp/vexel-player-1-abc/Data/level0"), "my data/level0");
    EXPECT_EQ(PathForLog("/tmp/vexel-player-1-abc/Data"), "my data");
    // Only whole folder names match, and the result is escaped like any text.
    EXPECT_EQ(PathForLog("/tmp/vexel-player-1-abc/Database"), "/tmp/vexel-player-1-abc/Database");
    EXPECT_EQ(PathForLog("/tmp/vexel-player-1-abc/Data/a\nb"), "my data/a\\x0Ab");
    EXPECT_EQ(PathForLog("/elsewhere/x\x1b"), "/elsewhere/x\\x1B");
    SetLogPathAlias("", "");
    EXPECT_EQ(PathForLog("/tmp/vexel-player-1-abc/Data/level0"), "/tmp/vexel-player-1-abc/Data/level0");
}
