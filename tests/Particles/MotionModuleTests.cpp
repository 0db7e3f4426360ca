// The modules that move particles after their start: velocity over lifetime (its four ways of
// evaluating, its space and that it never accumulates, its closed form and reach), force over
// lifetime (steps, closed form, spaces, fixed and per-frame random blends, its reach) and the limit
// velocity (magnitude and separate axes, dampen made independent of the step, world axes, the
// stored form's checks), each through the system's step where the order matters.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    MinMaxCurve Constant(float value)
    {
        MinMaxCurve curve;
        curve.scalar = value;
        curve.BuildFastCurves();
        return curve;
    }

    MinMaxCurve TwoConstants(float low, float high)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxRandomBetweenTwoConstants;
        curve.scalar = 1.0f;
        for (AnimationCurve* c : {&curve.minCurve, &curve.maxCurve})
        {
            c->GetKeys().clear();
            const float v = c == &curve.minCurve ? low : high;
            c->GetKeys().push_back(Keyframe(0.0f, v));
            c->GetKeys().push_back(Keyframe(1.0f, v));
            c->InvalidateCache();
        }
        curve.BuildFastCurves();
        return curve;
    }

    // A curve rising from low to high over the particle's life, or a random pick between two such.
    MinMaxCurve Ramp(float low, float high, bool twoCurves)
    {
        MinMaxCurve curve;
        curve.minMaxState = twoCurves ? kMinMaxRandomBetweenTwoCurves : kMinMaxCurve;
        curve.scalar = 1.0f;
        curve.maxCurve.GetKeys().clear();
        for (Keyframe key : {Keyframe(0.0f, low), Keyframe(1.0f, high)})
        {
            key.inSlope = key.outSlope = high - low;
            curve.maxCurve.GetKeys().push_back(key);
        }
        curve.maxCurve.InvalidateCache();
        curve.minCurve.GetKeys().clear();
        curve.minCurve.GetKeys().push_back(Keyframe(0.0f, 0.0f));
        curve.minCurve.GetKeys().push_back(Keyframe(1.0f, 0.0f));
        curve.minCurve.InvalidateCache();
        curve.BuildFastCurves();
        return curve;
    }

    class MotionModuleTest : public ParticleSystemTest
    {
    protected:
        // A system emitting nothing by itself, without a shape, simulating in local or world space.
        ParticleSystem& MovingSystem(const char* name, bool world)
        {
            ParticleSystem& system = NewSystem(name);
            system.GetSettings().moveWithTransform = !world;
            system.GetEmissionModule().enabled = false;
            system.GetShapeModule().enabled = false;
            system.Play(true);
            return system;
        }

        // A particle of the given life at the origin with a velocity and an age in percent.
        static size_t AddParticle(ParticleSystem& system, const Vector3f& velocity, float lifetime = 100.0f, float agePercent = 0.0f,
                                  uint32_t seed = 1)
        {
            ParticleBuffer& particles = system.GetParticles();
            const size_t i = system.AddParticles(particles, 1);
            particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.velocity[i] = velocity;
            particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.rotation[i] = 0.0f;
            particles.agePercent[i] = agePercent;
            particles.invStartLifetime[i] = 1.0f / lifetime;
            particles.size[i] = 1.0f;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = seed;
            return i;
        }
    };

    void ExpectVector(const Vector3f& got, const Vector3f& expected, float tolerance, const char* what)
    {
        EXPECT_NEAR(got.x, expected.x, tolerance) << what;
        EXPECT_NEAR(got.y, expected.y, tolerance) << what;
        EXPECT_NEAR(got.z, expected.z, tolerance) << what;
    }
}

TEST_F(MotionModuleTest, VelocityOverLifetimeIsAVelocityOfTheStepOnly)
{
    // Constant (0, 1, 0) in the emitter's axes, the emitter turned 90° about z, world simulation:
    // (−1, 0, 0) every frame, never growing; the particle moves by it.
    ParticleSystem& system = MovingSystem("Turned", true);
    system.GetGameObject().GetTransform().SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.5f * kPI), kOrderZXY));
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.x = Constant(0.0f);
    velocity.y = Constant(1.0f);
    velocity.z = Constant(0.0f);
    AddParticle(system, Vector3f(0.0f, 0.0f, 0.0f));
    for (int frame = 1; frame <= 3; ++frame)
    {
        Frame(system, 0.02f);
        ExpectVector(system.GetParticles().animatedVelocity[0], Vector3f(-1.0f, 0.0f, 0.0f), 1e-6f, "animated velocity");
        EXPECT_NEAR(system.GetParticles().position[0].x, -0.02f * float(frame), 1e-6f);
    }
    EXPECT_EQ(system.GetParticles().velocity[0], Vector3f(0.0f, 0.0f, 0.0f)) << "the real velocity is left alone";

    // The ways: two constants on x beside constants takes the maximum; three two-constant axes
    // draw a factor each; curves of one mode blend nothing.
    struct Case { const char* what; MinMaxCurve x, y, z; bool xEqualsOne; bool xDiffersFromY; } cases[] = {
        {"two constants on x only", TwoConstants(-1.0f, 1.0f), Constant(0.0f), Constant(0.0f), true, false},
        {"two constants on every axis", TwoConstants(-1.0f, 1.0f), TwoConstants(-1.0f, 1.0f), TwoConstants(-1.0f, 1.0f), false, true},
    };
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 5; ++seed)
        {
            ParticleSystem& s = MovingSystem(c.what, false);
            VelocityModule& v = s.GetVelocityModule();
            v.enabled = true;
            v.x = c.x, v.y = c.y, v.z = c.z;
            AddParticle(s, Vector3f(0.0f, 0.0f, 0.0f), 100.0f, 0.0f, seed);
            v.Update(s.GetSettings(), s.GetState(), s.GetParticles(), 0, 1);
            const Vector3f got = s.GetParticles().animatedVelocity[0];
            if (c.xEqualsOne)
            {
                EXPECT_EQ(got.x, 1.0f) << c.what;
            }
            if (c.xDiffersFromY)
            {
                EXPECT_NE(got.x, got.y) << c.what << " seed " << seed;
                EXPECT_GE(got.x, -1.0f);
                EXPECT_LE(got.x, 1.0f);
            }
        }
}

TEST_F(MotionModuleTest, VelocityOverLifetimeInClosedFormAndItsReach)
{
    // A ramp from 0 to 2 over a life of 4 s, at half its life: the integral 0.25 of the normalized
    // curve times the life gives 1 unit along x, and the value there, 1, joins the animated velocity.
    ParticleSystem& system = MovingSystem("Closed form", false);
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.x = Ramp(0.0f, 2.0f, false);
    velocity.y = Constant(0.0f);
    velocity.z = Constant(0.0f);
    EXPECT_TRUE(velocity.CanIntegrate());
    EXPECT_TRUE(system.CanBeProcedural());
    AddParticle(system, Vector3f(0.0f, 0.0f, 0.0f), 4.0f, 50.0f);
    velocity.UpdateProcedural(system.GetSettings(), system.GetState(), system.GetParticles());
    ExpectVector(system.GetParticles().position[0], Vector3f(1.0f, 0.0f, 0.0f), 1e-5f, "displacement");
    ExpectVector(system.GetParticles().animatedVelocity[0], Vector3f(1.0f, 0.0f, 0.0f), 1e-5f, "velocity");
    // Its reach over the longest life: the whole integral, 1 × 4 s.
    Vector3f low, high;
    velocity.GetBounds(low, high, Matrix4x4f(), 4.0f);
    ExpectVector(low, Vector3f(0.0f, 0.0f, 0.0f), 1e-5f, "reach low");
    ExpectVector(high, Vector3f(4.0f, 0.0f, 0.0f), 1e-5f, "reach high");
}

TEST_F(MotionModuleTest, ForceOverLifetimeStepsAndClosedForm)
{
    // (0, −9.81, 0) in local space for 0.5 s of 0.1 s steps adds (0, −4.905, 0).
    ParticleSystem& system = MovingSystem("Falling", false);
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    force.x = Constant(0.0f);
    force.y = Constant(-9.81f);
    force.z = Constant(0.0f);
    AddParticle(system, Vector3f(0.0f, 0.0f, 0.0f));
    for (int step = 0; step < 5; ++step)
        force.Update(system.GetSettings(), system.GetState(), system.GetParticles(), 0, 1, 0.1f);
    ExpectVector(system.GetParticles().velocity[0], Vector3f(0.0f, -4.905f, 0.0f), 1e-5f, "stepped");

    // Closed form: life 2 s, age 1 s, force (1, 0, 0): velocity (1, 0, 0), displacement (0.5, 0, 0).
    ParticleSystem& closed = MovingSystem("Closed", false);
    ForceModule& pushed = closed.GetForceModule();
    pushed.enabled = true;
    pushed.x = Constant(1.0f);
    pushed.y = Constant(0.0f);
    pushed.z = Constant(0.0f);
    EXPECT_TRUE(closed.CanBeProcedural());
    AddParticle(closed, Vector3f(0.0f, 0.0f, 0.0f), 2.0f, 50.0f);
    pushed.ApplyAnalytic(closed.GetSettings(), closed.GetState(), closed.GetParticles());
    ExpectVector(closed.GetParticles().velocity[0], Vector3f(1.0f, 0.0f, 0.0f), 1e-5f, "closed-form velocity");
    ExpectVector(closed.GetParticles().position[0], Vector3f(0.5f, 0.0f, 0.0f), 1e-5f, "closed-form displacement");
    pushed.randomizePerFrame = true;
    EXPECT_FALSE(closed.CanBeProcedural()) << "per-frame random forces have no closed form";

    // Reach: constant 2 on every axis for 3 s gives (0, 0, 0) .. (9, 9, 9).
    ForceModule reach;
    reach.x = reach.y = reach.z = Constant(2.0f);
    Vector3f low, high;
    reach.GetBounds(low, high, Matrix4x4f(), 3.0f);
    ExpectVector(low, Vector3f(0.0f, 0.0f, 0.0f), 1e-4f, "reach low");
    ExpectVector(high, Vector3f(9.0f, 9.0f, 9.0f), 1e-4f, "reach high");
}

TEST_F(MotionModuleTest, ForceSpacesAndRandomBlends)
{
    // The emitter turned 90° about z: a force along the emitter's x in a world-simulating system
    // pushes along world y; one given in world axes is applied as it is.
    struct Case { const char* what; bool world; bool inWorldSpace; Vector3f expected; } cases[] = {
        {"emitter axes, world simulation", true, false, {0.0f, 1.0f, 0.0f}},
        {"world axes, world simulation", true, true, {1.0f, 0.0f, 0.0f}},
        {"world axes, local simulation", false, true, {0.0f, -1.0f, 0.0f}},
        {"emitter axes, local simulation", false, false, {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = MovingSystem(c.what, c.world);
        system.GetGameObject().GetTransform().SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.5f * kPI), kOrderZXY));
        system.UpdateTransformCache();
        ForceModule& force = system.GetForceModule();
        force.enabled = true;
        force.inWorldSpace = c.inWorldSpace;
        force.x = Constant(1.0f);
        force.y = force.z = Constant(0.0f);
        AddParticle(system, Vector3f(0.0f, 0.0f, 0.0f));
        force.Update(system.GetSettings(), system.GetState(), system.GetParticles(), 0, 1, 1.0f);
        ExpectVector(system.GetParticles().velocity[0], c.expected, 1e-5f, c.what);
    }

    // Fixed factors: the same blend on every step; per frame: a new blend every step.
    for (bool perFrame : {false, true})
    {
        ParticleSystem& system = MovingSystem(perFrame ? "Per frame" : "Fixed", false);
        ForceModule& force = system.GetForceModule();
        force.enabled = true;
        force.randomizePerFrame = perFrame;
        force.x = force.y = force.z = Ramp(1.0f, 1.0f, true);
        AddParticle(system, Vector3f(0.0f, 0.0f, 0.0f), 100.0f, 10.0f, 7);
        std::vector<float> gains;
        for (int step = 0; step < 4; ++step)
        {
            const float before = system.GetParticles().velocity[0].x;
            force.Update(system.GetSettings(), system.GetState(), system.GetParticles(), 0, 1, 1.0f);
            gains.push_back(system.GetParticles().velocity[0].x - before);
        }
        for (int step = 1; step < 4; ++step)
        {
            if (perFrame)
            {
                EXPECT_NE(gains[step], gains[0]) << "step " << step;
            }
            else
            {
                EXPECT_NEAR(gains[step], gains[0], 1e-6f) << "step " << step;
            }
            EXPECT_GE(gains[step], 0.0f);
            EXPECT_LE(gains[step], 1.0f);
        }
    }
}

TEST_F(MotionModuleTest, LimitVelocityPullsFastParticlesTowardTheLimit)
{
    struct Case
    {
        const char* what;
        bool separate;
        float dampen, dt;
        Vector3f total, animated, expectedTotal;
    } cases[] = {
        {"hard limit 2 on (3, 4, 0)", false, 1.0f, 0.02f, {3, 4, 0}, {0, 0, 0}, {1.2f, 1.6f, 0}},
        {"dampen 0.5 at 1/30 s: 5 to 3.5", false, 0.5f, 1.0f / 30.0f, {5, 0, 0}, {0, 0, 0}, {3.5f, 0, 0}},
        {"dampen 0.5 at 1/15 s: 5 to 2.75", false, 0.5f, 1.0f / 15.0f, {0, 5, 0}, {0, 0, 0}, {0, 2.75f, 0}},
        {"a step of 0 changes nothing", false, 1.0f, 0.0f, {0, 0, 5}, {0, 0, 0}, {0, 0, 5}},
        {"the animated velocity counts and stays", false, 1.0f, 0.02f, {3, 4, 0}, {0, 4, 0}, {1.2f, 1.6f, 0}},
        {"at rest the total stays zero", false, 1.0f, 0.02f, {0, 0, 0}, {0, 1e-6f, 0}, {0, 0, 0}},
        {"separate axes (1, 1, 1) on (−3, 0.5, 2)", true, 1.0f, 0.02f, {-3, 0.5f, 2}, {0, 0, 0}, {-1, 0.5f, 1}},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = MovingSystem(c.what, false);
        ClampVelocityModule& limit = system.GetClampVelocityModule();
        limit.enabled = true;
        limit.separateAxis = c.separate;
        limit.dampen = c.dampen;
        limit.magnitude = Constant(2.0f);
        limit.x = limit.y = limit.z = Constant(1.0f);
        const size_t i = AddParticle(system, c.total - c.animated);
        system.GetParticles().animatedVelocity[i] = c.animated;
        limit.Update(system.GetSettings(), system.GetState(), system.GetParticles(), 0, 1, c.dt);
        ExpectVector(system.GetParticles().velocity[i] + system.GetParticles().animatedVelocity[i], c.expectedTotal, 1e-5f, c.what);
        ExpectVector(system.GetParticles().animatedVelocity[i], c.animated, 0.0f, c.what);
    }

    // World axes in a local system under a turned emitter: the world-x limit binds the emitter's y.
    ParticleSystem& turned = MovingSystem("World axes", false);
    turned.GetGameObject().GetTransform().SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.5f * kPI), kOrderZXY));
    turned.UpdateTransformCache();
    ClampVelocityModule& limit = turned.GetClampVelocityModule();
    limit.enabled = true;
    limit.separateAxis = true;
    limit.inWorldSpace = true;
    limit.x = Constant(1.0f);
    limit.y = limit.z = Constant(100.0f);
    AddParticle(turned, Vector3f(0.0f, 3.0f, 0.0f));
    turned.GetParticles().animatedVelocity[0] = Vector3f(0.5f, 0.0f, 0.0f);
    limit.Update(turned.GetSettings(), turned.GetState(), turned.GetParticles(), 0, 1, 0.02f);
    // Emitter (0.5, 3, 0) is world (−3, 0.5, 0): limited to (−1, 0.5, 0), back in emitter axes (0.5, 1, 0).
    ExpectVector(turned.GetParticles().velocity[0] + turned.GetParticles().animatedVelocity[0], Vector3f(0.5f, 1.0f, 0.0f), 1e-5f, "world axes");

    // Two curves: the limit lies between them and stays the particle's for its whole life.
    ParticleSystem& random = MovingSystem("Random limit", false);
    ClampVelocityModule& between = random.GetClampVelocityModule();
    between.enabled = true;
    between.magnitude = Ramp(2.0f, 2.0f, true);
    float first = -1.0f;
    for (int step = 0; step < 3; ++step)
    {
        random.GetParticles().Resize(0);
        AddParticle(random, Vector3f(10.0f, 0.0f, 0.0f), 100.0f, 20.0f * float(step), 31);
        between.Update(random.GetSettings(), random.GetState(), random.GetParticles(), 0, 1, 0.02f);
        const float speed = Magnitude(random.GetParticles().velocity[0]);
        EXPECT_GT(speed, 0.0f);
        EXPECT_LT(speed, 2.0f);
        if (step == 0)
        {
            first = speed;
        }
        else
        {
            EXPECT_EQ(speed, first) << "step " << step;
        }
    }
    EXPECT_FALSE(random.CanBeProcedural()) << "a limit has no closed form";
}

TEST_F(MotionModuleTest, TheLimitActsBeforeTheFirstMoveAndStoredValuesAreChecked)
{
    // Fired at speed 2 under a hard limit of 1: the first move is already at speed 1.
    ParticleSystem& system = MovingSystem("Limited", false);
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.enabled = true;
    limit.magnitude = Constant(1.0f);
    AddParticle(system, Vector3f(2.0f, 0.0f, 0.0f));
    Frame(system, 0.02f);
    EXPECT_NEAR(system.GetParticles().position[0].x, 0.02f, 1e-6f);

    // The checks after a read: dampen in 0 .. 1, limits at least 0.
    limit.dampen = 3.0f;
    limit.x.scalar = -2.0f;
    limit.magnitude.scalar = -1.0f;
    limit.CheckConsistency();
    EXPECT_EQ(limit.dampen, 1.0f);
    EXPECT_EQ(limit.x.scalar, 0.0f);
    EXPECT_EQ(limit.magnitude.scalar, 0.0f);
    limit.dampen = -1.0f;
    limit.CheckConsistency();
    EXPECT_EQ(limit.dampen, 0.0f);
}
