// The particle classes' fuzz input: one byte choosing the reader as MeshFuzz.h does (bit 0:
// byte-swapped stream; bit 1: the type-tree matching reader over the running object's own tree)
// and the class (bit 2: a particle renderer, else a particle system), then the serialized object.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Particles/ParticlesClassList.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "tests/Common/ObjectClassRegistration.h"

enum : uint8_t
{
    kParticleFuzzSwapped = 1,
    kParticleFuzzTypeTree = 2,
    kParticleFuzzRenderer = 4
};

// The object library's classes and the particle classes with their transfers; once per process.
inline void RegisterParticleFuzzClasses()
{
    RegisterObjectClassesWithTransfers();
    VEXEL_PARTICLES_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
    Object::InitializeAllClasses();
}

// A seed: the mode byte, then the system or renderer as the stream writer stores it.
inline std::vector<uint8_t> ParticleFuzzSeed(Object& system, uint8_t mode)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(system, bytes);
    std::vector<uint8_t> seed{mode};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    return seed;
}
