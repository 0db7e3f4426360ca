#include "tests/ScriptApi/Logging/LoggingTestSupport.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Logging/Logger.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/Logging/StackTraceUtility.h"
#include "tests/ScriptApi/ScriptApiTestEnvironment.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace LoggingTests
{
    ManagedClassRecord Message_Class;
    ManagedClassRecord ThrowingMessage_Class;
    ManagedClassRecord RecordingHandler_Class;
    ManagedClassRecord Caller_Class;
    ManagedClassRecord Script_Class;
    ManagedClassRecord Assert_Class;

    namespace
    {
        const char* const kInternalLogSignature =
            "VexelEngine.DebugLogHandler::Internal_Log(VexelEngine.LogType,System.String,VexelEngine.Object)";
        std::vector<LoggedMessage>* s_Recorder = nullptr;

        void EngineLogDouble(int32_t type, ManagedString* text, ManagedObjectHeader* context)
        {
            if (s_Recorder == nullptr)
                RaiseManagedException(GetMissingMethodException(kInternalLogSignature));
            s_Recorder->push_back({type, Utf8(text), context});
        }

        ManagedString* Message_ToString(ManagedObjectHeader*, const MethodRecord*) { return Text("message text"); }
        ManagedString* ThrowingMessage_ToString(ManagedObjectHeader*, const MethodRecord*)
        {
            RaiseManagedException(GetInvalidOperationException("no text"));
        }

        void RecordingHandler_LogFormat(ManagedObjectHeader*, int32_t type, ManagedObjectHeader* context, ManagedString* format,
                                        ManagedArray* arguments, const MethodRecord*)
        {
            HandledCall call{type, context, Utf8(format), {}};
            for (int32_t i = 0; arguments != nullptr && i < arguments->GetLength(); ++i)
                call.arguments.push_back(Utf8(static_cast<ManagedString*>(arguments->At<ManagedObjectHeader*>(static_cast<uint32_t>(i)))));
            HandledCalls().push_back(call);
        }

        __attribute__((noinline)) ManagedString* Caller_Inner(void*, const MethodRecord*)
        {
            ManagedString* text = VexelEngine::StackTraceUtility_ExtractStackTrace(nullptr, nullptr);
            __asm__ volatile("" ::: "memory");
            return text;
        }

        void Empty(ManagedObjectHeader*, const MethodRecord*) {}
        void EmptyBool(void*, ManagedBool, const MethodRecord*) {}

        MethodRecord s_MessageToString = MakeMethod<&Message_ToString>("ToString");
        MethodRecord s_ThrowingToString = MakeMethod<&ThrowingMessage_ToString>("ToString");
        MethodRecord s_HandlerLogFormat = MakeMethod<&RecordingHandler_LogFormat>("LogFormat");
        MethodRecord s_CallerThrow = MakeMethod<&Caller_Throw>("Throw", kMethodStatic);
        MethodRecord s_CallerExtract = MakeMethod<&Caller_Extract>("Extract", kMethodStatic);
        MethodRecord s_CallerLogFromScript = MakeMethod<&Caller_LogFromScript>("LogFromScript", kMethodStatic);
        ManagedClassRecord* const s_OuterParameters[] = {&String_Class, &Int32_Class};
        ManagedClassRecord* const s_IsTrueParameters[] = {&Boolean_Class};

        void DefineTestClasses(ManagedImage* image)
        {
            g_CallerOuter.parameterClasses = s_OuterParameters;
            g_AssertIsTrue.parameterClasses = s_IsTrueParameters;
            ManagedClassBuilder(image, Message_Class, "LoggingTests", "Message", &::Object_Class, sizeof(ManagedObjectHeader))
                .Virtual(kSlotToString, s_MessageToString);
            ManagedClassBuilder(image, ThrowingMessage_Class, "LoggingTests", "ThrowingMessage", &::Object_Class, sizeof(ManagedObjectHeader))
                .Virtual(kSlotToString, s_ThrowingToString);
            ManagedClassBuilder(image, RecordingHandler_Class, "LoggingTests", "RecordingHandler", &::Object_Class, sizeof(ManagedObjectHeader))
                .Implements(&VexelEngine::ILogHandler_Class, kObjectVirtualSlotCount)
                .Virtual(kObjectVirtualSlotCount + static_cast<int32_t>(VexelEngine::kILogHandlerLogFormat), s_HandlerLogFormat);
            ManagedClassBuilder(image, Caller_Class, "LoggingTests", "Caller", &::Object_Class, sizeof(ManagedObjectHeader))
                .Method(g_CallerInner)
                .Method(g_CallerOuter)
                .Method(s_CallerThrow)
                .Method(s_CallerExtract)
                .Method(s_CallerLogFromScript);
            ManagedClassBuilder(image, Script_Class, "", "Script", &::Object_Class, sizeof(ManagedObjectHeader)).Method(g_ScriptUpdate);
            ManagedClassBuilder(image, Assert_Class, "VexelEngine.Assertions", "Assert", &::Object_Class, sizeof(ManagedObjectHeader))
                .Method(g_AssertIsTrue);
        }

        ManagedImage s_Image = {"LoggingTests.dll", &DefineTestClasses, nullptr, nullptr};
        const bool s_Added = AddScriptApiTestImage(&s_Image);
    }

    MethodRecord g_ScriptUpdate = MakeMethod<&Empty>("Update");
    MethodRecord g_AssertIsTrue = MakeMethod<&EmptyBool>("IsTrue", kMethodStatic);
    MethodRecord g_CallerInner = MakeMethod<&Caller_Inner>("Inner", kMethodStatic);
    MethodRecord g_CallerOuter = MakeMethod<&Caller_Outer>("Outer", kMethodStatic);

    __attribute__((noinline)) ManagedString* Caller_Outer(void*, ManagedString*, int32_t, const MethodRecord*)
    {
        ManagedString* text = Caller_Inner(nullptr, nullptr);
        __asm__ volatile("" ::: "memory");
        return text;
    }

    __attribute__((noinline)) void Caller_Throw(void*, const MethodRecord*)
    {
        RaiseManagedException(CreateManagedException(&InvalidOperationException_Class, "boom"));
    }

    __attribute__((noinline)) ManagedString* Caller_Extract(void*, ManagedObjectHeader* exception, ManagedString** message,
                                                            ManagedString** stackTrace, const MethodRecord*)
    {
        ManagedString* text = VexelEngine::StackTraceUtility_ExtractStringFromExceptionInternal(nullptr, exception, message, stackTrace, nullptr);
        __asm__ volatile("" ::: "memory");
        return text;
    }

    __attribute__((noinline)) void Caller_LogFromScript(void*, std::string* consoleTrace, std::string* listenerTrace, const MethodRecord*)
    {
        std::string message = "logged";
        std::string file = "Engine.cpp";
        int32_t line = 7;
        ExtractStackTraceForLog(message, *listenerTrace, *consoleTrace, 0, file, &line, kLogModeLog, 0);
        __asm__ volatile("" ::: "memory");
    }

    std::vector<HandledCall>& HandledCalls()
    {
        static std::vector<HandledCall> calls;
        return calls;
    }

    void RecordEngineLog(std::vector<LoggedMessage>* recorder)
    {
        static const bool s_Registered = [] {
            RegisterInternalCallDouble<VexelEngine::InternalCalls::DebugLogHandler_Internal_Log>(&EngineLogDouble);
            return true;
        }();
        (void)s_Registered;
        s_Recorder = recorder;
    }

    std::string ClassName(ManagedObjectHeader* object)
    {
        if (object == nullptr)
            return "<null>";
        return std::string(object->klass->namespaze) + "." + object->klass->name;
    }
}
