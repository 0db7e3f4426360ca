#include "Game/Effects/TonemappingEffect.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Records/RecordAttributes.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord TonemappingEffect_Class;

namespace
{
    constexpr int32_t kARGB32 = 5;
    constexpr int32_t kClampWrap = 1;
    constexpr int32_t kCurveTexels = 256;
    constexpr const char kUnknownMode[] = "Tonemapping: no mapping for this mode; the image passes through";

    typedef TonemappingEffect_Instance Tone;

    void Tone_ctor(Tone* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->mode = 3;
        self->luminanceTextureSize = 256;
        self->exposure = 1.5f;
        self->keyValue = 0.4f;
        self->whitePoint = 2.0f;
        self->adaptationSpeed = 1.5f;
        self->adaptationFormat = kToneRGBAHalfFormat;
    }

    ManagedBool Tone_PrepareResources(Tone* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_DepthHdr(self, 0, 1, nullptr);
        self->toneMaterial = CameraEffectBase_EnsureMaterial(self, self->toneShader, self->toneMaterial, nullptr);
        if (!WidgetKit::Alive(self->curveTexture) && self->mode == 1)
        {
            auto* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
            Texture2D_ctor_Linear(texture, kCurveTexels, 1, kARGB32, 0, 1, nullptr);
            Texture_set_filterMode(texture, kFilterBilinear, nullptr);
            Texture_set_wrapMode(texture, kClampWrap, nullptr);
            Object_set_hideFlags(texture, kEffectHideFlags, nullptr);
            self->curveTexture = texture;
        }
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void Tone_OnDisable(Tone* self, const MethodRecord*)
    {
        NullCheck(self);
        for (Object_Instance** owned : {&self->adaptationTexture, &self->toneMaterial, &self->curveTexture})
        {
            if (WidgetKit::Alive(*owned))
                Object_DestroyImmediate(nullptr, *owned, nullptr);
            *owned = nullptr;
        }
    }


    Object_Instance* Square(int32_t edge, int32_t format) { return RenderTexture_GetTemporary_Format(nullptr, edge, edge, 0, format, nullptr); }

    void Adaptive(Tone* self, Object_Instance* source, Object_Instance* destination)
    {
        Object_Instance* material = self->toneMaterial;
        const bool fresh = TonemappingEffect_CreateAdaptationTexture(self, nullptr) != 0;
        // Below two texels there would be no level to reduce into: the smallest measure is used.
        Object_Instance* lum = Square(std::max(self->luminanceTextureSize, 2), self->adaptationFormat);
        Graphics_Blit(nullptr, source, lum, nullptr);
        std::vector<Object_Instance*> levels;
        for (const int32_t edge : TonemappingLevels(RenderTexture_get_width(lum, nullptr)))
            levels.push_back(Square(edge, self->adaptationFormat));
        Graphics_Blit_Pass(nullptr, lum, levels.front(), material, kToneLuminancePass, nullptr);
        if (levels.size() >= 2 && (self->mode == 5 || self->mode == 6))
            for (size_t i = 0; i + 1 < levels.size(); ++i)
            {
                if (self->mode == 6)
                    Graphics_Blit_Pass(nullptr, levels[i], levels[i + 1], material, kToneReducePass, nullptr);
                else
                    Graphics_Blit(nullptr, levels[i], levels[i + 1], nullptr);
            }
        self->adaptationSpeed = std::max(self->adaptationSpeed, kToneMinimum);
        SetEffectFloat(material, kToneAdaptSpeedProperty, self->adaptationSpeed);
        RenderTexture_MarkRestoreExpected(self->adaptationTexture, nullptr);
        Graphics_Blit_Pass(nullptr, levels.back(), self->adaptationTexture, material, fresh ? kToneFreshPass : kToneAdaptPass, nullptr);
        self->keyValue = std::max(self->keyValue, kToneMinimum);
        Material_SetVector_Name(material, Game::Text(kToneAdaptParamsProperty),
                                Vector4{self->keyValue, self->keyValue, self->keyValue, self->whitePoint * self->whitePoint}, nullptr);
        Material_SetTexture_Name(material, Game::Text(kToneAdaptedProperty), self->adaptationTexture, nullptr);
        if (self->mode == 6)
            Graphics_Blit_Pass(nullptr, source, destination, material, kToneAdaptiveWhitePass, nullptr);
        else if (self->mode == 5)
            Graphics_Blit_Pass(nullptr, source, destination, material, kToneAdaptiveFinalPass, nullptr);
        else
        {
            Debug_LogError(nullptr, Game::Text(kUnknownMode), nullptr);
            Graphics_Blit(nullptr, source, destination, nullptr);
        }
        for (Object_Instance* level : levels)
            RenderTexture_ReleaseTemporary(nullptr, level, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, lum, nullptr);
    }

    void Tone_OnRenderImage(Tone* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        self->exposure = std::max(self->exposure, kToneMinimum);
        Object_Instance* material = self->toneMaterial;
        if (self->mode == 1)
        {
            SetEffectFloat(material, kToneCurveRangeProperty, TonemappingEffect_BakeToneCurve(self, nullptr));
            Material_SetTexture_Name(material, Game::Text(kToneCurveProperty), self->curveTexture, nullptr);
            Graphics_Blit_Pass(nullptr, source, destination, material, kToneCurvePass, nullptr);
        }
        else if (self->mode >= 0 && self->mode <= 4)
        {
            const TonePass fixed = TonemappingFixedPass(self->mode, self->exposure);
            SetEffectFloat(material, kToneExposureProperty, fixed.exposure);
            Graphics_Blit_Pass(nullptr, source, destination, material, fixed.pass, nullptr);
        }
        else
            Adaptive(self, source, destination);
    }

    MethodRecord s_Ctor = MakeMethod<&Tone_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&Tone_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Disable = MakeMethod<&Tone_OnDisable>("OnDisable");
    MethodRecord s_Bake = MakeMethod<&TonemappingEffect_BakeToneCurve>("BakeToneCurve", 0, &::Single_Class);
    MethodRecord s_Create = MakeMethod<&TonemappingEffect_CreateAdaptationTexture>("CreateAdaptationTexture", 0, &::Boolean_Class);
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&Tone_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

TonePass TonemappingFixedPass(int32_t mode, float exposure)
{
    switch (mode)
    {
    case 0: return {kToneSimplePass, exposure};
    case 2: return {kTonePhotographicPass, exposure};
    case 4: return {kToneLuminanceCurvePass, exposure * 0.5f};
    default: return {kToneRationalPass, exposure};
    }
}

std::vector<int32_t> TonemappingLevels(int32_t edge)
{
    std::vector<int32_t> levels;
    const int32_t count = int32_t(Mathf_Log_Base(nullptr, float(edge), 2.0f, nullptr));
    for (int32_t i = 0; i < count; ++i)
        levels.push_back(std::max(1, edge >> (i + 1)));
    return levels;
}

float TonemappingEffect_BakeToneCurve(TonemappingEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->toneCurve == nullptr || AnimationCurve_get_length(self->toneCurve, nullptr) == 0)
    {
        ManagedArray* keys = NewManagedArray(ArrayClassOf(&Keyframe_Class), 2);
        Keyframe_ctor(&ArrayElement<Keyframe>(keys, 0), 0.0f, 0.0f, nullptr);
        Keyframe_ctor(&ArrayElement<Keyframe>(keys, 1), 2.0f, 1.0f, nullptr);
        auto* curve = static_cast<AnimationCurve_Instance*>(NewManagedObject(&AnimationCurve_Class));
        AnimationCurve_ctor_Keys(curve, keys, nullptr);
        self->toneCurve = curve;
    }
    const int32_t count = AnimationCurve_get_length(self->toneCurve, nullptr);
    const float range = count > 0 ? AnimationCurve_get_Item(self->toneCurve, count - 1, nullptr).m_Time : 1.0f;
    if (WidgetKit::Alive(self->curveTexture))
    {
        for (float t = 0.0f; t <= 1.0f; t += 0.003921569f)
        {
            const float v = AnimationCurve_Evaluate(self->toneCurve, t * range, nullptr);
            Texture2D_SetPixel(self->curveTexture, int32_t(std::floor(t * 255.0f)), 0, Color{v, v, v, 1.0f}, nullptr);
        }
        Texture2D_Apply_Default(self->curveTexture, nullptr);
    }
    return 1.0f / range;
}

ManagedBool TonemappingEffect_CreateAdaptationTexture(TonemappingEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->adaptationTexture))
        return 0;
    StaticConstructorGuard(&SystemInfo_Class);
    self->adaptationFormat = VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(kToneRGHalfFormat) != 0 ? kToneRGHalfFormat : kToneRGBAHalfFormat;
    auto* texture = static_cast<Object_Instance*>(NewManagedObject(&RenderTexture_Class));
    RenderTexture_ctor_Format(texture, 1, 1, 0, self->adaptationFormat, nullptr);
    Object_set_hideFlags(texture, kEffectHideFlags, nullptr);
    self->adaptationTexture = texture;
    return 1;
}

void DefineTonemappingEffectClass(ManagedImage* image)
{
    typedef TonemappingEffect_Instance T;
    ManagedClassBuilder builder(image, TonemappingEffect_Class, "", "TonemappingEffect", &CameraEffectBase_Class, sizeof(T));
    builder.Field("mode", offsetof(T, mode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("luminanceTextureSize", offsetof(T, luminanceTextureSize), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("toneCurve", offsetof(T, toneCurve), kTypeClass, &AnimationCurve_Class, kFieldAttrPublic)
        .Field("curveTexture", offsetof(T, curveTexture), kTypeClass, &Texture2D_Class, kFieldAttrPrivate)
        .Field("exposure", offsetof(T, exposure), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("keyValue", offsetof(T, keyValue), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("whitePoint", offsetof(T, whitePoint), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("adaptationSpeed", offsetof(T, adaptationSpeed), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("toneShader", offsetof(T, toneShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("toneMaterial", offsetof(T, toneMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("adaptationTexture", offsetof(T, adaptationTexture), kTypeClass, &RenderTexture_Class, kFieldAttrPrivate)
        .Field("adaptationFormat", offsetof(T, adaptationFormat), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare)
        .Method(s_Disable)
        .Method(s_Bake)
        .Method(s_Create)
        .Method(s_Image)
        .MethodAttribute(&ImageEffectTransformsToLDR_Class);
    DeclareCameraEffect(builder);
}
