#include "ScriptApi/Events/ScriptEvents.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

namespace VexelEngine::Events
{
    ManagedClassRecord ScriptEventCall_Class;
    ManagedClassRecord ScriptEventCallList_Class;
    ManagedClassRecord ScriptEventPersistentCallGroup_Class;
    ManagedClassRecord ScriptEventPersistentCall_Class;
    ManagedClassRecord ScriptEventArgumentCache_Class;
    ManagedClassRecord ScriptEventBase_Class;
    ManagedClassRecord ScriptEvent_Class;
    ManagedClassRecord ScriptEventOfArity_Class[4];

    namespace
    {
        std::atomic<uint8_t> s_ToStringMetadata{0};
        std::atomic<uint8_t> s_TidyMetadata{0};

        ManagedList* NewList(ManagedClassRecord* element)
        {
            // List<T>'s constructor leaves the items unallocated: the default capacity.
            return reinterpret_cast<ManagedList*>(NewManagedObject(MakeGenericClass(&List_Class, &element, 1)));
        }

        ManagedString* TypeFullName(ManagedObjectHeader* self)
        {
            char* name = ClassGetFullName(self->klass);
            ManagedString* text = StringFromUtf8(name);
            FreeNative(name);
            return text;
        }

    }

    void ScriptEventBase_ctor(ScriptEventBase_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->m_CallsDirty = 1;
        // System.Object's constructor does nothing.
        auto* callList = reinterpret_cast<ScriptEventCallList_Instance*>(NewManagedObject(&ScriptEventCallList_Class));
        ScriptEventCallList_ctor(callList, nullptr);
        self->m_CallList = callList;
        auto* group = reinterpret_cast<ScriptEventPersistentCallGroup_Instance*>(NewManagedObject(&ScriptEventPersistentCallGroup_Class));
        ScriptEventPersistentCallGroup_ctor(group, nullptr);
        self->m_PersistentCallGroup = group;
        self->m_EventTypeName = TypeFullName(self);
    }

    void ScriptEventBase_OnBeforeSerialize(ScriptEventBase_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
    }

    void ScriptEventBase_OnAfterDeserialize(ScriptEventBase_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        ScriptEventBase_DirtyPersistentCalls(self, nullptr);
        self->m_EventTypeName = TypeFullName(self);
    }

    void ScriptEventBase_DirtyPersistentCalls(ScriptEventBase_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        ScriptEventCallList_ClearPersistent(self->m_CallList, nullptr);
        self->m_CallsDirty = 1;
    }

    ManagedString* ScriptEventBase_ToString(ScriptEventBase_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_ToStringMetadata, kUsage_ScriptEventBaseToString);
        ManagedString* name = StringFromUtf8(self->klass->name);
        return String_Concat3(nullptr, BaseCall<ManagedString*>(&Object_Class, kSlotToString, self), MetadataSlotValue<ManagedString>(kSlot_ScriptEventToStringSeparator), name, nullptr);
    }

    namespace
    {
        void MakeInvokeArguments(ScriptEvent_Instance* self, int32_t count)
        {
            NullCheck(self);
            self->m_InvokeArguments = NewManagedArray(ArrayClassOf(&Object_Class), count);
            ScriptEventBase_ctor(self, nullptr);
        }
    }

    void ScriptEvent_ctor(ScriptEvent_Instance* self, const MethodRecord*)
    {
        MakeInvokeArguments(self, 0);
    }

    template<int Arity>
    void ScriptEventOfArity_ctor(ScriptEvent_Instance* self, const MethodRecord*)
    {
        MakeInvokeArguments(self, Arity);
    }
    template void ScriptEventOfArity_ctor<1>(ScriptEvent_Instance*, const MethodRecord*);
    template void ScriptEventOfArity_ctor<2>(ScriptEvent_Instance*, const MethodRecord*);
    template void ScriptEventOfArity_ctor<3>(ScriptEvent_Instance*, const MethodRecord*);
    template void ScriptEventOfArity_ctor<4>(ScriptEvent_Instance*, const MethodRecord*);

    void ScriptEventCallList_ctor(ScriptEventCallList_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->m_PersistentCallList = NewList(&ScriptEventCall_Class);
        self->m_RuntimeCallList = NewList(&ScriptEventCall_Class);
        self->m_ExecutingCallList = NewList(&ScriptEventCall_Class);
        self->m_NeedsUpdate = 1;
    }

    void ScriptEventCallList_ClearPersistent(ScriptEventCallList_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        NullCheck(self->m_PersistentCallList);
        List_Clear<ManagedObjectHeader*>(self->m_PersistentCallList);
        self->m_NeedsUpdate = 1;
    }

    void ScriptEventPersistentCallGroup_ctor(ScriptEventPersistentCallGroup_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->m_Calls = NewList(&ScriptEventPersistentCall_Class);
    }

    void ScriptEventPersistentCall_ctor(ScriptEventPersistentCall_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        auto* cache = reinterpret_cast<ScriptEventArgumentCache_Instance*>(NewManagedObject(&ScriptEventArgumentCache_Class));
        ScriptEventArgumentCache_ctor(cache, nullptr);
        self->m_ArgumentCache = cache;
        self->m_CallState = kScriptEventCallStateDefault;
    }

    void ScriptEventArgumentCache_ctor(ScriptEventArgumentCache_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
    }

    void ScriptEventArgumentCache_OnBeforeSerialize(ScriptEventArgumentCache_Instance* self, const MethodRecord*)
    {
        ScriptEventArgumentCache_TidyAssemblyTypeName(self, nullptr);
    }

    void ScriptEventArgumentCache_OnAfterDeserialize(ScriptEventArgumentCache_Instance* self, const MethodRecord*)
    {
        ScriptEventArgumentCache_TidyAssemblyTypeName(self, nullptr);
    }

    void ScriptEventArgumentCache_TidyAssemblyTypeName(ScriptEventArgumentCache_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        ManagedString* name = self->m_ObjectArgumentTypeName;
        if (String_IsNullOrEmpty(nullptr, name, nullptr) != 0)
            return;
        MethodMetadataGuard(s_TidyMetadata, kUsage_ScriptEventTidyAssemblyTypeName);
        const ScriptApiMetadataSlot markers[] = {kSlot_ScriptEventVersionMarker, kSlot_ScriptEventCultureMarker, kSlot_ScriptEventPublicKeyTokenMarker};
        int32_t cut = 0x7fffffff;
        for (ScriptApiMetadataSlot marker : markers)
        {
            const int32_t index = String_IndexOf_String(name, MetadataSlotValue<ManagedString>(marker), nullptr);
            if (index != -1 && index < cut)
                cut = index;
        }
        if (cut != 0x7fffffff)
            self->m_ObjectArgumentTypeName = String_Substring(name, 0, cut, nullptr);
    }

    namespace
    {
        MethodRecord s_BaseCtor = MakeMethod<&ScriptEventBase_ctor>(".ctor");
        MethodRecord s_BaseOnBefore = MakeMethod<&ScriptEventBase_OnBeforeSerialize>("OnBeforeSerialize");
        MethodRecord s_BaseOnAfter = MakeMethod<&ScriptEventBase_OnAfterDeserialize>("OnAfterDeserialize");
        MethodRecord s_BaseDirty = MakeMethod<&ScriptEventBase_DirtyPersistentCalls>("DirtyPersistentCalls");
        MethodRecord s_BaseToString = MakeMethod<&ScriptEventBase_ToString>("ToString", 0, &String_Class);
        MethodRecord s_EventCtor = MakeMethod<&ScriptEvent_ctor>(".ctor");
        MethodRecord s_EventOfArityCtor[4] = {MakeMethod<&ScriptEventOfArity_ctor<1>>(".ctor"), MakeMethod<&ScriptEventOfArity_ctor<2>>(".ctor"),
                                              MakeMethod<&ScriptEventOfArity_ctor<3>>(".ctor"), MakeMethod<&ScriptEventOfArity_ctor<4>>(".ctor")};
        MethodRecord s_CallListCtor = MakeMethod<&ScriptEventCallList_ctor>(".ctor");
        MethodRecord s_CallListClearPersistent = MakeMethod<&ScriptEventCallList_ClearPersistent>("ClearPersistent");
        MethodRecord s_GroupCtor = MakeMethod<&ScriptEventPersistentCallGroup_ctor>(".ctor");
        MethodRecord s_PersistentCallCtor = MakeMethod<&ScriptEventPersistentCall_ctor>(".ctor");
        MethodRecord s_CacheCtor = MakeMethod<&ScriptEventArgumentCache_ctor>(".ctor");
        MethodRecord s_CacheOnBefore = MakeMethod<&ScriptEventArgumentCache_OnBeforeSerialize>("OnBeforeSerialize");
        MethodRecord s_CacheOnAfter = MakeMethod<&ScriptEventArgumentCache_OnAfterDeserialize>("OnAfterDeserialize");
        MethodRecord s_CacheTidy = MakeMethod<&ScriptEventArgumentCache_TidyAssemblyTypeName>("TidyAssemblyTypeName");

        const char* const kArityNames[4] = {"ScriptEvent`1", "ScriptEvent`2", "ScriptEvent`3", "ScriptEvent`4"};
    }
}

void DefineEventClasses(ManagedImage* image)
{
    using namespace VexelEngine;
    using namespace VexelEngine::Events;
    const char* ns = "VexelEngine.Events";
    ManagedClassBuilder(image, ScriptEventCall_Class, ns, "ScriptEventCall", &Object_Class, sizeof(ManagedObjectHeader)).Abstract();
    ManagedClassBuilder(image, ScriptEventArgumentCache_Class, ns, "ScriptEventArgumentCache", &Object_Class, sizeof(ScriptEventArgumentCache_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("m_ObjectArgumentTypeName", offsetof(ScriptEventArgumentCache_Instance, m_ObjectArgumentTypeName), kTypeString, &String_Class,
               kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Method(s_CacheCtor)
        .Virtual(kSlotScriptEventOnBeforeSerialize, s_CacheOnBefore)
        .Virtual(kSlotScriptEventOnAfterDeserialize, s_CacheOnAfter)
        .Implements(&ISerializationCallbackReceiver_Class, kSlotScriptEventOnBeforeSerialize)
        .Method(s_CacheTidy);
    ManagedClassBuilder(image, ScriptEventPersistentCall_Class, ns, "ScriptEventPersistentCall", &Object_Class, sizeof(ScriptEventPersistentCall_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("m_ArgumentCache", offsetof(ScriptEventPersistentCall_Instance, m_ArgumentCache), kTypeClass, &ScriptEventArgumentCache_Class,
               kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Field("m_CallState", offsetof(ScriptEventPersistentCall_Instance, m_CallState), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Method(s_PersistentCallCtor);

    ManagedClassRecord* call = &ScriptEventCall_Class;
    ManagedClassRecord* persistentCall = &ScriptEventPersistentCall_Class;
    ManagedClassRecord* callListClass = MakeGenericClass(&List_Class, &call, 1);
    ManagedClassRecord* persistentListClass = MakeGenericClass(&List_Class, &persistentCall, 1);
    ManagedClassBuilder(image, ScriptEventPersistentCallGroup_Class, ns, "ScriptEventPersistentCallGroup", &Object_Class,
                        sizeof(ScriptEventPersistentCallGroup_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("m_Calls", offsetof(ScriptEventPersistentCallGroup_Instance, m_Calls), kTypeGenericInst, persistentListClass, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Method(s_GroupCtor);
    ManagedClassBuilder(image, ScriptEventCallList_Class, ns, "ScriptEventCallList", &Object_Class, sizeof(ScriptEventCallList_Instance))
        .Field("m_PersistentCallList", offsetof(ScriptEventCallList_Instance, m_PersistentCallList), kTypeGenericInst, callListClass, kFieldAttrPrivate)
        .Field("m_RuntimeCallList", offsetof(ScriptEventCallList_Instance, m_RuntimeCallList), kTypeGenericInst, callListClass, kFieldAttrPrivate)
        .Field("m_ExecutingCallList", offsetof(ScriptEventCallList_Instance, m_ExecutingCallList), kTypeGenericInst, callListClass, kFieldAttrPrivate)
        .Field("m_NeedsUpdate", offsetof(ScriptEventCallList_Instance, m_NeedsUpdate), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Method(s_CallListCtor)
        .Method(s_CallListClearPersistent);
    ManagedClassBuilder(image, ScriptEventBase_Class, ns, "ScriptEventBase", &Object_Class, sizeof(ScriptEventBase_Instance))
        .Abstract()
        .TypeAttributes(kTypeAttrSerializable)
        .Field("m_CallList", offsetof(ScriptEventBase_Instance, m_CallList), kTypeClass, &ScriptEventCallList_Class, kFieldAttrPrivate)
        .Field("m_PersistentCallGroup", offsetof(ScriptEventBase_Instance, m_PersistentCallGroup), kTypeClass, &ScriptEventPersistentCallGroup_Class,
               kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Field("m_EventTypeName", offsetof(ScriptEventBase_Instance, m_EventTypeName), kTypeString, &String_Class, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Field("m_CallsDirty", offsetof(ScriptEventBase_Instance, m_CallsDirty), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Method(s_BaseCtor)
        .Virtual(kSlotToString, s_BaseToString)
        .Virtual(kSlotScriptEventOnBeforeSerialize, s_BaseOnBefore)
        .Virtual(kSlotScriptEventOnAfterDeserialize, s_BaseOnAfter)
        .Implements(&ISerializationCallbackReceiver_Class, kSlotScriptEventOnBeforeSerialize)
        .Method(s_BaseDirty);
    ManagedClassBuilder(image, ScriptEvent_Class, ns, "ScriptEvent", &ScriptEventBase_Class, sizeof(ScriptEvent_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("m_InvokeArguments", offsetof(ScriptEvent_Instance, m_InvokeArguments), kTypeSzArray, ArrayClassOf(&Object_Class), kFieldAttrPrivate)
        .Method(s_EventCtor);
    for (int32_t arity = 1; arity <= 4; ++arity)
        ManagedClassBuilder(image, ScriptEventOfArity_Class[arity - 1], ns, kArityNames[arity - 1], &ScriptEventBase_Class, sizeof(ScriptEvent_Instance))
            .Abstract()
            .TypeAttributes(kTypeAttrSerializable)
            .GenericDefinition(arity)
            .Field("m_InvokeArguments", offsetof(ScriptEvent_Instance, m_InvokeArguments), kTypeSzArray, ArrayClassOf(&Object_Class), kFieldAttrPrivate)
            .Method(s_EventOfArityCtor[arity - 1]);
}
