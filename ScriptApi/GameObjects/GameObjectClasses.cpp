#include "ScriptApi/EngineScriptClasses.h"

void DefineGameObjectClasses(ManagedImage*) {}
