#include "ScriptApi/EngineScriptClasses.h"

void DefinePreferencesClasses(ManagedImage*) {}
