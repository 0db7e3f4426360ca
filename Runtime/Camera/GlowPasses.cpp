#include "Runtime/Camera/GlowPasses.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Lighting/HaloManager.h"
#include "Runtime/Lighting/LensFlare.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

namespace
{
    Vector3f CameraViewportPoint(const void* camera, const Vector3f& point)
    {
        return static_cast<const Camera*>(camera)->WorldToViewportPoint(point);
    }
}

GlowCameraView MakeGlowCameraView(const Camera& camera)
{
    GlowCameraView view;
    view.camera = camera.GetInstanceID();
    view.worldToCamera = camera.GetWorldToCameraMatrix();
    view.cullingMask = camera.GetCullingMask();
    view.position = camera.GetPosition();
    view.nearClip = camera.GetNear();
    view.farClip = camera.GetFar();
    view.worldToViewport = &CameraViewportPoint;
    view.cameraObject = &camera;
    return view;
}

void HaloRenderable::RenderRenderable(InstanceID cameraID, const CullResults& results, ShaderPropertySheet&)
{
    HaloManager* halos = GetHaloManagerPtr();
    const Camera* camera = PPtr<Camera>(cameraID).Get();
    if (halos != nullptr && camera != nullptr)
        halos->Render(MakeGlowCameraView(*camera), results.replacementShader != nullptr);
}

void RenderCameraFlares(const Camera& camera, const CullResults& results)
{
    FlareManager* flares = FlareManager::GetIfExists();
    const GameObject* gameObject = camera.GetGameObjectPtr();
    if (flares == nullptr || gameObject == nullptr || results.replacementShader != nullptr)
        return;
    const FlareLayer* layer = static_cast<const FlareLayer*>(gameObject->FindComponentByClassID(FlareLayer::kClassID));
    if (layer != nullptr && layer->GetEnabled())
        flares->RenderFlares(MakeGlowCameraView(camera));
}
