// Feeds a serialized particle system to its readers (ParticleSystemFuzz.h gives the input form) and
// touches what was accepted: its curves' values, forms and ranges, its colours packed and blended,
// particles added under its limit and aged, the emission module's counts over steps, wraps and
// distance, the initial module's start values and gravity, the velocity, force and limit curves with
// their reaches and the shape's bounds, the colour, size and sheet modules' render-time pass, frames
// of the simulation with the rotation, inherit-velocity and wind modules on, a restarting
// Simulate and the estimates. The run is kept small: the particle limit at most 64, no prewarm (a
// stored lifetime of 100000 s would make the prewarm count millions of skipped steps) and the
// speed at most 100. A particle renderer read instead is validated and draws a few particles of
// every mode with its settings through the quad writer and the sort.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include <initializer_list>
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleQuadVertices.h"
#include "Runtime/Particles/ParticleSorting.h"
#include "tests/fuzz/ObjectReaderFuzz.h"
#include "tests/fuzz/ParticleSystemFuzz.h"

namespace
{
    void TouchCurve(const MinMaxCurve& curve)
    {
        for (float t : {0.0f, 0.5f, 1.0f})
            (void)curve.Evaluate(t, 0.5f);
        (void)curve.GetValueRange();
        (void)curve.GetIntegralRange();
        (void)curve.GetDoubleIntegralRange();
        MinMaxSegmentedForms forms;
        if (curve.BuildSegmentedCurves(forms))
            MinMaxCurve::DoubleIntegrateSegmentedCurves(forms);
    }
}

namespace
{
    // The renderer's settings drawing four particles, one behind the camera, in its sort order.
    void FuzzRenderer(const uint8_t* data, size_t size, uint8_t mode)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(data, data + size);
        auto* renderer = static_cast<ParticleSystemRenderer*>(Object::Produce(ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
        ReadObjectAsFuzzed(*renderer, bytes, (mode & kParticleFuzzSwapped) != 0, (mode & kParticleFuzzTypeTree) != 0);
        renderer->CheckConsistency();
        renderer->UpdateCachedMeshes();
        ParticleBuffer particles;
        if (particles.Resize(4))
        {
            for (size_t i = 0; i < 4; ++i)
            {
                particles.position[i] = Vector3f(float(i), 0.5f, i == 3 ? 2.0f : -3.0f - float(i));
                particles.velocity[i] = Vector3f(0.0f, float(i), 1.0f);
                particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
                particles.rotation[i] = 0.3f * float(i);
                particles.size[i] = 1.0f;
                particles.color[i] = ColorRGBA32(255, 255, 255, 255);
                particles.agePercent[i] = 25.0f * float(i);
            }
            ParticleRenderSettings settings;
            settings.sortMode = renderer->m_SortMode;
            settings.minParticleSize = renderer->m_MinParticleSize;
            settings.maxParticleSize = renderer->m_MaxParticleSize;
            settings.cameraVelocityScale = renderer->m_CameraVelocityScale;
            settings.velocityScale = renderer->m_VelocityScale;
            settings.lengthScale = renderer->m_LengthScale;
            settings.normalDirection = renderer->m_NormalDirection;
            settings.renderAlignment = renderer->m_RenderAlignment;
            settings.pivot = renderer->m_Pivot;
            ParticleGeometryParams params;
            params.modelView = params.worldToCamera * params.simulationToWorld;
            params.minSizePerDepth = settings.minParticleSize * -2.0f;
            params.maxSizePerDepth = settings.maxParticleSize * -2.0f;
            SortParticles(params.modelView, params.cameraToWorld, particles, ParticleSystemSortMode(settings.sortMode));
            ParticleRenderData render;
            render.count = 4;
            ParticleBillboardVertex vertices[16];
            // Every quad mode, the stored one first.
            for (uint16_t m : {renderer->m_RenderMode, uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(3)})
            {
                settings.renderMode = m;
                ComputeQuadAxesAndNormalTerms(params, settings);
                (void)WriteParticleQuads(params, settings, particles, render, vertices, 4);
            }
        }
        Object::DeleteObject(renderer);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    RegisterParticleFuzzClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    if ((mode & kParticleFuzzRenderer) != 0)
    {
        FuzzRenderer(data + 1, size - 1, mode);
        return 0;
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    ParticleSystem* system = static_cast<ParticleSystem*>(Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kRegisterLocking));
    ReadObjectAsFuzzed(*system, bytes, (mode & kParticleFuzzSwapped) != 0, (mode & kParticleFuzzTypeTree) != 0);

    const InitialModule& initial = system->GetInitialModule();
    const ParticleSystem& stored = *system;
    for (const MinMaxCurve* curve : {&stored.GetSettings().startDelay, &initial.startLifetime, &initial.startSpeed, &initial.startSize,
                                     &initial.startRotation, &stored.GetUVModule().frameOverTime})
        TouchCurve(*curve);
    // The moving modules' curves and reaches, the shape's bounds.
    ParticleSystem& moving = *system;
    const VelocityModule& velocity = moving.GetVelocityModule();
    const ForceModule& force = moving.GetForceModule();
    const ClampVelocityModule& limit = moving.GetClampVelocityModule();
    for (const MinMaxCurve* curve : {&velocity.x, &velocity.y, &velocity.z, &force.x, &force.y, &force.z, &limit.x, &limit.y, &limit.z, &limit.magnitude})
        TouchCurve(*curve);
    Vector3f low, high;
    velocity.GetBounds(low, high, Matrix4x4f(), 2.0f);
    force.GetBounds(low, high, Matrix4x4f(), 2.0f);
    moving.GetShapeModule().GetBounds(low, high, Vector3f(1.0f, 1.0f, 1.0f), 0.0f, 3.0f);
    PackedGradient packed[2];
    initial.startColor.BuildPackedGradients(packed);
    (void)initial.startColor.Evaluate(128, 0.5f);
    (void)MinMaxGradient::EvaluateTwoPacked(packed, 64, 0.25f);
    (void)system->GetTextureTiles();
    // The colour, size and rotation modules' curves and gradients, the inherited share.
    for (const MinMaxCurve* curve : {&moving.GetSizeModule().curve, &moving.GetSizeBySpeedModule().curve, &moving.GetRotationModule().curve,
                                     &moving.GetRotationBySpeedModule().x, &moving.GetInheritVelocityModule().m_Curve})
        TouchCurve(*curve);
    for (const MinMaxGradient* gradient : {&moving.GetColorModule().gradient, &moving.GetColorBySpeedModule().gradient})
    {
        gradient->BuildPackedGradients(packed);
        (void)gradient->Evaluate(200, 0.75f);
    }
    ParticleBuffer& particles = system->GetParticles();
    const size_t first = system->AddParticles(particles, 16);
    for (size_t i = first; i < particles.GetParticleCount(); ++i)
    {
        particles.position[i] = particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.velocity[i].x = float(i);
        particles.agePercent[i] = 0.0f;
        particles.invStartLifetime[i] = 1.0f / initial.startLifetime.scalar;
        particles.size[i] = 1.0f;
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        particles.randomSeed[i] = uint32_t(i);
    }
    // The render-time pass with every drawing module on, over young and old particles.
    {
        const size_t n = particles.GetParticleCount();
        dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
        dynamic_array<float> sizes(kMemTempAlloc), sheet(kMemTempAlloc);
        colors.resize_uninitialized(n);
        sizes.resize_uninitialized(n);
        sheet.resize_uninitialized(n);
        ParticleRenderData render;
        render.colors = colors.data();
        render.sizes = sizes.data();
        render.sheetPositions = sheet.data();
        render.count = uint32_t(n);
        ParticleRenderModules modules = system->GetRenderModules();
        for (ParticleSystemModule* module : std::initializer_list<ParticleSystemModule*>{&moving.GetColorModule(), &moving.GetColorBySpeedModule(),
                                                                                          &moving.GetSizeModule(), &moving.GetSizeBySpeedModule(),
                                                                                          &moving.GetUVModule()})
            module->enabled = true;
        ParticleSystem::EvaluateRenderModules(modules, particles, render);
    }
    particles.Integrate(first, 0.5f);

    // The emission module's counts: steps inside the cycle, one over its end, by distance.
    const EmissionModule& emission = system->GetEmissionModule();
    const float length = stored.GetSettings().lengthInSec;
    ParticleRandom random(7);
    EmissionAccumulator accumulator;
    uint32_t rateCount = 0;
    for (float t0 : {0.0f, 0.25f * length, 0.9f * length})
        (void)EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, emission, Vector3f(0.0f, 0.0f, 0.0f), t0, t0 + 0.03f, 0.03f,
                                                     length);
    (void)EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, emission, Vector3f(0.0f, 2.0f, 0.0f), 0.95f * length, 0.05f,
                                                 0.1f, length);
    (void)system->EstimateParticleCount();

    // Start values and frames, bounded: at most 64 particles, no prewarm, at most 100 times the
    // time (each frame then steps at most a few dozen times).
    InitialModule& start = system->GetInitialModule();
    start.maxNumParticles = std::min(start.maxNumParticles, 64);
    system->GetSettings().prewarm = false;
    system->GetSettings().speed = std::min(system->GetSettings().speed, 100.0f);
    particles.Resize(0);
    if (particles.Resize(8))
        start.Start(stored.GetSettings(), stored.GetState(), particles, Matrix4x4f(), 0, 0.5f);
    start.Update(stored.GetSettings(), stored.GetState(), particles, 0, particles.GetParticleCount(), true, 0.02f);
    (void)start.GetGravity(stored.GetSettings(), stored.GetState());
    system->GetState().playing = true;
    system->GetRotationModule().enabled = system->GetRotationBySpeedModule().enabled = true;
    system->GetInheritVelocityModule().enabled = system->GetExternalForcesModule().enabled = true;
    for (float frame : {0.02f, 0.1f, 0.5f})
    {
        system->SetFrameDeltaTime(frame);
        (void)system->EstimateEmission();
        system->PreUpdate();
        system->Update(frame, false, false, 0);
        system->EndUpdate();
    }
    system->Simulate(true, 0.5f);
    (void)system->GetLocalBounds();
    Object::DeleteObject(system);
    return 0;
}
