#include "Game/Effects/EdgeEffects.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Records/RecordAttributes.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"

using namespace VexelEngine;

ManagedClassRecord CreaseShadingEffect_Class;
ManagedClassRecord EdgeDetectionEffect_Class;

namespace
{
    Object_Instance* Temporary(int32_t width, int32_t height) { return RenderTexture_GetTemporary_Depth(nullptr, width, height, 0, nullptr); }

    // ---- crease shading ----

    void Crease_ctor(CreaseShadingEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->creaseIntensity = 0.5f;
        self->softness = 1;
        self->spread = 1.0f;
    }

    ManagedBool Crease_PrepareResources(CreaseShadingEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 1, nullptr);
        self->blurMaterial = CameraEffectBase_EnsureMaterial(self, self->blurShader, self->blurMaterial, nullptr);
        self->depthFetchMaterial = CameraEffectBase_EnsureMaterial(self, self->depthFetchShader, self->depthFetchMaterial, nullptr);
        self->creaseApplyMaterial = CameraEffectBase_EnsureMaterial(self, self->creaseApplyShader, self->creaseApplyMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void Crease_OnRenderImage(CreaseShadingEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        // An empty shader field switches the effect off without failing the check: this frame is
        // still delivered, unchanged.
        if (CameraEffectBase_CallPrepareResources(self) == 0 || !WidgetKit::Alive(self->blurMaterial) || !WidgetKit::Alive(self->depthFetchMaterial) ||
            !WidgetKit::Alive(self->creaseApplyMaterial))
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        const int32_t width = RenderTexture_get_width(source, nullptr), height = RenderTexture_get_height(source, nullptr);
        const float aspect = float(width) / float(height);
        const float step = self->spread / 512.0f;
        Object_Instance* high = Temporary(width, height);
        Object_Instance* low = Temporary(width / 2, height / 2);
        Graphics_Blit_Material(nullptr, source, high, self->depthFetchMaterial, nullptr);
        Graphics_Blit(nullptr, high, low, nullptr);
        ManagedString* offsets = Game::Text(kCreaseOffsetsProperty);
        for (int32_t i = 0; i < self->softness; ++i)
        {
            Object_Instance* blurred = Temporary(width / 2, height / 2);
            Material_SetVector_Name(self->blurMaterial, offsets, Vector4{0.0f, step, 0.0f, 0.0f}, nullptr);
            Graphics_Blit_Material(nullptr, low, blurred, self->blurMaterial, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, low, nullptr);
            low = Temporary(width / 2, height / 2);
            Material_SetVector_Name(self->blurMaterial, offsets, Vector4{step / aspect, 0.0f, 0.0f, 0.0f}, nullptr);
            Graphics_Blit_Material(nullptr, blurred, low, self->blurMaterial, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, blurred, nullptr);
        }
        Object_Instance* apply = self->creaseApplyMaterial;
        Material_SetTexture_Name(apply, Game::Text(kCreaseHighDepthProperty), high, nullptr);
        Material_SetTexture_Name(apply, Game::Text(kCreaseLowDepthProperty), low, nullptr);
        Material_SetFloat_Name(apply, Game::Text(kCreaseIntensityProperty), self->creaseIntensity, nullptr);
        Graphics_Blit_Material(nullptr, source, destination, apply, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, high, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, low, nullptr);
    }

    // ---- edge detection ----

    void RequestDepthFlags(EdgeDetectionEffect_Instance* self)
    {
        const int32_t bit = EdgeModeDepthBit(self->edgeMode);
        if (bit == 0)
            return;
        auto* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        NullCheck(camera);
        Camera_set_depthTextureMode(camera, Camera_get_depthTextureMode(camera, nullptr) | bit, nullptr);
    }

    void Edge_ctor(EdgeDetectionEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->edgeMode = 3;
        self->depthSensitivity = 1.0f;
        self->normalSensitivity = 1.0f;
        self->luminanceThreshold = 0.2f;
        self->edgeExponent = 1.0f;
        self->sampleDistance = 1.0f;
        self->edgesOnly = 0.0f;
        self->edgesOnlyColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
        self->lastEdgeMode = 3;
    }

    ManagedBool Edge_PrepareResources(EdgeDetectionEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 1, nullptr);
        self->edgeMaterial = CameraEffectBase_EnsureMaterial(self, self->edgeShader, self->edgeMaterial, nullptr);
        if (self->edgeMode != self->lastEdgeMode)
            RequestDepthFlags(self);
        self->lastEdgeMode = self->edgeMode;
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void Edge_Start(EdgeDetectionEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->lastEdgeMode = self->edgeMode;
    }

    void Edge_OnEnable(EdgeDetectionEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        RequestDepthFlags(self);
    }

    void Edge_OnRenderImage(EdgeDetectionEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        // A mode outside the five filters has no pass: the frame is delivered unchanged rather than
        // lost to a refused blit (or drawn with every pass for -1).
        if (CameraEffectBase_CallPrepareResources(self) == 0 || !WidgetKit::Alive(self->edgeMaterial) || self->edgeMode < 0 || self->edgeMode > 4)
        {
            CopyEffectSource(source, destination);
            return;
        }
        Object_Instance* material = self->edgeMaterial;
        Material_SetVector_Name(material, Game::Text(kEdgeSensitivityProperty),
                                Vector4{self->depthSensitivity, self->normalSensitivity, 1.0f, self->normalSensitivity}, nullptr);
        Material_SetFloat_Name(material, Game::Text(kEdgeBackgroundFadeProperty), self->edgesOnly, nullptr);
        Material_SetFloat_Name(material, Game::Text(kEdgeSampleDistanceProperty), self->sampleDistance, nullptr);
        const Color c = self->edgesOnlyColor;
        Material_SetVector_Name(material, Game::Text(kEdgeBackgroundColorProperty), Vector4{c.r, c.g, c.b, c.a}, nullptr);
        Material_SetFloat_Name(material, Game::Text(kEdgeExponentProperty), self->edgeExponent, nullptr);
        Material_SetFloat_Name(material, Game::Text(kEdgeThresholdProperty), self->luminanceThreshold, nullptr);
        Graphics_Blit_Pass(nullptr, source, destination, material, self->edgeMode, nullptr);
    }

    MethodRecord s_CreaseCtor = MakeMethod<&Crease_ctor>(".ctor");
    MethodRecord s_CreasePrepare = MakeMethod<&Crease_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_CreaseImage = WithParameterClasses(MakeMethod<&Crease_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
    MethodRecord s_EdgeCtor = MakeMethod<&Edge_ctor>(".ctor");
    MethodRecord s_EdgePrepare = MakeMethod<&Edge_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_EdgeStart = MakeMethod<&Edge_Start>("Start");
    MethodRecord s_EdgeEnable = MakeMethod<&Edge_OnEnable>("OnEnable");
    MethodRecord s_EdgeImage = WithParameterClasses(MakeMethod<&Edge_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

int32_t EdgeModeDepthBit(int32_t edgeMode)
{
    if (edgeMode == 0 || edgeMode == 1)
        return kDepthTextureModeDepthNormals;
    if (edgeMode == 2 || edgeMode == 3)
        return kDepthTextureModeDepth;
    return 0;
}

void DefineEdgeEffectClasses(ManagedImage* image)
{
    typedef CreaseShadingEffect_Instance C;
    ManagedClassBuilder crease(image, CreaseShadingEffect_Class, "", "CreaseShadingEffect", &CameraEffectBase_Class, sizeof(C));
    crease.Field("creaseIntensity", offsetof(C, creaseIntensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("softness", offsetof(C, softness), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("spread", offsetof(C, spread), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurShader", offsetof(C, blurShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("blurMaterial", offsetof(C, blurMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("depthFetchShader", offsetof(C, depthFetchShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("depthFetchMaterial", offsetof(C, depthFetchMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("creaseApplyShader", offsetof(C, creaseApplyShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("creaseApplyMaterial", offsetof(C, creaseApplyMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_CreaseCtor)
        .Virtual(kSlotPrepareResources, s_CreasePrepare)
        .Method(s_CreaseImage);
    DeclareCameraEffect(crease);

    typedef EdgeDetectionEffect_Instance E;
    ManagedClassBuilder edge(image, EdgeDetectionEffect_Class, "", "EdgeDetectionEffect", &CameraEffectBase_Class, sizeof(E));
    edge.Field("edgeMode", offsetof(E, edgeMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("depthSensitivity", offsetof(E, depthSensitivity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("normalSensitivity", offsetof(E, normalSensitivity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("luminanceThreshold", offsetof(E, luminanceThreshold), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("edgeExponent", offsetof(E, edgeExponent), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("sampleDistance", offsetof(E, sampleDistance), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("edgesOnly", offsetof(E, edgesOnly), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("edgesOnlyColor", offsetof(E, edgesOnlyColor), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("edgeShader", offsetof(E, edgeShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("edgeMaterial", offsetof(E, edgeMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("lastEdgeMode", offsetof(E, lastEdgeMode), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_EdgeCtor)
        .Virtual(kSlotPrepareResources, s_EdgePrepare)
        .Method(s_EdgeStart)
        .Method(s_EdgeEnable)
        .Method(s_EdgeImage)
        .MethodAttribute(&ImageEffectOpaque_Class);
    DeclareCameraEffect(edge);
}
