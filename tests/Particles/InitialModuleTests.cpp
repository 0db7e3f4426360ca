// The initial module: the start values of new particles in the order of its generator's draws,
// lifetimes and sizes at their limits, rotation direction and 3D rotations, the emitter matrix's
// place and direction, the closed-form start of a batch, gravity from the physics module in the
// simulation's space (or the default with its one warning), the per-step update, and version 1's
// inherit velocity.
#include <gtest/gtest.h>
#include <cstdlib>
#include "Runtime/Particles/ParticleSystemTransfer.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    // count particles started at cycle time 1 of 5 from the identity emitter.
    void StartParticles(InitialModule& module, ParticleBuffer& particles, size_t count, const Matrix4x4f& emitter = Matrix4x4f())
    {
        ParticleSystemSettings settings;
        ParticleSystemPlayState state;
        state.emitterVelocity = Vector3f(4.0f, 5.0f, 6.0f);
        ASSERT_TRUE(particles.Resize(count));
        module.Start(settings, state, particles, emitter, 0, 1.0f);
    }

    MinMaxCurve Between(float low, float high)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxRandomBetweenTwoConstants;
        curve.minCurve.GetKeys()[0].value = low;
        curve.maxCurve.GetKeys()[0].value = high;
        return curve;
    }

    struct VersionOneInitial
    {
        bool enabled = true;
        float inheritVelocity = 0.5f;
        int32_t maxNumParticles = 77;
        static const char* GetTypeString() { return "InitialModule"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(enabled, "enabled");
            transfer.Align();
            transfer.Transfer(inheritVelocity, "inheritVelocity");
            transfer.Transfer(maxNumParticles, "maxNumParticles");
        }
    };
    struct SystemWithVersionOneInitial
    {
        VersionOneInitial initial;
        static const char* GetTypeString() { return "ParticleSystem"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.SetVersion(2);
            transfer.Transfer(initial, "InitialModule");
        }
    };

    using InitialStoredFormTest = ParticleSystemTest;
}

TEST(InitialModule, StartDrawsColourSizeLifetimeRotationThenTheSeed)
{
    InitialModule module;
    ParticleSystemSettings settings;
    settings.randomSeed = 321;
    module.ResetSeed(settings);
    module.startColor.minMaxState = kMinMaxGradientRandomBetweenTwoColors;
    module.startColor.minColor = ColorRGBA32(0, 0, 0, 0);
    module.startColor.maxColor = ColorRGBA32(255, 255, 255, 255);
    module.startSize = Between(1.0f, 3.0f);
    module.startLifetime = Between(2.0f, 4.0f);
    module.startRotation = Between(0.5f, 1.5f);
    ParticleBuffer particles;
    StartParticles(module, particles, 3);

    ParticleRandom expected(321);
    for (size_t i = 0; i < 3; ++i)
    {
        const uint8_t colorByte = ParticleRandom::ToRandomByte(expected.Next());
        const float size = expected.Next01();
        const float lifetime = expected.Next01();
        const float rotation = expected.Next01();
        const uint32_t seed = expected.Next();
        EXPECT_EQ(particles.color[i], BlendColorsByRandomByte(module.startColor.minColor, module.startColor.maxColor, colorByte)) << i;
        EXPECT_EQ(particles.size[i], (1.0f - size) * 1.0f + size * 3.0f) << i;
        EXPECT_EQ(particles.invStartLifetime[i], 1.0f / ((1.0f - lifetime) * 2.0f + lifetime * 4.0f)) << i;
        EXPECT_EQ(particles.rotation[i], (1.0f - rotation) * 0.5f + rotation * 1.5f) << i;
        EXPECT_EQ(particles.randomSeed[i], seed) << i;
        EXPECT_EQ(particles.agePercent[i], 0.0f) << i;
        EXPECT_EQ(particles.position[i], Vector3f(0.0f, 0.0f, 0.0f)) << i;
        EXPECT_EQ(particles.velocity[i], Vector3f(0.0f, 0.0f, 1.0f)) << "the emitter's z axis; the start speed comes later";
    }
}

TEST(InitialModule, StartValuesAtTheirLimits)
{
    struct Case
    {
        const char* what;
        void (*set)(InitialModule&);
        float invLifetime, size, rotation;
    } cases[] = {
        {"a lifetime curve evaluating to 0 dies in its first step",
         [](InitialModule& m) {
             m.startLifetime.minMaxState = kMinMaxCurve;
             for (Keyframe& key : m.startLifetime.maxCurve.GetKeys())
                 key.value = 0.0f;
             m.startLifetime.maxCurve.InvalidateCache();
             m.startLifetime.BuildFastCurves();
         },
         100000.0f, 1.0f, 1.0f},
        {"a negative start size is 0", [](InitialModule& m) { m.startSize.scalar = -2.0f; }, 1.0f, 0.0f, 1.0f},
        {"every particle turns the other way", [](InitialModule& m) { m.randomizeRotationDirection = 1.0f; }, 1.0f, 1.0f, -1.0f},
        {"none does", [](InitialModule& m) { m.randomizeRotationDirection = 0.0f; }, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        InitialModule module;
        c.set(module);
        ParticleBuffer particles;
        StartParticles(module, particles, 8);
        for (size_t i = 0; i < 8; ++i)
        {
            EXPECT_EQ(particles.invStartLifetime[i], c.invLifetime) << c.what;
            EXPECT_EQ(particles.size[i], c.size) << c.what;
            EXPECT_EQ(particles.rotation[i], c.rotation) << c.what;
        }
    }

    // Stored constants: a lifetime of 0 is kept as 0.05, a negative size as 0.
    InitialModule stored;
    stored.startLifetime.scalar = 0.0f;
    stored.startSize.scalar = -1.0f;
    stored.maxNumParticles = -5;
    stored.randomizeRotationDirection = 3.0f;
    stored.CheckConsistency();
    EXPECT_EQ(stored.startLifetime.scalar, 0.05f);
    EXPECT_EQ(stored.startSize.scalar, 0.0f);
    EXPECT_EQ(stored.maxNumParticles, 0);
    EXPECT_EQ(stored.randomizeRotationDirection, 1.0f);
}

TEST(InitialModule, RotationsAndTheOptionalArrays)
{
    for (bool rotation3D : {false, true})
    {
        InitialModule module;
        module.rotation3D = rotation3D;
        module.startRotationX.scalar = 0.25f;
        module.startRotationY.scalar = 0.5f;
        ParticleBuffer particles;
        particles.Enable3DRotation();
        particles.EnableRotation();
        particles.EnableBirthVelocity();
        particles.EnableAxisOfRotation();
        particles.SetBirthAccumulatorCount(1);
        ASSERT_TRUE(particles.Resize(2));
        particles.angularVelocity[1] = particles.angularVelocityX[1] = 9.0f;
        particles.birthAccumulators[0][1] = 9.0f;
        StartParticles(module, particles, 2);
        EXPECT_EQ(particles.rotationX[1], rotation3D ? 0.25f : 0.0f) << rotation3D;
        EXPECT_EQ(particles.rotationY[1], rotation3D ? 0.5f : 0.0f) << rotation3D;
        EXPECT_EQ(particles.angularVelocity[1], 0.0f);
        EXPECT_EQ(particles.angularVelocityX[1], 0.0f);
        EXPECT_EQ(particles.birthVelocity[1], Vector3f(4.0f, 5.0f, 6.0f)) << "the emitter's velocity at birth";
        EXPECT_EQ(particles.axisOfRotation[1], Vector3f(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(particles.birthAccumulators[0][1], 0.0f);
    }
}

TEST(InitialModule, TheEmitterMatrixGivesPlaceAndDirection)
{
    Matrix4x4f emitter;
    emitter.SetTRS(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f), Vector3f(4.0f, 4.0f, 4.0f));
    InitialModule module;
    ParticleBuffer particles;
    StartParticles(module, particles, 1, emitter);
    EXPECT_EQ(particles.position[0], Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(particles.velocity[0].x, 1.0f, 1e-5f) << "the z axis turned onto +x, normalized";
    EXPECT_NEAR(Magnitude(particles.velocity[0]), 1.0f, 1e-5f);

    Matrix4x4f flat;
    flat.SetScale(Vector3f(1.0f, 1.0f, 0.0f));
    StartParticles(module, particles, 1, flat);
    EXPECT_EQ(particles.velocity[0], Vector3f(0.0f, 0.0f, 0.0f)) << "an emitter without a z axis gives no direction";
}

TEST(InitialModule, ABatchStartsItsSurvivorsWithTheirAges)
{
    // Four particles, the first two spread 0.6 s apart after an age of 0.5 s: the second has
    // outlived its second of life and is skipped, its four draws taken all the same.
    InitialModule module;
    ParticleSystemSettings settings;
    ParticleSystemPlayState state;
    ProceduralEmissionBatch batch{1.0f, 0.5f, 0.0f, 0.6f, 4, 2};
    ParticleBuffer particles;
    dynamic_array<float> ages(kMemTempAlloc);
    module.StartProcedural(settings, state, particles, batch, ages);
    ASSERT_EQ(particles.GetParticleCount(), 3u);
    ASSERT_EQ(ages.size(), 3u);
    ParticleRandom expected(0);
    uint32_t seeds[3];
    for (int k = 0, survivor = 0; k < 4; ++k)
    {
        for (int draw = 0; draw < 4; ++draw)
            expected.Next();
        if (k != 1)
            seeds[survivor++] = expected.Next();
    }
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ages[i], 0.5f) << i;
        EXPECT_EQ(particles.agePercent[i], 50.0f) << i;
        EXPECT_EQ(particles.invStartLifetime[i], 1.0f) << i;
        EXPECT_EQ(particles.randomSeed[i], seeds[i]) << i;
        EXPECT_EQ(particles.velocity[i], Vector3f(0.0f, 0.0f, 1.0f)) << i;
    }
    EXPECT_GE(particles.position.capacity(), 64u) << "grown to a multiple of 64";
}

TEST(InitialModule, GravityFromThePhysicsModuleInTheSimulationsSpace)
{
    const GravityOnlyPhysics physics(Vector3f(0.0f, -9.81f, 0.0f));
    Matrix4x4f turned;
    turned.SetTR(Vector3f(5.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 1.0f, 0.0f));  // 180 degrees about z
    struct Case { const char* what; float modifier; bool local; Vector3f gravity; } cases[] = {
        {"no modifier", 0.0f, true, Vector3f(0.0f, 0.0f, 0.0f)},
        {"local space under the turned emitter", 1.0f, true, Vector3f(0.0f, 9.81f, 0.0f)},
        {"world space", 2.0f, false, Vector3f(0.0f, -19.62f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        InitialModule module;
        module.gravityModifier = c.modifier;
        ParticleSystemSettings settings;
        settings.moveWithTransform = c.local;
        ParticleSystemPlayState state;
        state.localToWorld = turned;
        ASSERT_TRUE(InvertMatrix4x4Full(&state.localToWorld[0], &state.worldToLocal[0]));
        const Vector3f g = module.GetGravity(settings, state);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(g[axis], c.gravity[axis], 1e-5f) << c.what;
    }
}

TEST(InitialModule, TheUpdateAddsGravityAndClearsWhatLaterModulesFill)
{
    const GravityOnlyPhysics physics(Vector3f(0.0f, -10.0f, 0.0f));
    for (bool rotationModules : {false, true})
    {
        InitialModule module;
        module.gravityModifier = 1.0f;
        ParticleSystemSettings settings;
        settings.moveWithTransform = false;
        ParticleSystemPlayState state;
        ParticleBuffer particles;
        particles.EnableRotation();
        ASSERT_TRUE(particles.Resize(3));
        for (size_t i = 0; i < 3; ++i)
        {
            particles.velocity[i] = Vector3f(1.0f, 0.0f, 0.0f);
            particles.animatedVelocity[i] = Vector3f(2.0f, 2.0f, 2.0f);
            particles.angularVelocity[i] = 3.0f;
        }
        module.Update(settings, state, particles, 1, 3, rotationModules, 0.1f);
        EXPECT_EQ(particles.velocity[0], Vector3f(1.0f, 0.0f, 0.0f)) << "outside the range";
        EXPECT_EQ(particles.velocity[2], Vector3f(1.0f, -1.0f, 0.0f));
        EXPECT_EQ(particles.animatedVelocity[1], Vector3f(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(particles.angularVelocity[1], rotationModules ? 0.0f : 3.0f);
        // A step too short for the gravity to count leaves the velocity as it was.
        module.Update(settings, state, particles, 1, 3, rotationModules, 1e-6f);
        EXPECT_EQ(particles.velocity[2], Vector3f(1.0f, -1.0f, 0.0f));
    }
}

TEST(InitialModuleGravity, WithoutAPhysicsModuleTheDefaultWarnsOncePerProcess)
{
    // A fresh process of this binary runs the body, whatever this process logged before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetIPhysics(nullptr);
            LogCapture log;
            InitialModule module;
            module.gravityModifier = 0.5f;
            ParticleSystemSettings settings;
            settings.moveWithTransform = false;
            ParticleSystemPlayState state;
            const Vector3f first = module.GetGravity(settings, state);
            const Vector3f second = module.GetGravity(settings, state);
            int warnings = 0;
            for (const LogCapture::Message& message : log.Messages())
                warnings += message.message ==
                                    "The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a default value for "
                                    "gravity. Disable stripping in Player Settings to fix this." &&
                            message.type == kLogTypeWarning;
            const bool ok = first == Vector3f(0.0f, -4.905f, 0.0f) && second == first && warnings == 1 && log.Messages().size() == 1;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(InitialStoredFormTest, VersionOneKeptTheInheritVelocity)
{
    SystemWithVersionOneInitial stored;
    ParticleSystem& read = NewSystem("Version one");
    ASSERT_TRUE(ReadStoredForm(read, stored));
    EXPECT_EQ(read.GetInitialModule().legacyInheritVelocity, 0.5f);
    EXPECT_EQ(read.GetInitialModule().maxNumParticles, 77);
    // It turns the inherit-velocity module on: the initial mode with that constant share.
    const InheritVelocityModule& inherit = read.GetInheritVelocityModule();
    EXPECT_TRUE(inherit.enabled);
    EXPECT_EQ(inherit.m_Mode, InheritVelocityModule::kInitial);
    EXPECT_EQ(inherit.m_Curve.minMaxState, kMinMaxConstant);
    EXPECT_EQ(inherit.m_Curve.scalar, 0.5f);
    // The current form neither writes nor reads it.
    ParticleSystem& current = NewSystem("Current");
    current.GetInitialModule().legacyInheritVelocity = 0.25f;
    dynamic_array<uint8_t> bytes = WriteStreamedForm(current);
    ParticleSystem& again = NewSystem("Again");
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader(0, again.GetMemoryLabel());
    reader.SetupRead(cache, 0, bytes.size());
    TransferObject(again, reader);
    reader.EndReading();
    ASSERT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(again.GetInitialModule().legacyInheritVelocity, 0.0f);
    EXPECT_FALSE(again.GetInheritVelocityModule().enabled) << "only version 1's share turns the module on";
    // A later current-form read into the converted system keeps the module as stored.
    read.GetInheritVelocityModule().enabled = false;
    dynamic_array<uint8_t> off = WriteStreamedForm(read);
    MemoryCacheReader offCache(off);
    StreamedDataReader offReader(0, read.GetMemoryLabel());
    offReader.SetupRead(offCache, 0, off.size());
    TransferObject(read, offReader);
    offReader.EndReading();
    EXPECT_FALSE(read.GetInheritVelocityModule().enabled);
}
