#include "ScriptApi/EngineScriptClasses.h"

void DefineSerializationAttributeClasses(ManagedImage*) {}
