#include <gtest/gtest.h>
#include <thread>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptLogListener.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Logging/Logger.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"

using namespace VexelEngine;
using namespace ApplicationTests;

namespace
{
    class ApplicationLogCallbackTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterApplicationDoubles();
            ResetHandlers();
        }

        void TearDown() override
        {
            ResetHandlers();
            SetScriptLogCallbackDefined(false);
        }

        static void ResetHandlers()
        {
            StaticConstructorGuard(&Application_Class);
            auto* statics = static_cast<Application_Statics*>(Application_Class.staticFields);
            *statics = Application_Statics{};
            TakeReceivedLogs();
            TakeLogCallbackDefinedCalls();
        }

        static void Dispatch(const char* message, bool mainThread)
        {
            Application_CallLogCallback(nullptr, Text(message), Text("trace"), kLogTypeWarning, mainThread ? 1 : 0, nullptr);
        }

        static std::vector<std::string> Handlers(const std::vector<ReceivedLog>& logs)
        {
            std::vector<std::string> names;
            for (const ReceivedLog& log : logs)
                names.push_back(log.handler + ":" + log.message);
            return names;
        }
    };

    TEST_F(ApplicationLogCallbackTest, MainThreadChainRunsOnlyForMainThreadMessagesAndBeforeTheThreadedChain)
    {
        Application_add_logMessageReceived(nullptr, NewLogHandler("A"), nullptr);
        Application_add_logMessageReceived(nullptr, NewLogHandler("B"), nullptr);
        Application_add_logMessageReceivedThreaded(nullptr, NewLogHandler("Threaded"), nullptr);
        EXPECT_EQ((std::vector<bool>{true, true, true}), TakeLogCallbackDefinedCalls());

        Dispatch("main", true);
        Dispatch("worker", false);
        std::vector<ReceivedLog> logs = TakeReceivedLogs();
        EXPECT_EQ((std::vector<std::string>{"A:main", "B:main", "Threaded:main", "Threaded:worker"}), Handlers(logs));
        ASSERT_FALSE(logs.empty());
        EXPECT_EQ("trace", logs[0].stackTrace);
        EXPECT_EQ(kLogTypeWarning, logs[0].type);
    }

    TEST_F(ApplicationLogCallbackTest, RemovingTheLastHandlersKeepsForwardingOnAndDispatchesNothing)
    {
        ManagedDelegate* a = NewLogHandler("A");
        ManagedDelegate* threaded = NewLogHandler("Threaded");
        Application_add_logMessageReceived(nullptr, a, nullptr);
        Application_add_logMessageReceivedThreaded(nullptr, threaded, nullptr);
        TakeLogCallbackDefinedCalls();

        // A separate delegate over the same method removes the handler, as in scripts.
        Application_remove_logMessageReceived(nullptr, NewLogHandler("A"), nullptr);
        Application_remove_logMessageReceivedThreaded(nullptr, threaded, nullptr);
        EXPECT_TRUE(TakeLogCallbackDefinedCalls().empty());  // never told to stop forwarding
        Dispatch("nobody", true);
        EXPECT_TRUE(TakeReceivedLogs().empty());

        // Removing what is not there changes nothing.
        Application_add_logMessageReceived(nullptr, NewLogHandler("B"), nullptr);
        Application_remove_logMessageReceived(nullptr, NewLogHandler("A"), nullptr);
        Dispatch("still", true);
        EXPECT_EQ((std::vector<std::string>{"B:still"}), Handlers(TakeReceivedLogs()));
    }

    TEST_F(ApplicationLogCallbackTest, RegisterLogCallbackKeepsOneRegisteredHandlerAndLeavesEventHandlersAlone)
    {
        Application_add_logMessageReceived(nullptr, NewLogHandler("B"), nullptr);
        Application_RegisterLogCallback(nullptr, NewLogHandler("A"), nullptr);
        Dispatch("first", true);
        EXPECT_EQ((std::vector<std::string>{"B:first", "A:first"}), Handlers(TakeReceivedLogs()));

        // Replaced by a threaded one: A is gone from the main-thread chain, B stays.
        Application_RegisterLogCallback_Threaded(nullptr, NewLogHandler("Threaded"), 1, nullptr);
        Dispatch("second", true);
        Dispatch("worker", false);
        EXPECT_EQ((std::vector<std::string>{"B:second", "Threaded:second", "Threaded:worker"}), Handlers(TakeReceivedLogs()));

        // Null unregisters and registers nothing.
        TakeLogCallbackDefinedCalls();
        Application_RegisterLogCallback_Threaded(nullptr, nullptr, 1, nullptr);
        Dispatch("third", true);
        EXPECT_EQ((std::vector<std::string>{"B:third"}), Handlers(TakeReceivedLogs()));
        EXPECT_TRUE(TakeLogCallbackDefinedCalls().empty());
        auto* statics = static_cast<Application_Statics*>(Application_Class.staticFields);
        EXPECT_EQ(nullptr, statics->s_RegisteredLogHandler);
    }

    TEST_F(ApplicationLogCallbackTest, AHandlerExceptionLeavesTheDispatchBeforeTheThreadedChain)
    {
        Application_add_logMessageReceived(nullptr, NewLogHandler("Throwing"), nullptr);
        Application_add_logMessageReceivedThreaded(nullptr, NewLogHandler("Threaded"), nullptr);
        ManagedException* raised = nullptr;
        try
        {
            Dispatch("boom", true);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            raised = wrapper.exception;
        }
        ASSERT_NE(nullptr, raised);
        EXPECT_EQ("System.InvalidOperationException", ClassName(raised));
        EXPECT_EQ((std::vector<std::string>{"Throwing:boom"}), Handlers(TakeReceivedLogs()));
    }

    TEST_F(ApplicationLogCallbackTest, TheEngineFindsCallLogCallbackByNameWithItsParameters)
    {
        const MethodRecord* method = GetCommonScriptingClasses().application_CallLogCallback;
        ASSERT_NE(nullptr, method);
        EXPECT_EQ(&Application_Class, method->declaringClass);
        ASSERT_EQ(4, method->parameterCount);
        EXPECT_EQ(&String_Class, method->parameterClasses[0]);
        EXPECT_EQ(&Boolean_Class, method->parameterClasses[3]);
    }

    // The engine's own log path: a native error through the script log listener that the
    // accessor turned on reaches the script's handlers, main-thread and threaded as appropriate.
    TEST_F(ApplicationLogCallbackTest, EngineLogMessagesReachScriptHandlersThroughTheLogListener)
    {
        EXPECT_FALSE(IsScriptLogCallbackDefined());
        Application_add_logMessageReceived(nullptr, NewLogHandler("A"), nullptr);
        Application_add_logMessageReceivedThreaded(nullptr, NewLogHandler("Threaded"), nullptr);
        ASSERT_TRUE(IsScriptLogCallbackDefined());

        ErrorString("engine error");
        std::thread worker([] { LogString("engine worker note"); });
        worker.join();

        std::vector<ReceivedLog> logs = TakeReceivedLogs();
        ASSERT_EQ(3u, logs.size()) << testing::PrintToString(Handlers(logs));
        EXPECT_EQ("A", logs[0].handler);
        EXPECT_NE(std::string::npos, logs[0].message.find("engine error"));
        EXPECT_EQ(kLogTypeError, logs[0].type);
        EXPECT_EQ("Threaded", logs[1].handler);
        EXPECT_NE(std::string::npos, logs[1].message.find("engine error"));
        EXPECT_EQ("Threaded", logs[2].handler);
        EXPECT_NE(std::string::npos, logs[2].message.find("engine worker note"));
        EXPECT_EQ(kLogTypeLog, logs[2].type);
    }
}
