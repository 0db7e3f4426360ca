// Helpers of the class-library tests: managed strings from and to UTF-8, boxing, and catching a
// managed raise.
#pragma once
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace ClassLibraryTests
{
    inline std::string Utf8(ManagedString* string)
    {
        char* text = StringToUtf8(string);
        std::string result = text != nullptr ? text : "<null>";
        FreeNative(text);
        return result;
    }

    inline ManagedString* Text(const char* utf8) { return utf8 != nullptr ? StringFromUtf8(utf8) : nullptr; }

    template<class T>
    ManagedObjectHeader* Box(ManagedClassRecord* klass, T value)
    {
        return BoxValue(klass, &value);
    }

    // The managed exception body raised (null when none).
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

    inline std::string ClassName(ManagedException* exception)
    {
        if (exception == nullptr)
            return "<none>";
        char* name = ClassGetFullName(exception->klass);
        std::string result = name;
        FreeNative(name);
        return result;
    }
}
