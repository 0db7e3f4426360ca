// The drawing order of a system's particles: keys from the camera's depth or the particles' age,
// compared as unsigned integers (greater first), and the buffer permuted in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

class ParticleBuffer;

// One particle's entry: its index before sorting and its key; after sorting the key word holds
// the index the particle moves to.
struct ParticleSortEntry
{
    uint32_t index;
    union
    {
        float key;
        uint32_t destination;
    };
};
static_assert(sizeof(ParticleSortEntry) == 8, "8 bytes an entry");

// Distance: the signed depth along the camera's z axis, never above -2^-23; OldestInFront:
// 100 - age percent; YoungestInFront: age percent.
void ComputeParticleSortKeys(ParticleSortEntry* entries, const ParticleBuffer& particles, const Matrix4x4f& modelView,
                             const Matrix4x4f& cameraToSimulation, ParticleSystemSortMode mode);
// a before b when a's key bits, read unsigned, are greater.
inline bool CompareSortKeysDescending(const ParticleSortEntry& a, const ParticleSortEntry& b)
{
    uint32_t ka, kb;
    std::memcpy(&ka, &a.key, sizeof(ka));
    std::memcpy(&kb, &b.key, sizeof(kb));
    return ka > kb;
}
// Moves every particle to its sorted position by swaps in the buffer.
void ApplyParticlePermutation(ParticleSortEntry* entries, size_t count, ParticleBuffer& particles);
// Sorts the buffer for the mode (None leaves it). The entries lie on the stack while they take
// less than 2000 bytes, else in TempAlloc memory.
void SortParticles(const Matrix4x4f& modelView, const Matrix4x4f& cameraToSimulation, ParticleBuffer& particles, ParticleSystemSortMode mode);
