// Helpers of the class-library tests: managed strings from and to UTF-8, boxing, and catching a
// managed raise.
#pragma once
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

namespace ClassLibraryTests
{
    using ManagedTestText::Catch;
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    template<class T>
    ManagedObjectHeader* Box(ManagedClassRecord* klass, T value)
    {
        return BoxValue(klass, &value);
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
