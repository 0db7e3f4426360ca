// The engine side of VexelEngine.Event: each managed event owns one InputEvent (its first field),
// read and written field by field; its type as scripts see it is filtered by the GUI state of the
// event's own display. A null event or record raises NullReferenceException "GetRef"; a display
// index outside 0 to 7 raises ArgumentException.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace EventScriptBindings
{
    void Init(ManagedObjectHeader* self, int32_t displayIndex);
    // Frees the record and empties the field; a GUI state still running on the record gets a copy
    // of its own first. Nothing to free does nothing.
    void Cleanup(ManagedObjectHeader* self);
    int32_t get_rawType(ManagedObjectHeader* self);
    int32_t get_type(ManagedObjectHeader* self);
    void set_type(ManagedObjectHeader* self, int32_t value);
    int32_t GetTypeForControl(ManagedObjectHeader* self, int32_t controlID);
    void Internal_GetMousePosition(ManagedObjectHeader* self, VexelEngine::Vector2* value);
    void Internal_GetMouseDelta(ManagedObjectHeader* self, VexelEngine::Vector2* value);
    int32_t get_modifiers(ManagedObjectHeader* self);
    void set_modifiers(ManagedObjectHeader* self, int32_t value);
    int32_t get_clickCount(ManagedObjectHeader* self);
    uint16_t get_character(ManagedObjectHeader* self);
    void set_character(ManagedObjectHeader* self, uint16_t value);
    // Empty, never null, when the event has no command.
    ManagedString* get_commandName(ManagedObjectHeader* self);
    int32_t get_keyCode(ManagedObjectHeader* self);
    void set_keyCode(ManagedObjectHeader* self, int32_t value);
    // The GUI state of the record's display runs on the record from now on (the managed master
    // event's); a null record raises "GetRef".
    void Internal_SetNativeEvent(void* record);
    void set_displayIndex(ManagedObjectHeader* self, int32_t value);
    void Use(ManagedObjectHeader* self);
}
