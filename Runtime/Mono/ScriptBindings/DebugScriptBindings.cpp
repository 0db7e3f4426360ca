#include "Runtime/Mono/ScriptBindings/DebugScriptBindings.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Objects/Managers/BuildSettings.h"

namespace DebugScriptBindings
{
    void INTERNAL_CALL_DrawLine(VexelEngine::Vector3*, VexelEngine::Vector3*, VexelEngine::DebugColor*, float, ManagedBool) {}

    ManagedBool get_isDebugBuild()
    {
        const BuildSettings* build = GetBuildSettingsPtr();
        return ScriptingBool(build != nullptr && build->isDebugBuild);
    }
}

namespace DebugLogHandlerScriptBindings
{
    int32_t LogModeForScriptLogType(int32_t logType)
    {
        switch (logType)
        {
            case kLogTypeError: return kLogModeMayIgnoreLineNumber | kLogModeScriptingError;
            case kLogTypeWarning: return kLogModeMayIgnoreLineNumber | kLogModeScriptingWarning;
            case kLogTypeLog: return kLogModeMayIgnoreLineNumber | kLogModeScriptingLog;
            case kLogTypeException: return kLogModeMayIgnoreLineNumber | kLogModeScriptingException;
            default: return kLogModeMayIgnoreLineNumber | kLogModeScriptingAssertion;
        }
    }

    void Internal_Log(int32_t logType, ManagedString* text, ManagedObjectHeader* context)
    {
        const EngineString message = ScriptingStringArgument(text);
        EmitLogMessage(message.c_str(), 0, "artifacts/generated/common/runtime/VexelEngineDebugBindings", 37, LogModeForScriptLogType(logType),
                       ScriptingObjectGetInstanceID(context), 0, 0);
    }
}
