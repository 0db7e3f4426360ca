#include "tests/Mono/ScriptingTestImage.h"
#include <mutex>
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "tests/Mono/ScriptBackedTestClasses.h"
#include "tests/Mono/ScriptTestClasses.h"

ManagedClassRecord TestBase_Class;
ManagedClassRecord TestDerived_Class;

std::string g_ManagedStackTrace;
std::atomic<bool> g_ExtractStackTraceThrows{false};
std::atomic<int> g_SetProjectFolderCalls{0};
std::atomic<int> g_RegisterUECatcherCalls{0};
std::atomic<bool> g_RegisterUECatcherThrows{false};

namespace
{
    ManagedClassRecord s_StackTraceUtility_Class;
    ManagedClassRecord s_Calls_Class;
    ManagedClassRecord s_VexelException_Class;
    ManagedClassRecord s_ScriptCamera_Class;

    ManagedString* ExtractStackTrace(void*, const MethodRecord*)
    {
        if (g_ExtractStackTraceThrows.load(std::memory_order_relaxed))
            RaiseManagedException(GetInvalidOperationException("no trace"));
        return StringFromUtf8(g_ManagedStackTrace.c_str());
    }

    ManagedString* PostprocessStacktrace(void*, ManagedString* trace, ManagedBool, const MethodRecord*)
    {
        return String_Concat(nullptr, StringFromUtf8("post:"), trace, nullptr);
    }

    void ExtractStringFromExceptionInternal(void*, ManagedObjectHeader* exception, ManagedString** message, ManagedString** stackTrace, const MethodRecord*)
    {
        ManagedException* e = static_cast<ManagedException*>(exception);
        *message = String_Concat(nullptr, StringFromUtf8(e->klass->name), String_Concat(nullptr, StringFromUtf8(": "), e->message, nullptr), nullptr);
        *stackTrace = StringFromUtf8("Calls.Update () (at Calls.cs:1)");
    }

    void SetProjectFolder(void*, ManagedString*, const MethodRecord*)
    {
        g_SetProjectFolderCalls.fetch_add(1, std::memory_order_relaxed);
    }

    ManagedBool ReturnsTrue(void*, const MethodRecord*) { return 2; }
    int32_t Add(void*, int32_t a, int32_t b, const MethodRecord*) { return a + b; }
    ManagedBool ThrowsBool(void*, const MethodRecord*) { RaiseManagedException(GetInvalidOperationException("bool failed")); }
    ManagedObjectHeader* ThrowsObject(void*, const MethodRecord*) { RaiseManagedException(GetInvalidOperationException("object failed")); }
    void RaiseLong(void*, int32_t length, const MethodRecord*)
    {
        std::string text(static_cast<size_t>(length), 'x');
        ScriptingRaiseArgumentException("%s", text.c_str());
    }
    void RaiseEngine(void*, const MethodRecord*) { ScriptingRaiseEngineException("engine %d", 7); }
    int32_t Base_Speak(ManagedObjectHeader*, const MethodRecord*) { return 1; }
    int32_t Derived_Speak(ManagedObjectHeader*, const MethodRecord*) { return 2; }
    int32_t Base_OnlyInBase(ManagedObjectHeader*, const MethodRecord*) { return 3; }

    MethodRecord s_ExtractStackTrace = MakeMethod<&ExtractStackTrace>("ExtractStackTrace", kMethodStatic, &String_Class);
    MethodRecord s_Postprocess = MakeMethod<&PostprocessStacktrace>("PostprocessStacktrace", kMethodStatic, &String_Class);
    MethodRecord s_ExtractString = MakeMethod<&ExtractStringFromExceptionInternal>("ExtractStringFromExceptionInternal", kMethodStatic);
    MethodRecord s_SetProjectFolder = MakeMethod<&SetProjectFolder>("SetProjectFolder", kMethodStatic);
    MethodRecord s_ReturnsTrue = MakeMethod<&ReturnsTrue>("ReturnsTrue", kMethodStatic, &Boolean_Class);
    MethodRecord s_Add = MakeMethod<&Add>("Add", kMethodStatic, &Int32_Class);
    MethodRecord s_ThrowsBool = MakeMethod<&ThrowsBool>("ThrowsBool", kMethodStatic, &Boolean_Class);
    MethodRecord s_ThrowsObject = MakeMethod<&ThrowsObject>("ThrowsObject", kMethodStatic, &Object_Class);
    MethodRecord s_RaiseLong = MakeMethod<&RaiseLong>("RaiseLong", kMethodStatic);
    MethodRecord s_RaiseEngine = MakeMethod<&RaiseEngine>("RaiseEngine", kMethodStatic);
    MethodRecord s_BaseSpeak = MakeMethod<&Base_Speak>("Speak", 0, &Int32_Class);
    MethodRecord s_DerivedSpeak = MakeMethod<&Derived_Speak>("Speak", 0, &Int32_Class);
    MethodRecord s_BaseOnlyInBase = MakeMethod<&Base_OnlyInBase>("OnlyInBase", 0, &Int32_Class);

    // VexelEngine.UnhandledExceptionHandler: the script manager's wake-up calls RegisterUECatcher.
    ManagedClassRecord s_UnhandledExceptionHandler_Class;
    void RegisterUECatcher(void*, const MethodRecord*)
    {
        g_RegisterUECatcherCalls.fetch_add(1, std::memory_order_relaxed);
        if (g_RegisterUECatcherThrows.load(std::memory_order_relaxed))
            RaiseManagedException(GetInvalidOperationException("catcher failed"));
    }
    MethodRecord s_RegisterUECatcher = MakeMethod<&RegisterUECatcher>("RegisterUECatcher", kMethodStatic);

    ManagedClassRecord* const s_AddParameters[] = {&Int32_Class, &Int32_Class};

    void DefineEngineClasses(ManagedImage* image)
    {
        s_Add.parameterClasses = s_AddParameters;
        const char* ns = "VexelEngine";
        DefineTestEngineClasses(image);
        // A user script named like an engine class: never mapped to the engine class id.
        ManagedClassBuilder(image, s_ScriptCamera_Class, "", "Camera", &EngineMonoBehaviour_Class, sizeof(ScriptingObjectWrapper));
        ManagedClassBuilder(image, s_VexelException_Class, ns, "VexelException", &Exception_Class, sizeof(ManagedException));
        ManagedClassBuilder(image, s_StackTraceUtility_Class, ns, "StackTraceUtility", &Object_Class, sizeof(ManagedObjectHeader))
            .Method(s_ExtractStackTrace)
            .Method(s_Postprocess)
            .Method(s_ExtractString)
            .Method(s_SetProjectFolder);
        ManagedClassBuilder(image, s_Calls_Class, "ScriptTests", "Calls", &Object_Class, sizeof(ManagedObjectHeader))
            .Method(s_ReturnsTrue)
            .Method(s_Add)
            .Method(s_ThrowsBool)
            .Method(s_ThrowsObject)
            .Method(s_RaiseLong)
            .Method(s_RaiseEngine);
        ManagedClassBuilder(image, TestBase_Class, "ScriptTests", "Base", &Object_Class, sizeof(ManagedObjectHeader))
            .Method(s_BaseSpeak)
            .Method(s_BaseOnlyInBase);
        ManagedClassBuilder(image, TestDerived_Class, "ScriptTests", "Derived", &TestBase_Class, sizeof(ManagedObjectHeader)).Method(s_DerivedSpeak);
        DefineScriptTestClasses(image, &EngineMonoBehaviour_Class);
        DefineScriptBackedTestClasses(image);
        ManagedClassBuilder(image, s_UnhandledExceptionHandler_Class, ns, "UnhandledExceptionHandler", &Object_Class, sizeof(ManagedObjectHeader))
            .Method(s_RegisterUECatcher);
    }

    ManagedImage s_ScriptingTestImage = {"VexelEngine.dll", &DefineEngineClasses, nullptr, nullptr};

    std::mutex s_CaptureMutex;
    ScriptingLogCapture* s_Capture = nullptr;

    void Capture(const std::string& message, const std::string& stackTrace, LogType type, bool)
    {
        std::lock_guard<std::mutex> lock(s_CaptureMutex);
        if (s_Capture != nullptr)
            s_Capture->entries.push_back({message, stackTrace, type});
    }
}

ManagedImage* GetScriptingTestImage()
{
    return &s_ScriptingTestImage;
}

ScriptingLogCapture::ScriptingLogCapture()
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    s_Capture = this;
    if (!GetLogMessageCallbacks().IsRegistered(&Capture))
        GetLogMessageCallbacks().Register(&Capture);
}

ScriptingLogCapture::~ScriptingLogCapture()
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    s_Capture = nullptr;
}

int ScriptingLogCapture::Count(const std::string& text) const
{
    int count = 0;
    for (const Entry& entry : entries)
        if (entry.message.find(text) != std::string::npos)
            ++count;
    return count;
}
