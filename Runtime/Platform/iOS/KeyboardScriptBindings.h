// The engine side of the script class VexelEngine.TouchScreenKeyboard: its rows of the iOS layer's
// binding block. The construction call keeps the request (type, placeholder, flags) in a record
// that is the script object's first field and opens the engine's on-screen keyboard, which comes
// up at the next repaint; the other calls steer the shell's single keyboard while a record is held
// (several script keyboards steer the same one) and answer empty, false or nothing without one.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace TouchScreenKeyboardScriptBindings
{
    using VexelEngine::TouchScreenKeyboard_Instance;
    using VexelEngine::TouchScreenKeyboard_InternalConstructorHelperArguments;
    // The arguments are five 32-bit words: type, then autocorrection, multiline, secure and alert
    // (non-zero is true). Null texts count as empty.
    void TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard_Instance* self, TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
                                                       ManagedString* text, ManagedString* textPlaceholder);
    // Frees the record; may run on the finalizer thread.
    void Destroy(TouchScreenKeyboard_Instance* self);
    ManagedString* get_text(TouchScreenKeyboard_Instance* self);
    void set_text(TouchScreenKeyboard_Instance* self, ManagedString* value);
    void set_hideInput(ManagedBool value);
    // True once the repaint after the opening has shown the keyboard, while it is up.
    ManagedBool get_active(TouchScreenKeyboard_Instance* self);
    void set_active(TouchScreenKeyboard_Instance* self, ManagedBool value);
    ManagedBool get_done(TouchScreenKeyboard_Instance* self);
    ManagedBool get_wasCanceled(TouchScreenKeyboard_Instance* self);
}
