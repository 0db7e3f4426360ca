// foreach over a transform: the enumerator re-reads the child count on every step and asks the
// engine for the child at its index, so it follows children that change during the loop.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Transforms/TransformChildEnumerator.h"
#include "tests/ScriptApi/Logging/LoggingTestSupport.h"
#include "tests/ScriptApi/Transforms/TransformTestSupport.h"

using namespace VexelEngine;
using namespace TransformTests;
using LoggingTests::Catch;

namespace
{
    // Managed references the tests hold across calls, in static storage for the collector.
    ManagedObjectHeader* s_Enumerator;

    class TransformChildEnumeratorTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetEngine();
            parent = Bind(0);
            for (int i = 1; i <= 3; ++i)
            {
                children[i - 1] = Bind(i);
                AddChild(0, i);
            }
            // Through IEnumerable, as foreach reaches it.
            s_Enumerator = InterfaceCall<ManagedObjectHeader*>(&IEnumerable_Class, kEnumerableGetEnumerator, parent);
        }
        void TearDown() override { s_Enumerator = nullptr; }

        bool MoveNext() { return InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, s_Enumerator) != 0; }
        ManagedObjectHeader* Current() { return InterfaceCall<ManagedObjectHeader*>(&IEnumerator_Class, kEnumeratorGetCurrent, s_Enumerator); }
        void Reset() { InterfaceCall<void>(&IEnumerator_Class, kEnumeratorReset, s_Enumerator); }

        Transform_Instance* parent = nullptr;
        Transform_Instance* children[3] = {};
    };
}

TEST_F(TransformChildEnumeratorTest, WalksTheChildrenInOrderAndStartsOverAfterReset)
{
    ASSERT_NE(nullptr, s_Enumerator);
    EXPECT_EQ(&TransformChildEnumerator_Class, s_Enumerator->klass);
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        for (Transform_Instance* child : children)
        {
            ASSERT_TRUE(MoveNext());
            EXPECT_EQ(child, Current());
        }
        EXPECT_FALSE(MoveNext());
        Reset();
    }
    EXPECT_EQ(8u, CallsTo("get_childCount").size());
}

TEST_F(TransformChildEnumeratorTest, FollowsChildrenThatChangeDuringTheLoop)
{
    ASSERT_TRUE(MoveNext());
    EXPECT_EQ(children[0], Current());
    // The script removes the first child while visiting it: the next step sees the new count.
    RemoveChildAt(0, 0);
    ASSERT_TRUE(MoveNext());
    EXPECT_EQ(children[2], Current());
    EXPECT_FALSE(MoveNext());

    // A child added afterwards is visited by the same loop.
    Reset();
    Transform_Instance* late = Bind(4);
    ASSERT_TRUE(MoveNext());
    AddChild(0, 4);
    ASSERT_TRUE(MoveNext());
    ASSERT_TRUE(MoveNext());
    EXPECT_EQ(late, Current());
    EXPECT_FALSE(MoveNext());
}

TEST_F(TransformChildEnumeratorTest, CurrentBeforeTheFirstStepAsksForIndexMinusOne)
{
    EXPECT_EQ(nullptr, Current());
    std::vector<Call> asked = CallsTo("GetChild");
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(parent, asked[0].self);
    EXPECT_EQ(-1.0f, asked[0].values[0]);
}

TEST_F(TransformChildEnumeratorTest, NullTransformRaisesNullReferenceInMoveNextAndCurrent)
{
    s_Enumerator = NewManagedObject(&TransformChildEnumerator_Class);
    TransformChildEnumerator_ctor(static_cast<TransformChildEnumerator_Instance*>(s_Enumerator), nullptr, nullptr);
    for (int member = 0; member < 2; ++member)
    {
        ManagedException* raised = Catch([&] {
            if (member == 0)
                MoveNext();
            else
                Current();
        });
        ASSERT_NE(nullptr, raised) << member;
        EXPECT_EQ(&NullReferenceException_Class, raised->klass);
    }
    // Reset needs no transform.
    EXPECT_EQ(nullptr, Catch([&] { Reset(); }));
    EXPECT_TRUE(Calls().empty());
}
