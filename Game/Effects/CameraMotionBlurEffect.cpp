#include "Game/Effects/CameraMotionBlurEffect.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord CameraMotionBlurEffect_Class;

namespace
{
    typedef CameraMotionBlurEffect_Instance Blur;

    constexpr int32_t kFilterPoint = 0;
    constexpr int32_t kWrapClamp = 1;
    constexpr int32_t kClearNothing = 4;

    Vector3 Sub(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    float Length(Vector3 a) { return std::sqrt(Dot(a, a)); }

    Transform_Instance* TransformOf(Object_Instance* component)
    {
        return static_cast<Transform_Instance*>(Component_get_transform(static_cast<Component_Instance*>(component), nullptr));
    }

    Camera_Instance* CameraOf(Blur* self)
    {
        if (!WidgetKit::Alive(self->cameraRef))
            self->cameraRef = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        return self->cameraRef;
    }

    bool ActiveInHierarchy(Blur* self) { return GameObject_get_activeInHierarchy(Component_get_gameObject(self, nullptr), nullptr) != 0; }

    Matrix4x4 GpuProjection(Camera_Instance* camera)
    {
        return GL_GetGPUProjectionMatrix(nullptr, Camera_get_projectionMatrix(camera, nullptr), 1, nullptr);
    }

    void ComputeViewProjection(Blur* self)
    {
        Camera_Instance* camera = CameraOf(self);
        NullCheck(camera);
        self->currentViewProjection = Matrix4x4_op_Multiply(nullptr, GpuProjection(camera), Camera_get_worldToCameraMatrix(camera, nullptr), nullptr);
    }

    void RememberPose(Blur* self)
    {
        self->previousViewProjection = self->currentViewProjection;
        Transform_Instance* transform = TransformOf(self);
        self->lastForward = Transform_get_forward(transform, nullptr);
        self->lastUp = Transform_get_up(transform, nullptr);
        self->lastPosition = Transform_get_position(transform, nullptr);
    }

    void SmoothLastPosition(Blur* self)
    {
        self->lastPosition = Vector3_Slerp(nullptr, self->lastPosition, Transform_get_position(TransformOf(self), nullptr), 0.75f, nullptr);
    }

    void DestroyField(Object_Instance*& object)
    {
        if (WidgetKit::Alive(object))
            Object_DestroyImmediate(nullptr, object, nullptr);
        object = nullptr;
    }

    Camera_Instance* GetHelperCamera(Blur* self)
    {
        Camera_Instance* camera = CameraOf(self);
        NullCheck(camera);
        if (!WidgetKit::Alive(self->helperCameraObject))
        {
            ManagedString* name = Game::Text(MotionHelperCameraName(Game::Utf8(Object_get_name(camera, nullptr))));
            GameObject_Instance* found = GameObject_Find(nullptr, name, nullptr);
            if (!WidgetKit::Alive(found))
            {
                found = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
                GameObject_ctor_Name(found, name, nullptr);
                GameObject_AddComponent(found, TypeFromHandle(&Camera_Class), nullptr);
            }
            self->helperCameraObject = found;
        }
        GameObject_Instance* holder = self->helperCameraObject;
        Object_set_hideFlags(holder, kEffectHideFlags, nullptr);
        auto* placed = static_cast<Transform_Instance*>(GameObject_get_transform(holder, nullptr));
        Transform_Instance* from = TransformOf(camera);
        Transform_set_position(placed, Transform_get_position(from, nullptr), nullptr);
        Transform_set_rotation(placed, Transform_get_rotation(from, nullptr), nullptr);
        Transform_set_localScale(placed, Transform_get_localScale(from, nullptr), nullptr);
        auto* helper = static_cast<Camera_Instance*>(GameObject_GetComponent(holder, TypeFromHandle(&Camera_Class), nullptr));
        if (!WidgetKit::Alive(helper))
            return nullptr;
        Camera_CopyFrom(helper, camera, nullptr);
        Behaviour_set_enabled(helper, 0, nullptr);
        Camera_set_depthTextureMode(helper, 0, nullptr);
        Camera_set_clearFlags(helper, kClearNothing, nullptr);
        return helper;
    }

    void CameraMotionBlur_ctor(Blur* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->blurMode = 2;
        self->previewMotion = Vector3{1.0f, 1.0f, 1.0f};
        self->translationWeight = 0.0f;
        self->rotationWeight = 1.0f;
        self->velocityLimit = 8.0f;
        self->velocityFloor = 0.1f;
        self->velocityWeight = 0.375f;
        self->depthSoftness = 0.005f;
        self->velocityDownscale = 1;
        self->jitterAmount = 0.05f;
        self->velocityDisplayScale = 1.0f;
    }

    ManagedBool CameraMotionBlur_PrepareResources(Blur* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_DepthHdr(self, 1, 1, nullptr);
        self->motionMaterial = CameraEffectBase_EnsureMaterial(self, self->motionShader, self->motionMaterial, nullptr);
        if (self->supportsCompute != 0 && self->blurMode == 3)
            self->reconstructionMaterial = CameraEffectBase_EnsureMaterial(self, self->reconstructionShader, self->reconstructionMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void CameraMotionBlur_Start(Blur* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CallPrepareResources(self);
        CameraOf(self);
        self->activeLastFrame = ActiveInHierarchy(self) ? 1 : 0;
        ComputeViewProjection(self);
        RememberPose(self);
        self->activeLastFrame = 0;
    }

    void CameraMotionBlur_OnEnable(Blur* self, const MethodRecord*)
    {
        NullCheck(self);
        Camera_Instance* camera = CameraOf(self);
        NullCheck(camera);
        Camera_set_depthTextureMode(camera, Camera_get_depthTextureMode(camera, nullptr) | kDepthTextureModeDepth, nullptr);
    }

    void CameraMotionBlur_OnDisable(Blur* self, const MethodRecord*)
    {
        NullCheck(self);
        DestroyField(self->motionMaterial);
        DestroyField(self->reconstructionMaterial);
        Object_Instance* holder = self->helperCameraObject;
        DestroyField(holder);
        self->helperCameraObject = nullptr;
    }

    // The parameters both materials share under the same names.
    void SendShared(Object_Instance* material, Blur* self, Object_Instance* velocity, Object_Instance* neighbours, int32_t tileSize)
    {
        Material_SetFloat_Name(material, Game::Text(kMotionVelocityMin), self->velocityFloor, nullptr);
        Material_SetFloat_Name(material, Game::Text(kMotionVelocityScale), self->velocityWeight, nullptr);
        Material_SetFloat_Name(material, Game::Text(kMotionJitter), self->jitterAmount, nullptr);
        Material_SetTexture_Name(material, Game::Text(kMotionJitterTexture), self->jitterTexture, nullptr);
        Material_SetTexture_Name(material, Game::Text(kMotionVelocityTexture), velocity, nullptr);
        Material_SetTexture_Name(material, Game::Text(kMotionNeighbourTexture), neighbours, nullptr);
        Material_SetFloat_Name(material, Game::Text(kMotionRadiusMax), float(tileSize), nullptr);
    }

    float SoftDepth(const Blur* self) { return std::max(0.00025f, self->depthSoftness); }

    void CameraMotionBlur_OnRenderImage(Blur* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        // An empty shader field switches the effect off without failing the check: this frame is
        // still delivered, unchanged.
        if (CameraEffectBase_CallPrepareResources(self) == 0 || !WidgetKit::Alive(self->motionMaterial))
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        Camera_Instance* camera = CameraOf(self);
        NullCheck(camera);
        if (self->blurMode == 0)
            SmoothLastPosition(self);
        StaticConstructorGuard(&SystemInfo_Class);
        const int32_t format = VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(kVelocityFormatRG) != 0 ? kVelocityFormatRG : kVelocityFormatRGBA;
        const int32_t sourceWidth = RenderTexture_get_width(source, nullptr), sourceHeight = RenderTexture_get_height(source, nullptr);

        self->velocityLimit = std::max(2.0f, self->velocityLimit);
        const bool fallback = self->blurMode == 3 && !WidgetKit::Alive(self->reconstructionMaterial);
        if (self->blurMode == 2 || self->blurMode == 4 || fallback)
            self->velocityLimit = std::min(self->velocityLimit, kMotionMaxTileRadius);
        const MotionTileGrid grid = MotionTiles(sourceWidth, sourceHeight, self->velocityDownscale, self->velocityLimit);
        Object_Instance* velocity = RenderTexture_GetTemporary_Format(nullptr, grid.velocityWidth, grid.velocityHeight, 0, format, nullptr);
        Object_Instance* tiles = RenderTexture_GetTemporary_Format(nullptr, grid.tileWidth, grid.tileHeight, 0, format, nullptr);
        Object_Instance* neighbours = RenderTexture_GetTemporary_Format(nullptr, grid.tileWidth, grid.tileHeight, 0, format, nullptr);
        for (Object_Instance* texture : {velocity, tiles, neighbours, self->jitterTexture})
            if (WidgetKit::Alive(texture))
                Texture_set_filterMode(texture, kFilterPoint, nullptr);
        for (Object_Instance* texture : {source, velocity, neighbours, tiles})
            Texture_set_wrapMode(texture, kWrapClamp, nullptr);

        ComputeViewProjection(self);
        const bool active = ActiveInHierarchy(self);
        if (active && self->activeLastFrame == 0)
            RememberPose(self);
        self->activeLastFrame = active ? 1 : 0;

        Object_Instance* material = self->motionMaterial;
        Matrix4x4 inverse = Matrix4x4_Inverse(nullptr, self->currentViewProjection, nullptr);
        Material_SetMatrix_Name(material, Game::Text(kMotionInverseViewProjection), inverse, nullptr);
        Material_SetMatrix_Name(material, Game::Text(kMotionPreviousViewProjection), self->previousViewProjection, nullptr);
        Material_SetMatrix_Name(material, Game::Text(kMotionPreviousFromCurrent), Matrix4x4_op_Multiply(nullptr, self->previousViewProjection, inverse, nullptr),
                                nullptr);
        Material_SetFloat_Name(material, Game::Text(kMotionVelocityMax), float(grid.tileSize), nullptr);
        SendShared(material, self, velocity, neighbours, grid.tileSize);
        Material_SetTexture_Name(material, Game::Text(kMotionTileTexture), tiles, nullptr);

        if (self->previewEnabled != 0)
        {
            const Vector3 p = self->previewMotion;
            const Matrix4x4 offset = Matrix4x4_TRS(nullptr, Vector3{p.x * 0.3333f, p.y * 0.3333f, p.z * 0.3333f}, Quaternion_get_identity(nullptr, nullptr),
                                                   Vector3{1.0f, 1.0f, 1.0f}, nullptr);
            self->previousViewProjection = Matrix4x4_op_Multiply(
                nullptr, Matrix4x4_op_Multiply(nullptr, GpuProjection(camera), offset, nullptr), Camera_get_worldToCameraMatrix(camera, nullptr), nullptr);
            Material_SetMatrix_Name(material, Game::Text(kMotionPreviousViewProjection), self->previousViewProjection, nullptr);
            Material_SetMatrix_Name(material, Game::Text(kMotionPreviousFromCurrent),
                                    Matrix4x4_op_Multiply(nullptr, self->previousViewProjection, inverse, nullptr), nullptr);
        }

        if (self->blurMode != 0)
        {
            Graphics_Blit_Pass(nullptr, source, velocity, material, kMotionVelocityPass, nullptr);
            Object_Instance* overwrite = self->velocityOverwriteShader;
            if (self->ignoredLayers != 0 && WidgetKit::Alive(overwrite) && Shader_get_isSupported(overwrite, nullptr) != 0)
                if (Camera_Instance* helper = GetHelperCamera(self); WidgetKit::Alive(helper))
                {
                    Camera_set_targetTexture(helper, velocity, nullptr);
                    Camera_set_cullingMask(helper, self->ignoredLayers, nullptr);
                    Camera_RenderWithShader(helper, overwrite, Game::Text(""), nullptr);
                }
        }

        if (self->blurMode == 0)
        {
            Transform_Instance* transform = TransformOf(self);
            const float width = float(sourceWidth), fov = Camera_get_fieldOfView(camera, nullptr);
            const Vector3 up = Transform_get_up(transform, nullptr), forward = Transform_get_forward(transform, nullptr);
            const Vector3 right = Transform_get_right(transform, nullptr), position = Transform_get_position(transform, nullptr);
            const float upright = Dot(up, Vector3{0.0f, 1.0f, 0.0f});
            const Vector3 moved = Sub(self->lastPosition, position);
            const float turn = Vector3_Angle(nullptr, forward, self->lastForward, nullptr) / fov * (width * 0.75f);
            Vector4 vector{self->rotationWeight * (Vector3_Angle(nullptr, up, self->lastUp, nullptr) / fov) * (width * 0.75f),
                           self->rotationWeight * upright * turn, self->rotationWeight * (1.0f - upright) * turn, 0.0f};
            const float epsilon = Mathf_ReadEpsilon();
            if (Length(moved) > epsilon && self->translationWeight > epsilon)
            {
                const float half = width * 0.5f;
                vector.w = self->translationWeight * Dot(forward, moved) * half;
                vector.x += self->translationWeight * Dot(up, moved) * half;
                vector.y += self->translationWeight * Dot(right, moved) * half;
            }
            if (self->previewEnabled != 0)
            {
                const Vector3 p = self->previewMotion;
                const float s = 0.5f * fov;
                vector = Vector4{p.y * s, p.x * s, 0.0f, p.z * s};
            }
            Material_SetVector_Name(material, Game::Text(kMotionBlurVector), vector, nullptr);
        }

        if (self->previewEnabled == 0)
        {
            const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
            if (frame != self->lastFrameIndex)
            {
                self->lastFrameIndex = frame;
                RememberPose(self);
            }
        }

        Texture_set_filterMode(source, kFilterBilinear, nullptr);
        if (self->displayVelocity != 0)
        {
            Material_SetFloat_Name(material, Game::Text(kMotionDisplayScale), self->velocityDisplayScale, nullptr);
            Graphics_Blit_Pass(nullptr, velocity, destination, material, kMotionDisplayPass, nullptr);
        }
        else if (self->blurMode == 3 && WidgetKit::Alive(self->reconstructionMaterial))
        {
            Object_Instance* second = self->reconstructionMaterial;
            SendShared(second, self, velocity, neighbours, grid.tileSize);
            Material_SetFloat_Name(second, Game::Text(kMotionSoftDepth), SoftDepth(self), nullptr);
            Graphics_Blit_Pass(nullptr, velocity, tiles, second, kReconstructionTileMaxPass, nullptr);
            Graphics_Blit_Pass(nullptr, tiles, neighbours, second, kReconstructionNeighbourPass, nullptr);
            Graphics_Blit_Pass(nullptr, source, destination, second, kReconstructionPass, nullptr);
        }
        else if (self->blurMode == 2 || self->blurMode == 4 || fallback)
        {
            Material_SetFloat_Name(material, Game::Text(kMotionSoftDepth), SoftDepth(self), nullptr);
            Graphics_Blit_Pass(nullptr, velocity, tiles, material, kMotionTileMaxPass, nullptr);
            Graphics_Blit_Pass(nullptr, tiles, neighbours, material, kMotionNeighbourPass, nullptr);
            Graphics_Blit_Pass(nullptr, source, destination, material, self->blurMode == 4 ? kMotionReconstructVariantPass : kMotionReconstructPass, nullptr);
        }
        else
            Graphics_Blit_Pass(nullptr, source, destination, material, self->blurMode == 0 ? kMotionVectorPass : kMotionVelocityBlurPass, nullptr);

        for (Object_Instance* texture : {velocity, tiles, neighbours})
            RenderTexture_ReleaseTemporary(nullptr, texture, nullptr);
    }

    MethodRecord s_Ctor = MakeMethod<&CameraMotionBlur_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&CameraMotionBlur_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Methods[] = {
        MakeMethod<&CameraMotionBlur_Start>("Start"),
        MakeMethod<&CameraMotionBlur_OnEnable>("OnEnable"),
        MakeMethod<&CameraMotionBlur_OnDisable>("OnDisable"),
    };
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&CameraMotionBlur_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

int32_t MotionDivideRoundUp(int32_t x, int32_t d) { return (x + d - 1) / d; }

MotionTileGrid MotionTiles(int32_t sourceWidth, int32_t sourceHeight, int32_t downscale, float velocityLimit)
{
    // A downscale below 1 has no meaning; it counts as 1 rather than dividing by zero.
    const int32_t divisor = std::max(downscale, 1);
    MotionTileGrid grid{};
    grid.velocityWidth = MotionDivideRoundUp(sourceWidth, divisor);
    grid.velocityHeight = MotionDivideRoundUp(sourceHeight, divisor);
    const int32_t limit = std::max(int32_t(velocityLimit), 1);
    grid.tileWidth = MotionDivideRoundUp(grid.velocityWidth, limit);
    grid.tileHeight = MotionDivideRoundUp(grid.velocityHeight, limit);
    grid.tileSize = grid.tileWidth > 0 ? grid.velocityWidth / grid.tileWidth : 1;
    return grid;
}

std::string MotionHelperCameraName(const std::string& cameraName) { return "Velocity overwrite of " + cameraName + " (hidden)"; }

void DefineCameraMotionBlurEffectClass(ManagedImage* image)
{
    typedef CameraMotionBlurEffect_Instance B;
    ManagedClassBuilder builder(image, CameraMotionBlurEffect_Class, "", "CameraMotionBlurEffect", &CameraEffectBase_Class, sizeof(B));
    builder.Field("blurMode", offsetof(B, blurMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("previewEnabled", offsetof(B, previewEnabled), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("previewMotion", offsetof(B, previewMotion), kTypeValueType, &Vector3_Class, kFieldAttrPublic)
        .Field("translationWeight", offsetof(B, translationWeight), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("rotationWeight", offsetof(B, rotationWeight), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("velocityLimit", offsetof(B, velocityLimit), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("velocityFloor", offsetof(B, velocityFloor), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("velocityWeight", offsetof(B, velocityWeight), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("depthSoftness", offsetof(B, depthSoftness), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("velocityDownscale", offsetof(B, velocityDownscale), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("ignoredLayers", offsetof(B, ignoredLayers), kTypeValueType, &LayerMask_Class, kFieldAttrPublic)
        .Field("helperCameraObject", offsetof(B, helperCameraObject), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("motionShader", offsetof(B, motionShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("reconstructionShader", offsetof(B, reconstructionShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("velocityOverwriteShader", offsetof(B, velocityOverwriteShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("motionMaterial", offsetof(B, motionMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("reconstructionMaterial", offsetof(B, reconstructionMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("jitterTexture", offsetof(B, jitterTexture), kTypeClass, &Texture2D_Class, kFieldAttrPublic)
        .Field("jitterAmount", offsetof(B, jitterAmount), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("displayVelocity", offsetof(B, displayVelocity), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("velocityDisplayScale", offsetof(B, velocityDisplayScale), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("currentViewProjection", offsetof(B, currentViewProjection), kTypeValueType, &Matrix4x4_Class, kFieldAttrPrivate)
        .Field("previousViewProjection", offsetof(B, previousViewProjection), kTypeValueType, &Matrix4x4_Class, kFieldAttrPrivate)
        .Field("lastFrameIndex", offsetof(B, lastFrameIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("activeLastFrame", offsetof(B, activeLastFrame), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("lastForward", offsetof(B, lastForward), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("lastUp", offsetof(B, lastUp), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("lastPosition", offsetof(B, lastPosition), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("cameraRef", offsetof(B, cameraRef), kTypeClass, &Camera_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    builder.Method(s_Image);
    DeclareCameraEffect(builder);
}
