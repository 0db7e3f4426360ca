// One system's update: the split of a frame into steps, the cycle time with its start delay, wrap
// and end, emission spread along the emitter's path, the module calls in their order, ageing and
// moving, the bounds and the emitter's transform cache.
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeMask.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
    // No step of a frame is longer; long catch-ups grow their steps past 5 and 10 seconds pending.
    constexpr float kMaxStep = 0.03f;
    constexpr float kDefaultFixedStep = 0.02f;
    // The per-particle factor of the start speed.
    constexpr uint32_t kStartSpeedOffset = 0x96AA4DE3u;

    double StopTimeNow()
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetCurTime() : 0.0;
    }

    // The step after previous while pending seconds remain.
    float ChooseStep(float previous, float baseStep, float pending, float length)
    {
        if (pending > 10.0f)
            return previous <= 1.0f ? std::min(length, 1.0f) : previous;
        if (pending > 5.0f)
            return previous <= 0.2f ? (length < 0.2f ? length : 0.2f) : previous;
        return baseStep;
    }

    const Vector3f kNoVelocity(0.0f, 0.0f, 0.0f);
}

float ParticleSystem::GetParticleStepSize(bool useFixedSteps, float dt)
{
    if (useFixedSteps)
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : kDefaultFixedStep;
    }
    if (!(dt > kMaxStep))
        return dt;
    return dt / std::ceil(dt / kMaxStep);
}

Matrix4x4f ParticleSystem::GetEmitterMatrix() const { return m_Settings->moveWithTransform ? Matrix4x4f() : m_State->localToWorld; }

void ParticleSystem::StartInit()
{
    ParticleSystemPlayState& state = *m_State;
    state.previousEmitterPosition = state.localToWorld.GetPosition();
    if (state.cullTime == 0.0)
        state.startDelayRemaining = m_Settings->startDelay.Evaluate(0.0f, RandomValueFromSeed(m_Settings->randomSeed));
    state.needsStartInit = false;
}

void ParticleSystem::PreUpdate()
{
    // Records left from a frame whose end of update never ran are freed before new ones.
    ReleaseSubEmitterSnapshots();
    m_State->previousEmitterPosition = m_State->localToWorld.GetPosition();
    UpdateTransformCache();
    // The mesh data (and skin pose) the job's shape placement reads, taken here on the main thread.
    if (m_Shape.enabled)
        m_Shape.AcquireMeshData(m_State->worldToLocal);
    // The wind sources' transforms may move in LateUpdate while the job runs: the job reads only
    // the table gathered here.
    if (m_ExternalForces->enabled)
    {
        ExternalForcesModule::PrepareWindTable(*m_State);
        ExternalForcesModule::GatherWindSources(*m_State);
    }
    MergeStagingParticles();
    // Spawn records are sized from the frame's emission times the sub-emitter systems the
    // snapshots hold; an immediate update emits straight into them instead.
    SubEmitterFrameRecords& records = m_State->subEmitterRecords;
    const uint32_t subEmitters = records.SnapshotTotal();
    if (m_State->preUpdatedThisFrame && subEmitters > 0)
        records.AllocateSpawnRecords(uint32_t(std::min<size_t>(EstimateEmission() * subEmitters, kMaxSubEmitterSpawnRecords)));
}

void ParticleSystem::ReleaseSubEmitterSnapshots() { m_State->subEmitterRecords.Release(); }

void ParticleSystem::EndUpdate()
{
    // Emitting the spawn records into their sub-emitters comes with the sub-emitter module.
    ReleaseSubEmitterSnapshots();
    m_Shape.ReleaseMeshData();
    ExternalForcesModule::ReleaseWindTable(*m_State);
    MergeStagingParticles();
    if (ParticleSystemRenderer* renderer = GetRenderer())
        renderer->SetWorldBounds(GetLocalBounds());
    if (m_State->scalingModeChanged)
    {
        m_State->scalingModeChanged = false;
        if (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && gameObject->GetTransformPtr() != nullptr)
            gameObject->GetTransformPtr()->SendTransformChanged(kChangeScale);
    }
}

void ParticleSystem::Update(float frameTime, bool useFixedSteps, bool batchProcedurally, int32_t collisionBudget)
{
    ParticleSystemPlayState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    state.collisionBudget = collisionBudget;
    if (state.needsStartInit)
        StartInit();
    if (frameTime > 0.0001f && state.playing)
        state.emitterVelocity =
            settings.moveWithTransform ? kNoVelocity : (state.localToWorld.GetPosition() - state.previousEmitterPosition) / frameTime;
    PrepareBuffers();

    // A negative or NaN time (a script's) advances nothing instead of poisoning the pending time.
    const float scaled = frameTime > 0.0f ? std::max(settings.speed, 0.0f) * frameTime : 0.0f;
    const float step = GetParticleStepSize(useFixedSteps, scaled);
    if (!(step >= 1e-5f))
        return;
    if (state.playing)
    {
        const float pending = state.accumulatedTime;
        state.accumulatedTime += scaled;
        // Distance emission happens once for the whole frame.
        if (m_Emission.EmitsOverDistance() && !state.stopEmitting)
        {
            float end = state.time + scaled + pending;
            end = settings.looping ? std::fmod(end, settings.lengthInSec) : std::min(end, settings.lengthInSec);
            uint32_t spread = 0;
            const uint32_t count = CalculateEmissionCount(state.emissionAccumulator, spread, state.time, end, scaled);
            StartParticles(*m_Particles, state.emissionAccumulator, count, spread, scaled, end, 0.0f);
        }
    }
    UpdateTimeSteps(step, batchProcedurally);
    if (batchProcedurally)
        MaterializeProceduralBatches();
    UpdateBounds();
}

void ParticleSystem::AdvanceSystemTime(float dt)
{
    ParticleSystemPlayState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    state.time += dt;
    if (!settings.looping)
        state.time = std::min(state.time, settings.lengthInSec);
    else if (state.time > settings.lengthInSec)
    {
        state.time -= settings.lengthInSec;
        ++state.loopCount;
    }
}

void ParticleSystem::UpdateTimeSteps(float baseStep, bool batchProcedurally)
{
    ParticleSystemPlayState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    if (state.time == 0.0f)
    {
        state.startDelayRemaining -= state.accumulatedTime;
        state.accumulatedTime = state.startDelayRemaining > 0.0f ? 0.0f : -state.startDelayRemaining;
        state.startDelayRemaining = std::max(state.startDelayRemaining, 0.0f);
    }
    float step = baseStep;
    while (state.accumulatedTime >= step)
    {
        step = ChooseStep(step, baseStep, state.accumulatedTime, settings.lengthInSec);
        const float before = state.time;
        AdvanceSystemTime(step);
        if (!settings.looping && state.time >= settings.lengthInSec && !state.stopEmitting)
        {
            // The end of a non-looping cycle: it plays on until its particles are gone.
            state.restartOnPlay = true;
            state.stopEmitting = true;
            state.stopTime = StopTimeNow();
        }
        if (!batchProcedurally)
            SimulateStep(step, 0);
        else
            for (ProceduralEmissionBatch& batch : state.proceduralBatches)
                batch.age += step;
        if (!m_Emission.EmitsOverDistance() && !state.stopEmitting)
        {
            uint32_t spread = 0;
            const uint32_t count = CalculateEmissionCount(state.emissionAccumulator, spread, before, state.time, step);
            if (!batchProcedurally)
                StartParticles(*m_Particles, state.emissionAccumulator, count, spread, step, state.time,
                               std::max(state.accumulatedTime / step - 1.0f, 0.0f));
            else
                RecordProceduralBatch(state.time, count, spread, step);
        }
        const float pending = state.accumulatedTime;
        state.accumulatedTime -= step;
        MergeStagingParticles();
        // Pending time so large that a step no longer changes it (a stored speed or a simulated
        // time near the float range) is dropped rather than stepped through for ever.
        if (!(state.accumulatedTime < pending))
        {
            state.accumulatedTime = 0.0f;
            break;
        }
        // External force fields are matched against the current bounds.
        if (state.accumulatedTime >= step && !batchProcedurally && m_ExternalForces->enabled)
            UpdateBounds();
    }
}

uint32_t ParticleSystem::CalculateEmissionCount(EmissionAccumulator& accumulator, uint32_t& spreadCount, float t0, float t1, float dt)
{
    spreadCount = 0;
    if (!m_Emission.enabled)
        return 0;
    return EmissionModule::CalculateEmissionCount(accumulator, spreadCount, m_Emission.GetRandom(), m_Emission, m_State->emitterVelocity, t0, t1, dt,
                                                  m_Settings->lengthInSec);
}

void ParticleSystem::StartParticles(ParticleBuffer& particles, const EmissionAccumulator& accumulator, size_t count, size_t spreadCount,
                                    float spreadLength, float endTime, float stepsAfter)
{
    if (count == 0)
        return;
    const size_t first = AddParticles(particles, count);
    const size_t end = particles.GetParticleCount();
    if (first >= end)
        return;
    ParticleSystemPlayState& state = *m_State;
    const Matrix4x4f emitter = GetEmitterMatrix();
    m_Initial->Start(*m_Settings, state, particles, emitter, first, endTime);
    if (m_Shape.enabled)
        m_Shape.Emit(*m_Settings, state, particles, emitter, first);
    InitializeVelocities(particles, first, end, endTime);
    // Each new particle has already lived part of the step: rate particles by their place in it,
    // burst particles not at all. Walking back from the last keeps every particle's own place when
    // one dies at once (the last, already placed, fills its slot).
    for (size_t i = end; i-- > first;)
    {
        const size_t k = i - first;
        const float f = k < spreadCount ? accumulator.BirthFraction(int64_t(k)) : 0.0f;
        const float lived = f * spreadLength;
        UpdateModules(particles, i, i + 1, lived);
        // The emitter matrix is the frame's end: go back along the emitter's path.
        particles.position[i] -= state.emitterVelocity * ((f + stepsAfter) * spreadLength);
        particles.agePercent[i] += lived * 100.0f * particles.invStartLifetime[i];
        if (particles.agePercent[i] > 100.0f)
        {
            particles.KillParticle(i);
            continue;
        }
        particles.position[i] += (particles.velocity[i] + particles.animatedVelocity[i]) * lived;
        if (particles.UsesRotation())
        {
            particles.rotation[i] += lived * particles.angularVelocity[i];
            if (particles.Uses3DRotation())
            {
                particles.rotationX[i] += lived * particles.angularVelocityX[i];
                particles.rotationY[i] += lived * particles.angularVelocityY[i];
            }
        }
    }
}

float ParticleSystem::StartSpeed(uint32_t particleSeed, float t) const
{
    return m_Initial->startSpeed.Evaluate(t, ParticleRandomValue(particleSeed, kStartSpeedOffset));
}

void ParticleSystem::InitializeVelocities(ParticleBuffer& particles, size_t first, size_t end, float time)
{
    const float t = time / m_Settings->lengthInSec;
    for (size_t i = first; i < end; ++i)
        particles.velocity[i] *= StartSpeed(particles.randomSeed[i], t);
    // A constant share of the emitter's velocity is given once, at birth.
    if (!m_Settings->moveWithTransform && m_InheritVelocity->InheritsAtBirth())
        for (size_t i = first; i < end; ++i)
            particles.velocity[i] += m_State->emitterVelocity * m_InheritVelocity->BirthShare(particles.randomSeed[i]);
}

void ParticleSystem::SimulateStep(float step, size_t first)
{
    ParticleBuffer& particles = *m_Particles;
    UpdateModules(particles, first, particles.GetParticleCount(), step);
    particles.Integrate(first, step);
}

void ParticleSystem::UpdateModules(ParticleBuffer& particles, size_t first, size_t end, float dt)
{
    // The initial module always runs first; the rotation, velocity, inherit-velocity, force,
    // external-forces, clamp-velocity and rotation-by-speed modules follow in that order.
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticleSystemPlayState& state = *m_State;
    m_Initial->Update(settings, state, particles, first, end, m_Rotation->enabled || m_RotationBySpeed->enabled, dt);
    if (m_Rotation->enabled)
        m_Rotation->Update(particles, first, end, m_Initial->randomizeRotationDirection);
    if (m_Velocity->enabled)
        m_Velocity->Update(settings, state, particles, first, end);
    if (m_InheritVelocity->enabled)
        m_InheritVelocity->Update(settings, state, particles, first, end);
    if (m_Force->enabled)
        m_Force->Update(settings, state, particles, first, end, dt);
    if (m_ExternalForces->enabled)
        m_ExternalForces->Update(settings, state, particles, first, end, dt);
    if (m_ClampVelocity->enabled)
        m_ClampVelocity->Update(settings, state, particles, first, end, dt);
    if (m_RotationBySpeed->enabled)
        m_RotationBySpeed->Update(particles, first, end, m_Initial->randomizeRotationDirection);
}

void ParticleSystem::PrepareBuffers()
{
    const bool rotation = m_Rotation->enabled || m_RotationBySpeed->enabled;
    const ParticleSystemRenderer* renderer = GetRenderer();
    const bool meshes = renderer != nullptr && renderer->GetRenderMode() == ParticleSystemRenderMode::Mesh;
    for (ParticleBuffer* particles : {m_Particles, &m_StagingParticles})
    {
        if (meshes && !particles->UsesAxisOfRotation())
            particles->EnableAxisOfRotation();
        const bool separateAxes = (m_Rotation->enabled && m_Rotation->separateAxes) || (m_RotationBySpeed->enabled && m_RotationBySpeed->separateAxes);
        if ((m_Initial->rotation3D || separateAxes) && !particles->Uses3DRotation())
            particles->Enable3DRotation();
        if (rotation && !particles->UsesRotation())
            particles->EnableRotation();
        if (m_InheritVelocity->NeedsBirthVelocity() && !particles->UsesBirthVelocity())
            particles->EnableBirthVelocity();
    }
}

void ParticleSystem::UpdateBounds()
{
    ParticleSystemPlayState& state = *m_State;
    const ParticleSystemRenderer* renderer = GetRenderer();
    Vector3f low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
    if (!CanRunProcedurally())
    {
        const ParticleBuffer& particles = *m_Particles;
        if (particles.GetParticleCount() != 0)
        {
            low = high = particles.position[0];
            for (size_t i = 1; i < particles.GetParticleCount(); ++i)
            {
                low = Min(low, particles.position[i]);
                high = Max(high, particles.position[i]);
            }
        }
        // Stretched particles reach back along their velocity to their tails.
        if (renderer != nullptr && renderer->GetRenderMode() == ParticleSystemRenderMode::Stretch)
            for (size_t i = 0; i < particles.GetParticleCount(); ++i)
            {
                const Vector3f v = particles.velocity[i] + (i < particles.animatedVelocity.size() ? particles.animatedVelocity[i] : Vector3f(0.0f, 0.0f, 0.0f));
                const float sq = SqrMagnitude(v);
                if (sq <= 1e-5f)
                    continue;
                const Vector3f tail = particles.position[i] - v * (renderer->m_VelocityScale + renderer->m_LengthScale * particles.size[i] / std::sqrt(sq));
                low = Min(low, tail);
                high = Max(high, tail);
            }
    }
    else
    {
        // Closed form from the start ranges over the longest life.
        const float lifetime = std::max(m_Initial->startLifetime.GetMinMaxValues().second, 0.0f);
        const std::pair<float, float> speed = m_Initial->startSpeed.GetMinMaxValues();
        const float a = speed.first * lifetime, b = speed.second * lifetime;
        low.z = std::min(0.0f, std::min(a, b));
        high.z = std::max(0.0f, std::max(a, b));
        // The shape's volume widened along its directions by the distances travelled.
        if (m_Shape.enabled)
        {
            Vector3f shapeLow, shapeHigh;
            m_Shape.GetBounds(shapeLow, shapeHigh, state.shapeScale, std::min(a, b), std::max(a, b));
            low = Min(low, shapeLow);
            high = Max(high, shapeHigh);
        }
        const Vector3f fall = m_Initial->GetGravity(*m_Settings, state) * (0.5f * lifetime * lifetime);
        for (int axis = 0; axis < 3; ++axis)
        {
            if (fall[axis] > 0.0f)
                high[axis] += fall[axis];
            else
                low[axis] += fall[axis];
        }
        // The velocity and force modules' reach over the longest life.
        Vector3f reachLow, reachHigh;
        if (m_Velocity->enabled)
        {
            m_Velocity->GetBounds(reachLow, reachHigh, state.worldToLocal, lifetime);
            low += reachLow;
            high += reachHigh;
        }
        if (m_Force->enabled)
        {
            m_Force->GetBounds(reachLow, reachHigh, state.worldToLocal, lifetime);
            low += reachLow;
            high += reachHigh;
        }
    }
    // The drawn size reaches the start size times the size curves' largest values.
    float largestSize = m_Initial->startSize.GetMinMaxValues().second;
    if (m_Size->enabled)
        largestSize *= m_Size->curve.GetMinMaxValues().second;
    if (m_SizeBySpeed->enabled)
        largestSize *= m_SizeBySpeed->curve.GetMinMaxValues().second;
    float margin = std::max(0.71f * largestSize, 0.0f);
    if (renderer != nullptr)
    {
        if (renderer->GetRenderMode() == ParticleSystemRenderMode::Mesh && renderer->GetMeshBoundsRadius() != 0.0f)
            margin *= renderer->GetMeshBoundsRadius();
        const Vector3f& pivot = renderer->m_Pivot;
        margin += std::max(std::fabs(pivot.x), std::max(std::fabs(pivot.y), std::fabs(pivot.z)));
    }
    const Vector3f spread(margin, margin, margin);
    state.boundsMin = low - spread;
    state.boundsMax = high + spread;
}

AABB ParticleSystem::GetLocalBounds() const
{
    const ParticleSystemPlayState& state = *m_State;
    // Before the first update the bounds are empty: a point at the emitter.
    if (!(state.boundsMin.x <= state.boundsMax.x && state.boundsMin.y <= state.boundsMax.y && state.boundsMin.z <= state.boundsMax.z))
        return AABB(state.localToWorld.GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    const AABB box((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    if (!m_Settings->moveWithTransform)
        return box;
    AABB world;
    TransformAABB(box, state.localToWorld, world);
    return world;
}

Matrix4x4f ParticleSystem::ComputeEmitterMatrix(const Transform& transform) const
{
    Matrix4x4f m;
    switch (m_Settings->scalingMode)
    {
        case kScalingHierarchy: m = transform.GetLocalToWorldMatrix(); break;
        case kScalingLocal: m.SetTRS(transform.GetPosition(), transform.GetRotation(), transform.GetLocalScale()); break;
        default: m.SetTR(transform.GetPosition(), transform.GetRotation()); break;
    }
    return m;
}

void ParticleSystem::UpdateTransformCache()
{
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    // A shape on a renderer's mesh emits from that renderer's place (a skinned one's root bone).
    if (m_Shape.enabled)
        if (Object* source = m_Shape.GetSourceRenderer())
        {
            const Renderer* renderer = static_cast<const Renderer*>(source);
            const Transform* placed = m_Shape.type == ShapeModule::kSkinnedMeshRenderer ? static_cast<const SkinnedMeshRenderer*>(renderer)->GetActualRootBone()
                                                                                        : (renderer->GetGameObjectPtr() != nullptr ? renderer->GetGameObjectPtr()->GetTransformPtr() : nullptr);
            if (placed != nullptr)
                transform = placed;
        }
    if (transform == nullptr)
        return;
    ParticleSystemPlayState& state = *m_State;
    switch (m_Settings->scalingMode)
    {
        case kScalingHierarchy:
            state.localToWorld = transform->GetLocalToWorldMatrix();
            state.emitterScale = Vector3f(Magnitude(state.localToWorld.GetAxisX()), Magnitude(state.localToWorld.GetAxisY()),
                                          Magnitude(state.localToWorld.GetAxisZ()));
            state.shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
            break;
        case kScalingLocal:
            state.localToWorld.SetTRS(transform->GetPosition(), transform->GetRotation(), transform->GetLocalScale());
            state.emitterScale = transform->GetLocalScale();
            state.shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
            break;
        default:
            state.localToWorld.SetTR(transform->GetPosition(), transform->GetRotation());
            state.emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
            state.shapeScale = transform->GetLossyScale();
            break;
    }
    // A transform scaled to nothing has no inverse: its space keeps no direction.
    if (!InvertMatrix4x4Full(&state.localToWorld[0], &state.worldToLocal[0]))
        state.worldToLocal.SetZero();
}
