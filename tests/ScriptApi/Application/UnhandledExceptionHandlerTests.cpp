#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "ScriptApi/Application/UnhandledExceptionHandler.h"
#include "ScriptApi/Logging/Logger.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"
#include "tests/ScriptApi/Logging/LoggingTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;

namespace
{
    int g_NativeHandlerCalls = 0;

    class UnhandledExceptionHandlerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            static const bool s_Registered = [] {
                RegisterInternalCallDouble<VexelEngine::InternalCalls::UnhandledExceptionHandler_NativeUnhandledExceptionHandler>([] { ++g_NativeHandlerCalls; });
                return true;
            }();
            (void)s_Registered;
            g_NativeHandlerCalls = 0;
            Domain()->m_UnhandledException = nullptr;
            LoggingTests::RecordEngineLog(&m_Logged);
        }

        void TearDown() override
        {
            LoggingTests::RecordEngineLog(nullptr);
            Domain()->m_UnhandledException = nullptr;
        }

        static ManagedAppDomain* Domain() { return AppDomain_get_CurrentDomain(nullptr, nullptr); }

        // The engine's wake-up registers the catcher by assembly, class and method name.
        static void RegisterAsTheEngineDoes()
        {
            ScriptingInvocation catcher("VexelEngine.dll", "VexelEngine", "UnhandledExceptionHandler", "RegisterUECatcher");
            ASSERT_NE(nullptr, catcher.method);
            ScriptingExceptionPtr exception = nullptr;
            catcher.Invoke(&exception);
            ASSERT_EQ(nullptr, exception);
        }

        static ManagedException* Chain(const char* outer, const char* middle, const char* inner)
        {
            ManagedException* innermost = GetArgumentException(inner);
            ManagedException* between = GetTypeInitializationException(middle, innermost);
            ManagedException* top = GetTypeInitializationException(outer, between);
            return top;
        }

        std::vector<LoggingTests::LoggedMessage> m_Logged;
    };

    ManagedException* g_ToRaise = nullptr;

    void RaiseGiven(void*, const MethodRecord*)
    {
        RaiseManagedException(g_ToRaise);
    }

    // A script method whose exception nothing catches: invoked without an exception out-parameter,
    // the runtime reports it to the domain's event.
    void InvokeUncaught(ManagedException* exception)
    {
        static MethodRecord s_RaiseGiven = MakeMethod<&RaiseGiven>("RaiseGiven", kMethodStatic);
        g_ToRaise = exception;
        EXPECT_EQ(nullptr, InvokeMethod(&s_RaiseGiven, nullptr, nullptr, nullptr));
        g_ToRaise = nullptr;
    }

    TEST_F(UnhandledExceptionHandlerTest, AnExceptionChainLogsOneErrorPerExceptionThenCallsTheNativeHandler)
    {
        RegisterAsTheEngineDoes();
        ManagedException* exception = Chain("outer", "middle", "inner");
        InvokeUncaught(exception);

        ASSERT_EQ(3u, m_Logged.size());
        const std::string titles[] = {"Unhandled Exception: ", "Inner Exception: ", "Inner Exception: "};
        ManagedException* expected = exception;
        for (size_t i = 0; i < 3; ++i, expected = expected->innerException)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(kLogTypeError, m_Logged[i].type);
            EXPECT_EQ(titles[i] + LoggingTests::Utf8(VirtualCall<ManagedString*>(kSlotToString, expected)), m_Logged[i].text);
        }
        EXPECT_EQ(1, g_NativeHandlerCalls);
    }

    TEST_F(UnhandledExceptionHandlerTest, AThrownObjectThatIsNoExceptionLogsNothingButStillReachesTheNativeHandler)
    {
        RegisterAsTheEngineDoes();
        EXPECT_TRUE(RaiseUnhandledExceptionEvent(ApplicationTests::Text("not an exception")));
        EXPECT_TRUE(m_Logged.empty());
        EXPECT_EQ(1, g_NativeHandlerCalls);
    }

    TEST_F(UnhandledExceptionHandlerTest, WithoutTheCatcherNothingHandlesTheEvent)
    {
        EXPECT_FALSE(RaiseUnhandledExceptionEvent(GetArgumentException("x")));
        InvokeUncaught(GetArgumentException("x"));
        EXPECT_TRUE(m_Logged.empty());
        EXPECT_EQ(0, g_NativeHandlerCalls);
    }

    TEST_F(UnhandledExceptionHandlerTest, NullInputRaisesNullReference)
    {
        ManagedException* raised = LoggingTests::Catch(
            [] { UnhandledExceptionHandler_PrintException(nullptr, ApplicationTests::Text("t: "), nullptr, nullptr); });
        EXPECT_EQ("System.NullReferenceException", LoggingTests::ClassName(raised));
        raised = LoggingTests::Catch([] { UnhandledExceptionHandler_HandleUnhandledException(nullptr, nullptr, nullptr, nullptr); });
        EXPECT_EQ("System.NullReferenceException", LoggingTests::ClassName(raised));
        EXPECT_TRUE(m_Logged.empty());
        EXPECT_EQ(0, g_NativeHandlerCalls);
    }
}
