#include "Runtime/Camera/CameraScriptBindings.h"
#include <cmath>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/Ray.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Modules/RaycastHitRecords.h"

namespace
{
    Camera& Self(const void* managed) { return ScriptingObjectToNative<Camera>(managed); }

    template<class T>
    T* WrapperOf(Object* object)
    {
        return reinterpret_cast<T*>(GetManagedWrapper(object));
    }

    // Both casts share the refusals: no module, a distance below 2^-23, a direction too short
    // to normalise. The origin is kept; the direction becomes a unit vector.
    bool PrepareCameraRay(const Ray& in, float distance, Ray& out)
    {
        if (distance < 1.1920929e-7f)
            return false;
        const Vector3f& d = in.direction;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (length <= 1e-5f)
            return false;
        out = Ray(in.origin, Vector3f(d.x / length, d.y / length, d.z / length));
        return true;
    }

    // Layer 2 ignores ray casts.
    uint32_t CameraRayMask(const Camera& camera) { return camera.GetCullingMask() & camera.GetEventMask() & ~uint32_t(4); }

    float Sign(float value) { return value < 0.0f ? -1.0f : (value > 0.0f ? 1.0f : 0.0f); }
}

namespace CameraScriptBindings
{
float get_fieldOfView(Camera_Instance* self) { return Self(self).GetFieldOfView(); }
void set_fieldOfView(Camera_Instance* self, float value) { Self(self).SetFieldOfView(value); }
float get_nearClipPlane(Camera_Instance* self) { return Self(self).GetNearSetting(); }
void set_nearClipPlane(Camera_Instance* self, float value) { Self(self).SetNear(value); }
float get_farClipPlane(Camera_Instance* self) { return Self(self).GetFarSetting(); }
void set_farClipPlane(Camera_Instance* self, float value) { Self(self).SetFar(value); }
void set_renderingPath(Camera_Instance* self, int32_t value) { Self(self).SetRenderingPath(value); }
ManagedBool get_hdr(Camera_Instance* self) { return ScriptingBool(Self(self).GetUsingHDR()); }
float get_orthographicSize(Camera_Instance* self) { return Self(self).GetOrthographicSize(); }
void set_orthographicSize(Camera_Instance* self, float value) { Self(self).SetOrthographicSize(value); }
ManagedBool get_orthographic(Camera_Instance* self) { return ScriptingBool(Self(self).GetOrthographic()); }
void set_orthographic(Camera_Instance* self, ManagedBool value) { Self(self).SetOrthographic(value != 0); }
int32_t get_transparencySortMode(Camera_Instance* self) { return Self(self).GetTransparencySortMode(); }
void set_transparencySortMode(Camera_Instance* self, int32_t value) { Self(self).SetTransparencySortMode(value); }
float get_depth(Camera_Instance* self) { return Self(self).GetDepth(); }
void set_depth(Camera_Instance* self, float value) { Self(self).SetDepth(value); }
float get_aspect(Camera_Instance* self) { return Self(self).GetAspect(); }
void set_aspect(Camera_Instance* self, float value) { Self(self).SetAspect(value); }
int32_t get_cullingMask(Camera_Instance* self) { return int32_t(Self(self).GetCullingMask()); }
void set_cullingMask(Camera_Instance* self, int32_t value) { Self(self).SetCullingMask(uint32_t(value)); }
int32_t get_eventMask(Camera_Instance* self) { return int32_t(Self(self).GetEventMask()); }
void set_eventMask(Camera_Instance* self, int32_t value) { Self(self).SetEventMask(uint32_t(value)); }

void INTERNAL_get_backgroundColor(Camera_Instance* self, Color* value) { ScriptingValue<ColorRGBA>(value) = Self(self).GetBackgroundColor(); }
void INTERNAL_set_backgroundColor(Camera_Instance* self, Color* value) { Self(self).SetBackgroundColor(ScriptingValue<ColorRGBA>(value)); }
void INTERNAL_get_rect(Camera_Instance* self, Rect* value) { ScriptingValue<Rectf>(value) = Self(self).GetNormalizedViewportRect(); }
void INTERNAL_set_rect(Camera_Instance* self, Rect* value) { Self(self).SetNormalizedViewportRect(ScriptingValue<Rectf>(value)); }
void INTERNAL_get_pixelRect(Camera_Instance* self, Rect* value) { ScriptingValue<Rectf>(value) = Self(self).GetScreenViewportRect(); }

Object_Instance* get_targetTexture(Camera_Instance* self)
{
    return reinterpret_cast<Object_Instance*>(InstanceIDToManagedWrapper(Self(self).GetTargetTextureID()));
}

void set_targetTexture(Camera_Instance* self, Object_Instance* value)
{
    Camera& camera = Self(self);
    RenderTexture* texture = ScriptingObjectToNativeOrNull<RenderTexture>(value);
    camera.SetTargetTexture(texture, texture != nullptr ? texture->GetColorSurface() : nullptr,
                            texture != nullptr ? texture->GetDepthSurface() : nullptr);
}

int32_t get_pixelWidth(Camera_Instance* self) { return Self(self).GetPixelRect().width; }
int32_t get_pixelHeight(Camera_Instance* self) { return Self(self).GetPixelRect().height; }

void INTERNAL_get_cameraToWorldMatrix(Camera_Instance* self, Matrix4x4* value) { ScriptingValue<Matrix4x4f>(value) = Self(self).GetCameraToWorldMatrix(); }
void INTERNAL_get_worldToCameraMatrix(Camera_Instance* self, Matrix4x4* value) { ScriptingValue<Matrix4x4f>(value) = Self(self).GetWorldToCameraMatrix(); }
void INTERNAL_set_worldToCameraMatrix(Camera_Instance* self, Matrix4x4* value) { Self(self).SetWorldToCameraMatrix(ScriptingValue<Matrix4x4f>(value)); }
void INTERNAL_CALL_ResetWorldToCameraMatrix(Camera_Instance* self) { Self(self).ResetWorldToCameraMatrix(); }
void INTERNAL_get_projectionMatrix(Camera_Instance* self, Matrix4x4* value) { ScriptingValue<Matrix4x4f>(value) = Self(self).GetProjectionMatrix(); }
void INTERNAL_set_projectionMatrix(Camera_Instance* self, Matrix4x4* value) { Self(self).SetProjectionMatrix(ScriptingValue<Matrix4x4f>(value)); }
int32_t get_clearFlags(Camera_Instance* self) { return int32_t(Self(self).GetClearFlags()); }
void set_clearFlags(Camera_Instance* self, int32_t value) { Self(self).SetClearFlags(uint32_t(value)); }

void INTERNAL_CALL_WorldToScreenPoint(Camera_Instance* self, Vector3* position, Vector3* result)
{
    ScriptingValue<Vector3f>(result) = Self(self).WorldToScreenPoint(ScriptingValue<Vector3f>(position));
}
void INTERNAL_CALL_WorldToViewportPoint(Camera_Instance* self, Vector3* position, Vector3* result)
{
    ScriptingValue<Vector3f>(result) = Self(self).WorldToViewportPoint(ScriptingValue<Vector3f>(position));
}
void INTERNAL_CALL_ViewportToWorldPoint(Camera_Instance* self, Vector3* position, Vector3* result)
{
    ScriptingValue<Vector3f>(result) = Self(self).ViewportToWorldPoint(ScriptingValue<Vector3f>(position));
}
void INTERNAL_CALL_ScreenToWorldPoint(Camera_Instance* self, Vector3* position, Vector3* result)
{
    ScriptingValue<Vector3f>(result) = Self(self).ScreenToWorldPoint(ScriptingValue<Vector3f>(position));
}
void INTERNAL_CALL_ScreenToViewportPoint(Camera_Instance* self, Vector3* position, Vector3* result)
{
    ScriptingValue<Vector3f>(result) = Self(self).ScreenToViewportPoint(ScriptingValue<Vector3f>(position));
}
void INTERNAL_CALL_ScreenPointToRay(Camera_Instance* self, Vector3* position, Ray* result)
{
    const Vector3f& p = ScriptingValue<Vector3f>(position);
    const CameraRay ray = Self(self).ScreenPointToRay(p.x, p.y);
    ScriptingValue<::Ray>(result) = ::Ray(ray.origin, ray.direction);
}

Camera_Instance* get_main() { return WrapperOf<Camera_Instance>(FindMainCamera()); }
Camera_Instance* get_current() { return WrapperOf<Camera_Instance>(GetRenderManager().GetCurrentCamera()); }

int32_t get_allCamerasCount()
{
    const RenderManager& manager = GetRenderManager();
    return int32_t(manager.GetOnscreenCameras().size() + manager.GetOffscreenCameras().size());
}

int32_t GetAllCameras(ManagedArray* cameras)
{
    if (cameras == nullptr)
        ScriptingRaiseNullReferenceException("(null)");
    const RenderManager& manager = GetRenderManager();
    if (GetScriptingArrayLength(cameras) < get_allCamerasCount())
        ScriptingRaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use Camera.allCamerasCount to get the needed size.");
    int32_t written = 0;
    for (const RenderManager::CameraList* list : {&manager.GetOnscreenCameras(), &manager.GetOffscreenCameras()})
        for (InstanceID id : *list)
            if (Camera* camera = dynamic_pptr_cast<Camera>(IDToPointer(id)))
                ScriptingArraySetRef(cameras, written++, GetManagedWrapper(camera));
    for (int32_t i = written; i < GetScriptingArrayLength(cameras); ++i)
        ScriptingArraySetRef(cameras, i, nullptr);
    return written;
}

void Render(Camera_Instance* self) { Self(self).StandaloneRender(2, nullptr, ""); }

void RenderWithShader(Camera_Instance* self, Object_Instance* shader, ManagedString* replacementTag)
{
    Camera& camera = Self(self);
    const EngineString tag = ScriptingStringArgument(replacementTag);
    camera.StandaloneRender(2, ScriptingObjectToNativeOrNull<Shader>(shader), tag.c_str());
}

ManagedBool Internal_RenderToCubemap(Camera_Instance* self, Object_Instance* cubemap, int32_t faceMask)
{
    Camera& camera = Self(self);
    Texture* texture = ScriptingObjectToNativeOrNull<Texture>(cubemap);
    if (texture == nullptr)
        ScriptingRaiseNullExceptionForObject();
    return ScriptingBool(camera.RenderToCubemap(texture, uint32_t(faceMask)));
}

void CopyFrom(Camera_Instance* self, Camera_Instance* other)
{
    Camera& camera = Self(self);
    Camera* source = ScriptingObjectToNativeOrNull<Camera>(other);
    if (source == nullptr)
    {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    camera.CopyFrom(*source);
}

int32_t get_depthTextureMode(Camera_Instance* self) { return Self(self).GetDepthTextureMode(); }
void set_depthTextureMode(Camera_Instance* self, int32_t value) { Self(self).SetDepthTextureMode(value); }

GameObject_Instance* INTERNAL_CALL_RaycastTry(Camera_Instance* self, Ray* ray, float distance, int32_t, int32_t queryTriggerInteraction)
{
    Camera& camera = Self(self);
    IRaycast* raycast = GetIRaycast();
    ::Ray normalised;
    if (raycast == nullptr || !PrepareCameraRay(ScriptingValue<::Ray>(ray), distance, normalised))
        return nullptr;
    RaycastHit hit;
    if (!raycast->Raycast(normalised, CameraRayMask(camera), queryTriggerInteraction, hit, distance))
        return nullptr;
    return WrapperOf<GameObject_Instance>(raycast->GetHitGameObject(hit));
}

GameObject_Instance* INTERNAL_CALL_RaycastTry2D(Camera_Instance* self, Ray* ray, float distance, int32_t)
{
    Camera& camera = Self(self);
    IPhysics2D* physics = GetIPhysics2D();
    ::Ray normalised;
    if (physics == nullptr || !PrepareCameraRay(ScriptingValue<::Ray>(ray), distance, normalised))
        return nullptr;
    RaycastHit2D hit;
    if (!physics->RaycastFromCamera(normalised.origin, normalised.direction, CameraRayMask(camera), hit, distance))
        return nullptr;
    return WrapperOf<GameObject_Instance>(physics->GetHitObject(hit));
}

void INTERNAL_CALL_CalculateObliqueMatrix(Camera_Instance* self, Vector4* clipPlane, Matrix4x4* result)
{
    const Matrix4x4f projection = Self(self).GetProjectionMatrix();
    const Vector4f& c = ScriptingValue<Vector4f>(clipPlane);
    Matrix4x4f inverse;
    InvertMatrix4x4Full(projection, inverse);
    const float corner[4] = {Sign(c.x), Sign(c.y), 1.0f, 1.0f};
    float q[4];
    for (int row = 0; row < 4; ++row)
    {
        q[row] = 0.0f;
        for (int column = 0; column < 4; ++column)
            q[row] += inverse.Get(row, column) * corner[column];
    }
    const float plane[4] = {c.x, c.y, c.z, c.w};
    const float scale = 2.0f / (plane[0] * q[0] + plane[1] * q[1] + plane[2] * q[2] + plane[3] * q[3]);
    Matrix4x4f oblique = projection;
    for (int column = 0; column < 4; ++column)
        oblique.Get(2, column) = scale * plane[column] - projection.Get(3, column);
    ScriptingValue<Matrix4x4f>(result) = oblique;
}
}
