// The test stand-in of the engine's script assembly "VexelEngine.dll": the wrapper classes, the
// stack-trace utilities and a few classes whose methods the invocation tests call.
#pragma once
#include <atomic>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "tests/Mono/TestEngineClasses.h"

extern ManagedClassRecord TestBase_Class;
extern ManagedClassRecord TestDerived_Class;

// What the managed stack-trace utility answers (empty: an empty trace) and how often the project
// folder was set.
extern std::string g_ManagedStackTrace;
extern std::atomic<bool> g_ExtractStackTraceThrows;
extern std::atomic<int> g_SetProjectFolderCalls;

ManagedImage* GetScriptingTestImage();

// Collects every dispatched log message while alive.
struct ScriptingLogCapture
{
    struct Entry
    {
        std::string message;
        std::string stackTrace;
        LogType type;
    };
    ScriptingLogCapture();
    ~ScriptingLogCapture();
    std::vector<Entry> entries;
    int Count(const std::string& text) const;
};
