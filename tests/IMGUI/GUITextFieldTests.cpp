// Text fields in a script's OnGUI run by the GUI manager. On the touch path a press opens the
// on-screen keyboard (a stand-in of its internal calls the tests type into and close), the typed
// text reaches the field at each repaint and done closes it; a masked field draws mask characters
// only. On the key path a single-line field takes a line feed only with Alt, and a character the
// font lacks is ignored without using the event. A maximum length cuts a longer text on both.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUITextField.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/TextEditState.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"
#include "tests/IMGUI/ScopedDefaultSkin.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    // The on-screen keyboard's engine side as the tests see it: the last opening and its state.
    struct KeyboardStandIn
    {
        std::string text;
        bool secure = false;
        bool done = false;
        int opened = 0;
    } s_Keyboard;
    std::vector<std::string> s_Drawn;

    template<class Row>
    void Stand(typename Row::Type function)
    {
        RegisterInternalCallDouble<Row>(function);
        Row::slot.store(nullptr);
    }

    void InstallKeyboardStandIn()
    {
        namespace Calls = InternalCalls;
        Stand<Calls::TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper>(
            [](TouchScreenKeyboard_Instance* self, TouchScreenKeyboard_InternalConstructorHelperArguments* arguments, ManagedString* text,
               ManagedString*) {
                s_Keyboard = KeyboardStandIn{Utf8(text), arguments->secure != 0, false, s_Keyboard.opened + 1};
                self->m_Ptr = &s_Keyboard;
            });
        Stand<Calls::TouchScreenKeyboard_Destroy>([](TouchScreenKeyboard_Instance*) {});
        Stand<Calls::TouchScreenKeyboard_get_text>([](TouchScreenKeyboard_Instance*) { return ScriptingStringNew(s_Keyboard.text.c_str()); });
        Stand<Calls::TouchScreenKeyboard_set_text>([](TouchScreenKeyboard_Instance*, ManagedString* text) { s_Keyboard.text = Utf8(text); });
        Stand<Calls::TouchScreenKeyboard_get_done>([](TouchScreenKeyboard_Instance*) { return ManagedBool(s_Keyboard.done); });
    }

    class TextFieldTest : public GUITest
    {
    protected:
        void SetUp() override
        {
            GUITest::SetUp();
            m_Skin.emplace();
            s_Keyboard = KeyboardStandIn{};
            s_Drawn.clear();
            InstallKeyboardStandIn();
            GUIStyle* native = nullptr;
            m_Style = static_cast<GUIStyle_Instance*>(NewManagedStyle(native));
            m_Root = ScriptingGCHandleNew(m_Style);
            m_Content = reinterpret_cast<GUIContent_Instance*>(NewManagedObject(&GUIContent_Class));
            GUIContent_ctor(m_Content, nullptr);
            m_ContentRoot = ScriptingGCHandleNew(m_Content);
            AddGUIBehaviour("Field", [this](MonoBehaviour&) {
                m_Id = GUIUtility_GetControlID_Rect(nullptr, 1, m_Rect, nullptr);
                m_Content->m_Text = ScriptingStringNew(m_Text.c_str());
                GUI_DoTextField_Masked(nullptr, m_Rect, m_Id, m_Content, m_Multiline, m_MaxLength, m_Style,
                                       m_Masked ? m_Content->m_Text : nullptr, '*', nullptr);
                m_Text = Utf8(m_Content->m_Text);
                m_TypeAfter = Event_get_type(Event_get_current(nullptr, nullptr), nullptr);
            });
        }
        void TearDown() override
        {
            ScriptingGCHandleFree(m_Root);
            ScriptingGCHandleFree(m_ContentRoot);
            m_Skin.reset();
            GUITest::TearDown();
        }
        void Send(InputEvent event)
        {
            GetGUIEventManager().QueueEvent(event);
            GUIManager::ProcessQueuedEvents();
            GetGUIEventManager().Clear();
        }
        void Press(float x, float y) { Send(MakeEvent(InputEvent::kMouseDown, x, y)); }
        void Type(uint16_t character, int32_t modifiers = 0)
        {
            InputEvent key = MakeEvent(InputEvent::kKeyDown, 0, 0);
            key.character = character;
            key.modifiers = modifiers;
            Send(key);
        }
        TextEditState_Instance* Editor()
        {
            return reinterpret_cast<TextEditState_Instance*>(GUIUtility_GetStateObject(nullptr, TypeFromHandle(&TextEditState_Class), m_Id, nullptr));
        }

        Rect m_Rect{10, 10, 200, 20};
        std::string m_Text;
        bool m_Multiline = false, m_Masked = false;
        int32_t m_MaxLength = -1, m_Id = 0, m_TypeAfter = 0;
        GUIStyle_Instance* m_Style = nullptr;
        GUIContent_Instance* m_Content = nullptr;
        uint32_t m_Root = 0, m_ContentRoot = 0;
        std::optional<ScopedDefaultSkin> m_Skin;
    };
}

TEST_F(TextFieldTest, ATouchOpensTheKeyboardWhoseTextReachesTheFieldUntilDone)
{
    ScopedCallDouble<InternalCalls::Application_get_platform> iOS([] { return int32_t(8); });
    m_Text = "start";
    Press(500, 500);  // outside
    EXPECT_EQ(s_Keyboard.opened, 0);
    Press(20, 20);
    EXPECT_EQ(s_Keyboard.opened, 1);
    EXPECT_EQ(s_Keyboard.text, "start");
    EXPECT_FALSE(s_Keyboard.secure);
    EXPECT_EQ(m_TypeAfter, kEventUsed);
    EXPECT_EQ(GUIUtility_get_keyboardControl(nullptr, nullptr), m_Id);
    ASSERT_NE(Editor()->onScreenKeyboard, nullptr);

    TouchScreenKeyboard_set_text(Editor()->onScreenKeyboard, ScriptingStringNew("typed"), nullptr);
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(m_Text, "typed");
    EXPECT_NE(Editor()->onScreenKeyboard, nullptr);

    s_Keyboard.text = "typed, then done";
    s_Keyboard.done = true;
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(m_Text, "typed, then done");
    EXPECT_EQ(Editor()->onScreenKeyboard, nullptr);
    // Closed: later keyboard texts no longer reach the field.
    s_Keyboard.text = "ignored";
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(m_Text, "typed, then done");
}

TEST_F(TextFieldTest, AMaskedFieldDrawsMaskCharactersAndKeepsItsTextAndAMaximumLengthCuts)
{
    ScopedCallDouble<InternalCalls::Application_get_platform> iOS([] { return int32_t(8); });
    ScopedCallDouble<InternalCalls::GUIStyle_INTERNAL_CALL_Internal_Draw2> capture(
        [](void*, Rect*, ManagedObjectHeader* content, int32_t, ManagedBool) {
            s_Drawn.push_back(Utf8(reinterpret_cast<GUIContent_Instance*>(content)->m_Text));
        });
    m_Masked = true;
    m_Text = "hunter";
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(s_Drawn, std::vector<std::string>{"******"});
    EXPECT_EQ(m_Text, "hunter");
    Press(20, 20);
    EXPECT_TRUE(s_Keyboard.secure);

    // The keyboard's text is cut too.
    m_Masked = false;
    m_MaxLength = 4;
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(m_Text, "hunt");
    s_Keyboard.text = "much longer";
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(m_Text, "much");
}

TEST_F(TextFieldTest, OnTheKeyPathLineFeedsNeedAltAndCharactersTheFontLacksAreIgnored)
{
    ScopedCallDouble<InternalCalls::Application_get_platform> desktop([] { return int32_t(2); });
    // The font's characters: everything below U+4000 (the text module's binding is not in these tests).
    Stand<InternalCalls::Font_HasCharacter>([](ManagedObjectHeader*, uint16_t c) { return ManagedBool(c < 0x4000); });
    m_Text = "ab";
    Press(20, 20);
    EXPECT_EQ(GUIUtility_get_keyboardControl(nullptr, nullptr), m_Id);
    EXPECT_EQ(s_Keyboard.opened, 0);
    TextEditState_PerformOperation(Editor(), kMoveTextEnd, nullptr);

    const struct
    {
        uint16_t character;
        int32_t modifiers;
        const char* text;
        bool used;
    } keys[] = {
        {'c', 0, "abc", true},
        {'\n', 0, "abc", false},              // single line
        {'\n', kModifierAlt, "abc\n", true},  // unless Alt is held
        {'\t', 0, "abc\n", false},            // never a tab
        {0x4E00, 0, "abc\n", false},          // not in the font
    };
    for (const auto& k : keys)
    {
        Type(k.character, k.modifiers);
        EXPECT_EQ(m_Text, k.text) << int(k.character);
        EXPECT_EQ(m_TypeAfter == kEventUsed, k.used) << int(k.character);
    }

    m_MaxLength = 4;
    Type('d');
    EXPECT_EQ(m_Text, "abc\n");
}
