// Shared pieces of the component-lookup family: the result slot of the generic single-component
// lookup and the reading of a generic member's context.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    // The two words of the generic single-component lookup. The engine receives the address of
    // `afterSlot` and writes the component it finds (or null) into the word just before it.
    template<class T>
    struct FastPathResult
    {
        T* slot;
        void* afterSlot;
    };
    static_assert(sizeof(FastPathResult<ManagedObjectHeader>) == 16);
    static_assert(offsetof(FastPathResult<ManagedObjectHeader>, afterSlot) == sizeof(void*));

    // Generic context of the engine's generic members (one compiled body per member):
    //   entry 0: the class record of the type argument T;
    //   entry 1 (only the Component forms that forward to a generic GameObject member): the
    //            method record of that GameObject member's instance for the same T.
    enum GenericLookupContext
    {
        kGenericContextTypeArgument = 0,
        kGenericContextForwardMethod = 1
    };

    // T of a generic member, laid out for type tests. A generic body reached without its context
    // (a caller that passed the definition itself) raises ExecutionEngineException.
    ManagedClassRecord* GenericTypeArgument(const MethodRecord* method);
    // The GameObject member a Component generic form forwards to.
    const MethodRecord* GenericForwardMethod(const MethodRecord* method);
    // typeof(T): runs System.Type's class initialisation and turns the handle into its type object.
    ManagedObjectHeader* GenericTypeObject(const MethodRecord* method);

    // Calls the forward method of a generic context with its own record as the last argument.
    template<class R, class... A>
    inline R CallGenericForward(const MethodRecord* method, A... arguments)
    {
        const MethodRecord* target = GenericForwardMethod(method);
        void* code = MANAGED_LIKELY(target->code != nullptr) ? target->code : GetMethodCode(target);
        return reinterpret_cast<R (*)(A..., const MethodRecord*)>(code)(arguments..., target);
    }
}
