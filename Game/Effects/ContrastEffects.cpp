#include "Game/Effects/ContrastEffects.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"

using namespace VexelEngine;

ManagedClassRecord ContrastEnhanceEffect_Class;
ManagedClassRecord ContrastStretchEffect_Class;

namespace
{
    // Hidden and not saved, as the stretch's materials and textures are.
    constexpr int32_t kStretchHideFlags = 61;

    Object_Instance* Temporary(int32_t width, int32_t height) { return RenderTexture_GetTemporary_Depth(nullptr, width, height, 0, nullptr); }

    // ---- enhance ----

    void Enhance_ctor(ContrastEnhanceEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->sharpenIntensity = 0.5f;
        self->sharpenThreshold = 0.0f;
        self->blurSpread = 1.0f;
    }

    ManagedBool Enhance_PrepareResources(ContrastEnhanceEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        self->compositeMaterial = CameraEffectBase_EnsureMaterial(self, self->compositeShader, self->compositeMaterial, nullptr);
        self->blurMaterial = CameraEffectBase_EnsureMaterial(self, self->blurShader, self->blurMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void Enhance_OnRenderImage(ContrastEnhanceEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        const int32_t width = RenderTexture_get_width(source, nullptr), height = RenderTexture_get_height(source, nullptr);
        Object_Instance* half = Temporary(width / 2, height / 2);
        Graphics_Blit(nullptr, source, half, nullptr);
        const int32_t qw = width / 4, qh = height / 4;
        Object_Instance* quarter = Temporary(qw, qh);
        Graphics_Blit(nullptr, half, quarter, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, half, nullptr);
        ManagedString* offsets = Game::Text(kContrastOffsetsProperty);
        Material_SetVector_Name(self->blurMaterial, offsets, Vector4{0.0f, self->blurSpread / float(qh), 0.0f, 0.0f}, nullptr);
        Object_Instance* blurred = Temporary(qw, qh);
        Graphics_Blit_Material(nullptr, quarter, blurred, self->blurMaterial, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, quarter, nullptr);
        Material_SetVector_Name(self->blurMaterial, offsets, Vector4{self->blurSpread / float(qw), 0.0f, 0.0f, 0.0f}, nullptr);
        quarter = Temporary(qw, qh);
        Graphics_Blit_Material(nullptr, blurred, quarter, self->blurMaterial, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, blurred, nullptr);
        Material_SetTexture_Name(self->compositeMaterial, Game::Text(kContrastBlurredProperty), quarter, nullptr);
        Material_SetFloat_Name(self->compositeMaterial, Game::Text(kContrastIntensityProperty), self->sharpenIntensity, nullptr);
        Material_SetFloat_Name(self->compositeMaterial, Game::Text(kContrastThresholdProperty), self->sharpenThreshold, nullptr);
        Graphics_Blit_Material(nullptr, source, destination, self->compositeMaterial, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, quarter, nullptr);
    }

    // ---- stretch ----

    Object_Instance* StretchMaterial(Object_Instance*& material, Object_Instance* shader)
    {
        if (!WidgetKit::Alive(material))
            material = NewEffectMaterial(shader, kStretchHideFlags);
        return material;
    }

    void Stretch_ctor(ContrastStretchEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->adaptationSpeed = 0.02f;
        self->limitMinimum = 0.2f;
        self->limitMaximum = 0.6f;
        self->adaptTextures = NewManagedArray(ArrayClassOf(&RenderTexture_Class), 2);
        self->adaptIndex = 0;
    }

    void Stretch_Start(ContrastStretchEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        StaticConstructorGuard(&SystemInfo_Class);
        bool usable = VEXEL_ICALL(SystemInfo_get_supportsImageEffects)() != 0;
        for (Object_Instance* shader : {self->adaptShader, self->applyShader, self->luminanceShader, self->reduceShader})
            usable = usable && WidgetKit::Alive(shader) && Shader_get_isSupported(shader, nullptr) != 0;
        if (!usable)
            Behaviour_set_enabled(self, 0, nullptr);
    }

    void Stretch_OnEnable(ContrastStretchEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->adaptTextures == nullptr)
            self->adaptTextures = NewManagedArray(ArrayClassOf(&RenderTexture_Class), 2);
        for (int32_t slot = 0; slot < 2; ++slot)
            if (!WidgetKit::Alive(ArrayElement<Object_Instance*>(self->adaptTextures, slot)))
            {
                auto* texture = static_cast<Object_Instance*>(NewManagedObject(&RenderTexture_Class));
                RenderTexture_ctor_Depth(texture, 1, 1, 0, nullptr);
                Object_set_hideFlags(texture, kStretchHideFlags, nullptr);
                ArrayStoreReference(self->adaptTextures, slot, texture);
            }
    }

    void Stretch_OnDisable(ContrastStretchEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->adaptTextures != nullptr)
            for (int32_t slot = 0; slot < 2; ++slot)
            {
                Object_Instance* texture = ArrayElement<Object_Instance*>(self->adaptTextures, slot);
                if (WidgetKit::Alive(texture))
                    Object_DestroyImmediate(nullptr, texture, nullptr);
                ArrayStoreReference(self->adaptTextures, slot, nullptr);
            }
        for (Object_Instance** material : {&self->luminanceMaterial, &self->reduceMaterial, &self->adaptMaterial, &self->applyMaterial})
            if (WidgetKit::Alive(*material))
            {
                Object_DestroyImmediate(nullptr, *material, nullptr);
                *material = nullptr;
            }
    }

    void Stretch_OnRenderImage(ContrastStretchEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        NullCheck(self);
        NullCheck(source);
        int32_t width = RenderTexture_get_width(source, nullptr), height = RenderTexture_get_height(source, nullptr);
        Object_Instance* measured = Temporary(width, height);
        Graphics_Blit_Material(nullptr, source, measured, ContrastStretchEffect_GetLuminanceMaterial(self, nullptr), nullptr);
        while (width > 1 || height > 1)
        {
            const auto [w, h] = ContrastReduceStep(width, height);
            Object_Instance* reduced = Temporary(w, h);
            Graphics_Blit_Material(nullptr, measured, reduced, ContrastStretchEffect_GetReduceMaterial(self, nullptr), nullptr);
            RenderTexture_ReleaseTemporary(nullptr, measured, nullptr);
            measured = reduced;
            width = w;
            height = h;
        }
        ContrastStretchEffect_UpdateAdaptation(self, measured, nullptr);
        Object_Instance* apply = ContrastStretchEffect_GetApplyMaterial(self, nullptr);
        Material_SetTexture_Name(apply, Game::Text(kStretchAdaptationProperty), ArrayElement<Object_Instance*>(self->adaptTextures, self->adaptIndex),
                                 nullptr);
        Graphics_Blit_Material(nullptr, source, destination, apply, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, measured, nullptr);
    }

    MethodRecord s_EnhanceCtor = MakeMethod<&Enhance_ctor>(".ctor");
    MethodRecord s_EnhancePrepare = MakeMethod<&Enhance_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_EnhanceImage = WithParameterClasses(MakeMethod<&Enhance_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
    ManagedClassRecord* const s_Measured[] = {&RenderTexture_Class};
    MethodRecord s_StretchCtor = MakeMethod<&Stretch_ctor>(".ctor");
    MethodRecord s_StretchMethods[] = {
        MakeMethod<&ContrastStretchEffect_GetLuminanceMaterial>("get_materialLum", 0, &Material_Class),
        MakeMethod<&ContrastStretchEffect_GetReduceMaterial>("get_materialReduce", 0, &Material_Class),
        MakeMethod<&ContrastStretchEffect_GetAdaptMaterial>("get_materialAdapt", 0, &Material_Class),
        MakeMethod<&ContrastStretchEffect_GetApplyMaterial>("get_materialApply", 0, &Material_Class),
        MakeMethod<&Stretch_Start>("Start"),
        MakeMethod<&Stretch_OnEnable>("OnEnable"),
        MakeMethod<&Stretch_OnDisable>("OnDisable"),
        WithParameterClasses(MakeMethod<&ContrastStretchEffect_UpdateAdaptation>("UpdateAdaptation"), s_Measured),
        WithParameterClasses(MakeMethod<&Stretch_OnRenderImage>("OnRenderImage"), kEffectImageParameters),
    };
}

std::pair<int32_t, int32_t> ContrastReduceStep(int32_t width, int32_t height) { return {std::max(1, width / 2), std::max(1, height / 2)}; }

float ContrastAdaptationLerp(float adaptationSpeed, float deltaTime)
{
    return std::clamp(1.0f - std::pow(1.0f - adaptationSpeed, 30.0f * deltaTime), 0.01f, 1.0f);
}

Object_Instance* ContrastStretchEffect_GetLuminanceMaterial(ContrastStretchEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return StretchMaterial(self->luminanceMaterial, self->luminanceShader);
}

Object_Instance* ContrastStretchEffect_GetReduceMaterial(ContrastStretchEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return StretchMaterial(self->reduceMaterial, self->reduceShader);
}

Object_Instance* ContrastStretchEffect_GetAdaptMaterial(ContrastStretchEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return StretchMaterial(self->adaptMaterial, self->adaptShader);
}

Object_Instance* ContrastStretchEffect_GetApplyMaterial(ContrastStretchEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return StretchMaterial(self->applyMaterial, self->applyShader);
}

void ContrastStretchEffect_UpdateAdaptation(ContrastStretchEffect_Instance* self, Object_Instance* measured, const MethodRecord*)
{
    NullCheck(self);
    const int32_t previous = self->adaptIndex;
    self->adaptIndex = (self->adaptIndex + 1) % 2;
    StaticConstructorGuard(&Time_Class);
    const float lerp = ContrastAdaptationLerp(self->adaptationSpeed, VEXEL_ICALL(Time_get_deltaTime)());
    Object_Instance* adapt = ContrastStretchEffect_GetAdaptMaterial(self, nullptr);
    Material_SetTexture_Name(adapt, Game::Text(kStretchCurrentProperty), measured, nullptr);
    Material_SetVector_Name(adapt, Game::Text(kStretchParametersProperty), Vector4{lerp, self->limitMinimum, self->limitMaximum, 0.0f}, nullptr);
    Object_Instance* target = ArrayElement<Object_Instance*>(self->adaptTextures, self->adaptIndex);
    RenderTexture_set_active(nullptr, target, nullptr);
    GL_Clear(nullptr, 0, 1, Color{0.0f, 0.0f, 0.0f, 0.0f}, nullptr);
    Graphics_Blit_Material(nullptr, ArrayElement<Object_Instance*>(self->adaptTextures, previous), target, adapt, nullptr);
}

void DefineContrastEffectClasses(ManagedImage* image)
{
    typedef ContrastEnhanceEffect_Instance E;
    ManagedClassBuilder enhance(image, ContrastEnhanceEffect_Class, "", "ContrastEnhanceEffect", &CameraEffectBase_Class, sizeof(E));
    enhance.Field("sharpenIntensity", offsetof(E, sharpenIntensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("sharpenThreshold", offsetof(E, sharpenThreshold), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurMaterial", offsetof(E, blurMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("compositeMaterial", offsetof(E, compositeMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("blurSpread", offsetof(E, blurSpread), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurShader", offsetof(E, blurShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("compositeShader", offsetof(E, compositeShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Method(s_EnhanceCtor)
        .Virtual(kSlotPrepareResources, s_EnhancePrepare)
        .Method(s_EnhanceImage);
    DeclareCameraEffect(enhance);

    typedef ContrastStretchEffect_Instance S;
    ManagedClassBuilder stretch(image, ContrastStretchEffect_Class, "", "ContrastStretchEffect", &MonoBehaviour_Class, sizeof(S));
    stretch.Field("adaptationSpeed", offsetof(S, adaptationSpeed), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("limitMinimum", offsetof(S, limitMinimum), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("limitMaximum", offsetof(S, limitMaximum), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("adaptTextures", offsetof(S, adaptTextures), kTypeSzArray, ArrayClassOf(&RenderTexture_Class), kFieldAttrPrivate)
        .Field("adaptIndex", offsetof(S, adaptIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("luminanceShader", offsetof(S, luminanceShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("luminanceMaterial", offsetof(S, luminanceMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("reduceShader", offsetof(S, reduceShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("reduceMaterial", offsetof(S, reduceMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("adaptShader", offsetof(S, adaptShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("adaptMaterial", offsetof(S, adaptMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("applyShader", offsetof(S, applyShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("applyMaterial", offsetof(S, applyMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_StretchCtor);
    for (MethodRecord& method : s_StretchMethods)
        stretch.Method(method);
    stretch.Attribute(&EditModeExecutionAttribute_Class);
}
