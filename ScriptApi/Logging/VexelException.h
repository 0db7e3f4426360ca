// VexelEngine.VexelException: the engine's own exception class (result code 0x80004003), which
// the engine raises toward scripts for engine-side failures.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord VexelException_Class;

    constexpr int32_t kVexelExceptionResult = static_cast<int32_t>(0x80004003u);

    void VexelException_ctor(ManagedException* self, const MethodRecord* method);
    void VexelException_ctor_String(ManagedException* self, ManagedString* message, const MethodRecord* method);
    void VexelException_ctor_String_Exception(ManagedException* self, ManagedString* message, ManagedException* innerException,
                                              const MethodRecord* method);

    // The class library's serialization constructor (info, context): the result code is the one
    // the info holds.
    void VexelException_ctor_SerializationInfo_StreamingContext(ManagedException* self, ManagedSerializationInfo* info,
                                                                ManagedStreamingContext context, const MethodRecord* method);

    void DefineVexelExceptionClasses(ManagedImage* image);
}
