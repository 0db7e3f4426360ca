#include "Game/Effects/TiltShiftEffect.h"
#include <algorithm>
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord TiltShiftEffect_Class;

namespace
{
    void TiltShift_ctor(TiltShiftEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->mode = 0;
        self->quality = 1;
        self->blurZone = 1.0f;
        self->blurLimit = 5.0f;
        self->sizeShift = 0;
    }

    ManagedBool TiltShift_PrepareResources(TiltShiftEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 1, nullptr);
        self->lensMaterial = CameraEffectBase_EnsureMaterial(self, self->lensShader, self->lensMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void TiltShift_OnRenderImage(TiltShiftEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        Object_Instance* material = self->lensMaterial;
        Material_SetFloat_Name(material, Game::Text(kTiltBlurSizeProperty), std::max(self->blurLimit, 0.0f), nullptr);
        Material_SetFloat_Name(material, Game::Text(kTiltBlurAreaProperty), self->blurZone, nullptr);
        Texture_set_filterMode(source, kFilterBilinear, nullptr);
        Object_Instance* target = destination;
        if (self->sizeShift >= 1)
        {
            target = RenderTexture_GetTemporary_Format(nullptr, RenderTexture_get_width(source, nullptr) >> self->sizeShift,
                                                       RenderTexture_get_height(source, nullptr) >> self->sizeShift, 0,
                                                       RenderTexture_get_format(source, nullptr), nullptr);
            Texture_set_filterMode(target, kFilterBilinear, nullptr);
        }
        Graphics_Blit_Pass(nullptr, source, target, material, TiltShiftBlurPass(self->mode, self->quality), nullptr);
        if (self->sizeShift >= 1)
        {
            Material_SetTexture_Name(material, Game::Text(kTiltBlurredProperty), target, nullptr);
            Graphics_Blit_Pass(nullptr, source, destination, material, kTiltCompositePass, nullptr);
        }
        if (target != destination)
            RenderTexture_ReleaseTemporary(nullptr, target, nullptr);
    }

    MethodRecord s_Ctor = MakeMethod<&TiltShift_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&TiltShift_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&TiltShift_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

int32_t TiltShiftBlurPass(int32_t mode, int32_t quality) { return quality * 2 + (mode != 0 ? 1 : 0); }

void DefineTiltShiftEffectClass(ManagedImage* image)
{
    typedef TiltShiftEffect_Instance T;
    ManagedClassBuilder builder(image, TiltShiftEffect_Class, "", "TiltShiftEffect", &CameraEffectBase_Class, sizeof(T));
    builder.Field("mode", offsetof(T, mode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("quality", offsetof(T, quality), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("blurZone", offsetof(T, blurZone), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurLimit", offsetof(T, blurLimit), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("sizeShift", offsetof(T, sizeShift), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("lensShader", offsetof(T, lensShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("lensMaterial", offsetof(T, lensMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare)
        .Method(s_Image);
    // Not in the editor: only the camera requirement.
    builder.Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&Camera_Class)});
}
