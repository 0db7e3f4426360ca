#include "Game/Effects/BloomEffect.h"
#include <algorithm>
#include <cmath>
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord BloomEffect_Class;

BloomRange BloomDecideRange(int32_t hdrMode, int32_t sourceFormat, bool cameraHdr, bool supportsHdrTextures, int32_t blendPass)
{
    bool hdr = false;
    if (hdrMode == 0)
        hdr = sourceFormat == kBloomHdrFormat && cameraHdr;
    else if (hdrMode == 1)
        hdr = true;
    hdr = hdr && supportsHdrTextures;
    return {hdr, hdr ? kBloomHdrFormat : kBloomDefaultFormat, hdr ? kBlendHdrFinalPass : blendPass};
}

namespace
{
    typedef BloomEffect_Instance Bloom;

    void Bloom_ctor(Bloom* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->blendPass = 1;
        self->blurSpread = 2.5f;
        self->quality = 1;
        self->bloomIntensity = 0.5f;
        self->bloomThreshold = 0.5f;
        self->thresholdColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
        self->blurIterations = 2;
        self->flareBlurIterations = 2;
        self->flareMode = 1;
        self->flareStretch = 2.5f;
        self->flareThreshold = 0.3f;
        self->flareSaturation = 0.75f;
        self->flareColorA = Color{0.4f, 0.4f, 0.8f, 0.75f};
        self->flareColorB = Color{0.4f, 0.8f, 0.8f, 0.75f};
        self->flareColorC = Color{0.8f, 0.4f, 0.8f, 0.75f};
        self->flareColorD = Color{0.8f, 0.4f, 0.0f, 0.75f};
    }

    ManagedBool Bloom_PrepareResources(Bloom* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        self->screenBlendMaterial = CameraEffectBase_EnsureMaterial(self, self->screenBlendShader, self->screenBlendMaterial, nullptr);
        self->lensFlareMaterial = CameraEffectBase_EnsureMaterial(self, self->lensFlareShader, self->lensFlareMaterial, nullptr);
        self->blurAndFlaresMaterial = CameraEffectBase_EnsureMaterial(self, self->blurAndFlaresShader, self->blurAndFlaresMaterial, nullptr);
        self->brightPassMaterial = CameraEffectBase_EnsureMaterial(self, self->brightPassShader, self->brightPassMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    Vector4 AsVector(Color c) { return Vector4{c.r, c.g, c.b, c.a}; }
    Vector4 Scaled(Color c, float s) { return Vector4{c.r * s, c.g * s, c.b * s, c.a * s}; }


    void ClearToBlack(Object_Instance* texture)
    {
        Graphics_SetRenderTarget(nullptr, texture, nullptr);
        GL_Clear(nullptr, 0, 1, Color{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
    }

    void BrightFilterColor(Bloom* self, Color threshold, Object_Instance* from, Object_Instance* to)
    {
        SetEffectVector(self->brightPassMaterial, kBloomThresholdProperty, AsVector(threshold));
        Graphics_Blit_Pass(nullptr, from, to, self->brightPassMaterial, kBrightColorPass, nullptr);
    }

    void BrightFilterScalar(Bloom* self, float threshold, Object_Instance* from, Object_Instance* to)
    {
        SetEffectVector(self->brightPassMaterial, kBloomThresholdProperty, Vector4{threshold, threshold, threshold, threshold});
        Graphics_Blit_Pass(nullptr, from, to, self->brightPassMaterial, kBrightScalarPass, nullptr);
    }

    // Through the mask when there is one; else a plain copy onto black (nothing when in place).
    void ApplyFlareMask(Bloom* self, Object_Instance* from, Object_Instance* to)
    {
        if (WidgetKit::Alive(self->flareMask))
        {
            Material_SetTexture_Name(self->screenBlendMaterial, Game::Text(kBloomSourceProperty), self->flareMask, nullptr);
            RenderTexture_MarkRestoreExpected(to, nullptr);
            if (from == to)
                Graphics_Blit_Pass(nullptr, nullptr, to, self->screenBlendMaterial, kBlendMaskInPlacePass, nullptr);
            else
                Graphics_Blit_Pass(nullptr, from, to, self->screenBlendMaterial, kBlendMaskCopyPass, nullptr);
        }
        else if (from != to)
        {
            ClearToBlack(to);
            Graphics_Blit(nullptr, from, to, nullptr);
        }
    }

    void DrawLensFlares(Bloom* self, Object_Instance* from, Object_Instance* to)
    {
        const Color colors[4] = {self->flareColorA, self->flareColorB, self->flareColorC, self->flareColorD};
        for (int i = 0; i < 4; ++i)
            SetEffectVector(self->lensFlareMaterial, kBloomFlareColorProperties[i], Scaled(colors[i], self->flareIntensity));
        RenderTexture_MarkRestoreExpected(to, nullptr);
        Graphics_Blit_Material(nullptr, from, to, self->lensFlareMaterial, nullptr);
    }

    void AddScaled(Bloom* self, float intensity, Object_Instance* from, Object_Instance* to)
    {
        SetEffectFloat(self->screenBlendMaterial, kBloomIntensityProperty, intensity);
        RenderTexture_MarkRestoreExpected(to, nullptr);
        Graphics_Blit_Pass(nullptr, from, to, self->screenBlendMaterial, kBlendAddScaledPass, nullptr);
    }

    void FourColourFlares(Bloom* self, Object_Instance* a, Object_Instance* b, Object_Instance* f, int32_t quarterWidth, int32_t quarterHeight)
    {
        BrightFilterScalar(self, self->flareThreshold, b, f);
        if (self->quality >= 1)
        {
            SetEffectVector(self->blurAndFlaresMaterial, kBloomOffsetsProperty, Vector4{0.0f, 1.5f / float(quarterHeight), 0.0f, 0.0f});
            ClearToBlack(a);
            Graphics_Blit_Pass(nullptr, f, a, self->blurAndFlaresMaterial, kFlareBlurPass, nullptr);
            SetEffectVector(self->blurAndFlaresMaterial, kBloomOffsetsProperty, Vector4{1.5f / float(quarterWidth), 0.0f, 0.0f, 0.0f});
            ClearToBlack(f);
            Graphics_Blit_Pass(nullptr, a, f, self->blurAndFlaresMaterial, kFlareBlurPass, nullptr);
        }
        ApplyFlareMask(self, f, f);
        DrawLensFlares(self, f, b);
    }

    void Streaks(Bloom* self, Object_Instance* a, Object_Instance* b, Object_Instance* f, float aspect)
    {
        Object_Instance* material = self->blurAndFlaresMaterial;
        const float rotation = self->flareRotation;
        const float c = std::cos(rotation), s = std::sin(rotation);
        SetEffectVector(material, kBloomOffsetsProperty, Vector4{c, s, 0.0f, 0.0f});
        SetEffectVector(material, kBloomThresholdProperty, Vector4{self->flareThreshold, 1.0f, 0.0f, 0.0f});
        SetEffectVector(material, kBloomTintProperty, Scaled(self->flareColorA, self->flareColorA.a * self->flareIntensity));
        SetEffectFloat(material, kBloomSaturationProperty, self->flareSaturation);
        RenderTexture_DiscardContents(a, nullptr);
        Graphics_Blit_Pass(nullptr, b, a, material, kFlareStreakPrePass, nullptr);
        RenderTexture_DiscardContents(f, nullptr);
        Graphics_Blit_Pass(nullptr, a, f, material, kFlareStreakPostPass, nullptr);

        const float stretch = (self->flareStretch / aspect) / 512.0f;
        SetEffectVector(material, kBloomOffsetsProperty, Vector4{c * stretch, s * stretch, 0.0f, 0.0f});
        SetEffectFloat(material, kBloomStretchProperty, self->flareStretch);
        RenderTexture_DiscardContents(a, nullptr);
        Graphics_Blit_Pass(nullptr, f, a, material, kFlareStretchPass, nullptr);
        SetEffectFloat(material, kBloomStretchProperty, 2.0f * self->flareStretch);
        RenderTexture_DiscardContents(f, nullptr);
        Graphics_Blit_Pass(nullptr, a, f, material, kFlareStretchPass, nullptr);
        SetEffectFloat(material, kBloomStretchProperty, 4.0f * self->flareStretch);
        RenderTexture_DiscardContents(a, nullptr);
        Graphics_Blit_Pass(nullptr, f, a, material, kFlareStretchPass, nullptr);

        for (int32_t i = 0; i < self->flareBlurIterations; ++i)
        {
            const float t = ((2.0f * self->flareStretch) / aspect) / 512.0f;
            SetEffectVector(material, kBloomOffsetsProperty, Vector4{c * t, s * t, 0.0f, 0.0f});
            RenderTexture_DiscardContents(f, nullptr);
            Graphics_Blit_Pass(nullptr, a, f, material, kFlareBlurPass, nullptr);
            SetEffectVector(material, kBloomOffsetsProperty, Vector4{c * t, s * t, 0.0f, 0.0f});
            RenderTexture_DiscardContents(a, nullptr);
            Graphics_Blit_Pass(nullptr, f, a, material, kFlareBlurPass, nullptr);
        }
        if (self->flareMode != 1)
        {
            ApplyFlareMask(self, a, f);
            DrawLensFlares(self, f, a);
        }
        AddScaled(self, 1.0f, a, b);
    }

    void Bloom_OnRenderImage(Bloom* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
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
        const int32_t halfWidth = width / 2, halfHeight = height / 2, quarterWidth = width / 4, quarterHeight = height / 4;
        const float aspect = float(width) / float(height);
        auto quarter = [&] { return RenderTexture_GetTemporary_Format(nullptr, quarterWidth, quarterHeight, 0, range.format, nullptr); };
        Object_Instance* blend = self->screenBlendMaterial;
        Object_Instance* blur = self->blurAndFlaresMaterial;

        Object_Instance* a = quarter();
        Object_Instance* half = RenderTexture_GetTemporary_Format(nullptr, halfWidth, halfHeight, 0, range.format, nullptr);
        if (self->quality >= 1)
        {
            Graphics_Blit_Pass(nullptr, source, half, blend, kBlendDownsamplePass, nullptr);
            Object_Instance* t = quarter();
            Graphics_Blit_Pass(nullptr, half, t, blend, kBlendDownsamplePass, nullptr);
            Graphics_Blit_Pass(nullptr, t, a, blend, kBlendLastDownsamplePass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, t, nullptr);
        }
        else
        {
            Graphics_Blit(nullptr, source, half, nullptr);
            Graphics_Blit_Pass(nullptr, half, a, blend, kBlendLastDownsamplePass, nullptr);
        }
        RenderTexture_ReleaseTemporary(nullptr, half, nullptr);

        Object_Instance* b = quarter();
        const Color threshold = self->thresholdColor;
        const float t = self->bloomThreshold;
        BrightFilterColor(self, Color{threshold.r * t, threshold.g * t, threshold.b * t, threshold.a * t}, a, b);

        self->blurIterations = std::clamp(self->blurIterations, 1, 10);
        for (int32_t i = 0; i < self->blurIterations; ++i)
        {
            const float spread = (1.0f + float(i) * 0.25f) * self->blurSpread;
            Object_Instance* step = quarter();
            SetEffectVector(blur, kBloomOffsetsProperty, Vector4{0.0f, spread / 512.0f, 0.0f, 0.0f});
            Graphics_Blit_Pass(nullptr, b, step, blur, kFlareBlurPass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, b, nullptr);
            b = quarter();
            SetEffectVector(blur, kBloomOffsetsProperty, Vector4{(spread / aspect) / 512.0f, 0.0f, 0.0f, 0.0f});
            Graphics_Blit_Pass(nullptr, step, b, blur, kFlareBlurPass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, step, nullptr);
            if (self->quality >= 1)
            {
                if (i == 0)
                {
                    ClearToBlack(a);
                    Graphics_Blit(nullptr, b, a, nullptr);
                }
                else
                {
                    RenderTexture_MarkRestoreExpected(a, nullptr);
                    Graphics_Blit_Pass(nullptr, b, a, blend, kBlendAccumulatePass, nullptr);
                }
            }
        }
        if (self->quality >= 1)
        {
            ClearToBlack(b);
            Graphics_Blit_Pass(nullptr, a, b, blend, kBlendLastDownsamplePass, nullptr);
        }

        if (self->flareIntensity > Mathf_ReadEpsilon())
        {
            Object_Instance* f = quarter();
            if (self->flareMode == 0)
                FourColourFlares(self, a, b, f, quarterWidth, quarterHeight);
            else
                Streaks(self, a, b, f, aspect);
            RenderTexture_ReleaseTemporary(nullptr, f, nullptr);
        }

        SetEffectFloat(blend, kBloomIntensityProperty, self->bloomIntensity);
        Material_SetTexture_Name(blend, Game::Text(kBloomSourceProperty), source, nullptr);
        if (self->quality >= 1)
        {
            Object_Instance* up = RenderTexture_GetTemporary_Format(nullptr, halfWidth, halfHeight, 0, range.format, nullptr);
            Graphics_Blit(nullptr, b, up, nullptr);
            Graphics_Blit_Pass(nullptr, up, destination, blend, range.finalPass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, up, nullptr);
        }
        else
            Graphics_Blit_Pass(nullptr, b, destination, blend, range.finalPass, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, a, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, b, nullptr);
    }

    MethodRecord s_Ctor = MakeMethod<&Bloom_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&Bloom_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&Bloom_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

void DefineBloomEffectClass(ManagedImage* image)
{
    typedef BloomEffect_Instance B;
    ManagedClassBuilder builder(image, BloomEffect_Class, "", "BloomEffect", &CameraEffectBase_Class, sizeof(B));
    builder.Field("blendPass", offsetof(B, blendPass), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("hdrMode", offsetof(B, hdrMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("hdrActive", offsetof(B, hdrActive), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("blurSpread", offsetof(B, blurSpread), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("quality", offsetof(B, quality), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("bloomIntensity", offsetof(B, bloomIntensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("bloomThreshold", offsetof(B, bloomThreshold), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("thresholdColor", offsetof(B, thresholdColor), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("blurIterations", offsetof(B, blurIterations), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("flareBlurIterations", offsetof(B, flareBlurIterations), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("flareRotation", offsetof(B, flareRotation), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("flareMode", offsetof(B, flareMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("flareStretch", offsetof(B, flareStretch), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("flareIntensity", offsetof(B, flareIntensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("flareThreshold", offsetof(B, flareThreshold), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("flareSaturation", offsetof(B, flareSaturation), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("flareColorA", offsetof(B, flareColorA), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("flareColorB", offsetof(B, flareColorB), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("flareColorC", offsetof(B, flareColorC), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("flareColorD", offsetof(B, flareColorD), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("flareMask", offsetof(B, flareMask), kTypeClass, &Texture2D_Class, kFieldAttrPublic)
        .Field("lensFlareShader", offsetof(B, lensFlareShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("lensFlareMaterial", offsetof(B, lensFlareMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("screenBlendShader", offsetof(B, screenBlendShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("screenBlendMaterial", offsetof(B, screenBlendMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("blurAndFlaresShader", offsetof(B, blurAndFlaresShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("blurAndFlaresMaterial", offsetof(B, blurAndFlaresMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("brightPassShader", offsetof(B, brightPassShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("brightPassMaterial", offsetof(B, brightPassMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare)
        .Method(s_Image);
    DeclareCameraEffect(builder);
}
