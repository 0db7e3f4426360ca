// PlatformServices: the static facade that holds the one registered IPlatformServices and forwards
// every operation to it, in the three forms of the operation list: a call forwarded with its
// result, a wrapper routine that stores the arguments and, in its first step, starts the
// implementation's routine on the implementation and waits for it, and a routine started at once.
// Without an implementation IsAvailable answers false and every other member raises
// NullReferenceException; so does an implementation that is not a behaviour component, for the
// routine forms.
#pragma once
#include <tuple>
#include <type_traits>
#include <utility>
#include "Game/Services/IPlatformServices.h"

struct PlatformServices_Statics
{
    ManagedObjectHeader* implementation;  // an IPlatformServices, null until one registers
};

extern ManagedClassRecord PlatformServices_Class;

PlatformServices_Statics* PlatformServicesStatics();
// The registered implementation; raises NullReferenceException when there is none.
ManagedObjectHeader* PlatformServicesImplementation();
// The implementation as the behaviour component its routines run on; NullReferenceException when
// there is none or it is not a behaviour.
VexelEngine::MonoBehaviour_Instance* PlatformServicesBehaviour(ManagedObjectHeader* implementation);

// Stores the implementation, replacing any earlier one; RegisterImplementation is the second entry
// point with the same effect.
void PlatformServices_SetImplementation(void*, ManagedObjectHeader* implementation, const MethodRecord* method);
void PlatformServices_RegisterImplementation(void*, ManagedObjectHeader* implementation, const MethodRecord* method);
// The run-time type of the registered implementation (NullReferenceException without one).
ManagedObjectHeader* PlatformServices_GetImplementationType(void*, const MethodRecord* method);

namespace PlatformServiceForms
{
    // An argument as a wrapper stores it: references as they are, values boxed.
    template<class T>
    ManagedObjectHeader* Store(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<ManagedObjectHeader*>(value);
        else if constexpr (std::is_same_v<T, int32_t>)
            return BoxValue(&::Int32_Class, &value);
        else if constexpr (std::is_same_v<T, int64_t>)
            return BoxValue(&::Int64_Class, &value);
        else if constexpr (std::is_same_v<T, float>)
            return BoxValue(&::Single_Class, &value);
        else
        {
            static_assert(std::is_same_v<T, ManagedBool>);
            return BoxValue(&::Boolean_Class, &value);
        }
    }

    template<class T>
    T Unstore(ManagedObjectHeader* stored)
    {
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<T>(stored);
        else
            return *static_cast<T*>(UnboxValue(stored));
    }

    // Starts a wrapper over the stored arguments; its first step calls Invoke.
    using StoredInvoke = ManagedObjectHeader* (*)(ManagedObjectHeader* implementation, ManagedArray* arguments);
    ManagedObjectHeader* NewWrapperRoutine(StoredInvoke invoke, ManagedArray* arguments);
    ManagedArray* NewArgumentArray(int32_t count);

    template<int32_t Slot, class... A, size_t... I>
    ManagedObjectHeader* InvokeStoredAt(ManagedObjectHeader* implementation, ManagedArray* arguments, std::index_sequence<I...>)
    {
        (void)arguments;
        return InterfaceCall<ManagedObjectHeader*, A...>(&IPlatformServices_Class, Slot, implementation,
                                                          Unstore<A>(ArrayElement<ManagedObjectHeader*>(arguments, int32_t(I)))...);
    }

    template<int32_t Slot, class... A>
    ManagedObjectHeader* InvokeStored(ManagedObjectHeader* implementation, ManagedArray* arguments)
    {
        return InvokeStoredAt<Slot, A...>(implementation, arguments, std::index_sequence_for<A...>{});
    }

    template<int32_t Slot, class R, class... A>
    R Call(void*, A... arguments, const MethodRecord*)
    {
        if constexpr (Slot == kPlatformService_IsAvailable)
        {
            ManagedObjectHeader* implementation = PlatformServicesStatics()->implementation;
            if (implementation == nullptr)
                return 0;
            return InterfaceCall<R, A...>(&IPlatformServices_Class, Slot, implementation, arguments...);
        }
        else
            return InterfaceCall<R, A...>(&IPlatformServices_Class, Slot, PlatformServicesImplementation(), arguments...);
    }

    template<int32_t Slot, class... A>
    ManagedObjectHeader* Routine(void*, A... arguments, const MethodRecord*)
    {
        ManagedArray* stored = NewArgumentArray(int32_t(sizeof...(A)));
        int32_t index = 0;
        ((ArrayStoreReference(stored, index++, Store<A>(arguments))), ...);
        (void)index;
        return NewWrapperRoutine(&InvokeStored<Slot, A...>, stored);
    }

    template<int32_t Slot, class... A>
    ManagedObjectHeader* Started(void*, A... arguments, const MethodRecord*)
    {
        ManagedObjectHeader* implementation = PlatformServicesImplementation();
        ManagedObjectHeader* routine = InterfaceCall<ManagedObjectHeader*, A...>(&IPlatformServices_Class, Slot, implementation, arguments...);
        return VexelEngine::MonoBehaviour_StartCoroutine(PlatformServicesBehaviour(implementation), routine, nullptr);
    }
}

// The facade's members, PlatformServices_<member>(nullptr, arguments..., nullptr).
#define VEXEL_PLATFORM_SERVICE_FORM_kCall(slot, member, R, ...) \
    inline constexpr auto PlatformServices_##member = &PlatformServiceForms::Call<slot, R __VA_OPT__(, ) __VA_ARGS__>;
#define VEXEL_PLATFORM_SERVICE_FORM_kRoutine(slot, member, R, ...) \
    inline constexpr auto PlatformServices_##member = &PlatformServiceForms::Routine<slot __VA_OPT__(, ) __VA_ARGS__>;
#define VEXEL_PLATFORM_SERVICE_FORM_kStarted(slot, member, R, ...) \
    inline constexpr auto PlatformServices_##member = &PlatformServiceForms::Started<slot __VA_OPT__(, ) __VA_ARGS__>;
#define VEXEL_PLATFORM_SERVICE_MEMBER(slot, name, form, member, R, ...) \
    VEXEL_PLATFORM_SERVICE_FORM_##form(slot, member, R __VA_OPT__(, ) __VA_ARGS__)
VEXEL_PLATFORM_SERVICE_OPERATIONS(VEXEL_PLATFORM_SERVICE_MEMBER)
#undef VEXEL_PLATFORM_SERVICE_MEMBER

void ResetPlatformServicesStatics();

void DefinePlatformServicesClass(ManagedImage* image);
