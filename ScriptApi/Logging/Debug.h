// VexelEngine.Debug: the script-facing logging entry points, over one static logger.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    extern ManagedClassRecord Debug_Class;

    struct Debug_Statics
    {
        ManagedObjectHeader* s_Logger;  // ILogger
    };

    // The inline layout of VexelEngine.Color (r, g, b, a), as DrawLine passes it by address.
    struct DebugColor
    {
        float r;
        float g;
        float b;
        float a;
    };

    // VexelEngine.Debug::Log(System.Object): logs the message at the plain log level. Static; the
    // caller runs the class's initialisation first (StaticConstructorGuard).
    void Debug_Log(void* receiver, ManagedObjectHeader* message, const MethodRecord* method);
    void Debug_Log_Context(void*, ManagedObjectHeader* message, ManagedObjectHeader* context, const MethodRecord* method);
    void Debug_LogError(void*, ManagedObjectHeader* message, const MethodRecord* method);
    void Debug_LogError_Context(void*, ManagedObjectHeader* message, ManagedObjectHeader* context, const MethodRecord* method);
    void Debug_LogWarning(void*, ManagedObjectHeader* message, const MethodRecord* method);
    void Debug_LogWarning_Context(void*, ManagedObjectHeader* message, ManagedObjectHeader* context, const MethodRecord* method);
    ManagedObjectHeader* Debug_get_logger(void*, const MethodRecord* method);
    void Debug_DrawLine(void*, Vector3 start, Vector3 end, DebugColor color, const MethodRecord* method);
    // White, for no time, depth-tested.
    void Debug_DrawLine_White(void*, Vector3 start, Vector3 end, const MethodRecord* method);
    ManagedBool Debug_get_isDebugBuild(void*, const MethodRecord* method);

    // "VexelEngine.Debug::INTERNAL_CALL_DrawLine(VexelEngine.Vector3&,VexelEngine.Vector3&,VexelEngine.Color&,System.Single,System.Boolean)"
    void Debug_INTERNAL_CALL_DrawLine(void*, Vector3* start, Vector3* end, DebugColor* color, float duration, ManagedBool depthTest,
                                      const MethodRecord* method);
    // "VexelEngine.Debug::get_isDebugBuild()"

    void DefineDebugClasses(ManagedImage* image);
}
