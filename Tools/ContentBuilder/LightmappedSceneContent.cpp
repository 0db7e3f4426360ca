#include "Tools/ContentBuilder/LightmappedSceneContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

namespace LightmappedScene
{
    const char* const kWalkerGameObjectName = "Lightmap Walker";

    Object* MakeWalkerScript() { return MakeScript("Driven", "LightmapWalker", kDrivenScriptAssembly); }
}
