#include "ScriptApi/EngineScriptClasses.h"

void DefineInputClasses(ManagedImage*) {}
