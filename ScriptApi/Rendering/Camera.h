// VexelEngine.Camera: the script face of the engine camera. Every member is an internal call of
// the engine camera (struct values cross through locals), except the three static camera events,
// which the engine raises through FireOnPreCull, FireOnPreRender and FireOnPostRender.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"

namespace VexelEngine
{
    struct Camera_Instance : Behaviour_Instance
    {
    };
    static_assert(sizeof(Camera_Instance) == sizeof(Object_Instance));

    // The static events, in declaration order; plain fields that scripts assign and combine.
    struct Camera_Statics
    {
        ManagedDelegate* onPreCull;     // CameraEventCallback chain
        ManagedDelegate* onPreRender;
        ManagedDelegate* onPostRender;
    };

    extern ManagedClassRecord Camera_Class;
    extern ManagedClassRecord CameraEventCallback_Class;

    // The statics after the class initialiser.
    Camera_Statics* CameraStatics();

    float Camera_get_fieldOfView(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_fieldOfView(Camera_Instance* self, float value, const MethodRecord* method);
    float Camera_get_nearClipPlane(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_nearClipPlane(Camera_Instance* self, float value, const MethodRecord* method);
    float Camera_get_farClipPlane(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_farClipPlane(Camera_Instance* self, float value, const MethodRecord* method);
    void Camera_set_renderingPath(Camera_Instance* self, int32_t value, const MethodRecord* method);
    ManagedBool Camera_get_hdr(Camera_Instance* self, const MethodRecord* method);
    float Camera_get_orthographicSize(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_orthographicSize(Camera_Instance* self, float value, const MethodRecord* method);
    ManagedBool Camera_get_orthographic(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_orthographic(Camera_Instance* self, ManagedBool value, const MethodRecord* method);
    int32_t Camera_get_transparencySortMode(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_transparencySortMode(Camera_Instance* self, int32_t value, const MethodRecord* method);
    float Camera_get_depth(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_depth(Camera_Instance* self, float value, const MethodRecord* method);
    float Camera_get_aspect(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_aspect(Camera_Instance* self, float value, const MethodRecord* method);
    int32_t Camera_get_cullingMask(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_cullingMask(Camera_Instance* self, int32_t value, const MethodRecord* method);
    int32_t Camera_get_eventMask(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_eventMask(Camera_Instance* self, int32_t value, const MethodRecord* method);
    Color Camera_get_backgroundColor(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_backgroundColor(Camera_Instance* self, Color value, const MethodRecord* method);
    Rect Camera_get_rect(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_rect(Camera_Instance* self, Rect value, const MethodRecord* method);
    Rect Camera_get_pixelRect(Camera_Instance* self, const MethodRecord* method);
    Object_Instance* Camera_get_targetTexture(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_targetTexture(Camera_Instance* self, Object_Instance* value, const MethodRecord* method);
    int32_t Camera_get_pixelWidth(Camera_Instance* self, const MethodRecord* method);
    int32_t Camera_get_pixelHeight(Camera_Instance* self, const MethodRecord* method);
    Matrix4x4 Camera_get_cameraToWorldMatrix(Camera_Instance* self, const MethodRecord* method);
    Matrix4x4 Camera_get_worldToCameraMatrix(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_worldToCameraMatrix(Camera_Instance* self, Matrix4x4 value, const MethodRecord* method);
    void Camera_ResetWorldToCameraMatrix(Camera_Instance* self, const MethodRecord* method);
    Matrix4x4 Camera_get_projectionMatrix(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_projectionMatrix(Camera_Instance* self, Matrix4x4 value, const MethodRecord* method);
    int32_t Camera_get_clearFlags(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_clearFlags(Camera_Instance* self, int32_t value, const MethodRecord* method);
    int32_t Camera_get_depthTextureMode(Camera_Instance* self, const MethodRecord* method);
    void Camera_set_depthTextureMode(Camera_Instance* self, int32_t value, const MethodRecord* method);

    Vector3 Camera_WorldToScreenPoint(Camera_Instance* self, Vector3 position, const MethodRecord* method);
    Vector3 Camera_WorldToViewportPoint(Camera_Instance* self, Vector3 position, const MethodRecord* method);
    Vector3 Camera_ViewportToWorldPoint(Camera_Instance* self, Vector3 position, const MethodRecord* method);
    Vector3 Camera_ScreenToWorldPoint(Camera_Instance* self, Vector3 position, const MethodRecord* method);
    Vector3 Camera_ScreenToViewportPoint(Camera_Instance* self, Vector3 position, const MethodRecord* method);
    Ray Camera_ScreenPointToRay(Camera_Instance* self, Vector3 position, const MethodRecord* method);
    Matrix4x4 Camera_CalculateObliqueMatrix(Camera_Instance* self, Vector4 clipPlane, const MethodRecord* method);

    Camera_Instance* Camera_get_main(void*, const MethodRecord* method);
    Camera_Instance* Camera_get_current(void*, const MethodRecord* method);
    int32_t Camera_get_allCamerasCount(void*, const MethodRecord* method);
    int32_t Camera_GetAllCameras(void*, ManagedArray* cameras, const MethodRecord* method);

    void Camera_Render(Camera_Instance* self, const MethodRecord* method);
    void Camera_RenderWithShader(Camera_Instance* self, Object_Instance* shader, ManagedString* replacementTag, const MethodRecord* method);
    // All six faces.
    ManagedBool Camera_RenderToCubemap(Camera_Instance* self, Object_Instance* cubemap, const MethodRecord* method);
    ManagedBool Camera_RenderToCubemap_FaceMask(Camera_Instance* self, Object_Instance* cubemap, int32_t faceMask, const MethodRecord* method);
    void Camera_CopyFrom(Camera_Instance* self, Camera_Instance* other, const MethodRecord* method);

    // Always with trigger interaction 0.
    GameObject_Instance* Camera_RaycastTry(Camera_Instance* self, Ray ray, float distance, int32_t layerMask, const MethodRecord* method);
    GameObject_Instance* Camera_RaycastTry2D(Camera_Instance* self, Ray ray, float distance, int32_t layerMask, const MethodRecord* method);

    // Called by the engine around each camera's cull and render: the event's chain, oldest first.
    void Camera_FireOnPreCull(void*, Camera_Instance* camera, const MethodRecord* method);
    void Camera_FireOnPreRender(void*, Camera_Instance* camera, const MethodRecord* method);
    void Camera_FireOnPostRender(void*, Camera_Instance* camera, const MethodRecord* method);

    void CameraEventCallback_Invoke(ManagedDelegate* self, Camera_Instance* camera, const MethodRecord* method);

    void DefineCameraClasses(ManagedImage* image);
}
