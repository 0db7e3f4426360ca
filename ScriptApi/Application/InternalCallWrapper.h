// The body of a static internal-call wrapper without script-side logic: the class's
// initialisation check, then the call through its slot, resolved by signature text on first use.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    template<auto& Slot, const char* Signature, ManagedClassRecord* Class, class... A>
    auto StaticInternalCall(void*, A... arguments, const MethodRecord*)
    {
        StaticConstructorGuard(Class);
        return InternalCallCode(Slot, Signature)(arguments...);
    }
}
