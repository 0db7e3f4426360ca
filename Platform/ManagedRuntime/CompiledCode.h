// Inline helpers of hand-written compiled code: null and bounds checks, covariant array stores,
// type tests, static-constructor and metadata guards, virtual, interface and delegate calls,
// internal-call slots and the invoker thunks of method records. Only failures call out.
#pragma once
#include <atomic>
#include <type_traits>
#include <typeinfo>
#include <tuple>
#include <utility>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/MetadataUsage.h"

#define MANAGED_LIKELY(x) __builtin_expect(!!(x), 1)
#define MANAGED_UNLIKELY(x) __builtin_expect(!!(x), 0)

inline void NullCheck(const void* reference)
{
    if (MANAGED_UNLIKELY(reference == nullptr))
        RaiseNullReference();
}

// Unsigned compare: a negative index fails like one past the end.
inline void BoundsCheck(const ManagedArray* array, int32_t index)
{
    NullCheck(array);
    if (MANAGED_UNLIKELY(static_cast<uint32_t>(index) >= static_cast<uint32_t>(array->length)))
        RaiseIndexOutOfRange();
}

template<class T>
inline T& ArrayElement(ManagedArray* array, int32_t index)
{
    BoundsCheck(array, index);
    return array->At<T>(static_cast<uint32_t>(index));
}

inline void ArrayStoreReference(ManagedArray* array, int32_t index, ManagedObjectHeader* value)
{
    BoundsCheck(array, index);
    if (value != nullptr && value->klass != array->klass->elementClass &&
        MANAGED_UNLIKELY(!IsAssignableFrom(array->klass->elementClass, value->klass)))
        RaiseArrayTypeMismatch();
    array->At<ManagedObjectHeader*>(static_cast<uint32_t>(index)) = value;
}

inline void StaticConstructorGuard(ManagedClassRecord* klass)
{
    if ((klass->flags.load(std::memory_order_relaxed) & kClassHasStaticConstructor) != 0 &&
        MANAGED_UNLIKELY(klass->cctorFinished.load(std::memory_order_acquire) == 0))
        RunClassConstructor(klass);
}

// Method entry: fills the method's metadata-usage slots on its first run.
inline void MethodMetadataGuard(std::atomic<uint8_t>& flag, uint32_t usageList)
{
    if (MANAGED_UNLIKELY(flag.load(std::memory_order_acquire) == 0))
    {
        InitMethodMetadata(usageList);
        flag.store(1, std::memory_order_release);
    }
}

// Type tests: the sealed form compares class pointers, the class form reads one hierarchy entry.
template<class T = ManagedObjectHeader>
inline T* IsInstSealed(ManagedObjectHeader* object, ManagedClassRecord* klass)
{
    return object != nullptr && object->klass == klass ? static_cast<T*>(object) : nullptr;
}

template<class T = ManagedObjectHeader>
inline T* IsInstClass(ManagedObjectHeader* object, ManagedClassRecord* klass)
{
    if (object == nullptr)
        return nullptr;
    ManagedClassRecord* own = object->klass;
    return own->depth >= klass->depth && own->hierarchy[klass->depth - 1] == klass ? static_cast<T*>(object) : nullptr;
}

template<class T = ManagedObjectHeader>
inline T* IsInst(ManagedObjectHeader* object, ManagedClassRecord* klass)
{
    return static_cast<T*>(IsInstanceOfClass(object, klass));
}

template<class T = ManagedObjectHeader>
inline T* CastClass(ManagedObjectHeader* object, ManagedClassRecord* klass)
{
    if (object == nullptr)
        return nullptr;
    ManagedObjectHeader* result = klass->IsInterface() || klass->HasFlag(kClassArray) || klass->HasFlag(kClassVariant)
                                      ? IsInstanceOfClass(object, klass)
                                      : IsInstClass(object, klass);
    if (MANAGED_UNLIKELY(result == nullptr))
        RaiseInvalidCast(object->klass, klass);
    return static_cast<T*>(result);
}

// Virtual call through the object's virtual table; a slot without code raises through GetMethodCode.
template<class R, class... A>
inline R VirtualCall(int32_t slot, ManagedObjectHeader* object, A... arguments)
{
    NullCheck(object);
    const VirtualSlot& entry = object->klass->vtable[slot];
    void* code = MANAGED_LIKELY(entry.code != nullptr) ? entry.code : GetMethodCode(entry.method);
    return reinterpret_cast<R (*)(ManagedObjectHeader*, A..., const MethodRecord*)>(code)(object, arguments..., entry.method);
}

// A base class's implementation of a virtual slot, called directly ("base.Finalize()"), not through
// the object's own virtual table.
template<class R, class... A>
inline R BaseCall(ManagedClassRecord* base, int32_t slot, ManagedObjectHeader* object, A... arguments)
{
    const VirtualSlot& entry = base->vtable[slot];
    void* code = MANAGED_LIKELY(entry.code != nullptr) ? entry.code : GetMethodCode(entry.method);
    return reinterpret_cast<R (*)(ManagedObjectHeader*, A..., const MethodRecord*)>(code)(object, arguments..., entry.method);
}

inline int32_t InterfaceSlot(ManagedClassRecord* klass, ManagedClassRecord* interfaceClass, int32_t index)
{
    const InterfaceOffset* offsets = klass->interfaceOffsets;
    for (uint16_t i = 0, count = klass->interfaceOffsetCount; i < count; ++i)
        if (offsets[i].interfaceClass == interfaceClass)
            return offsets[i].firstSlot + index;
    // Compiled code only calls through references whose type guarantees the interface.
    RaiseInvalidCast(klass, interfaceClass);
}

template<class R, class... A>
inline R InterfaceCall(ManagedClassRecord* interfaceClass, int32_t index, ManagedObjectHeader* object, A... arguments)
{
    NullCheck(object);
    return VirtualCall<R, A...>(InterfaceSlot(object->klass, interfaceClass, index), object, arguments...);
}

// Delegate invocation: the chain runs oldest first, the last result is returned.
template<class R, class... A>
R InvokeDelegate(ManagedDelegate* d, A... arguments)
{
    NullCheck(d);
    if (d->previous != nullptr)
        InvokeDelegate<R, A...>(d->previous, arguments...);
    void* code = d->code != nullptr ? d->code : GetMethodCode(d->method);
    const MethodRecord* method = d->method;
    bool isStatic = method != nullptr && method->IsStatic();
    if (isStatic && d->target != nullptr)
        return reinterpret_cast<R (*)(void*, ManagedObjectHeader*, A..., const MethodRecord*)>(code)(nullptr, d->target, arguments..., method);
    if (!isStatic && d->target == nullptr)
    {
        // An open instance delegate: the first argument is the receiver.
        if constexpr (sizeof...(A) > 0)
            return reinterpret_cast<R (*)(A..., const MethodRecord*)>(code)(arguments..., method);
        else
            RaiseNullReference();
    }
    return reinterpret_cast<R (*)(void*, A..., const MethodRecord*)>(code)(d->target, arguments..., method);
}

ManagedDelegate* NewDelegate(ManagedClassRecord* delegateClass, ManagedObjectHeader* target, const MethodRecord* method);
// a then b: a new chain; either may be null.
ManagedDelegate* DelegateCombine(ManagedDelegate* a, ManagedDelegate* b);
// Delegate.Remove: the source chain without the last occurrence of the value's chain (entries
// match by method and target); the source itself when the value is null or not found, null
// when nothing is left. Neither argument is changed.
ManagedDelegate* DelegateRemove(ManagedDelegate* source, ManagedDelegate* value);
// Delegate.RemoveAll: without every occurrence of the value's chain.
ManagedDelegate* DelegateRemoveAll(ManagedDelegate* source, ManagedDelegate* value);

// Internal-call slots: resolved on first use, then one load and an indirect call.
void* ResolveInternalCallChecked(const char* signature, const std::type_info& type);
// Registers an internal call with its function type, which is checked at resolution.
void AddInternalCallTyped(const char* name, void* function, const std::type_info& type);
template<class Fn>
inline void RegisterInternalCall(const char* name, Fn function)
{
    AddInternalCallTyped(name, reinterpret_cast<void*>(function), typeid(Fn));
}

template<class Fn>
inline Fn InternalCallCode(std::atomic<Fn>& slot, const char* signature)
{
    Fn code = slot.load(std::memory_order_acquire);
    if (MANAGED_UNLIKELY(code == nullptr))
    {
        code = reinterpret_cast<Fn>(ResolveInternalCallChecked(signature, typeid(Fn)));
        slot.store(code, std::memory_order_release);
    }
    return code;
}

// Invoker thunks: reference and by-address parameters arrive as the pointer itself, value
// parameters as the address of the value.
namespace CompiledCodeDetail
{
    template<class T>
    inline T Argument(void* argument)
    {
        if constexpr (std::is_pointer_v<T>)
            return static_cast<T>(argument);
        else
            return *static_cast<T*>(argument);
    }

    template<class R>
    inline ManagedObjectHeader* Result(const MethodRecord* method, R&& value)
    {
        typedef std::remove_cv_t<std::remove_reference_t<R>> V;
        if constexpr (std::is_pointer_v<V> && std::is_base_of_v<ManagedObjectHeader, std::remove_cv_t<std::remove_pointer_t<V>>>)
            return value;
        else
            return method->returnClass != nullptr ? BoxValue(method->returnClass, &value) : nullptr;
    }

    template<auto Function, class Signature> struct Invoker;

    // Rest holds the declared parameters followed by the method record.
    template<auto Function, class R, class Receiver, class... Rest>
    struct Invoker<Function, R (*)(Receiver, Rest...)>
    {
        typedef std::tuple<Rest...> Parameters;
        static constexpr size_t kCount = sizeof...(Rest) - 1;

        template<size_t... I>
        static ManagedObjectHeader* Call(const MethodRecord* method, void* target, void** arguments, std::index_sequence<I...>)
        {
            Receiver receiver = reinterpret_cast<Receiver>(target);
            if constexpr (std::is_void_v<R>)
            {
                Function(receiver, Argument<std::tuple_element_t<I, Parameters>>(arguments[I])..., method);
                return nullptr;
            }
            else
                return Result(method, Function(receiver, Argument<std::tuple_element_t<I, Parameters>>(arguments[I])..., method));
        }
        static ManagedObjectHeader* Invoke(const MethodRecord* method, void* target, void** arguments)
        {
            return Call(method, target, arguments, std::make_index_sequence<kCount>());
        }
        static constexpr int32_t kParameterCount = static_cast<int32_t>(kCount);
    };
}

// A method record for a compiled function of the uniform shape (receiver, parameters, record).
template<auto Function>
inline MethodRecord MakeMethod(const char* name, uint32_t flags = 0, ManagedClassRecord* returnClass = nullptr)
{
    typedef CompiledCodeDetail::Invoker<Function, decltype(Function)> Invoker;
    MethodRecord record{};
    record.code = reinterpret_cast<void*>(Function);
    record.flags = flags;
    record.name = name;
    record.invoker = &Invoker::Invoke;
    record.parameterCount = Invoker::kParameterCount;
    record.returnClass = returnClass;
    return record;
}

// A method record with the classes of its parameters, which invocation by name and stack-trace
// lines read.
inline MethodRecord WithParameterClasses(MethodRecord record, ManagedClassRecord* const* parameters)
{
    record.parameterClasses = parameters;
    return record;
}

// A declared method without compiled code (reaching it raises ExecutionEngineException).
inline MethodRecord MakeMethodWithoutCode(const char* name, uint32_t flags, int32_t parameterCount)
{
    MethodRecord record{};
    record.flags = flags;
    record.name = name;
    record.parameterCount = parameterCount;
    return record;
}
