#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Application/TextFormat.h"

void DefineApplicationClasses(ManagedImage* image)
{
    VexelEngine::DefineTextFormatClasses(image);
}
