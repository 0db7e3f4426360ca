#include "Game/World/Craft/CraftDefinition.h"
#include "ScriptApi/Audio/AudioClasses.h"

ManagedClassRecord CraftDefinition_Class;

namespace
{
    void CraftDefinition_ctor(CraftDefinition_Instance* self, const MethodRecord*) { NullCheck(self); }

    MethodRecord s_Ctor = MakeMethod<&CraftDefinition_ctor>(".ctor");
}

void DefineCraftDefinitionClass(ManagedImage* image)
{
    using T = CraftDefinition_Instance;
    ManagedClassBuilder(image, CraftDefinition_Class, "", "CraftDefinition", &::Object_Class, sizeof(T))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("name", offsetof(T, name), kTypeString, &::String_Class)
        .Field("specialSound", offsetof(T, specialSound), kTypeClass, &VexelEngine::AudioClip_Class)
        .Method(s_Ctor);
}
