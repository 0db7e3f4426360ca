#include "Game/Effects/SunShaftsEffect.h"
#include <algorithm>
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord SunShaftsEffect_Class;

namespace
{
    constexpr int32_t kHdrFormat = 9;

    void SunShafts_ctor(SunShaftsEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->workingSize = 1;
        self->compositeMode = 0;
        self->blurRounds = 2;
        self->shaftTint = Color{1.0f, 1.0f, 1.0f, 1.0f};
        self->maskThreshold = Color{0.87f, 0.74f, 0.65f, 1.0f};
        self->blurStep = 2.5f;
        self->shaftStrength = 1.15f;
        self->shaftReach = 0.75f;
        self->maskFromDepth = 1;
    }

    ManagedBool SunShafts_PrepareResources(SunShaftsEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, self->maskFromDepth, nullptr);
        self->shaftsMaterial = CameraEffectBase_EnsureMaterial(self, self->shaftsShader, self->shaftsMaterial, nullptr);
        self->clearMaterial = CameraEffectBase_EnsureMaterial(self, self->clearShader, self->clearMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void SetRadius(Object_Instance* material, float radius)
    {
        Material_SetVector_Name(material, Game::Text(kShaftsBlurRadiusProperty), Vector4{radius, radius, 0.0f, 0.0f}, nullptr);
    }

    void SunShafts_OnRenderImage(SunShaftsEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        auto* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        NullCheck(camera);
        if (self->maskFromDepth != 0)
            Camera_set_depthTextureMode(camera, Camera_get_depthTextureMode(camera, nullptr) | kDepthTextureModeDepth, nullptr);
        const int32_t divider = SunShaftsDivider(self->workingSize);
        Vector3 sun{0.5f, 0.5f, 0.0f};
        if (WidgetKit::Alive(self->sunAnchor))
            sun = Camera_WorldToViewportPoint(camera, Transform_get_position(static_cast<Transform_Instance*>(self->sunAnchor), nullptr), nullptr);
        const int32_t width = RenderTexture_get_width(source, nullptr), height = RenderTexture_get_height(source, nullptr);
        const int32_t rtW = width / divider, rtH = height / divider;
        Object_Instance* material = self->shaftsMaterial;
        Object_Instance* shafts = RenderTexture_GetTemporary_Depth(nullptr, rtW, rtH, 0, nullptr);
        ManagedString* sunProperty = Game::Text(kShaftsSunPositionProperty);
        const Vector4 sunVector{sun.x, sun.y, sun.z, self->shaftReach};
        Material_SetVector_Name(material, Game::Text(kShaftsBlurRadiusProperty), Vector4{self->blurStep, self->blurStep, 0.0f, 0.0f}, nullptr);
        Material_SetVector_Name(material, sunProperty, sunVector, nullptr);
        const Color t = self->maskThreshold;
        Material_SetVector_Name(material, Game::Text(kShaftsThresholdProperty), Vector4{t.r, t.g, t.b, t.a}, nullptr);
        if (self->maskFromDepth != 0)
            Graphics_Blit_Pass(nullptr, source, shafts, material, kShaftsDepthMaskPass, nullptr);
        else
        {
            const int32_t format = Camera_get_hdr(camera, nullptr) != 0 ? kHdrFormat : kRenderTextureFormatDefault;
            Object_Instance* sky = RenderTexture_GetTemporary_Format(nullptr, width, height, 0, format, nullptr);
            RenderTexture_set_active(nullptr, sky, nullptr);
            GL_ClearWithSkybox(nullptr, 0, camera, nullptr);
            Material_SetTexture_Name(material, Game::Text(kShaftsSkyboxProperty), sky, nullptr);
            Graphics_Blit_Pass(nullptr, source, shafts, material, kShaftsSkyMaskPass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, sky, nullptr);
        }
        CameraEffectBase_DrawBorderQuads(self, shafts, self->clearMaterial, nullptr);
        self->blurRounds = std::clamp(self->blurRounds, 1, 4);
        SetRadius(material, SunShaftsBlurRadius(self->blurStep, 0));
        Material_SetVector_Name(material, sunProperty, sunVector, nullptr);
        for (int32_t i = 0; i < self->blurRounds; ++i)
        {
            Object_Instance* tmp = RenderTexture_GetTemporary_Depth(nullptr, rtW, rtH, 0, nullptr);
            Graphics_Blit_Pass(nullptr, shafts, tmp, material, kShaftsBlurPass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, shafts, nullptr);
            SetRadius(material, SunShaftsBlurRadius(self->blurStep, 2 * i + 1));
            shafts = RenderTexture_GetTemporary_Depth(nullptr, rtW, rtH, 0, nullptr);
            Graphics_Blit_Pass(nullptr, tmp, shafts, material, kShaftsBlurPass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, tmp, nullptr);
            SetRadius(material, SunShaftsBlurRadius(self->blurStep, 2 * i + 2));
        }
        Material_SetVector_Name(material, Game::Text(kShaftsColorProperty), SunShaftsColor(self->shaftTint, self->shaftStrength, sun.z), nullptr);
        Material_SetTexture_Name(material, Game::Text(kShaftsTextureProperty), shafts, nullptr);
        Graphics_Blit_Pass(nullptr, source, destination, material, self->compositeMode == 0 ? kShaftsScreenPass : kShaftsAddPass, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, shafts, nullptr);
    }

    MethodRecord s_Ctor = MakeMethod<&SunShafts_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&SunShafts_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&SunShafts_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

int32_t SunShaftsDivider(int32_t workingSize) { return workingSize == 1 ? 2 : (workingSize == 2 ? 1 : 4); }

float SunShaftsBlurRadius(float blurStep, int32_t index)
{
    return index == 0 ? blurStep * 0.0013020834f : blurStep * (float(index) * 6.0f) / 768.0f;
}

Vector4 SunShaftsColor(Color tint, float strength, float sunZ)
{
    if (sunZ < 0.0f)
        return Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    return Vector4{tint.r * strength, tint.g * strength, tint.b * strength, tint.a * strength};
}

void DefineSunShaftsEffectClass(ManagedImage* image)
{
    typedef SunShaftsEffect_Instance S;
    ManagedClassBuilder builder(image, SunShaftsEffect_Class, "", "SunShaftsEffect", &CameraEffectBase_Class, sizeof(S));
    builder.Field("workingSize", offsetof(S, workingSize), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("compositeMode", offsetof(S, compositeMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("sunAnchor", offsetof(S, sunAnchor), kTypeClass, &Transform_Class, kFieldAttrPublic)
        .Field("blurRounds", offsetof(S, blurRounds), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("shaftTint", offsetof(S, shaftTint), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("maskThreshold", offsetof(S, maskThreshold), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("blurStep", offsetof(S, blurStep), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("shaftStrength", offsetof(S, shaftStrength), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("shaftReach", offsetof(S, shaftReach), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("maskFromDepth", offsetof(S, maskFromDepth), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("shaftsShader", offsetof(S, shaftsShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("shaftsMaterial", offsetof(S, shaftsMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("clearShader", offsetof(S, clearShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("clearMaterial", offsetof(S, clearMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare)
        .Method(s_Image);
    DeclareCameraEffect(builder);
}
