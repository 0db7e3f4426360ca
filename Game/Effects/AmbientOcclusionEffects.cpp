#include "Game/Effects/AmbientOcclusionEffects.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Records/RecordAttributes.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord AmbientOcclusionEffect_Class;
ManagedClassRecord AmbientObscuranceEffect_Class;

namespace
{
    // Hidden and not saved: the occlusion's own material.
    constexpr int32_t kOcclusionHideFlags = 61;

    Object_Instance* Temporary(int32_t width, int32_t height) { return RenderTexture_GetTemporary_Depth(nullptr, width, height, 0, nullptr); }
    Camera_Instance* CameraOf(Component_Instance* self)
    {
        auto* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        NullCheck(camera);
        return camera;
    }

    // ---- screen-space ambient occlusion ----

    void Occlusion_ctor(AmbientOcclusionEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->radius = 0.4f;
        self->sampleQuality = 1;
        self->darkening = 1.5f;
        self->blurOffset = 2;
        self->sizeDivisor = 2;
        self->distanceFalloff = 1.0f;
        self->minDepthStep = 0.01f;
    }

    // A new material from the shader, hidden and not saved; null for a missing shader.
    Object_Instance* Occlusion_MakeHiddenMaterial(void*, Object_Instance* shader, const MethodRecord*)
    {
        if (!WidgetKit::Alive(shader))
            return nullptr;
        return NewEffectMaterial(shader, kOcclusionHideFlags);
    }

    void Occlusion_DestroyIfPresent(void*, Object_Instance* material, const MethodRecord*)
    {
        if (WidgetKit::Alive(material))
            Object_DestroyImmediate(nullptr, material, nullptr);
    }

    void Occlusion_EnsureMaterial(AmbientOcclusionEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (WidgetKit::Alive(self->occlusionMaterial))
            return;
        if (!WidgetKit::Alive(self->occlusionShader) || Shader_get_isSupported(self->occlusionShader, nullptr) == 0)
            return;
        self->occlusionMaterial = Occlusion_MakeHiddenMaterial(nullptr, self->occlusionShader, nullptr);
        if (self->occlusionMaterial != nullptr)
            Material_SetTexture_Name(self->occlusionMaterial, Game::Text(kOcclusionNoiseProperty), self->noiseTexture, nullptr);
    }

    void Occlusion_Start(AmbientOcclusionEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        StaticConstructorGuard(&SystemInfo_Class);
        if (VEXEL_ICALL(SystemInfo_get_supportsImageEffects)() != 0 && VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(kEffectDepthFormat) != 0)
        {
            Occlusion_EnsureMaterial(self, nullptr);
            if (WidgetKit::Alive(self->occlusionMaterial) && Material_get_passCount(self->occlusionMaterial, nullptr) == kOcclusionPassCount)
            {
                self->isReady = 1;
                return;
            }
        }
        self->isReady = 0;
        Behaviour_set_enabled(self, 0, nullptr);
    }

    void Occlusion_OnEnable(AmbientOcclusionEffect_Instance* self, const MethodRecord*)
    {
        Camera_Instance* camera = CameraOf(self);
        Camera_set_depthTextureMode(camera, Camera_get_depthTextureMode(camera, nullptr) | kDepthTextureModeDepthNormals, nullptr);
    }

    void Occlusion_OnDisable(AmbientOcclusionEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Occlusion_DestroyIfPresent(nullptr, self->occlusionMaterial, nullptr);
    }

    void Occlusion_OnRenderImage(AmbientOcclusionEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        NullCheck(self);
        if (self->isReady == 0 || !WidgetKit::Alive(self->occlusionShader) || Shader_get_isSupported(self->occlusionShader, nullptr) == 0)
        {
            Behaviour_set_enabled(self, 0, nullptr);
            return;
        }
        Occlusion_EnsureMaterial(self, nullptr);
        AmbientOcclusionEffect_ApplyLimits(self);
        Object_Instance* material = self->occlusionMaterial;
        NullCheck(material);
        NullCheck(source);
        const int32_t width = RenderTexture_get_width(source, nullptr), height = RenderTexture_get_height(source, nullptr);
        Object_Instance* ao = Temporary(width / self->sizeDivisor, height / self->sizeDivisor);
        Camera_Instance* camera = CameraOf(self);
        const float farPlane = Camera_get_farClipPlane(camera, nullptr);
        const float y = std::tan(Camera_get_fieldOfView(camera, nullptr) * 0.017453292f * 0.5f) * farPlane;
        const float x = y * Camera_get_aspect(camera, nullptr);
        Material_SetVector_Name(material, Game::Text(kOcclusionFarCornerProperty), Vector4{x, y, farPlane, 0.0f}, nullptr);
        float noiseWidth = 1.0f, noiseHeight = 1.0f;
        if (WidgetKit::Alive(self->noiseTexture))
        {
            noiseWidth = float(Texture_get_width(self->noiseTexture, nullptr));
            noiseHeight = float(Texture_get_height(self->noiseTexture, nullptr));
        }
        Material_SetVector_Name(material, Game::Text(kOcclusionNoiseScaleProperty),
                                Vector4{float(RenderTexture_get_width(ao, nullptr)) / noiseWidth, float(RenderTexture_get_height(ao, nullptr)) / noiseHeight,
                                        0.0f, 0.0f},
                                nullptr);
        Material_SetVector_Name(material, Game::Text(kOcclusionParamsProperty),
                                Vector4{self->radius, self->minDepthStep, 1.0f / self->distanceFalloff, self->darkening}, nullptr);
        Graphics_Blit_Pass(nullptr, self->blurOffset == 0 ? source : nullptr, ao, material, self->sampleQuality, nullptr);
        ManagedString* occlusion = Game::Text(kOcclusionTextureProperty);
        ManagedString* offset = Game::Text(kOcclusionBlurOffsetProperty);
        if (self->blurOffset > 0)
        {
            Object_Instance* blurX = Temporary(width, height);
            Material_SetVector_Name(material, offset, Vector4{float(self->blurOffset) / float(width), 0.0f, 0.0f, 0.0f}, nullptr);
            Material_SetTexture_Name(material, occlusion, ao, nullptr);
            Graphics_Blit_Pass(nullptr, nullptr, blurX, material, kOcclusionBlurPass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, ao, nullptr);
            ao = Temporary(width, height);
            Material_SetVector_Name(material, offset, Vector4{0.0f, float(self->blurOffset) / float(height), 0.0f, 0.0f}, nullptr);
            Material_SetTexture_Name(material, occlusion, blurX, nullptr);
            Graphics_Blit_Pass(nullptr, source, ao, material, kOcclusionBlurPass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, blurX, nullptr);
        }
        Material_SetTexture_Name(material, occlusion, ao, nullptr);
        Graphics_Blit_Pass(nullptr, source, destination, material, kOcclusionCompositePass, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, ao, nullptr);
    }

    // ---- screen-space ambient obscurance ----

    void Obscurance_ctor(AmbientObscuranceEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->intensity = 0.5f;
        self->radius = 0.2f;
        self->blurRounds = 1;
        self->blurFilterStep = 1.25f;
        self->sizeShift = 0;
    }

    ManagedBool Obscurance_PrepareResources(AmbientObscuranceEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 1, nullptr);
        self->obscuranceMaterial = CameraEffectBase_EnsureMaterial(self, self->obscuranceShader, self->obscuranceMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void Obscurance_OnDisable(AmbientObscuranceEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (WidgetKit::Alive(self->obscuranceMaterial))
            Object_DestroyImmediate(nullptr, self->obscuranceMaterial, nullptr);
        self->obscuranceMaterial = nullptr;
    }

    void Obscurance_OnRenderImage(AmbientObscuranceEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        // A missing shader switches the effect off but leaves it supported: this frame is copied.
        if (CameraEffectBase_CallPrepareResources(self) == 0 || !WidgetKit::Alive(self->obscuranceMaterial))
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        Object_Instance* material = self->obscuranceMaterial;
        const Matrix4x4 projection = Camera_get_projectionMatrix(CameraOf(self), nullptr);
        Material_SetMatrix_Name(material, Game::Text(kObscuranceProjectionInvProperty), Matrix4x4_Inverse(nullptr, projection, nullptr), nullptr);
        Material_SetVector_Name(material, Game::Text(kObscuranceProjInfoProperty),
                                AmbientObscuranceProjInfo(projection, float(VEXEL_ICALL(Screen_get_width)()), float(VEXEL_ICALL(Screen_get_height)())),
                                nullptr);
        Material_SetTexture_Name(material, Game::Text(kObscuranceRandomProperty), self->directionTexture, nullptr);
        Material_SetFloat_Name(material, Game::Text(kObscuranceRadiusProperty), self->radius, nullptr);
        Material_SetFloat_Name(material, Game::Text(kObscuranceRadius2Property), self->radius * self->radius, nullptr);
        Material_SetFloat_Name(material, Game::Text(kObscuranceIntensityProperty), self->intensity, nullptr);
        Material_SetFloat_Name(material, Game::Text(kObscuranceBlurDistanceProperty), self->blurFilterStep, nullptr);
        const int32_t width = RenderTexture_get_width(source, nullptr), height = RenderTexture_get_height(source, nullptr);
        Object_Instance* ao = Temporary(width >> self->sizeShift, height >> self->sizeShift);
        Graphics_Blit_Pass(nullptr, source, ao, material, kObscurancePass, nullptr);
        if (self->sizeShift > 0)
        {
            Object_Instance* up = Temporary(width, height);
            Graphics_Blit_Pass(nullptr, ao, up, material, kObscuranceUpsamplePass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, ao, nullptr);
            ao = up;
        }
        ManagedString* axis = Game::Text(kObscuranceAxisProperty);
        for (int32_t round = 0; round < self->blurRounds; ++round)
        {
            Material_SetVector_Name(material, axis, Vector4{1.0f, 0.0f, 0.0f, 0.0f}, nullptr);
            Object_Instance* tmp = Temporary(width, height);
            Graphics_Blit_Pass(nullptr, ao, tmp, material, kObscuranceBlurPass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, ao, nullptr);
            Material_SetVector_Name(material, axis, Vector4{0.0f, 1.0f, 0.0f, 0.0f}, nullptr);
            ao = Temporary(width, height);
            Graphics_Blit_Pass(nullptr, tmp, ao, material, kObscuranceBlurPass, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, tmp, nullptr);
        }
        Material_SetTexture_Name(material, Game::Text(kObscuranceTextureProperty), ao, nullptr);
        Graphics_Blit_Pass(nullptr, source, destination, material, kObscuranceCombinePass, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, ao, nullptr);
    }

    ManagedClassRecord* const s_ShaderParameter[] = {&Shader_Class};
    ManagedClassRecord* const s_MaterialParameter[] = {&Material_Class};
    MethodRecord s_OcclusionCtor = MakeMethod<&Occlusion_ctor>(".ctor");
    MethodRecord s_OcclusionMethods[] = {
        MakeMethod<&Occlusion_Start>("Start"),
        MakeMethod<&Occlusion_OnEnable>("OnEnable"),
        MakeMethod<&Occlusion_OnDisable>("OnDisable"),
        MakeMethod<&Occlusion_EnsureMaterial>("EnsureOcclusionMaterial"),
        WithParameterClasses(MakeMethod<&Occlusion_MakeHiddenMaterial>("MakeHiddenMaterial", kMethodStatic, &Material_Class), s_ShaderParameter),
        WithParameterClasses(MakeMethod<&Occlusion_DestroyIfPresent>("DestroyIfPresent", kMethodStatic), s_MaterialParameter),
    };
    MethodRecord s_OcclusionImage = WithParameterClasses(MakeMethod<&Occlusion_OnRenderImage>("OnRenderImage"), kEffectImageParameters);

    MethodRecord s_ObscuranceCtor = MakeMethod<&Obscurance_ctor>(".ctor");
    MethodRecord s_ObscurancePrepare = MakeMethod<&Obscurance_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_ObscuranceDisable = MakeMethod<&Obscurance_OnDisable>("OnDisable");
    MethodRecord s_ObscuranceImage = WithParameterClasses(MakeMethod<&Obscurance_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

void AmbientOcclusionEffect_ApplyLimits(AmbientOcclusionEffect_Instance* self)
{
    self->radius = std::clamp(self->radius, 0.05f, 1.0f);
    self->darkening = std::clamp(self->darkening, 0.5f, 4.0f);
    self->blurOffset = std::clamp(self->blurOffset, 0, 4);
    self->sizeDivisor = std::clamp(self->sizeDivisor, 1, 6);
    self->distanceFalloff = std::clamp(self->distanceFalloff, 0.2f, 2.0f);
    self->minDepthStep = std::clamp(self->minDepthStep, 0.00001f, 0.5f);
}

Vector4 AmbientObscuranceProjInfo(const Matrix4x4& p, float screenWidth, float screenHeight)
{
    return Vector4{-2.0f / (screenWidth * p.m00), -2.0f / (screenHeight * p.m11), (1.0f - p.m20) / p.m00, (1.0f + p.m21) / p.m11};
}

void DefineAmbientOcclusionEffectClasses(ManagedImage* image)
{
    typedef AmbientOcclusionEffect_Instance O;
    ManagedClassBuilder occlusion(image, AmbientOcclusionEffect_Class, "", "AmbientOcclusionEffect", &MonoBehaviour_Class, sizeof(O));
    occlusion.Field("radius", offsetof(O, radius), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("sampleQuality", offsetof(O, sampleQuality), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("darkening", offsetof(O, darkening), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurOffset", offsetof(O, blurOffset), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("sizeDivisor", offsetof(O, sizeDivisor), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("distanceFalloff", offsetof(O, distanceFalloff), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("minDepthStep", offsetof(O, minDepthStep), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("occlusionShader", offsetof(O, occlusionShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("occlusionMaterial", offsetof(O, occlusionMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("noiseTexture", offsetof(O, noiseTexture), kTypeClass, &Texture_Class, kFieldAttrPublic)
        .Field("isReady", offsetof(O, isReady), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Method(s_OcclusionCtor);
    for (MethodRecord& method : s_OcclusionMethods)
        occlusion.Method(method);
    occlusion.Method(s_OcclusionImage).MethodAttribute(&ImageEffectOpaque_Class);
    DeclareCameraEffect(occlusion);

    typedef AmbientObscuranceEffect_Instance B;
    ManagedClassBuilder obscurance(image, AmbientObscuranceEffect_Class, "", "AmbientObscuranceEffect", &CameraEffectBase_Class, sizeof(B));
    obscurance.Field("intensity", offsetof(B, intensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("radius", offsetof(B, radius), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurRounds", offsetof(B, blurRounds), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("blurFilterStep", offsetof(B, blurFilterStep), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("sizeShift", offsetof(B, sizeShift), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("directionTexture", offsetof(B, directionTexture), kTypeClass, &Texture2D_Class, kFieldAttrPublic)
        .Field("obscuranceShader", offsetof(B, obscuranceShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("obscuranceMaterial", offsetof(B, obscuranceMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_ObscuranceCtor)
        .Virtual(kSlotPrepareResources, s_ObscurancePrepare)
        .Method(s_ObscuranceDisable)
        .Method(s_ObscuranceImage)
        .MethodAttribute(&ImageEffectOpaque_Class);
    DeclareCameraEffect(obscurance);
}
