#include "Game/Effects/ColorCorrectionEffects.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/QualitySettings.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord ColorCorrectionCurvesEffect_Class;
ManagedClassRecord ColorCorrectionLookupEffect_Class;
ManagedClassRecord ColorCorrectionRampEffect_Class;

namespace
{
    constexpr int32_t kARGB32 = 5;
    constexpr int32_t kClampWrap = 1;
    constexpr int32_t kIdentityCubeSize = 16;

    AnimationCurve_Instance* DiagonalCurve()
    {
        ManagedArray* keys = NewManagedArray(ArrayClassOf(&Keyframe_Class), 2);
        Keyframe_ctor(&ArrayElement<Keyframe>(keys, 0), 0.0f, 0.0f, nullptr);
        Keyframe_ctor(&ArrayElement<Keyframe>(keys, 1), 1.0f, 1.0f, nullptr);
        auto* curve = static_cast<AnimationCurve_Instance*>(NewManagedObject(&AnimationCurve_Class));
        AnimationCurve_ctor_Keys(curve, keys, nullptr);
        return curve;
    }

    // A linear lookup texture without mip levels (ARGB32).
    Object_Instance* NewLookup(int32_t width, int32_t height)
    {
        auto* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
        Texture2D_ctor_Linear(texture, width, height, kARGB32, 0, 1, nullptr);
        return texture;
    }

    void HideAndClamp(Object_Instance* texture)
    {
        if (!WidgetKit::Alive(texture))
            return;
        Object_set_hideFlags(texture, kEffectHideFlags, nullptr);
        Texture_set_wrapMode(texture, kClampWrap, nullptr);
    }

    float Baked(AnimationCurve_Instance* curve, float t)
    {
        return curve == nullptr ? 0.0f : std::clamp(AnimationCurve_Evaluate(curve, t, nullptr), 0.0f, 1.0f);
    }

    void Grey(Object_Instance* texture, int32_t x, int32_t y, float value)
    {
        Texture2D_SetPixel(texture, x, y, Color{value, value, value, 1.0f}, nullptr);
    }

    // ---- curves ----

    void Curves_ctor(ColorCorrectionCurvesEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->redCurve = DiagonalCurve();
        self->greenCurve = DiagonalCurve();
        self->blueCurve = DiagonalCurve();
        self->depthBlendCurve = DiagonalCurve();
        self->depthRedCurve = DiagonalCurve();
        self->depthGreenCurve = DiagonalCurve();
        self->depthBlueCurve = DiagonalCurve();
        self->saturation = 1.0f;
        self->selectiveFromColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
        self->selectiveToColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
        self->rebakePending = 1;
    }

    ManagedBool Curves_PrepareResources(ColorCorrectionCurvesEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, self->correctionMode == 1 ? 1 : 0, nullptr);
        self->simpleMaterial = CameraEffectBase_EnsureMaterial(self, self->simpleShader, self->simpleMaterial, nullptr);
        self->depthMaterial = CameraEffectBase_EnsureMaterial(self, self->depthShader, self->depthMaterial, nullptr);
        self->selectiveMaterial = CameraEffectBase_EnsureMaterial(self, self->selectiveShader, self->selectiveMaterial, nullptr);
        if (!WidgetKit::Alive(self->channelTexture))
            self->channelTexture = NewLookup(256, 4);
        if (!WidgetKit::Alive(self->depthChannelTexture))
            self->depthChannelTexture = NewLookup(256, 4);
        if (!WidgetKit::Alive(self->depthBlendTexture))
            self->depthBlendTexture = NewLookup(256, 1);
        for (Object_Instance* texture : {self->channelTexture, self->depthChannelTexture, self->depthBlendTexture})
            HideAndClamp(texture);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void Curves_Start(ColorCorrectionCurvesEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_CallPrepareResources(self);
        self->rebakePending = 1;
    }

    void Curves_OnRenderImage(ColorCorrectionCurvesEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        if (self->rebakePending != 0)
        {
            ColorCorrectionCurvesEffect_BakeCurves(self, nullptr);
            self->rebakePending = 0;
        }
        if (self->depthCorrection != 0)
        {
            auto* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
            NullCheck(camera);
            Camera_set_depthTextureMode(camera, Camera_get_depthTextureMode(camera, nullptr) | kDepthTextureModeDepth, nullptr);
        }
        Object_Instance* target = destination;
        if (self->selectiveReplace != 0)
            target = RenderTexture_GetTemporary_Size(nullptr, RenderTexture_get_width(source, nullptr), RenderTexture_get_height(source, nullptr), nullptr);
        Object_Instance* material = nullptr;
        if (self->depthCorrection != 0)
        {
            material = self->depthMaterial;
            Material_SetTexture_Name(material, Game::Text(kCurvesChannelProperty), self->channelTexture, nullptr);
            Material_SetTexture_Name(material, Game::Text(kCurvesDepthBlendProperty), self->depthBlendTexture, nullptr);
            Material_SetTexture_Name(material, Game::Text(kCurvesDepthChannelProperty), self->depthChannelTexture, nullptr);
        }
        else
        {
            material = self->simpleMaterial;
            Material_SetTexture_Name(material, Game::Text(kCurvesChannelProperty), self->channelTexture, nullptr);
        }
        Material_SetFloat_Name(material, Game::Text(kCurvesSaturationProperty), self->saturation, nullptr);
        Graphics_Blit_Material(nullptr, source, target, material, nullptr);
        if (self->selectiveReplace != 0)
        {
            Material_SetColor_Name(self->selectiveMaterial, Game::Text(kSelectiveFromProperty), self->selectiveFromColor, nullptr);
            Material_SetColor_Name(self->selectiveMaterial, Game::Text(kSelectiveToProperty), self->selectiveToColor, nullptr);
            Graphics_Blit_Material(nullptr, target, destination, self->selectiveMaterial, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, target, nullptr);
        }
    }

    // ---- lookup ----

    ManagedBool Lookup_PrepareResources(ColorCorrectionLookupEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        self->lookupMaterial = CameraEffectBase_EnsureMaterial(self, self->lookupShader, self->lookupMaterial, nullptr);
        if (self->isSupported == 0 || VEXEL_ICALL(SystemInfo_get_supports3DTextures)() == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void Lookup_ctor(ColorCorrectionLookupEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->lookupSourceName = Game::Text("");
    }

    void Lookup_OnDisable(ColorCorrectionLookupEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (WidgetKit::Alive(self->lookupMaterial))
            Object_DestroyImmediate(nullptr, self->lookupMaterial, nullptr);
        self->lookupMaterial = nullptr;
    }

    void Lookup_OnDestroy(ColorCorrectionLookupEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (WidgetKit::Alive(self->lookupTexture))
            Object_DestroyImmediate(nullptr, self->lookupTexture, nullptr);
        self->lookupTexture = nullptr;
    }

    // The previous cube destroyed, a new one of edge n holding the colours.
    void ReplaceCube(ColorCorrectionLookupEffect_Instance* self, int32_t n, ManagedArray* colors)
    {
        if (WidgetKit::Alive(self->lookupTexture))
            Object_DestroyImmediate(nullptr, self->lookupTexture, nullptr);
        auto* cube = static_cast<Object_Instance*>(NewManagedObject(&Texture3D_Class));
        Texture3D_ctor(cube, n, n, n, kARGB32, 0, nullptr);
        Texture3D_SetPixels_Level0(cube, colors, nullptr);
        Texture3D_Apply_Default(cube, nullptr);
        self->lookupTexture = cube;
    }

    void Lookup_OnRenderImage(ColorCorrectionLookupEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0 || VEXEL_ICALL(SystemInfo_get_supports3DTextures)() == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        if (!WidgetKit::Alive(self->lookupTexture))
            ColorCorrectionLookupEffect_SetIdentityLookup(self, nullptr);
        const int32_t size = Texture_get_width(self->lookupTexture, nullptr);
        Texture_set_wrapMode(self->lookupTexture, kClampWrap, nullptr);
        Material_SetFloat_Name(self->lookupMaterial, Game::Text(kLookupScaleProperty), LookupScale(size), nullptr);
        Material_SetFloat_Name(self->lookupMaterial, Game::Text(kLookupOffsetProperty), LookupOffset(size), nullptr);
        Material_SetTexture_Name(self->lookupMaterial, Game::Text(kLookupTextureProperty), self->lookupTexture, nullptr);
        const int32_t pass = QualitySettings_get_activeColorSpace(nullptr, nullptr) == kColorSpaceLinear ? 1 : 0;
        Graphics_Blit_Pass(nullptr, source, destination, self->lookupMaterial, pass, nullptr);
    }

    // ---- ramp ----

    void Ramp_OnRenderImage(ColorCorrectionRampEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        NullCheck(self);
        Object_Instance* material = SingleShaderEffectBase_GetMaterial(self, nullptr);
        Material_SetTexture_Name(material, Game::Text(kColorRampProperty), self->rampTexture, nullptr);
        Graphics_Blit_Material(nullptr, source, destination, material, nullptr);
    }

    ManagedClassRecord* const s_StripName[] = {&Texture2D_Class, &::String_Class};
    ManagedClassRecord* const s_Strip[] = {&Texture2D_Class};

    MethodRecord s_CurvesCtor = MakeMethod<&Curves_ctor>(".ctor");
    MethodRecord s_CurvesPrepare = MakeMethod<&Curves_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_CurvesMethods[] = {
        MakeMethod<&Curves_Start>("Start"),
        MakeMethod<&ColorCorrectionCurvesEffect_BakeCurves>("BakeCurves"),
        MakeMethod<&ColorCorrectionCurvesEffect_RebakeNow>("RebakeNow"),
        WithParameterClasses(MakeMethod<&Curves_OnRenderImage>("OnRenderImage"), kEffectImageParameters),
    };
    MethodRecord s_LookupCtor = MakeMethod<&Lookup_ctor>(".ctor");
    MethodRecord s_LookupPrepare = MakeMethod<&Lookup_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_LookupMethods[] = {
        MakeMethod<&Lookup_OnDisable>("OnDisable"),
        MakeMethod<&Lookup_OnDestroy>("OnDestroy"),
        MakeMethod<&ColorCorrectionLookupEffect_SetIdentityLookup>("SetIdentityLookup"),
        WithParameterClasses(MakeMethod<&ColorCorrectionLookupEffect_HasValidDimensions>("HasValidDimensions", 0, &::Boolean_Class), s_Strip),
        WithParameterClasses(MakeMethod<&ColorCorrectionLookupEffect_ConvertStrip>("ConvertStrip"), s_StripName),
        WithParameterClasses(MakeMethod<&Lookup_OnRenderImage>("OnRenderImage"), kEffectImageParameters),
    };
    MethodRecord s_RampImage = WithParameterClasses(MakeMethod<&Ramp_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

float LookupScale(int32_t size) { return float(size - 1) / float(size); }
float LookupOffset(int32_t size) { return 1.0f / (2.0f * float(size)); }

void ColorCorrectionCurvesEffect_BakeCurves(ColorCorrectionCurvesEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    CameraEffectBase_CallPrepareResources(self);
    if (self->redCurve == nullptr || self->greenCurve == nullptr || self->blueCurve == nullptr)
        return;
    // The step accumulated in floats, as the column is its floor times 255: 256 columns, each once.
    for (float t = 0.0f; t <= 1.0f; t += 0.003921569f)
    {
        const int32_t x = int32_t(std::floor(t * 255.0f));
        Grey(self->channelTexture, x, 0, Baked(self->redCurve, t));
        Grey(self->channelTexture, x, 1, Baked(self->greenCurve, t));
        Grey(self->channelTexture, x, 2, Baked(self->blueCurve, t));
        Grey(self->depthBlendTexture, x, 0, Baked(self->depthBlendCurve, t));
        Grey(self->depthChannelTexture, x, 0, Baked(self->depthRedCurve, t));
        Grey(self->depthChannelTexture, x, 1, Baked(self->depthGreenCurve, t));
        Grey(self->depthChannelTexture, x, 2, Baked(self->depthBlueCurve, t));
    }
    for (Object_Instance* texture : {self->channelTexture, self->depthChannelTexture, self->depthBlendTexture})
        Texture2D_Apply_Default(texture, nullptr);
}

void ColorCorrectionCurvesEffect_RebakeNow(ColorCorrectionCurvesEffect_Instance* self, const MethodRecord*)
{
    ColorCorrectionCurvesEffect_BakeCurves(self, nullptr);
}

void ColorCorrectionLookupEffect_SetIdentityLookup(ColorCorrectionLookupEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t n = kIdentityCubeSize;
    ManagedArray* colors = NewManagedArray(ArrayClassOf(&Color_Class), n * n * n);
    for (int32_t k = 0; k < n; ++k)
        for (int32_t j = 0; j < n; ++j)
            for (int32_t i = 0; i < n; ++i)
                ArrayElement<Color>(colors, i + n * j + n * n * k) =
                    Color{float(i) * 0.06666667f, float(j) * 0.06666667f, float(k) * 0.06666667f, 1.0f};
    ReplaceCube(self, n, colors);
    self->lookupSourceName = Game::Text("");
}

ManagedBool ColorCorrectionLookupEffect_HasValidDimensions(ColorCorrectionLookupEffect_Instance*, Object_Instance* strip, const MethodRecord*)
{
    if (!WidgetKit::Alive(strip))
        return 0;
    const int32_t width = Texture_get_width(strip, nullptr), height = Texture_get_height(strip, nullptr);
    // The height is the square root of the width, and the width exactly n x n: a wider strip (up to
    // (n + 1)^2 - 1 has the same root) would be read with the wrong row length into a cube of the
    // wrong size.
    return height == int32_t(std::floor(std::sqrt(float(width)))) && width == height * height ? 1 : 0;
}

void ColorCorrectionLookupEffect_ConvertStrip(ColorCorrectionLookupEffect_Instance* self, Object_Instance* strip, ManagedString* name,
                                              const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(strip))
    {
        Debug_LogError(nullptr, Game::Text(kLookupStripMissing), nullptr);
        return;
    }
    const int32_t n = Texture_get_height(strip, nullptr);
    if (ColorCorrectionLookupEffect_HasValidDimensions(self, strip, nullptr) == 0)
    {
        Debug_LogWarning(nullptr,
                         String_Concat3(nullptr, Game::Text(kLookupStripRefusedStart), Object_get_name(strip, nullptr), Game::Text(kLookupStripRefusedEnd),
                                        nullptr),
                         nullptr);
        self->lookupSourceName = Game::Text("");
        return;
    }
    ManagedArray* stripColors = Texture2D_GetPixels(strip, nullptr);
    NullCheck(stripColors);
    ManagedArray* cube = NewManagedArray(ArrayClassOf(&Color_Class), int32_t(stripColors->length));
    // The strip's slices run along x; its rows, upside down, become the cube's second axis.
    for (int32_t k = 0; k < n; ++k)
        for (int32_t j = 0; j < n; ++j)
            for (int32_t i = 0; i < n; ++i)
                ArrayElement<Color>(cube, i + j * n + k * n * n) = ArrayElement<Color>(stripColors, k * n + i + (n - 1 - j) * n * n);
    ReplaceCube(self, n, cube);
    self->lookupSourceName = name;
}

void DefineColorCorrectionEffectClasses(ManagedImage* image)
{
    typedef ColorCorrectionCurvesEffect_Instance C;
    ManagedClassBuilder curves(image, ColorCorrectionCurvesEffect_Class, "", "ColorCorrectionCurvesEffect", &CameraEffectBase_Class, sizeof(C));
    curves.Field("redCurve", offsetof(C, redCurve), kTypeClass, &AnimationCurve_Class, kFieldAttrPublic)
        .Field("greenCurve", offsetof(C, greenCurve), kTypeClass, &AnimationCurve_Class, kFieldAttrPublic)
        .Field("blueCurve", offsetof(C, blueCurve), kTypeClass, &AnimationCurve_Class, kFieldAttrPublic)
        .Field("depthCorrection", offsetof(C, depthCorrection), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("depthBlendCurve", offsetof(C, depthBlendCurve), kTypeClass, &AnimationCurve_Class, kFieldAttrPublic)
        .Field("depthRedCurve", offsetof(C, depthRedCurve), kTypeClass, &AnimationCurve_Class, kFieldAttrPublic)
        .Field("depthGreenCurve", offsetof(C, depthGreenCurve), kTypeClass, &AnimationCurve_Class, kFieldAttrPublic)
        .Field("depthBlueCurve", offsetof(C, depthBlueCurve), kTypeClass, &AnimationCurve_Class, kFieldAttrPublic)
        .Field("simpleMaterial", offsetof(C, simpleMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("depthMaterial", offsetof(C, depthMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("selectiveMaterial", offsetof(C, selectiveMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("channelTexture", offsetof(C, channelTexture), kTypeClass, &Texture2D_Class, kFieldAttrPrivate)
        .Field("depthChannelTexture", offsetof(C, depthChannelTexture), kTypeClass, &Texture2D_Class, kFieldAttrPrivate)
        .Field("depthBlendTexture", offsetof(C, depthBlendTexture), kTypeClass, &Texture2D_Class, kFieldAttrPrivate)
        .Field("saturation", offsetof(C, saturation), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("selectiveReplace", offsetof(C, selectiveReplace), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("selectiveFromColor", offsetof(C, selectiveFromColor), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("selectiveToColor", offsetof(C, selectiveToColor), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("correctionMode", offsetof(C, correctionMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("depthShader", offsetof(C, depthShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("simpleShader", offsetof(C, simpleShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("selectiveShader", offsetof(C, selectiveShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("rebakePending", offsetof(C, rebakePending), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Method(s_CurvesCtor)
        .Virtual(kSlotPrepareResources, s_CurvesPrepare);
    for (MethodRecord& method : s_CurvesMethods)
        curves.Method(method);
    DeclareCameraEffect(curves);

    typedef ColorCorrectionLookupEffect_Instance L;
    ManagedClassBuilder lookup(image, ColorCorrectionLookupEffect_Class, "", "ColorCorrectionLookupEffect", &CameraEffectBase_Class, sizeof(L));
    lookup.Field("lookupShader", offsetof(L, lookupShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("lookupMaterial", offsetof(L, lookupMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("lookupTexture", offsetof(L, lookupTexture), kTypeClass, &Texture3D_Class, kFieldAttrPublic)
        .Field("lookupSourceName", offsetof(L, lookupSourceName), kTypeString, &::String_Class, kFieldAttrPublic)
        .Method(s_LookupCtor)
        .Virtual(kSlotPrepareResources, s_LookupPrepare);
    for (MethodRecord& method : s_LookupMethods)
        lookup.Method(method);
    DeclareCameraEffect(lookup);

    ManagedClassBuilder ramp(image, ColorCorrectionRampEffect_Class, "", "ColorCorrectionRampEffect", &SingleShaderEffectBase_Class,
                             sizeof(ColorCorrectionRampEffect_Instance));
    ramp.Field("rampTexture", offsetof(ColorCorrectionRampEffect_Instance, rampTexture), kTypeClass, &Texture_Class, kFieldAttrPublic).Method(s_RampImage);
    DeclareCameraEffect(ramp);
}
