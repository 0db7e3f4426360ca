#include "Runtime/Particles/ParticleSorting.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Particles/ParticleBuffer.h"

void ComputeParticleSortKeys(ParticleSortEntry* entries, const ParticleBuffer& particles, const Matrix4x4f& modelView,
                             const Matrix4x4f& cameraToSimulation, ParticleSystemSortMode mode)
{
    const size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count; ++i)
        entries[i].index = uint32_t(i);
    switch (mode)
    {
        case ParticleSystemSortMode::Distance:
        {
            // Row 2 of the view rotation: the camera's z axis in simulation space.
            Vector3f n(modelView.Get(2, 0), modelView.Get(2, 1), modelView.Get(2, 2));
            const float length = Magnitude(n);
            n = length > 0.0f ? n / length : Vector3f(0.0f, 0.0f, 0.0f);
            const float d = -Dot(n, cameraToSimulation.GetPosition());
            for (size_t i = 0; i < count; ++i)
                entries[i].key = std::min(Dot(n, particles.position[i]) + d, -1.1920929e-7f);
            break;
        }
        case ParticleSystemSortMode::OldestInFront:
            for (size_t i = 0; i < count; ++i)
                entries[i].key = 100.0f - particles.agePercent[i];
            break;
        case ParticleSystemSortMode::YoungestInFront:
            for (size_t i = 0; i < count; ++i)
                entries[i].key = particles.agePercent[i];
            break;
        default:
            for (size_t i = 0; i < count; ++i)
                entries[i].key = 0.0f;
            break;
    }
}

void ApplyParticlePermutation(ParticleSortEntry* entries, size_t count, ParticleBuffer& particles)
{
    // Entry k names the particle that belongs at k: tell that particle's slot its destination.
    for (size_t k = 0; k < count; ++k)
    {
        const uint32_t from = entries[k].index;
        entries[from].destination = uint32_t(k);
    }
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t d = entries[i].destination;
        while (d != i)
        {
            std::swap(entries[i], entries[d]);
            particles.SwapParticles(i, d);
            d = entries[i].destination;
        }
    }
}

void SortParticles(const Matrix4x4f& modelView, const Matrix4x4f& cameraToSimulation, ParticleBuffer& particles, ParticleSystemSortMode mode)
{
    const size_t count = particles.GetParticleCount();
    if (mode == ParticleSystemSortMode::None || count < 2)
        return;
    constexpr size_t kStackBytes = 1999;
    alignas(16) uint8_t stack[kStackBytes + 1];
    const size_t bytes = count * sizeof(ParticleSortEntry);
    const bool onStack = bytes + 15 <= kStackBytes;
    void* memory = onStack ? static_cast<void*>(stack) : VEXEL_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16);
    if (memory == nullptr)
        return;
    ParticleSortEntry* entries = static_cast<ParticleSortEntry*>(memory);
    ComputeParticleSortKeys(entries, particles, modelView, cameraToSimulation, mode);
    std::sort(entries, entries + count, &CompareSortKeysDescending);
    ApplyParticlePermutation(entries, count, particles);
    if (!onStack)
        VEXEL_FREE(kMemTempAlloc, memory);
}
