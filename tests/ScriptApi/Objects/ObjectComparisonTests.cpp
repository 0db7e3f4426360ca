// The engine's null semantics of VexelEngine.Object: CompareEngineObjects and the members built on
// it (operators, Equals through the virtual table, the truth test), the plain field reads that
// keep working on a dead reference, and HasNativeObject through null.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using namespace ObjectTests;

namespace
{
    // Bound, dead and never-bound references, with second references that share an instance id.
    struct ComparisonFixture : testing::Test
    {
        Object_Instance* alive = NewEngineObject(&TestAsset_Class, 11, true);
        Object_Instance* aliveAgain = NewEngineObject(&TestAsset_Class, 11, true);
        Object_Instance* otherAlive = NewEngineObject(&OtherAsset_Class, 12, true);
        Object_Instance* dead = NewEngineObject(&TestAsset_Class, 21, false);
        Object_Instance* deadAgain = NewEngineObject(&TestAsset_Class, 21, false);
        Object_Instance* otherDead = NewEngineObject(&TestAsset_Class, 22, false);
        Object_Instance* unbound = NewEngineObject(&VexelEngine::Object_Class, 0, false);
    };

    TEST_F(ComparisonFixture, CompareEngineObjectsAndTheOperatorsAndEqualsAgree)
    {
        struct Case
        {
            const char* what;
            Object_Instance* x;
            Object_Instance* y;
            bool equal;
        };
        const Case cases[] = {
            {"null, null", nullptr, nullptr, true},
            {"alive, null", alive, nullptr, false},
            {"null, alive", nullptr, alive, false},
            {"dead, null", dead, nullptr, true},
            {"null, dead", nullptr, dead, true},
            {"never bound, null", unbound, nullptr, true},
            {"alive, itself", alive, alive, true},
            {"alive, second reference", alive, aliveAgain, true},
            {"two live objects", alive, otherAlive, false},
            {"dead, second reference", dead, deadAgain, true},
            {"two dead objects", dead, otherDead, false},
            {"alive, dead", alive, dead, false},
            {"dead, alive", dead, alive, false},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(Object_CompareEngineObjects(nullptr, c.x, c.y, nullptr), c.equal ? 1 : 0) << c.what;
            EXPECT_EQ(Object_op_Equality(nullptr, c.x, c.y, nullptr), c.equal ? 1 : 0) << c.what;
            EXPECT_EQ(Object_op_Inequality(nullptr, c.x, c.y, nullptr), c.equal ? 0 : 1) << c.what;
            if (c.x != nullptr)
            {
                EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, c.x, static_cast<ManagedObjectHeader*>(c.y)), c.equal ? 1 : 0) << c.what;
            }
        }
    }

    TEST_F(ComparisonFixture, EqualsCountsAnythingThatIsNotAnEngineObjectAsNull)
    {
        ManagedObjectHeader* text = StringFromUtf8("not an engine object");
        ManagedObjectHeader* plain = NewManagedObject(&::Object_Class);
        for (ManagedObjectHeader* other : {text, plain})
        {
            EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, alive, other), 0);
            EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, dead, other), 1);
            EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, unbound, other), 1);
        }
        // The root class's Equals still compares references.
        EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, plain, static_cast<ManagedObjectHeader*>(dead)), 0);
    }

    TEST_F(ComparisonFixture, TruthTestIsFalseForNullDeadAndNeverBound)
    {
        EXPECT_EQ(Object_op_Implicit(nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(Object_op_Implicit(nullptr, alive, nullptr), 1);
        EXPECT_EQ(Object_op_Implicit(nullptr, dead, nullptr), 0);
        EXPECT_EQ(Object_op_Implicit(nullptr, unbound, nullptr), 0);
    }

    TEST_F(ComparisonFixture, HasNativeObjectReadsThePointerAndRaisesForNull)
    {
        EXPECT_EQ(Object_HasNativeObject(nullptr, alive, nullptr), 1);
        EXPECT_EQ(Object_HasNativeObject(nullptr, dead, nullptr), 0);
        ManagedException* e = Catch([] { Object_HasNativeObject(nullptr, nullptr, nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &NullReferenceException_Class);
    }

    // The getters read the fields as they are: a reference without a native object answers the id
    // it holds. (Real destruction also sets that id to 0: ObjectEngineBinding's tests.)
    TEST_F(ComparisonFixture, AReferenceWithoutNativeObjectReadsItsStoredIdAndHash)
    {
        EXPECT_EQ(Object_GetInstanceID(dead, nullptr), 21);
        EXPECT_EQ(VirtualCall<int32_t>(kSlotGetHashCode, dead), 21);
        EXPECT_EQ(Object_GetNativeObjectPtr(dead, nullptr), nullptr);
        EXPECT_EQ(Object_GetNativeObjectPtr(alive, nullptr), alive->m_NativeObjectPtr);
        EXPECT_EQ(VirtualCall<int32_t>(kSlotGetHashCode, unbound), 0);
    }

    // The static members as reflective callers reach them: found by name, invoked with boxed results.
    TEST_F(ComparisonFixture, OperatorsAreReachableThroughTheClassRecord)
    {
        const MethodRecord* equality = FindMethod(&VexelEngine::Object_Class, "op_Equality", 2, kFindMethodStaticOnly);
        const MethodRecord* truth = FindMethod(&VexelEngine::Object_Class, "op_Implicit", 1, kFindMethodStaticOnly);
        ASSERT_NE(equality, nullptr);
        ASSERT_NE(truth, nullptr);
        ManagedException* exception = nullptr;
        void* deadAndNull[] = {dead, nullptr};
        ManagedObjectHeader* boxed = InvokeMethod(equality, nullptr, deadAndNull, &exception);
        ASSERT_EQ(exception, nullptr);
        ASSERT_NE(boxed, nullptr);
        EXPECT_EQ(boxed->klass, &Boolean_Class);
        EXPECT_EQ(*static_cast<ManagedBool*>(UnboxValue(boxed)), 1);
        void* aliveOnly[] = {alive};
        boxed = InvokeMethod(truth, nullptr, aliveOnly, &exception);
        ASSERT_EQ(exception, nullptr);
        EXPECT_EQ(*static_cast<ManagedBool*>(UnboxValue(boxed)), 1);
    }
}
