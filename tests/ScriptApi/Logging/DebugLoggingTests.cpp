#include <gtest/gtest.h>
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Logging/Logger.h"
#include "tests/ScriptApi/Logging/LoggingTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;

namespace LoggingTests
{
    namespace
    {
        Logger_Instance* DebugLogger() { return static_cast<Logger_Instance*>(Debug_get_logger(nullptr, nullptr)); }

        // Records what reaches the engine's log; leaves the static logger as it found it.
        class DebugLogTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                RecordEngineLog(&m_Logged);
                Logger_Instance* logger = DebugLogger();
                m_Enabled = logger->logEnabled;
                m_Filter = logger->filterLogType;
            }
            void TearDown() override
            {
                RecordEngineLog(nullptr);
                Logger_Instance* logger = DebugLogger();
                logger->logEnabled = m_Enabled;
                logger->filterLogType = m_Filter;
            }
            std::vector<LoggedMessage> m_Logged;
            ManagedBool m_Enabled = 1;
            int32_t m_Filter = kLogTypeLog;
        };

        ManagedObjectHeader* NewObject(ManagedClassRecord* klass) { return NewManagedObject(klass); }

        Logger_Instance* NewRecordingLogger()
        {
            HandledCalls().clear();
            Logger_Instance* logger = static_cast<Logger_Instance*>(NewManagedObject(&Logger_Class));
            Logger_ctor(logger, NewManagedObject(&RecordingHandler_Class), nullptr);
            return logger;
        }
    }

    TEST_F(DebugLogTest, DefaultLoggerIsEnabledAtLogLevelOverTheDebugHandler)
    {
        Logger_Instance* logger = DebugLogger();
        ASSERT_NE(logger, nullptr);
        EXPECT_EQ(logger->klass, &Logger_Class);
        ASSERT_NE(logger->logHandler, nullptr);
        EXPECT_EQ(logger->logHandler->klass, &DebugLogHandler_Class);
        EXPECT_EQ(Logger_get_logEnabled(logger, nullptr), 1);
        EXPECT_EQ(Logger_get_filterLogType(logger, nullptr), kLogTypeLog);
        EXPECT_EQ(Debug_get_logger(nullptr, nullptr), logger);
    }

    TEST_F(DebugLogTest, EachMemberSendsItsTypeTextAndContext)
    {
        ManagedObjectHeader* context = NewObject(&Message_Class);
        ManagedObjectHeader* message = NewObject(&Message_Class);
        struct Case
        {
            void (*log)(void*, ManagedObjectHeader*, const MethodRecord*);
            void (*logContext)(void*, ManagedObjectHeader*, ManagedObjectHeader*, const MethodRecord*);
            int32_t type;
        };
        const Case cases[] = {
            {&Debug_Log, &Debug_Log_Context, kLogTypeLog},
            {&Debug_LogError, &Debug_LogError_Context, kLogTypeError},
            {&Debug_LogWarning, &Debug_LogWarning_Context, kLogTypeWarning},
        };
        for (const Case& c : cases)
        {
            m_Logged.clear();
            c.log(nullptr, message, nullptr);
            c.log(nullptr, nullptr, nullptr);
            c.logContext(nullptr, Text("plain string"), context, nullptr);
            ASSERT_EQ(m_Logged.size(), 3u) << "type " << c.type;
            EXPECT_EQ(m_Logged[0].type, c.type);
            EXPECT_EQ(m_Logged[0].text, "message text");
            EXPECT_EQ(m_Logged[0].context, nullptr);
            EXPECT_EQ(m_Logged[1].text, "Null");
            EXPECT_EQ(m_Logged[2].type, c.type);
            EXPECT_EQ(m_Logged[2].text, "plain string");
            EXPECT_EQ(m_Logged[2].context, context);
        }
    }

    TEST_F(DebugLogTest, FormatCharactersInTheMessageAreNotInterpreted)
    {
        Debug_Log(nullptr, Text("{0} {1} }{ {{"), nullptr);
        ASSERT_EQ(m_Logged.size(), 1u);
        EXPECT_EQ(m_Logged[0].text, "{0} {1} }{ {{");
    }

    TEST_F(DebugLogTest, FilterDropsLessSevereMessagesBeforeTheirTextIsMade)
    {
        DebugLogger()->filterLogType = kLogTypeWarning;
        ManagedObjectHeader* throwing = NewObject(&ThrowingMessage_Class);
        EXPECT_EQ(Catch([&] { Debug_Log(nullptr, throwing, nullptr); }), nullptr);
        Debug_LogWarning(nullptr, Text("warning"), nullptr);
        Debug_LogError(nullptr, Text("error"), nullptr);
        ASSERT_EQ(m_Logged.size(), 2u);
        EXPECT_EQ(m_Logged[0].text, "warning");
        EXPECT_EQ(m_Logged[1].text, "error");
    }

    TEST_F(DebugLogTest, AMessageWhoseTextConversionThrowsLetsTheExceptionOut)
    {
        ManagedException* e = Catch([&] { Debug_LogError(nullptr, NewObject(&ThrowingMessage_Class), nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &InvalidOperationException_Class);
        EXPECT_EQ(Utf8(e->message), "no text");
        EXPECT_TRUE(m_Logged.empty());
    }

    TEST_F(DebugLogTest, WithoutALoggerEveryLoggingMemberRaisesNullReference)
    {
        Debug_Statics* statics = static_cast<Debug_Statics*>(Debug_Class.staticFields);
        ManagedObjectHeader* kept = statics->s_Logger;
        statics->s_Logger = nullptr;
        ManagedException* errors[] = {
            Catch([] { Debug_Log(nullptr, Text("x"), nullptr); }),
            Catch([] { Debug_LogWarning_Context(nullptr, Text("x"), nullptr, nullptr); }),
            Catch([] { Debug_LogError(nullptr, Text("x"), nullptr); }),
        };
        statics->s_Logger = kept;
        for (ManagedException* e : errors)
        {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->klass, &NullReferenceException_Class);
        }
        EXPECT_TRUE(m_Logged.empty());
    }

    TEST(LoggerTest, LogHandsTheFixedFormatAndTheMessageTextToTheHandler)
    {
        Logger_Instance* logger = NewRecordingLogger();
        ManagedObjectHeader* context = NewManagedObject(&Message_Class);
        Logger_Log(logger, kLogTypeWarning, NewManagedObject(&Message_Class), nullptr);
        Logger_Log_Context(logger, kLogTypeError, nullptr, context, nullptr);
        ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 2);
        arguments->At<ManagedObjectHeader*>(0) = Text("a");
        arguments->At<ManagedObjectHeader*>(1) = Text("b");
        Logger_LogFormat(logger, kLogTypeLog, context, Text("{1}{0}"), arguments, nullptr);

        const std::vector<HandledCall>& calls = HandledCalls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].type, kLogTypeWarning);
        EXPECT_EQ(calls[0].context, nullptr);
        EXPECT_EQ(calls[0].format, "{0}");
        EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"message text"});
        EXPECT_EQ(calls[1].type, kLogTypeError);
        EXPECT_EQ(calls[1].context, context);
        EXPECT_EQ(calls[1].arguments, std::vector<std::string>{"Null"});
        // LogFormat passes its four values on untouched.
        EXPECT_EQ(calls[2].format, "{1}{0}");
        EXPECT_EQ(calls[2].context, context);
        EXPECT_EQ(calls[2].arguments, (std::vector<std::string>{"a", "b"}));
    }

    TEST(LoggerTest, TypesPassUpToTheFilterExceptionsAlwaysAndNothingWhenDisabled)
    {
        struct Case
        {
            int32_t filter;
            bool enabled;
            int32_t type;
            bool passes;
        };
        const Case cases[] = {
            {kLogTypeLog, true, kLogTypeLog, true},         {kLogTypeLog, true, kLogTypeError, true},
            {kLogTypeWarning, true, kLogTypeLog, false},    {kLogTypeWarning, true, kLogTypeWarning, true},
            {kLogTypeWarning, true, kLogTypeAssert, true},  {kLogTypeError, true, kLogTypeAssert, false},
            {kLogTypeError, true, kLogTypeError, true},     {kLogTypeError, true, kLogTypeException, true},
            {kLogTypeLog, false, kLogTypeException, false}, {kLogTypeLog, false, kLogTypeError, false},
        };
        for (const Case& c : cases)
        {
            Logger_Instance* logger = NewRecordingLogger();
            Logger_set_filterLogType(logger, c.filter, nullptr);
            Logger_set_logEnabled(logger, c.enabled ? 1 : 0, nullptr);
            SCOPED_TRACE(testing::Message() << "filter " << c.filter << " enabled " << c.enabled << " type " << c.type);
            EXPECT_EQ(Logger_IsLogTypeAllowed(logger, c.type, nullptr) != 0, c.passes);
            Logger_Log(logger, c.type, Text("m"), nullptr);
            Logger_Log_Context(logger, c.type, Text("m"), nullptr, nullptr);
            Logger_LogFormat(logger, c.type, nullptr, Text("m"), NewManagedArray(ArrayClassOf(&::Object_Class), 0), nullptr);
            EXPECT_EQ(HandledCalls().size(), c.passes ? 3u : 0u);
        }
    }

    TEST(LoggerTest, ANullHandlerRaisesNullReferenceOnlyForAcceptedMessages)
    {
        Logger_Instance* logger = NewRecordingLogger();
        Logger_set_logHandler(logger, nullptr, nullptr);
        Logger_set_filterLogType(logger, kLogTypeError, nullptr);
        EXPECT_EQ(Catch([&] { Logger_Log(logger, kLogTypeLog, Text("dropped"), nullptr); }), nullptr);
        ManagedException* e = Catch([&] { Logger_Log(logger, kLogTypeError, Text("kept"), nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &NullReferenceException_Class);
    }

    TEST_F(DebugLogTest, DebugHandlerFormatsThenLogsAndRaisesFormatExceptionForAMismatch)
    {
        ManagedObjectHeader* handler = DebugLogger()->logHandler;
        ManagedObjectHeader* context = NewObject(&Message_Class);
        ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 1);
        arguments->At<ManagedObjectHeader*>(0) = NewObject(&Message_Class);
        // Through the interface, as the logger calls it.
        InterfaceCall<void, int32_t, ManagedObjectHeader*, ManagedString*, ManagedArray*>(
            &ILogHandler_Class, kILogHandlerLogFormat, handler, kLogTypeAssert, context, Text("got <{0}>"), arguments);
        ASSERT_EQ(m_Logged.size(), 1u);
        EXPECT_EQ(m_Logged[0].type, kLogTypeAssert);
        EXPECT_EQ(m_Logged[0].text, "got <message text>");
        EXPECT_EQ(m_Logged[0].context, context);

        ManagedException* e = Catch([&] {
            Logger_LogFormat(DebugLogger(), kLogTypeError, nullptr, Text("{0} {1}"), arguments, nullptr);
        });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &FormatException_Class);
        EXPECT_EQ(m_Logged.size(), 1u);
    }

    TEST(DebugInternalCallTest, DrawLineSendsItsValuesAndTheTwoPointFormDefaultsToWhite)
    {
        struct Line
        {
            Vector3 start, end;
            DebugColor color;
            float duration;
            ManagedBool depthTest;
            int calls;
        };
        static Line s_Line;
        static const bool s_Registered = [] {
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Debug_INTERNAL_CALL_DrawLine>([](Vector3* start, Vector3* end, DebugColor* color, float duration, ManagedBool depthTest) {
                    s_Line = {*start, *end, *color, duration, depthTest, s_Line.calls + 1};
                });
            return true;
        }();
        (void)s_Registered;
        struct Case
        {
            void (*draw)();
            Vector3 start, end;
            DebugColor color;
        };
        const Case cases[] = {
            {[] { Debug_DrawLine(nullptr, Vector3{1, 2, 3}, Vector3{4, 5, 6}, DebugColor{0.25f, 0.5f, 0.75f, 0.125f}, nullptr); },
             {1, 2, 3}, {4, 5, 6}, {0.25f, 0.5f, 0.75f, 0.125f}},
            {[] { Debug_DrawLine_White(nullptr, Vector3{7, 8, 9}, Vector3{0, 0, -1}, nullptr); }, {7, 8, 9}, {0, 0, -1}, {1, 1, 1, 1}},
        };
        for (const Case& c : cases)
        {
            s_Line = {};
            s_Line.duration = -1.0f;
            c.draw();
            EXPECT_EQ(s_Line.calls, 1);
            EXPECT_EQ(std::memcmp(&s_Line.start, &c.start, sizeof(Vector3)), 0);
            EXPECT_EQ(std::memcmp(&s_Line.end, &c.end, sizeof(Vector3)), 0);
            EXPECT_EQ(std::memcmp(&s_Line.color, &c.color, sizeof(DebugColor)), 0);
            EXPECT_EQ(s_Line.duration, 0.0f);
            EXPECT_EQ(s_Line.depthTest, 1);
        }
    }

    TEST(DebugInternalCallTest, UnregisteredIsDebugBuildRaisesMissingMethodWithItsSignatureEachTime)
    {
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            ManagedException* e = Catch([] { Debug_get_isDebugBuild(nullptr, nullptr); });
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->klass, &MissingMethodException_Class);
            EXPECT_EQ(Utf8(e->message), "VexelEngine.Debug::get_isDebugBuild()");
        }
    }
}
