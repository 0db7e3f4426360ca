// VexelEngine.Event: a thin managed object around one native InputEvent record (its first field);
// every property is an internal call, so the object keeps no event data of its own. One master
// event per process stands for the current event of whichever display the GUI serves; the
// native GUI manager makes it current (Internal_MakeMasterEventCurrent) before every OnGUI pass.
// Also the enumerations EventType and EventModifiers.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector2.h"

namespace VexelEngine
{
    struct Event_Instance : ManagedObjectHeader
    {
        void* m_Handle;  // the InputEvent this object owns
    };
    // The native bindings read the record from the object's first field.
    static_assert(offsetof(Event_Instance, m_Handle) == sizeof(ManagedObjectHeader));

    struct Event_Statics
    {
        Event_Instance* s_Current;
        Event_Instance* s_MasterEvent;
        ManagedObjectHeader* s_KeyNames;  // Dictionary<string, int>: the key-name table of FromKeyString
    };

    enum EventTypeValue : int32_t
    {
        kEventMouseDown = 0,
        kEventMouseUp = 1,
        kEventMouseMove = 2,
        kEventMouseDrag = 3,
        kEventKeyDown = 4,
        kEventKeyUp = 5,
        kEventScrollWheel = 6,
        kEventRepaint = 7,
        kEventLayout = 8,
        kEventIgnore = 11,
        kEventUsed = 12,
    };
    enum EventModifierBits : int32_t
    {
        kModifierShift = 1,
        kModifierControl = 2,
        kModifierAlt = 4,
        kModifierCommand = 8,
        kModifierIgnoredByEquality = 32,
        kModifierFunctionKey = 64,
    };

    extern ManagedClassRecord Event_Class;
    extern ManagedClassRecord EventType_Class;
    extern ManagedClassRecord EventModifiers_Class;

    // The root constructor, then Init: a fresh native record for the display.
    void Event_ctor(Event_Instance* self, int32_t displayIndex, const MethodRecord* method);
    // Cleanup, then the root finaliser; an exception of the clean-up is passed on afterwards.
    void Event_Finalize(Event_Instance* self, const MethodRecord* method);

    int32_t Event_get_rawType(Event_Instance* self, const MethodRecord* method);
    int32_t Event_get_type(Event_Instance* self, const MethodRecord* method);
    void Event_set_type(Event_Instance* self, int32_t value, const MethodRecord* method);
    Vector2 Event_get_mousePosition(Event_Instance* self, const MethodRecord* method);
    Vector2 Event_get_delta(Event_Instance* self, const MethodRecord* method);
    int32_t Event_get_modifiers(Event_Instance* self, const MethodRecord* method);
    void Event_set_modifiers(Event_Instance* self, int32_t value, const MethodRecord* method);
    int32_t Event_get_clickCount(Event_Instance* self, const MethodRecord* method);
    ManagedChar Event_get_character(Event_Instance* self, const MethodRecord* method);
    void Event_set_character(Event_Instance* self, ManagedChar value, const MethodRecord* method);
    ManagedString* Event_get_commandName(Event_Instance* self, const MethodRecord* method);
    int32_t Event_get_keyCode(Event_Instance* self, const MethodRecord* method);
    void Event_set_keyCode(Event_Instance* self, int32_t value, const MethodRecord* method);
    void Event_set_displayIndex(Event_Instance* self, int32_t value, const MethodRecord* method);
    int32_t Event_GetTypeForControl(Event_Instance* self, int32_t controlID, const MethodRecord* method);
    void Event_Use(Event_Instance* self, const MethodRecord* method);

    // Types 4 and 5; types 0 to 3; modifier bits 1 and 4.
    ManagedBool Event_get_isKey(Event_Instance* self, const MethodRecord* method);
    ManagedBool Event_get_isMouse(Event_Instance* self, const MethodRecord* method);
    ManagedBool Event_get_shift(Event_Instance* self, const MethodRecord* method);
    ManagedBool Event_get_alt(Event_Instance* self, const MethodRecord* method);

    void Event_Internal_SetNativeEvent(void*, void* record, const MethodRecord* method);
    // Null before the first GUI pass, the master event afterwards.
    Event_Instance* Event_get_current(void*, const MethodRecord* method);
    // Creates the master event on first use, moves it to the display, makes it current and hands
    // its record to the display's GUI state.
    void Event_Internal_MakeMasterEventCurrent(void*, int32_t displayIndex, const MethodRecord* method);

    // A key-down event from a key description: modifier prefix characters ("&" Alt, "^" Control,
    // "%" Command, "#" Shift), then a key name from the key table, one character, or a KeyCode
    // member name; an unknown name logs an error and leaves key code 0.
    Event_Instance* Event_FromKeyString(void*, ManagedString* key, const MethodRecord* method);

    // Same class and type, modifiers equal but for bit 32, then equal key codes (key events) or
    // mouse positions (mouse events); any other type is equal only to the same object.
    ManagedBool Event_Equals(Event_Instance* self, ManagedObjectHeader* other, const MethodRecord* method);
    int32_t Event_GetHashCode(Event_Instance* self, const MethodRecord* method);
    ManagedString* Event_ToString(Event_Instance* self, const MethodRecord* method);

    void DefineGUIEventClasses(ManagedImage* image);
}
