// VexelEngine.PlayerPrefsException: raised by PlayerPrefs' setters when the store refuses a value.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord PlayerPrefsException_Class;

    // Only the base constructor with the message.
    void PlayerPrefsException_ctor(ManagedException* self, ManagedString* error, const MethodRecord* method);

    void DefinePlayerPrefsExceptionClass(ManagedImage* image);
}
