// VexelEngine.CrashLog.CrashReporting: `Init` (project id, version, a third text) starts the crash
// collector once and records the project id and version in the identity record a crash report
// carries; later calls change nothing. The engine's side is the shell's (through the iOS layer).
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine::CrashLog
{
    extern ManagedClassRecord CrashReporting_Class;

    // "VexelEngine.CrashLog.CrashReporting::Init(System.String,System.String,System.String)"
    void CrashReporting_Init(void*, ManagedString* projectId, ManagedString* version, ManagedString* extra, const MethodRecord* method);

    void DefineCrashReportingClass(ManagedImage* image);
}
