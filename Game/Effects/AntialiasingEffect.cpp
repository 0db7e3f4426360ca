#include "Game/Effects/AntialiasingEffect.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord AntialiasingEffect_Class;

namespace
{
    void AntialiasingEffect_ctor(AntialiasingEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->mode = 1;
        self->modeFourAltPass = 0;
        self->modeFourParamA = 0.2f;
        self->modeFourParamB = 18.0f;
        self->modeOneParamA = 0.05f;
        self->modeOneParamB = 0.2f;
        self->modeOneParamC = 4.0f;
        self->modeSixAltPass = 0;
    }

    ManagedBool AntialiasingEffect_PrepareResources(AntialiasingEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
        static const int32_t kRefreshOrder[kAntialiasModeCount] = {2, 3, 0, 1, 4, 5, 6};
        for (int32_t mode : kRefreshOrder)
        {
            Object_Instance** material = AntialiasingMaterialField(self, mode);
            *material = CameraEffectBase_CreateMaterialIfSupported(self, *AntialiasingShaderField(self, mode), *material, nullptr);
        }
        // Mode 5's shader decides for the whole effect; an empty field counts as unsupported.
        if (!WidgetKit::Alive(self->shaderMode5) || Shader_get_isSupported(self->shaderMode5, nullptr) == 0)
        {
            CameraEffectBase_MarkUnsupported(self, nullptr);
            CameraEffectBase_WarnDisabled(self, nullptr);
        }
        return self->isSupported;
    }

    void AntialiasingEffect_OnRenderImage(AntialiasingEffect_Instance* self, Object_Instance* source, Object_Instance* destination,
                                          const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0)
        {
            CopyEffectSource(source, destination);
            return;
        }
        Object_Instance* material = AntialiasingEffect_CurrentModeMaterial(self, nullptr);
        if (!WidgetKit::Alive(material))
        {
            CopyEffectSource(source, destination);
            return;
        }
        NullCheck(source);
        switch (self->mode)
        {
            case 1:
                SetEffectFloat(material, kAntialiasPropertyA, self->modeOneParamA);
                SetEffectFloat(material, kAntialiasPropertyB, self->modeOneParamB);
                SetEffectFloat(material, kAntialiasPropertyC, self->modeOneParamC);
                Graphics_Blit_Material(nullptr, source, destination, material, nullptr);
                break;
            case 2:
                Texture_set_anisoLevel(source, 4, nullptr);
                Graphics_Blit_Material(nullptr, source, destination, material, nullptr);
                Texture_set_anisoLevel(source, 0, nullptr);
                break;
            case 4:
                Texture_set_anisoLevel(source, 0, nullptr);
                SetEffectFloat(material, kAntialiasPropertyA, self->modeFourParamA);
                SetEffectFloat(material, kAntialiasPropertyB, self->modeFourParamB);
                Graphics_Blit_Pass(nullptr, source, destination, material, self->modeFourAltPass != 0 ? 1 : 0, nullptr);
                break;
            case 6:
            {
                Texture_set_anisoLevel(source, 0, nullptr);
                Object_Instance* temporary = RenderTexture_GetTemporary_Depth(nullptr, RenderTexture_get_width(source, nullptr),
                                                                              RenderTexture_get_height(source, nullptr), 0, nullptr);
                Graphics_Blit_Pass(nullptr, source, temporary, material, 0, nullptr);
                Graphics_Blit_Pass(nullptr, temporary, destination, material, self->modeSixAltPass != 0 ? 2 : 1, nullptr);
                RenderTexture_ReleaseTemporary(nullptr, temporary, nullptr);
                break;
            }
            default:  // modes 0, 3 and 5: every pass
                Graphics_Blit_Material(nullptr, source, destination, material, nullptr);
                break;
        }
    }

    MethodRecord s_Ctor = MakeMethod<&AntialiasingEffect_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&AntialiasingEffect_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&AntialiasingEffect_CurrentModeMaterial>("CurrentModeMaterial", 0, &Material_Class);
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&AntialiasingEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

Object_Instance** AntialiasingShaderField(AntialiasingEffect_Instance* self, int32_t mode)
{
    NullCheck(self);
    Object_Instance** fields[kAntialiasModeCount] = {&self->shaderMode0, &self->shaderMode1, &self->shaderMode2, &self->shaderMode3,
                                                     &self->shaderMode4, &self->shaderMode5, &self->shaderMode6};
    return mode >= 0 && mode < kAntialiasModeCount ? fields[mode] : nullptr;
}

Object_Instance** AntialiasingMaterialField(AntialiasingEffect_Instance* self, int32_t mode)
{
    NullCheck(self);
    Object_Instance** fields[kAntialiasModeCount] = {&self->materialMode0, &self->materialMode1, &self->materialMode2, &self->materialMode3,
                                                     &self->materialMode4, &self->materialMode5, &self->materialMode6};
    return mode >= 0 && mode < kAntialiasModeCount ? fields[mode] : nullptr;
}

Object_Instance* AntialiasingEffect_CurrentModeMaterial(AntialiasingEffect_Instance* self, const MethodRecord*)
{
    Object_Instance** field = AntialiasingMaterialField(self, self != nullptr ? self->mode : -1);
    return field != nullptr ? *field : nullptr;
}

void DefineAntialiasingEffectClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, AntialiasingEffect_Class, "", "AntialiasingEffect", &CameraEffectBase_Class, sizeof(AntialiasingEffect_Instance));
    builder.Field("mode", offsetof(AntialiasingEffect_Instance, mode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("modeFourAltPass", offsetof(AntialiasingEffect_Instance, modeFourAltPass), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("modeFourParamA", offsetof(AntialiasingEffect_Instance, modeFourParamA), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("modeFourParamB", offsetof(AntialiasingEffect_Instance, modeFourParamB), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("modeOneParamA", offsetof(AntialiasingEffect_Instance, modeOneParamA), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("modeOneParamB", offsetof(AntialiasingEffect_Instance, modeOneParamB), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("modeOneParamC", offsetof(AntialiasingEffect_Instance, modeOneParamC), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("modeSixAltPass", offsetof(AntialiasingEffect_Instance, modeSixAltPass), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic);
    struct Pair
    {
        const char* shader;
        const char* material;
        uint32_t shaderOffset, materialOffset;
    };
    const Pair pairs[] = {
        {"shaderMode5", "materialMode5", offsetof(AntialiasingEffect_Instance, shaderMode5), offsetof(AntialiasingEffect_Instance, materialMode5)},
        {"shaderMode6", "materialMode6", offsetof(AntialiasingEffect_Instance, shaderMode6), offsetof(AntialiasingEffect_Instance, materialMode6)},
        {"shaderMode4", "materialMode4", offsetof(AntialiasingEffect_Instance, shaderMode4), offsetof(AntialiasingEffect_Instance, materialMode4)},
        {"shaderMode2", "materialMode2", offsetof(AntialiasingEffect_Instance, shaderMode2), offsetof(AntialiasingEffect_Instance, materialMode2)},
        {"shaderMode3", "materialMode3", offsetof(AntialiasingEffect_Instance, shaderMode3), offsetof(AntialiasingEffect_Instance, materialMode3)},
        {"shaderMode0", "materialMode0", offsetof(AntialiasingEffect_Instance, shaderMode0), offsetof(AntialiasingEffect_Instance, materialMode0)},
        {"shaderMode1", "materialMode1", offsetof(AntialiasingEffect_Instance, shaderMode1), offsetof(AntialiasingEffect_Instance, materialMode1)},
    };
    for (const Pair& pair : pairs)
        builder.Field(pair.shader, pair.shaderOffset, kTypeClass, &Shader_Class, kFieldAttrPublic)
            .Field(pair.material, pair.materialOffset, kTypeClass, &Material_Class, kFieldAttrPrivate);
    builder.Method(s_Ctor).Virtual(kSlotPrepareResources, s_Prepare).Method(s_Current).Method(s_Image);
    DeclareCameraEffect(builder);
}
