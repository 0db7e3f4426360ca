// ParticleSystemPlayState: a particle system's runtime state (not stored): playing and stopping,
// the cycle time and pending time, the start delay, culling, the emitter's matrices and motion,
// the bounds, the batches of a system simulated in closed form, and the emission carried between
// time steps.
#pragma once
#include <cstdint>
#include <limits>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Particles/SubEmitterRecords.h"

// The emission between time steps: the fraction of a step between consecutive new particles and
// the fractional particle count left over. Particle k of a step is born at (k + remainder) ·
// spacing of the step, clamped to [0, 1].
struct EmissionAccumulator
{
    float spacing = 0.0f;
    float remainder = 0.0f;

    float BirthFraction(int64_t k) const
    {
        const float f = (float(k) + remainder) * spacing;
        return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    }
};

// One wind source as an update job reads it: world position, world forward axis (the transform's
// third column, scale included), mode (0 directional, 1 spherical), radius and pulsed strength.
struct WindTableEntry
{
    Vector3f position;
    Vector3f forward;
    int32_t mode;
    float radius;
    float strength;
};

// One emission of a system simulated in closed form.
struct ProceduralEmissionBatch
{
    float emitTime;     // cycle time of the emission
    float age;          // time since then
    float phase;        // the accumulator's remainder then
    float interval;     // spacing times the step length
    int64_t count;      // particles in the batch
    int64_t spreadCount;  // those below it are spread over the step, the rest share its end
};

struct ParticleSystemPlayState
{
    float accumulatedTime = 0.0f;  // received, not yet simulated
    float startDelayRemaining = 0.0f;
    bool playing = false;
    // Play restarts the cycle; only Simulate clears it.
    bool restartOnPlay = true;
    bool stopEmitting = false;
    int64_t collisionBudget = 0;
    // Another system takes this one as a sub-emitter; never cleared.
    bool isSubEmitter = false;
    bool preUpdatedThisFrame = false;
    bool proceduralPossible = false;
    bool proceduralBlocked = false;
    bool scalingModeChanged = false;
    // Off the playing list while not visible.
    bool culled = false;
    // The next update snaps the previous emitter position and evaluates the start delay.
    bool needsStartInit = true;
    double cullTime = 0.0;
    double stopTime = 0.0;
    uint32_t loopCount = 0;
    Matrix4x4f localToWorld;  // identity at construction
    Matrix4x4f worldToLocal;  // identity at construction
    Vector3f previousEmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f boundsMin = Vector3f(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::infinity());
    Vector3f boundsMax = Vector3f(-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity());
    // Position in the current cycle, in seconds.
    float time = 0.0f;
    dynamic_array<ProceduralEmissionBatch> proceduralBatches = dynamic_array<ProceduralEmissionBatch>(kMemDynamicArray);
    EmissionAccumulator emissionAccumulator;
    // This frame's sub-emitter snapshots and spawn records.
    SubEmitterFrameRecords subEmitterRecords;
    // This update's wind sources (TempAlloc), while the external forces are on.
    WindTableEntry* windTable = nullptr;
    uint32_t windCount = 0;
    uint32_t windCapacity = 0;
};
