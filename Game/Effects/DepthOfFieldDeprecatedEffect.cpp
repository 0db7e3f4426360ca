#include "Game/Effects/DepthOfFieldDeprecatedEffect.h"
#include <algorithm>
#include <utility>
#include "Game/Effects/DepthOfFieldScatterEffect.h"
#include "Game/Effects/FullScreenMeshBuilders.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord DepthOfFieldDeprecatedEffect_Class;

namespace
{
    typedef DepthOfFieldDeprecatedEffect_Instance Classic;
    constexpr int32_t kFilterPoint = 0;

    int32_t Width(Object_Instance* texture) { return RenderTexture_get_width(texture, nullptr); }
    int32_t Height(Object_Instance* texture) { return RenderTexture_get_height(texture, nullptr); }
    Object_Instance* Temporary(int32_t width, int32_t height) { return RenderTexture_GetTemporary_Depth(nullptr, width, height, 0, nullptr); }
    Camera_Instance* CameraOf(Classic* self)
    {
        auto* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        NullCheck(camera);
        return camera;
    }
    void SetOffsets(Classic* self, float x, float y)
    {
        Material_SetVector_Name(self->blurMaterial, Game::Text(kClassicOffsetsProperty), Vector4{x, y, 0.0f, 0.0f}, nullptr);
    }
    void SetInverseSize(Classic* self, Object_Instance* texture)
    {
        Material_SetVector_Name(self->depthOfFieldMaterial, Game::Text(kClassicInvSizeProperty),
                                Vector4{1.0f / float(Width(texture)), 1.0f / float(Height(texture)), 0.0f, 0.0f}, nullptr);
    }

    void Classic_ctor(Classic* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->qualityMode = 1;
        self->resolutionMode = 4;
        self->simpleMode = 1;
        self->focusPoint = 1.0f;
        self->smoothness = 0.5f;
        self->focusZStartCurve = 1.0f;
        self->focusZEndCurve = 1.0f;
        self->focusStartCurve = 2.0f;
        self->focusEndCurve = 2.0f;
        self->focusDepth01 = 0.1f;
        self->blurriness = 2;
        self->blurSpreadLimit = 1.75f;
        self->foregroundExtrude = 1.15f;
        self->bokehTarget = 1;
        self->aspectRatio = 1.25f;
        self->texelStep = 1.0f / 512.0f;
        self->bokehAvailable = 1;
        self->bokehScale = 2.4f;
        self->bokehIntensity = 0.15f;
        self->bokehContrastThreshold = 0.1f;
        self->bokehLuminanceThreshold = 0.55f;
        self->bokehDownsample = 1;
    }

    void RefreshMaterials(Classic* self)
    {
        self->blurMaterial = CameraEffectBase_EnsureMaterial(self, self->blurShader, self->blurMaterial, nullptr);
        self->depthOfFieldMaterial = CameraEffectBase_EnsureMaterial(self, self->depthOfFieldShader, self->depthOfFieldMaterial, nullptr);
        // Its support is read every frame; a missing bokeh shader counts as unsupported.
        self->bokehAvailable = WidgetKit::Alive(self->bokehShader) && Shader_get_isSupported(self->bokehShader, nullptr) != 0 ? 1 : 0;
        if (self->bokehEnabled != 0 && self->bokehAvailable != 0 && WidgetKit::Alive(self->bokehShader))
            self->bokehMaterial = CameraEffectBase_EnsureMaterial(self, self->bokehShader, self->bokehMaterial, nullptr);
    }

    ManagedBool Classic_PrepareResources(Classic* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 1, nullptr);
        RefreshMaterials(self);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void Classic_CreateMaterials(Classic* self, const MethodRecord*)
    {
        NullCheck(self);
        RefreshMaterials(self);
    }

    void Classic_OnEnable(Classic* self, const MethodRecord*)
    {
        NullCheck(self);
        Camera_Instance* camera = CameraOf(self);
        self->cameraRef = camera;
        Camera_set_depthTextureMode(camera, Camera_get_depthTextureMode(camera, nullptr) | kDepthTextureModeDepth, nullptr);
    }

    void Classic_OnDisable(Classic*, const MethodRecord*) { QuadMeshBuilder_ReleaseMeshes(nullptr, nullptr); }

    void AllocateTextures(Classic* self, bool foreground, Object_Instance* source, int32_t divider, int32_t lowDivider)
    {
        const int32_t w = Width(source), h = Height(source);
        self->foregroundTexture = foreground ? Temporary(w, h) : nullptr;
        self->mediumTexture = Temporary(w / divider, h / divider);
        self->finalTexture = Temporary(w / divider, h / divider);
        self->lowTexture = Temporary(w / lowDivider, h / lowDivider);
        self->bokehSourceA = self->bokehSourceB = nullptr;
        if (self->bokehEnabled != 0)
        {
            const int32_t bokehDivider = lowDivider * self->bokehDownsample;
            self->bokehSourceA = RenderTexture_GetTemporary_Format(nullptr, w / bokehDivider, h / bokehDivider, 0, kEffectHalfFloatFormat, nullptr);
            self->bokehSourceB = RenderTexture_GetTemporary_Format(nullptr, w / bokehDivider, h / bokehDivider, 0, kEffectHalfFloatFormat, nullptr);
            Texture_set_filterMode(self->bokehSourceA, kFilterBilinear, nullptr);
            Texture_set_filterMode(self->bokehSourceB, kFilterBilinear, nullptr);
            RenderTexture_set_active(nullptr, self->bokehSourceB, nullptr);
            GL_Clear(nullptr, 0, 1, Color{0.0f, 0.0f, 0.0f, 0.0f}, nullptr);
        }
        for (Object_Instance* texture : {source, self->finalTexture, self->mediumTexture, self->lowTexture, self->foregroundTexture})
            if (texture != nullptr)
                Texture_set_filterMode(texture, kFilterBilinear, nullptr);
    }

    void ReleaseTextures(Classic* self)
    {
        for (Object_Instance** texture : {&self->foregroundTexture, &self->mediumTexture, &self->finalTexture, &self->lowTexture, &self->bokehSourceA,
                                          &self->bokehSourceB})
        {
            if (*texture != nullptr)
                RenderTexture_ReleaseTemporary(nullptr, *texture, nullptr);
            *texture = nullptr;
        }
    }

    void Downsample(Classic* self, Object_Instance* from, Object_Instance* to)
    {
        SetInverseSize(self, to);
        Graphics_Blit_Pass(nullptr, from, to, self->depthOfFieldMaterial, kClassicSmoothDownsamplePass, nullptr);
    }

    void BlurHex(Classic* self, Object_Instance* from, Object_Instance* to, int32_t pass, float spread, Object_Instance* tmp)
    {
        const float o = self->texelStep, a = self->aspectRatio;
        Object_Instance* material = self->blurMaterial;
        SetOffsets(self, 0.0f, spread * o);
        Graphics_Blit_Pass(nullptr, from, tmp, material, pass, nullptr);
        SetOffsets(self, spread / a * o, 0.0f);
        Graphics_Blit_Pass(nullptr, tmp, to, material, pass, nullptr);
        SetOffsets(self, spread / a * o, spread * o);
        Graphics_Blit_Pass(nullptr, to, tmp, material, pass, nullptr);
        SetOffsets(self, spread / a * o, -spread * o);
        Graphics_Blit_Pass(nullptr, tmp, to, material, pass, nullptr);
    }

    void Blur(Classic* self, Object_Instance* from, Object_Instance* to, int32_t iterations, int32_t pass, float spread)
    {
        Object_Instance* tmp = Temporary(Width(to), Height(to));
        if (iterations > 1)
        {
            BlurHex(self, from, to, pass, spread, tmp);
            if (iterations == 2)
            {
                RenderTexture_ReleaseTemporary(nullptr, tmp, nullptr);
                return;
            }
            from = to;
        }
        const float o = self->texelStep, a = self->aspectRatio;
        SetOffsets(self, 0.0f, spread * o);
        Graphics_Blit_Pass(nullptr, from, tmp, self->blurMaterial, pass, nullptr);
        SetOffsets(self, spread / a * o, 0.0f);
        Graphics_Blit_Pass(nullptr, tmp, to, self->blurMaterial, pass, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, tmp, nullptr);
    }

    void BlurForeground(Classic* self, Object_Instance* from, Object_Instance* to, int32_t iterations, int32_t pass, float spread)
    {
        Material_SetTexture_Name(self->blurMaterial, Game::Text(kClassicHighProperty), from, nullptr);
        Blur(self, from, to, iterations, pass, spread);
    }

    void AddBokeh(Classic* self, Object_Instance* points, Object_Instance* scratch, Object_Instance* target)
    {
        Object_Instance* bokeh = self->bokehMaterial;
        if (!WidgetKit::Alive(bokeh))
            return;
        ManagedArray* meshes = QuadMeshBuilder_MeshesForGrid(nullptr, Width(scratch), Height(scratch), nullptr);
        RenderTexture_set_active(nullptr, scratch, nullptr);
        GL_Clear(nullptr, 0, 1, Color{0.0f, 0.0f, 0.0f, 0.0f}, nullptr);
        GL_PushMatrix(nullptr, nullptr);
        GL_LoadIdentity(nullptr, nullptr);
        Texture_set_filterMode(points, kFilterPoint, nullptr);
        const float w = float(Width(points)), h = float(Height(points));
        const float s = 2.0f / w + self->bokehScale * self->blurSpreadLimit * kClassicBokehExtraBlur * self->texelStep;
        const float r = w / h;
        Material_SetTexture_Name(bokeh, Game::Text(kClassicSourceProperty), points, nullptr);
        Material_SetTexture_Name(bokeh, Game::Text("_MainTex"), self->bokehTexture, nullptr);
        Material_SetVector_Name(bokeh, Game::Text(kClassicArScaleProperty), Vector4{s, s * r, 0.5f, 0.5f * r}, nullptr);
        Material_SetFloat_Name(bokeh, Game::Text(kClassicIntensityProperty), self->bokehIntensity, nullptr);
        Material_SetPass(bokeh, 0, nullptr);
        const Matrix4x4 identity = Matrix4x4_get_identity(nullptr, nullptr);
        for (uint32_t i = 0; meshes != nullptr && i < meshes->length; ++i)
            if (Object_Instance* mesh = ArrayElement<Object_Instance*>(meshes, int32_t(i)); WidgetKit::Alive(mesh))
                Graphics_DrawMeshNow(nullptr, mesh, identity, nullptr);
        GL_PopMatrix(nullptr, nullptr);
        Graphics_Blit_Pass(nullptr, scratch, target, self->depthOfFieldMaterial, kClassicAddBokehPass, nullptr);
        Texture_set_filterMode(points, kFilterBilinear, nullptr);
    }

    void Classic_OnRenderImage(Classic* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        // A missing shader switches the effect off but leaves it supported: this frame is copied.
        if (CameraEffectBase_CallPrepareResources(self) == 0 || !WidgetKit::Alive(self->blurMaterial) || !WidgetKit::Alive(self->depthOfFieldMaterial))
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        self->smoothness = std::max(self->smoothness, 0.1f);
        self->bokehEnabled = self->bokehEnabled != 0 && self->bokehAvailable != 0 ? 1 : 0;
        const float amplifier = self->bokehEnabled != 0 ? kClassicBokehExtraBlur : 1.0f;
        Camera_Instance* camera = CameraOf(self);
        const float nearPlane = Camera_get_nearClipPlane(camera, nullptr), farPlane = Camera_get_farClipPlane(camera, nullptr);
        if (WidgetKit::Alive(self->focusTarget))
            self->focusDepth01 =
                Camera_WorldToViewportPoint(camera, Transform_get_position(static_cast<Transform_Instance*>(self->focusTarget), nullptr), nullptr).z / farPlane;
        else
            self->focusDepth01 = DepthOfFieldFocusDepth01(camera, self->simpleMode != 0 ? self->focusPoint : self->focusZDistance);
        if (self->simpleMode != 0)
            self->focusStartCurve = self->focusEndCurve = self->focusDepth01 * self->smoothness;
        else
        {
            self->focusStartCurve = self->focusZStartCurve;
            self->focusEndCurve = self->focusZEndCurve;
        }
        const bool foreground = self->qualityMode >= 2 && self->focusPoint > nearPlane + Mathf_ReadEpsilon();
        self->aspectRatio = float(Width(source)) / float(Height(source));
        self->texelStep = 1.0f / 512.0f;
        Object_Instance* main = self->depthOfFieldMaterial;
        Material_SetFloat_Name(main, Game::Text(kClassicExtrudeProperty), self->foregroundExtrude, nullptr);
        const bool simple = self->simpleMode != 0;
        Material_SetVector_Name(main, Game::Text(kClassicCurveProperty),
                                Vector4{simple ? 1.0f / self->focusStartCurve : self->focusStartCurve, simple ? 1.0f / self->focusEndCurve : self->focusEndCurve,
                                        self->focusSize / (farPlane - nearPlane) * 0.5f, self->focusDepth01},
                                nullptr);
        SetInverseSize(self, source);
        AllocateTextures(self, foreground, source, DepthOfFieldDeprecatedDivider(self->resolutionMode), DepthOfFieldDeprecatedLowDivider(self->resolutionMode));

        RenderTexture_MarkRestoreExpected(source, nullptr);
        Graphics_Blit_Pass(nullptr, source, source, main, kClassicCirclePass, nullptr);
        Downsample(self, source, self->mediumTexture);
        Blur(self, self->mediumTexture, self->mediumTexture, 1, 4, self->blurSpreadLimit);
        const bool bokeh = self->bokehEnabled != 0 && (self->bokehTarget & 2) != 0;
        ManagedString* threshold = Game::Text(kClassicThresholdProperty);
        if (bokeh)
        {
            Material_SetVector_Name(main, threshold, Vector4{self->bokehContrastThreshold, self->bokehLuminanceThreshold, 0.95f, 0.0f}, nullptr);
            Graphics_Blit_Pass(nullptr, self->mediumTexture, self->bokehSourceB, main, kClassicBokehPointsPass, nullptr);
            Graphics_Blit(nullptr, self->mediumTexture, self->lowTexture, nullptr);
            Blur(self, self->lowTexture, self->lowTexture, self->blurriness, 0, self->blurSpreadLimit * amplifier);
        }
        else
        {
            Downsample(self, self->mediumTexture, self->lowTexture);
            Blur(self, self->lowTexture, self->lowTexture, self->blurriness, 0, self->blurSpreadLimit);
        }
        Material_SetTexture_Name(self->blurMaterial, Game::Text(kClassicLowProperty), self->lowTexture, nullptr);
        Material_SetTexture_Name(self->blurMaterial, Game::Text(kClassicMediumProperty), self->mediumTexture, nullptr);
        Graphics_Blit_Pass(nullptr, nullptr, self->finalTexture, self->blurMaterial, kClassicBlurMergePass, nullptr);
        if (bokeh)
            AddBokeh(self, self->bokehSourceB, self->bokehSourceA, self->finalTexture);
        Material_SetTexture_Name(main, Game::Text(kClassicBackgroundProperty), self->finalTexture, nullptr);
        Material_SetTexture_Name(main, Game::Text(kClassicMediumProperty), self->mediumTexture, nullptr);
        Graphics_Blit_Pass(nullptr, source, foreground ? self->foregroundTexture : destination, main,
                           self->showFocus != 0 ? kClassicBackgroundFocusPass : kClassicBackgroundPass, nullptr);
        if (foreground)
        {
            Graphics_Blit_Pass(nullptr, self->foregroundTexture, source, main, kClassicForegroundMaskPass, nullptr);
            Downsample(self, source, self->mediumTexture);
            BlurForeground(self, self->mediumTexture, self->mediumTexture, 1, 2, self->blurSpreadLimit);
            if (bokeh)
            {
                Material_SetVector_Name(main, threshold, Vector4{self->bokehContrastThreshold * 0.5f, self->bokehLuminanceThreshold, 0.0f, 0.0f}, nullptr);
                Graphics_Blit_Pass(nullptr, self->mediumTexture, self->bokehSourceB, main, kClassicBokehPointsPass, nullptr);
                Graphics_Blit(nullptr, self->mediumTexture, self->lowTexture, nullptr);
                BlurForeground(self, self->lowTexture, self->lowTexture, self->blurriness, 1, self->blurSpreadLimit * amplifier);
            }
            else
                BlurForeground(self, self->mediumTexture, self->lowTexture, self->blurriness, 1, self->blurSpreadLimit);
            Graphics_Blit(nullptr, self->lowTexture, self->finalTexture, nullptr);
            Material_SetTexture_Name(main, Game::Text(kClassicForegroundProperty), self->finalTexture, nullptr);
            Graphics_Blit_Pass(nullptr, source, destination, main, self->showFocus != 0 ? kClassicForegroundFocusPass : kClassicForegroundPass, nullptr);
            if (bokeh)
                AddBokeh(self, self->bokehSourceB, self->bokehSourceA, destination);
        }
        ReleaseTextures(self);
    }

    MethodRecord s_Ctor = MakeMethod<&Classic_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&Classic_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Methods[] = {
        MakeMethod<&Classic_CreateMaterials>("CreateMaterials"),
        MakeMethod<&Classic_OnEnable>("OnEnable"),
        MakeMethod<&Classic_OnDisable>("OnDisable"),
        WithParameterClasses(MakeMethod<&Classic_OnRenderImage>("OnRenderImage"), kEffectImageParameters),
    };
}

int32_t DepthOfFieldDeprecatedDivider(int32_t resolutionMode) { return resolutionMode == 3 || resolutionMode == 4 ? 2 : 1; }

int32_t DepthOfFieldDeprecatedLowDivider(int32_t resolutionMode)
{
    int32_t divider = DepthOfFieldDeprecatedDivider(resolutionMode);
    if (resolutionMode == 2)
        divider *= 2;
    if (resolutionMode == 4)
        divider *= 2;
    return divider;
}

void DefineDepthOfFieldDeprecatedEffectClass(ManagedImage* image)
{
    typedef DepthOfFieldDeprecatedEffect_Instance D;
    ManagedClassBuilder builder(image, DepthOfFieldDeprecatedEffect_Class, "", "DepthOfFieldDeprecatedEffect", &CameraEffectBase_Class, sizeof(D));
    auto floatField = [&](const char* name, size_t offset, uint16_t access = kFieldAttrPublic) { builder.Field(name, uint32_t(offset), kTypeR4, &::Single_Class, access); };
    auto intField = [&](const char* name, size_t offset) { builder.Field(name, uint32_t(offset), kTypeI4, &::Int32_Class, kFieldAttrPublic); };
    auto boolField = [&](const char* name, size_t offset, uint16_t access = kFieldAttrPublic) { builder.Field(name, uint32_t(offset), kTypeBoolean, &::Boolean_Class, access); };
    auto objectField = [&](const char* name, size_t offset, ManagedClassRecord* klass, uint16_t access) { builder.Field(name, uint32_t(offset), kTypeClass, klass, access); };
    intField("qualityMode", offsetof(D, qualityMode));
    intField("resolutionMode", offsetof(D, resolutionMode));
    boolField("simpleMode", offsetof(D, simpleMode));
    floatField("focusPoint", offsetof(D, focusPoint));
    floatField("smoothness", offsetof(D, smoothness));
    floatField("focusZDistance", offsetof(D, focusZDistance));
    floatField("focusZStartCurve", offsetof(D, focusZStartCurve));
    floatField("focusZEndCurve", offsetof(D, focusZEndCurve));
    floatField("focusStartCurve", offsetof(D, focusStartCurve), kFieldAttrPrivate);
    floatField("focusEndCurve", offsetof(D, focusEndCurve), kFieldAttrPrivate);
    floatField("focusDepth01", offsetof(D, focusDepth01), kFieldAttrPrivate);
    objectField("focusTarget", offsetof(D, focusTarget), &Transform_Class, kFieldAttrPublic);
    floatField("focusSize", offsetof(D, focusSize));
    intField("blurriness", offsetof(D, blurriness));
    floatField("blurSpreadLimit", offsetof(D, blurSpreadLimit));
    floatField("foregroundExtrude", offsetof(D, foregroundExtrude));
    objectField("blurShader", offsetof(D, blurShader), &Shader_Class, kFieldAttrPublic);
    objectField("blurMaterial", offsetof(D, blurMaterial), &Material_Class, kFieldAttrPrivate);
    objectField("depthOfFieldShader", offsetof(D, depthOfFieldShader), &Shader_Class, kFieldAttrPublic);
    objectField("depthOfFieldMaterial", offsetof(D, depthOfFieldMaterial), &Material_Class, kFieldAttrPrivate);
    boolField("showFocus", offsetof(D, showFocus));
    intField("bokehTarget", offsetof(D, bokehTarget));
    floatField("aspectRatio", offsetof(D, aspectRatio), kFieldAttrPrivate);
    floatField("texelStep", offsetof(D, texelStep), kFieldAttrPrivate);
    boolField("bokehEnabled", offsetof(D, bokehEnabled));
    boolField("bokehAvailable", offsetof(D, bokehAvailable), kFieldAttrPrivate);
    objectField("bokehShader", offsetof(D, bokehShader), &Shader_Class, kFieldAttrPublic);
    objectField("bokehTexture", offsetof(D, bokehTexture), &Texture2D_Class, kFieldAttrPublic);
    floatField("bokehScale", offsetof(D, bokehScale));
    floatField("bokehIntensity", offsetof(D, bokehIntensity));
    floatField("bokehContrastThreshold", offsetof(D, bokehContrastThreshold));
    floatField("bokehLuminanceThreshold", offsetof(D, bokehLuminanceThreshold));
    intField("bokehDownsample", offsetof(D, bokehDownsample));
    objectField("bokehMaterial", offsetof(D, bokehMaterial), &Material_Class, kFieldAttrPrivate);
    objectField("cameraRef", offsetof(D, cameraRef), &Camera_Class, kFieldAttrPrivate);
    for (const auto& [name, offset] : {std::pair{"foregroundTexture", offsetof(D, foregroundTexture)}, std::pair{"mediumTexture", offsetof(D, mediumTexture)},
                                       std::pair{"finalTexture", offsetof(D, finalTexture)}, std::pair{"lowTexture", offsetof(D, lowTexture)},
                                       std::pair{"bokehSourceA", offsetof(D, bokehSourceA)}, std::pair{"bokehSourceB", offsetof(D, bokehSourceB)}})
        objectField(name, offset, &RenderTexture_Class, kFieldAttrPrivate);
    builder.Method(s_Ctor).Virtual(kSlotPrepareResources, s_Prepare);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    DeclareCameraEffect(builder);
}
