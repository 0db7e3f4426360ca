#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/QualitySettings.h"

void DefineRenderingClasses(ManagedImage* image)
{
    VexelEngine::DefineGLClass(image);
    VexelEngine::DefineQualitySettingsClass(image);
}
