// The internal calls of VexelEngine.Debug and VexelEngine.DebugLogHandler: script log entries into
// the engine log.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace DebugScriptBindings
{
    // Draws nothing: there is no line renderer for debug lines.
    void INTERNAL_CALL_DrawLine(VexelEngine::Vector3* start, VexelEngine::Vector3* end, VexelEngine::DebugColor* color, float duration,
                                ManagedBool depthTest);
    ManagedBool get_isDebugBuild();
}

namespace DebugLogHandlerScriptBindings
{
    // The log mode of a script log type (0 error ... 4 exception; others as an assertion).
    int32_t LogModeForScriptLogType(int32_t logType);
    void Internal_Log(int32_t logType, ManagedString* text, ManagedObjectHeader* context);
}
