#include "ScriptApi/Application/CrashReporting.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine::CrashLog
{
    ManagedClassRecord CrashReporting_Class;

    namespace
    {
        MethodRecord s_Init = MakeMethod<&CrashReporting_Init>("Init", kMethodStatic);
    }

    void CrashReporting_Init(void*, ManagedString* projectId, ManagedString* version, ManagedString* extra, const MethodRecord*)
    {
        StaticConstructorGuard(&CrashReporting_Class);
        VEXEL_ICALL(CrashReporting_Init)(projectId, version, extra);
    }

    void DefineCrashReportingClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, CrashReporting_Class, "VexelEngine.CrashLog", "CrashReporting", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .Method(s_Init);
    }
}
