// VexelEngine.Events: script events, serializable objects that record persistent calls set up in
// data and calls added at run time, and know the run-time type they were created as. In this
// system they carry construction and serialization behaviour only: nothing adds, removes or
// invokes a listener, and the call lists stay as the constructors and serialization hooks leave
// them.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine::Events
{
    // Element class of the call lists: the abstract base of a call (none is made in this system).
    extern ManagedClassRecord ScriptEventCall_Class;
    extern ManagedClassRecord ScriptEventCallList_Class;
    extern ManagedClassRecord ScriptEventPersistentCallGroup_Class;
    extern ManagedClassRecord ScriptEventPersistentCall_Class;
    extern ManagedClassRecord ScriptEventArgumentCache_Class;
    extern ManagedClassRecord ScriptEventBase_Class;
    extern ManagedClassRecord ScriptEvent_Class;
    // ScriptEvent`1 to ScriptEvent`4: generic definitions, one compiled constructor per arity.
    extern ManagedClassRecord ScriptEventOfArity_Class[4];

    struct ScriptEventCallList_Instance : ManagedObjectHeader
    {
        ManagedList* m_PersistentCallList;  // List<ScriptEventCall>
        ManagedList* m_RuntimeCallList;
        ManagedList* m_ExecutingCallList;
        ManagedBool m_NeedsUpdate;
    };

    struct ScriptEventPersistentCallGroup_Instance : ManagedObjectHeader
    {
        ManagedList* m_Calls;  // List<ScriptEventPersistentCall>
    };

    struct ScriptEventArgumentCache_Instance : ManagedObjectHeader
    {
        ManagedString* m_ObjectArgumentTypeName;
    };

    struct ScriptEventPersistentCall_Instance : ManagedObjectHeader
    {
        ScriptEventArgumentCache_Instance* m_ArgumentCache;
        int32_t m_CallState;
    };

    struct ScriptEventBase_Instance : ManagedObjectHeader
    {
        ScriptEventCallList_Instance* m_CallList;
        ScriptEventPersistentCallGroup_Instance* m_PersistentCallGroup;
        ManagedString* m_EventTypeName;
        ManagedBool m_CallsDirty;
    };

    struct ScriptEvent_Instance : ScriptEventBase_Instance
    {
        ManagedArray* m_InvokeArguments;  // object[]: one slot per type argument
    };

    static_assert(offsetof(ScriptEventBase_Instance, m_CallList) == 16);
    static_assert(offsetof(ScriptEventBase_Instance, m_CallsDirty) == 40);
    static_assert(offsetof(ScriptEvent_Instance, m_InvokeArguments) == 48);
    static_assert(offsetof(ScriptEventPersistentCall_Instance, m_CallState) == 24);

    // A new persistent call's state.
    constexpr int32_t kScriptEventCallStateDefault = 2;

    // ScriptEventBase's virtual slots beyond System.Object's: its ISerializationCallbackReceiver
    // methods (the interface's first slot is kSlotScriptEventOnBeforeSerialize).
    enum ScriptEventBaseSlots
    {
        kSlotScriptEventOnBeforeSerialize = kObjectVirtualSlotCount,
        kSlotScriptEventOnAfterDeserialize,
        kScriptEventBaseSlotCount
    };

    // Marks the calls dirty, runs the base constructor, creates the call list and the persistent
    // call group, and records the run-time type's full name.
    void ScriptEventBase_ctor(ScriptEventBase_Instance* self, const MethodRecord* method);
    void ScriptEventBase_OnBeforeSerialize(ScriptEventBase_Instance* self, const MethodRecord* method);
    // DirtyPersistentCalls, then the type name again.
    void ScriptEventBase_OnAfterDeserialize(ScriptEventBase_Instance* self, const MethodRecord* method);
    // ClearPersistent of the call list (a null list raises NullReferenceException), then dirty.
    void ScriptEventBase_DirtyPersistentCalls(ScriptEventBase_Instance* self, const MethodRecord* method);
    // The base text, " " and the run-time type's name.
    ManagedString* ScriptEventBase_ToString(ScriptEventBase_Instance* self, const MethodRecord* method);

    // ScriptEvent and its generic forms: the argument array of the arity, then the base constructor.
    void ScriptEvent_ctor(ScriptEvent_Instance* self, const MethodRecord* method);
    template<int Arity>
    void ScriptEventOfArity_ctor(ScriptEvent_Instance* self, const MethodRecord* method);

    // The three lists in field order, needs-update, then the base constructor.
    void ScriptEventCallList_ctor(ScriptEventCallList_Instance* self, const MethodRecord* method);
    // Empties the persistent calls (a null list raises NullReferenceException) and marks the
    // executing list for a rebuild.
    void ScriptEventCallList_ClearPersistent(ScriptEventCallList_Instance* self, const MethodRecord* method);
    void ScriptEventPersistentCallGroup_ctor(ScriptEventPersistentCallGroup_Instance* self, const MethodRecord* method);
    // A new argument cache and call state 2, then the base constructor.
    void ScriptEventPersistentCall_ctor(ScriptEventPersistentCall_Instance* self, const MethodRecord* method);
    void ScriptEventArgumentCache_ctor(ScriptEventArgumentCache_Instance* self, const MethodRecord* method);
    // Both hooks tidy the stored type name.
    void ScriptEventArgumentCache_OnBeforeSerialize(ScriptEventArgumentCache_Instance* self, const MethodRecord* method);
    void ScriptEventArgumentCache_OnAfterDeserialize(ScriptEventArgumentCache_Instance* self, const MethodRecord* method);
    // Cuts the assembly-qualified name before the earliest of its version, culture and
    // public-key-token parts; null, empty and names without them stay as they are.
    void ScriptEventArgumentCache_TidyAssemblyTypeName(ScriptEventArgumentCache_Instance* self, const MethodRecord* method);
}
