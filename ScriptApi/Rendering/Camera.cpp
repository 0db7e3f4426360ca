#include "ScriptApi/Rendering/Camera.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

namespace VexelEngine
{
    ManagedClassRecord Camera_Class;
    ManagedClassRecord CameraEventCallback_Class;

    namespace
    {
        constexpr int32_t kAllCubeFaces = 63;

        Camera_Statics* Statics() { return static_cast<Camera_Statics*>(Camera_Class.staticFields); }

        void Fire(ManagedDelegate* Camera_Statics::*event, Camera_Instance* camera)
        {
            StaticConstructorGuard(&Camera_Class);
            if (ManagedDelegate* handlers = Statics()->*event)
                CameraEventCallback_Invoke(handlers, camera, nullptr);
        }

        ManagedObjectHeader* CameraEventCallback_BeginInvoke(ManagedDelegate* self, Camera_Instance* camera, ManagedDelegate* callback,
                                                             ManagedObjectHeader* state, const MethodRecord*)
        {
            void* arguments[] = {camera};
            return DelegateBeginInvoke(self, arguments, callback, state);
        }
        void CameraEventCallback_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*) { DelegateEndInvoke(result, nullptr); }
    }

    Camera_Statics* CameraStatics()
    {
        StaticConstructorGuard(&Camera_Class);
        return Statics();
    }

    float Camera_get_fieldOfView(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_fieldOfView)(self); }
    void Camera_set_fieldOfView(Camera_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(Camera_set_fieldOfView)(self, value); }
    float Camera_get_nearClipPlane(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_nearClipPlane)(self); }
    void Camera_set_nearClipPlane(Camera_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(Camera_set_nearClipPlane)(self, value); }
    float Camera_get_farClipPlane(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_farClipPlane)(self); }
    void Camera_set_farClipPlane(Camera_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(Camera_set_farClipPlane)(self, value); }
    void Camera_set_renderingPath(Camera_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Camera_set_renderingPath)(self, value); }
    ManagedBool Camera_get_hdr(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_hdr)(self); }
    float Camera_get_orthographicSize(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_orthographicSize)(self); }
    void Camera_set_orthographicSize(Camera_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(Camera_set_orthographicSize)(self, value); }
    ManagedBool Camera_get_orthographic(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_orthographic)(self); }
    void Camera_set_orthographic(Camera_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(Camera_set_orthographic)(self, value); }
    int32_t Camera_get_transparencySortMode(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_transparencySortMode)(self); }
    void Camera_set_transparencySortMode(Camera_Instance* self, int32_t value, const MethodRecord*)
    {
        VEXEL_ICALL(Camera_set_transparencySortMode)(self, value);
    }
    float Camera_get_depth(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_depth)(self); }
    void Camera_set_depth(Camera_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(Camera_set_depth)(self, value); }
    float Camera_get_aspect(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_aspect)(self); }
    void Camera_set_aspect(Camera_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(Camera_set_aspect)(self, value); }
    int32_t Camera_get_cullingMask(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_cullingMask)(self); }
    void Camera_set_cullingMask(Camera_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Camera_set_cullingMask)(self, value); }
    int32_t Camera_get_eventMask(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_eventMask)(self); }
    void Camera_set_eventMask(Camera_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Camera_set_eventMask)(self, value); }

    Color Camera_get_backgroundColor(Camera_Instance* self, const MethodRecord*)
    {
        Color value{};
        VEXEL_ICALL(Camera_INTERNAL_get_backgroundColor)(self, &value);
        return value;
    }
    void Camera_set_backgroundColor(Camera_Instance* self, Color value, const MethodRecord*) { VEXEL_ICALL(Camera_INTERNAL_set_backgroundColor)(self, &value); }
    Rect Camera_get_rect(Camera_Instance* self, const MethodRecord*)
    {
        Rect value{};
        VEXEL_ICALL(Camera_INTERNAL_get_rect)(self, &value);
        return value;
    }
    void Camera_set_rect(Camera_Instance* self, Rect value, const MethodRecord*) { VEXEL_ICALL(Camera_INTERNAL_set_rect)(self, &value); }
    Rect Camera_get_pixelRect(Camera_Instance* self, const MethodRecord*)
    {
        Rect value{};
        VEXEL_ICALL(Camera_INTERNAL_get_pixelRect)(self, &value);
        return value;
    }
    Object_Instance* Camera_get_targetTexture(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_targetTexture)(self); }
    void Camera_set_targetTexture(Camera_Instance* self, Object_Instance* value, const MethodRecord*) { VEXEL_ICALL(Camera_set_targetTexture)(self, value); }
    int32_t Camera_get_pixelWidth(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_pixelWidth)(self); }
    int32_t Camera_get_pixelHeight(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_pixelHeight)(self); }
    Matrix4x4 Camera_get_cameraToWorldMatrix(Camera_Instance* self, const MethodRecord*)
    {
        Matrix4x4 value{};
        VEXEL_ICALL(Camera_INTERNAL_get_cameraToWorldMatrix)(self, &value);
        return value;
    }
    Matrix4x4 Camera_get_worldToCameraMatrix(Camera_Instance* self, const MethodRecord*)
    {
        Matrix4x4 value{};
        VEXEL_ICALL(Camera_INTERNAL_get_worldToCameraMatrix)(self, &value);
        return value;
    }
    void Camera_set_worldToCameraMatrix(Camera_Instance* self, Matrix4x4 value, const MethodRecord*)
    {
        VEXEL_ICALL(Camera_INTERNAL_set_worldToCameraMatrix)(self, &value);
    }
    void Camera_ResetWorldToCameraMatrix(Camera_Instance* self, const MethodRecord*) { VEXEL_ICALL(Camera_INTERNAL_CALL_ResetWorldToCameraMatrix)(self); }
    Matrix4x4 Camera_get_projectionMatrix(Camera_Instance* self, const MethodRecord*)
    {
        Matrix4x4 value{};
        VEXEL_ICALL(Camera_INTERNAL_get_projectionMatrix)(self, &value);
        return value;
    }
    void Camera_set_projectionMatrix(Camera_Instance* self, Matrix4x4 value, const MethodRecord*)
    {
        VEXEL_ICALL(Camera_INTERNAL_set_projectionMatrix)(self, &value);
    }
    int32_t Camera_get_clearFlags(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_clearFlags)(self); }
    void Camera_set_clearFlags(Camera_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Camera_set_clearFlags)(self, value); }
    int32_t Camera_get_depthTextureMode(Camera_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Camera_get_depthTextureMode)(self); }
    void Camera_set_depthTextureMode(Camera_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Camera_set_depthTextureMode)(self, value); }

    Vector3 Camera_WorldToScreenPoint(Camera_Instance* self, Vector3 position, const MethodRecord*)
    {
        Vector3 result{};
        VEXEL_ICALL(Camera_INTERNAL_CALL_WorldToScreenPoint)(self, &position, &result);
        return result;
    }
    Vector3 Camera_WorldToViewportPoint(Camera_Instance* self, Vector3 position, const MethodRecord*)
    {
        Vector3 result{};
        VEXEL_ICALL(Camera_INTERNAL_CALL_WorldToViewportPoint)(self, &position, &result);
        return result;
    }
    Vector3 Camera_ViewportToWorldPoint(Camera_Instance* self, Vector3 position, const MethodRecord*)
    {
        Vector3 result{};
        VEXEL_ICALL(Camera_INTERNAL_CALL_ViewportToWorldPoint)(self, &position, &result);
        return result;
    }
    Vector3 Camera_ScreenToWorldPoint(Camera_Instance* self, Vector3 position, const MethodRecord*)
    {
        Vector3 result{};
        VEXEL_ICALL(Camera_INTERNAL_CALL_ScreenToWorldPoint)(self, &position, &result);
        return result;
    }
    Vector3 Camera_ScreenToViewportPoint(Camera_Instance* self, Vector3 position, const MethodRecord*)
    {
        Vector3 result{};
        VEXEL_ICALL(Camera_INTERNAL_CALL_ScreenToViewportPoint)(self, &position, &result);
        return result;
    }
    Ray Camera_ScreenPointToRay(Camera_Instance* self, Vector3 position, const MethodRecord*)
    {
        Ray result{};
        VEXEL_ICALL(Camera_INTERNAL_CALL_ScreenPointToRay)(self, &position, &result);
        return result;
    }
    Matrix4x4 Camera_CalculateObliqueMatrix(Camera_Instance* self, Vector4 clipPlane, const MethodRecord*)
    {
        Matrix4x4 result{};
        VEXEL_ICALL(Camera_INTERNAL_CALL_CalculateObliqueMatrix)(self, &clipPlane, &result);
        return result;
    }

    Camera_Instance* Camera_get_main(void*, const MethodRecord*) { return VEXEL_ICALL(Camera_get_main)(); }
    Camera_Instance* Camera_get_current(void*, const MethodRecord*) { return VEXEL_ICALL(Camera_get_current)(); }
    int32_t Camera_get_allCamerasCount(void*, const MethodRecord*) { return VEXEL_ICALL(Camera_get_allCamerasCount)(); }
    int32_t Camera_GetAllCameras(void*, ManagedArray* cameras, const MethodRecord*) { return VEXEL_ICALL(Camera_GetAllCameras)(cameras); }

    void Camera_Render(Camera_Instance* self, const MethodRecord*) { VEXEL_ICALL(Camera_Render)(self); }
    void Camera_RenderWithShader(Camera_Instance* self, Object_Instance* shader, ManagedString* replacementTag, const MethodRecord*)
    {
        VEXEL_ICALL(Camera_RenderWithShader)(self, shader, replacementTag);
    }
    ManagedBool Camera_RenderToCubemap(Camera_Instance* self, Object_Instance* cubemap, const MethodRecord* method)
    {
        return Camera_RenderToCubemap_FaceMask(self, cubemap, kAllCubeFaces, method);
    }
    ManagedBool Camera_RenderToCubemap_FaceMask(Camera_Instance* self, Object_Instance* cubemap, int32_t faceMask, const MethodRecord*)
    {
        return VEXEL_ICALL(Camera_Internal_RenderToCubemap)(self, cubemap, faceMask);
    }
    void Camera_CopyFrom(Camera_Instance* self, Camera_Instance* other, const MethodRecord*) { VEXEL_ICALL(Camera_CopyFrom)(self, other); }

    GameObject_Instance* Camera_RaycastTry(Camera_Instance* self, Ray ray, float distance, int32_t layerMask, const MethodRecord*)
    {
        return VEXEL_ICALL(Camera_INTERNAL_CALL_RaycastTry)(self, &ray, distance, layerMask, 0);
    }
    GameObject_Instance* Camera_RaycastTry2D(Camera_Instance* self, Ray ray, float distance, int32_t layerMask, const MethodRecord*)
    {
        return VEXEL_ICALL(Camera_INTERNAL_CALL_RaycastTry2D)(self, &ray, distance, layerMask);
    }

    void Camera_FireOnPreCull(void*, Camera_Instance* camera, const MethodRecord*) { Fire(&Camera_Statics::onPreCull, camera); }
    void Camera_FireOnPreRender(void*, Camera_Instance* camera, const MethodRecord*) { Fire(&Camera_Statics::onPreRender, camera); }
    void Camera_FireOnPostRender(void*, Camera_Instance* camera, const MethodRecord*) { Fire(&Camera_Statics::onPostRender, camera); }

    void CameraEventCallback_Invoke(ManagedDelegate* self, Camera_Instance* camera, const MethodRecord*) { InvokeDelegate<void>(self, camera); }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Float[] = {&::Single_Class};
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
        ManagedClassRecord* const s_Color[] = {&Color_Class};
        ManagedClassRecord* const s_Rect[] = {&Rect_Class};
        ManagedClassRecord* const s_Matrix[] = {&Matrix4x4_Class};
        ManagedClassRecord* const s_Vector3[] = {&Vector3_Class};
        ManagedClassRecord* const s_Vector4[] = {&Vector4_Class};
        ManagedClassRecord* const s_RenderTexture[] = {&RenderTexture_Class};
        ManagedClassRecord* const s_Camera[] = {&Camera_Class};
        ManagedClassRecord* const s_ShaderTag[] = {&Shader_Class, &::String_Class};
        ManagedClassRecord* const s_Cubemap[] = {&Texture_Class};
        ManagedClassRecord* const s_CubemapFaces[] = {&Texture_Class, &::Int32_Class};
        ManagedClassRecord* const s_RayCast[] = {&Ray_Class, &::Single_Class, &::Int32_Class};

#define VEXEL_CAMERA_PROPERTY(name, klass, parameters)                                                   \
    MakeMethod<&Camera_get_##name>("get_" #name, 0, klass), WithParameterClasses(MakeMethod<&Camera_set_##name>("set_" #name), parameters)

        MethodRecord s_Methods[] = {
            VEXEL_CAMERA_PROPERTY(fieldOfView, &::Single_Class, s_Float),
            VEXEL_CAMERA_PROPERTY(nearClipPlane, &::Single_Class, s_Float),
            VEXEL_CAMERA_PROPERTY(farClipPlane, &::Single_Class, s_Float),
            WithParameterClasses(MakeMethod<&Camera_set_renderingPath>("set_renderingPath"), s_Int),
            MakeMethod<&Camera_get_hdr>("get_hdr", 0, &::Boolean_Class),
            VEXEL_CAMERA_PROPERTY(orthographicSize, &::Single_Class, s_Float),
            VEXEL_CAMERA_PROPERTY(orthographic, &::Boolean_Class, s_Bool),
            VEXEL_CAMERA_PROPERTY(transparencySortMode, &::Int32_Class, s_Int),
            VEXEL_CAMERA_PROPERTY(depth, &::Single_Class, s_Float),
            VEXEL_CAMERA_PROPERTY(aspect, &::Single_Class, s_Float),
            VEXEL_CAMERA_PROPERTY(cullingMask, &::Int32_Class, s_Int),
            VEXEL_CAMERA_PROPERTY(eventMask, &::Int32_Class, s_Int),
            VEXEL_CAMERA_PROPERTY(backgroundColor, &Color_Class, s_Color),
            VEXEL_CAMERA_PROPERTY(rect, &Rect_Class, s_Rect),
            MakeMethod<&Camera_get_pixelRect>("get_pixelRect", 0, &Rect_Class),
            VEXEL_CAMERA_PROPERTY(targetTexture, &RenderTexture_Class, s_RenderTexture),
            MakeMethod<&Camera_get_pixelWidth>("get_pixelWidth", 0, &::Int32_Class),
            MakeMethod<&Camera_get_pixelHeight>("get_pixelHeight", 0, &::Int32_Class),
            MakeMethod<&Camera_get_cameraToWorldMatrix>("get_cameraToWorldMatrix", 0, &Matrix4x4_Class),
            VEXEL_CAMERA_PROPERTY(worldToCameraMatrix, &Matrix4x4_Class, s_Matrix),
            MakeMethod<&Camera_ResetWorldToCameraMatrix>("ResetWorldToCameraMatrix"),
            VEXEL_CAMERA_PROPERTY(projectionMatrix, &Matrix4x4_Class, s_Matrix),
            VEXEL_CAMERA_PROPERTY(clearFlags, &::Int32_Class, s_Int),
            VEXEL_CAMERA_PROPERTY(depthTextureMode, &::Int32_Class, s_Int),
            WithParameterClasses(MakeMethod<&Camera_WorldToScreenPoint>("WorldToScreenPoint", 0, &Vector3_Class), s_Vector3),
            WithParameterClasses(MakeMethod<&Camera_WorldToViewportPoint>("WorldToViewportPoint", 0, &Vector3_Class), s_Vector3),
            WithParameterClasses(MakeMethod<&Camera_ViewportToWorldPoint>("ViewportToWorldPoint", 0, &Vector3_Class), s_Vector3),
            WithParameterClasses(MakeMethod<&Camera_ScreenToWorldPoint>("ScreenToWorldPoint", 0, &Vector3_Class), s_Vector3),
            WithParameterClasses(MakeMethod<&Camera_ScreenToViewportPoint>("ScreenToViewportPoint", 0, &Vector3_Class), s_Vector3),
            WithParameterClasses(MakeMethod<&Camera_ScreenPointToRay>("ScreenPointToRay", 0, &Ray_Class), s_Vector3),
            WithParameterClasses(MakeMethod<&Camera_CalculateObliqueMatrix>("CalculateObliqueMatrix", 0, &Matrix4x4_Class), s_Vector4),
            MakeMethod<&Camera_get_main>("get_main", kStatic, &Camera_Class),
            MakeMethod<&Camera_get_current>("get_current", kStatic, &Camera_Class),
            MakeMethod<&Camera_get_allCamerasCount>("get_allCamerasCount", kStatic, &::Int32_Class),
            MakeMethod<&Camera_GetAllCameras>("GetAllCameras", kStatic, &::Int32_Class),
            MakeMethod<&Camera_Render>("Render"),
            WithParameterClasses(MakeMethod<&Camera_RenderWithShader>("RenderWithShader"), s_ShaderTag),
            WithParameterClasses(MakeMethod<&Camera_RenderToCubemap>("RenderToCubemap", 0, &::Boolean_Class), s_Cubemap),
            WithParameterClasses(MakeMethod<&Camera_RenderToCubemap_FaceMask>("RenderToCubemap", 0, &::Boolean_Class), s_CubemapFaces),
            WithParameterClasses(MakeMethod<&Camera_CopyFrom>("CopyFrom"), s_Camera),
            WithParameterClasses(MakeMethod<&Camera_RaycastTry>("RaycastTry", 0, &GameObject_Class), s_RayCast),
            WithParameterClasses(MakeMethod<&Camera_RaycastTry2D>("RaycastTry2D", 0, &GameObject_Class), s_RayCast),
            WithParameterClasses(MakeMethod<&Camera_FireOnPreCull>("FireOnPreCull", kStatic), s_Camera),
            WithParameterClasses(MakeMethod<&Camera_FireOnPreRender>("FireOnPreRender", kStatic), s_Camera),
            WithParameterClasses(MakeMethod<&Camera_FireOnPostRender>("FireOnPostRender", kStatic), s_Camera),
        };
#undef VEXEL_CAMERA_PROPERTY

        MethodRecord s_CallbackInvoke = WithParameterClasses(MakeMethod<&CameraEventCallback_Invoke>("Invoke", kMethodVirtual), s_Camera);
        MethodRecord s_CallbackBeginInvoke = MakeMethod<&CameraEventCallback_BeginInvoke>("BeginInvoke", kMethodVirtual);
        MethodRecord s_CallbackEndInvoke = MakeMethod<&CameraEventCallback_EndInvoke>("EndInvoke", kMethodVirtual);
    }

    void DefineCameraClasses(ManagedImage* image)
    {
        ManagedClassBuilder camera(image, Camera_Class, "VexelEngine", "Camera", &Behaviour_Class, sizeof(Camera_Instance));
        camera.Sealed()
            .StaticField("onPreCull", offsetof(Camera_Statics, onPreCull), kTypeClass, &CameraEventCallback_Class)
            .StaticField("onPreRender", offsetof(Camera_Statics, onPreRender), kTypeClass, &CameraEventCallback_Class)
            .StaticField("onPostRender", offsetof(Camera_Statics, onPostRender), kTypeClass, &CameraEventCallback_Class)
            .StaticSize(sizeof(Camera_Statics));
        for (MethodRecord& method : s_Methods)
            camera.Method(method);
        ManagedClassBuilder(image, CameraEventCallback_Class, "VexelEngine", "Camera/CameraEventCallback", &::MulticastDelegate_Class,
                            sizeof(ManagedDelegate))
            .Delegate()
            .Sealed()
            .Method(s_CallbackInvoke)
            .Method(s_CallbackBeginInvoke)
            .Method(s_CallbackEndInvoke);
    }
}
