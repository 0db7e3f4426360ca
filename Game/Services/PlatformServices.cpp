#include "Game/Services/PlatformServices.h"

using namespace VexelEngine;

ManagedClassRecord PlatformServices_Class;

namespace
{
    ManagedClassRecord s_Wrapper_Class;

    // The wrapper of a routine operation: the stored arguments, the call that uses them, and the
    // implementation's running coroutine after the first step.
    struct WrapperRoutine : ManagedObjectHeader
    {
        ManagedArray* arguments;  // object[]
        void* invoke;             // PlatformServiceForms::StoredInvoke
        ManagedObjectHeader* current;
        int32_t state;  // 0 first step, 1 waiting, 2 finished
    };

    ManagedBool Wrapper_MoveNext(WrapperRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state != 0)
        {
            self->state = 2;
            return 0;
        }
        self->state = 1;
        ManagedObjectHeader* implementation = PlatformServicesImplementation();
        auto invoke = reinterpret_cast<PlatformServiceForms::StoredInvoke>(self->invoke);
        ManagedObjectHeader* routine = invoke(implementation, self->arguments);
        self->current = MonoBehaviour_StartCoroutine(PlatformServicesBehaviour(implementation), routine, nullptr);
        return 1;
    }

    ManagedObjectHeader* Wrapper_get_Current(WrapperRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }

    void Wrapper_Reset(WrapperRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    void Wrapper_Dispose(WrapperRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->state = 2;
    }

    MethodRecord s_MoveNext = MakeMethod<&Wrapper_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_GetCurrent = MakeMethod<&Wrapper_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Wrapper_Reset>("Reset", kMethodVirtual);
    MethodRecord s_Dispose = MakeMethod<&Wrapper_Dispose>("Dispose", kMethodVirtual);

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Implementation[] = {&IPlatformServices_Class};
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&PlatformServices_SetImplementation>("SetImplementation", kStatic), s_Implementation),
        WithParameterClasses(MakeMethod<&PlatformServices_RegisterImplementation>("RegisterImplementation", kStatic), s_Implementation),
        MakeMethod<&PlatformServices_GetImplementationType>("GetImplementationType", kStatic, &::Type_Class),
#define VEXEL_PLATFORM_SERVICE_RECORD(slot, name, form, member, ...) MakeMethod<PlatformServices_##member>(#member, kStatic),
        VEXEL_PLATFORM_SERVICE_OPERATIONS(VEXEL_PLATFORM_SERVICE_RECORD)
#undef VEXEL_PLATFORM_SERVICE_RECORD
    };
}

PlatformServices_Statics* PlatformServicesStatics() { return WidgetKit::StaticsOf<PlatformServices_Statics>(PlatformServices_Class); }

ManagedObjectHeader* PlatformServicesImplementation()
{
    ManagedObjectHeader* implementation = PlatformServicesStatics()->implementation;
    if (implementation == nullptr)
        RaiseNullReference();
    return implementation;
}

MonoBehaviour_Instance* PlatformServicesBehaviour(ManagedObjectHeader* implementation)
{
    auto* behaviour = IsInst<MonoBehaviour_Instance>(implementation, &MonoBehaviour_Class);
    if (behaviour == nullptr)
        RaiseNullReference();
    return behaviour;
}

void PlatformServices_SetImplementation(void*, ManagedObjectHeader* implementation, const MethodRecord*)
{
    PlatformServicesStatics()->implementation = implementation;
}

void PlatformServices_RegisterImplementation(void*, ManagedObjectHeader* implementation, const MethodRecord*)
{
    PlatformServices_SetImplementation(nullptr, implementation, nullptr);
}

ManagedObjectHeader* PlatformServices_GetImplementationType(void*, const MethodRecord*)
{
    return TypeFromHandle(PlatformServicesImplementation()->klass);
}

namespace PlatformServiceForms
{
    ManagedObjectHeader* NewWrapperRoutine(StoredInvoke invoke, ManagedArray* arguments)
    {
        auto* routine = static_cast<WrapperRoutine*>(NewManagedObject(&s_Wrapper_Class));
        routine->arguments = arguments;
        routine->invoke = reinterpret_cast<void*>(invoke);
        return routine;
    }

    ManagedArray* NewArgumentArray(int32_t count) { return NewManagedArray(ArrayClassOf(&::Object_Class), count); }
}

void ResetPlatformServicesStatics() { PlatformServicesStatics()->implementation = nullptr; }

void DefinePlatformServicesClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, PlatformServices_Class, "", "PlatformServices", &::Object_Class, sizeof(ManagedObjectHeader));
    builder.Abstract()
        .Sealed()
        .StaticField("implementation", offsetof(PlatformServices_Statics, implementation), kTypeClass, &IPlatformServices_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(PlatformServices_Statics));
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    using W = WrapperRoutine;
    ManagedClassBuilder(image, s_Wrapper_Class, "", "PlatformServices/<Routine>", &::Object_Class, sizeof(W))
        .Sealed()
        .Field("arguments", offsetof(W, arguments), kTypeSzArray, ArrayClassOf(&::Object_Class), kFieldAttrPrivate)
        .Field("invoke", offsetof(W, invoke), kTypeI, &::IntPtr_Class, kFieldAttrPrivate)
        .Field("current", offsetof(W, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("state", offsetof(W, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_GetCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Virtual(int32_t(kObjectVirtualSlotCount) + 3, s_Dispose)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount)
        .Implements(&IDisposable_Class, kObjectVirtualSlotCount + 3);
}
