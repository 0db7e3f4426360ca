#include "ScriptApi/EngineScriptClasses.h"

void DefineObjectClasses(ManagedImage*) {}
