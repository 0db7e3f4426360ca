#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Transforms/TransformClassDefinitions.h"

// Transform derives from Component (GameObjects group, defined before this one); RectTransform
// derives from Transform.
void DefineTransformClasses(ManagedImage* image)
{
    VexelEngine::DefineSpaceClass(image);
    VexelEngine::DefineTransformClass(image);
    VexelEngine::DefineRectTransformClass(image);
    VexelEngine::DefineTransformChildEnumeratorClass(image);
}
