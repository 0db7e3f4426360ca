// ParticleSystem (class 198): one emitter with its settings, its seventeen modules, its two
// particle buffers and its play state: start, stop, pause, clear, restart and fast-forward, the
// reaction to re-parenting and visibility, and what the three script calls do.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/UVModule.h"

struct MessageData;
class ParticleSystemStoredParts;

class ParticleSystem : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(ParticleSystem, Component, false)
public:
    enum { kClassVersion = 2 };

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    // The manager of the playing systems and the transform-change handler.
    static void InitializeClass();
    static void CleanupClass();

    // Waits for the particle jobs and leaves the playing list, so no job or list entry outlives it.
    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void Reset() override;
    // Leaving the active hierarchy stops and clears the system.
    void Deactivate(int mode) override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Starts, or restarts when restartOnPlay is set; autoPrewarm runs a prewarming system's prewarm.
    void Play(bool autoPrewarm);
    void Stop();
    void Clear(bool updateBounds, bool keepPlaying);
    // Advances by t at once and leaves the system paused; restart starts the cycle over first.
    void Simulate(bool restart, float t);
    // The cycle time as given: neither clamped nor wrapped.
    void SetTime(float t) { m_State->time = t; }
    size_t GetParticleCount() const { return m_Particles->GetParticleCount(); }

    void AddToManager();
    void RemoveFromManager();
    int32_t GetPlayingIndex() const { return m_PlayingIndex; }
    void SetPlayingIndex(int32_t index) { m_PlayingIndex = index; }

    // From the renderer's visibility changes.
    void BecameVisible();
    void BecameInvisible();

    // The texture sheet's tiles, or (1, 1) while the sheet animation is off.
    std::pair<int32_t, int32_t> GetTextureTiles() const;

    // Grows the buffer by count under the initial module's particle limit (capacity in multiples
    // of 64) and returns the first new index; a limit below the live count cuts the buffer to it.
    size_t AddParticles(ParticleBuffer& buffer, size_t count) const;
    // Appends the staging buffer's particles to the main buffer and empties it.
    void MergeStagingParticles();

    // The first float of the generator seeded with seed: the start-time random value.
    static float RandomValueFromSeed(uint32_t seed);

    ParticleSystemSettings& GetSettings() { return *m_Settings; }
    const ParticleSystemSettings& GetSettings() const { return *m_Settings; }
    ParticleSystemPlayState& GetState() { return *m_State; }
    const ParticleSystemPlayState& GetState() const { return *m_State; }
    ParticleBuffer& GetParticles() { return *m_Particles; }
    ParticleBuffer& GetStagingParticles() { return m_StagingParticles; }
    InitialModule& GetInitialModule() { return *m_Initial; }
    const InitialModule& GetInitialModule() const { return *m_Initial; }
    ShapeModule& GetShapeModule() { return m_Shape; }
    EmissionModule& GetEmissionModule() { return m_Emission; }
    UVModule& GetUVModule() { return *m_UV; }
    const UVModule& GetUVModule() const { return *m_UV; }
    CollisionModule& GetCollisionModule() { return *m_Collision; }

    float GetFrameDeltaTime() const { return m_FrameDeltaTime; }
    void SetFrameDeltaTime(float dt) { m_FrameDeltaTime = dt; }

private:
    friend class ParticleSystemStoredParts;

    void OnTransformChanged(MessageData& data);
    // Gives this system and the systems below it, through children that carry one, playOnAwake.
    void SetPlayOnAwakeRecursively(bool playOnAwake);
    // Reseeds the modules that own a generator from the settings.
    void ResetSeeds();
    void Restart(bool autoPrewarm);
    // Leaves the playing list while invisible, when it can catch up in closed form.
    void Cull();
    // An immediate update by t on the calling thread: the slot of the simulation step, which the
    // player README's waiting list names.
    void UpdateImmediately(float t, bool procedural);

    ParticleBuffer* m_Particles;
    ParticleBuffer m_StagingParticles;
    ParticleSystemSettings* m_Settings;
    ParticleSystemPlayState* m_State;
    InitialModule* m_Initial;
    ShapeModule m_Shape;
    EmissionModule m_Emission;
    SizeModule* m_Size;
    RotationModule* m_Rotation;
    ColorModule* m_Color;
    UVModule* m_UV;
    VelocityModule* m_Velocity;
    InheritVelocityModule* m_InheritVelocity;
    ForceModule* m_Force;
    ExternalForcesModule* m_ExternalForces;
    ClampVelocityModule* m_ClampVelocity;
    SizeBySpeedModule* m_SizeBySpeed;
    RotationBySpeedModule* m_RotationBySpeed;
    ColorBySpeedModule* m_ColorBySpeed;
    CollisionModule* m_Collision;
    SubModule* m_Sub;
    float m_FrameDeltaTime = 1.0f;
    int32_t m_CollisionQualitySeen = 0;
    int32_t m_CollisionFrameInterval = 0;
    int32_t m_CollisionFramesToSkip = 0;
    int32_t m_CollisionBudget = 0;
    int32_t m_PlayingIndex = -1;
};
