// VexelEngine.Vector3: the three-float value type that internal calls read and write by address.
// Only its layout and class record live here so far; its members come with the vector classes.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine
{
    struct Vector3
    {
        float x;
        float y;
        float z;
    };
    static_assert(sizeof(Vector3) == 12);

    extern ManagedClassRecord Vector3_Class;
}
