// VexelEngine.SystemClock: Unix time of a date-time value.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord SystemClock_Class;

    struct SystemClock_Statics
    {
        ManagedDateTime s_Epoch;
    };

    // Milliseconds since 1970-01-01 00:00:00 UTC, rounded half to even.
    int64_t SystemClock_ToUnixTimeMilliseconds(void*, ManagedDateTime date, const MethodRecord* method);

    void DefineSystemClockClass(ManagedImage* image);
}
