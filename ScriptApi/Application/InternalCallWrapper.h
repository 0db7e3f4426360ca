// The body of a static internal-call wrapper without script-side logic: the class's
// initialisation check, then the call of the row's code, resolved on first use.
#pragma once
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    template<class Row, ManagedClassRecord* Class, class... A>
    auto StaticInternalCall(void*, A... arguments, const MethodRecord*)
    {
        StaticConstructorGuard(Class);
        return InternalCalls::InternalCall<Row>()(arguments...);
    }
}
