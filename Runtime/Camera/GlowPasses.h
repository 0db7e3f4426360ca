// The camera's side of halos and lens flares: the view the halo and flare managers draw for, the
// halo manager's custom renderable at queue 3000 (made and registered with the render manager),
// and the flare pass after a camera with an enabled flare layer has drawn its scene.
#pragma once
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Lighting/GlowGeometry.h"

class Camera;

GlowCameraView MakeGlowCameraView(const Camera& camera);

class HaloRenderable : public Renderable
{
public:
    enum { kHaloQueue = 3000 };
    void RenderRenderable(InstanceID cameraID, const CullResults& results, ShaderPropertySheet& globalProperties) override;
};

// The flares of the camera, when its game object holds an enabled FlareLayer and it draws
// without a replacement shader.
void RenderCameraFlares(const Camera& camera, const CullResults& results);
