// The shape every 32-bit enumeration of the engine assembly takes: a sealed VexelEngine enum over
// System.Int32 with its named members and the value__ field after the object header.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

inline void DefineEngineInt32Enum(ManagedImage* image, ManagedClassRecord& klass, const char* name, const ManagedEnumMember* members,
                                  int32_t count)
{
    ManagedClassBuilder(image, klass, "VexelEngine", name, &::Enum_Class, 0)
        .Enum(&::Int32_Class)
        .Sealed()
        .EnumMembers(members, count)
        .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &::Int32_Class);
}
