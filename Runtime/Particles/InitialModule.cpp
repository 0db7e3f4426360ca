#include "Runtime/Particles/InitialModule.h"
#include <atomic>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

namespace
{
    // The particle factor of the rotation direction.
    constexpr uint32_t kRotationDirectionOffset = uint32_t(-13913692);
    const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
    // Set by the first system that falls back to the default gravity; update jobs read it too.
    std::atomic<bool> s_DefaultGravityWarned{false};

    // The draws of one new particle before its seed, and its values at the emission time.
    struct StartDraws
    {
        uint8_t colorByte;
        float sizeFactor;
        float lifetimeFactor;
        float rotationFactor;
    };

    StartDraws DrawStart(ParticleRandom& random)
    {
        StartDraws draws;
        draws.colorByte = ParticleRandom::ToRandomByte(random.Next());
        draws.sizeFactor = random.Next01();
        draws.lifetimeFactor = random.Next01();
        draws.rotationFactor = random.Next01();
        return draws;
    }

    Vector3f NormalizedOrZero(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
    }
}

InitialModule::InitialModule() : ParticleSystemModule(true) {}

void InitialModule::ResetSeed(const ParticleSystemSettings& settings)
{
    m_Random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : NextAutoRandomSeed());
}

void InitialModule::CheckConsistency()
{
    startLifetime.scalar = ClampSetting(startLifetime.scalar, 0.05f, 100000.0f);
    startLifetime.BuildFastCurves();
    startSize.scalar = AtLeast(startSize.scalar, 0.0f);
    startSize.BuildFastCurves();
    if (maxNumParticles < 0)
        maxNumParticles = 0;
    randomizeRotationDirection = ClampSetting(randomizeRotationDirection, 0.0f, 1.0f);
}

namespace
{
    // What Start and StartProcedural write alike for particle i once its seed is known: colour,
    // size, position, rotation and the optional arrays.
    void WriteStartValues(const InitialModule& module, const ParticleSystemPlayState& state, ParticleBuffer& particles, size_t i,
                          const Matrix4x4f& emitter, const StartDraws& draws, float t, uint32_t seed)
    {
        particles.randomSeed[i] = seed;
        particles.color[i] = module.startColor.Evaluate(draws.colorByte, t);
        const float size = module.startSize.Evaluate(t, draws.sizeFactor);
        particles.size[i] = size > 0.0f ? size : 0.0f;
        particles.position[i] = emitter.GetPosition();
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        const float sign = module.randomizeRotationDirection < ParticleRandomValue(seed, kRotationDirectionOffset) ? 1.0f : -1.0f;
        particles.rotation[i] = sign * module.startRotation.Evaluate(t, draws.rotationFactor);
        if (particles.Uses3DRotation())
        {
            particles.rotationX[i] = module.rotation3D ? sign * module.startRotationX.Evaluate(t, draws.rotationFactor) : 0.0f;
            particles.rotationY[i] = module.rotation3D ? sign * module.startRotationY.Evaluate(t, draws.rotationFactor) : 0.0f;
        }
        if (particles.UsesRotation())
        {
            particles.angularVelocity[i] = 0.0f;
            if (particles.Uses3DRotation())
                particles.angularVelocityX[i] = particles.angularVelocityY[i] = 0.0f;
        }
        if (particles.UsesBirthVelocity())
            particles.birthVelocity[i] = state.emitterVelocity;
        if (particles.UsesAxisOfRotation())
            particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int32_t a = 0; a < particles.GetBirthAccumulatorCount(); ++a)
            particles.birthAccumulators[a][i] = 0.0f;
    }

    // The emitter matrix of a closed-form batch: the identity in local simulation.
    Matrix4x4f EmitterMatrixOf(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state)
    {
        return settings.moveWithTransform ? Matrix4x4f() : state.localToWorld;
    }
}

void InitialModule::Start(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles,
                          const Matrix4x4f& emitter, size_t first, float emissionTime)
{
    const float t = emissionTime / settings.lengthInSec;
    const Vector3f direction = NormalizedOrZero(emitter.GetAxisZ());
    for (size_t i = first; i < particles.GetParticleCount(); ++i)
    {
        const StartDraws draws = DrawStart(m_Random);
        const uint32_t seed = m_Random.Next();
        WriteStartValues(*this, state, particles, i, emitter, draws, t, seed);
        const float lifetime = startLifetime.Evaluate(t, draws.lifetimeFactor);
        particles.invStartLifetime[i] = lifetime > 1e-5f ? 1.0f / lifetime : 100000.0f;
        particles.agePercent[i] = 0.0f;
        particles.velocity[i] = direction;
    }
}

void InitialModule::StartProcedural(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles,
                                    const ProceduralEmissionBatch& batch, dynamic_array<float>& ages)
{
    const float t = batch.emitTime / settings.lengthInSec;
    const Matrix4x4f emitter = EmitterMatrixOf(settings, state);
    const size_t before = particles.GetParticleCount();
    const size_t count = batch.count > 0 ? size_t(batch.count) : 0;
    if (!particles.Reserve((before + count + 63) / 64 * 64) || !ages.reserve(ages.size() + count))
        return;
    for (size_t k = 0; k < count; ++k)
    {
        const StartDraws draws = DrawStart(m_Random);
        const float evaluated = startLifetime.Evaluate(t, draws.lifetimeFactor);
        const float lifetime = evaluated > 0.0f ? evaluated : 0.0f;
        float age = batch.age;
        if (int64_t(k) < batch.spreadCount)
            age += (float(k) + batch.phase) * batch.interval;
        const float remaining = lifetime - age;
        if (!(remaining > 0.0f))
            continue;
        const uint32_t seed = m_Random.Next();
        const size_t i = particles.GetParticleCount();
        if (!particles.Resize(i + 1))
            return;
        ages.push_back(age);
        WriteStartValues(*this, state, particles, i, emitter, draws, t, seed);
        particles.agePercent[i] = (1.0f - remaining / lifetime) * 100.0f;
        particles.invStartLifetime[i] = 1.0f / lifetime;
        particles.velocity[i] = emitter.GetAxisZ();
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state) const
{
    if (gravityModifier == 0.0f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f gravity;
    if (IPhysics* physics = GetIPhysics())
        gravity = physics->GetGravity() * gravityModifier;
    else
    {
        gravity = kDefaultGravity * gravityModifier;
        if (!s_DefaultGravityWarned.exchange(true, std::memory_order_relaxed))
            WarningString("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a default value for gravity. "
                          "Disable stripping in Player Settings to fix this.");
    }
    return settings.moveWithTransform ? state.worldToLocal.MultiplyVector3(gravity) : gravity;
}

void InitialModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, size_t first,
                           size_t end, bool rotationModulesEnabled, float dt) const
{
    const Vector3f g = GetGravity(settings, state) * dt;
    if (SqrMagnitude(g) > 9.999999e-9f)
        for (size_t i = first; i < end; ++i)
            particles.velocity[i] += g;
    for (size_t i = first; i < end; ++i)
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    if (!particles.UsesRotation() || !rotationModulesEnabled)
        return;
    for (size_t i = first; i < end; ++i)
        particles.angularVelocity[i] = 0.0f;
    if (particles.Uses3DRotation())
        for (size_t i = first; i < end; ++i)
            particles.angularVelocityX[i] = particles.angularVelocityY[i] = 0.0f;
}
