#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Logging/Logger.h"
#include "ScriptApi/Logging/StackTraceUtility.h"
#include "ScriptApi/Logging/VexelException.h"

// In dependency order: the class-library stand-ins, the log type and interfaces before the
// classes that implement and hold them.
void DefineLoggingClasses(ManagedImage* image)
{
    VexelEngine::DefineLoggerClasses(image);
    VexelEngine::DefineDebugClasses(image);
    VexelEngine::DefineStackTraceUtilityClasses(image);
    VexelEngine::DefineVexelExceptionClasses(image);
}
