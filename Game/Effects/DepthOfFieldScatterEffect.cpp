#include "Game/Effects/DepthOfFieldScatterEffect.h"
#include <algorithm>
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/ComputeBuffer.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord DepthOfFieldScatterEffect_Class;

namespace
{
    constexpr int32_t kPointTopology = 5;  // MeshTopology.Points

    Camera_Instance* CameraOf(DepthOfFieldScatterEffect_Instance* self)
    {
        auto* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        NullCheck(camera);
        return camera;
    }
    int32_t Width(Object_Instance* texture) { return RenderTexture_get_width(texture, nullptr); }
    int32_t Height(Object_Instance* texture) { return RenderTexture_get_height(texture, nullptr); }
    Object_Instance* Take(int32_t width, int32_t height, Object_Instance* like)
    {
        return RenderTexture_GetTemporary_Format(nullptr, width, height, 0, RenderTexture_get_format(like, nullptr), nullptr);
    }
    void Release(Object_Instance*& texture)
    {
        if (texture != nullptr)
            RenderTexture_ReleaseTemporary(nullptr, texture, nullptr);
        texture = nullptr;
    }
    void SetOffsets(Object_Instance* material, float x, float y, float z, float w)
    {
        Material_SetVector_Name(material, Game::Text(kScatterOffsetsProperty), Vector4{x, y, z, w}, nullptr);
    }

    void Scatter_ctor(DepthOfFieldScatterEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->focusDistance = 10.0f;
        self->focusRange = 0.05f;
        self->apertureSize = 11.5f;
        self->blurWidthLimit = 2.0f;
        self->sampleQuality = 2;
        self->foregroundSpread = 1.0f;
        self->bokehThreshold = 0.5f;
        self->bokehSpawnHeuristic = 0.0875f;
        self->bokehScale = 1.2f;
        self->bokehIntensity = 2.5f;
        self->focusDepth01 = 10.0f;
        self->blurWidth = 1.0f;
    }

    ManagedBool Scatter_PrepareResources(DepthOfFieldScatterEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 1, nullptr);
        self->depthOfFieldMaterial = CameraEffectBase_EnsureMaterial(self, self->depthOfFieldShader, self->depthOfFieldMaterial, nullptr);
        if (self->supportsCompute != 0 && self->bokehMode == 1)
        {
            self->bokehMaterial = CameraEffectBase_EnsureMaterial(self, self->bokehShader, self->bokehMaterial, nullptr);
            DepthOfFieldScatterEffect_CreateComputeBuffers(self, nullptr);
        }
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void Scatter_OnEnable(DepthOfFieldScatterEffect_Instance* self, const MethodRecord*)
    {
        Camera_Instance* camera = CameraOf(self);
        Camera_set_depthTextureMode(camera, Camera_get_depthTextureMode(camera, nullptr) | kDepthTextureModeDepth, nullptr);
    }

    void Scatter_OnDisable(DepthOfFieldScatterEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        DepthOfFieldScatterEffect_ReleaseComputeBuffers(self, nullptr);
        for (Object_Instance** material : {&self->depthOfFieldMaterial, &self->bokehMaterial})
        {
            if (WidgetKit::Alive(*material))
                Object_DestroyImmediate(nullptr, *material, nullptr);
            *material = nullptr;
        }
    }

    void WriteCircleOfConfusion(DepthOfFieldScatterEffect_Instance* self, Object_Instance* t, bool dilate)
    {
        Object_Instance* material = self->depthOfFieldMaterial;
        ManagedString* overlap = Game::Text(kScatterOverlapProperty);
        Material_SetTexture_Name(material, overlap, nullptr, nullptr);
        if (self->blurForeground != 0 && dilate)
        {
            const int32_t w = Width(t) / 2, h = Height(t) / 2;
            Object_Instance* a = Take(w, h, t);
            Graphics_Blit_Pass(nullptr, t, a, material, kScatterMaskPass, nullptr);
            const float spread = self->blurWidth * self->foregroundSpread;
            SetOffsets(material, 0.0f, spread, 0.0f, spread);
            Object_Instance* b = Take(w, h, t);
            Graphics_Blit_Pass(nullptr, a, b, material, kScatterMaskBlurPass, nullptr);
            Release(a);
            SetOffsets(material, spread, 0.0f, 0.0f, spread);
            a = Take(w, h, t);
            Graphics_Blit_Pass(nullptr, b, a, material, kScatterMaskBlurPass, nullptr);
            Release(b);
            Material_SetTexture_Name(material, overlap, a, nullptr);
            RenderTexture_MarkRestoreExpected(t, nullptr);
            Graphics_Blit_Pass(nullptr, t, t, material, kScatterCircleOverlapPass, nullptr);
            Release(a);
            return;
        }
        RenderTexture_MarkRestoreExpected(t, nullptr);
        Graphics_Blit_Pass(nullptr, t, t, material, kScatterCirclePass, nullptr);
    }

    // The bokeh material's inputs shared by both scatter paths.
    void SetBokehInputs(DepthOfFieldScatterEffect_Instance* self, Object_Instance* blurred, Object_Instance* mask)
    {
        Object_Instance* bokeh = self->bokehMaterial;
        Material_SetTexture_Name(bokeh, Game::Text(kBokehBlurredProperty), blurred, nullptr);
        Material_SetFloat_Name(bokeh, Game::Text(kBokehSpawnProperty), self->bokehSpawnHeuristic, nullptr);
        Material_SetVector_Name(bokeh, Game::Text(kBokehParamsProperty),
                                Vector4{self->bokehScale, self->bokehIntensity, std::clamp(self->bokehThreshold, 0.005f, 4.0f), self->blurWidth}, nullptr);
        Material_SetTexture_Name(bokeh, Game::Text(kBokehMaskProperty), mask, nullptr);
    }

    void AppendPoints(DepthOfFieldScatterEffect_Instance* self, Object_Instance* from, Object_Instance* to)
    {
        Graphics_SetRandomWriteTarget(nullptr, 1, self->bokehPointBuffer, nullptr);
        Graphics_Blit_Pass(nullptr, from, to, self->bokehMaterial, kBokehAppendPass, nullptr);
        Graphics_ClearRandomWriteTargets(nullptr, nullptr);
    }

    void DrawSprites(DepthOfFieldScatterEffect_Instance* self, Object_Instance* target, float width, float height, int32_t pass)
    {
        Object_Instance* bokeh = self->bokehMaterial;
        Graphics_SetRenderTarget(nullptr, target, nullptr);
        ComputeBuffer_CopyCount(nullptr, static_cast<ComputeBuffer_Instance*>(self->bokehPointBuffer),
                                static_cast<ComputeBuffer_Instance*>(self->drawArgsBuffer), 0, nullptr);
        Material_SetBuffer(bokeh, Game::Text(kBokehPointsProperty), self->bokehPointBuffer, nullptr);
        Material_SetTexture_Name(bokeh, Game::Text("_MainTex"), self->bokehTexture, nullptr);
        Material_SetVector_Name(bokeh, Game::Text(kBokehScreenProperty), Vector4{1.0f / width, 1.0f / height, self->blurWidth, 0.0f}, nullptr);
        Material_SetPass(bokeh, pass, nullptr);
        Graphics_DrawProceduralIndirect(nullptr, kPointTopology, self->drawArgsBuffer, 0, nullptr);
    }

    void FullResolutionScatter(DepthOfFieldScatterEffect_Instance* self, Object_Instance* source, Object_Instance* destination)
    {
        Object_Instance* material = self->depthOfFieldMaterial;
        self->blurWidth = std::max(self->blurWidth, 0.1f);
        const float f = self->blurWidth * self->foregroundSpread;
        const int32_t w = Width(source), h = Height(source);
        Object_Instance* d2 = Take(w, h, source);
        Object_Instance* d3 = Take(w, h, source);
        WriteCircleOfConfusion(self, source, false);
        Object_Instance* l = Take(w >> 1, h >> 1, source);
        Object_Instance* l2 = Take(w >> 1, h >> 1, source);
        Graphics_Blit_Pass(nullptr, source, l, material, kScatterBokehSourcePass, nullptr);
        SetOffsets(material, 0.0f, 1.5f, 0.0f, 1.5f);
        Graphics_Blit_Pass(nullptr, l, l2, material, kScatterSmallBlurPass, nullptr);
        SetOffsets(material, 1.5f, 0.0f, 0.0f, 1.5f);
        Graphics_Blit_Pass(nullptr, l2, l, material, kScatterSmallBlurPass, nullptr);
        if (self->blurForeground != 0)
            Graphics_Blit_Pass(nullptr, source, l2, material, kScatterMaskPass, nullptr);
        SetBokehInputs(self, l, self->blurForeground != 0 ? l2 : nullptr);
        AppendPoints(self, source, d2);
        if (self->blurForeground != 0)
        {
            SetOffsets(material, 0.0f, f, 0.0f, f);
            Graphics_Blit_Pass(nullptr, l2, l, material, kScatterMaskBlurPass, nullptr);
            SetOffsets(material, f, 0.0f, 0.0f, f);
            Graphics_Blit_Pass(nullptr, l, l2, material, kScatterMaskBlurPass, nullptr);
            Graphics_Blit_Pass(nullptr, l2, d2, material, kScatterMergePass, nullptr);
        }
        Graphics_Blit_Pass(nullptr, d2, d3, material, kScatterFullFirstPass, nullptr);
        SetOffsets(material, self->blurWidth, 0.0f, 0.0f, self->blurWidth);
        Graphics_Blit_Pass(nullptr, d2, source, material, kScatterBlurPass, nullptr);
        SetOffsets(material, 0.0f, self->blurWidth, 0.0f, self->blurWidth);
        Graphics_Blit_Pass(nullptr, source, d3, material, kScatterFullSecondPass, nullptr);
        DrawSprites(self, d3, float(w), float(h), kBokehFullSpritePass);
        Graphics_Blit(nullptr, d3, destination, nullptr);
        Release(d3);
        Release(l);
        Release(l2);
        Release(d2);
    }

    void HalfResolutionScatter(DepthOfFieldScatterEffect_Instance* self, Object_Instance* source, Object_Instance* destination)
    {
        Object_Instance* material = self->depthOfFieldMaterial;
        const float f = self->blurWidth * self->foregroundSpread;
        const int32_t w = Width(source), h = Height(source);
        Object_Instance* d2 = Take(w >> 1, h >> 1, source);
        Object_Instance* d3 = Take(w >> 1, h >> 1, source);
        WriteCircleOfConfusion(self, source, false);
        Texture_set_filterMode(source, kFilterBilinear, nullptr);
        Graphics_Blit_Pass(nullptr, source, d2, material, kScatterDownsamplePass, nullptr);
        Object_Instance* l = Take(Width(d2) >> 1, Height(d2) >> 1, source);
        Object_Instance* l2 = Take(Width(d2) >> 1, Height(d2) >> 1, source);
        Graphics_Blit_Pass(nullptr, d2, l, material, kScatterBokehSourcePass, nullptr);
        SetOffsets(material, 0.0f, 1.5f, 0.0f, 1.5f);
        Graphics_Blit_Pass(nullptr, l, l2, material, kScatterSmallBlurPass, nullptr);
        SetOffsets(material, 1.5f, 0.0f, 0.0f, 1.5f);
        Graphics_Blit_Pass(nullptr, l2, l, material, kScatterSmallBlurPass, nullptr);
        Object_Instance* foreground = nullptr;
        if (self->blurForeground != 0)
        {
            foreground = Take(w >> 1, h >> 1, source);
            Graphics_Blit_Pass(nullptr, source, foreground, material, kScatterMaskPass, nullptr);
        }
        SetBokehInputs(self, l, foreground);
        AppendPoints(self, d2, d3);
        Release(l);
        Release(l2);
        if (foreground != nullptr)
        {
            SetOffsets(material, 0.0f, f, 0.0f, f);
            Graphics_Blit_Pass(nullptr, foreground, d2, material, kScatterMaskBlurPass, nullptr);
            SetOffsets(material, f, 0.0f, 0.0f, f);
            Graphics_Blit_Pass(nullptr, d2, foreground, material, kScatterMaskBlurPass, nullptr);
            Graphics_Blit_Pass(nullptr, foreground, d3, material, kScatterMergePass, nullptr);
        }
        SetOffsets(material, self->blurWidth, 0.0f, 0.0f, self->blurWidth);
        Graphics_Blit_Pass(nullptr, d3, d2, material, kScatterBlurPass, nullptr);
        SetOffsets(material, 0.0f, self->blurWidth, 0.0f, self->blurWidth);
        Graphics_Blit_Pass(nullptr, d2, d3, material, kScatterBlurPass, nullptr);
        DrawSprites(self, d3, float(Width(d3)), float(Height(d3)), kBokehHalfSpritePass);
        Material_SetTexture_Name(material, Game::Text(kScatterLowRezProperty), d3, nullptr);
        Material_SetTexture_Name(material, Game::Text(kScatterOverlapProperty), foreground, nullptr);
        const float scale = self->blurWidth * float(w) / float(Width(d3));
        SetOffsets(material, scale, scale, scale, scale);
        Graphics_Blit_Pass(nullptr, source, destination, material, kScatterCombinePass, nullptr);
        Release(foreground);
        Release(d2);
        Release(d3);
    }

    void DiscBlur(DepthOfFieldScatterEffect_Instance* self, Object_Instance* source, Object_Instance* destination)
    {
        Object_Instance* material = self->depthOfFieldMaterial;
        Texture_set_filterMode(source, kFilterBilinear, nullptr);
        float blurWidth = self->blurWidth;
        if (self->fullResolution != 0)
            blurWidth *= 2.0f;
        self->blurWidth = blurWidth;
        WriteCircleOfConfusion(self, source, true);
        const int32_t w = Width(source), h = Height(source);
        Object_Instance* d2 = Take(w >> 1, h >> 1, source);
        Object_Instance* d3 = Take(w >> 1, h >> 1, source);
        const int32_t blurPass = DepthOfFieldScatterDiscPass(self->sampleQuality);
        if (self->fullResolution != 0)
        {
            SetOffsets(material, 0.0f, blurWidth, 0.025f, blurWidth);
            Graphics_Blit_Pass(nullptr, source, destination, material, blurPass, nullptr);
        }
        else
        {
            SetOffsets(material, 0.0f, blurWidth, 0.1f, blurWidth);
            Graphics_Blit_Pass(nullptr, source, d2, material, kScatterDownsamplePass, nullptr);
            Graphics_Blit_Pass(nullptr, d2, d3, material, blurPass, nullptr);
            Material_SetTexture_Name(material, Game::Text(kScatterLowRezProperty), d3, nullptr);
            Material_SetTexture_Name(material, Game::Text(kScatterOverlapProperty), nullptr, nullptr);
            const float scale = float(w) / float(Width(d3)) * blurWidth;
            SetOffsets(material, scale, scale, scale, scale);
            Graphics_Blit_Pass(nullptr, source, destination, material, DepthOfFieldScatterCombinePass(self->sampleQuality), nullptr);
        }
        Release(d2);
        Release(d3);
    }

    void Scatter_OnRenderImage(DepthOfFieldScatterEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        // A missing shader switches the effect off but leaves it supported: this frame is copied.
        if (CameraEffectBase_CallPrepareResources(self) == 0 || !WidgetKit::Alive(self->depthOfFieldMaterial))
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        self->apertureSize = std::max(0.0f, self->apertureSize);
        self->blurWidthLimit = std::max(0.1f, self->blurWidthLimit);
        self->focusRange = std::clamp(self->focusRange, 0.0f, 2.0f);
        self->blurWidth = std::max(self->blurWidthLimit, 0.0f);
        Camera_Instance* camera = CameraOf(self);
        if (WidgetKit::Alive(self->focusTarget))
            self->focusDepth01 = Camera_WorldToViewportPoint(camera, Transform_get_position(static_cast<Transform_Instance*>(self->focusTarget), nullptr), nullptr).z /
                                 Camera_get_farClipPlane(camera, nullptr);
        else
            self->focusDepth01 = DepthOfFieldScatterEffect_FocusDepth01(self, self->focusDistance, nullptr);
        Object_Instance* material = self->depthOfFieldMaterial;
        Material_SetVector_Name(material, Game::Text(kScatterCurveProperty), Vector4{1.0f, self->focusRange, self->apertureSize / 10.0f, self->focusDepth01},
                                nullptr);
        if (self->showFocus != 0)
        {
            WriteCircleOfConfusion(self, source, true);
            Graphics_Blit_Pass(nullptr, source, destination, material, kScatterFocusPass, nullptr);
            return;
        }
        const bool bokeh = self->bokehMode == 1 && WidgetKit::Alive(self->bokehMaterial) && self->bokehPointBuffer != nullptr && self->drawArgsBuffer != nullptr;
        if (bokeh && self->fullResolution != 0)
            FullResolutionScatter(self, source, destination);
        else if (bokeh)
            HalfResolutionScatter(self, source, destination);
        else
            DiscBlur(self, source, destination);
    }

    MethodRecord s_Ctor = MakeMethod<&Scatter_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&Scatter_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    ManagedClassRecord* const s_FloatParameter[] = {&::Single_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&Scatter_OnEnable>("OnEnable"),
        MakeMethod<&Scatter_OnDisable>("OnDisable"),
        MakeMethod<&DepthOfFieldScatterEffect_CreateComputeBuffers>("CreateComputeBuffers"),
        MakeMethod<&DepthOfFieldScatterEffect_ReleaseComputeBuffers>("ReleaseComputeBuffers"),
        WithParameterClasses(MakeMethod<&DepthOfFieldScatterEffect_FocusDepth01>("FocusDepth01", 0, &::Single_Class), s_FloatParameter),
        WithParameterClasses(MakeMethod<&Scatter_OnRenderImage>("OnRenderImage"), kEffectImageParameters),
    };
}

int32_t DepthOfFieldScatterDiscPass(int32_t sampleQuality) { return sampleQuality == 1 || sampleQuality == 2 ? kScatterDiscHighPass : kScatterDiscLowPass; }
int32_t DepthOfFieldScatterCombinePass(int32_t sampleQuality) { return sampleQuality == 2 ? kScatterCombineHighPass : kScatterCombineLowPass; }

float DepthOfFieldScatterEffect_FocusDepth01(DepthOfFieldScatterEffect_Instance* self, float distance, const MethodRecord*)
{
    return DepthOfFieldFocusDepth01(CameraOf(self), distance);
}

float DepthOfFieldFocusDepth01(Camera_Instance* camera, float distance)
{
    NullCheck(camera);
    auto* transform = static_cast<Transform_Instance*>(Component_get_transform(camera, nullptr));
    const float nearPlane = Camera_get_nearClipPlane(camera, nullptr), farPlane = Camera_get_farClipPlane(camera, nullptr);
    const Vector3 position = Transform_get_position(transform, nullptr), forward = Transform_get_forward(transform, nullptr);
    const float along = distance - nearPlane;
    const Vector3 point{position.x + forward.x * along, position.y + forward.y * along, position.z + forward.z * along};
    return Camera_WorldToViewportPoint(camera, point, nullptr).z / (farPlane - nearPlane);
}

void DepthOfFieldScatterEffect_CreateComputeBuffers(DepthOfFieldScatterEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->drawArgsBuffer == nullptr)
    {
        auto* args = static_cast<ComputeBuffer_Instance*>(NewManagedObject(&ComputeBuffer_Class));
        ComputeBuffer_ctor(args, 1, 16, kComputeBufferIndirect, nullptr);
        ManagedArray* values = NewManagedArray(ArrayClassOf(&::Int32_Class), 4);
        ArrayElement<int32_t>(values, 0) = 0;
        ArrayElement<int32_t>(values, 1) = 1;
        ArrayElement<int32_t>(values, 2) = 0;
        ArrayElement<int32_t>(values, 3) = 0;
        ComputeBuffer_SetData(args, values, nullptr);
        self->drawArgsBuffer = args;
    }
    if (self->bokehPointBuffer == nullptr)
    {
        auto* points = static_cast<ComputeBuffer_Instance*>(NewManagedObject(&ComputeBuffer_Class));
        ComputeBuffer_ctor(points, kBokehPointCount, kBokehPointStride, kComputeBufferAppend, nullptr);
        self->bokehPointBuffer = points;
    }
}

void DepthOfFieldScatterEffect_ReleaseComputeBuffers(DepthOfFieldScatterEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    for (ManagedObjectHeader** buffer : {&self->drawArgsBuffer, &self->bokehPointBuffer})
    {
        if (*buffer != nullptr)
            ComputeBuffer_Release(static_cast<ComputeBuffer_Instance*>(*buffer), nullptr);
        *buffer = nullptr;
    }
}

void DefineDepthOfFieldScatterEffectClass(ManagedImage* image)
{
    typedef DepthOfFieldScatterEffect_Instance D;
    ManagedClassBuilder builder(image, DepthOfFieldScatterEffect_Class, "", "DepthOfFieldScatterEffect", &CameraEffectBase_Class, sizeof(D));
    builder.Field("showFocus", offsetof(D, showFocus), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("focusDistance", offsetof(D, focusDistance), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("focusRange", offsetof(D, focusRange), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("apertureSize", offsetof(D, apertureSize), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("focusTarget", offsetof(D, focusTarget), kTypeClass, &Transform_Class, kFieldAttrPublic)
        .Field("blurWidthLimit", offsetof(D, blurWidthLimit), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("fullResolution", offsetof(D, fullResolution), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("bokehMode", offsetof(D, bokehMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("sampleQuality", offsetof(D, sampleQuality), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("blurForeground", offsetof(D, blurForeground), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("foregroundSpread", offsetof(D, foregroundSpread), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("depthOfFieldShader", offsetof(D, depthOfFieldShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("depthOfFieldMaterial", offsetof(D, depthOfFieldMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("bokehShader", offsetof(D, bokehShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("bokehMaterial", offsetof(D, bokehMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("bokehThreshold", offsetof(D, bokehThreshold), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("bokehSpawnHeuristic", offsetof(D, bokehSpawnHeuristic), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("bokehTexture", offsetof(D, bokehTexture), kTypeClass, &Texture2D_Class, kFieldAttrPublic)
        .Field("bokehScale", offsetof(D, bokehScale), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("bokehIntensity", offsetof(D, bokehIntensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("focusDepth01", offsetof(D, focusDepth01), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("drawArgsBuffer", offsetof(D, drawArgsBuffer), kTypeClass, &ComputeBuffer_Class, kFieldAttrPrivate)
        .Field("bokehPointBuffer", offsetof(D, bokehPointBuffer), kTypeClass, &ComputeBuffer_Class, kFieldAttrPrivate)
        .Field("blurWidth", offsetof(D, blurWidth), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    DeclareCameraEffect(builder);
}
