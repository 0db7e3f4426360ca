#include "ScriptApi/EngineScriptClasses.h"

void DefineTransformClasses(ManagedImage*) {}
