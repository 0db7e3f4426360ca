// VexelEngine.TouchScreenKeyboard over doubles of the engine's keyboard bindings: the
// construction record, the Open overloads, the finalizer's release, the wrappers' receivers and
// the platform decision of isSupported.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Input/InputEnums.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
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
    struct ConstructionCall
    {
        uintptr_t keyboard;
        TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
        std::string text;
        std::string placeholder;  // "<null>" for null
    };

    struct KeyboardDoubleState
    {
        std::vector<ConstructionCall> constructions;
        std::vector<std::pair<uintptr_t, uintptr_t>> destroyed;  // keyboard, handle it held
        bool destroyRaises = false;
        std::vector<std::pair<std::string, uintptr_t>> receivers;
        ManagedBool boolAnswer = 0;
        int32_t platform = 8;
    };
    KeyboardDoubleState s_Keyboard;
    ManagedString* s_KeyboardText;  // static storage: the collector sees it
    char s_Handles[4];              // the engine's keyboards, by address

    void ConstructorHelperDouble(TouchScreenKeyboard_Instance* self, TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
                                 ManagedString* text, ManagedString* placeholder)
    {
        s_Keyboard.constructions.push_back({reinterpret_cast<uintptr_t>(self), *arguments, Utf8(text), Utf8(placeholder)});
        self->m_Ptr = &s_Handles[s_Keyboard.constructions.size() % 4];
    }

    // Keyboards the tests drop are finalized later on the collector's finalizer thread; only the
    // test thread's calls are recorded.
    std::atomic<std::thread::id> s_TestThread;

    void DestroyDouble(TouchScreenKeyboard_Instance* self)
    {
        if (std::this_thread::get_id() != s_TestThread.load())
        {
            self->m_Ptr = nullptr;
            return;
        }
        s_Keyboard.destroyed.emplace_back(reinterpret_cast<uintptr_t>(self), reinterpret_cast<uintptr_t>(self->m_Ptr));
        self->m_Ptr = nullptr;
        if (s_Keyboard.destroyRaises)
            RaiseManagedException(GetInvalidOperationException("keyboard gone"));
    }

    ManagedString* GetTextDouble(TouchScreenKeyboard_Instance* self)
    {
        s_Keyboard.receivers.emplace_back("get_text", reinterpret_cast<uintptr_t>(self));
        return s_KeyboardText;
    }

    void SetTextDouble(TouchScreenKeyboard_Instance* self, ManagedString* value)
    {
        s_Keyboard.receivers.emplace_back("set_text", reinterpret_cast<uintptr_t>(self));
        s_KeyboardText = value;
    }

    template<const char* Name>
    ManagedBool GetBoolDouble(TouchScreenKeyboard_Instance* self)
    {
        s_Keyboard.receivers.emplace_back(Name, reinterpret_cast<uintptr_t>(self));
        return s_Keyboard.boolAnswer;
    }

    void SetActiveDouble(TouchScreenKeyboard_Instance* self, ManagedBool value)
    {
        s_Keyboard.receivers.emplace_back("set_active", reinterpret_cast<uintptr_t>(self));
        s_Keyboard.boolAnswer = value;
    }

    int32_t PlatformDouble() { return s_Keyboard.platform; }

    constexpr char kGetActive[] = "get_active";
    constexpr char kGetDone[] = "get_done";
    constexpr char kGetWasCanceled[] = "get_wasCanceled";

    // set_hideInput stays unregistered for the missing-call test.
    void RegisterKeyboardDoubles()
    {
        static const bool s_Registered = [] {
            RegisterInternalCallDouble<VexelEngine::InternalCalls::TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper>(&ConstructorHelperDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::TouchScreenKeyboard_Destroy>(&DestroyDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::TouchScreenKeyboard_get_text>(&GetTextDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::TouchScreenKeyboard_set_text>(&SetTextDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::TouchScreenKeyboard_get_active>(&GetBoolDouble<kGetActive>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::TouchScreenKeyboard_set_active>(&SetActiveDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::TouchScreenKeyboard_get_done>(&GetBoolDouble<kGetDone>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::TouchScreenKeyboard_get_wasCanceled>(&GetBoolDouble<kGetWasCanceled>);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Application_get_platform>(&PlatformDouble);
            return true;
        }();
        (void)s_Registered;
    }

    class TouchScreenKeyboardTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterKeyboardDoubles();
            s_TestThread.store(std::this_thread::get_id());
            s_Keyboard = KeyboardDoubleState{};
            s_KeyboardText = nullptr;
        }
    };

    struct OpenCase
    {
        const char* name;
        int32_t type;
        ManagedBool autocorrection, multiline, secure, alert;
        uint32_t expected[5];
    };

    const OpenCase kOpenCases[] = {
        {"all off", 0, 0, 0, 0, 0, {0, 0, 0, 0, 0}},
        {"all on", 7, 1, 1, 1, 1, {7, 1, 1, 1, 1}},
        {"mixed", 4, 1, 0, 1, 0, {4, 1, 0, 1, 0}},
        // A bool byte other than 1 still counts as true and crosses as 1.
        {"non-canonical true", 2, 2, 255, 0, 3, {2, 1, 1, 0, 1}},
    };

    TEST_F(TouchScreenKeyboardTest, OpenFillsTheConstructionRecordWithTheTypeAndFlagWords)
    {
        for (const OpenCase& c : kOpenCases)
        {
            SCOPED_TRACE(c.name);
            s_Keyboard.constructions.clear();
            TouchScreenKeyboard_Instance* keyboard = TouchScreenKeyboard_Open_Full(nullptr, Text("hello"), c.type, c.autocorrection, c.multiline,
                                                                                   c.secure, c.alert, Text("name"), nullptr);
            ASSERT_NE(nullptr, keyboard);
            EXPECT_EQ(&TouchScreenKeyboard_Class, keyboard->klass);
            ASSERT_EQ(1u, s_Keyboard.constructions.size());
            const ConstructionCall& call = s_Keyboard.constructions[0];
            EXPECT_EQ(reinterpret_cast<uintptr_t>(keyboard), call.keyboard);
            const uint32_t words[] = {call.arguments.keyboardType, call.arguments.autocorrection, call.arguments.multiline,
                                      call.arguments.secure, call.arguments.alert};
            EXPECT_EQ(std::vector<uint32_t>(c.expected, c.expected + 5), std::vector<uint32_t>(words, words + 5));
            EXPECT_EQ("hello", call.text);
            EXPECT_EQ("name", call.placeholder);
            EXPECT_NE(nullptr, keyboard->m_Ptr);  // the handle the engine stored
        }
    }

    TEST_F(TouchScreenKeyboardTest, FiveArgumentOpenUsesNoAlertAndTheEmptyPlaceholder)
    {
        TouchScreenKeyboard_Instance* keyboard = TouchScreenKeyboard_Open(nullptr, Text("t"), 3, 1, 1, 1, nullptr);
        ASSERT_NE(nullptr, keyboard);
        ASSERT_EQ(1u, s_Keyboard.constructions.size());
        EXPECT_EQ(3u, s_Keyboard.constructions[0].arguments.keyboardType);
        EXPECT_EQ(1u, s_Keyboard.constructions[0].arguments.secure);
        EXPECT_EQ(0u, s_Keyboard.constructions[0].arguments.alert);
        EXPECT_EQ("", s_Keyboard.constructions[0].placeholder);  // an empty string, not null

        // Both overloads are reachable by name, told apart by their parameter counts.
        ManagedString* text = Text("x");
        int32_t type = 1;
        ManagedBool on = 1, off = 0;
        ManagedString* placeholder = Text("p");
        void* five[] = {text, &type, &on, &off, &on};
        void* seven[] = {text, &type, &on, &off, &on, &on, placeholder};
        ManagedException* exception = nullptr;
        EXPECT_NE(nullptr, CallByName(&TouchScreenKeyboard_Class, "Open", 5, five, &exception));
        EXPECT_EQ(nullptr, exception);
        EXPECT_NE(nullptr, CallByName(&TouchScreenKeyboard_Class, "Open", 7, seven, &exception));
        EXPECT_EQ(nullptr, exception);
        ASSERT_EQ(3u, s_Keyboard.constructions.size());
        EXPECT_EQ(0u, s_Keyboard.constructions[1].arguments.alert);
        EXPECT_EQ(1u, s_Keyboard.constructions[2].arguments.alert);
        EXPECT_EQ("p", s_Keyboard.constructions[2].placeholder);
    }

    TEST_F(TouchScreenKeyboardTest, NegativeKeyboardTypeRaisesOverflowBeforeTheEngineIsCalled)
    {
        ManagedException* raised = Catch([] { TouchScreenKeyboard_Open_Full(nullptr, Text("t"), -1, 0, 0, 0, 0, Text(""), nullptr); });
        ASSERT_NE(nullptr, raised);
        EXPECT_EQ("System.OverflowException", ClassName(raised));
        EXPECT_EQ("Value was either too large or too small for a UInt32.", Utf8(raised->message));
        EXPECT_TRUE(s_Keyboard.constructions.empty());
    }

    TEST_F(TouchScreenKeyboardTest, FinalizerGivesTheHandleBackAndRaisesAgainAfterTheBaseFinalizer)
    {
        TouchScreenKeyboard_Instance* keyboard = TouchScreenKeyboard_Open(nullptr, Text("t"), 0, 0, 0, 0, nullptr);
        uintptr_t handle = reinterpret_cast<uintptr_t>(keyboard->m_Ptr);
        // The collector reaches the finalizer through the virtual table.
        EXPECT_TRUE(TouchScreenKeyboard_Class.HasFlag(kClassHasFinalizer));
        VirtualCall<void>(kSlotFinalize, keyboard);
        ASSERT_EQ(1u, s_Keyboard.destroyed.size());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(keyboard), s_Keyboard.destroyed[0].first);
        EXPECT_EQ(handle, s_Keyboard.destroyed[0].second);
        EXPECT_EQ(nullptr, keyboard->m_Ptr);

        s_Keyboard.destroyRaises = true;
        TouchScreenKeyboard_Instance* second = TouchScreenKeyboard_Open(nullptr, Text("t"), 0, 0, 0, 0, nullptr);
        ManagedException* raised = Catch([second] { TouchScreenKeyboard_Finalize(second, nullptr); });
        ASSERT_NE(nullptr, raised);
        EXPECT_EQ("keyboard gone", Utf8(raised->message));
        EXPECT_EQ(2u, s_Keyboard.destroyed.size());
    }

    TEST_F(TouchScreenKeyboardTest, InstanceWrappersPassTheKeyboardItself)
    {
        TouchScreenKeyboard_Instance* keyboard = TouchScreenKeyboard_Open(nullptr, Text("t"), 0, 0, 0, 0, nullptr);
        uintptr_t self = reinterpret_cast<uintptr_t>(keyboard);
        ManagedString* typed = Text("typed");
        TouchScreenKeyboard_set_text(keyboard, typed, nullptr);
        EXPECT_EQ(typed, TouchScreenKeyboard_get_text(keyboard, nullptr));
        TouchScreenKeyboard_set_active(keyboard, 1, nullptr);
        EXPECT_EQ(1, TouchScreenKeyboard_get_active(keyboard, nullptr));
        s_Keyboard.boolAnswer = 0;
        EXPECT_EQ(0, TouchScreenKeyboard_get_done(keyboard, nullptr));
        s_Keyboard.boolAnswer = 1;
        EXPECT_EQ(1, TouchScreenKeyboard_get_wasCanceled(keyboard, nullptr));
        using Call = std::pair<std::string, uintptr_t>;
        EXPECT_EQ((std::vector<Call>{{"set_text", self}, {"get_text", self}, {"set_active", self}, {"get_active", self}, {"get_done", self},
                                     {"get_wasCanceled", self}}),
                  s_Keyboard.receivers);
    }

    TEST_F(TouchScreenKeyboardTest, HideInputWithoutTheEngineRaisesMissingMethod)
    {
        ManagedException* raised = Catch([] { TouchScreenKeyboard_set_hideInput(nullptr, 1, nullptr); });
        ASSERT_NE(nullptr, raised);
        EXPECT_EQ("System.MissingMethodException", ClassName(raised));
        EXPECT_EQ("VexelEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)", Utf8(raised->message));
    }

    TEST_F(TouchScreenKeyboardTest, IsSupportedFollowsTheApplicationPlatform)
    {
        for (int32_t platform : {8, 11, 21, 22, 23, 26, 30, 31})
        {
            s_Keyboard.platform = platform;
            EXPECT_EQ(1, TouchScreenKeyboard_get_isSupported(nullptr, nullptr)) << platform;
        }
        for (int32_t platform : {0, 9, 10, 18, 19, 20, 24, 25, 27, 28, 29, 32, -8, 1000})
        {
            s_Keyboard.platform = platform;
            EXPECT_EQ(0, TouchScreenKeyboard_get_isSupported(nullptr, nullptr)) << platform;
        }
    }
}
