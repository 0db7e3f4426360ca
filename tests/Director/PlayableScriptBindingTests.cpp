// The engine side of the script Playable handle: a released handle raises "GetRef" in every call
// but the release, connect and disconnect; out-of-range lookups answer null; the list fillers keep
// the items past the new count and refuse a null list first; the handle's managed members keep
// their serial numbers, equality and bounds checks.
#include <functional>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Director/PlayableScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "tests/Director/DirectorTestSupport.h"

using namespace DirectorTestScripts;
using namespace VexelEngine;

namespace
{
    class PlayableScriptBindingTest : public DirectorTest
    {
    };

    // "<exception class>: <message>", or "" when the call returns.
    std::string Raised(const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            EngineString text = ScriptingStringToUtf8(wrapper.exception->message);
            return std::string(wrapper.exception->klass->name) + ": " + std::string(text.c_str(), text.size());
        }
        return "";
    }

    ManagedList* NewList(int32_t capacity, int32_t size, ManagedObjectHeader* filler)
    {
        ManagedClassRecord* element = &Playable_Class;
        auto* list = static_cast<ManagedList*>(NewManagedObject(MakeGenericClass(&List_Class, &element, 1)));
        list->_items = ScriptingArrayNew(&Playable_Class, sizeof(void*), capacity);
        for (int32_t i = 0; i < size; ++i)
            ScriptingArraySetRef(list->_items, i, filler);
        list->_size = size;
        return list;
    }
}

TEST_F(PlayableScriptBindingTest, AReleasedHandleRaisesGetRefExceptInReleaseConnectAndDisconnect)
{
    namespace B = PlayableScriptBindings;
    Playable_Instance* released = New(Plain_Class, "released");
    Playable_Instance* alive = New(Plain_Class, "alive");
    Playable_Dispose(released, nullptr);
    ManagedList* list = NewList(4, 0, nullptr);
    struct Case
    {
        const char* call;
        std::function<void()> run;
        bool raises;
    };
    const Case cases[] = {
        {"GetUniqueIDInternal", [&] { B::GetUniqueIDInternal(released); }, true},
        {"SetInputWeightInternal", [&] { B::SetInputWeightInternal(released, 0, 1.0f); }, true},
        {"GetInputWeightInternal", [&] { B::GetInputWeightInternal(released, 0); }, true},
        {"get_time", [&] { B::get_time(released); }, true},
        {"set_time", [&] { B::set_time(released, 1.0); }, true},
        {"get_state", [&] { B::get_state(released); }, true},
        {"set_state", [&] { B::set_state(released, 0); }, true},
        {"GetInput", [&] { B::GetInput(released, 0); }, true},
        {"GetInputs", [&] { B::GetInputs(released); }, true},
        {"get_inputCount", [&] { B::get_inputCount(released); }, true},
        {"get_outputCount", [&] { B::get_outputCount(released); }, true},
        {"ClearInputs", [&] { B::ClearInputs(released); }, true},
        {"GetOutput", [&] { B::GetOutput(released, 0); }, true},
        {"GetOutputs", [&] { B::GetOutputs(released); }, true},
        {"GetInputsInternal", [&] { B::GetInputsInternal(released, list); }, true},
        {"GetOutputsInternal", [&] { B::GetOutputsInternal(released, list); }, true},
        {"a null handle", [&] { B::get_inputCount(nullptr); }, true},
        {"ReleaseEnginePlayable", [&] { B::ReleaseEnginePlayable(released); }, false},
        {"ReleaseEnginePlayable of null", [&] { B::ReleaseEnginePlayable(nullptr); }, false},
        {"ConnectInternal", [&] { EXPECT_TRUE(B::ConnectInternal(released, alive, -1, -1)); }, false},
        {"DisconnectInternal", [&] { B::DisconnectInternal(released, 0); }, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raised(c.run), c.raises ? "NullReferenceException: GetRef" : "") << c.call;
    // The connect made an empty input on the live node.
    ASSERT_EQ(Native(alive)->GetInputs().size(), 1u);
    EXPECT_EQ(Native(alive)->GetInputs()[0].playable, nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayableScriptBindingTest, LookupsAndListsOfInputsAndOutputs)
{
    namespace B = PlayableScriptBindings;
    Playable_Instance* root = New(Plain_Class, "root");
    Playable_Instance* a = New(Plain_Class, "a");
    Playable_Instance* b = New(Plain_Class, "b");
    ASSERT_TRUE(B::ConnectInternal(a, root, -1, -1));
    ASSERT_TRUE(B::ConnectInternal(b, root, -1, -1));
    ManagedObjectHeader* marker = NewManagedObject(&Plain_Class);

    EXPECT_EQ(B::GetInput(root, -1), nullptr);
    EXPECT_EQ(B::GetInput(root, 2), nullptr);
    EXPECT_EQ(B::GetInput(root, 0), a);
    EXPECT_EQ(B::GetInput(root, 1), b);
    EXPECT_EQ(B::GetOutput(a, 0), root);
    EXPECT_EQ(B::GetOutput(root, 0), nullptr);
    EXPECT_EQ(B::GetOutput(root, 1), nullptr);
    EXPECT_EQ(B::get_inputCount(root), 2);
    EXPECT_EQ(B::get_outputCount(root), 1);
    ManagedArray* inputs = B::GetInputs(root);
    ASSERT_EQ(inputs->GetLength(), 2u);
    EXPECT_EQ(ScriptingArrayGetRef(inputs, 0), a);
    EXPECT_EQ(B::GetOutputs(b)->GetLength(), 1u);
    EXPECT_EQ(B::GetInputWeightInternal(root, 2), -1.0f);
    EXPECT_TRUE(B::SetInputWeightInternal(root, 0, -0.5f));
    EXPECT_EQ(B::GetInputWeightInternal(root, 0), 1.0f);

    struct Case
    {
        const char* what;
        int32_t capacity, size;
        int32_t newSize;
        size_t arrayLength;
        bool keepsTail;
    };
    const Case cases[] = {
        {"a list of capacity 8 holding 5 keeps items 2 to 4", 8, 5, 2, 8, true},
        {"a shorter item array is replaced", 1, 1, 2, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ManagedList* list = NewList(c.capacity, c.size, marker);
        const int32_t version = list->_version;
        B::GetInputsInternal(root, list);
        EXPECT_EQ(list->_size, c.newSize);
        EXPECT_EQ(list->_version, version + 1);
        ASSERT_EQ(list->_items->GetLength(), c.arrayLength);
        EXPECT_EQ(ScriptingArrayGetRef(list->_items, 0), a);
        EXPECT_EQ(ScriptingArrayGetRef(list->_items, 1), b);
        for (int32_t i = 2; c.keepsTail && i < 5; ++i)
            EXPECT_EQ(ScriptingArrayGetRef(list->_items, i), marker) << i;
    }
    EXPECT_EQ(Raised([&] { B::GetInputsInternal(root, nullptr); }), "ArgumentException: The results list cannot be null");
    Playable_Dispose(root, nullptr);
    EXPECT_EQ(Raised([&] { B::GetOutputsInternal(root, nullptr); }), "ArgumentException: The results list cannot be null")
        << "the list is checked before the handle";
}

TEST_F(PlayableScriptBindingTest, TheHandleDrawsSerialNumbersComparesByNodeAndChecksItsPorts)
{
    Playable_Instance* first = New(Plain_Class, "first");
    Playable_Instance* second = New(Plain_Class, "second");
    EXPECT_EQ(second->m_UniqueId, first->m_UniqueId + 1);
    EXPECT_EQ(Playable_GetHashCode(first, nullptr), first->m_UniqueId);
    EXPECT_FALSE(Playable_op_Equality(nullptr, first, second, nullptr));
    EXPECT_TRUE(Playable_Equals(first, first, nullptr));

    auto* detached = static_cast<Playable_Instance*>(NewManagedObject(&Plain_Class));
    Playable_ctor_Create(detached, 0, nullptr);
    EXPECT_TRUE(Playable_op_Equality(nullptr, detached, nullptr, nullptr));
    EXPECT_FALSE(Playable_op_Implicit(nullptr, detached, nullptr));
    EXPECT_FALSE(Playable_IsNativePlayableAlive(nullptr, detached, nullptr));

    struct Case
    {
        const char* what;
        std::function<void()> call;
        std::string raised;
    };
    const Case cases[] = {
        {"Connect with ports -1 and -1", [&] { EXPECT_TRUE(Playable_Connect(nullptr, first, second, nullptr)); }, ""},
        {"a source port on a source without inputs", [&] { Playable_Connect_Ports(nullptr, first, second, 0, -1, nullptr); },
         "IndexOutOfRangeException: Input index 0 is out of range: the playable has 0 inputs"},
        {"GetInputWeight(-1)", [&] { Playable_GetInputWeight(second, -1, nullptr); },
         "IndexOutOfRangeException: Index must be greater than or equal to 0"},
        {"a null-like source", [&] { Playable_Connect(nullptr, detached, second, nullptr); },
         "NullReferenceException: Playable source is null or has no engine node"},
        {"a port below -1", [&] { Playable_Connect_Ports(nullptr, first, second, -1, -2, nullptr); },
         "IndexOutOfRangeException: Index must be greater than or equal to 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raised(c.call), c.raised) << c.what;

    Playable_Dispose(first, nullptr);
    EXPECT_TRUE(Playable_op_Equality(nullptr, first, nullptr, nullptr));
    Playable_Dispose(first, nullptr);
    EXPECT_EQ(first->m_NativePlayable, nullptr);
    m_Log.Clear();
}
