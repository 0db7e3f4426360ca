// VexelEngine.TouchScreenKeyboard: the platform's on-screen keyboard, opened from script code.
// The object holds the engine's keyboard handle from its construction until the collector
// finalizes it, which gives the handle back through Destroy.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord TouchScreenKeyboard_Class;
    extern ManagedClassRecord TouchScreenKeyboard_InternalConstructorHelperArguments_Class;

    struct TouchScreenKeyboard_Instance : ManagedObjectHeader
    {
        void* m_Ptr;  // the engine's keyboard, set by the construction call
    };
    static_assert(offsetof(TouchScreenKeyboard_Instance, m_Ptr) == 16);

    // What the construction call reads: five words, the flags as 0 or 1.
    struct TouchScreenKeyboard_InternalConstructorHelperArguments
    {
        uint32_t keyboardType;
        uint32_t autocorrection;
        uint32_t multiline;
        uint32_t secure;
        uint32_t alert;
    };
    static_assert(sizeof(TouchScreenKeyboard_InternalConstructorHelperArguments) == 20);

    // The arguments record's marshaling stubs copy the five words in order.
    void TouchScreenKeyboard_InternalConstructorHelperArguments_MarshalToNative(
        const TouchScreenKeyboard_InternalConstructorHelperArguments* managed, TouchScreenKeyboard_InternalConstructorHelperArguments* native);
    void TouchScreenKeyboard_InternalConstructorHelperArguments_MarshalFromNative(
        const TouchScreenKeyboard_InternalConstructorHelperArguments* native, TouchScreenKeyboard_InternalConstructorHelperArguments* managed);
    void TouchScreenKeyboard_InternalConstructorHelperArguments_MarshalCleanup(TouchScreenKeyboard_InternalConstructorHelperArguments* native);

    // "VexelEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(
    // VexelEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)":
    // arguments by reference, text, placeholder text; stores the handle in m_Ptr.
    // "VexelEngine.TouchScreenKeyboard::Destroy()": releases the engine's keyboard.
    // "VexelEngine.TouchScreenKeyboard::get_text()"
    // "VexelEngine.TouchScreenKeyboard::set_text(System.String)"
    // "VexelEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)" (static)
    // "VexelEngine.TouchScreenKeyboard::get_active()", get_done, get_wasCanceled.
    // "VexelEngine.TouchScreenKeyboard::set_active(System.Boolean)"

    // (text, keyboard type, autocorrection, multiline, secure, alert, placeholder text). The type
    // goes through the class library's uint32 conversion of its boxed value (a negative code
    // raises OverflowException before the engine is called).
    void TouchScreenKeyboard_ctor(TouchScreenKeyboard_Instance* self, ManagedString* text, int32_t keyboardType, ManagedBool autocorrection,
                                  ManagedBool multiline, ManagedBool secure, ManagedBool alert, ManagedString* textPlaceholder,
                                  const MethodRecord* method);
    // Destroy, then always the base finalizer (an exception of Destroy is raised again after it).
    void TouchScreenKeyboard_Finalize(TouchScreenKeyboard_Instance* self, const MethodRecord* method);

    // True for the platform codes whose players have an on-screen keyboard (8 here).
    ManagedBool TouchScreenKeyboard_get_isSupported(void*, const MethodRecord* method);
    // The decision behind isSupported for one platform code.
    bool TouchScreenKeyboardSupportedOn(int32_t platform);

    // Open with alert false and the empty string as placeholder.
    TouchScreenKeyboard_Instance* TouchScreenKeyboard_Open(void*, ManagedString* text, int32_t keyboardType, ManagedBool autocorrection,
                                                           ManagedBool multiline, ManagedBool secure, const MethodRecord* method);
    // A new keyboard made with the constructor.
    TouchScreenKeyboard_Instance* TouchScreenKeyboard_Open_Full(void*, ManagedString* text, int32_t keyboardType, ManagedBool autocorrection,
                                                                ManagedBool multiline, ManagedBool secure, ManagedBool alert,
                                                                ManagedString* textPlaceholder, const MethodRecord* method);

    // Internal-call wrappers.
    void TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard_Instance* self,
                                                                           TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
                                                                           ManagedString* text, ManagedString* textPlaceholder,
                                                                           const MethodRecord* method);
    void TouchScreenKeyboard_Destroy(TouchScreenKeyboard_Instance* self, const MethodRecord* method);
    ManagedString* TouchScreenKeyboard_get_text(TouchScreenKeyboard_Instance* self, const MethodRecord* method);
    void TouchScreenKeyboard_set_text(TouchScreenKeyboard_Instance* self, ManagedString* value, const MethodRecord* method);
    void TouchScreenKeyboard_set_hideInput(void*, ManagedBool value, const MethodRecord* method);
    ManagedBool TouchScreenKeyboard_get_active(TouchScreenKeyboard_Instance* self, const MethodRecord* method);
    void TouchScreenKeyboard_set_active(TouchScreenKeyboard_Instance* self, ManagedBool value, const MethodRecord* method);
    ManagedBool TouchScreenKeyboard_get_done(TouchScreenKeyboard_Instance* self, const MethodRecord* method);
    ManagedBool TouchScreenKeyboard_get_wasCanceled(TouchScreenKeyboard_Instance* self, const MethodRecord* method);

    void DefineTouchScreenKeyboardClasses(ManagedImage* image);
}
