// The shape every 32-bit enumeration of the engine assembly takes: a sealed enum over System.Int32
// (in VexelEngine unless another namespace is given) with its named members and the value__
// field after the object header.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

inline void DefineEngineInt32Enum(ManagedImage* image, ManagedClassRecord& klass, const char* name, const ManagedEnumMember* members,
                                  int32_t count, const char* namespaze = "VexelEngine")
{
    ManagedClassBuilder(image, klass, namespaze, name, &::Enum_Class, 0)
        .Enum(&::Int32_Class)
        .Sealed()
        .EnumMembers(members, count)
        .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &::Int32_Class);
}

template<size_t Count>
inline void DefineEngineInt32Enum(ManagedImage* image, ManagedClassRecord& klass, const char* name, const ManagedEnumMember (&members)[Count],
                                  const char* namespaze = "VexelEngine")
{
    DefineEngineInt32Enum(image, klass, name, members, int32_t(Count), namespaze);
}
