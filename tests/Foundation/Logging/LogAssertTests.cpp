#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <unistd.h>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace
{
    struct ModeCase
    {
        int32_t mode;
        LogType type;
        int level;
    };

    // Every mode found at call sites, and each bit alone.
    const ModeCase kModeCases[] = {
        {0, kLogTypeLog, 0},
        {0x1, kLogTypeError, 0},
        {0x2, kLogTypeAssert, 1},
        {0x4, kLogTypeLog, 3},
        {0x10, kLogTypeError, 0},
        {0x11, kLogTypeError, 0},
        {0x40, kLogTypeError, 0},
        {0x80, kLogTypeWarning, 2},
        {0x100, kLogTypeError, 0},
        {0x200, kLogTypeWarning, 2},
        {0x400, kLogTypeLog, 3},
        {0x800, kLogTypeError, 0},
        {0x804, kLogTypeError, 3},
        {0x1000, kLogTypeWarning, 0},
        {0x2000, kLogTypeError, 0},
        {0x4000, kLogTypeLog, 0},
        {0x8000, kLogTypeLog, 0},
        {0x8011, kLogTypeError, 0},
        {0x20000, kLogTypeException, 0},
        {0x20104, kLogTypeException, 3},
        {0x40000, kLogTypeLog, 0},
        {0x100000, kLogTypeError, 0},
        {0x200000, kLogTypeAssert, 1},
        {0x4100, kLogTypeError, 0},
        {0x204000, kLogTypeAssert, 1},
        {0x4200, kLogTypeWarning, 2},
        {0x4400, kLogTypeLog, 3},
        {0x24000, kLogTypeException, 0},
    };

    std::string g_HookConsoleTrace;
    std::string g_HookListenerTrace;
    std::string g_HookFile;
    int32_t g_HookLine = -1;

    int FillingPreLogHook(std::string& message, std::string& listenerStackTrace, std::string& consoleStackTrace,
                          int32_t, std::string& file, int32_t* line, int32_t, int32_t)
    {
        message = "changed by hook";
        listenerStackTrace = g_HookListenerTrace;
        consoleStackTrace = g_HookConsoleTrace;
        if (!g_HookFile.empty())
            file = g_HookFile;
        if (g_HookLine >= 0)
            *line = g_HookLine;
        return 0;
    }

    class LogAssertTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            SetPreLogHook(nullptr);
            g_HookConsoleTrace.clear();
            g_HookListenerTrace.clear();
            g_HookFile.clear();
            g_HookLine = -1;
        }
        LogCapture capture;
    };
}

TEST(LogMode, TypeAndConsoleLevelPerMode)
{
    for (const ModeCase& c : kModeCases)
    {
        EXPECT_EQ(LogTypeFromMode(c.mode), c.type) << "mode 0x" << std::hex << c.mode;
        EXPECT_EQ(ConsoleLevelFromMode(c.mode), c.level) << "mode 0x" << std::hex << c.mode;
    }
}

TEST_F(LogAssertTest, EmitGivesListenersTheTypeAndTheHookTheLevelOfEachMode)
{
    for (const ModeCase& c : kModeCases)
    {
        capture.Clear();
        EmitLogMessage("mode message", 0, "", 0, c.mode, 0, 0, 0);
        auto prints = capture.Prints();
        auto messages = capture.Messages();
        ASSERT_EQ(prints.size(), 1u);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(prints[0].level, c.level) << "mode 0x" << std::hex << c.mode;
        EXPECT_EQ(messages[0].type, c.type) << "mode 0x" << std::hex << c.mode;
        EXPECT_EQ(messages[0].message, "mode message");
        EXPECT_TRUE(messages[0].isMainThread);
    }
}

TEST_F(LogAssertTest, ConsoleFormatsOfEmitLogMessage)
{
    struct Case
    {
        int32_t stackTraceType;
        int32_t mode;
        int32_t errorNumber;
        const char* file;
        int32_t line;
        const char* hookTrace; // null: no pre-log hook
        const char* expected;
    };
    const Case cases[] = {
        // Default setting: the message, a line feed, the (empty) trace, the trailer and an empty line.
        {kStackTraceLogScriptOnly, 1, 0, "", 0, nullptr, "boom\n \n(Filename:  Line: 0)\n\n"},
        {kStackTraceLogFull, 4, 0, "Foo.cpp", 12, nullptr, "boom\n \n(Filename: Foo.cpp Line: 12)\n\n"},
        {kStackTraceLogScriptOnly, 1, 0, "Foo.cpp", 12, "at Foo()\n", "boom\nat Foo()\n \n(Filename: Foo.cpp Line: 12)\n\n"},
        // None: bare message, unless the mode forces the trailer; the hook's trace is dropped.
        {kStackTraceLogNone, 1, 0, "Foo.cpp", 12, nullptr, "boom\n"},
        {kStackTraceLogNone, 1, 0, "Foo.cpp", 12, "at Foo()\n", "boom\n"},
        {kStackTraceLogNone, 0x200, 0, "Foo.cpp", 12, nullptr, "boom\n \n(Filename: Foo.cpp Line: 12)\n\n"},
        {kStackTraceLogNone, 0x100, 0, "Foo.cpp", 12, "at Foo()\n", "boom\n \n(Filename: Foo.cpp Line: 12)\n\n"},
        // An error number selects its own forms, whatever the mode and setting.
        {kStackTraceLogNone, 4, 7, "Foo.cpp", 12, nullptr, "boom\n \n(Error: 7 Filename: Foo.cpp Line: 12)\n\n"},
        {kStackTraceLogScriptOnly, 0x20104, -3, "", 0, "trace", "boom\ntrace \n(Error: -3 Filename:  Line: 0)\n\n"},
    };
    for (const Case& c : cases)
    {
        capture.Clear();
        SetStackTraceLogType(c.stackTraceType);
        g_HookConsoleTrace = c.hookTrace ? c.hookTrace : "";
        SetPreLogHook(c.hookTrace ? &FillingPreLogHook : nullptr);
        EmitLogMessage("boom", c.errorNumber, c.file, c.line, c.mode, 0, 0, 0);
        EXPECT_EQ(capture.Text(), c.expected) << "mode 0x" << std::hex << c.mode << " type " << c.stackTraceType;
    }
}

TEST_F(LogAssertTest, DispatchWithoutConsoleTraceUsesTheOneLineForms)
{
    struct Case
    {
        int32_t stackTraceType;
        int32_t mode;
        int32_t errorNumber;
        const char* expected;
    };
    const Case cases[] = {
        {kStackTraceLogScriptOnly, 1, 0, "boom (Filename: F.cpp Line: 3)\n"},
        {kStackTraceLogNone, 1, 0, "boom\n"},
        {kStackTraceLogNone, 0x200, 0, "boom (Filename: F.cpp Line: 3)\n"},
        {kStackTraceLogNone, 1, 9, "boom (Error: 9 Filename: F.cpp Line: 3)\n"},
    };
    for (const Case& c : cases)
    {
        capture.Clear();
        SetStackTraceLogType(c.stackTraceType);
        FormatAndDispatchLog("boom", nullptr, nullptr, c.errorNumber, "F.cpp", 3, c.mode, 0, 0, 0);
        EXPECT_EQ(capture.Text(), c.expected);
    }
    // A multi-line message takes the two-line form even without a trace.
    capture.Clear();
    SetStackTraceLogType(kStackTraceLogScriptOnly);
    FormatAndDispatchLog("two\nlines", nullptr, nullptr, 0, "F.cpp", 3, 1, 0, 0, 0);
    EXPECT_EQ(capture.Text(), "two\nlines \n(Filename: F.cpp Line: 3)\n\n");
}

TEST_F(LogAssertTest, PreLogHookSetsTracesFileAndLineButNotTheMessage)
{
    g_HookConsoleTrace = "console trace";
    g_HookListenerTrace = "listener trace";
    g_HookFile = "Script.cs";
    g_HookLine = 42;
    SetPreLogHook(&FillingPreLogHook);
    EmitLogMessage("original", 0, "Native.cpp", 7, 1, 0, 0, 0);
    EXPECT_EQ(capture.Text(), "original\nconsole trace \n(Filename: Script.cs Line: 42)\n\n");
    auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "original");
    EXPECT_EQ(messages[0].stackTrace, "listener trace");

    // With None the listeners get an empty trace although the hook filled one.
    capture.Clear();
    SetStackTraceLogType(kStackTraceLogNone);
    EmitLogMessage("original", 0, "Native.cpp", 7, 1, 0, 0, 0);
    messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].stackTrace, "");
    EXPECT_EQ(capture.Text(), "original\n");
}

namespace
{
    std::vector<std::string> g_ListenerCalls;

    void FirstListener(const std::string& message, const std::string&, LogType, bool)
    {
        g_ListenerCalls.push_back("first:" + message);
        // Logging from a listener does not recurse: this message is lost.
        EmitLogMessage("from listener", 0, "", 0, 1, 0, 0, 0);
    }

    void SecondListener(const std::string& message, const std::string&, LogType, bool)
    {
        g_ListenerCalls.push_back("second:" + message);
    }

    void AddingListener(const std::string& message, const std::string&, LogType, bool)
    {
        g_ListenerCalls.push_back("adding:" + message);
        if (!GetLogMessageCallbacks().IsRegistered(&SecondListener))
            GetLogMessageCallbacks().Register(&SecondListener);
    }
}

TEST_F(LogAssertTest, ListenersRunInRegistrationOrderAndCannotRecurse)
{
    g_ListenerCalls.clear();
    LogMessageCallbackArray& listeners = GetLogMessageCallbacks();
    listeners.Register(&FirstListener);
    listeners.Register(&SecondListener);
    EmitLogMessage("hello", 0, "", 0, 4, 0, 0, 0);
    listeners.Unregister(&FirstListener);
    listeners.Unregister(&SecondListener);

    EXPECT_EQ(g_ListenerCalls, (std::vector<std::string>{"first:hello", "second:hello"}));
    // Only the outer message reached the console and the capturing listener (registered first).
    EXPECT_EQ(capture.Text().find("from listener"), std::string::npos);
    auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "hello");

    // The thread's flag is clear again: the next message goes through.
    capture.Clear();
    EmitLogMessage("again", 0, "", 0, 4, 0, 0, 0);
    EXPECT_EQ(capture.Messages().size(), 1u);
}

TEST_F(LogAssertTest, ListenerAddedDuringDispatchIsCalledForThatMessage)
{
    g_ListenerCalls.clear();
    GetLogMessageCallbacks().Register(&AddingListener);
    EmitLogMessage("m", 0, "", 0, 4, 0, 0, 0);
    GetLogMessageCallbacks().Unregister(&AddingListener);
    GetLogMessageCallbacks().Unregister(&SecondListener);
    EXPECT_EQ(g_ListenerCalls, (std::vector<std::string>{"adding:m", "second:m"}));
}

namespace
{
    void* LogFromThread(void*)
    {
        EmitLogMessage("from worker", 0, "", 0, 4, 0, 0, 0);
        return nullptr;
    }
}

TEST_F(LogAssertTest, ListenersAreToldWhetherTheMessageCameFromTheMainThread)
{
    Thread worker;
    worker.Run(&LogFromThread, nullptr);
    worker.WaitForExit();
    EmitLogMessage("from main", 0, "", 0, 4, 0, 0, 0);
    auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, "from worker");
    EXPECT_FALSE(messages[0].isMainThread);
    EXPECT_EQ(messages[1].message, "from main");
    EXPECT_TRUE(messages[1].isMainThread);
}

TEST_F(LogAssertTest, LogMessageOnceLogsEachKeyOnceUntilCleared)
{
    ClearLogMessagesOnce();
    LogMessageOnce("once", 1, 10);
    LogMessageOnce("once", 1, 10);
    EXPECT_EQ(capture.Messages().size(), 1u);
    LogMessageOnce("once", 4, 10);   // other mode
    LogMessageOnce("once", 1, 11);   // other object
    LogMessageOnce("once!", 1, 10);  // other text
    LogMessageOnce("onc", 1, 10);    // a prefix is another text too
    EXPECT_EQ(capture.Messages().size(), 5u);
    LogMessageOnce("once", 4, 10);
    EXPECT_EQ(capture.Messages().size(), 5u);

    ClearLogMessagesOnce();
    LogMessageOnce("once", 1, 10);
    EXPECT_EQ(capture.Messages().size(), 6u);
    // Logged with an empty file name and line 0.
    EXPECT_EQ(capture.Prints().back().text, "once\n \n(Filename:  Line: 0)\n\n");
    ClearLogMessagesOnce();
}

TEST(LogFormatString, FormatsAndCutsAt10239Characters)
{
    EXPECT_EQ(FormatString("%d-%s", 12, "ab"), "12-ab");
    std::string longText(20000, 'x');
    std::string formatted = FormatString("%s", longText.c_str());
    EXPECT_EQ(formatted.size(), 10239u);
    EXPECT_EQ(formatted, longText.substr(0, 10239));
    EXPECT_EQ(FormatString("%s", std::string(10239, 'y').c_str()).size(), 10239u);
}

TEST(LogLongMessage, PrintsLineByLine)
{
    struct Case
    {
        std::string text;
        int32_t limit;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"\r\nab\n\ncd", -1, {"ab\n", "cd\n"}},
        {"abcdefg\r\rhi\n", 3, {"abc\n", "def\n", "g\n", "hi\n"}},
        {"\n\n\r", -1, {}},
        {std::string(3000, 'z'), -1, {std::string(1023, 'z') + "\n", std::string(1023, 'z') + "\n", std::string(954, 'z') + "\n"}},
        {"abc", 0, {"abc\n"}}, // a limit below 1 means the default
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        PrintLongMessageByLines(c.text.c_str(), c.limit);
        std::vector<std::string> printed;
        for (const auto& print : capture.Prints())
        {
            printed.push_back(print.text);
            EXPECT_EQ(print.level, 5);
        }
        EXPECT_EQ(printed, c.lines);
    }
}

namespace
{
    // Runs fn with standard output redirected to a temporary file and returns what it wrote there.
    template<class Fn>
    std::string CaptureStandardOutput(Fn fn)
    {
        fflush(stdout);
        FILE* file = tmpfile();
        int saved = dup(fileno(stdout));
        dup2(fileno(file), fileno(stdout));
        fn();
        fflush(stdout);
        dup2(saved, fileno(stdout));
        close(saved);
        std::string text;
        rewind(file);
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
            text.append(buffer, n);
        fclose(file);
        return text;
    }
}

TEST(LogConsole, HookResultDecidesWhetherStandardOutputPrintsToo)
{
    {
        LogCapture capture(false);
        std::string out = CaptureStandardOutput([] { ConsolePrintf("hidden %d\n", 1); });
        EXPECT_EQ(out, "");
        EXPECT_EQ(capture.Text(), "hidden 1\n");
    }
    {
        LogCapture capture(true);
        std::string out = CaptureStandardOutput([] { ConsolePrintf("shown %d\n", 2); });
        EXPECT_EQ(out, "shown 2\n");
        EXPECT_EQ(capture.Text(), "shown 2\n");
    }
    ConsolePrintHook previous = GetConsolePrintHook();
    SetConsolePrintHook(nullptr);
    std::string out = CaptureStandardOutput([] { ConsolePrintf("plain %s\n", "text"); });
    SetConsolePrintHook(previous);
    EXPECT_EQ(out, "plain text\n");
}

namespace
{
    std::vector<std::pair<LogType, std::string>> g_Handled;

    void RecordingHandler(LogType type, const char* format, va_list args)
    {
        g_Handled.emplace_back(type, FormatStringV(format, args));
    }
}

TEST_F(LogAssertTest, LogHandlersGetTheMessageAndCleanupReleasesThem)
{
    g_Handled.clear();
    RegisterLogHandler(&RecordingHandler);
    EmitLogMessage("handled", 0, "", 0, 0x200, 0, 0, 0);
    EmitLogMessage("numbered", 12, "", 0, 1, 0, 0, 0);
    ASSERT_EQ(g_Handled.size(), 2u);
    EXPECT_EQ(g_Handled[0], std::make_pair(kLogTypeWarning, std::string("handled\n\n")));
    EXPECT_EQ(g_Handled[1], std::make_pair(kLogTypeError, std::string("numbered (Error: 12)\n\n")));

    CleanupLogging();
    EmitLogMessage("after cleanup", 0, "", 0, 1, 0, 0, 0);
    EXPECT_EQ(g_Handled.size(), 2u);
    // Logging itself still works after its state was released.
    EXPECT_NE(capture.Text().find("after cleanup"), std::string::npos);
}

namespace
{
    const char* MarkErrorsAndWarnings(LogType type)
    {
        switch (type)
        {
            case kLogTypeError: return "[E] ";
            case kLogTypeWarning: return "[W] ";
            case kLogTypeLog: return "";
            default: return nullptr;
        }
    }
}

// The console's prefix goes before the message's first line in each of its forms; listeners and
// handlers get the message alone, and a type without a prefix prints as before.
TEST_F(LogAssertTest, ConsolePrefixOfTheTypeLeadsEveryFormAndStaysOutOfTheMessage)
{
    struct Case
    {
        int32_t stackTraceType;
        int32_t mode;
        int32_t errorNumber;
        const char* consoleTrace;  // null: the one-line forms
        const char* expected;
    };
    const Case cases[] = {
        {kStackTraceLogScriptOnly, 1, 0, "at Foo()", "[E] boom\nat Foo() \n(Filename: F.cpp Line: 3)\n\n"},
        {kStackTraceLogScriptOnly, 0x200, 0, nullptr, "[W] boom (Filename: F.cpp Line: 3)\n"},
        {kStackTraceLogNone, 1, 0, nullptr, "[E] boom\n"},
        {kStackTraceLogNone, 1, 9, nullptr, "[E] boom (Error: 9 Filename: F.cpp Line: 3)\n"},
        {kStackTraceLogScriptOnly, 0x400, 0, nullptr, "boom (Filename: F.cpp Line: 3)\n"},
        {kStackTraceLogScriptOnly, 0x2, 0, nullptr, "boom (Filename: F.cpp Line: 3)\n"},
        {kStackTraceLogScriptOnly, 0x20000, 0, nullptr, "boom (Filename: F.cpp Line: 3)\n"},
    };
    ASSERT_EQ(GetConsoleLogTypePrefixHook(), nullptr);
    SetConsoleLogTypePrefixHook(&MarkErrorsAndWarnings);
    for (const Case& c : cases)
    {
        capture.Clear();
        SetStackTraceLogType(c.stackTraceType);
        FormatAndDispatchLog("boom", nullptr, c.consoleTrace, c.errorNumber, "F.cpp", 3, c.mode, 0, 0, 0);
        EXPECT_EQ(capture.Text(), c.expected) << "mode 0x" << std::hex << c.mode;
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0].message, "boom");
    }
    g_Handled.clear();
    RegisterLogHandler(&RecordingHandler);
    EmitLogMessage("handled", 0, "", 0, 1, 0, 0, 0);
    SetConsoleLogTypePrefixHook(nullptr);
    CleanupLogging();
    ASSERT_EQ(g_Handled.size(), 1u);
    EXPECT_EQ(g_Handled[0].second, "handled\n\n");
    capture.Clear();
    SetStackTraceLogType(kStackTraceLogNone);
    EmitLogMessage("plain again", 0, "", 0, 1, 0, 0, 0);
    EXPECT_EQ(capture.Text(), "plain again\n");
}
