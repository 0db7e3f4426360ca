#include "Game/Effects/FisheyeEffect.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"

using namespace VexelEngine;

ManagedClassRecord FisheyeEffect_Class;

namespace
{
    void FisheyeEffect_ctor(FisheyeEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->strengthX = 0.05f;
        self->strengthY = 0.05f;
    }

    ManagedBool FisheyeEffect_PrepareResources(FisheyeEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        self->fisheyeMaterial = CameraEffectBase_EnsureMaterial(self, self->fisheyeShader, self->fisheyeMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void FisheyeEffect_OnRenderImage(FisheyeEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        Material_SetVector_Name(self->fisheyeMaterial, Game::Text(kFisheyeIntensityProperty),
                                FisheyeIntensity(self->strengthX, self->strengthY, RenderTexture_get_width(source, nullptr),
                                                 RenderTexture_get_height(source, nullptr)),
                                nullptr);
        Graphics_Blit_Material(nullptr, source, destination, self->fisheyeMaterial, nullptr);
    }

    MethodRecord s_Ctor = MakeMethod<&FisheyeEffect_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&FisheyeEffect_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&FisheyeEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

Vector4 FisheyeIntensity(float strengthX, float strengthY, int32_t width, int32_t height)
{
    const float aspect = float(width) / float(height);
    const float x = strengthX * aspect * 0.15625f, y = strengthY * 0.15625f;
    return Vector4{x, y, x, y};
}

void DefineFisheyeEffectClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, FisheyeEffect_Class, "", "FisheyeEffect", &CameraEffectBase_Class, sizeof(FisheyeEffect_Instance));
    builder.Field("strengthX", offsetof(FisheyeEffect_Instance, strengthX), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("strengthY", offsetof(FisheyeEffect_Instance, strengthY), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("fisheyeShader", offsetof(FisheyeEffect_Instance, fisheyeShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("fisheyeMaterial", offsetof(FisheyeEffect_Instance, fisheyeMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare)
        .Method(s_Image);
    DeclareCameraEffect(builder);
}
