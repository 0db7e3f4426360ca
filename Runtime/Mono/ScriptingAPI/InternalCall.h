// One descriptor per row of InternalCallList.h (VexelEngine::InternalCalls::<Id>): the row's
// signature text, function type and the wrapper's slot. VEXEL_ICALL(Id) is the call's code,
// resolved on first use (MissingMethodException with the signature while nothing is registered);
// RegisterInternalCallDouble<Row> registers a stand-in under the row's signature with its type and
// clears the row's resolved slot, so wrappers that already resolved the call reach the stand-in.
#pragma once
#include <atomic>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallList.h"

namespace VexelEngine::InternalCalls
{
#define VEXEL_INTERNAL_CALL_DESCRIPTOR(Id, Signature, ...)         \
    struct Id                                                      \
    {                                                              \
        using Type = __VA_ARGS__;                                  \
        static constexpr const char* kSignature = Signature;       \
        static inline std::atomic<Type> slot{nullptr};             \
    };
    VEXEL_INTERNAL_CALLS(VEXEL_INTERNAL_CALL_DESCRIPTOR)
#undef VEXEL_INTERNAL_CALL_DESCRIPTOR

    template<class Row>
    inline typename Row::Type InternalCall()
    {
        return InternalCallCode(Row::slot, Row::kSignature);
    }
}

#define VEXEL_ICALL(Id) ::VexelEngine::InternalCalls::InternalCall<::VexelEngine::InternalCalls::Id>()

template<class Row>
inline void RegisterInternalCallDouble(typename Row::Type function)
{
    RegisterInternalCall<typename Row::Type>(Row::kSignature, function);
    Row::slot.store(nullptr);
}
