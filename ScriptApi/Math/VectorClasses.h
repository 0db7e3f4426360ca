// Shared pieces of the vector, scalar and colour classes (VectorClasses.cpp defines them all):
// boxed field offsets, method records with parameter classes, the adjusting entries of value-type
// virtual methods, the float hash and equality of Equals, the tolerances, and the text conversion
// of components through the engine's formatter.
#pragma once
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    // Value-type field offsets are those of the boxed form.
    constexpr uint32_t BoxedFieldOffset(size_t offset) { return static_cast<uint32_t>(sizeof(ManagedObjectHeader) + offset); }

    // op_Equality and op_Inequality of the vectors (and of Color): the float just below 1e-10.
    constexpr float kVectorEqualityTolerance = std::bit_cast<float>(0x2EDBE6FEu);  // 9.9999994e-11
    // A vector whose magnitude is not above it normalises to zero.
    constexpr float kVectorNormalizeThreshold = std::bit_cast<float>(0x3727C5ACu); // 1e-05
    constexpr float kDegreesPerRadian = std::bit_cast<float>(0x42652EE1u);         // 57.29578

    // h(f): the float's bits as a signed integer (+0 and -0 differ, each NaN pattern is itself).
    inline int32_t FloatHash(float f) { return std::bit_cast<int32_t>(f); }
    inline int32_t HashShiftLeft(int32_t h, int bits) { return static_cast<int32_t>(static_cast<uint32_t>(h) << bits); }
    // Arithmetic shift: the sign is kept.
    inline int32_t HashShiftRight(int32_t h, int bits) { return h >> bits; }
    // eq(a, b) of Equals: exact, and NaN equal to NaN.
    inline bool FloatEquals(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

    // The parameter classes of a method record, which tell overloads apart.
    template<ManagedClassRecord*... Classes>
    inline ManagedClassRecord* const kMathParameters[] = {Classes...};

    template<auto Function, ManagedClassRecord*... Parameters>
    inline MethodRecord MakeMathMethod(const char* name, uint32_t flags, ManagedClassRecord* returnClass)
    {
        MethodRecord record = MakeMethod<Function>(name, flags, returnClass);
        if constexpr (sizeof...(Parameters) > 0)
            record.parameterClasses = kMathParameters<Parameters...>;
        return record;
    }

    // The adjusting entry of a value type's instance method in a virtual table: a boxed receiver
    // becomes the address of the value behind its header.
    template<auto Function>
    struct ValueTypeAdjustingEntry;

    template<class R, class T, class... A, R (*Function)(T*, A...)>
    struct ValueTypeAdjustingEntry<Function>
    {
        static R Call(ManagedObjectHeader* box, A... arguments) { return Function(static_cast<T*>(UnboxValue(box)), arguments...); }
    };

    // A virtual method of a value type: its code (what the virtual table holds) is the adjusting
    // entry; reflective invocation, which passes the address of the value, calls the method itself.
    template<auto Function, ManagedClassRecord*... Parameters>
    inline MethodRecord MakeValueTypeVirtual(const char* name, ManagedClassRecord* returnClass)
    {
        MethodRecord record = MakeMathMethod<Function, Parameters...>(name, 0, returnClass);
        record.code = reinterpret_cast<void*>(&ValueTypeAdjustingEntry<Function>::Call);
        return record;
    }

    // ToString of a value type: its components, each boxed as componentClass, in an object array,
    // formatted by VexelEngine.TextFormat::Format with the format literal.
    ManagedString* FormatBoxedComponents(ManagedString* format, ManagedClassRecord* componentClass, const void* components,
                                         size_t componentSize, int32_t count);

    // throw new IndexOutOfRangeException(message)
    [[noreturn]] void RaiseIndexOutOfRangeWithMessage(ManagedString* message);
}
