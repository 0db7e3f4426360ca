#include "Game/Effects/BloomOptimizedEffect.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord BloomOptimizedEffect_Class;

namespace
{
    void BloomOptimizedEffect_ctor(BloomOptimizedEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->bloomThreshold = 0.25f;
        self->bloomIntensity = 0.75f;
        self->blurSize = 1.0f;
        self->highResolution = 0;
        self->blurIterations = 1;
        self->blurVariant = 0;
    }

    ManagedBool BloomOptimizedEffect_PrepareResources(BloomOptimizedEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        self->fastBloomMaterial = CameraEffectBase_EnsureMaterial(self, self->fastBloomShader, self->fastBloomMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    // The field keeps the dead reference, so the next preparation makes a new material.
    void BloomOptimizedEffect_OnDisable(BloomOptimizedEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (WidgetKit::Alive(self->fastBloomMaterial))
            Object_DestroyImmediate(nullptr, self->fastBloomMaterial, nullptr);
    }

    Object_Instance* BilinearTemporary(int32_t width, int32_t height, int32_t format)
    {
        Object_Instance* texture = RenderTexture_GetTemporary_Format(nullptr, width, height, 0, format, nullptr);
        Texture_set_filterMode(texture, kFilterBilinear, nullptr);
        return texture;
    }

    void BloomOptimizedEffect_OnRenderImage(BloomOptimizedEffect_Instance* self, Object_Instance* source, Object_Instance* destination,
                                            const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        Object_Instance* material = self->fastBloomMaterial;
        ManagedString* parameter = Game::Text(kBloomParameterProperty);
        const float widthMod = self->highResolution != 0 ? 1.0f : 0.5f;
        const int32_t divider = self->highResolution != 0 ? 2 : 4;
        Material_SetVector_Name(material, parameter, Vector4{self->blurSize * widthMod, 0.0f, self->bloomThreshold, self->bloomIntensity}, nullptr);
        Texture_set_filterMode(source, kFilterBilinear, nullptr);
        const int32_t width = RenderTexture_get_width(source, nullptr) / divider;
        const int32_t height = RenderTexture_get_height(source, nullptr) / divider;
        const int32_t format = RenderTexture_get_format(source, nullptr);
        Object_Instance* r = BilinearTemporary(width, height, format);
        Graphics_Blit_Pass(nullptr, source, r, material, kBloomDownsamplePass, nullptr);
        const int32_t offset = self->blurVariant == 0 ? 0 : kBloomVariantOffset;
        for (int32_t i = 0; i < self->blurIterations; ++i)
        {
            Material_SetVector_Name(material, parameter,
                                    Vector4{self->blurSize * widthMod + float(i), 0.0f, self->bloomThreshold, self->bloomIntensity}, nullptr);
            Object_Instance* s = BilinearTemporary(width, height, format);
            Graphics_Blit_Pass(nullptr, r, s, material, kBloomVerticalPass + offset, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, r, nullptr);
            r = BilinearTemporary(width, height, format);
            Graphics_Blit_Pass(nullptr, s, r, material, kBloomHorizontalPass + offset, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, s, nullptr);
        }
        Material_SetTexture_Name(material, Game::Text(kBloomTextureProperty), r, nullptr);
        Graphics_Blit_Pass(nullptr, source, destination, material, kBloomCompositePass, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, r, nullptr);
    }

    MethodRecord s_Ctor = MakeMethod<&BloomOptimizedEffect_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&BloomOptimizedEffect_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Disable = MakeMethod<&BloomOptimizedEffect_OnDisable>("OnDisable");
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&BloomOptimizedEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

void DefineBloomOptimizedEffectClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, BloomOptimizedEffect_Class, "", "BloomOptimizedEffect", &CameraEffectBase_Class,
                                sizeof(BloomOptimizedEffect_Instance));
    builder.Field("bloomThreshold", offsetof(BloomOptimizedEffect_Instance, bloomThreshold), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("bloomIntensity", offsetof(BloomOptimizedEffect_Instance, bloomIntensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurSize", offsetof(BloomOptimizedEffect_Instance, blurSize), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("highResolution", offsetof(BloomOptimizedEffect_Instance, highResolution), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("blurIterations", offsetof(BloomOptimizedEffect_Instance, blurIterations), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("blurVariant", offsetof(BloomOptimizedEffect_Instance, blurVariant), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("fastBloomShader", offsetof(BloomOptimizedEffect_Instance, fastBloomShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("fastBloomMaterial", offsetof(BloomOptimizedEffect_Instance, fastBloomMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare)
        .Method(s_Disable)
        .Method(s_Image);
    DeclareCameraEffect(builder);
}
