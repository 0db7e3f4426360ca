// Helpers every test of compiled script code uses: managed strings from and to UTF-8 and the
// managed exception a body raised. Test namespaces bring them in with using-declarations, so two
// suites in one build batch name the same functions.
#pragma once
#include <string>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace ManagedTestText
{
    // "<null>" for null.
    inline std::string Utf8(ManagedString* string)
    {
        char* text = StringToUtf8(string);
        std::string result = text != nullptr ? text : "<null>";
        FreeNative(text);
        return result;
    }

    inline ManagedString* Text(const char* utf8) { return utf8 != nullptr ? StringFromUtf8(utf8) : nullptr; }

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
}
