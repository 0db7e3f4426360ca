// VexelEngine.Event as scripts use it: key descriptions turned into key-down events, value
// equality and hashing, the text form, and the one master event that the GUI manager makes
// current for each display.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class EventTest : public GUITest
    {
    protected:
        static Event_Instance* FromKey(const char* text) { return Event_FromKeyString(nullptr, ScriptingStringNew(text), nullptr); }
        static InputEvent& Record(Event_Instance* event) { return *static_cast<InputEvent*>(event->m_Handle); }
        static Event_Instance* NewEvent(int32_t type)
        {
            auto* event = static_cast<Event_Instance*>(NewManagedObject(&Event_Class));
            Event_ctor(event, 0, nullptr);
            Event_set_type(event, type, nullptr);
            return event;
        }
    };
}

TEST_F(EventTest, KeyDescriptionsGiveKeyDownEventsWithPrefixModifiersCharacterAndKeyCode)
{
    const struct
    {
        const char* text;
        int32_t modifiers;
        int32_t character;
        int32_t keyCode;
        bool logsError;
    } cases[] = {
        {"", 0, 0, 0, false},
        {"#a", kModifierShift, 0, 97, false},          // a modifier clears the character
        {"a", 0, 97, 97, false},
        {"A", 0, 97, 97, false},                       // lower-cased first
        {"up", kModifierFunctionKey, 0, 273, false},
        {"#up", kModifierShift | kModifierFunctionKey, 0, 273, false},
        {"return", 0, '\n', 13, false},
        {"^tab", kModifierControl, 0, 9, false},       // tab adds no function-key bit
        {"%&[5]", kModifierCommand | kModifierAlt, '5', 261, false},  // keypad rows keep their character
        {"page down", kModifierFunctionKey, 0, 281, false},
        {"PgUp", kModifierFunctionKey, 0, 280, false},
        {"f15", kModifierFunctionKey, 0, 296, false},
        {"escape", 0, 0, 27, false},
        {"space", 0, ' ', 32, false},
        {"&^", kModifierAlt | kModifierControl, 0, 0, true},  // prefix alone: no key name
        {"x#", 0, 0, 0, true},                          // a non-prefix character ends the prefix
        {"nosuchkey", 0, 0, 0, true},
    };
    for (const auto& c : cases)
    {
        Log().clear();
        Event_Instance* event = FromKey(c.text);
        ASSERT_NE(event, nullptr) << c.text;
        const InputEvent& record = Record(event);
        EXPECT_EQ(record.type, int64_t(InputEvent::kKeyDown)) << c.text;
        EXPECT_EQ(record.displayIndex, 0) << c.text;
        EXPECT_EQ(Event_get_modifiers(event, nullptr), c.modifiers) << c.text;
        EXPECT_EQ(int32_t(Event_get_character(event, nullptr)), c.character) << c.text;
        EXPECT_EQ(Event_get_keyCode(event, nullptr), c.keyCode) << c.text;
        EXPECT_EQ(CountLogged("Unable to find key name that matches '" + std::string(c.text) + "'"), c.logsError ? 1 : 0) << c.text;
    }
    EXPECT_NE(FromKey("a"), FromKey("a"));  // a new event every time
}

TEST_F(EventTest, EnumParsingFindsMembersByNameOrNumberAndRefusesTheRest)
{
    ManagedObjectHeader* type = TypeFromHandle(&EventType_Class);
    const auto parse = [&](const char* text, bool ignoreCase) {
        return *static_cast<int32_t*>(UnboxValue(Enum_Parse(nullptr, type, ScriptingStringNew(text), ignoreCase, nullptr)));
    };
    EXPECT_EQ(parse("Repaint", false), 7);
    EXPECT_EQ(parse(" rePAINT ", true), 7);
    EXPECT_EQ(parse("12", false), 12);
    EXPECT_TRUE(Raises([&] { parse("repaint", false); }, ::ArgumentException_Class, "Requested value 'repaint' was not found."));
    EXPECT_TRUE(Raises([&] { parse("Repaints", true); }, ::ArgumentException_Class, "not found"));
    EXPECT_TRUE(Raises([&] { parse("", true); }, ::ArgumentException_Class, "valid information"));
    EXPECT_TRUE(Raises([&] { Enum_Parse(nullptr, type, nullptr, true, nullptr); }, ::ArgumentNullException_Class, "value"));
    EXPECT_TRUE(Raises([&] { Enum_Parse(nullptr, TypeFromHandle(&Event_Class), ScriptingStringNew("a"), true, nullptr); },
                       ::ArgumentException_Class, "must be an Enum"));
}

TEST_F(EventTest, EqualityComparesTypeModifiersAndKeyCodeOrPositionAndTheHashFollows)
{
    Event_Instance* a = FromKey("a");
    Event_Instance* b = FromKey("a");
    Event_set_character(b, u'z', nullptr);
    EXPECT_TRUE(Event_Equals(a, b, nullptr));  // characters are not compared
    EXPECT_EQ(Event_GetHashCode(a, nullptr), Event_GetHashCode(b, nullptr));
    EXPECT_EQ(Event_GetHashCode(a, nullptr), (97 * 37) | 0);

    Event_set_modifiers(b, 32, nullptr);
    EXPECT_TRUE(Event_Equals(a, b, nullptr));  // bit 32 is ignored by equality
    Event_set_modifiers(b, kModifierShift, nullptr);
    EXPECT_FALSE(Event_Equals(a, b, nullptr));
    EXPECT_FALSE(Event_Equals(a, FromKey("b"), nullptr));
    EXPECT_FALSE(Event_Equals(a, nullptr, nullptr));

    Event_Instance* repaint = NewEvent(kEventRepaint);
    EXPECT_FALSE(Event_Equals(repaint, NewEvent(kEventRepaint), nullptr));
    EXPECT_TRUE(Event_Equals(repaint, repaint, nullptr));

    // Drags and moves: a press outside the (empty) clip would read as Ignore.
    Event_Instance* down = NewEvent(kEventMouseDrag);
    Event_Instance* sameSpot = NewEvent(kEventMouseDrag);
    Record(down).mousePosition = Vector2f(10, 20);
    Record(sameSpot).mousePosition = Vector2f(10, 20.000001f);
    EXPECT_TRUE(Event_Equals(down, sameSpot, nullptr));
    Record(sameSpot).mousePosition = Vector2f(10, 21);
    EXPECT_FALSE(Event_Equals(down, sameSpot, nullptr));
    EXPECT_FALSE(Event_Equals(down, NewEvent(kEventMouseMove), nullptr));

    // An object of another class is never equal.
    EXPECT_FALSE(Event_Equals(a, reinterpret_cast<ManagedObjectHeader*>(GUIContent_Temp_Text(nullptr, ScriptingStringNew("a"), nullptr)), nullptr));
}

TEST_F(EventTest, TheTextFormNamesTypeModifiersAndKeyCode)
{
    EXPECT_EQ(Utf8(Event_ToString(FromKey("a"), nullptr)), "Event:KeyDown   Character:97   Modifiers:None   KeyCode:LetterA");
    EXPECT_EQ(Utf8(Event_ToString(FromKey("#up"), nullptr)), "Event:KeyDown   Modifiers:65   KeyCode:ArrowUp");
    EXPECT_EQ(Utf8(Event_ToString(NewEvent(kEventRepaint), nullptr)), "Repaint");
    Event_Instance* drag = NewEvent(kEventMouseDrag);
    Record(drag).mousePosition = Vector2f(1, 2);
    EXPECT_EQ(Utf8(Event_ToString(drag, nullptr)), "Event:MouseDrag   Position:(1.0, 2.0) Modifiers:None");
}

TEST_F(EventTest, OneMasterEventFollowsTheDisplaysAndIsTheCurrentEvent)
{
    Event_Internal_MakeMasterEventCurrent(nullptr, 0, nullptr);
    Event_Instance* master = Event_get_current(nullptr, nullptr);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(&GetGUIState(0)->GetEvent(), &Record(master));
    Event_Internal_MakeMasterEventCurrent(nullptr, 3, nullptr);
    EXPECT_EQ(Event_get_current(nullptr, nullptr), master);
    EXPECT_EQ(Record(master).displayIndex, 3);
    EXPECT_EQ(&GetGUIState(3)->GetEvent(), &Record(master));
}
