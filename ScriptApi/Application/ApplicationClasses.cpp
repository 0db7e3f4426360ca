#include "ScriptApi/EngineScriptClasses.h"

void DefineApplicationClasses(ManagedImage*) {}
