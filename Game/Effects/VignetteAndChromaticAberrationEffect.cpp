#include "Game/Effects/VignetteAndChromaticAberrationEffect.h"
#include <algorithm>
#include <cfloat>
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord VignetteAndChromaticAberrationEffect_Class;

namespace
{
    constexpr int32_t kClampWrap = 1;

    void Vignette_ctor(VignetteAndChromaticAberrationEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->mode = 0;
        self->darkenStrength = 0.375f;
        self->lateralShift = 0.2f;
        self->axialShift = 0.5f;
        self->cornerBlur = 0.0f;
        self->cornerBlurStep = 0.75f;
        self->lumaWeight = 0.25f;
        self->aberrationReach = 2.5f;
    }

    ManagedBool Vignette_PrepareResources(VignetteAndChromaticAberrationEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        self->darkenMaterial = CameraEffectBase_EnsureMaterial(self, self->darkenShader, self->darkenMaterial, nullptr);
        self->blurMaterial = CameraEffectBase_EnsureMaterial(self, self->blurShader, self->blurMaterial, nullptr);
        self->aberrationMaterial = CameraEffectBase_EnsureMaterial(self, self->aberrationShader, self->aberrationMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void Vignette_OnRenderImage(VignetteAndChromaticAberrationEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        const int32_t w = RenderTexture_get_width(source, nullptr), h = RenderTexture_get_height(source, nullptr);
        const int32_t format = RenderTexture_get_format(source, nullptr);
        Object_Instance* color = nullptr;
        Object_Instance* half = nullptr;
        if (self->cornerBlur != 0.0f || self->darkenStrength != 0.0f)
        {
            const float aspect = float(w) / float(h);
            color = RenderTexture_GetTemporary_Format(nullptr, w, h, 0, format, nullptr);
            if (self->cornerBlur != 0.0f)
            {
                half = RenderTexture_GetTemporary_Format(nullptr, w / 2, h / 2, 0, format, nullptr);
                Graphics_Blit_Pass(nullptr, source, half, self->aberrationMaterial, kAberrationPreparePass, nullptr);
                ManagedString* offsets = Game::Text(kVignetteOffsetsProperty);
                const float step = self->cornerBlurStep * 0.001953125f;
                for (int32_t i = 0; i < 2; ++i)
                {
                    Material_SetVector_Name(self->blurMaterial, offsets, Vector4{0.0f, step, 0.0f, 0.0f}, nullptr);
                    Object_Instance* tmp = RenderTexture_GetTemporary_Format(nullptr, w / 2, h / 2, 0, format, nullptr);
                    Graphics_Blit_Material(nullptr, half, tmp, self->blurMaterial, nullptr);
                    RenderTexture_ReleaseTemporary(nullptr, half, nullptr);
                    Material_SetVector_Name(self->blurMaterial, offsets, Vector4{step / aspect, 0.0f, 0.0f, 0.0f}, nullptr);
                    half = RenderTexture_GetTemporary_Format(nullptr, w / 2, h / 2, 0, format, nullptr);
                    Graphics_Blit_Material(nullptr, tmp, half, self->blurMaterial, nullptr);
                    RenderTexture_ReleaseTemporary(nullptr, tmp, nullptr);
                }
            }
            Material_SetFloat_Name(self->darkenMaterial, Game::Text(kVignetteIntensityProperty), self->darkenStrength, nullptr);
            Material_SetFloat_Name(self->darkenMaterial, Game::Text(kVignetteBlurProperty), self->cornerBlur, nullptr);
            Material_SetTexture_Name(self->darkenMaterial, Game::Text(kVignetteTextureProperty), half, nullptr);
            Graphics_Blit_Pass(nullptr, source, color, self->darkenMaterial, 0, nullptr);
        }
        Object_Instance* aberration = self->aberrationMaterial;
        Material_SetFloat_Name(aberration, Game::Text(kAberrationLateralProperty), self->lateralShift, nullptr);
        Material_SetFloat_Name(aberration, Game::Text(kAberrationAxialProperty), self->axialShift, nullptr);
        Material_SetVector_Name(aberration, Game::Text(kAberrationDistanceProperty), Vector4{-self->aberrationReach, self->aberrationReach, 0.0f, 0.0f},
                                nullptr);
        Material_SetFloat_Name(aberration, Game::Text(kAberrationLuminanceProperty), VignetteLuminanceFactor(self->lumaWeight), nullptr);
        Object_Instance* aberrated = color != nullptr ? color : source;
        Texture_set_wrapMode(aberrated, kClampWrap, nullptr);
        Graphics_Blit_Pass(nullptr, aberrated, destination, aberration, self->mode == 1 ? kAberrationAxialPass : kAberrationSimplePass, nullptr);
        if (color != nullptr)
            RenderTexture_ReleaseTemporary(nullptr, color, nullptr);
        if (half != nullptr)
            RenderTexture_ReleaseTemporary(nullptr, half, nullptr);
    }

    MethodRecord s_Ctor = MakeMethod<&Vignette_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&Vignette_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&Vignette_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

float VignetteLuminanceFactor(float lumaWeight) { return 1.0f / std::max(FLT_EPSILON, lumaWeight); }

void DefineVignetteAndChromaticAberrationEffectClass(ManagedImage* image)
{
    typedef VignetteAndChromaticAberrationEffect_Instance V;
    ManagedClassBuilder builder(image, VignetteAndChromaticAberrationEffect_Class, "", "VignetteAndChromaticAberrationEffect", &CameraEffectBase_Class, sizeof(V));
    builder.Field("mode", offsetof(V, mode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("darkenStrength", offsetof(V, darkenStrength), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("lateralShift", offsetof(V, lateralShift), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("axialShift", offsetof(V, axialShift), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("cornerBlur", offsetof(V, cornerBlur), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("cornerBlurStep", offsetof(V, cornerBlurStep), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("lumaWeight", offsetof(V, lumaWeight), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("aberrationReach", offsetof(V, aberrationReach), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("darkenShader", offsetof(V, darkenShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("blurShader", offsetof(V, blurShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("aberrationShader", offsetof(V, aberrationShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("darkenMaterial", offsetof(V, darkenMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("blurMaterial", offsetof(V, blurMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("aberrationMaterial", offsetof(V, aberrationMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare)
        .Method(s_Image);
    DeclareCameraEffect(builder);
}
