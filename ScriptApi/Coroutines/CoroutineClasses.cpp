#include "ScriptApi/EngineScriptClasses.h"

void DefineCoroutineClasses(ManagedImage*) {}
