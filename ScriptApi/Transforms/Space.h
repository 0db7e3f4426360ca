// VexelEngine.Space: the frame a transform operation works in. Self (local space) is the default of
// every relativeTo argument.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine
{
    enum Space : int32_t
    {
        Space_Global = 0, // world space; every value but 1 counts as world space, except in Translate
        Space_Self = 1
    };

    extern ManagedClassRecord Space_Class;
}
