// VexelEngine.TextFormat: the one string-formatting entry that the value types' text conversions
// share (the class library's composite formatting, no format provider).
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord TextFormat_Class;

    // VexelEngine.TextFormat::Format(System.String, System.Object[]): a new string. Static.
    ManagedString* TextFormat_Format(void* receiver, ManagedString* format, ManagedArray* arguments, const MethodRecord* method);

    void DefineTextFormatClasses(ManagedImage* image);
}
