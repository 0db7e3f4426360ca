// The script side of game objects and components: what each wrapper passes to its internal call
// (defaults, flags, receivers), the result-slot protocol of the generic lookup, the casts of the
// generic members, the forwarding from a component to its game object, and the failures.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "tests/ScriptApi/GameObjects/GameObjectTestClasses.h"
#include "tests/ScriptApi/GameObjects/InternalCallDoubles.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;
using namespace GameObjectTests;

namespace
{
    typedef std::vector<uintptr_t> Args;

    class GameObjectApiTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterInternalCallDoubles();
            ResetDoubles();
            gameObject = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            rigid = static_cast<Component_Instance*>(NewManagedObject(&Rigid_Class));
            other = static_cast<Component_Instance*>(NewManagedObject(&Other_Class));
            script = static_cast<MonoBehaviour_Instance*>(NewManagedObject(&Recorder_Class));
            name = NewString("OnHit");
        }
        void TearDown() override { ResetDoubles(); }

        const RecordedCall& OnlyCall()
        {
            EXPECT_EQ(1u, RecordedCalls().size());
            static RecordedCall none;
            return RecordedCalls().empty() ? none : RecordedCalls().back();
        }

        ManagedArray* NewArrayOf(ManagedClassRecord* elementClass, std::initializer_list<ManagedObjectHeader*> elements)
        {
            ManagedArray* array = NewManagedArray(ArrayClassOf(elementClass), static_cast<int32_t>(elements.size()));
            int32_t i = 0;
            for (ManagedObjectHeader* element : elements)
                ArrayStoreReference(array, i++, element);
            return array;
        }

        GameObject_Instance* gameObject = nullptr;
        Component_Instance* rigid = nullptr;
        Component_Instance* other = nullptr;
        MonoBehaviour_Instance* script = nullptr;
        ManagedString* name = nullptr;
    };

    ManagedObjectHeader* TypeOf(ManagedClassRecord& klass) { return TypeFromHandle(&klass); }
}

TEST_F(GameObjectApiTest, ConstructorsCreateTheNativeObjectAndAddTheComponentTypesInOrder)
{
    GameObject_ctor(gameObject, nullptr);
    GameObject_ctor_Name(gameObject, name, nullptr);
    ManagedArray* types = NewArrayOf(&Type_Class, {TypeOf(Rigid_Class), TypeOf(Other_Class)});
    GameObject_ctor_NameComponents(gameObject, name, types, nullptr);

    const std::vector<RecordedCall>& calls = RecordedCalls();
    ASSERT_EQ(5u, calls.size());
    EXPECT_EQ((Args{Ref(gameObject), 0}), calls[0].arguments);
    EXPECT_EQ((Args{Ref(gameObject), Ref(name)}), calls[1].arguments);
    EXPECT_EQ("VexelEngine.GameObject::Internal_CreateGameObject", calls[2].name);
    EXPECT_EQ("VexelEngine.GameObject::Internal_AddComponentWithType", calls[3].name);
    EXPECT_EQ((Args{Ref(TypeOf(Rigid_Class))}), calls[3].arguments);
    EXPECT_EQ((Args{Ref(TypeOf(Other_Class))}), calls[4].arguments);
    EXPECT_EQ(gameObject, calls[4].receiver);

    // A null array fails only after the game object exists.
    ResetDoubles();
    ManagedException* raised = Raised([&] { GameObject_ctor_NameComponents(gameObject, name, nullptr, nullptr); });
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ(&NullReferenceException_Class, raised->klass);
    EXPECT_EQ("VexelEngine.GameObject::Internal_CreateGameObject", OnlyCall().name);
}

TEST_F(GameObjectApiTest, GenericGetComponentReturnsWhatTheEngineWritesIntoTheResultSlot)
{
    GenericInstance onGameObject(reinterpret_cast<void*>(&GameObject_GetComponent_T), &Rigid_Class);
    GenericInstance onComponent(reinterpret_cast<void*>(&Component_GetComponent_T), &Rigid_Class);
    struct Case
    {
        const char* call;
        std::function<ManagedObjectHeader*()> lookup;
    };
    const Case cases[] = {
        {"VexelEngine.GameObject::GetComponentFastPath", [&] { return GameObject_GetComponent_T(gameObject, onGameObject.Record()); }},
        {"VexelEngine.Component::GetComponentFastPath", [&] { return Component_GetComponent_T(rigid, onComponent.Record()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Found: the component comes back through the slot before the address passed.
        ResetDoubles();
        g_Answers.result = rigid;
        EXPECT_EQ(rigid, c.lookup());
        ASSERT_EQ(c.call, OnlyCall().name);
        EXPECT_EQ(Ref(TypeOf(Rigid_Class)), OnlyCall().arguments[0]);
        EXPECT_NE(0u, OnlyCall().arguments[1]);

        // Not found: null, no exception.
        ResetDoubles();
        ManagedObjectHeader* result = rigid;
        EXPECT_EQ(nullptr, Raised([&] { result = c.lookup(); }));
        EXPECT_EQ(nullptr, result);

        // The engine's choice by type is trusted: no cast of what it writes.
        ResetDoubles();
        g_Answers.result = other;
        EXPECT_EQ(other, c.lookup());
    }

    // A null receiver raises before the engine is asked.
    ResetDoubles();
    ManagedException* raised = Raised([&] { GameObject_GetComponent_T(nullptr, onGameObject.Record()); });
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ(&NullReferenceException_Class, raised->klass);
    EXPECT_TRUE(RecordedCalls().empty());

    // A generic body reached without its context (the definition itself) fails cleanly.
    raised = Raised([&] { GameObject_GetComponent_T(gameObject, nullptr); });
    ASSERT_NE(nullptr, raised);
    MethodRecord definition{};
    raised = Raised([&] { GameObject_GetComponent_T(gameObject, &definition); });
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ(&ExecutionEngineException_Class, raised->klass);
}

TEST_F(GameObjectApiTest, ComponentArrayMembersPassTheirSearchFlags)
{
    GenericInstance getComponents(reinterpret_cast<void*>(&GameObject_GetComponents_T), &Rigid_Class);
    GenericInstance inChildren(reinterpret_cast<void*>(&GameObject_GetComponentsInChildren_T), &Rigid_Class);
    GenericInstance inChildrenInactive(reinterpret_cast<void*>(&GameObject_GetComponentsInChildren_T_Inactive), &Rigid_Class);
    GenericInstance inChildrenList(reinterpret_cast<void*>(&GameObject_GetComponentsInChildren_T_List), &Rigid_Class);
    GenericInstance inParent(reinterpret_cast<void*>(&GameObject_GetComponentsInParent_T), &Rigid_Class);
    GenericInstance inParentList(reinterpret_cast<void*>(&GameObject_GetComponentsInParent_T_List), &Rigid_Class);
    ManagedObjectHeader* list = NewManagedObject(&Rigid_Class); // any reference stands for the list
    ManagedObjectHeader* rigidType = TypeOf(Rigid_Class);
    struct Case
    {
        const char* member;
        std::function<void()> call;
        Args flags; // typed, recursive, include inactive, upward
        bool withList;
    };
    const Case cases[] = {
        {"GetComponents(type)", [&] { GameObject_GetComponents(gameObject, rigidType, nullptr); }, {0, 0, 1, 0}, false},
        {"GetComponentsInChildren(type, true)", [&] { GameObject_GetComponentsInChildren(gameObject, rigidType, 1, nullptr); }, {0, 1, 1, 0}, false},
        {"GetComponentsInParent(type, false)", [&] { GameObject_GetComponentsInParent(gameObject, rigidType, 0, nullptr); }, {0, 1, 0, 1}, false},
        {"GetComponents<T>()", [&] { GameObject_GetComponents_T(gameObject, getComponents.Record()); }, {1, 0, 1, 0}, false},
        {"GetComponentsInChildren<T>()", [&] { GameObject_GetComponentsInChildren_T(gameObject, inChildren.Record()); }, {1, 1, 0, 0}, false},
        {"GetComponentsInChildren<T>(true)", [&] { GameObject_GetComponentsInChildren_T_Inactive(gameObject, 1, inChildrenInactive.Record()); }, {1, 1, 1, 0}, false},
        {"GetComponentsInChildren<T>(true, list)", [&] { GameObject_GetComponentsInChildren_T_List(gameObject, 1, list, inChildrenList.Record()); }, {1, 1, 1, 0}, true},
        {"GetComponentsInParent<T>(true)", [&] { GameObject_GetComponentsInParent_T(gameObject, 1, inParent.Record()); }, {1, 1, 1, 1}, false},
        {"GetComponentsInParent<T>(false, list)", [&] { GameObject_GetComponentsInParent_T_List(gameObject, 0, list, inParentList.Record()); }, {1, 1, 0, 1}, true},
        {"Component.GetComponentsInChildren(type)", [&] { Component_GetComponentsInChildren(rigid, rigidType, nullptr); }, {0, 1, 0, 0}, false},
        {"Component.GetComponentsInParent(type)", [&] { Component_GetComponentsInParent(rigid, rigidType, nullptr); }, {0, 1, 0, 1}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.member);
        ResetDoubles();
        g_Answers.gameObject = gameObject;
        c.call();
        const RecordedCall& call = RecordedCalls().back();
        ASSERT_EQ("VexelEngine.GameObject::GetComponentsInternal", call.name);
        EXPECT_EQ(gameObject, call.receiver);
        EXPECT_EQ((Args{Ref(rigidType), c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.withList ? Ref(list) : 0}), call.arguments);
    }
}

TEST_F(GameObjectApiTest, GenericMembersCastToTAndArraysOfT)
{
    GenericInstance getComponents(reinterpret_cast<void*>(&GameObject_GetComponents_T), &Rigid_Class);
    GenericInstance inChildren(reinterpret_cast<void*>(&GameObject_GetComponentInChildren_T), &Rigid_Class);
    GenericInstance addComponent(reinterpret_cast<void*>(&GameObject_AddComponent_T), &Rigid_Class);

    // Arrays: an array of T passes, an array of Component is not one of T, null stays null.
    ManagedArray* ofRigid = NewArrayOf(&Rigid_Class, {rigid});
    g_Answers.result = ofRigid;
    EXPECT_EQ(ofRigid, GameObject_GetComponents_T(gameObject, getComponents.Record()));
    g_Answers.result = NewArrayOf(&Component_Class, {rigid});
    ManagedException* raised = Raised([&] { GameObject_GetComponents_T(gameObject, getComponents.Record()); });
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ(&InvalidCastException_Class, raised->klass);
    g_Answers.result = nullptr;
    EXPECT_EQ(nullptr, GameObject_GetComponents_T(gameObject, getComponents.Record()));
    // The non-generic forms give arrays of Component; an array of a subclass is one too.
    g_Answers.result = ofRigid;
    EXPECT_EQ(ofRigid, GameObject_GetComponents(gameObject, TypeOf(Rigid_Class), nullptr));
    g_Answers.result = NewArrayOf(&Type_Class, {});
    EXPECT_NE(nullptr, Raised([&] { GameObject_GetComponents(gameObject, TypeOf(Rigid_Class), nullptr); }));

    // Single results: a cast, so another class raises.
    g_Answers.result = rigid;
    EXPECT_EQ(rigid, GameObject_GetComponentInChildren_T(gameObject, inChildren.Record()));
    g_Answers.result = other;
    raised = Raised([&] { GameObject_GetComponentInChildren_T(gameObject, inChildren.Record()); });
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ(&InvalidCastException_Class, raised->klass);

    // AddComponent<T> takes the result as T: another class gives null, not an exception.
    ResetDoubles();
    g_Answers.result = other;
    ManagedObjectHeader* added = rigid;
    EXPECT_EQ(nullptr, Raised([&] { added = GameObject_AddComponent_T(gameObject, addComponent.Record()); }));
    EXPECT_EQ(nullptr, added);
    EXPECT_EQ((Args{Ref(TypeOf(Rigid_Class))}), OnlyCall().arguments);
    g_Answers.result = rigid;
    EXPECT_EQ(rigid, GameObject_AddComponent_T(gameObject, addComponent.Record()));
}

TEST_F(GameObjectApiTest, ComponentMembersForwardToTheirGameObject)
{
    g_Answers.gameObject = gameObject;
    g_Answers.result = rigid;
    EXPECT_EQ(rigid, Component_GetComponent(other, TypeOf(Rigid_Class), nullptr));
    ASSERT_EQ(2u, RecordedCalls().size());
    EXPECT_EQ("VexelEngine.Component::get_gameObject", RecordedCalls()[0].name);
    EXPECT_EQ(other, RecordedCalls()[0].receiver);
    EXPECT_EQ("VexelEngine.GameObject::GetComponent", RecordedCalls()[1].name);
    EXPECT_EQ(gameObject, RecordedCalls()[1].receiver);

    // GetComponentInChildren without includeInactive passes false.
    ResetDoubles();
    g_Answers.gameObject = gameObject;
    Component_GetComponentInChildren(other, TypeOf(Rigid_Class), nullptr);
    EXPECT_EQ((Args{Ref(TypeOf(Rigid_Class)), 0}), RecordedCalls().back().arguments);

    // The generic forms call the game object's generic member from their own context.
    GenericInstance target(reinterpret_cast<void*>(&GameObject_GetComponentsInChildren_T_List), &Rigid_Class);
    GenericInstance forward(reinterpret_cast<void*>(&Component_GetComponentsInChildren_T_List), &Rigid_Class, target.Record());
    ManagedObjectHeader* list = NewManagedObject(&Other_Class);
    ResetDoubles();
    g_Answers.gameObject = gameObject;
    Component_GetComponentsInChildren_T_List(other, list, forward.Record());
    EXPECT_EQ(gameObject, RecordedCalls().back().receiver);
    EXPECT_EQ((Args{Ref(TypeOf(Rigid_Class)), 1, 1, 0, 0, Ref(list)}), RecordedCalls().back().arguments);

    // GetComponents with a list goes to the component's own internal call.
    GenericInstance listForm(reinterpret_cast<void*>(&Component_GetComponents_T_List), &Rigid_Class);
    ResetDoubles();
    Component_GetComponents_T_List(other, list, listForm.Record());
    EXPECT_EQ("VexelEngine.Component::GetComponentsForListInternal", OnlyCall().name);
    EXPECT_EQ((Args{Ref(TypeOf(Rigid_Class)), Ref(list)}), OnlyCall().arguments);

    // Without a game object every forwarding member raises NullReferenceException.
    GenericInstance getComponents(reinterpret_cast<void*>(&GameObject_GetComponents_T), &Rigid_Class);
    GenericInstance componentsForward(reinterpret_cast<void*>(&Component_GetComponents_T), &Rigid_Class, getComponents.Record());
    ManagedObjectHeader* type = TypeOf(Rigid_Class);
    const std::pair<const char*, std::function<void()>> forwarding[] = {
        {"GetComponent", [&] { Component_GetComponent(other, type, nullptr); }},
        {"GetComponentInParent", [&] { Component_GetComponentInParent(other, type, nullptr); }},
        {"GetComponents", [&] { Component_GetComponents(other, type, nullptr); }},
        {"GetComponents<T>", [&] { Component_GetComponents_T(other, componentsForward.Record()); }},
        {"get_tag", [&] { Component_get_tag(other, nullptr); }},
        {"set_tag", [&] { Component_set_tag(other, name, nullptr); }},
    };
    for (const auto& [member, call] : forwarding)
    {
        SCOPED_TRACE(member);
        ResetDoubles();
        ManagedException* raised = Raised(call);
        ASSERT_NE(nullptr, raised);
        EXPECT_EQ(&NullReferenceException_Class, raised->klass);
        EXPECT_EQ("VexelEngine.Component::get_gameObject", OnlyCall().name);
    }
}

TEST_F(GameObjectApiTest, MessageOverloadsSupplyNullValueAndRequireReceiver)
{
    ManagedObjectHeader* value = NewManagedObject(&Other_Class);
    const uintptr_t optional = SendMessageOptions_ReceiverOptional;
    struct Case
    {
        const char* call;
        std::function<void()> send;
        Args expected; // name, value, options
    };
    const Case cases[] = {
        {"VexelEngine.Component::SendMessage", [&] { Component_SendMessage_Name(rigid, name, nullptr); }, {Ref(name), 0, 0}},
        {"VexelEngine.Component::SendMessage", [&] { Component_SendMessage_Value(rigid, name, value, nullptr); }, {Ref(name), Ref(value), 0}},
        {"VexelEngine.Component::SendMessage", [&] { Component_SendMessage_Options(rigid, name, SendMessageOptions_ReceiverOptional, nullptr); }, {Ref(name), 0, optional}},
        {"VexelEngine.Component::SendMessageUpwards", [&] { Component_SendMessageUpwards_Name(rigid, name, nullptr); }, {Ref(name), 0, 0}},
        {"VexelEngine.Component::SendMessageUpwards", [&] { Component_SendMessageUpwards_Options(rigid, name, SendMessageOptions_ReceiverOptional, nullptr); }, {Ref(name), 0, optional}},
        {"VexelEngine.Component::BroadcastMessage", [&] { Component_BroadcastMessage_Value(rigid, name, value, nullptr); }, {Ref(name), Ref(value), 0}},
        {"VexelEngine.Component::BroadcastMessage", [&] { Component_BroadcastMessage(rigid, name, value, SendMessageOptions_ReceiverOptional, nullptr); }, {Ref(name), Ref(value), optional}},
        {"VexelEngine.GameObject::SendMessage", [&] { GameObject_SendMessage_Name(gameObject, name, nullptr); }, {Ref(name), 0, 0}},
        {"VexelEngine.GameObject::SendMessage", [&] { GameObject_SendMessage_Options(gameObject, name, SendMessageOptions_ReceiverOptional, nullptr); }, {Ref(name), 0, optional}},
        {"VexelEngine.GameObject::BroadcastMessage", [&] { GameObject_BroadcastMessage_Name(gameObject, name, nullptr); }, {Ref(name), 0, 0}},
        {"VexelEngine.GameObject::BroadcastMessage", [&] { GameObject_BroadcastMessage_Value(gameObject, name, value, nullptr); }, {Ref(name), Ref(value), 0}},
    };
    for (const Case& c : cases)
    {
        ResetDoubles();
        c.send();
        SCOPED_TRACE(c.call);
        ASSERT_EQ(c.call, OnlyCall().name);
        EXPECT_EQ(c.expected, OnlyCall().arguments);
    }
}

TEST_F(GameObjectApiTest, MonoBehaviourOverloadsReachTheirInternalCalls)
{
    auto* coroutine = static_cast<Coroutine_Instance*>(NewManagedObject(&Coroutine_Class));
    ManagedObjectHeader* routine = NewManagedObject(&Other_Class);
    ManagedObjectHeader* value = NewManagedObject(&Other_Class);
    g_Answers.result = coroutine;
    EXPECT_EQ(coroutine, MonoBehaviour_StartCoroutine(script, routine, nullptr));
    EXPECT_EQ(coroutine, MonoBehaviour_StartCoroutine_Name(script, name, nullptr));
    EXPECT_EQ(coroutine, MonoBehaviour_StartCoroutine_NameValue(script, name, value, nullptr));
    MonoBehaviour_StopCoroutine_Name(script, name, nullptr);
    MonoBehaviour_StopCoroutine_Enumerator(script, routine, nullptr);
    MonoBehaviour_StopCoroutine_Coroutine(script, coroutine, nullptr);
    MonoBehaviour_CancelInvoke(script, nullptr);
    g_Answers.flag = 1;
    EXPECT_EQ(1, MonoBehaviour_IsInvoking(script, nullptr));

    const std::pair<const char*, Args> expected[] = {
        {"VexelEngine.MonoBehaviour::StartCoroutine_Auto", {Ref(routine)}},
        {"VexelEngine.MonoBehaviour::StartCoroutine", {Ref(name), 0}},
        {"VexelEngine.MonoBehaviour::StartCoroutine", {Ref(name), Ref(value)}},
        {"VexelEngine.MonoBehaviour::StopCoroutine", {Ref(name)}},
        {"VexelEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto", {Ref(routine)}},
        {"VexelEngine.MonoBehaviour::StopCoroutine_Auto", {Ref(coroutine)}},
        {"VexelEngine.MonoBehaviour::Internal_CancelInvokeAll", {}},
        {"VexelEngine.MonoBehaviour::Internal_IsInvokingAll", {}},
    };
    const std::vector<RecordedCall>& calls = RecordedCalls();
    ASSERT_EQ(std::size(expected), calls.size());
    for (size_t i = 0; i < calls.size(); ++i)
    {
        EXPECT_EQ(expected[i].first, calls[i].name);
        EXPECT_EQ(expected[i].second, calls[i].arguments);
        EXPECT_EQ(script, calls[i].receiver);
    }
}

TEST_F(GameObjectApiTest, UnregisteredInternalCallRaisesMissingMethodWithItsSignatureEachTime)
{
    // Nothing registers the engine's coroutine stop-all call in this binary.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        ManagedException* raised = Raised([&] { MonoBehaviour_StopAllCoroutines(script, nullptr); });
        ASSERT_NE(nullptr, raised);
        EXPECT_EQ(&MissingMethodException_Class, raised->klass);
        EXPECT_EQ("VexelEngine.MonoBehaviour::StopAllCoroutines()", ExceptionMessage(raised));
    }
}
