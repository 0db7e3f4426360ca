// VexelEngine.Event's internal calls, reached by their registered names on managed events: the
// record each event owns, its type filtered by its own display's GUI state, the master event's
// record handed to a GUI state and freed safely, the "GetRef" null checks and display indices
// outside 0 to 7.
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "ScriptApi/IMGUI/Event.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine::InternalCalls;

namespace
{
    class EventBindingsTest : public GUITest
    {
    protected:
        // A managed event made by its Init call for the display.
        static ManagedObjectHeader* NewEvent(int32_t display)
        {
            ManagedObjectHeader* event = NewNativeRecordObject();
            ByName<Event_Init>()(event, display);
            return event;
        }
        static InputEvent& Record(ManagedObjectHeader* event) { return *static_cast<InputEvent*>(static_cast<ScriptingNativeRecordWrapper*>(event)->nativeRecord); }
        static void* Field(ManagedObjectHeader* event) { return static_cast<ScriptingNativeRecordWrapper*>(event)->nativeRecord; }
    };
}

TEST_F(EventBindingsTest, AnEventOwnsAFreshRecordForItsDisplayAndReadsAndWritesItsFields)
{
    ManagedObjectHeader* event = NewEvent(2);
    InputEvent& record = Record(event);
    EXPECT_EQ(record.displayIndex, 2);
    EXPECT_EQ(ByName<Event_get_rawType>()(event), int32_t(InputEvent::kIgnore));
    EXPECT_EQ(Utf8(ByName<Event_get_commandName>()(event)), "");  // a string, not null
    EXPECT_NE(ByName<Event_get_commandName>()(event), nullptr);

    const struct
    {
        const char* what;
        void (*set)(ManagedObjectHeader*, int32_t);
        int32_t (*get)(ManagedObjectHeader*);
        int32_t value;
    } fields[] = {
        {"type", ByName<Event_set_type>(), ByName<Event_get_rawType>(), InputEvent::kKeyDown},
        {"modifiers", ByName<Event_set_modifiers>(), ByName<Event_get_modifiers>(), 5},
        {"keyCode", ByName<Event_set_keyCode>(), ByName<Event_get_keyCode>(), 282},
    };
    for (const auto& field : fields)
    {
        field.set(event, field.value);
        EXPECT_EQ(field.get(event), field.value) << field.what;
    }
    EXPECT_EQ(record.type, int64_t(InputEvent::kKeyDown));
    EXPECT_EQ(record.keyCode, 282);

    // A negative type fills the whole 64-bit slot; the raw type reads its low 32 bits.
    ByName<Event_set_type>()(event, -3);
    EXPECT_EQ(record.type, int64_t(-3));
    record.type = (int64_t(1) << 32) | 4;
    EXPECT_EQ(ByName<Event_get_rawType>()(event), 4);

    ByName<Event_set_character>()(event, 0x263A);
    EXPECT_EQ(ByName<Event_get_character>()(event), 0x263A);
    record.clickCount = 2;
    record.mousePosition = Vector2f(12, 34);
    record.delta = Vector2f(-1, 3);
    record.SetCommandName("Copy");
    EXPECT_EQ(ByName<Event_get_clickCount>()(event), 2);
    EXPECT_EQ(Utf8(ByName<Event_get_commandName>()(event)), "Copy");
    Vector2f position, delta;
    ByName<Event_Internal_GetMousePosition>()(event, AsVector2(position));
    ByName<Event_Internal_GetMouseDelta>()(event, AsVector2(delta));
    EXPECT_EQ(position, Vector2f(12, 34));
    EXPECT_EQ(delta, Vector2f(-1, 3));

    ByName<Event_set_displayIndex>()(event, 7);
    EXPECT_EQ(record.displayIndex, 7);
    ByName<Event_Use>()(event);
    EXPECT_EQ(record.type, int64_t(InputEvent::kUsed));

    ByName<Event_Cleanup>()(event);
    EXPECT_EQ(Field(event), nullptr);
    ByName<Event_Cleanup>()(event);  // nothing left to free
    EXPECT_EQ(Field(event), nullptr);
}

TEST_F(EventBindingsTest, TheTypeIsFilteredByTheGUIStateOfTheEventsOwnDisplay)
{
    ManagedObjectHeader* event = NewEvent(1);
    Record(event).type = InputEvent::kMouseDown;
    GUIState& display0 = *GetGUIState(0);
    GUIState& display1 = *GetGUIState(1);
    display0.m_ClipState.Begin(display0, display0.GetEvent());
    display1.m_ClipState.Begin(display1, display1.GetEvent());

    // Display 0 is current and enabled; display 1 is disabled, so its events read as Ignore.
    display1.m_Enabled = 0;
    ASSERT_EQ(GetCurrentDisplayIndex(), 0);
    EXPECT_EQ(ByName<Event_get_type>()(event), int32_t(InputEvent::kIgnore));
    EXPECT_EQ(ByName<Event_get_rawType>()(event), int32_t(InputEvent::kMouseDown));
    display1.m_Enabled = 1;
    EXPECT_EQ(ByName<Event_get_type>()(event), int32_t(InputEvent::kMouseDown));

    // With a hot control, a pointer event outside the clip reaches only that control.
    display1.m_ClipState.Push(display1, display1.GetEvent(), Rectf(500, 500, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    display1.SetHotControl(42);
    Record(event).type = InputEvent::kMouseDrag;
    EXPECT_EQ(ByName<Event_GetTypeForControl>()(event, 42), int32_t(InputEvent::kMouseDrag));
    EXPECT_EQ(ByName<Event_GetTypeForControl>()(event, 41), int32_t(InputEvent::kIgnore));
    display1.SetHotControl(0);
    ByName<Event_Cleanup>()(event);
}

TEST_F(EventBindingsTest, AStateRunsOnTheMasterEventsRecordAndKeepsACopyWhenItIsFreed)
{
    // The process's master event: every SetEvent makes it current first.
    VexelEngine::Event_Internal_MakeMasterEventCurrent(nullptr, 3, nullptr);
    ManagedObjectHeader* master = VexelEngine::Event_get_current(nullptr, nullptr);
    InputEvent* record = &Record(master);
    ByName<Event_Internal_SetNativeEvent>()(record);
    GUIState& state = *GetGUIState(3);
    ASSERT_EQ(&state.GetEvent(), record);
    EXPECT_NE(&GetGUIState(0)->GetEvent(), record);

    // Events of the display are copied into the master event's record.
    state.SetEvent(MakeEvent(InputEvent::kMouseUp, 8, 9, 3));
    EXPECT_EQ(ByName<Event_get_rawType>()(master), int32_t(InputEvent::kMouseUp));

    ByName<Event_Cleanup>()(master);
    ASSERT_NE(&state.GetEvent(), record);
    EXPECT_EQ(state.GetEvent().type, int64_t(InputEvent::kMouseUp));
    EXPECT_EQ(state.GetEvent().mousePosition, Vector2f(8, 9));
    // The master lives for the process: given a record again, the next event runs on it.
    ByName<Event_Init>()(master, 3);
    InputEvent next = MakeEvent(InputEvent::kKeyDown, 0, 0, 3);
    GetGUIManager()->DoGUIEvent(next, true);
    EXPECT_EQ(state.GetEvent().type, int64_t(InputEvent::kKeyDown));
    EXPECT_EQ(&state.GetEvent(), &Record(master));

    EXPECT_TRUE(RaisesGetRef([] { ByName<Event_Internal_SetNativeEvent>()(nullptr); }));
}

TEST_F(EventBindingsTest, ANullEventOrRecordRaisesGetRef)
{
    const std::vector<RecordCall> calls = {
        {"get_rawType", [](ManagedObjectHeader* e) { ByName<Event_get_rawType>()(e); }},
        {"get_type", [](ManagedObjectHeader* e) { ByName<Event_get_type>()(e); }},
        {"set_type", [](ManagedObjectHeader* e) { ByName<Event_set_type>()(e, 0); }},
        {"GetTypeForControl", [](ManagedObjectHeader* e) { ByName<Event_GetTypeForControl>()(e, 1); }},
        {"Internal_GetMousePosition", [](ManagedObjectHeader* e) { Vector2f v; ByName<Event_Internal_GetMousePosition>()(e, AsVector2(v)); }},
        {"Internal_GetMouseDelta", [](ManagedObjectHeader* e) { Vector2f v; ByName<Event_Internal_GetMouseDelta>()(e, AsVector2(v)); }},
        {"get_modifiers", [](ManagedObjectHeader* e) { ByName<Event_get_modifiers>()(e); }},
        {"set_modifiers", [](ManagedObjectHeader* e) { ByName<Event_set_modifiers>()(e, 1); }},
        {"get_clickCount", [](ManagedObjectHeader* e) { ByName<Event_get_clickCount>()(e); }},
        {"get_character", [](ManagedObjectHeader* e) { ByName<Event_get_character>()(e); }},
        {"set_character", [](ManagedObjectHeader* e) { ByName<Event_set_character>()(e, 'a'); }},
        {"get_commandName", [](ManagedObjectHeader* e) { ByName<Event_get_commandName>()(e); }},
        {"get_keyCode", [](ManagedObjectHeader* e) { ByName<Event_get_keyCode>()(e); }},
        {"set_keyCode", [](ManagedObjectHeader* e) { ByName<Event_set_keyCode>()(e, 8); }},
        {"set_displayIndex", [](ManagedObjectHeader* e) { ByName<Event_set_displayIndex>()(e, 0); }},
        {"Use", [](ManagedObjectHeader* e) { ByName<Event_Use>()(e); }},
    };
    ManagedObjectHeader* cleaned = NewEvent(0);
    ByName<Event_Cleanup>()(cleaned);
    ExpectGetRefWithoutRecord(calls, cleaned);
    EXPECT_TRUE(RaisesGetRef([] { ByName<Event_Init>()(nullptr, 0); }));
    EXPECT_TRUE(RaisesGetRef([] { ByName<Event_Cleanup>()(nullptr); }));
}

TEST_F(EventBindingsTest, ADisplayIndexOutsideZeroToSevenIsRefusedAndChangesNothing)
{
    for (int32_t display : {-1, 8, 1000})
    {
        ManagedObjectHeader* event = NewNativeRecordObject();
        EXPECT_TRUE(Raises([&] { ByName<Event_Init>()(event, display); }, ArgumentException_Class, "outside 0 to 7")) << display;
        EXPECT_EQ(Field(event), nullptr) << display;

        ManagedObjectHeader* valid = NewEvent(4);
        EXPECT_TRUE(Raises([&] { ByName<Event_set_displayIndex>()(valid, display); }, ArgumentException_Class, "outside 0 to 7")) << display;
        EXPECT_EQ(Record(valid).displayIndex, 4);
        ByName<Event_Cleanup>()(valid);
    }
    // Display 7 is the last one there is.
    ManagedObjectHeader* last = NewEvent(7);
    EXPECT_EQ(Record(last).displayIndex, 7);
    ByName<Event_Cleanup>()(last);
}
