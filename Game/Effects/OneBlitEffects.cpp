#include "Game/Effects/OneBlitEffects.h"
#include "Game/Effects/ImageEffectHelpers.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord GrayscaleEffect_Class;
ManagedClassRecord SepiaToneEffect_Class;
ManagedClassRecord ScreenOverlayBlendMode_Class;
ManagedClassRecord ScreenOverlayEffect_Class;
ManagedClassRecord TwirlEffect_Class;
ManagedClassRecord VortexEffect_Class;

namespace
{
    const ManagedEnumMember kBlendModes[] = {
        {"Additive", kOverlayAdditive}, {"ScreenBlend", kOverlayScreen}, {"Multiply", kOverlayMultiply},
        {"Overlay", kOverlayOverlay},   {"AlphaBlend", kOverlayAlphaBlend}};

    // An empty ramp is still sent: the shader then reads the property's default texture.
    void GrayscaleEffect_OnRenderImage(GrayscaleEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        NullCheck(self);
        Object_Instance* material = SingleShaderEffectBase_GetMaterial(self, nullptr);
        Material_SetTexture_Name(material, Game::Text(kRampTextureProperty), self->rampTexture, nullptr);
        Material_SetFloat_Name(material, Game::Text(kRampOffsetProperty), self->rampShift, nullptr);
        Graphics_Blit_Material(nullptr, source, destination, material, nullptr);
    }

    void SepiaToneEffect_OnRenderImage(SingleShaderEffectBase_Instance* self, Object_Instance* source, Object_Instance* destination,
                                       const MethodRecord*)
    {
        Graphics_Blit_Material(nullptr, source, destination, SingleShaderEffectBase_GetMaterial(self, nullptr), nullptr);
    }

    void ScreenOverlayEffect_ctor(ScreenOverlayEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->mixMode = kOverlayOverlay;
        self->intensity = 1.0f;
    }

    ManagedBool ScreenOverlayEffect_PrepareResources(ScreenOverlayEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        self->overlayBlendMaterial = CameraEffectBase_EnsureMaterial(self, self->overlayBlendShader, self->overlayBlendMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void ScreenOverlayEffect_OnRenderImage(ScreenOverlayEffect_Instance* self, Object_Instance* source, Object_Instance* destination,
                                           const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        Object_Instance* material = self->overlayBlendMaterial;
        Material_SetVector_Name(material, Game::Text(kOverlayTransformProperty), Vector4{1.0f, 0.0f, 0.0f, 1.0f}, nullptr);
        Material_SetFloat_Name(material, Game::Text(kOverlayIntensityProperty), self->intensity, nullptr);
        Material_SetTexture_Name(material, Game::Text(kOverlayTextureProperty), self->overlayImage, nullptr);
        Graphics_Blit_Pass(nullptr, source, destination, material, self->mixMode, nullptr);
    }

    void TwirlEffect_ctor(RotationEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->radius = Vector2{0.3f, 0.3f};
        self->angle = 50.0f;
        self->center = Vector2{0.5f, 0.5f};
    }

    void VortexEffect_ctor(RotationEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->radius = Vector2{0.4f, 0.4f};
        self->angle = 50.0f;
        self->center = Vector2{0.5f, 0.5f};
    }

    void RotationEffect_OnRenderImage(RotationEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        NullCheck(self);
        ImageEffectHelpers_DrawRotationDistortion(nullptr, SingleShaderEffectBase_GetMaterial(self, nullptr), source, destination, self->angle,
                                                  self->center, self->radius, nullptr);
    }

    MethodRecord s_GrayscaleImage = WithParameterClasses(MakeMethod<&GrayscaleEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
    MethodRecord s_SepiaImage = WithParameterClasses(MakeMethod<&SepiaToneEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
    MethodRecord s_OverlayCtor = MakeMethod<&ScreenOverlayEffect_ctor>(".ctor");
    MethodRecord s_OverlayPrepare = MakeMethod<&ScreenOverlayEffect_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_OverlayImage = WithParameterClasses(MakeMethod<&ScreenOverlayEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
    MethodRecord s_TwirlCtor = MakeMethod<&TwirlEffect_ctor>(".ctor");
    MethodRecord s_VortexCtor = MakeMethod<&VortexEffect_ctor>(".ctor");
    MethodRecord s_TwirlImage = WithParameterClasses(MakeMethod<&RotationEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
    MethodRecord s_VortexImage = WithParameterClasses(MakeMethod<&RotationEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters);

    void DefineRotationEffect(ManagedImage* image, ManagedClassRecord& klass, const char* name, MethodRecord& ctor, MethodRecord& renderImage)
    {
        ManagedClassBuilder builder(image, klass, "", name, &SingleShaderEffectBase_Class, sizeof(RotationEffect_Instance));
        builder.Field("radius", offsetof(RotationEffect_Instance, radius), kTypeValueType, &Vector2_Class, kFieldAttrPublic)
            .Field("angle", offsetof(RotationEffect_Instance, angle), kTypeR4, &::Single_Class, kFieldAttrPublic)
            .Field("center", offsetof(RotationEffect_Instance, center), kTypeValueType, &Vector2_Class, kFieldAttrPublic)
            .Method(ctor)
            .Method(renderImage);
        DeclareCameraEffect(builder);
    }
}

void DefineOneBlitEffectClasses(ManagedImage* image)
{
    ManagedClassBuilder grayscale(image, GrayscaleEffect_Class, "", "GrayscaleEffect", &SingleShaderEffectBase_Class, sizeof(GrayscaleEffect_Instance));
    grayscale.Field("rampTexture", offsetof(GrayscaleEffect_Instance, rampTexture), kTypeClass, &Texture_Class, kFieldAttrPublic)
        .Field("rampShift", offsetof(GrayscaleEffect_Instance, rampShift), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Method(s_GrayscaleImage);
    DeclareCameraEffect(grayscale);

    ManagedClassBuilder sepia(image, SepiaToneEffect_Class, "", "SepiaToneEffect", &SingleShaderEffectBase_Class, sizeof(SingleShaderEffectBase_Instance));
    sepia.Method(s_SepiaImage);
    DeclareCameraEffect(sepia);

    ManagedClassBuilder(image, ScreenOverlayBlendMode_Class, "", "ScreenOverlayBlendMode", &::Enum_Class, 0).Enum(&::Int32_Class).EnumMembers(kBlendModes);
    ManagedClassBuilder overlay(image, ScreenOverlayEffect_Class, "", "ScreenOverlayEffect", &CameraEffectBase_Class, sizeof(ScreenOverlayEffect_Instance));
    overlay.Field("mixMode", offsetof(ScreenOverlayEffect_Instance, mixMode), kTypeValueType, &ScreenOverlayBlendMode_Class, kFieldAttrPublic)
        .Field("intensity", offsetof(ScreenOverlayEffect_Instance, intensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("overlayImage", offsetof(ScreenOverlayEffect_Instance, overlayImage), kTypeClass, &Texture2D_Class, kFieldAttrPublic)
        .Field("overlayBlendShader", offsetof(ScreenOverlayEffect_Instance, overlayBlendShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("overlayBlendMaterial", offsetof(ScreenOverlayEffect_Instance, overlayBlendMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_OverlayCtor)
        .Virtual(kSlotPrepareResources, s_OverlayPrepare)
        .Method(s_OverlayImage);
    DeclareCameraEffect(overlay);

    DefineRotationEffect(image, TwirlEffect_Class, "TwirlEffect", s_TwirlCtor, s_TwirlImage);
    DefineRotationEffect(image, VortexEffect_Class, "VortexEffect", s_VortexCtor, s_VortexImage);
}
