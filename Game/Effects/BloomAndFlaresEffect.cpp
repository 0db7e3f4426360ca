#include "Game/Effects/BloomAndFlaresEffect.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord BloomAndFlaresEffect_Class;

Vector4 BloomAndFlaresThreshold(float threshold, bool hdrActive)
{
    return Vector4{threshold, hdrActive ? 1.0f : 1.0f / (1.0f - threshold), 0.0f, 0.0f};
}

namespace
{
    typedef BloomAndFlaresEffect_Instance Flares;

    void Flares_ctor(Flares* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->blendPass = 1;
        self->blurSpread = 1.5f;
        self->brightPassFactor = 0.5f;
        self->bloomIntensity = 1.0f;
        self->bloomThreshold = 0.5f;
        self->blurIterations = 2;
        self->flareBlurIterations = 2;
        self->flareMode = 1;
        self->flareStretch = 3.5f;
        self->flareIntensity = 1.0f;
        self->flareThreshold = 0.3f;
        self->flareColorA = Color{0.4f, 0.4f, 0.8f, 0.75f};
        self->flareColorB = Color{0.4f, 0.8f, 0.8f, 0.75f};
        self->flareColorC = Color{0.8f, 0.4f, 0.8f, 0.75f};
        self->flareColorD = Color{0.8f, 0.4f, 0.0f, 0.75f};
    }

    ManagedBool Flares_PrepareResources(Flares* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        self->screenBlendMaterial = CameraEffectBase_EnsureMaterial(self, self->screenBlendShader, self->screenBlendMaterial, nullptr);
        self->lensFlareMaterial = CameraEffectBase_EnsureMaterial(self, self->lensFlareShader, self->lensFlareMaterial, nullptr);
        self->vignetteMaterial = CameraEffectBase_EnsureMaterial(self, self->vignetteShader, self->vignetteMaterial, nullptr);
        self->separableBlurMaterial = CameraEffectBase_EnsureMaterial(self, self->separableBlurShader, self->separableBlurMaterial, nullptr);
        self->addMaterial = CameraEffectBase_EnsureMaterial(self, self->addShader, self->addMaterial, nullptr);
        self->streakMaterial = CameraEffectBase_EnsureMaterial(self, self->streakShader, self->streakMaterial, nullptr);
        self->brightPassMaterial = CameraEffectBase_EnsureMaterial(self, self->brightPassShader, self->brightPassMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    Vector4 Scaled(Color c, float s) { return Vector4{c.r * s, c.g * s, c.b * s, c.a * s}; }

    void BrightFilter(Flares* self, float threshold, float factor, Object_Instance* from, Object_Instance* to)
    {
        SetEffectVector(self->brightPassMaterial, kBloomThresholdProperty, BloomAndFlaresThreshold(threshold, self->hdrActive != 0));
        SetEffectFloat(self->brightPassMaterial, kBloomFactorProperty, factor);
        Graphics_Blit_Material(nullptr, from, to, self->brightPassMaterial, nullptr);
    }

    void Vignette(Flares* self, float amount, Object_Instance* from, Object_Instance* to)
    {
        if (WidgetKit::Alive(self->flareMask))
        {
            Material_SetTexture_Name(self->screenBlendMaterial, Game::Text(kBloomSourceProperty), self->flareMask, nullptr);
            Graphics_Blit_Pass(nullptr, from, to, self->screenBlendMaterial, kBlendMaskCopyPass, nullptr);
        }
        else
        {
            SetEffectFloat(self->vignetteMaterial, kBloomIntensityProperty, amount);
            Graphics_Blit_Material(nullptr, from, to, self->vignetteMaterial, nullptr);
        }
    }

    void DrawLensFlares(Flares* self, Object_Instance* from, Object_Instance* to)
    {
        const Color colors[4] = {self->flareColorA, self->flareColorB, self->flareColorC, self->flareColorD};
        for (int i = 0; i < 4; ++i)
            SetEffectVector(self->lensFlareMaterial, kBloomFlareColorProperties[i], Scaled(colors[i], self->flareIntensity));
        Graphics_Blit_Material(nullptr, from, to, self->lensFlareMaterial, nullptr);
    }

    void AddTo(Flares* self, float intensity, Object_Instance* from, Object_Instance* to)
    {
        SetEffectFloat(self->addMaterial, kBloomIntensityProperty, intensity);
        Graphics_Blit_Material(nullptr, from, to, self->addMaterial, nullptr);
    }

    void Streaks(Flares* self, Object_Instance* a, Object_Instance* b, Object_Instance* c, float aspect)
    {
        Object_Instance* streak = self->streakMaterial;
        SetEffectVector(streak, kBloomThresholdProperty, Vector4{self->flareThreshold, 1.0f / (1.0f - self->flareThreshold), 0.0f, 0.0f});
        SetEffectVector(streak, kBloomTintProperty, Scaled(self->flareColorA, self->flareColorA.a * self->flareIntensity));
        Graphics_Blit_Pass(nullptr, a, b, streak, kFlareStreakPrePass, nullptr);
        Graphics_Blit_Pass(nullptr, b, c, streak, kFlareStreakPostPass, nullptr);
        RenderTexture_DiscardContents(b, nullptr);

        SetEffectVector(streak, kBloomOffsetsProperty, Vector4{(self->blurSpread / aspect) / 512.0f, 0.0f, 0.0f, 0.0f});
        SetEffectFloat(streak, kBloomStretchProperty, self->flareStretch);
        Graphics_Blit_Pass(nullptr, c, b, streak, kFlareStretchPass, nullptr);
        RenderTexture_DiscardContents(c, nullptr);
        SetEffectFloat(streak, kBloomStretchProperty, 2.0f * self->flareStretch);
        Graphics_Blit_Pass(nullptr, b, c, streak, kFlareStretchPass, nullptr);
        RenderTexture_DiscardContents(b, nullptr);
        SetEffectFloat(streak, kBloomStretchProperty, 4.0f * self->flareStretch);
        Graphics_Blit_Pass(nullptr, c, b, streak, kFlareStretchPass, nullptr);
        RenderTexture_DiscardContents(c, nullptr);

        for (int32_t i = 0; i < self->flareBlurIterations; ++i)
        {
            const Vector4 offsets{((2.0f * self->flareStretch) / aspect) / 512.0f, 0.0f, 0.0f, 0.0f};
            SetEffectVector(self->separableBlurMaterial, kBloomOffsetsProperty, offsets);
            Graphics_Blit_Material(nullptr, b, c, self->separableBlurMaterial, nullptr);
            RenderTexture_DiscardContents(b, nullptr);
            SetEffectVector(self->separableBlurMaterial, kBloomOffsetsProperty, offsets);
            Graphics_Blit_Material(nullptr, c, b, self->separableBlurMaterial, nullptr);
            RenderTexture_DiscardContents(c, nullptr);
        }
        if (self->flareMode != 1)
        {
            Vignette(self, kCombinedVignetteAmount, b, c);
            RenderTexture_DiscardContents(b, nullptr);
            DrawLensFlares(self, c, b);
            RenderTexture_DiscardContents(c, nullptr);
        }
        AddTo(self, 1.0f, b, a);
        RenderTexture_DiscardContents(b, nullptr);
    }

    void Flares_OnRenderImage(Flares* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        auto* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        const BloomRange range = BloomDecideRange(self->hdrMode, RenderTexture_get_format(source, nullptr),
                                                  camera != nullptr && Camera_get_hdr(camera, nullptr) != 0, self->supportsHdrTextures != 0,
                                                  self->blendPass);
        self->hdrActive = range.hdrActive ? 1 : 0;
        const int32_t width = RenderTexture_get_width(source, nullptr), height = RenderTexture_get_height(source, nullptr);
        const float aspect = float(width) / float(height);
        auto temporary = [&](int32_t w, int32_t h) { return RenderTexture_GetTemporary_Format(nullptr, w, h, 0, range.format, nullptr); };
        Object_Instance* half = temporary(width / 2, height / 2);
        Object_Instance* a = temporary(width / 4, height / 4);
        Object_Instance* b = temporary(width / 4, height / 4);
        Object_Instance* c = temporary(width / 4, height / 4);
        Object_Instance* blend = self->screenBlendMaterial;

        Graphics_Blit_Pass(nullptr, source, half, blend, kBlendDownsamplePass, nullptr);
        Graphics_Blit_Pass(nullptr, half, a, blend, kBlendDownsamplePass, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, half, nullptr);
        BrightFilter(self, self->bloomThreshold, self->brightPassFactor, a, b);
        RenderTexture_DiscardContents(a, nullptr);

        if (self->blurIterations < 1)
            self->blurIterations = 1;
        for (int32_t i = 0; i < self->blurIterations; ++i)
        {
            const float spread = (1.0f + float(i) * 0.5f) * self->blurSpread;
            Object_Instance* from = i == 0 ? b : a;
            SetEffectVector(self->separableBlurMaterial, kBloomOffsetsProperty, Vector4{0.0f, spread / 512.0f, 0.0f, 0.0f});
            Graphics_Blit_Material(nullptr, from, c, self->separableBlurMaterial, nullptr);
            RenderTexture_DiscardContents(from, nullptr);
            SetEffectVector(self->separableBlurMaterial, kBloomOffsetsProperty, Vector4{(spread / aspect) / 512.0f, 0.0f, 0.0f, 0.0f});
            Graphics_Blit_Material(nullptr, c, a, self->separableBlurMaterial, nullptr);
            RenderTexture_DiscardContents(c, nullptr);
        }

        if (self->flaresEnabled != 0)
        {
            if (self->flareMode == 0)
            {
                BrightFilter(self, self->flareThreshold, 0.0f, a, c);
                Vignette(self, kFlareVignetteAmount, c, b);
                RenderTexture_DiscardContents(c, nullptr);
                DrawLensFlares(self, b, a);
                RenderTexture_DiscardContents(b, nullptr);
            }
            else
                Streaks(self, a, b, c, aspect);
        }

        SetEffectFloat(blend, kBloomIntensityProperty, self->bloomIntensity);
        Material_SetTexture_Name(blend, Game::Text(kBloomSourceProperty), source, nullptr);
        Graphics_Blit_Pass(nullptr, a, destination, blend, range.finalPass, nullptr);
        for (Object_Instance* texture : {a, b, c})
            RenderTexture_ReleaseTemporary(nullptr, texture, nullptr);
    }

    MethodRecord s_Ctor = MakeMethod<&Flares_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&Flares_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&Flares_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

void DefineBloomAndFlaresEffectClass(ManagedImage* image)
{
    typedef BloomAndFlaresEffect_Instance F;
    ManagedClassBuilder builder(image, BloomAndFlaresEffect_Class, "", "BloomAndFlaresEffect", &CameraEffectBase_Class, sizeof(F));
    builder.Field("blendPass", offsetof(F, blendPass), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("hdrMode", offsetof(F, hdrMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("hdrActive", offsetof(F, hdrActive), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("blurSpread", offsetof(F, blurSpread), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("brightPassFactor", offsetof(F, brightPassFactor), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("bloomIntensity", offsetof(F, bloomIntensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("bloomThreshold", offsetof(F, bloomThreshold), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurIterations", offsetof(F, blurIterations), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("flaresEnabled", offsetof(F, flaresEnabled), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("flareBlurIterations", offsetof(F, flareBlurIterations), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("flareMode", offsetof(F, flareMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("flareStretch", offsetof(F, flareStretch), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("flareIntensity", offsetof(F, flareIntensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("flareThreshold", offsetof(F, flareThreshold), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("flareColorA", offsetof(F, flareColorA), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("flareColorB", offsetof(F, flareColorB), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("flareColorC", offsetof(F, flareColorC), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("flareColorD", offsetof(F, flareColorD), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("flareMask", offsetof(F, flareMask), kTypeClass, &Texture2D_Class, kFieldAttrPublic);
    struct ShaderField
    {
        const char* shader;
        uint32_t shaderOffset;
        const char* material;
        uint32_t materialOffset;
    };
    static const ShaderField kShaders[] = {
        {"lensFlareShader", offsetof(F, lensFlareShader), "lensFlareMaterial", offsetof(F, lensFlareMaterial)},
        {"vignetteShader", offsetof(F, vignetteShader), "vignetteMaterial", offsetof(F, vignetteMaterial)},
        {"separableBlurShader", offsetof(F, separableBlurShader), "separableBlurMaterial", offsetof(F, separableBlurMaterial)},
        {"addShader", offsetof(F, addShader), "addMaterial", offsetof(F, addMaterial)},
        {"screenBlendShader", offsetof(F, screenBlendShader), "screenBlendMaterial", offsetof(F, screenBlendMaterial)},
        {"streakShader", offsetof(F, streakShader), "streakMaterial", offsetof(F, streakMaterial)},
        {"brightPassShader", offsetof(F, brightPassShader), "brightPassMaterial", offsetof(F, brightPassMaterial)}};
    for (const ShaderField& field : kShaders)
        builder.Field(field.shader, field.shaderOffset, kTypeClass, &Shader_Class, kFieldAttrPublic)
            .Field(field.material, field.materialOffset, kTypeClass, &Material_Class, kFieldAttrPrivate);
    builder.Method(s_Ctor).Virtual(kSlotPrepareResources, s_Prepare).Method(s_Image);
    DeclareCameraEffect(builder);
}
