// ParticleBuffer: the live particles of one system as parallel arrays, one per property, all as
// long as the particle count. Optional arrays exist only once a module or render mode enables them
// and stay for the buffer's life. The main buffer is reference counted: the renderer's geometry
// work holds it beside the system.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Particles/ParticleCollisionEventBuffers.h"

class ParticleBuffer
{
public:
    enum { kMaxBirthAccumulators = 2 };

    ParticleBuffer();
    ParticleBuffer(const ParticleBuffer&) = delete;
    ParticleBuffer& operator=(const ParticleBuffer&) = delete;

    // A shared buffer under the particles label with one reference; Release frees it.
    static ParticleBuffer* Create();
    void Retain() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    // Drops one reference; the last frees the buffer (only the buffer: the arrays it holds).
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_seq_cst); }

    size_t GetParticleCount() const { return position.size(); }
    // Every array in use; false when memory ran out (the arrays keep their length).
    bool Reserve(size_t n);
    // Every array in use to length n; new elements are not initialised.
    bool Resize(size_t n);

    void EnableRotation();
    void Enable3DRotation();
    void EnableAxisOfRotation();
    void EnableBirthVelocity();
    // Raises the count (at most kMaxBirthAccumulators), new arrays zeroed; lowering only stops using them.
    void SetBirthAccumulatorCount(int32_t count);
    // Turning it off clears the collision events.
    void SetCollectCollisionEvents(bool collect);

    bool UsesRotation() const { return m_UsesRotation; }
    bool Uses3DRotation() const { return m_Uses3DRotation; }
    bool UsesAxisOfRotation() const { return m_UsesAxisOfRotation; }
    bool UsesBirthVelocity() const { return m_UsesBirthVelocity; }
    bool CollectsCollisionEvents() const { return m_CollectCollisionEvents; }
    int32_t GetBirthAccumulatorCount() const { return m_BirthAccumulatorCount; }

    // Particle from over particle to in every array in use (the collision events stay).
    void MoveParticle(size_t to, size_t from);
    void SwapParticles(size_t a, size_t b);
    // The last particle moves into index's place and the count drops by one.
    void KillParticle(size_t index);
    // All of other's particles into [start, start + other's count) of this buffer, which is long
    // enough: the optional arrays as far as this buffer keeps them, the axes only with withAxis,
    // this buffer's birth accumulators only with withAccumulators.
    void AppendFrom(const ParticleBuffer& other, size_t start, bool withAxis, bool withAccumulators);

    // One step of dt from particle first on: ages them (a particle above 100 percent dies, exactly
    // 100 survives), then moves and turns the survivors.
    void Integrate(size_t first, float dt);

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    // Velocity the modules contribute for the current step; added when moving, never accumulated.
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> birthVelocity;   // with UsesBirthVelocity
    dynamic_array<Vector3f> axisOfRotation;  // with UsesAxisOfRotation
    dynamic_array<float> rotationX, rotationY;                  // with Uses3DRotation
    dynamic_array<float> rotation;                              // about z
    dynamic_array<float> angularVelocityX, angularVelocityY;    // with UsesRotation and Uses3DRotation
    dynamic_array<float> angularVelocity;                       // with UsesRotation
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    // Age in percent of the start lifetime.
    dynamic_array<float> agePercent;
    dynamic_array<float> invStartLifetime;
    dynamic_array<float> birthAccumulators[kMaxBirthAccumulators];  // the first GetBirthAccumulatorCount
    ParticleCollisionEventBuffers collisionEvents;

private:
    // Calls f on every array in use, by element type.
    template<class F> void ForEachArray(F&& f);

    bool m_UsesAxisOfRotation = false;
    bool m_UsesRotation = false;
    bool m_Uses3DRotation = false;
    bool m_UsesBirthVelocity = false;
    bool m_CollectCollisionEvents = false;
    int32_t m_BirthAccumulatorCount = 0;
    std::atomic<int32_t> m_RefCount{1};
};
