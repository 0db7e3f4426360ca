// ParticleSystem (class 198): one emitter with its settings, its seventeen modules, its two
// particle buffers and its play state: start, stop, pause, clear, restart and fast-forward, the
// reaction to re-parenting and visibility, and what the three script calls do.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Particles/EmissionModule.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/Modules/UVModule.h"

struct MessageData;
class Transform;
class ParticleSystemStoredParts;
class ParticleSystemRenderer;
struct ParticleRenderData;
struct ParticleRenderModules;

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
    // Advances by t at once and leaves the system paused; restart starts the cycle over first. A
    // negative or NaN t simulates nothing.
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

    // One update on the calling thread: the frame time split into steps (the time manager's Fixed
    // Timestep with useFixedSteps, else equal steps of at most 0.03 s), the start delay, emission,
    // the module steps, ageing and moving, then the bounds. batchProcedurally records each step's
    // emission and evaluates it in closed form at the end instead of stepping particles.
    void Update(float frameTime, bool useFixedSteps, bool batchProcedurally, int32_t collisionBudget);
    // The main-thread work before an update (the emitter's previous position and transform cache,
    // the staging particles merged) and after it (the staging particles again, the scale change
    // notice of a read that changed the scaling mode).
    void PreUpdate();
    void EndUpdate();
    // Frees this frame's sub-emitter snapshots and spawn records.
    void ReleaseSubEmitterSnapshots();
    // The emitter matrix of the scaling mode and its inverse, with the emitter and shape scales.
    void UpdateTransformCache();
    // The emitter matrix the scaling mode gives for the transform, stored nowhere.
    Matrix4x4f ComputeEmitterMatrix(const Transform& transform) const;
    // The bounds of the last update in world space (local simulation carried by the emitter).
    AABB GetLocalBounds() const;
    // The particles' box in simulation space: from the particles, or in closed form from the
    // start ranges while the system runs procedurally; with the start size's margin.
    void UpdateBounds();
    // Every step of a frame of dt is this long.
    static float GetParticleStepSize(bool useFixedSteps, float dt);
    // The emission, start values and placement come from this matrix: the emitter's
    // local-to-world in world simulation, the identity when particles live in its local space.
    Matrix4x4f GetEmitterMatrix() const;

    // Whether the settings and modules allow catching up in closed form, and whether the system
    // may do so now (the test's result at the last start or load, unless a read blocked it).
    bool CanBeProcedural() const;
    bool CanRunProcedurally() const;
    // The part of t that Simulate with restart steps through (simulateTime), with the cycle time
    // and emission phase it starts from; false when nothing is left alive or when the numbers lose
    // float precision (logged).
    bool CalculatePrewarmTime(float t, float& simulateTime);
    // The reserve of a system joining the playing list: what its rate and bursts keep alive at
    // once, at most 50000.
    uint32_t EstimateParticleCount() const;
    // The particles one frame of frameDeltaTime may hold and emit (it sizes the spawn records);
    // draws from the emission module's generator as real emission does.
    size_t EstimateEmission();

    // The modules the renderer's geometry jobs read.
    ParticleRenderModules GetRenderModules() const;
    // The render-time pass over data.count particles: colour and size copied out of the buffer and
    // modified by the enabled colour and size modules, then the texture sheet's positions.
    static void EvaluateRenderModules(const ParticleRenderModules& modules, const ParticleBuffer& particles, ParticleRenderData& data);
    // Whether every particle has the same rotation: no rotation module, a constant start rotation,
    // one value in every rotation array in use.
    static bool HasSameRotation(const ParticleRenderModules& modules, const ParticleBuffer& particles);
    // The ParticleSystemRenderer beside the system, or null.
    ParticleSystemRenderer* GetRenderer() const;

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
    const ShapeModule& GetShapeModule() const { return m_Shape; }
    VelocityModule& GetVelocityModule() { return *m_Velocity; }
    ForceModule& GetForceModule() { return *m_Force; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocity; }
    EmissionModule& GetEmissionModule() { return m_Emission; }
    UVModule& GetUVModule() { return *m_UV; }
    const UVModule& GetUVModule() const { return *m_UV; }
    CollisionModule& GetCollisionModule() { return *m_Collision; }
    RotationModule& GetRotationModule() { return *m_Rotation; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForces; }
    InheritVelocityModule& GetInheritVelocityModule() { return *m_InheritVelocity; }
    ColorModule& GetColorModule() { return *m_Color; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeed; }
    SizeModule& GetSizeModule() { return *m_Size; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeed; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeed; }
    SubModule& GetSubModule() { return *m_Sub; }

    float GetFrameDeltaTime() const { return m_FrameDeltaTime; }
    void SetFrameDeltaTime(float dt) { m_FrameDeltaTime = dt; }

private:
    friend class ParticleSystemStoredParts;

    void OnTransformChanged(MessageData& data);
    // The shape module's mesh is going away or changed.
    void OnMeshDeleted(MessageData& data);
    void OnMeshChanged(MessageData& data);
    // Gives this system and the systems below it, through children that carry one, playOnAwake.
    void SetPlayOnAwakeRecursively(bool playOnAwake);
    // Reseeds the modules that own a generator from the settings.
    void ResetSeeds();
    void Restart(bool autoPrewarm);
    // Leaves the playing list while invisible, when it can catch up in closed form.
    void Cull();
    // The pre-update, the update by t with Fixed Timestep steps and the end of update, on the
    // calling thread; sub-emitter emissions of it go straight into their systems.
    void UpdateImmediately(float t, bool procedural);
    // Pauses after Simulate: drawn, not advanced, until Play.
    void Pause();

    // The first update after Play: the emitter's previous position and the start delay.
    void StartInit();
    void UpdateTimeSteps(float baseStep, bool batchProcedurally);
    // The cycle time forward by dt: a looping cycle wraps once, a non-looping one stops at its end.
    void AdvanceSystemTime(float dt);
    // The emission module's count for the window, with its generator; 0 while it is off.
    uint32_t CalculateEmissionCount(EmissionAccumulator& accumulator, uint32_t& spreadCount, float t0, float t1, float dt);
    // count new particles at endTime: the first spreadCount spread over spreadLength by the
    // accumulator, placed back along the emitter's path (stepsAfter more steps of this frame follow).
    void StartParticles(ParticleBuffer& particles, const EmissionAccumulator& accumulator, size_t count, size_t spreadCount, float spreadLength,
                        float endTime, float stepsAfter);
    // New particles' directions times their start speed at cycle time time.
    void InitializeVelocities(ParticleBuffer& particles, size_t first, size_t end, float time);
    float StartSpeed(uint32_t particleSeed, float t) const;
    void SimulateStep(float step, size_t first);
    void UpdateModules(ParticleBuffer& particles, size_t first, size_t end, float dt);
    // The optional arrays the settings and modules need, in both buffers.
    void PrepareBuffers();
    void RecordProceduralBatch(float emitTime, uint32_t count, uint32_t spreadCount, float step);
    // Rebuilds the particles from the batches in closed form; batches with no survivor go.
    void MaterializeProceduralBatches();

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
    int32_t m_PlayingIndex = -1;
};
