// The particle buffer: adding under the particle limit, killing by moving the last particle,
// the optional arrays, merging the staging buffer, ageing and moving in one step, and the
// reference count that keeps a buffer alive past its system.
#include <gtest/gtest.h>
#include <cstdint>
#include "Runtime/Particles/ParticleBuffer.h"
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    // count particles whose seed is their index, at rest, of lifetime 1 s.
    void Fill(ParticleBuffer& buffer, size_t count)
    {
        ASSERT_TRUE(buffer.Resize(count));
        for (size_t i = 0; i < count; ++i)
        {
            buffer.position[i] = Vector3f(float(i), 0.0f, 0.0f);
            buffer.velocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            buffer.rotation[i] = 0.0f;
            buffer.size[i] = 1.0f;
            buffer.color[i] = ColorRGBA32(255, 255, 255, 255);
            buffer.randomSeed[i] = uint32_t(i);
            buffer.agePercent[i] = 0.0f;
            buffer.invStartLifetime[i] = 1.0f;
        }
    }

    class ParticleBufferTest : public ParticleSystemTest
    {
    };
}

TEST_F(ParticleBufferTest, AddingStaysUnderTheParticleLimit)
{
    ParticleSystem& system = NewSystem("Adder");
    struct Case { int32_t limit; size_t live; size_t add; size_t first; size_t count; } cases[] = {
        {1000, 995, 10, 995, 1000},   // five fit
        {1000, 1000, 10, 1000, 1000}, // full: none
        {1000, 0, 64, 0, 64},
        {100, 150, 10, 100, 100},     // a lowered limit cuts at the next emission and adds nothing
        {0, 3, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        ParticleBuffer buffer;
        Fill(buffer, c.live);
        system.GetInitialModule().maxNumParticles = c.limit;
        EXPECT_EQ(system.AddParticles(buffer, c.add), c.first) << c.limit << " " << c.live;
        EXPECT_EQ(buffer.GetParticleCount(), c.count) << c.limit << " " << c.live;
        EXPECT_GE(buffer.position.capacity(), (c.count + 63) / 64 * 64) << c.limit << " " << c.live;
        EXPECT_EQ(buffer.randomSeed.size(), c.count);
    }
}

TEST(ParticleBuffer, KillingMovesTheLastParticleIntoTheGap)
{
    ParticleBuffer buffer;
    Fill(buffer, 4);
    buffer.KillParticle(3);  // the last one: only shorter
    ASSERT_EQ(buffer.GetParticleCount(), 3u);
    EXPECT_EQ(buffer.randomSeed[2], 2u);
    buffer.KillParticle(0);
    ASSERT_EQ(buffer.GetParticleCount(), 2u);
    EXPECT_EQ(buffer.randomSeed[0], 2u);
    EXPECT_EQ(buffer.position[0].x, 2.0f);
    EXPECT_EQ(buffer.randomSeed[1], 1u);
    buffer.SwapParticles(0, 1);
    EXPECT_EQ(buffer.randomSeed[0], 1u);
    EXPECT_EQ(buffer.position[1].x, 2.0f);
}

TEST(ParticleBuffer, OptionalArraysAppearZeroedAndStay)
{
    ParticleBuffer buffer;
    Fill(buffer, 5);
    buffer.EnableRotation();
    EXPECT_EQ(buffer.angularVelocity.size(), 5u);
    EXPECT_TRUE(buffer.angularVelocityX.empty());
    buffer.angularVelocity[2] = 3.0f;
    // 3D rotation after rotation: three zeroed angular velocities and two zeroed rotations.
    buffer.Enable3DRotation();
    for (const dynamic_array<float>* array : {&buffer.angularVelocityX, &buffer.angularVelocityY, &buffer.angularVelocity, &buffer.rotationX, &buffer.rotationY})
    {
        ASSERT_EQ(array->size(), 5u);
        for (float v : *array)
            EXPECT_EQ(v, 0.0f);
    }
    buffer.EnableAxisOfRotation();
    buffer.EnableBirthVelocity();
    EXPECT_EQ(buffer.axisOfRotation[4].y, 1.0f);
    EXPECT_EQ(buffer.birthVelocity[4].y, 0.0f);
    buffer.SetBirthAccumulatorCount(5);  // at most two
    EXPECT_EQ(buffer.GetBirthAccumulatorCount(), 2);
    EXPECT_EQ(buffer.birthAccumulators[1].size(), 5u);
    buffer.SetBirthAccumulatorCount(1);
    EXPECT_EQ(buffer.GetBirthAccumulatorCount(), 1);
    // Every array in use follows the count.
    ASSERT_TRUE(buffer.Resize(9));
    for (size_t n : {buffer.angularVelocityY.size(), buffer.axisOfRotation.size(), buffer.birthVelocity.size(), buffer.birthAccumulators[0].size()})
        EXPECT_EQ(n, 9u);
    EXPECT_EQ(buffer.birthAccumulators[1].size(), 5u);  // no longer in use

    // Switching collision events off drops what was gathered.
    buffer.SetCollectCollisionEvents(true);
    buffer.collisionEvents.Add(ParticleCollisionEvent{{}, {}, {}, 5, 6});
    buffer.collisionEvents.SwapAndClear();
    EXPECT_EQ(buffer.collisionEvents.GetFilled().size(), 1u);
    buffer.SetCollectCollisionEvents(false);
    EXPECT_TRUE(buffer.collisionEvents.GetFilled().empty());
}

TEST_F(ParticleBufferTest, MergingCopiesTheAxesOnlyIntoAMeshDrawingBuffer)
{
    for (bool meshes : {false, true})
    {
        ParticleSystem& system = NewSystem("Merger");
        ParticleBuffer& main = system.GetParticles();
        ParticleBuffer& staging = system.GetStagingParticles();
        Fill(main, 2);
        if (meshes)
            main.EnableAxisOfRotation();
        Fill(staging, 3);
        staging.EnableAxisOfRotation();
        for (Vector3f& axis : staging.axisOfRotation)
            axis = Vector3f(1.0f, 0.0f, 0.0f);
        system.MergeStagingParticles();
        ASSERT_EQ(main.GetParticleCount(), 5u) << meshes;
        EXPECT_EQ(staging.GetParticleCount(), 0u);
        EXPECT_EQ(main.randomSeed[4], 2u);
        EXPECT_EQ(main.UsesAxisOfRotation(), meshes);
        if (meshes)
            EXPECT_EQ(main.axisOfRotation[3].x, 1.0f);
        else
            EXPECT_TRUE(main.axisOfRotation.empty());
    }
}

TEST(ParticleBuffer, AgeingKillsAboveOneHundredPercentAndMovesTheRest)
{
    ParticleBuffer buffer;
    Fill(buffer, 4);
    buffer.agePercent[0] = 90.0f;  // reaches exactly 100: survives
    buffer.agePercent[1] = 90.5f;  // passes it: dies
    buffer.velocity[2] = Vector3f(2.0f, 0.0f, 0.0f);
    buffer.animatedVelocity[2] = Vector3f(0.0f, 1.0f, 0.0f);
    buffer.EnableRotation();
    buffer.angularVelocity[3] = 10.0f;
    buffer.Integrate(0, 0.1f);
    ASSERT_EQ(buffer.GetParticleCount(), 3u);
    EXPECT_EQ(buffer.randomSeed[0], 0u);
    EXPECT_FLOAT_EQ(buffer.agePercent[0], 100.0f);
    EXPECT_EQ(buffer.randomSeed[1], 3u);  // the last took the dead one's slot
    EXPECT_FLOAT_EQ(buffer.rotation[1], 1.0f);
    EXPECT_FLOAT_EQ(buffer.position[2].x, 2.2f);
    EXPECT_FLOAT_EQ(buffer.position[2].y, 0.1f);
    // From a first index on only.
    buffer.Integrate(2, 1.0f);
    EXPECT_FLOAT_EQ(buffer.agePercent[0], 100.0f);
}

TEST_F(ParticleBufferTest, TheLastReferenceFreesTheBufferAndTheSystemItsModules)
{
    ParticleSystem& system = NewSystem("Shared");
    ParticleBuffer& buffer = system.GetParticles();
    Fill(buffer, 3);
    EXPECT_EQ(buffer.GetRefCount(), 1);
    buffer.Retain();  // a drawing job's reference
    GameObject& gameObject = system.GetGameObject();
    Forget(gameObject);
    DestroyObjectHighLevel(&gameObject);
    // The system and its modules are gone (its deactivation emptied the buffer); the buffer lives
    // on for its holder.
    EXPECT_EQ(buffer.GetRefCount(), 1);
    Fill(buffer, 2);
    EXPECT_EQ(buffer.randomSeed[1], 1u);
    buffer.Release();
}
