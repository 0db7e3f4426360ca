// The copying marshaling stubs of a type with a reference-type field: both raise
// MarshalDirectiveException with the type's message literal, which names the first such field.
#pragma once
#include <atomic>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    // flag and usage are the stubs' own method-entry flag and usage list (which fills message).
    [[noreturn]] inline void RaiseReferenceFieldMarshaling(std::atomic<uint8_t>& flag, ScriptApiMetadataUsageList usage,
                                                           ScriptApiMetadataSlot message)
    {
        MethodMetadataGuard(flag, usage);
        RaiseWithMessage(&MarshalDirectiveException_Class, MetadataSlotValue<ManagedString>(message));
    }
}
