#include "ScriptApi/EngineScriptClasses.h"

void DefineLoggingClasses(ManagedImage*) {}
