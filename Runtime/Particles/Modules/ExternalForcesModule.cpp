#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include <cmath>
#include "Runtime/Camera/Culling/Intersection.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Renderers/TreeWind.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

void ExternalForcesModule::PrepareWindTable(ParticleSystemPlayState& state)
{
    ReleaseWindTable(state);
    const ListNode<WindSource>& sources = GetWindSources();
    uint32_t count = 0;
    for (const ListNode<WindSource>* node = sources.next; node != &sources; node = node->next)
        ++count;
    if (count == 0)
        return;
    state.windTable = static_cast<WindTableEntry*>(VEXEL_MALLOC_ALIGNED(kMemTempAlloc, count * sizeof(WindTableEntry), 16));
    state.windCapacity = count;
}

void ExternalForcesModule::GatherWindSources(ParticleSystemPlayState& state)
{
    state.windCount = 0;
    if (state.windTable == nullptr)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? float(time->GetCurTime()) : 0.0f;
    const ListNode<WindSource>& sources = GetWindSources();
    for (const ListNode<WindSource>* node = sources.next; node != &sources && state.windCount < state.windCapacity; node = node->next)
    {
        const WindSource& source = *node->owner;
        WindTableEntry& entry = state.windTable[state.windCount++];
        // A source without a transform blows from the origin along z.
        Matrix4x4f world;
        if (source.transform != nullptr)
            world = source.transform->GetLocalToWorldMatrix();
        entry.position = world.GetPosition();
        entry.forward = world.GetAxisZ();
        entry.mode = source.mode;
        entry.radius = source.radius;
        const float theta = now * 3.1415927f * source.pulseFrequency;
        entry.strength = source.mainStrength * (1.0f + source.pulseMagnitude * ((std::cos(theta) + std::cos(0.375f * theta) + std::cos(0.05f * theta)) * 0.333f));
    }
}

void ExternalForcesModule::ReleaseWindTable(ParticleSystemPlayState& state)
{
    if (state.windTable != nullptr)
        VEXEL_FREE(kMemTempAlloc, state.windTable);
    state.windTable = nullptr;
    state.windCount = 0;
    state.windCapacity = 0;
}

void ExternalForcesModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles,
                                  size_t first, size_t end, float dt) const
{
    if (state.windCount == 0)
        return;
    const AABB bounds((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    const Matrix4x4f identity;
    const Matrix4x4f& m = settings.moveWithTransform ? state.worldToLocal : identity;
    const Vector3f* position = particles.position.data();
    Vector3f* velocity = particles.velocity.data();
    for (uint32_t w = 0; w < state.windCount; ++w)
    {
        const WindTableEntry& entry = state.windTable[w];
        const float force = entry.strength * multiplier;
        if (entry.mode == WindSource::kDirectional)
        {
            const Vector3f push = m.MultiplyVector3(entry.forward) * (force * dt);
            for (size_t i = first; i < end; ++i)
                velocity[i] += push;
            continue;
        }
        // A sphere of no radius (or a NaN one) reaches nothing.
        if (entry.mode != WindSource::kSpherical || !(entry.radius > 0.0f))
            continue;
        const Sphere sphere{m.MultiplyPoint3(entry.position), entry.radius};
        if (!IntersectAABBSphere(bounds, sphere))
            continue;
        const float inverseRadius = 1.0f / entry.radius;
        for (size_t i = first; i < end; ++i)
        {
            const Vector3f toCentre = sphere.center - position[i];
            const float distance = Magnitude(toCentre);
            if (distance <= 1e-5f)
                continue;
            const float s = std::min(distance * inverseRadius, 1.0f);
            velocity[i] += toCentre * (force * (1.0f - s * s) * dt / distance);
        }
    }
}
