// Something the forward loop draws at a fixed render queue instead of a renderer (the halo manager,
// projectors): registered with RenderManager::AddCustomRenderable, run once per camera.
#pragma once
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class ShaderPropertySheet;

class Renderable
{
public:
    virtual ~Renderable() = default;
    // Draws for the camera with the global shader properties.
    virtual void RenderRenderable(InstanceID cameraID, ShaderPropertySheet& globalProperties) = 0;
};
