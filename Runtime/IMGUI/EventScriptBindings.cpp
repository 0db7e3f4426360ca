#include "Runtime/IMGUI/EventScriptBindings.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"

namespace
{
    InputEvent& EventOf(ManagedObjectHeader* self) { return ScriptingNativeRecord<InputEvent>(self); }

    void CheckDisplayIndex(int32_t display)
    {
        if (display < 0 || display >= kGUIDisplayCount)
            ScriptingRaiseArgumentException("Display index %d is outside 0 to %d", display, kGUIDisplayCount - 1);
    }

    // Null while the GUI module is not running.
    GUIState* StateOfDisplay(const InputEvent& event) { return GetGUIState(event.displayIndex); }

    void DestroyEvent(InputEvent* record)
    {
        // The master event's record is the current event of a GUI state; that state must not keep
        // a pointer to freed memory.
        for (int32_t d = 0; d < kGUIDisplayCount; ++d)
            if (GUIState* state = GetGUIState(d))
                state->ReleaseEvent(record);
        VEXEL_DELETE(record, kMemInput);
    }
}

namespace EventScriptBindings
{
    void Init(ManagedObjectHeader* self, int32_t displayIndex)
    {
        void*& slot = ScriptingNativeRecordSlot(self);
        CheckDisplayIndex(displayIndex);
        InputEvent* previous = static_cast<InputEvent*>(slot);
        slot = VEXEL_NEW(InputEvent, kMemInput, displayIndex);
        if (previous != nullptr)
            DestroyEvent(previous);
    }

    void Cleanup(ManagedObjectHeader* self)
    {
        void*& slot = ScriptingNativeRecordSlot(self);
        InputEvent* record = static_cast<InputEvent*>(slot);
        slot = nullptr;
        if (record != nullptr)
            DestroyEvent(record);
    }

    int32_t get_rawType(ManagedObjectHeader* self) { return int32_t(EventOf(self).type); }

    int32_t get_type(ManagedObjectHeader* self)
    {
        const InputEvent& event = EventOf(self);
        const GUIState* state = StateOfDisplay(event);
        return int32_t(state != nullptr ? state->GetEventType(event) : event.type);
    }

    void set_type(ManagedObjectHeader* self, int32_t value) { EventOf(self).type = int64_t(value); }

    int32_t GetTypeForControl(ManagedObjectHeader* self, int32_t controlID)
    {
        const InputEvent& event = EventOf(self);
        const GUIState* state = StateOfDisplay(event);
        return int32_t(state != nullptr ? state->GetEventTypeForControl(event, controlID) : event.type);
    }

    void Internal_GetMousePosition(ManagedObjectHeader* self, VexelEngine::Vector2* value)
    {
        ScriptingValue<Vector2f>(value) = EventOf(self).mousePosition;
    }

    void Internal_GetMouseDelta(ManagedObjectHeader* self, VexelEngine::Vector2* value) { ScriptingValue<Vector2f>(value) = EventOf(self).delta; }

    int32_t get_modifiers(ManagedObjectHeader* self) { return EventOf(self).modifiers; }
    void set_modifiers(ManagedObjectHeader* self, int32_t value) { EventOf(self).modifiers = value; }
    int32_t get_clickCount(ManagedObjectHeader* self) { return EventOf(self).clickCount; }
    uint16_t get_character(ManagedObjectHeader* self) { return EventOf(self).character; }
    void set_character(ManagedObjectHeader* self, uint16_t value) { EventOf(self).character = value; }

    ManagedString* get_commandName(ManagedObjectHeader* self)
    {
        const char* name = EventOf(self).commandName;
        return ScriptingStringNew(name != nullptr ? name : "");
    }

    int32_t get_keyCode(ManagedObjectHeader* self) { return EventOf(self).keyCode; }
    void set_keyCode(ManagedObjectHeader* self, int32_t value) { EventOf(self).keyCode = uint16_t(value); }

    void Internal_SetNativeEvent(void* record)
    {
        if (record == nullptr)
            ScriptingRaiseNullReferenceException("GetRef");
        InputEvent* event = static_cast<InputEvent*>(record);
        if (GUIState* state = StateOfDisplay(*event))
            state->ReplaceEvent(event);
    }

    void set_displayIndex(ManagedObjectHeader* self, int32_t value)
    {
        InputEvent& event = EventOf(self);
        CheckDisplayIndex(value);
        event.displayIndex = value;
    }

    void Use(ManagedObjectHeader* self) { EventOf(self).type = InputEvent::kUsed; }
}
