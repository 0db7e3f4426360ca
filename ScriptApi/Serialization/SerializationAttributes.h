// The attributes that steer which fields of a script class the engine serializes:
// VexelEngine.SerializeField (serialize this non-public field), VexelEngine.SerializePrivateVariables
// (serialize the class's non-public fields) and VexelEngine.Serialization.FormerlySerializedAsAttribute
// (the name a field was serialized under before).
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord SerializeField_Class;
    extern ManagedClassRecord SerializePrivateVariables_Class;
    // VexelEngine.ISerializationCallbackReceiver: OnBeforeSerialize (interface slot 0) runs before
    // the engine writes or walks an object's serialized fields, OnAfterDeserialize (slot 1) after
    // it has read them.
    extern ManagedClassRecord ISerializationCallbackReceiver_Class;

    // Both run only the attribute base constructor, which has nothing to do.
    void SerializeField_ctor(ManagedObjectHeader* self, const MethodRecord* method);
    void SerializePrivateVariables_ctor(ManagedObjectHeader* self, const MethodRecord* method);

    namespace Serialization
    {
        struct FormerlySerializedAsAttribute_Instance : ManagedObjectHeader
        {
            ManagedString* m_OldName;
        };
        static_assert(offsetof(FormerlySerializedAsAttribute_Instance, m_OldName) == 16);

        extern ManagedClassRecord FormerlySerializedAsAttribute_Class;

        void FormerlySerializedAsAttribute_ctor(FormerlySerializedAsAttribute_Instance* self, ManagedString* oldName, const MethodRecord* method);
        ManagedString* FormerlySerializedAsAttribute_get_oldName(FormerlySerializedAsAttribute_Instance* self, const MethodRecord* method);
    }
}
