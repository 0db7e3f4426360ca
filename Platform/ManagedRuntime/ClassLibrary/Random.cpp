#include "Platform/ManagedRuntime/ClassLibrary/Random.h"
#include <time.h>
#include <climits>
#include <cstdlib>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord Random_Class;

namespace
{
    constexpr int32_t kBig = INT32_MAX;
    constexpr int32_t kSeed = 161803398;

    // The published generator subtracts in the platform's unchecked int arithmetic, which wraps
    // (a seed of large magnitude starts the table below zero).
    int32_t WrappingDifference(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

    int32_t InternalSample(ManagedRandom* self)
    {
        NullCheck(self);
        int32_t* table = self->SeedArray->Data<int32_t>();
        int32_t next = self->inext + 1 >= 56 ? 1 : self->inext + 1;
        int32_t nextp = self->inextp + 1 >= 56 ? 1 : self->inextp + 1;
        int32_t value = WrappingDifference(table[next], table[nextp]);
        if (value == kBig)
            --value;
        if (value < 0)
            value += kBig;
        table[next] = value;
        self->inext = next;
        self->inextp = nextp;
        return value;
    }

    // Sample through its slot, so that a subclass's Sample serves Next and NextDouble.
    double VirtualSample(ManagedRandom* self) { return VirtualCall<double>(kSlotRandomSample, self); }

    // A value in [0, 1) with 31 more bits, for ranges wider than Int32.MaxValue.
    double SampleForLargeRange(ManagedRandom* self)
    {
        int32_t result = InternalSample(self);
        if (InternalSample(self) % 2 == 0)
            result = -result;
        double d = result;
        d += INT32_MAX - 1;
        d /= 2.0 * double(uint32_t(INT32_MAX)) - 1;
        return d;
    }
}

void Random_ctor(ManagedRandom* self, const MethodRecord* method)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    Random_ctor_Seed(self, int32_t(uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000)), method);
}

void Random_ctor_Seed(ManagedRandom* self, int32_t seed, const MethodRecord*)
{
    NullCheck(self);
    // A generator seeded again keeps its table: every entry but the unused first is rewritten.
    if (self->SeedArray == nullptr || self->SeedArray->GetLength() != 56)
        self->SeedArray = NewManagedArray(ArrayClassOf(&Int32_Class), 56);
    int32_t* table = self->SeedArray->Data<int32_t>();
    const int32_t subtraction = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
    int32_t mj = WrappingDifference(kSeed, subtraction);
    table[55] = mj;
    int32_t mk = 1;
    for (int32_t i = 1; i < 55; ++i)
    {
        const int32_t ii = (21 * i) % 55;
        table[ii] = mk;
        mk = WrappingDifference(mj, mk);
        if (mk < 0)
            mk += kBig;
        mj = table[ii];
    }
    for (int32_t k = 1; k < 5; ++k)
        for (int32_t i = 1; i < 56; ++i)
        {
            table[i] = WrappingDifference(table[i], table[1 + (i + 30) % 55]);
            if (table[i] < 0)
                table[i] += kBig;
        }
    self->inext = 0;
    self->inextp = 21;
}

double Random_Sample(ManagedRandom* self, const MethodRecord*) { return InternalSample(self) * (1.0 / kBig); }
int32_t Random_Next(ManagedRandom* self, const MethodRecord*) { return InternalSample(self); }

int32_t Random_Next_Max(ManagedRandom* self, int32_t maxValue, const MethodRecord*)
{
    if (maxValue < 0)
        RaiseManagedException(GetArgumentOutOfRangeException("'maxValue' must be greater than zero.\nParameter name: maxValue"));
    return int32_t(VirtualSample(self) * maxValue);
}

int32_t Random_Next_Range(ManagedRandom* self, int32_t minValue, int32_t maxValue, const MethodRecord*)
{
    if (minValue > maxValue)
        RaiseManagedException(GetArgumentOutOfRangeException("'minValue' cannot be greater than maxValue.\nParameter name: minValue"));
    const int64_t range = int64_t(maxValue) - minValue;
    if (range <= INT32_MAX)
        return int32_t(VirtualSample(self) * double(range)) + minValue;
    return int32_t(int64_t(SampleForLargeRange(self) * double(range)) + minValue);
}

double Random_NextDouble(ManagedRandom* self, const MethodRecord*) { return VirtualSample(self); }

void Random_NextBytes(ManagedRandom* self, ManagedArray* buffer, const MethodRecord*)
{
    if (buffer == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: buffer"));
    for (int32_t i = 0; i < buffer->GetLength(); ++i)
        buffer->At<uint8_t>(uint32_t(i)) = uint8_t(InternalSample(self) % 256);
}

namespace
{
    constexpr uint32_t kVirtual = kMethodVirtual;
    ManagedClassRecord* const s_SeedParameters[] = {&Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&Random_ctor>(".ctor");
    MethodRecord s_CtorSeed = WithParameterClasses(MakeMethod<&Random_ctor_Seed>(".ctor"), s_SeedParameters);
    MethodRecord s_Next = MakeMethod<&Random_Next>("Next", kVirtual, &Int32_Class);
    MethodRecord s_NextMax = MakeMethod<&Random_Next_Max>("Next", kVirtual, &Int32_Class);
    MethodRecord s_NextRange = MakeMethod<&Random_Next_Range>("Next", kVirtual, &Int32_Class);
    MethodRecord s_NextDouble = MakeMethod<&Random_NextDouble>("NextDouble", kVirtual, &Double_Class);
    MethodRecord s_NextBytes = MakeMethod<&Random_NextBytes>("NextBytes", kVirtual);
    MethodRecord s_Sample = MakeMethod<&Random_Sample>("Sample", kVirtual, &Double_Class);
}

void DefineRandomClass(ManagedImage* image)
{
    ManagedClassBuilder(image, Random_Class, "System", "Random", &Object_Class, sizeof(ManagedRandom))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("inext", offsetof(ManagedRandom, inext), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("inextp", offsetof(ManagedRandom, inextp), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("SeedArray", offsetof(ManagedRandom, SeedArray), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_CtorSeed)
        .Virtual(kSlotRandomNext, s_Next)
        .Virtual(kSlotRandomNextMax, s_NextMax)
        .Virtual(kSlotRandomNextRange, s_NextRange)
        .Virtual(kSlotRandomNextDouble, s_NextDouble)
        .Virtual(kSlotRandomNextBytes, s_NextBytes)
        .Virtual(kSlotRandomSample, s_Sample);
}
