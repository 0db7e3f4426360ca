#include "Game/Effects/SingleShaderEffectBase.h"
#include "Game/Effects/CameraEffectBase.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Shader.h"

using namespace VexelEngine;

ManagedClassRecord SingleShaderEffectBase_Class;

namespace
{
    MethodRecord s_Methods[] = {
        MakeMethod<&SingleShaderEffectBase_Start>("Start"),
        MakeMethod<&SingleShaderEffectBase_GetMaterial>("get_material", 0, &Material_Class),
        MakeMethod<&SingleShaderEffectBase_OnDisable>("OnDisable"),
    };
}

void SingleShaderEffectBase_Start(SingleShaderEffectBase_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    StaticConstructorGuard(&SystemInfo_Class);
    // No message: the component only switches itself off.
    if (VEXEL_ICALL(SystemInfo_get_supportsImageEffects)() == 0 || !WidgetKit::Alive(self->shader) ||
        Shader_get_isSupported(self->shader, nullptr) == 0)
        Behaviour_set_enabled(self, 0, nullptr);
}

Object_Instance* SingleShaderEffectBase_GetMaterial(SingleShaderEffectBase_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->effectMaterial))
        self->effectMaterial = NewEffectMaterial(self->shader, kSingleShaderHideFlags);
    return self->effectMaterial;
}

void SingleShaderEffectBase_OnDisable(SingleShaderEffectBase_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    // The field keeps the destroyed reference; the liveness test treats it as missing.
    if (WidgetKit::Alive(self->effectMaterial))
        Object_DestroyImmediate(nullptr, self->effectMaterial, nullptr);
}

void DefineSingleShaderEffectBaseClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, SingleShaderEffectBase_Class, "", "SingleShaderEffectBase", &MonoBehaviour_Class,
                                sizeof(SingleShaderEffectBase_Instance));
    builder.Field("shader", offsetof(SingleShaderEffectBase_Instance, shader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("effectMaterial", offsetof(SingleShaderEffectBase_Instance, effectMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    builder.Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&Camera_Class)});
}
