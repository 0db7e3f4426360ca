#include "Game/Effects/BlurEffects.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord BlurEffect_Class;
ManagedClassRecord BlurOptimizedEffect_Class;

namespace
{
    void BlurEffect_ctor(BlurEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->blurIterations = 3;
        self->blurSpread = 0.6f;
    }

    void BlurEffect_Start(BlurEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        StaticConstructorGuard(&SystemInfo_Class);
        if (VEXEL_ICALL(SystemInfo_get_supportsImageEffects)() == 0 || !WidgetKit::Alive(self->blurShader) ||
            Shader_get_isSupported(Material_get_shader(BlurEffect_GetMaterial(self, nullptr), nullptr), nullptr) == 0)
            Behaviour_set_enabled(self, 0, nullptr);
    }

    // Every instance loses the shared material; the next frame of any of them makes it again.
    void BlurEffect_OnDisable(BlurEffect_Instance*, const MethodRecord*)
    {
        BlurEffect_Statics* statics = BlurEffectStatics();
        if (WidgetKit::Alive(statics->sharedMaterial))
            Object_DestroyImmediate(nullptr, statics->sharedMaterial, nullptr);
    }

    void MultiTap(BlurEffect_Instance* self, Object_Instance* from, Object_Instance* to, float off)
    {
        ManagedArray* offsets = NewManagedArray(ArrayClassOf(&Vector2_Class), 4);
        ArrayElement<Vector2>(offsets, 0) = Vector2{-off, -off};
        ArrayElement<Vector2>(offsets, 1) = Vector2{-off, off};
        ArrayElement<Vector2>(offsets, 2) = Vector2{off, off};
        ArrayElement<Vector2>(offsets, 3) = Vector2{off, -off};
        Graphics_BlitMultiTap(nullptr, from, to, BlurEffect_GetMaterial(self, nullptr), offsets, nullptr);
    }

    void BlurEffect_DownSample4x(BlurEffect_Instance* self, Object_Instance* from, Object_Instance* to, const MethodRecord*)
    {
        MultiTap(self, from, to, 1.0f);
    }

    void BlurEffect_FourTapCone(BlurEffect_Instance* self, Object_Instance* from, Object_Instance* to, int32_t iteration, const MethodRecord*)
    {
        NullCheck(self);
        MultiTap(self, from, to, BlurConeOffset(iteration, self->blurSpread));
    }

    void BlurEffect_OnRenderImage(BlurEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        NullCheck(self);
        NullCheck(source);
        const int32_t width = RenderTexture_get_width(source, nullptr) / 4, height = RenderTexture_get_height(source, nullptr) / 4;
        Object_Instance* a = RenderTexture_GetTemporary_Depth(nullptr, width, height, 0, nullptr);
        BlurEffect_DownSample4x(self, source, a, nullptr);
        for (int32_t i = 0; i < self->blurIterations; ++i)
        {
            Object_Instance* b = RenderTexture_GetTemporary_Depth(nullptr, width, height, 0, nullptr);
            BlurEffect_FourTapCone(self, a, b, i, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, a, nullptr);
            a = b;
        }
        Graphics_Blit(nullptr, a, destination, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, a, nullptr);
    }

    void BlurOptimizedEffect_ctor(BlurOptimizedEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->downsample = 1;
        self->blurSize = 3.0f;
        self->blurIterations = 2;
        self->blurVariant = 0;
    }

    ManagedBool BlurOptimizedEffect_PrepareResources(BlurOptimizedEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        self->blurMaterial = CameraEffectBase_EnsureMaterial(self, self->blurShader, self->blurMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void BlurOptimizedEffect_OnDisable(BlurOptimizedEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (WidgetKit::Alive(self->blurMaterial))
            Object_DestroyImmediate(nullptr, self->blurMaterial, nullptr);
    }

    Object_Instance* BilinearTemporary(int32_t width, int32_t height, int32_t format)
    {
        Object_Instance* texture = RenderTexture_GetTemporary_Format(nullptr, width, height, 0, format, nullptr);
        Texture_set_filterMode(texture, kFilterBilinear, nullptr);
        return texture;
    }

    void BlurOptimizedEffect_OnRenderImage(BlurOptimizedEffect_Instance* self, Object_Instance* source, Object_Instance* destination,
                                           const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        Object_Instance* material = self->blurMaterial;
        ManagedString* parameter = Game::Text(kBlurParameterProperty);
        // The shift count is taken modulo 32, as the managed shift does.
        const int32_t shift = self->downsample & 31;
        const float widthMod = 1.0f / float(1u << shift);
        Material_SetVector_Name(material, parameter, Vector4{self->blurSize * widthMod, -self->blurSize * widthMod, 0.0f, 0.0f}, nullptr);
        Texture_set_filterMode(source, kFilterBilinear, nullptr);
        const int32_t width = RenderTexture_get_width(source, nullptr) >> shift, height = RenderTexture_get_height(source, nullptr) >> shift;
        const int32_t format = RenderTexture_get_format(source, nullptr);
        Object_Instance* a = BilinearTemporary(width, height, format);
        Graphics_Blit_Pass(nullptr, source, a, material, kBlurDownsamplePass, nullptr);
        const int32_t offset = self->blurVariant == 0 ? 0 : kBlurVariantOffset;
        for (int32_t i = 0; i < self->blurIterations; ++i)
        {
            const float iteration = float(i);
            Material_SetVector_Name(material, parameter,
                                    Vector4{self->blurSize * widthMod + iteration, -self->blurSize * widthMod - iteration, 0.0f, 0.0f}, nullptr);
            Object_Instance* b = BilinearTemporary(width, height, format);
            Graphics_Blit_Pass(nullptr, a, b, material, kBlurVerticalPass + offset, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, a, nullptr);
            a = BilinearTemporary(width, height, format);
            Graphics_Blit_Pass(nullptr, b, a, material, kBlurHorizontalPass + offset, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, b, nullptr);
        }
        Graphics_Blit(nullptr, a, destination, nullptr);
        RenderTexture_ReleaseTemporary(nullptr, a, nullptr);
    }

    ManagedClassRecord* const s_TwoTextures[] = {&RenderTexture_Class, &RenderTexture_Class};
    ManagedClassRecord* const s_ConeParameters[] = {&RenderTexture_Class, &RenderTexture_Class, &::Int32_Class};

    MethodRecord s_BlurMethods[] = {
        MakeMethod<&BlurEffect_ctor>(".ctor"),
        MakeMethod<&BlurEffect_GetMaterial>("get_material", 0, &Material_Class),
        MakeMethod<&BlurEffect_Start>("Start"),
        MakeMethod<&BlurEffect_OnDisable>("OnDisable"),
        WithParameterClasses(MakeMethod<&BlurEffect_DownSample4x>("DownSample4x"), s_TwoTextures),
        WithParameterClasses(MakeMethod<&BlurEffect_FourTapCone>("FourTapCone"), s_ConeParameters),
        WithParameterClasses(MakeMethod<&BlurEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters),
    };
    MethodRecord s_OptimizedCtor = MakeMethod<&BlurOptimizedEffect_ctor>(".ctor");
    MethodRecord s_OptimizedPrepare = MakeMethod<&BlurOptimizedEffect_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_OptimizedDisable = MakeMethod<&BlurOptimizedEffect_OnDisable>("OnDisable");
    MethodRecord s_OptimizedImage = WithParameterClasses(MakeMethod<&BlurOptimizedEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

BlurEffect_Statics* BlurEffectStatics() { return WidgetKit::StaticsOf<BlurEffect_Statics>(BlurEffect_Class); }

Object_Instance* BlurEffect_GetMaterial(BlurEffect_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    BlurEffect_Statics* statics = BlurEffectStatics();
    if (!WidgetKit::Alive(statics->sharedMaterial))
        statics->sharedMaterial = NewEffectMaterial(self->blurShader, kEffectHideFlags);
    return statics->sharedMaterial;
}

float BlurConeOffset(int32_t iteration, float spread) { return float(iteration) * spread + 0.5f; }

void DefineBlurEffectClasses(ManagedImage* image)
{
    ManagedClassBuilder blur(image, BlurEffect_Class, "", "BlurEffect", &MonoBehaviour_Class, sizeof(BlurEffect_Instance));
    blur.Field("blurIterations", offsetof(BlurEffect_Instance, blurIterations), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("blurSpread", offsetof(BlurEffect_Instance, blurSpread), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurShader", offsetof(BlurEffect_Instance, blurShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .StaticField("sharedMaterial", offsetof(BlurEffect_Statics, sharedMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(BlurEffect_Statics));
    for (MethodRecord& method : s_BlurMethods)
        blur.Method(method);
    blur.Attribute(&EditModeExecutionAttribute_Class);

    ManagedClassBuilder optimized(image, BlurOptimizedEffect_Class, "", "BlurOptimizedEffect", &CameraEffectBase_Class,
                                  sizeof(BlurOptimizedEffect_Instance));
    optimized.Field("downsample", offsetof(BlurOptimizedEffect_Instance, downsample), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("blurSize", offsetof(BlurOptimizedEffect_Instance, blurSize), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurIterations", offsetof(BlurOptimizedEffect_Instance, blurIterations), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("blurVariant", offsetof(BlurOptimizedEffect_Instance, blurVariant), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("blurShader", offsetof(BlurOptimizedEffect_Instance, blurShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("blurMaterial", offsetof(BlurOptimizedEffect_Instance, blurMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_OptimizedCtor)
        .Virtual(kSlotPrepareResources, s_OptimizedPrepare)
        .Method(s_OptimizedDisable)
        .Method(s_OptimizedImage);
    DeclareCameraEffect(optimized);
}
