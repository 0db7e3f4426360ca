#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

namespace VexelEngine
{
    ManagedClassRecord SerializeField_Class;
    ManagedClassRecord SerializePrivateVariables_Class;
    ManagedClassRecord ISerializationCallbackReceiver_Class;

    void SerializeField_ctor(ManagedObjectHeader* self, const MethodRecord*)
    {
        NullCheck(self);
    }

    void SerializePrivateVariables_ctor(ManagedObjectHeader* self, const MethodRecord*)
    {
        NullCheck(self);
    }

    namespace Serialization
    {
        ManagedClassRecord FormerlySerializedAsAttribute_Class;

        void FormerlySerializedAsAttribute_ctor(FormerlySerializedAsAttribute_Instance* self, ManagedString* oldName, const MethodRecord*)
        {
            NullCheck(self);
            self->m_OldName = oldName;
        }

        ManagedString* FormerlySerializedAsAttribute_get_oldName(FormerlySerializedAsAttribute_Instance* self, const MethodRecord*)
        {
            NullCheck(self);
            return self->m_OldName;
        }
    }

    namespace
    {
        MethodRecord s_SerializeField_ctor = MakeMethod<&SerializeField_ctor>(".ctor");
        MethodRecord s_SerializePrivateVariables_ctor = MakeMethod<&SerializePrivateVariables_ctor>(".ctor");
        MethodRecord s_FormerlySerializedAsAttribute_ctor = MakeMethod<&Serialization::FormerlySerializedAsAttribute_ctor>(".ctor");
        MethodRecord s_FormerlySerializedAsAttribute_get_oldName =
            MakeMethod<&Serialization::FormerlySerializedAsAttribute_get_oldName>("get_oldName", 0, &String_Class);
        ManagedClassRecord* const s_OneString[] = {&String_Class};
        MethodRecord s_OnBeforeSerialize = MakeMethodWithoutCode("OnBeforeSerialize", kMethodVirtual | kMethodAbstract, 0);
        MethodRecord s_OnAfterDeserialize = MakeMethodWithoutCode("OnAfterDeserialize", kMethodVirtual | kMethodAbstract, 0);
    }
}

void DefineSerializationAttributeClasses(ManagedImage* image)
{
    using namespace VexelEngine;
    ManagedClassBuilder(image, SerializeField_Class, "VexelEngine", "SerializeField", &Attribute_Class, sizeof(ManagedObjectHeader))
        .Method(s_SerializeField_ctor);
    ManagedClassBuilder(image, SerializePrivateVariables_Class, "VexelEngine", "SerializePrivateVariables", &Attribute_Class, sizeof(ManagedObjectHeader))
        .Method(s_SerializePrivateVariables_ctor);
    ManagedClassBuilder(image, ISerializationCallbackReceiver_Class, "VexelEngine", "ISerializationCallbackReceiver", nullptr, 0)
        .Interface()
        .Method(s_OnBeforeSerialize)
        .Method(s_OnAfterDeserialize);
    s_FormerlySerializedAsAttribute_ctor.parameterClasses = s_OneString;
    ManagedClassBuilder(image, Serialization::FormerlySerializedAsAttribute_Class, "VexelEngine.Serialization", "FormerlySerializedAsAttribute",
                        &Attribute_Class, sizeof(Serialization::FormerlySerializedAsAttribute_Instance))
        .Field("m_OldName", offsetof(Serialization::FormerlySerializedAsAttribute_Instance, m_OldName), kTypeString, &String_Class, kFieldAttrPrivate)
        .Method(s_FormerlySerializedAsAttribute_ctor)
        .Method(s_FormerlySerializedAsAttribute_get_oldName);
}
