// Shared helpers of the logging tests: the test image "LoggingTests.dll" (messages with their own
// text conversion, a recording log handler, callers whose frames show up in stack traces), the
// test double of the engine's log call and exception capture.
#pragma once
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

namespace LoggingTests
{
    // LoggingTests.Message: ToString gives "message text". LoggingTests.ThrowingMessage: ToString
    // raises InvalidOperationException "no text".
    extern ManagedClassRecord Message_Class;
    extern ManagedClassRecord ThrowingMessage_Class;
    // LoggingTests.RecordingHandler: an ILogHandler that records every LogFormat call.
    extern ManagedClassRecord RecordingHandler_Class;
    // LoggingTests.Caller (static methods below), Script (no namespace, method "Update()") and
    // VexelEngine.Assertions.Assert (method "IsTrue(Boolean)"), for stack-trace frames.
    extern ManagedClassRecord Caller_Class;
    extern ManagedClassRecord Script_Class;
    extern ManagedClassRecord Assert_Class;
    extern MethodRecord g_ScriptUpdate;
    extern MethodRecord g_AssertIsTrue;
    extern MethodRecord g_CallerInner;
    extern MethodRecord g_CallerOuter;

    // LoggingTests.Caller::Outer(String, Int32) calls Inner(), which returns ExtractStackTrace.
    ManagedString* Caller_Outer(void*, ManagedString* name, int32_t count, const MethodRecord* method);
    // LoggingTests.Caller::Throw() raises InvalidOperationException "boom".
    void Caller_Throw(void*, const MethodRecord* method);
    // LoggingTests.Caller::Extract(Object): ExtractStringFromExceptionInternal from a managed frame.
    ManagedString* Caller_Extract(void*, ManagedObjectHeader* exception, ManagedString** message, ManagedString** stackTrace,
                                  const MethodRecord* method);

    // LoggingTests.Caller::LogFromScript(): the engine's pre-log hook as a log call from script code
    // reaches it, for a message logged at "Engine.cpp" line 7; gives the console and listener traces.
    void Caller_LogFromScript(void*, std::string* consoleTrace, std::string* listenerTrace, const MethodRecord* method);

    struct HandledCall
    {
        int32_t type;
        ManagedObjectHeader* context;
        std::string format;
        std::vector<std::string> arguments;
    };
    // What RecordingHandler received; cleared by the caller.
    std::vector<HandledCall>& HandledCalls();

    struct LoggedMessage
    {
        int32_t type;
        std::string text;
        ManagedObjectHeader* context;
    };
    // Registers the double of "VexelEngine.DebugLogHandler::Internal_Log" once. While a recorder
    // is set it records there; without one it raises MissingMethodException with the call's
    // signature, as if the engine had not registered it, so other tests see no double.
    void RecordEngineLog(std::vector<LoggedMessage>* recorder);

    using ManagedTestText::Catch;
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;
    std::string ClassName(ManagedObjectHeader* object);  // "<namespace>.<name>"
}
