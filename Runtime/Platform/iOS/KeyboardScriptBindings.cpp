#include "Runtime/Platform/iOS/KeyboardScriptBindings.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Platform/iOS/OnScreenKeyboard.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    // The request behind a script keyboard.
    struct KeyboardRequest
    {
        int32_t keyboardType;
        EngineString placeholder;
        bool autocorrection;
        bool multiline;
        bool secure;
        bool alert;
    };

    // The script object's first field (its layout is the script assembly's); a call on no object
    // is the script's null reference.
    template<class Instance>
    void*& RecordField(Instance* self)
    {
        return reinterpret_cast<ScriptingNativeRecordWrapper*>(ScriptingCheckNotNull(self))->nativeRecord;
    }

    bool HasRecord(VexelEngine::TouchScreenKeyboard_Instance* self) { return RecordField(self) != nullptr; }
    ManagedBool Flag(bool value) { return value ? 1 : 0; }
}

namespace TouchScreenKeyboardScriptBindings
{
    void TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard_Instance* self, TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
                                                       ManagedString* text, ManagedString* textPlaceholder)
    {
        void*& field = RecordField(self);
        int32_t words[5];
        std::memcpy(words, ScriptingCheckNotNull(arguments), sizeof(words));
        auto* request = VEXEL_NEW(KeyboardRequest, kMemInput);
        request->keyboardType = words[0];
        request->placeholder = textPlaceholder != nullptr ? ScriptingStringToUtf8(textPlaceholder) : EngineString();
        request->autocorrection = words[1] != 0;
        request->multiline = words[2] != 0;
        request->secure = words[3] != 0;
        request->alert = words[4] != 0;
        const EngineString utf8 = text != nullptr ? ScriptingStringToUtf8(text) : EngineString();
        OpenOnScreenKeyboard(utf8.c_str(), request->keyboardType, request->autocorrection, request->multiline, request->secure, request->alert,
                             request->placeholder.c_str());
        // A record held already (the call made twice) is given back rather than lost.
        Destroy(self);
        field = request;
    }

    void Destroy(TouchScreenKeyboard_Instance* self)
    {
        void*& field = RecordField(self);
        auto* request = static_cast<KeyboardRequest*>(field);
        field = nullptr;
        if (request != nullptr)
            VEXEL_DELETE(request, kMemInput);
    }

    ManagedString* get_text(TouchScreenKeyboard_Instance* self) { return ScriptingStringNew(HasRecord(self) ? ShellKeyboardGetText() : ""); }

    void set_text(TouchScreenKeyboard_Instance* self, ManagedString* value)
    {
        if (!HasRecord(self))
            return;
        const EngineString utf8 = value != nullptr ? ScriptingStringToUtf8(value) : EngineString();
        ShellKeyboardSetText(utf8.c_str());
    }

    void set_hideInput(ManagedBool value) { ShellKeyboardSetInputHidden(value != 0); }
    ManagedBool get_active(TouchScreenKeyboard_Instance* self) { return Flag(HasRecord(self) && IsOnScreenKeyboardActive()); }

    void set_active(TouchScreenKeyboard_Instance* self, ManagedBool value)
    {
        if (!HasRecord(self))
            return;
        if (value != 0)
            ShowOnScreenKeyboard();
        else
            CloseOnScreenKeyboard();
    }

    ManagedBool get_done(TouchScreenKeyboard_Instance* self) { return Flag(HasRecord(self) && ShellKeyboardIsDone()); }
    ManagedBool get_wasCanceled(TouchScreenKeyboard_Instance* self) { return Flag(HasRecord(self) && ShellKeyboardWasCanceled()); }
}
