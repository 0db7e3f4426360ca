#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

namespace
{
// Parses a command line for one test and restores the process's state afterwards.
class CommandLineTest : public testing::Test
{
protected:
    void SetUp() override { m_SavedTraceType = GetStackTraceLogType(); }
    void TearDown() override
    {
        ParseCommandLine(0, nullptr);
        SetStackTraceLogType(m_SavedTraceType);
    }
    void Parse(std::vector<const char*> arguments)
    {
        m_Arguments = std::move(arguments);
        ParseCommandLine(int32_t(m_Arguments.size()), m_Arguments.data());
    }

    std::vector<const char*> m_Arguments;
    int32_t m_SavedTraceType = 1;
};
}

TEST_F(CommandLineTest, SwitchesNeedOneHyphenAndIgnoreCase)
{
    struct Case { const char* argument; bool batchMode; } cases[] = {
        {"-batchmode", true}, {"-BATCHMODE", true}, {"--batchmode", false}, {"batchmode", false},
    };
    for (const Case& c : cases)
    {
        Parse({"player", c.argument});
        EXPECT_EQ(HasCommandLineArgument("batchmode"), c.batchMode) << c.argument;
        EXPECT_EQ(IsInteractiveMode(), !c.batchMode) << c.argument;
    }
}

TEST_F(CommandLineTest, CachedFlags)
{
    Parse({"player"});
    EXPECT_TRUE(IsInteractiveMode());
    EXPECT_FALSE(IsRunningNativeTests());
    Parse({"player", "-automated", "-runnativetests"});
    EXPECT_FALSE(IsInteractiveMode());
    EXPECT_TRUE(IsRunningNativeTests());
}

TEST_F(CommandLineTest, ValuesRunToTheNextSwitch)
{
    Parse({"player", "-fmoddebuglevel", "3", "4", "-x", "-fmoddebuglevel", "9"});
    EXPECT_EQ(GetCommandLineArgumentValues("fmoddebuglevel"), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(GetCommandLineArgumentValue("fmoddebuglevel"), "3");
    EXPECT_TRUE(GetCommandLineArgumentValues("x").empty());
    EXPECT_TRUE(GetCommandLineArgumentValues("absent").empty());
    EXPECT_EQ(GetCommandLineArgumentValue("absent"), "");

    Parse({"player", "-fmoddebuglevel"});
    EXPECT_TRUE(GetCommandLineArgumentValues("fmoddebuglevel").empty());
    EXPECT_EQ(GetCommandLineArgumentValue("fmoddebuglevel"), "");
}

TEST_F(CommandLineTest, StackTraceLogTypeNeedsExactValue)
{
    struct Case { const char* value; int32_t type; } cases[] = {
        {"None", 0}, {"ScriptOnly", 1}, {"Full", 2}, {"full", 1}, {"", 1},
    };
    for (const Case& c : cases)
    {
        SetStackTraceLogType(1);
        if (c.value[0] != '\0')
            Parse({"player", "-stackTraceLogType", c.value});
        else
            Parse({"player", "-stackTraceLogType"});
        EXPECT_EQ(GetStackTraceLogType(), c.type) << c.value;
    }
}
