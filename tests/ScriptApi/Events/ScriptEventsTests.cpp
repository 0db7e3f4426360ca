// Script events: what construction leaves in an event and its records, what the serialization
// hooks change, and how a stored argument type name is tidied.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Events/ScriptEvents.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace VexelEngine;
using namespace VexelEngine::Events;

namespace
{
    using ClassLibraryTests::Catch;
    using ClassLibraryTests::Utf8;

    // A new event of the class, made by the constructor its class record lists.
    ScriptEvent_Instance* NewEvent(ManagedClassRecord* klass)
    {
        auto* event = reinterpret_cast<ScriptEvent_Instance*>(NewManagedObject(klass));
        ManagedException* exception = nullptr;
        InvokeMethod(FindMethod(klass, ".ctor", 0, kFindMethodInstanceOnly), event, nullptr, &exception);
        EXPECT_EQ(exception, nullptr);
        return event;
    }

    ManagedClassRecord* EventOf(int32_t arity)
    {
        ManagedClassRecord* arguments[4] = {&String_Class, &Int32_Class, &Object_Class, &Single_Class};
        return MakeGenericClass(&ScriptEventOfArity_Class[arity - 1], arguments, arity);
    }
}

TEST(ScriptEvents, ANewEventHasItsArgumentSlotsEmptyListsDirtyFlagsAndTypeName)
{
    struct Row
    {
        ManagedClassRecord* klass;
        int32_t slots;
        const char* typeName;
    };
    const Row rows[] = {
        {&ScriptEvent_Class, 0, "VexelEngine.Events.ScriptEvent"},
        {EventOf(1), 1, "VexelEngine.Events.ScriptEvent`1<System.String>"},
        {EventOf(2), 2, "VexelEngine.Events.ScriptEvent`2<System.String,System.Int32>"},
        {EventOf(3), 3, "VexelEngine.Events.ScriptEvent`3<System.String,System.Int32,System.Object>"},
        {EventOf(4), 4, "VexelEngine.Events.ScriptEvent`4<System.String,System.Int32,System.Object,System.Single>"},
    };
    for (const Row& row : rows)
    {
        ScriptEvent_Instance* event = NewEvent(row.klass);
        ASSERT_NE(event->m_InvokeArguments, nullptr) << row.typeName;
        EXPECT_EQ(event->m_InvokeArguments->GetLength(), row.slots) << row.typeName;
        EXPECT_EQ(event->m_CallsDirty, 1);
        EXPECT_EQ(Utf8(event->m_EventTypeName), row.typeName);
        ASSERT_NE(event->m_CallList, nullptr);
        EXPECT_EQ(event->m_CallList->m_NeedsUpdate, 1);
        for (ManagedList* list : {event->m_CallList->m_PersistentCallList, event->m_CallList->m_RuntimeCallList, event->m_CallList->m_ExecutingCallList,
                                  event->m_PersistentCallGroup->m_Calls})
        {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(List_get_Count(list), 0);
        }
        EXPECT_NE(event->m_CallList->m_PersistentCallList, event->m_CallList->m_RuntimeCallList);
    }
    EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, NewEvent(&ScriptEvent_Class))), "VexelEngine.Events.ScriptEvent ScriptEvent");
}

TEST(ScriptEvents, AfterAReadThePersistentCallsAreDroppedAndRuntimeCallsKept)
{
    ScriptEvent_Instance* event = NewEvent(&ScriptEvent_Class);
    ScriptEventCallList_Instance* calls = event->m_CallList;
    List_Add<ManagedObjectHeader*>(calls->m_PersistentCallList, NewManagedObject(&ScriptEventCall_Class));
    List_Add<ManagedObjectHeader*>(calls->m_RuntimeCallList, NewManagedObject(&ScriptEventCall_Class));
    calls->m_NeedsUpdate = 0;
    event->m_CallsDirty = 0;
    event->m_EventTypeName = StringFromUtf8("stale");

    // Through the interface, as the script field serializer calls it.
    InterfaceCall<void>(&ISerializationCallbackReceiver_Class, 0, event);
    EXPECT_EQ(List_get_Count(calls->m_PersistentCallList), 1) << "before writing nothing changes";
    InterfaceCall<void>(&ISerializationCallbackReceiver_Class, 1, event);
    EXPECT_EQ(List_get_Count(calls->m_PersistentCallList), 0);
    EXPECT_EQ(List_get_Count(calls->m_RuntimeCallList), 1);
    EXPECT_EQ(calls->m_NeedsUpdate, 1);
    EXPECT_EQ(event->m_CallsDirty, 1);
    EXPECT_EQ(Utf8(event->m_EventTypeName), "VexelEngine.Events.ScriptEvent");

    // Only an event whose constructor did not run lacks its call list.
    auto* unconstructed = reinterpret_cast<ScriptEventBase_Instance*>(NewManagedObject(&ScriptEvent_Class));
    ManagedException* e = Catch([&] { ScriptEventBase_DirtyPersistentCalls(unconstructed, nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &NullReferenceException_Class);
}

TEST(ScriptEvents, ANewPersistentCallHasStateTwoAndAnEmptyArgumentCache)
{
    auto* call = reinterpret_cast<ScriptEventPersistentCall_Instance*>(NewManagedObject(&ScriptEventPersistentCall_Class));
    ScriptEventPersistentCall_ctor(call, nullptr);
    EXPECT_EQ(call->m_CallState, 2);
    ASSERT_NE(call->m_ArgumentCache, nullptr);
    EXPECT_EQ(call->m_ArgumentCache->m_ObjectArgumentTypeName, nullptr);
}

TEST(ScriptEvents, TheArgumentTypeNameLosesEverythingFromItsEarliestAssemblyPart)
{
    struct Row
    {
        const char* stored;  // null for a null name
        const char* tidied;
    };
    const Row rows[] = {
        {"Game.Craft, Game, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null", "Game.Craft, Game"},
        {"Game.Craft, Game, Culture=neutral, Version=1.0.0.0", "Game.Craft, Game"},
        {"Game.Craft, Game, PublicKeyToken=abc", "Game.Craft, Game"},
        {"Game.Craft, Game", "Game.Craft, Game"},
        {"", ""},
        {nullptr, nullptr},
    };
    for (const Row& row : rows)
    {
        for (int hook = 0; hook < 2; ++hook)
        {
            auto* cache = reinterpret_cast<ScriptEventArgumentCache_Instance*>(NewManagedObject(&ScriptEventArgumentCache_Class));
            cache->m_ObjectArgumentTypeName = row.stored != nullptr ? StringFromUtf8(row.stored) : nullptr;
            InterfaceCall<void>(&ISerializationCallbackReceiver_Class, hook, cache);
            if (row.tidied == nullptr)
                EXPECT_EQ(cache->m_ObjectArgumentTypeName, nullptr);
            else
                EXPECT_EQ(Utf8(cache->m_ObjectArgumentTypeName), row.tidied) << row.stored;
        }
    }
}
