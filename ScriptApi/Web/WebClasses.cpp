#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Web/WWW.h"
#include "ScriptApi/Web/WWWEscaping.h"
#include "ScriptApi/Web/WWWForm.h"

void DefineWebClasses(ManagedImage* image)
{
    VexelEngine::DefineWWWEscapingClass(image);
    VexelEngine::DefineWWWFormClass(image);
    VexelEngine::DefineWWWClass(image);
}
