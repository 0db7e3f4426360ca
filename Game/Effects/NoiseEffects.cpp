#include "Game/Effects/NoiseEffects.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord NoiseAndGrainEffect_Class;
ManagedClassRecord NoiseAndScratchesEffect_Class;

namespace
{
    constexpr int32_t kRepeatWrap = 0;
    constexpr int32_t kScratchHideFlags = 61;

    // ---- grain ----

    void Grain_ctor(NoiseAndGrainEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->overallStrength = 0.25f;
        self->midStrength = 0.5f;
        self->darkStrength = 1.0f;
        self->brightStrength = 1.0f;
        self->toneSplit = 0.2f;
        self->grainSoftness = 0.0f;
        self->channelStrengths = Vector3{1.0f, 1.0f, 1.0f};
        self->channelTiling = Vector3{64.0f, 64.0f, 64.0f};
        self->greyTiling = 64.0f;
        self->grainFilterMode = kFilterBilinear;
    }

    bool ComputePath(NoiseAndGrainEffect_Instance* self) { return self->useComputeGrain != 0 && self->supportsCompute != 0; }

    ManagedBool Grain_PrepareResources(NoiseAndGrainEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        self->grainMaterial = CameraEffectBase_EnsureMaterial(self, self->grainShader, self->grainMaterial, nullptr);
        if (ComputePath(self))
            self->computeGrainMaterial = CameraEffectBase_EnsureMaterial(self, self->computeGrainShader, self->computeGrainMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void SetCommonVectors(NoiseAndGrainEffect_Instance* self, Object_Instance* material, bool tiling)
    {
        const Vector3 channels = self->greyGrain != 0 ? Vector3{1.0f, 1.0f, 1.0f} : self->channelStrengths;
        Material_SetVector_Name(material, Game::Text(kGrainChannelProperty), Vector4{channels.x, channels.y, channels.z, 0.0f}, nullptr);
        if (tiling)
        {
            const Vector3 t = self->greyGrain != 0 ? Vector3{self->greyTiling, self->greyTiling, self->greyTiling} : self->channelTiling;
            Material_SetVector_Name(material, Game::Text(kGrainTilingProperty), Vector4{t.x, t.y, t.z, 0.0f}, nullptr);
        }
        const float split = self->toneSplit;
        Material_SetVector_Name(material, Game::Text(kGrainMidGreyProperty), Vector4{split, 1.0f / (1.0f - split), -1.0f / split, 0.0f}, nullptr);
        const float k = self->overallStrength;
        Material_SetVector_Name(material, Game::Text(kGrainIntensityProperty),
                                Vector4{self->midStrength * k, self->darkStrength * k, self->brightStrength * k, 0.0f}, nullptr);
    }

    // The grain through a reduced texture composited with `compositePass`, or straight into the destination.
    void DrawGrain(NoiseAndGrainEffect_Instance* self, Object_Instance* source, Object_Instance* destination, Object_Instance* material,
                   int32_t reducedPass, int32_t compositePass, int32_t directPass)
    {
        if (self->grainSoftness > FLT_EPSILON)
        {
            const float keep = 1.0f - self->grainSoftness;
            Object_Instance* grain = RenderTexture_GetTemporary_Depth(nullptr, int32_t(float(RenderTexture_get_width(source, nullptr)) * keep),
                                                                      int32_t(float(RenderTexture_get_height(source, nullptr)) * keep), 0, nullptr);
            NoiseAndGrainEffect_DrawGrainCells(nullptr, source, grain, material, self->grainSource, reducedPass, nullptr);
            Material_SetTexture_Name(material, Game::Text(kGrainNoiseProperty), grain, nullptr);
            Graphics_Blit_Pass(nullptr, source, destination, material, compositePass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, grain, nullptr);
        }
        else
            NoiseAndGrainEffect_DrawGrainCells(nullptr, source, destination, material, self->grainSource, directPass, nullptr);
    }

    void Grain_OnRenderImage(NoiseAndGrainEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0 || !WidgetKit::Alive(self->grainSource))
        {
            CopyEffectSource(source, destination);
            if (!WidgetKit::Alive(self->grainSource))
                Debug_LogWarning_Context(nullptr, Game::Text(kGrainMissingTexture), Component_get_transform(self, nullptr), nullptr);
            return;
        }
        NullCheck(source);
        self->grainSoftness = std::clamp(self->grainSoftness, 0.0f, 0.99f);
        if (ComputePath(self))
        {
            Object_Instance* material = self->computeGrainMaterial;
            StaticConstructorGuard(&Time_Class);
            Material_SetFloat_Name(material, Game::Text(kGrainFrameProperty), float(VEXEL_ICALL(Time_get_frameCount)()), nullptr);
            Material_SetTexture_Name(material, Game::Text(kGrainNoiseProperty), self->grainSource, nullptr);
            SetCommonVectors(self, material, false);
            const bool grey = self->greyGrain != 0;
            DrawGrain(self, source, destination, material, grey ? 3 : 2, kComputeGrainCompositePass, grey ? 1 : 0);
            return;
        }
        Object_Instance* material = self->grainMaterial;
        Texture_set_wrapMode(self->grainSource, kRepeatWrap, nullptr);
        Texture_set_filterMode(self->grainSource, self->grainFilterMode, nullptr);
        Material_SetTexture_Name(material, Game::Text(kGrainNoiseProperty), self->grainSource, nullptr);
        SetCommonVectors(self, material, true);
        DrawGrain(self, source, destination, material, kGrainReducedPass, kGrainCompositePass, kGrainDirectPass);
    }

    // ---- scratches ----

    void Scratches_ctor(NoiseAndScratchesEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->greyOnly = 1;
        self->grainStrengthLow = 0.1f;
        self->grainStrengthHigh = 0.2f;
        self->grainScale = 2.0f;
        self->scratchStrengthLow = 0.05f;
        self->scratchStrengthHigh = 0.25f;
        self->scratchRate = 10.0f;
        self->scratchWobble = 0.01f;
    }

    void Scratches_Start(NoiseAndScratchesEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        StaticConstructorGuard(&SystemInfo_Class);
        if (VEXEL_ICALL(SystemInfo_get_supportsImageEffects)() == 0)
        {
            Behaviour_set_enabled(self, 0, nullptr);
            return;
        }
        if (!WidgetKit::Alive(self->rgbShader) || !WidgetKit::Alive(self->yuvShader))
        {
            Debug_Log(nullptr, Game::Text(kScratchMissingShader), nullptr);
            Behaviour_set_enabled(self, 0, nullptr);
            return;
        }
        if (Shader_get_isSupported(self->rgbShader, nullptr) == 0)
            Behaviour_set_enabled(self, 0, nullptr);
        else if (Shader_get_isSupported(self->yuvShader, nullptr) == 0)
            self->yuvUnavailable = 1;
    }

    void Scratches_OnDisable(NoiseAndScratchesEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        for (Object_Instance* material : {self->rgbMaterial, self->yuvMaterial})
            if (WidgetKit::Alive(material))
                Object_DestroyImmediate(nullptr, material, nullptr);
    }

    // The texture's width and height as floats, 1 without a texture (no division by a missing size).
    std::pair<float, float> SizeOf(Object_Instance* texture)
    {
        if (!WidgetKit::Alive(texture))
            return {1.0f, 1.0f};
        return {float(Texture_get_width(texture, nullptr)), float(Texture_get_height(texture, nullptr))};
    }

    void Scratches_OnRenderImage(NoiseAndScratchesEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        NoiseAndScratchesEffect_ClampSettings(self, nullptr);
        StaticConstructorGuard(&Random_Class);
        if (self->scratchHold <= 0.0f)
        {
            self->scratchHold = Random_get_value(nullptr, nullptr) * 2.0f / self->scratchRate;
            self->scratchPosX = Random_get_value(nullptr, nullptr);
            self->scratchPosY = Random_get_value(nullptr, nullptr);
        }
        StaticConstructorGuard(&Time_Class);
        self->scratchHold -= VEXEL_ICALL(Time_get_deltaTime)();
        Object_Instance* material = NoiseAndScratchesEffect_GetMaterial(self, nullptr);
        Material_SetTexture_Name(material, Game::Text(kScratchGrainProperty), self->grainImage, nullptr);
        Material_SetTexture_Name(material, Game::Text(kScratchTextureProperty), self->scratchImage, nullptr);
        StaticConstructorGuard(&Screen_Class);
        const float screenW = float(VEXEL_ICALL(Screen_get_width)()), screenH = float(VEXEL_ICALL(Screen_get_height)());
        const float k = 1.0f / self->grainScale;
        const auto [grainW, grainH] = SizeOf(self->grainImage);
        const float gx = Random_get_value(nullptr, nullptr), gy = Random_get_value(nullptr, nullptr);
        Material_SetVector_Name(material, Game::Text(kScratchGrainVectorProperty), Vector4{gx, gy, screenW / grainW * k, screenH / grainH * k}, nullptr);
        const auto [scratchW, scratchH] = SizeOf(self->scratchImage);
        const float sx = self->scratchPosX + Random_get_value(nullptr, nullptr) * self->scratchWobble;
        const float sy = self->scratchPosY + Random_get_value(nullptr, nullptr) * self->scratchWobble;
        Material_SetVector_Name(material, Game::Text(kScratchVectorProperty), Vector4{sx, sy, screenW / scratchW, screenH / scratchH}, nullptr);
        const float grain = Random_Range(nullptr, self->grainStrengthLow, self->grainStrengthHigh, nullptr);
        const float scratch = Random_Range(nullptr, self->scratchStrengthLow, self->scratchStrengthHigh, nullptr);
        Material_SetVector_Name(material, Game::Text(kScratchIntensityProperty), Vector4{grain, scratch, 0.0f, 0.0f}, nullptr);
        Graphics_Blit_Material(nullptr, source, destination, material, nullptr);
    }

    ManagedClassRecord* const s_CellParameters[] = {&RenderTexture_Class, &RenderTexture_Class, &Material_Class, &Texture2D_Class, &::Int32_Class};
    MethodRecord s_GrainCtor = MakeMethod<&Grain_ctor>(".ctor");
    MethodRecord s_GrainPrepare = MakeMethod<&Grain_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_GrainCells = WithParameterClasses(MakeMethod<&NoiseAndGrainEffect_DrawGrainCells>("DrawGrainCells", kMethodStatic), s_CellParameters);
    MethodRecord s_GrainImage = WithParameterClasses(MakeMethod<&Grain_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
    MethodRecord s_ScratchesCtor = MakeMethod<&Scratches_ctor>(".ctor");
    MethodRecord s_ScratchesMethods[] = {
        MakeMethod<&Scratches_Start>("Start"),
        MakeMethod<&NoiseAndScratchesEffect_GetMaterial>("get_material", 0, &Material_Class),
        MakeMethod<&Scratches_OnDisable>("OnDisable"),
        MakeMethod<&NoiseAndScratchesEffect_ClampSettings>("ClampSettings"),
        WithParameterClasses(MakeMethod<&Scratches_OnRenderImage>("OnRenderImage"), kEffectImageParameters),
    };
}

void NoiseAndGrainEffect_DrawGrainCells(void*, Object_Instance* source, Object_Instance* target, Object_Instance* material, Object_Instance* noise,
                                        int32_t pass, const MethodRecord*)
{
    NullCheck(source);
    NullCheck(material);
    RenderTexture_set_active(nullptr, target, nullptr);
    const float noiseSize = float(Texture_get_width(noise, nullptr));
    const float sourceWidth = float(RenderTexture_get_width(source, nullptr)), sourceHeight = float(RenderTexture_get_height(source, nullptr));
    const float cells = sourceWidth / kGrainTileSize;
    Material_SetTexture_Name(material, Game::Text("_MainTex"), source, nullptr);
    GL_PushMatrix(nullptr, nullptr);
    GL_LoadOrtho(nullptr, nullptr);
    const float stepX = 1.0f / cells;
    const float stepY = stepX * (sourceWidth / sourceHeight);
    const float texTile = noiseSize / float(Texture_get_width(noise, nullptr));
    const float d = texTile / noiseSize;
    Material_SetPass(material, pass, nullptr);
    GL_Begin(nullptr, kGLQuads, nullptr);
    StaticConstructorGuard(&Random_Class);
    // The steps accumulate in floats: the last row may start just below 1 and reach past the top.
    for (float x = 0.0f; x < 1.0f; x += stepX)
        for (float y = 0.0f; y < 1.0f; y += stepY)
        {
            const float u = std::floor(noiseSize * Random_Range(nullptr, 0.0f, 1.0f, nullptr)) / noiseSize;
            const float v = std::floor(noiseSize * Random_Range(nullptr, 0.0f, 1.0f, nullptr)) / noiseSize;
            const float corners[4][4] = {{u, v, 0.0f, 0.0f}, {u + d, v, 1.0f, 0.0f}, {u + d, v + d, 1.0f, 1.0f}, {u, v + d, 0.0f, 1.0f}};
            const float at[4][2] = {{x, y}, {x + stepX, y}, {x + stepX, y + stepY}, {x, y + stepY}};
            for (int corner = 0; corner < 4; ++corner)
            {
                GL_MultiTexCoord2(nullptr, 0, corners[corner][0], corners[corner][1], nullptr);
                GL_MultiTexCoord2(nullptr, 1, corners[corner][2], corners[corner][3], nullptr);
                GL_Vertex3(nullptr, at[corner][0], at[corner][1], 0.1f, nullptr);
            }
        }
    GL_End(nullptr, nullptr);
    GL_PopMatrix(nullptr, nullptr);
}

void NoiseAndScratchesEffect_ClampSettings(NoiseAndScratchesEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->grainStrengthLow = std::clamp(self->grainStrengthLow, 0.0f, 5.0f);
    self->grainStrengthHigh = std::clamp(self->grainStrengthHigh, 0.0f, 5.0f);
    self->scratchStrengthLow = std::clamp(self->scratchStrengthLow, 0.0f, 5.0f);
    self->scratchStrengthHigh = std::clamp(self->scratchStrengthHigh, 0.0f, 5.0f);
    self->scratchRate = std::clamp(self->scratchRate, 1.0f, 30.0f);
    self->grainScale = std::clamp(self->grainScale, 0.1f, 50.0f);
    self->scratchWobble = std::clamp(self->scratchWobble, 0.0f, 1.0f);
}

Object_Instance* NoiseAndScratchesEffect_GetMaterial(NoiseAndScratchesEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->rgbMaterial))
        self->rgbMaterial = NewEffectMaterial(self->rgbShader, kScratchHideFlags);
    if (!WidgetKit::Alive(self->yuvMaterial) && self->yuvUnavailable == 0)
        self->yuvMaterial = NewEffectMaterial(self->yuvShader, kScratchHideFlags);
    return self->yuvUnavailable != 0 || self->greyOnly != 0 ? self->rgbMaterial : self->yuvMaterial;
}

void DefineNoiseEffectClasses(ManagedImage* image)
{
    typedef NoiseAndGrainEffect_Instance G;
    ManagedClassBuilder grain(image, NoiseAndGrainEffect_Class, "", "NoiseAndGrainEffect", &CameraEffectBase_Class, sizeof(G));
    grain.Field("overallStrength", offsetof(G, overallStrength), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("midStrength", offsetof(G, midStrength), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("darkStrength", offsetof(G, darkStrength), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("brightStrength", offsetof(G, brightStrength), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("toneSplit", offsetof(G, toneSplit), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("useComputeGrain", offsetof(G, useComputeGrain), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("grainSoftness", offsetof(G, grainSoftness), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("greyGrain", offsetof(G, greyGrain), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("channelStrengths", offsetof(G, channelStrengths), kTypeValueType, &Vector3_Class, kFieldAttrPublic)
        .Field("channelTiling", offsetof(G, channelTiling), kTypeValueType, &Vector3_Class, kFieldAttrPublic)
        .Field("greyTiling", offsetof(G, greyTiling), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("grainFilterMode", offsetof(G, grainFilterMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("grainSource", offsetof(G, grainSource), kTypeClass, &Texture2D_Class, kFieldAttrPublic)
        .Field("grainShader", offsetof(G, grainShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("grainMaterial", offsetof(G, grainMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("computeGrainShader", offsetof(G, computeGrainShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("computeGrainMaterial", offsetof(G, computeGrainMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_GrainCtor)
        .Virtual(kSlotPrepareResources, s_GrainPrepare)
        .Method(s_GrainCells)
        .Method(s_GrainImage);
    DeclareCameraEffect(grain);

    typedef NoiseAndScratchesEffect_Instance S;
    ManagedClassBuilder scratches(image, NoiseAndScratchesEffect_Class, "", "NoiseAndScratchesEffect", &MonoBehaviour_Class, sizeof(S));
    scratches.Field("greyOnly", offsetof(S, greyOnly), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("yuvUnavailable", offsetof(S, yuvUnavailable), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("grainStrengthLow", offsetof(S, grainStrengthLow), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("grainStrengthHigh", offsetof(S, grainStrengthHigh), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("grainScale", offsetof(S, grainScale), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("scratchStrengthLow", offsetof(S, scratchStrengthLow), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("scratchStrengthHigh", offsetof(S, scratchStrengthHigh), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("scratchRate", offsetof(S, scratchRate), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("scratchWobble", offsetof(S, scratchWobble), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("grainImage", offsetof(S, grainImage), kTypeClass, &Texture_Class, kFieldAttrPublic)
        .Field("scratchImage", offsetof(S, scratchImage), kTypeClass, &Texture_Class, kFieldAttrPublic)
        .Field("rgbShader", offsetof(S, rgbShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("yuvShader", offsetof(S, yuvShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("rgbMaterial", offsetof(S, rgbMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("yuvMaterial", offsetof(S, yuvMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("scratchHold", offsetof(S, scratchHold), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("scratchPosX", offsetof(S, scratchPosX), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("scratchPosY", offsetof(S, scratchPosY), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Method(s_ScratchesCtor);
    for (MethodRecord& method : s_ScratchesMethods)
        scratches.Method(method);
    DeclareCameraEffect(scratches);
}
