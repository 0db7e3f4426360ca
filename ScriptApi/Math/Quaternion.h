// VexelEngine.Quaternion: the four-float rotation value type that internal calls read and write by
// address. Only its layout and class record live here so far; its members come with the
// quaternion class.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine
{
    struct Quaternion
    {
        float x;
        float y;
        float z;
        float w;
    };
    static_assert(sizeof(Quaternion) == 16);

    extern ManagedClassRecord Quaternion_Class;
}
