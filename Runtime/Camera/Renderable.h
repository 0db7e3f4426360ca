// Something the forward loop draws at a fixed render queue instead of a renderer (the halo manager,
// projectors): registered with RenderManager::AddCustomRenderable, run once per camera render.
#pragma once
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class ShaderPropertySheet;
struct CullResults;

class Renderable
{
public:
    virtual ~Renderable() = default;
    // Draws for the camera, from its cull results, with the global shader properties.
    virtual void RenderRenderable(InstanceID cameraID, const CullResults& results, ShaderPropertySheet& globalProperties) = 0;
};
