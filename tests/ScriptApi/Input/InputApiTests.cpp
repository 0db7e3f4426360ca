// VexelEngine.Input and VexelEngine.Touch over doubles of the engine's input bindings: what the
// wrappers pass and return, the zeroed values they hand over, and the touch array.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/InputEnums.h"
#include "ScriptApi/Input/Touch.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;
using ApplicationTests::CallByName;
using ApplicationTests::Catch;
using ApplicationTests::ClassName;
using ApplicationTests::Text;
using ApplicationTests::Utf8;

namespace
{
    // What the doubles received and answer. Managed references are kept as addresses only.
    struct InputDoubleState
    {
        std::vector<std::pair<std::string, int32_t>> intCalls;
        std::vector<std::pair<std::string, uintptr_t>> stringCalls;
        ManagedBool boolAnswer = 0;
        float floatAnswer = 0.0f;

        std::vector<Touch> touches;  // the engine's touch table of the frame
        int32_t countOverride = 0;
        bool useCountOverride = false;
        int32_t touchCountCalls = 0;
        std::vector<int32_t> getTouchIndices;
        bool receivedNonZeroTouch = false;

        Vector3 mousePosition{};
        bool receivedNonZeroMouse = false;
        std::vector<Vector2> cursorPositions;
        std::vector<int32_t> compositionModes;
    };
    InputDoubleState s_State;
    ManagedString* s_InputString;  // static storage: the collector sees it
    ManagedString* s_CompositionString;

    template<const char* Name>
    ManagedBool IntToBoolDouble(int32_t value)
    {
        s_State.intCalls.emplace_back(Name, value);
        return s_State.boolAnswer;
    }

    template<const char* Name>
    float AxisDouble(ManagedString* name)
    {
        s_State.stringCalls.emplace_back(Name, reinterpret_cast<uintptr_t>(name));
        return s_State.floatAnswer;
    }

    ManagedBool ButtonDouble(ManagedString* name)
    {
        s_State.stringCalls.emplace_back("GetButton", reinterpret_cast<uintptr_t>(name));
        return s_State.boolAnswer;
    }

    void MousePositionDouble(Vector3* value)
    {
        s_State.receivedNonZeroMouse = value->x != 0.0f || value->y != 0.0f || value->z != 0.0f;
        *value = s_State.mousePosition;
    }

    int32_t TouchCountDouble()
    {
        ++s_State.touchCountCalls;
        return s_State.useCountOverride ? s_State.countOverride : static_cast<int32_t>(s_State.touches.size());
    }

    // Like the engine's binding: an index outside the frame's touches raises ArgumentException.
    void GetTouchDouble(int32_t index, Touch* value)
    {
        s_State.getTouchIndices.push_back(index);
        static const Touch kZero{};
        if (std::memcmp(value, &kZero, sizeof(Touch)) != 0)
            s_State.receivedNonZeroTouch = true;
        if (index < 0 || index >= static_cast<int32_t>(s_State.touches.size()))
            RaiseManagedException(GetArgumentException("Index out of bounds."));
        std::memcpy(value, &s_State.touches[static_cast<size_t>(index)], sizeof(Touch));
    }

    ManagedString* InputStringDouble() { return s_InputString; }
    ManagedString* CompositionStringDouble() { return s_CompositionString; }
    ManagedBool PressureSupportedDouble() { return s_State.boolAnswer; }
    void CompositionModeDouble(int32_t mode) { s_State.compositionModes.push_back(mode); }

    void CursorPositionDouble(Vector2* value)
    {
        s_State.cursorPositions.push_back(*value);
        // The engine may write into what it was given; the script's value must not change.
        value->x = -1.0f;
        value->y = -1.0f;
    }

    constexpr char kGetKeyInt[] = "GetKeyInt";
    constexpr char kGetKeyDownInt[] = "GetKeyDownInt";
    constexpr char kGetKeyUpInt[] = "GetKeyUpInt";
    constexpr char kGetMouseButton[] = "GetMouseButton";
    constexpr char kGetMouseButtonDown[] = "GetMouseButtonDown";
    constexpr char kGetMouseButtonUp[] = "GetMouseButtonUp";
    constexpr char kGetAxis[] = "GetAxis";
    constexpr char kGetAxisRaw[] = "GetAxisRaw";

    // get_anyKeyDown and GetJoystickNames are left unregistered for the missing-call test.
    void RegisterInputDoubles()
    {
        static const bool s_Registered = [] {
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_GetKeyInt>(&IntToBoolDouble<kGetKeyInt>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_GetKeyDownInt>(&IntToBoolDouble<kGetKeyDownInt>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_GetKeyUpInt>(&IntToBoolDouble<kGetKeyUpInt>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_GetMouseButton>(&IntToBoolDouble<kGetMouseButton>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_GetMouseButtonDown>(&IntToBoolDouble<kGetMouseButtonDown>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_GetMouseButtonUp>(&IntToBoolDouble<kGetMouseButtonUp>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_GetAxis>(&AxisDouble<kGetAxis>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_GetAxisRaw>(&AxisDouble<kGetAxisRaw>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_GetButton>(&ButtonDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_INTERNAL_get_mousePosition>(&MousePositionDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_get_touchCount>(&TouchCountDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_INTERNAL_CALL_GetTouch>(&GetTouchDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_get_inputString>(&InputStringDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_get_touchPressureSupported>(&PressureSupportedDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_set_imeCompositionMode>(&CompositionModeDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_INTERNAL_set_compositionCursorPos>(&CursorPositionDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Input_get_compositionString>(&CompositionStringDouble);
            return true;
        }();
        (void)s_Registered;
    }

    // A touch whose fields all differ, so a field copied from the wrong place shows.
    Touch MakeTouch(int32_t finger)
    {
        float f = static_cast<float>(finger * 100);
        return Touch{finger,         {f + 1, f + 2},   {f + 3, f + 4}, {f + 5, f + 6}, f + 7,  finger + 2, kTouchPhaseMoved,
                     kTouchTypeStylus, f + 8, f + 9, f + 10, f + 11, f + 12, f + 13};
    }

    bool SameTouch(const Touch& a, const Touch& b) { return std::memcmp(&a, &b, sizeof(Touch)) == 0; }

    class InputTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterInputDoubles();
            s_State = InputDoubleState{};
            s_InputString = nullptr;
            s_CompositionString = nullptr;
        }
    };

    struct IntCallCase
    {
        const char* member;
        ManagedBool (*call)(void*, int32_t, const MethodRecord*);
        const char* binding;
    };

    const IntCallCase kIntCalls[] = {
        {"GetKey", &Input_GetKey, kGetKeyInt},
        {"GetKeyDown", &Input_GetKeyDown, kGetKeyDownInt},
        {"GetKeyUp", &Input_GetKeyUp, kGetKeyUpInt},
        {"GetMouseButton", &Input_GetMouseButton, kGetMouseButton},
        {"GetMouseButtonDown", &Input_GetMouseButtonDown, kGetMouseButtonDown},
        {"GetMouseButtonUp", &Input_GetMouseButtonUp, kGetMouseButtonUp},
    };

    TEST_F(InputTest, KeyAndMouseButtonMembersPassTheCodeUnchangedAndReturnTheAnswer)
    {
        for (const IntCallCase& c : kIntCalls)
        {
            SCOPED_TRACE(c.member);
            s_State.intCalls.clear();
            s_State.boolAnswer = 1;
            EXPECT_EQ(1, c.call(nullptr, 323, nullptr));
            s_State.boolAnswer = 0;
            EXPECT_EQ(0, c.call(nullptr, -5, nullptr));
            // Reached by name, as script code and the engine find the member.
            int32_t code = 0x7fffffff;
            void* arguments[] = {&code};
            ManagedException* exception = nullptr;
            CallByName(&Input_Class, c.member, 1, arguments, &exception);
            EXPECT_EQ(nullptr, exception);
            using Call = std::pair<std::string, int32_t>;
            EXPECT_EQ((std::vector<Call>{{c.binding, 323}, {c.binding, -5}, {c.binding, 0x7fffffff}}), s_State.intCalls);
        }
    }

    TEST_F(InputTest, AxisAndButtonNamesReachTheEngineAsTheSameString)
    {
        ManagedString* horizontal = Text("Horizontal");
        s_State.floatAnswer = -0.25f;
        EXPECT_EQ(-0.25f, Input_GetAxis(nullptr, horizontal, nullptr));
        s_State.floatAnswer = 1.0f;
        EXPECT_EQ(1.0f, Input_GetAxisRaw(nullptr, nullptr, nullptr));
        s_State.boolAnswer = 1;
        EXPECT_EQ(1, Input_GetButton(nullptr, horizontal, nullptr));
        using Call = std::pair<std::string, uintptr_t>;
        uintptr_t address = reinterpret_cast<uintptr_t>(horizontal);
        EXPECT_EQ((std::vector<Call>{{"GetAxis", address}, {"GetAxisRaw", 0}, {"GetButton", address}}), s_State.stringCalls);
    }

    TEST_F(InputTest, MousePositionIsFilledFromAZeroedVector)
    {
        s_State.mousePosition = Vector3{12.5f, 300.0f, 0.0f};
        Vector3 position = Input_get_mousePosition(nullptr, nullptr);
        EXPECT_FALSE(s_State.receivedNonZeroMouse);
        EXPECT_EQ(12.5f, position.x);
        EXPECT_EQ(300.0f, position.y);
        EXPECT_EQ(0.0f, position.z);
        // The reflective form boxes the result as a Vector3.
        ManagedException* exception = nullptr;
        ManagedObjectHeader* boxed = CallByName(&Input_Class, "get_mousePosition", 0, nullptr, &exception);
        ASSERT_EQ(nullptr, exception);
        ASSERT_NE(nullptr, boxed);
        EXPECT_EQ(&Vector3_Class, boxed->klass);
        EXPECT_EQ(300.0f, static_cast<Vector3*>(UnboxValue(boxed))->y);
    }

    TEST_F(InputTest, CompositionMembersPassTheirValues)
    {
        Vector2 cursor{4.0f, 8.0f};
        Input_set_compositionCursorPos(nullptr, cursor, nullptr);
        EXPECT_EQ(4.0f, cursor.x);  // a copy went to the engine
        ASSERT_EQ(1u, s_State.cursorPositions.size());
        EXPECT_EQ(4.0f, s_State.cursorPositions[0].x);
        EXPECT_EQ(8.0f, s_State.cursorPositions[0].y);

        Input_set_imeCompositionMode(nullptr, 2, nullptr);
        EXPECT_EQ(std::vector<int32_t>{2}, s_State.compositionModes);

        s_InputString = Text("ab");
        EXPECT_EQ(s_InputString, Input_get_inputString(nullptr, nullptr));
        // The composition text is a member of the class, found by name as the text field's key
        // path and the layout field call it.
        s_CompositionString = Text("ka");
        ManagedException* raised = nullptr;
        EXPECT_EQ(static_cast<void*>(s_CompositionString), CallByName(&Input_Class, "get_compositionString", 0, nullptr, &raised));
        EXPECT_EQ(nullptr, raised);
        s_State.boolAnswer = 1;
        EXPECT_EQ(1, Input_get_touchPressureSupported(nullptr, nullptr));
    }

    TEST_F(InputTest, WithoutTouchesTheArrayIsEmptyAndNoTouchIsRead)
    {
        EXPECT_EQ(0, Input_get_touchCount(nullptr, nullptr));
        ManagedArray* touches = Input_get_touches(nullptr, nullptr);
        ASSERT_NE(nullptr, touches);
        EXPECT_EQ(0, touches->GetLength());
        EXPECT_EQ(&Touch_Class, touches->klass->elementClass);
        EXPECT_TRUE(s_State.getTouchIndices.empty());

        // A negative count from the engine is no touches too, not an overflow.
        s_State.useCountOverride = true;
        s_State.countOverride = -3;
        ManagedException* raised = Catch([&] { touches = Input_get_touches(nullptr, nullptr); });
        EXPECT_EQ(nullptr, raised);
        ASSERT_NE(nullptr, touches);
        EXPECT_EQ(0, touches->GetLength());
        EXPECT_TRUE(s_State.getTouchIndices.empty());
    }

    TEST_F(InputTest, GetTouchCopiesTheEngineRecordAndOutOfRangeRaises)
    {
        s_State.touches = {MakeTouch(0)};
        Touch touch = Input_GetTouch(nullptr, 0, nullptr);
        EXPECT_FALSE(s_State.receivedNonZeroTouch);
        EXPECT_TRUE(SameTouch(s_State.touches[0], touch));
        EXPECT_EQ(0, Touch_get_fingerId(&touch, nullptr));
        EXPECT_EQ(1.0f, Touch_get_position(&touch, nullptr).x);
        EXPECT_EQ(2.0f, Touch_get_position(&touch, nullptr).y);
        EXPECT_EQ(2, Touch_get_tapCount(&touch, nullptr));
        EXPECT_EQ(kTouchPhaseMoved, Touch_get_phase(&touch, nullptr));
        EXPECT_EQ(8.0f, Touch_get_pressure(&touch, nullptr));
        EXPECT_EQ(9.0f, Touch_get_maximumPossiblePressure(&touch, nullptr));

        // Changing the copy leaves the engine's record alone.
        touch.tapCount = 99;
        EXPECT_EQ(2, s_State.touches[0].tapCount);

        for (int32_t index : {1, -1})
        {
            SCOPED_TRACE(index);
            ManagedException* raised = Catch([index] { Input_GetTouch(nullptr, index, nullptr); });
            ASSERT_NE(nullptr, raised);
            EXPECT_EQ("System.ArgumentException", ClassName(raised));
            EXPECT_EQ("Index out of bounds.", Utf8(raised->message));
        }
    }

    TEST_F(InputTest, TouchesReadTheCountOnceAndCopyEachRecordInOrder)
    {
        s_State.touches = {MakeTouch(0), MakeTouch(1), MakeTouch(2)};
        ManagedArray* first = Input_get_touches(nullptr, nullptr);
        EXPECT_EQ(1, s_State.touchCountCalls);
        EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), s_State.getTouchIndices);
        EXPECT_FALSE(s_State.receivedNonZeroTouch);
        ASSERT_EQ(3, first->GetLength());
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_TRUE(SameTouch(s_State.touches[i], first->At<Touch>(i))) << "element " << i;

        ManagedArray* second = Input_get_touches(nullptr, nullptr);
        EXPECT_NE(first, second);  // a new array on every call
        second->At<Touch>(0).fingerId = 42;
        EXPECT_EQ(0, first->At<Touch>(0).fingerId);
    }

    TEST(TouchTest, BoxedEntriesReadTheValueBehindTheHeader)
    {
        Touch touch = MakeTouch(3);
        ManagedObjectHeader* boxed = BoxValue(&Touch_Class, &touch);
        EXPECT_EQ(3, Touch_get_fingerId_Boxed(boxed, nullptr));
        EXPECT_EQ(301.0f, Touch_get_position_Boxed(boxed, nullptr).x);
        EXPECT_EQ(302.0f, Touch_get_position_Boxed(boxed, nullptr).y);
        EXPECT_EQ(5, Touch_get_tapCount_Boxed(boxed, nullptr));
        EXPECT_EQ(kTouchPhaseMoved, Touch_get_phase_Boxed(boxed, nullptr));
        EXPECT_EQ(308.0f, Touch_get_pressure_Boxed(boxed, nullptr));
        EXPECT_EQ(309.0f, Touch_get_maximumPossiblePressure_Boxed(boxed, nullptr));

        // Reflective invocation passes the address of the value and boxes the enum result.
        const MethodRecord* getPhase = FindMethod(&Touch_Class, "get_phase", 0);
        ASSERT_NE(nullptr, getPhase);
        ManagedException* exception = nullptr;
        ManagedObjectHeader* phase = InvokeMethod(getPhase, &touch, nullptr, &exception);
        ASSERT_EQ(nullptr, exception);
        EXPECT_EQ(&TouchPhase_Class, phase->klass);
        EXPECT_EQ(kTouchPhaseMoved, *static_cast<int32_t*>(UnboxValue(phase)));
    }

    TEST(TouchTest, MarshalingStubsCopyEveryFieldAndTheFieldsMatchTheRecord)
    {
        Touch managed = MakeTouch(7);
        Touch native{};
        Touch_MarshalToNative(&managed, &native);
        EXPECT_TRUE(SameTouch(managed, native));
        Touch back{};
        Touch_MarshalFromNative(&native, &back);
        EXPECT_TRUE(SameTouch(managed, back));
        Touch_MarshalCleanup(&native);

        // The managed fields sit where the engine's record has them (boxed offsets).
        EXPECT_EQ(sizeof(Touch), Touch_Class.valueSize);
        const char* const names[] = {"fingerId", "position",  "rawPosition", "deltaPosition", "deltaTime",     "tapCount",      "phase",
                                     "type",     "pressure",  "maximumPossiblePressure", "radius", "radiusVariance", "altitudeAngle", "azimuthAngle"};
        const size_t offsets[] = {0, 4, 12, 20, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64};
        for (size_t i = 0; i < std::size(names); ++i)
        {
            const FieldRecord* field = FindField(&Touch_Class, names[i]);
            ASSERT_NE(nullptr, field) << names[i];
            EXPECT_EQ(sizeof(ManagedObjectHeader) + offsets[i], field->offset) << names[i];
        }
    }

    struct MissingInputCase
    {
        const char* member;
        const char* signature;
    };

    TEST(InputMissingCallTest, UnregisteredCallsRaiseMissingMethodWithTheFullSignatureEveryTime)
    {
        const MissingInputCase cases[] = {
            {"get_anyKeyDown", "VexelEngine.Input::get_anyKeyDown()"},
            {"GetJoystickNames", "VexelEngine.Input::GetJoystickNames()"},
        };
        for (const MissingInputCase& c : cases)
            for (int attempt = 0; attempt < 2; ++attempt)
            {
                SCOPED_TRACE(std::string(c.member) + " attempt " + std::to_string(attempt));
                ManagedException* exception = nullptr;
                CallByName(&Input_Class, c.member, 0, nullptr, &exception);
                ASSERT_NE(nullptr, exception);
                EXPECT_EQ("System.MissingMethodException", ClassName(exception));
                EXPECT_EQ(c.signature, Utf8(exception->message));
            }
    }
}
