// Shared pieces of the application tests: the test image "ApplicationTests.dll" with static log
// handlers that record what they receive, doubles of the engine's internal calls the tests drive,
// and calls of engine-assembly methods by name as scripts and the engine make them.
#pragma once
#include <mutex>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "tests/ScriptApi/Logging/LoggingTestSupport.h"

namespace ApplicationTests
{
    struct ReceivedLog
    {
        std::string handler;  // "A", "B", "Threaded", "Throwing"
        std::string message;
        std::string stackTrace;
        int32_t type;
    };
    // Every log handler call since the last take, in call order (any thread).
    std::vector<ReceivedLog> TakeReceivedLogs();

    // LogCallback delegates over the test image's handlers: "A", "B" and "Threaded" record;
    // "Throwing" records, then raises InvalidOperationException.
    ManagedDelegate* NewLogHandler(const char* name);

    // The double of "VexelEngine.Application::SetLogCallbackDefined": records each flag and, like
    // the engine's binding, turns the engine's script log listener on or off.
    std::vector<bool> TakeLogCallbackDefinedCalls();
    // The double of "VexelEngine.Application::Internal_ExternalCall": records the text.
    std::vector<std::string> TakeExternalCalls();
    // Registers the doubles above once.
    void RegisterApplicationDoubles();

    // Calls a method of a class by name and parameter count through the runtime's invocation, as
    // the engine does; a managed exception is returned through exception.
    ManagedObjectHeader* CallByName(ManagedClassRecord* klass, const char* name, int32_t parameterCount, void** arguments,
                                    ManagedException** exception);

    // The logging tests' text helpers serve these tests too.
    using LoggingTests::Catch;
    using LoggingTests::ClassName;
    using LoggingTests::Text;
    using LoggingTests::Utf8;
}
