// SetupCoroutine as the engine calls it: stepping an enumerator into a result byte, and invoking
// a script method by name with one argument or none.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "ScriptApi/Coroutines/SetupCoroutine.h"
#include "tests/ScriptApi/Coroutines/CoroutineTestClasses.h"
#include "tests/ScriptApi/GameObjects/GameObjectTestClasses.h"

using namespace CoroutineTests;
using namespace VexelEngine;
using GameObjectTests::ExceptionMessage;
using GameObjectTests::NewString;
using GameObjectTests::Raised;

namespace
{
    typedef std::vector<std::string> Texts;

    class SetupCoroutineTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ClearRoutinePrograms();
            TakeEvents();
            runner = NewManagedObject(&Runner_Class);
        }
        void TearDown() override { ClearRoutinePrograms(); }

        ManagedObjectHeader* runner = nullptr;
    };

    ManagedObjectHeader* BoxInt(int32_t value) { return BoxValue(&Int32_Class, &value); }
}

TEST_F(SetupCoroutineTest, InvokeMoveNextStoresOneWhileTheEnumeratorHasMoreAndZeroAtItsEnd)
{
    const int program = AddRoutineProgram([](int step, bool& more) -> ManagedObjectHeader* {
        more = step < 2;
        return nullptr;
    });
    ManagedObjectHeader* routine = NewRoutine(program);
    // Only the result byte is written: its neighbours keep their values.
    uint8_t bytes[3] = {0xAA, 0xAA, 0xAA};
    SetupCoroutine_InvokeMoveNext(nullptr, routine, &bytes[1], nullptr);
    EXPECT_EQ((std::vector<int>{0xAA, 1, 0xAA}), (std::vector<int>{bytes[0], bytes[1], bytes[2]}));
    SetupCoroutine_InvokeMoveNext(nullptr, routine, &bytes[1], nullptr);
    EXPECT_EQ((std::vector<int>{0xAA, 0, 0xAA}), (std::vector<int>{bytes[0], bytes[1], bytes[2]}));
}

TEST_F(SetupCoroutineTest, InvokeMoveNextChecksTheAddressBeforeTheEnumerator)
{
    ManagedObjectHeader* routine = NewRoutine(AddRoutineProgram([](int, bool& more) -> ManagedObjectHeader* {
        more = true;
        Events().push_back("stepped");
        return nullptr;
    }));
    ManagedException* zero = Raised([&] { SetupCoroutine_InvokeMoveNext(nullptr, routine, nullptr, nullptr); });
    ASSERT_NE(nullptr, zero);
    EXPECT_EQ(&ArgumentException_Class, zero->klass);
    EXPECT_NE(std::string::npos, ExceptionMessage(zero).find("returnValueAddress")) << ExceptionMessage(zero);
    // Both wrong: the address is reported.
    ManagedException* both = Raised([] { SetupCoroutine_InvokeMoveNext(nullptr, nullptr, nullptr, nullptr); });
    ASSERT_NE(nullptr, both);
    EXPECT_EQ(&ArgumentException_Class, both->klass);
    uint8_t result = 7;
    ManagedException* null = Raised([&] { SetupCoroutine_InvokeMoveNext(nullptr, nullptr, &result, nullptr); });
    ASSERT_NE(nullptr, null);
    EXPECT_EQ(&NullReferenceException_Class, null->klass);
    EXPECT_EQ(7, result);
    EXPECT_EQ(Texts{}, TakeEvents());
}

TEST_F(SetupCoroutineTest, InvokeMemberPassesTheArgumentOnlyWhenThereIsOne)
{
    // A null argument calls the overload without parameters, not Plain(object) with null.
    EXPECT_EQ(nullptr, SetupCoroutine_InvokeMember(nullptr, runner, NewString("Plain"), nullptr, nullptr));
    EXPECT_EQ(nullptr, SetupCoroutine_InvokeMember(nullptr, runner, NewString("Plain"), NewString("text"), nullptr));
    EXPECT_EQ((Texts{"Plain", "Plain String"}), TakeEvents());

    // A value result comes back boxed; members of the base class are found from a subclass.
    ManagedObjectHeader* late = NewManagedObject(&LateRunner_Class);
    ManagedObjectHeader* result = SetupCoroutine_InvokeMember(nullptr, late, NewString("Twice"), BoxInt(21), nullptr);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(&Int32_Class, result->klass);
    EXPECT_EQ(42, *static_cast<int32_t*>(UnboxValue(result)));
    EXPECT_EQ((Texts{"Twice"}), TakeEvents());
}

TEST_F(SetupCoroutineTest, InvokeMemberFailuresAreRaisedToTheCaller)
{
    struct Case
    {
        const char* name;
        std::function<void()> call;
        ManagedClassRecord* raised;
        const char* message;  // expected message, or null to skip
    };
    const Case cases[] = {
        {"null object", [] { SetupCoroutine_InvokeMember(nullptr, nullptr, NewString("Plain"), nullptr, nullptr); },
         &NullReferenceException_Class, nullptr},
        {"no such method", [this] { SetupCoroutine_InvokeMember(nullptr, runner, NewString("Missing"), nullptr, nullptr); },
         &MissingMethodException_Class, "Method 'CoroutineTests.Runner.Missing' not found."},
        {"no overload for the count", [this] { SetupCoroutine_InvokeMember(nullptr, runner, NewString("Throws"), BoxInt(1), nullptr); },
         &MissingMethodException_Class, "Method 'CoroutineTests.Runner.Throws' not found."},
        {"wrong argument", [this] { SetupCoroutine_InvokeMember(nullptr, runner, NewString("Twice"), NewString("two"), nullptr); },
         &ArgumentException_Class, "Object of type 'System.String' cannot be converted to type 'System.Int32'."},
        // InvokeMember asks for instance members only.
        {"static member", [this] { SetupCoroutine_InvokeMember(nullptr, runner, NewString("Shared"), nullptr, nullptr); },
         &MissingMethodException_Class, nullptr},
        {"the method raises", [this] { SetupCoroutine_InvokeMember(nullptr, runner, NewString("Throws"), nullptr, nullptr); },
         &InvalidOperationException_Class, "thrown by the script"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ManagedException* exception = Raised(c.call);
        ASSERT_NE(nullptr, exception);
        EXPECT_EQ(c.raised, exception->klass) << exception->klass->name;
        if (c.message != nullptr)
        {
            EXPECT_EQ(c.message, ExceptionMessage(exception));
        }
    }
    EXPECT_EQ(Texts{}, TakeEvents());
}

TEST_F(SetupCoroutineTest, TypeInvokeMemberHonoursTheBindingFlagsAndRejectsWhatItCannotDo)
{
    ManagedObjectHeader* type = TypeFromHandle(&Runner_Class);
    const int32_t statics = BindingFlags_InvokeMethod | BindingFlags_Static | BindingFlags_Public;
    EXPECT_EQ(nullptr, Type_InvokeMember(type, NewString("Shared"), statics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ((Texts{"Shared"}), TakeEvents());

    // An instance method on a target of another class, a null name, no invoke flag, a binder.
    ManagedObjectHeader* other = NewManagedObject(&Routine_Class);
    const int32_t instance = BindingFlags_InvokeMethod | BindingFlags_Instance | BindingFlags_NonPublic;
    const std::pair<std::function<void()>, ManagedClassRecord*> failures[] = {
        {[&] { Type_InvokeMember(type, NewString("Plain"), instance, nullptr, other, nullptr, nullptr, nullptr, nullptr, nullptr); },
         &ArgumentException_Class},
        {[&] { Type_InvokeMember(type, nullptr, instance, nullptr, runner, nullptr, nullptr, nullptr, nullptr, nullptr); },
         &ArgumentNullException_Class},
        {[&] { Type_InvokeMember(type, NewString("Plain"), BindingFlags_Instance | BindingFlags_Public, nullptr, runner, nullptr, nullptr, nullptr,
                                 nullptr, nullptr); },
         &NotSupportedException_Class},
        {[&] { Type_InvokeMember(type, NewString("Plain"), instance, other, runner, nullptr, nullptr, nullptr, nullptr, nullptr); },
         &NotSupportedException_Class},
        // Neither public nor non-public members asked for: nothing is found.
        {[&] { Type_InvokeMember(type, NewString("Plain"), BindingFlags_InvokeMethod | BindingFlags_Instance, nullptr, runner, nullptr, nullptr,
                                 nullptr, nullptr, nullptr); },
         &MissingMethodException_Class},
        {[&] { Type_InvokeMember(nullptr, NewString("Plain"), instance, nullptr, runner, nullptr, nullptr, nullptr, nullptr, nullptr); },
         &NullReferenceException_Class},
    };
    for (size_t i = 0; i < std::size(failures); ++i)
    {
        SCOPED_TRACE(i);
        ManagedException* exception = Raised(failures[i].first);
        ASSERT_NE(nullptr, exception);
        EXPECT_EQ(failures[i].second, exception->klass) << exception->klass->name;
    }
    EXPECT_EQ(Texts{}, TakeEvents());
}
