// VexelEngine.VexelException: the engine's own exception class (result code 0x80004003), which
// the engine raises toward scripts for engine-side failures.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord VexelException_Class;

    constexpr int32_t kVexelExceptionResult = static_cast<int32_t>(0x80004003u);

    void VexelException_ctor(ManagedException* self, const MethodRecord* method);
    void VexelException_ctor_String(ManagedException* self, ManagedString* message, const MethodRecord* method);
    void VexelException_ctor_String_Exception(ManagedException* self, ManagedString* message, ManagedException* innerException,
                                              const MethodRecord* method);

    void DefineVexelExceptionClasses(ManagedImage* image);
}
