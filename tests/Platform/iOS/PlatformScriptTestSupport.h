// The engine's script assembly for the iOS layer's script tests: started once per process on first
// use, as the player starts it, with the layer's own binding block; shut down after the last test.
#pragma once
#include <string>
#include "Platform/ManagedRuntime/CompiledCode.h"

// False when the runtime did not start (the metadata file is missing or unreadable).
bool StartPlatformScriptRuntime();

namespace PlatformScriptTests
{
    inline ManagedString* Text(const char* utf8) { return utf8 != nullptr ? StringFromUtf8(utf8) : nullptr; }

    inline std::string Utf8(ManagedString* string)
    {
        char* text = StringToUtf8(string);
        std::string result = text != nullptr ? text : "<null>";
        FreeNative(text);
        return result;
    }

    // The managed exception the body raised; null when none.
    template<class F>
    ManagedException* Catch(F body)
    {
        try
        {
            body();
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            return wrapper.exception;
        }
        return nullptr;
    }

    // "Namespace.Class: message" of an exception, "<none>" for none.
    std::string Describe(ManagedException* exception);
}
