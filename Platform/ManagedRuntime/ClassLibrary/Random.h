// System.Random: the subtractive generator of Knuth (The Art of Computer Programming, vol. 2,
// 3.6) in the form the platform's class library publishes, so that one seed gives the same
// sequence as there: a table of 55 values seeded from 161803398 minus the seed's magnitude,
// stirred four times, then each sample the difference of two entries 21 apart.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

extern ManagedClassRecord Random_Class;

struct ManagedRandom : ManagedObjectHeader
{
    int32_t inext;
    int32_t inextp;
    ManagedArray* SeedArray;  // int[56]; entry 0 unused
};

// Virtual slots after System.Object's.
enum RandomSlots
{
    kSlotRandomNext = 4,
    kSlotRandomNextMax,
    kSlotRandomNextRange,
    kSlotRandomNextDouble,
    kSlotRandomNextBytes,
    kSlotRandomSample,
    kRandomSlotCount
};

// Random(): seeded from the monotonic clock's milliseconds; Random(seed).
void Random_ctor(ManagedRandom* self, const MethodRecord* method);
void Random_ctor_Seed(ManagedRandom* self, int32_t seed, const MethodRecord* method);
// Next(): 0 to Int32.MaxValue - 1; Next(max): 0 to max - 1 (a negative max raises
// ArgumentOutOfRangeException); Next(min, max): min to max - 1, min when they are equal (min above
// max raises ArgumentOutOfRangeException); NextDouble and Sample: [0, 1); NextBytes fills the array.
int32_t Random_Next(ManagedRandom* self, const MethodRecord* method);
int32_t Random_Next_Max(ManagedRandom* self, int32_t maxValue, const MethodRecord* method);
int32_t Random_Next_Range(ManagedRandom* self, int32_t minValue, int32_t maxValue, const MethodRecord* method);
double Random_NextDouble(ManagedRandom* self, const MethodRecord* method);
void Random_NextBytes(ManagedRandom* self, ManagedArray* buffer, const MethodRecord* method);
double Random_Sample(ManagedRandom* self, const MethodRecord* method);

void DefineRandomClass(ManagedImage* image);
