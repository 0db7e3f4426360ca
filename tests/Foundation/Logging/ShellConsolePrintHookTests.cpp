#include <gtest/gtest.h>
#include <cstdio>
#include <unistd.h>
#include "Platform/Darwin/SystemLog.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/ShellConsolePrintHook.h"

namespace
{
    class ShellConsolePrintHookTest : public ::testing::Test
    {
    protected:
        void SetUp() override { m_Previous = GetConsolePrintHook(); SetConsolePrintHook(nullptr); SystemLogClear(); }
        void TearDown() override { SetConsolePrintHook(m_Previous); SystemLogClear(); }
        ConsolePrintHook m_Previous = nullptr;
    };
}

TEST_F(ShellConsolePrintHookTest, UnseekableOutputRoutesConsoleToSystemLog)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FILE* pipeOut = fdopen(fds[1], "w");
    ASSERT_NE(pipeOut, nullptr);
    EXPECT_TRUE(SetShellConsolePrintHook(pipeOut));
    fclose(pipeOut);
    char first = 0;
    EXPECT_EQ(read(fds[0], &first, 1), 1);
    EXPECT_EQ(first, '\n');
    close(fds[0]);

    EXPECT_EQ(GetConsolePrintHook(), &SystemLogConsolePrintHook);
    ConsolePrintf("to the system log %d\n", 3);
    auto entries = SystemLogCopyEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "to the system log 3\n");
    EXPECT_EQ(entries[0].level, 5);
}

TEST_F(ShellConsolePrintHookTest, FileOutputKeepsTheConsoleAsItIs)
{
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(SetShellConsolePrintHook(file));
    EXPECT_EQ(ftell(file), 1); // the line feed
    fclose(file);
    EXPECT_EQ(GetConsolePrintHook(), nullptr);
}

TEST(SystemLogConsolePrintHook, LetsStandardOutputPrintToo)
{
    SystemLogClear();
    auto call = [](const char* format, ...) {
        va_list args;
        va_start(args, format);
        int result = SystemLogConsolePrintHook(2, format, args);
        va_end(args);
        return result;
    };
    EXPECT_EQ(call("%s-%d", "x", 1), 1);
    auto entries = SystemLogCopyEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "x-1");
    EXPECT_EQ(entries[0].level, 2);
    SystemLogClear();
}
