// The members of VexelEngine.Object and VexelEngine.ScriptableObject that go to the engine: what
// each passes to its internal call (defaults filled by the overloads), Instantiate's null check
// before any call, FindObjectOfType's choice of element, and the missing-method failure.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Objects/HideFlags.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using namespace ObjectTests;

namespace
{
    struct InternalCallFixture : testing::Test
    {
        void SetUp() override { ResetEngineDoubles(); }

        Object_Instance* alive = NewEngineObject(&TestAsset_Class, 31, true);
        Object_Instance* dead = NewEngineObject(&TestAsset_Class, 32, false);
        ManagedObjectHeader* assetType = TypeFromHandle(&TestAsset_Class);
    };

    TEST_F(InternalCallFixture, DestroyOverloadsPassTheirDefaults)
    {
        struct Case
        {
            const char* what;
            void (*call)(Object_Instance*);
            const char* internalCall;
            float delay;
            int flag;
        };
        const Case cases[] = {
            {"Destroy(obj)", [](Object_Instance* o) { Object_Destroy(nullptr, o, nullptr); }, "Destroy", 0.0f, -1},
            {"Destroy(obj, 2.5)", [](Object_Instance* o) { Object_Destroy_Delay(nullptr, o, 2.5f, nullptr); }, "Destroy", 2.5f, -1},
            {"DestroyObject(obj)", [](Object_Instance* o) { Object_DestroyObject(nullptr, o, nullptr); }, "DestroyObject", 0.0f, -1},
            {"DestroyObject(obj, 1)", [](Object_Instance* o) { Object_DestroyObject_Delay(nullptr, o, 1.0f, nullptr); }, "DestroyObject", 1.0f, -1},
            {"DestroyImmediate(obj)", [](Object_Instance* o) { Object_DestroyImmediate(nullptr, o, nullptr); }, "DestroyImmediate", -1.0f, 0},
            {"DestroyImmediate(obj, true)", [](Object_Instance* o) { Object_DestroyImmediate_AllowAssets(nullptr, o, 1, nullptr); },
             "DestroyImmediate", -1.0f, 1},
            {"DontDestroyOnLoad(obj)", [](Object_Instance* o) { Object_DontDestroyOnLoad(nullptr, o, nullptr); }, "DontDestroyOnLoad", -1.0f, -1},
        };
        for (const Case& c : cases)
        {
            ResetEngineDoubles();
            c.call(alive);
            EXPECT_EQ(Calls().last, c.internalCall) << c.what;
            EXPECT_EQ(Calls().object, alive) << c.what;
            EXPECT_EQ(Calls().delay, c.delay) << c.what;
            EXPECT_EQ(Calls().flag, c.flag) << c.what;
        }
        // Null and dead objects go to the engine as they are; it decides what they mean.
        Object_Destroy(nullptr, nullptr, nullptr);
        EXPECT_EQ(Calls().object, nullptr);
        Object_DontDestroyOnLoad(nullptr, dead, nullptr);
        EXPECT_EQ(Calls().object, dead);
    }

    TEST_F(InternalCallFixture, PropertiesAndToStringPassTheReceiver)
    {
        EXPECT_EQ(Utf8(Object_get_name(alive, nullptr)), "stored name");
        EXPECT_EQ(Calls().object, alive);
        Object_set_name(alive, StringFromUtf8("renamed"), nullptr);
        EXPECT_EQ(Calls().text, "renamed");
        Object_set_hideFlags(alive, HideFlags_HideAndDontSave, nullptr);
        EXPECT_EQ(Calls().last, "set_hideFlags");
        EXPECT_EQ(Object_get_hideFlags(alive, nullptr), 61);
        // ToString overrides the root class's slot.
        EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, alive)), "engine text");
        EXPECT_EQ(Calls().last, "ToString");
        EXPECT_EQ(Calls().object, alive);

        // A dead receiver reaches the engine, which raises.
        ManagedException* e = Catch([&] { Object_get_name(dead, nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &NullReferenceException_Class);
    }

    TEST_F(InternalCallFixture, InstantiateChecksForNullBeforeTheEngineAndClonesDeadObjectsThere)
    {
        Object_Instance* clone = NewEngineObject(&TestAsset_Class, 33, true);
        Calls().cloneResult = clone;
        EXPECT_EQ(Object_Instantiate(nullptr, alive, nullptr), clone);
        EXPECT_EQ(Calls().last, "Internal_CloneSingle");
        EXPECT_EQ(Calls().object, alive);

        ResetEngineDoubles();
        ManagedException* e = Catch([] { Object_Instantiate(nullptr, nullptr, nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &ArgumentException_Class);
        EXPECT_EQ(Utf8(e->message), "The Object you want to instantiate is null.");
        EXPECT_EQ(Calls().count, 0);

        e = Catch([&] { Object_Instantiate_PositionRotation(nullptr, nullptr, Vector3{1, 2, 3}, Quaternion{0, 0, 0, 1}, nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &ArgumentException_Class);
        EXPECT_EQ(Calls().count, 0);

        // A dead reference passes the null check; the engine's clone raises.
        e = Catch([&] { Object_Instantiate(nullptr, dead, nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &NullReferenceException_Class);
        EXPECT_EQ(Calls().last, "Internal_CloneSingle");
        EXPECT_EQ(Calls().object, dead);
    }

    TEST_F(InternalCallFixture, InstantiateWithPlacementPassesThePositionAndRotation)
    {
        Object_Instance* clone = NewEngineObject(&TestAsset_Class, 34, true);
        Calls().cloneResult = clone;
        EXPECT_EQ(Object_Instantiate_PositionRotation(nullptr, alive, Vector3{1.5f, -2.0f, 3.25f}, Quaternion{0.5f, 0.5f, -0.5f, 0.5f}, nullptr), clone);
        EXPECT_EQ(Calls().last, "INTERNAL_CALL_Internal_InstantiateSingle");
        EXPECT_EQ(Calls().object, alive);
        EXPECT_EQ(Calls().position.x, 1.5f);
        EXPECT_EQ(Calls().position.y, -2.0f);
        EXPECT_EQ(Calls().position.z, 3.25f);
        EXPECT_EQ(Calls().rotation.x, 0.5f);
        EXPECT_EQ(Calls().rotation.z, -0.5f);
        EXPECT_EQ(Calls().rotation.w, 0.5f);

        // Through the reflective invoker, value types arrive as the addresses of the values.
        const MethodRecord* instantiate = FindMethod(&VexelEngine::Object_Class, "Instantiate", 3, kFindMethodStaticOnly);
        ASSERT_NE(instantiate, nullptr);
        Vector3 position{7, 8, 9};
        Quaternion rotation{0, 1, 0, 0};
        void* arguments[] = {alive, &position, &rotation};
        ManagedException* exception = nullptr;
        EXPECT_EQ(InvokeMethod(instantiate, nullptr, arguments, &exception), clone);
        EXPECT_EQ(exception, nullptr);
        EXPECT_EQ(Calls().position.z, 9.0f);
        EXPECT_EQ(Calls().rotation.y, 1.0f);
    }

    TEST_F(InternalCallFixture, FindMembersPassTheTypeAndFindObjectOfTypeTakesTheFirst)
    {
        ManagedArray* two = NewManagedArray(ArrayClassOf(&VexelEngine::Object_Class), 2);
        ArrayStoreReference(two, 0, alive);
        ArrayStoreReference(two, 1, dead);
        ManagedArray* empty = NewManagedArray(ArrayClassOf(&VexelEngine::Object_Class), 0);

        Calls().findResult = two;
        EXPECT_EQ(Object_FindObjectOfType(nullptr, assetType, nullptr), alive);
        EXPECT_EQ(Calls().type, assetType);
        Calls().findResult = empty;
        EXPECT_EQ(Object_FindObjectOfType(nullptr, assetType, nullptr), nullptr);
        Calls().findResult = nullptr;
        ManagedException* e = Catch([&] { Object_FindObjectOfType(nullptr, assetType, nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &NullReferenceException_Class);

        struct Case
        {
            ManagedArray* (*call)(void*, ManagedObjectHeader*, const MethodRecord*);
            const char* internalCall;
        };
        const Case cases[] = {
            {&Object_FindObjectsOfType, "FindObjectsOfType"},
            {&Object_FindSceneObjectsOfType, "FindSceneObjectsOfType"},
            {&Object_FindObjectsOfTypeIncludingAssets, "FindObjectsOfTypeIncludingAssets"},
        };
        for (const Case& c : cases)
        {
            ResetEngineDoubles();
            Calls().findResult = two;
            EXPECT_EQ(c.call(nullptr, assetType, nullptr), two) << c.internalCall;
            EXPECT_EQ(Calls().last, c.internalCall);
            EXPECT_EQ(Calls().type, assetType) << c.internalCall;
        }
    }

    TEST_F(InternalCallFixture, ScriptableObjectConstructorAsksTheEngineToBindTheInstance)
    {
        const MethodRecord* ctor = FindMethod(&ScriptableObject_Class, ".ctor", 0, kFindMethodInstanceOnly);
        ASSERT_NE(ctor, nullptr);
        ManagedObjectHeader* instance = NewManagedObject(&TestScriptable_Class);
        ManagedException* exception = nullptr;
        InvokeMethod(ctor, instance, nullptr, &exception);
        ASSERT_EQ(exception, nullptr);
        EXPECT_EQ(Calls().last, "Internal_CreateScriptableObject");
        EXPECT_EQ(Calls().object, instance);
        auto* bound = static_cast<Object_Instance*>(instance);
        EXPECT_EQ(bound->m_ObjectInstanceID, 4242);
        EXPECT_EQ(Object_op_Implicit(nullptr, bound, nullptr), 1);
    }

    TEST_F(InternalCallFixture, ScriptableObjectCreateInstanceByNameAndByType)
    {
        Object_Instance* created = NewEngineObject(&TestScriptable_Class, 35, true);
        Calls().createResult = created;
        EXPECT_EQ(ScriptableObject_CreateInstance(nullptr, StringFromUtf8("TestScriptable"), nullptr), created);
        EXPECT_EQ(Calls().last, "CreateInstance");
        EXPECT_EQ(Calls().text, "TestScriptable");
        ManagedObjectHeader* type = TypeFromHandle(&TestScriptable_Class);
        EXPECT_EQ(ScriptableObject_CreateInstance_Type(nullptr, type, nullptr), created);
        EXPECT_EQ(Calls().last, "CreateInstanceFromType");
        EXPECT_EQ(Calls().type, type);
    }

    TEST(ObjectInternalCalls, UnregisteredCallRaisesMissingMethodWithItsSignatureEveryTime)
    {
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            ManagedException* e = Catch([] { Object_DoesObjectWithInstanceIDExist(nullptr, 5, nullptr); });
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->klass, &MissingMethodException_Class);
            EXPECT_EQ(Utf8(e->message), "VexelEngine.Object::DoesObjectWithInstanceIDExist(System.Int32)");
        }
    }
}
