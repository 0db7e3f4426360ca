// Catching a system up without stepping it: the test for closed-form evaluation, the prewarm
// window that simulates only the last lifetime of a long time, the emission batches evaluated in
// closed form, and the estimates that size a system's buffers.
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
    // The reserve of a system joining the playing list never exceeds this many particles.
    constexpr uint32_t kMaxEstimatedParticles = 50000;
    // EstimateEmission's answer only sizes an array of at most 1024 records.
    constexpr size_t kEmissionEstimateEnough = 1024;
}

bool ParticleSystem::CanBeProcedural() const
{
    return m_Settings->moveWithTransform && !m_Emission.EmitsOverDistance() && !m_ExternalForces->enabled && !m_ClampVelocity->enabled &&
           !m_RotationBySpeed->enabled && !m_Collision->enabled && !m_Sub->enabled && (!m_Velocity->enabled || m_Velocity->CanIntegrate()) &&
           (!m_Force->enabled || m_Force->CanIntegrate()) && (!m_Rotation->enabled || m_Rotation->CanIntegrate());
}

bool ParticleSystem::CanRunProcedurally() const
{
    // Stretched quads need every particle's velocity for their tails.
    const ParticleSystemRenderer* renderer = GetRenderer();
    if (renderer != nullptr && renderer->GetRenderMode() == ParticleSystemRenderMode::Stretch)
        return false;
    return m_State->proceduralPossible && !m_State->proceduralBlocked;
}

bool ParticleSystem::CalculatePrewarmTime(float t, float& simulateTime)
{
    ParticleSystemPlayState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    const float f = GetParticleStepSize(true, 0.0f);
    const float lifetime = std::max(m_Initial->startLifetime.GetMinMaxValues().second, 0.0f);
    const float D = settings.lengthInSec;
    if (!settings.looping && lifetime + D < t)
        return false;
    const float r = std::fmod(t, f);
    float start = t - lifetime - r;
    simulateTime = r + lifetime;
    if (!settings.prewarm)
    {
        start = std::max(start, 0.0f);
        simulateTime = std::min(r + lifetime, t);
    }
    // Raised by whole cycles while negative.
    float g = start;
    if (g < 0.0f)
        g += std::ceil(-g / D) * D;
    while (g < 0.0f)
        g += D;
    state.time = std::fmod(g, D);
    const float l = std::fabs(start) + g;
    if (!(l + f > l) || g + f == g || g + f < g)
    {
        ErrorStringObject("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.",
                          GetInstanceID());
        return false;
    }
    // The skipped part is counted, not simulated: it leaves the accumulator's phase.
    EmissionAccumulator skipped;
    for (; m_Emission.enabled && g + 0.0001f < l; g += f)
    {
        uint32_t spread = 0;
        CalculateEmissionCount(skipped, spread, std::fmod(g, D), std::fmod(g + f, D), f);
    }
    state.emissionAccumulator.remainder = (start >= 0.0f ? skipped.remainder : 1.0f - skipped.remainder) + 0.0001f;
    return true;
}

void ParticleSystem::RecordProceduralBatch(float emitTime, uint32_t count, uint32_t spreadCount, float step)
{
    ParticleSystemPlayState& state = *m_State;
    int64_t held = 0;
    for (const ProceduralEmissionBatch& batch : state.proceduralBatches)
        held += batch.count;
    const int64_t room = int64_t(std::max(m_Initial->maxNumParticles, 0)) - held;
    const int64_t kept = std::min<int64_t>(count, room);
    if (kept <= 0)
        return;
    ProceduralEmissionBatch batch;
    batch.emitTime = emitTime;
    batch.age = 0.0f;
    batch.phase = state.emissionAccumulator.remainder;
    batch.interval = state.emissionAccumulator.spacing * step;
    batch.count = kept;
    batch.spreadCount = std::min<int64_t>(spreadCount, kept);
    state.proceduralBatches.push_back(batch);
}

void ParticleSystem::MaterializeProceduralBatches()
{
    ParticleSystemPlayState& state = *m_State;
    ParticleBuffer& particles = *m_Particles;
    particles.Resize(0);
    int64_t total = 0;
    for (const ProceduralEmissionBatch& batch : state.proceduralBatches)
        total += batch.count;
    particles.Reserve(size_t(total));
    dynamic_array<float> ages(kMemTempAlloc);
    const Vector3f gravity = m_Initial->GetGravity(*m_Settings, state);
    const float D = m_Settings->lengthInSec;
    for (size_t b = 0; b < state.proceduralBatches.size();)
    {
        const ProceduralEmissionBatch& batch = state.proceduralBatches[b];
        const size_t first = particles.GetParticleCount();
        ages.clear();
        m_Initial->StartProcedural(*m_Settings, state, particles, batch, ages);
        const size_t end = particles.GetParticleCount();
        if (m_Shape.enabled)
            m_Shape.Emit(*m_Settings, state, particles, GetEmitterMatrix(), first);
        const float t = batch.emitTime / D;
        for (size_t i = first; i < end; ++i)
        {
            const float a = ages[i - first];
            particles.velocity[i] *= StartSpeed(particles.randomSeed[i], t);
            particles.position[i] += particles.velocity[i] * a + gravity * (0.5f * a * a);
            particles.velocity[i] += gravity * a;
        }
        if (end == first)
        {
            // Every particle of the batch has died.
            state.proceduralBatches[b] = state.proceduralBatches.back();
            state.proceduralBatches.pop_back();
        }
        else
            ++b;
    }
    // The modules' closed forms over each particle's life so far.
    if (m_Rotation->enabled)
        m_Rotation->UpdateProcedural(particles, m_Initial->randomizeRotationDirection);
    if (m_Velocity->enabled)
        m_Velocity->UpdateProcedural(*m_Settings, state, particles);
    if (m_Force->enabled)
        m_Force->ApplyAnalytic(*m_Settings, state, particles);
}

uint32_t ParticleSystem::EstimateParticleCount() const
{
    const float lifetime = m_Initial->startLifetime.GetMinMaxValues().second;
    const float rate = m_Emission.rate.GetMinMaxValues().second;
    // A stored rate of 1e30 would not convert to an integer: the estimate is capped first.
    const double byRate = std::ceil(double(std::max(rate, 0.0f)) * double(std::max(lifetime, 0.0f)));
    uint32_t estimate = byRate < double(kMaxEstimatedParticles) ? uint32_t(byRate) : kMaxEstimatedParticles;
    // The most burst particles alive at once: the bursts from one burst within a lifetime of it.
    uint32_t bursts = 0;
    for (int32_t i = 0; i < m_Emission.GetBurstCount(); ++i)
    {
        uint32_t sum = 0;
        for (int32_t j = i; j < m_Emission.GetBurstCount(); ++j)
        {
            const float after = m_Emission.burstTime[j] - m_Emission.burstTime[i];
            if (after >= 0.0f && after <= lifetime)
                sum += m_Emission.burstMaxCount[j];
        }
        bursts = std::max(bursts, sum);
    }
    estimate = std::min(estimate + bursts, kMaxEstimatedParticles);
    return estimate;
}

size_t ParticleSystem::EstimateEmission()
{
    const ParticleSystemPlayState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    const float d = GetParticleStepSize(false, m_FrameDeltaTime) * settings.speed;
    if (!(d >= 0.0001f))
        return 0;
    size_t live = m_Particles->GetParticleCount();
    size_t sum = 0;
    EmissionAccumulator scratch;
    float time = state.time;
    const float steps = std::min(std::floor(m_FrameDeltaTime / d + 1e-4f), float(kEmissionEstimateEnough));
    for (float step = 0.0f; step < steps && live + sum + 5 < kEmissionEstimateEnough; step += 1.0f)
    {
        float next = time + d;
        next = settings.looping ? (next > settings.lengthInSec ? next - settings.lengthInSec : next) : std::min(next, settings.lengthInSec);
        uint32_t spread = 0;
        live += CalculateEmissionCount(scratch, spread, time, next, d);
        sum += live;
        time = next;
    }
    return live + sum + 5;
}
