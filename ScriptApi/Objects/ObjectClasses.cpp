#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Math/MathClasses.h"
#include "ScriptApi/Objects/ObjectClassDefinitions.h"

// The math value types first: Object's Instantiate takes a Vector3 and a Quaternion.
void DefineObjectClasses(ManagedImage* image)
{
    VexelEngine::DefineMathClasses(image);
    VexelEngine::DefineHideFlagsClass(image);
    VexelEngine::DefineObjectClass(image);
    VexelEngine::DefineScriptableObjectClass(image);
    VexelEngine::DefineResourcesClass(image);
}
