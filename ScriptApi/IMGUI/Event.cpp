#include "ScriptApi/IMGUI/Event.h"
#include <cwctype>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/Input/InputEnums.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord Event_Class;
    ManagedClassRecord EventType_Class;
    ManagedClassRecord EventModifiers_Class;

    namespace
    {
        std::atomic<uint8_t> s_TextsMetadata{0};

        ManagedString* Literal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_TextsMetadata, kUsage_EventTexts);
            return MetadataSlotValue<ManagedString>(slot);
        }

        Event_Statics* Statics()
        {
            // No class constructor lays the class out here: its static block comes with the layout.
            EnsureClassLayout(&Event_Class);
            return static_cast<Event_Statics*>(Event_Class.staticFields);
        }

        // One row of the key-name table: character -1 leaves the character alone.
        struct KeyNameRow
        {
            const char* name;
            int32_t character;
            int32_t keyCode;
            bool functionKey;
        };

        const KeyNameRow kKeyNames[] = {
            {"[0]", '0', 256, false}, {"[1]", '1', 257, false}, {"[2]", '2', 258, false}, {"[3]", '3', 259, false},
            {"[4]", '4', 260, false}, {"[5]", '5', 261, false}, {"[6]", '6', 262, false}, {"[7]", '7', 263, false},
            {"[8]", '8', 264, false}, {"[9]", '9', 265, false}, {"[.]", '.', 266, false}, {"[/]", '/', 267, false},
            {"[-]", '-', 269, false}, {"[+]", '+', 270, false}, {"[=]", '=', 272, false}, {"[equals]", '=', 272, false},
            {"[enter]", '\n', 271, false}, {"up", -1, 273, true}, {"down", -1, 274, true}, {"left", -1, 276, true},
            {"right", -1, 275, true}, {"insert", -1, 277, true}, {"home", -1, 278, true}, {"end", -1, 279, true},
            {"page down", -1, 281, true}, {"page up", -1, 280, true}, {"pgup", -1, 280, true}, {"pgdown", -1, 281, true},
            {"backspace", -1, 8, true}, {"delete", -1, 127, true}, {"tab", -1, 9, false}, {"f1", -1, 282, true},
            {"f2", -1, 283, true}, {"f3", -1, 284, true}, {"f4", -1, 285, true}, {"f5", -1, 286, true},
            {"f6", -1, 287, true}, {"f7", -1, 288, true}, {"f8", -1, 289, true}, {"f9", -1, 290, true},
            {"f10", -1, 291, true}, {"f11", -1, 292, true}, {"f12", -1, 293, true}, {"f13", -1, 294, true},
            {"f14", -1, 295, true}, {"f15", -1, 296, true}, {"escape", -1, 27, false}, {"return", '\n', 13, false},
            {"space", ' ', 32, false},
        };
        static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == 49);

        ManagedDictionary* KeyNames()
        {
            Event_Statics* statics = Statics();
            if (statics->s_KeyNames == nullptr)
            {
                ManagedClassRecord* const arguments[] = {&::String_Class, &::Int32_Class};
                auto* table = reinterpret_cast<ManagedDictionary*>(NewManagedObject(MakeGenericClass(&::Dictionary_Class, arguments, 2)));
                Dictionary_Resize<ManagedObjectHeader*, int32_t>(table, 49);
                for (int32_t n = 0; n < 49; ++n)
                    Dictionary_set_Item<ManagedObjectHeader*, int32_t>(table, StringFromUtf8(kKeyNames[n].name), n);
                statics->s_KeyNames = table;
            }
            return reinterpret_cast<ManagedDictionary*>(statics->s_KeyNames);
        }

        ManagedString* LowerCase(ManagedString* text, int32_t start)
        {
            const int32_t length = text->length - start;
            ManagedString* lower = AllocateManagedString(length);
            for (int32_t i = 0; i < length; ++i)
                lower->chars[i] = ManagedChar(std::towlower(wint_t(text->chars[start + i])));
            return lower;
        }

        bool IsKeyType(int32_t type) { return (type & ~1) == kEventKeyDown; }
        bool IsMouseType(int32_t type) { return uint32_t(type) < 4; }

        ManagedObjectHeader* Boxed(ManagedClassRecord* klass, int32_t value) { return BoxValue(klass, &value); }

        ManagedString* Format(ManagedString* pattern, std::initializer_list<ManagedObjectHeader*> values)
        {
            ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), int32_t(values.size()));
            int32_t i = 0;
            for (ManagedObjectHeader* value : values)
                ArrayStoreReference(arguments, i++, value);
            return String_Format(nullptr, pattern, arguments, nullptr);
        }
    }

    void Event_ctor(Event_Instance* self, int32_t displayIndex, const MethodRecord*)
    {
        NullCheck(self);
        VEXEL_ICALL(Event_Init)(self, displayIndex);
    }

    void Event_Finalize(Event_Instance* self, const MethodRecord*)
    {
        ManagedException* raised = nullptr;
        try
        {
            VEXEL_ICALL(Event_Cleanup)(self);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            raised = wrapper.exception;
        }
        BaseCall<void>(&::Object_Class, kSlotFinalize, self);
        if (raised != nullptr)
            RaiseManagedException(raised);
    }

    int32_t Event_get_rawType(Event_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Event_get_rawType)(self); }
    int32_t Event_get_type(Event_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Event_get_type)(self); }
    void Event_set_type(Event_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Event_set_type)(self, value); }

    Vector2 Event_get_mousePosition(Event_Instance* self, const MethodRecord*)
    {
        Vector2 value{};
        VEXEL_ICALL(Event_Internal_GetMousePosition)(self, &value);
        return value;
    }

    Vector2 Event_get_delta(Event_Instance* self, const MethodRecord*)
    {
        Vector2 value{};
        VEXEL_ICALL(Event_Internal_GetMouseDelta)(self, &value);
        return value;
    }

    int32_t Event_get_modifiers(Event_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Event_get_modifiers)(self); }
    void Event_set_modifiers(Event_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Event_set_modifiers)(self, value); }
    int32_t Event_get_clickCount(Event_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Event_get_clickCount)(self); }
    ManagedChar Event_get_character(Event_Instance* self, const MethodRecord*) { return ManagedChar(VEXEL_ICALL(Event_get_character)(self)); }
    void Event_set_character(Event_Instance* self, ManagedChar value, const MethodRecord*) { VEXEL_ICALL(Event_set_character)(self, uint16_t(value)); }
    ManagedString* Event_get_commandName(Event_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Event_get_commandName)(self); }
    int32_t Event_get_keyCode(Event_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Event_get_keyCode)(self); }
    void Event_set_keyCode(Event_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Event_set_keyCode)(self, value); }
    void Event_set_displayIndex(Event_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Event_set_displayIndex)(self, value); }
    int32_t Event_GetTypeForControl(Event_Instance* self, int32_t controlID, const MethodRecord*)
    {
        return VEXEL_ICALL(Event_GetTypeForControl)(self, controlID);
    }
    void Event_Use(Event_Instance* self, const MethodRecord*) { VEXEL_ICALL(Event_Use)(self); }

    ManagedBool Event_get_isKey(Event_Instance* self, const MethodRecord*) { return IsKeyType(Event_get_type(self, nullptr)); }
    ManagedBool Event_get_isMouse(Event_Instance* self, const MethodRecord*) { return IsMouseType(Event_get_type(self, nullptr)); }
    ManagedBool Event_get_shift(Event_Instance* self, const MethodRecord*) { return (Event_get_modifiers(self, nullptr) & kModifierShift) != 0; }
    ManagedBool Event_get_alt(Event_Instance* self, const MethodRecord*) { return (Event_get_modifiers(self, nullptr) & kModifierAlt) != 0; }

    void Event_Internal_SetNativeEvent(void*, void* record, const MethodRecord*) { VEXEL_ICALL(Event_Internal_SetNativeEvent)(record); }

    Event_Instance* Event_get_current(void*, const MethodRecord*) { return Statics()->s_Current; }

    void Event_Internal_MakeMasterEventCurrent(void*, int32_t displayIndex, const MethodRecord*)
    {
        Event_Statics* statics = Statics();
        if (statics->s_MasterEvent == nullptr)
        {
            auto* master = static_cast<Event_Instance*>(NewManagedObject(&Event_Class));
            Event_ctor(master, displayIndex, nullptr);
            statics->s_MasterEvent = master;
        }
        Event_Instance* master = statics->s_MasterEvent;
        Event_set_displayIndex(master, displayIndex, nullptr);
        statics->s_Current = master;
        Event_Internal_SetNativeEvent(nullptr, master->m_Handle, nullptr);
    }

    Event_Instance* Event_FromKeyString(void*, ManagedString* key, const MethodRecord*)
    {
        auto* e = static_cast<Event_Instance*>(NewManagedObject(&Event_Class));
        Event_ctor(e, 0, nullptr);
        Event_set_type(e, kEventKeyDown, nullptr);
        if (key == nullptr || key->length == 0)
            return e;
        int32_t i = 0;
        for (; i < key->length; ++i)
        {
            int32_t bit = 0;
            switch (key->chars[i])
            {
                case u'&': bit = kModifierAlt; break;
                case u'^': bit = kModifierControl; break;
                case u'%': bit = kModifierCommand; break;
                case u'#': bit = kModifierShift; break;
                default: break;
            }
            if (bit == 0)
                break;
            Event_set_modifiers(e, Event_get_modifiers(e, nullptr) | bit, nullptr);
        }
        ManagedString* name = LowerCase(key, i);
        int32_t row = 0;
        if (Dictionary_TryGetValue<ManagedObjectHeader*, int32_t>(KeyNames(), name, &row) != 0)
        {
            const KeyNameRow& entry = kKeyNames[row];
            if (entry.character >= 0)
                Event_set_character(e, ManagedChar(entry.character), nullptr);
            Event_set_keyCode(e, entry.keyCode, nullptr);
            if (entry.functionKey)
                Event_set_modifiers(e, Event_get_modifiers(e, nullptr) | kModifierFunctionKey, nullptr);
            return e;
        }
        if (name->length == 1)
        {
            Event_set_character(e, name->chars[0], nullptr);
            Event_set_keyCode(e, int32_t(name->chars[0]), nullptr);
            if (Event_get_modifiers(e, nullptr) != 0)
                Event_set_character(e, 0, nullptr);
            return e;
        }
        try
        {
            ManagedObjectHeader* parsed = Enum_Parse(nullptr, TypeFromHandle(&KeyCode_Class), name, 1, nullptr);
            Event_set_keyCode(e, *static_cast<int32_t*>(UnboxValue(parsed)), nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            if (IsInstanceOfClass(wrapper.exception, &::ArgumentException_Class) == nullptr)
                throw;
            Debug_LogError(nullptr, Format(Literal(kSlot_EventUnknownKeyName), {key}), nullptr);
        }
        return e;
    }

    ManagedBool Event_Equals(Event_Instance* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        NullCheck(self);
        if (other == nullptr)
            return false;
        if (other == self)
            return true;
        if (other->klass != self->klass)
            return false;
        auto* event = static_cast<Event_Instance*>(other);
        const int32_t type = Event_get_type(self, nullptr);
        if (type != Event_get_type(event, nullptr))
            return false;
        if (((Event_get_modifiers(self, nullptr) ^ Event_get_modifiers(event, nullptr)) & ~kModifierIgnoredByEquality) != 0)
            return false;
        if (IsKeyType(type))
            return Event_get_keyCode(self, nullptr) == Event_get_keyCode(event, nullptr);
        if (IsMouseType(type))
            return Vector2_op_Equality(nullptr, Event_get_mousePosition(self, nullptr), Event_get_mousePosition(event, nullptr), nullptr);
        return false;
    }

    int32_t Event_GetHashCode(Event_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        uint32_t hash = 1;
        const int32_t type = Event_get_type(self, nullptr);
        if (IsKeyType(type))
            hash = uint32_t(Event_get_keyCode(self, nullptr)) & 0xFFFFu;
        if (IsMouseType(type))
        {
            Vector2 position = Event_get_mousePosition(self, nullptr);
            hash = uint32_t(Vector2_GetHashCode(&position, nullptr));
        }
        return int32_t((hash * 37u) | uint32_t(Event_get_modifiers(self, nullptr)));
    }

    ManagedString* Event_ToString(Event_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        const int32_t type = Event_get_type(self, nullptr);
        ManagedObjectHeader* boxedType = Boxed(&EventType_Class, type);
        if (IsKeyType(type))
        {
            ManagedObjectHeader* modifiers = Boxed(&EventModifiers_Class, Event_get_modifiers(self, nullptr));
            ManagedObjectHeader* keyCode = Boxed(&KeyCode_Class, Event_get_keyCode(self, nullptr));
            const ManagedChar character = Event_get_character(self, nullptr);
            if (character != 0)
                return Format(Literal(kSlot_EventKeyCharacterFormat), {boxedType, Boxed(&::Int32_Class, int32_t(character)), modifiers, keyCode});
            return Format(Literal(kSlot_EventKeyFormat), {boxedType, modifiers, keyCode});
        }
        if (IsMouseType(type))
        {
            Vector2 position = Event_get_mousePosition(self, nullptr);
            return Format(Literal(kSlot_EventMouseFormat),
                          {boxedType, Vector2_ToString(&position, nullptr), Boxed(&EventModifiers_Class, Event_get_modifiers(self, nullptr))});
        }
        if (type == 13 || type == 14)
            return Format(Literal(kSlot_EventCommandFormat), {boxedType, Event_get_commandName(self, nullptr)});
        return Enum_ToString(boxedType, nullptr);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_TypeParameter[] = {&EventType_Class};
        ManagedClassRecord* const s_ModifiersParameter[] = {&EventModifiers_Class};
        ManagedClassRecord* const s_Char[] = {&::Char_Class};
        ManagedClassRecord* const s_KeyCodeParameter[] = {&KeyCode_Class};
        ManagedClassRecord* const s_Pointer[] = {&::IntPtr_Class};
        ManagedClassRecord* const s_String[] = {&::String_Class};
        ManagedClassRecord* const s_Object[] = {&::Object_Class};

        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&Event_ctor>(".ctor"), s_Int),
            MakeMethod<&Event_get_rawType>("get_rawType", 0, &EventType_Class),
            MakeMethod<&Event_get_type>("get_type", 0, &EventType_Class),
            WithParameterClasses(MakeMethod<&Event_set_type>("set_type"), s_TypeParameter),
            MakeMethod<&Event_get_mousePosition>("get_mousePosition", 0, &Vector2_Class),
            MakeMethod<&Event_get_delta>("get_delta", 0, &Vector2_Class),
            MakeMethod<&Event_get_modifiers>("get_modifiers", 0, &EventModifiers_Class),
            WithParameterClasses(MakeMethod<&Event_set_modifiers>("set_modifiers"), s_ModifiersParameter),
            MakeMethod<&Event_get_clickCount>("get_clickCount", 0, &::Int32_Class),
            MakeMethod<&Event_get_character>("get_character", 0, &::Char_Class),
            WithParameterClasses(MakeMethod<&Event_set_character>("set_character"), s_Char),
            MakeMethod<&Event_get_commandName>("get_commandName", 0, &::String_Class),
            MakeMethod<&Event_get_keyCode>("get_keyCode", 0, &KeyCode_Class),
            WithParameterClasses(MakeMethod<&Event_set_keyCode>("set_keyCode"), s_KeyCodeParameter),
            WithParameterClasses(MakeMethod<&Event_set_displayIndex>("set_displayIndex"), s_Int),
            WithParameterClasses(MakeMethod<&Event_GetTypeForControl>("GetTypeForControl", 0, &EventType_Class), s_Int),
            MakeMethod<&Event_Use>("Use"),
            MakeMethod<&Event_get_isKey>("get_isKey", 0, &::Boolean_Class),
            MakeMethod<&Event_get_isMouse>("get_isMouse", 0, &::Boolean_Class),
            MakeMethod<&Event_get_shift>("get_shift", 0, &::Boolean_Class),
            MakeMethod<&Event_get_alt>("get_alt", 0, &::Boolean_Class),
            WithParameterClasses(MakeMethod<&Event_Internal_SetNativeEvent>("Internal_SetNativeEvent", kStatic), s_Pointer),
            MakeMethod<&Event_get_current>("get_current", kStatic, &Event_Class),
            WithParameterClasses(MakeMethod<&Event_Internal_MakeMasterEventCurrent>("Internal_MakeMasterEventCurrent", kStatic), s_Int),
            WithParameterClasses(MakeMethod<&Event_FromKeyString>("FromKeyString", kStatic, &Event_Class), s_String),
        };
        MethodRecord s_Finalize = MakeMethod<&Event_Finalize>("Finalize");
        MethodRecord s_Equals = WithParameterClasses(MakeMethod<&Event_Equals>("Equals", 0, &::Boolean_Class), s_Object);
        MethodRecord s_GetHashCode = MakeMethod<&Event_GetHashCode>("GetHashCode", 0, &::Int32_Class);
        MethodRecord s_ToString = MakeMethod<&Event_ToString>("ToString", 0, &::String_Class);

        const ManagedEnumMember kEventTypeMembers[] = {
            {"MouseDown", 0}, {"MouseUp", 1}, {"MouseMove", 2}, {"MouseDrag", 3}, {"KeyDown", 4}, {"KeyUp", 5},
            {"ScrollWheel", 6}, {"Repaint", 7}, {"Layout", 8}, {"DragUpdated", 9}, {"DragPerform", 10}, {"Ignore", 11},
            {"Used", 12}, {"DragExited", 15},
        };
        const ManagedEnumMember kEventModifierMembers[] = {
            {"None", 0}, {"Shift", 1}, {"Control", 2}, {"Alt", 4}, {"Command", 8}, {"Numeric", 16}, {"CapsLock", 32}, {"FunctionKey", 64},
        };
    }

    void DefineGUIEventClasses(ManagedImage* image)
    {
        DefineEngineInt32Enum(image, EventType_Class, "EventType", kEventTypeMembers);
        DefineEngineInt32Enum(image, EventModifiers_Class, "EventModifiers", kEventModifierMembers);
        ManagedClassBuilder builder(image, Event_Class, "VexelEngine", "Event", &::Object_Class, sizeof(Event_Instance));
        builder.Sealed()
            .Field("m_Handle", offsetof(Event_Instance, m_Handle), kTypeI, &::IntPtr_Class, kFieldAttrPrivate)
            .StaticField("s_Current", offsetof(Event_Statics, s_Current), kTypeClass, &Event_Class, kFieldAttrPrivate)
            .StaticField("s_MasterEvent", offsetof(Event_Statics, s_MasterEvent), kTypeClass, &Event_Class, kFieldAttrPrivate)
            .StaticField("s_KeyNames", offsetof(Event_Statics, s_KeyNames), kTypeClass, &::Object_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(Event_Statics));
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
        builder.Virtual(kSlotFinalize, s_Finalize).Virtual(kSlotEquals, s_Equals).Virtual(kSlotGetHashCode, s_GetHashCode).Virtual(kSlotToString, s_ToString);
    }
}
