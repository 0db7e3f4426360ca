// The particle system's state rules: what Play, Stop, Clear, Simulate and SetTime do to its play
// state and to the playing list, deactivation, destruction while playing, the re-parenting rule
// for playOnAwake, the texture tiles and the stored settings a reset restores.
#include <gtest/gtest.h>
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    class ParticleSystemStateTest : public ParticleSystemTest
    {
    protected:
        // A system that is not playing and off the list, as after a Simulate without restart.
        ParticleSystem& PausedSystem(const char* name, GameObject* parent = nullptr)
        {
            ParticleSystem& system = NewSystem(name, parent);
            system.Simulate(false, 0.0f);
            return system;
        }
    };
}

TEST_F(ParticleSystemStateTest, TheStateRules)
{
    // A new system wakes playing (playOnAwake) on the playing list.
    ParticleSystem& awake = NewSystem("Awake");
    EXPECT_TRUE(awake.GetState().playing);
    EXPECT_TRUE(IsOnPlayingList(awake));

    // Play on an inactive object does nothing and joins no list.
    ParticleSystem& hidden = NewSystem("Hidden");
    hidden.GetGameObject().SetActive(false);
    EXPECT_FALSE(IsOnPlayingList(hidden));
    EXPECT_FALSE(hidden.GetState().playing);
    const size_t before = PlayingCount();
    hidden.Play(true);
    EXPECT_FALSE(hidden.GetState().playing);
    EXPECT_FALSE(IsOnPlayingList(hidden));
    EXPECT_EQ(PlayingCount(), before);

    // Play twice before any Simulate restarts each time: the time back to 0, the start delay
    // evaluated again from the seed.
    ParticleSystem& twice = NewSystem("Twice");
    ParticleSystemSettings& settings = twice.GetSettings();
    settings.randomSeed = 77;
    settings.startDelay.minMaxState = kMinMaxRandomBetweenTwoConstants;
    settings.startDelay.scalar = 1.0f;
    settings.startDelay.minCurve.GetKeys()[0].value = 2.0f;
    settings.startDelay.maxCurve.GetKeys()[0].value = 4.0f;
    const float delay = settings.startDelay.Evaluate(0.0f, ParticleSystem::RandomValueFromSeed(77));
    for (int play = 0; play < 2; ++play)
    {
        twice.SetTime(3.0f);
        twice.GetState().startDelayRemaining = -1.0f;
        twice.GetState().loopCount = 4;
        twice.Play(true);
        EXPECT_EQ(twice.GetState().time, 0.0f) << play;
        EXPECT_EQ(twice.GetState().startDelayRemaining, delay) << play;
        EXPECT_EQ(twice.GetState().loopCount, 0u) << play;
        EXPECT_TRUE(twice.GetState().restartOnPlay) << play;
        EXPECT_TRUE(IsOnPlayingList(twice)) << play;
    }
    EXPECT_GT(delay, 2.0f);
    EXPECT_LT(delay, 4.0f);

    // Simulate without restart pauses: not playing, off the list, until Play, which then
    // continues from the simulated time.
    twice.Simulate(false, 0.0f);
    EXPECT_FALSE(twice.GetState().playing);
    EXPECT_FALSE(twice.GetState().restartOnPlay);
    EXPECT_FALSE(IsOnPlayingList(twice));
    twice.SetTime(2.5f);
    twice.Play(true);
    EXPECT_TRUE(twice.GetState().playing);
    EXPECT_EQ(twice.GetState().time, 2.5f);
    EXPECT_TRUE(IsOnPlayingList(twice));

    // Simulate with restart starts the cycle over, consumes the start delay, and pauses too.
    twice.SetTime(1.0f);
    twice.Simulate(true, 1.0f);
    EXPECT_EQ(twice.GetState().time, 0.0f);
    EXPECT_FLOAT_EQ(twice.GetState().startDelayRemaining, delay - 1.0f);
    EXPECT_FALSE(twice.GetState().playing);
    EXPECT_FALSE(IsOnPlayingList(twice));
    EXPECT_FALSE(twice.GetState().stopEmitting);

    // SetTime beyond the cycle's length is kept as it is.
    twice.SetTime(settings.lengthInSec * 3.0f + 0.5f);
    EXPECT_EQ(twice.GetState().time, 15.5f);

    // Stop empties the buffers and makes the next Play restart; Clear of a stopping system that
    // need not keep playing takes it off the list.
    ParticleSystem& stopped = NewSystem("Stopped");
    ASSERT_TRUE(stopped.GetParticles().Resize(3));
    ASSERT_TRUE(stopped.GetStagingParticles().Resize(2));
    stopped.GetState().cullTime = 4.0;
    stopped.Stop();
    EXPECT_EQ(stopped.GetParticleCount(), 0u);
    EXPECT_EQ(stopped.GetStagingParticles().GetParticleCount(), 0u);
    EXPECT_EQ(stopped.GetState().cullTime, 0.0);
    EXPECT_TRUE(stopped.GetState().stopEmitting);
    EXPECT_TRUE(stopped.GetState().restartOnPlay);
    stopped.Clear(false, false);
    EXPECT_FALSE(stopped.GetState().playing);
    EXPECT_FALSE(IsOnPlayingList(stopped));
    stopped.Play(true);
    EXPECT_FALSE(stopped.GetState().stopEmitting);
    EXPECT_TRUE(IsOnPlayingList(stopped));

    // A sub-emitter only starts when it is not playing, and keeps its cycle.
    ParticleSystem& sub = PausedSystem("Sub");
    sub.GetState().isSubEmitter = true;
    sub.SetTime(1.5f);
    sub.Play(true);
    EXPECT_TRUE(sub.GetState().playing);
    EXPECT_TRUE(IsOnPlayingList(sub));
    EXPECT_EQ(sub.GetState().time, 1.5f);
}

TEST_F(ParticleSystemStateTest, LeavingTheHierarchyOrBeingDestroyedLeavesThePlayingList)
{
    ParticleSystem& first = NewSystem("First");
    ParticleSystem& second = NewSystem("Second");
    ParticleSystem& third = NewSystem("Third");
    ASSERT_TRUE(IsOnPlayingList(first) && IsOnPlayingList(second) && IsOnPlayingList(third));
    const size_t before = PlayingCount();

    // Deactivation stops and clears.
    ASSERT_TRUE(second.GetParticles().Resize(4));
    second.GetGameObject().SetActive(false);
    EXPECT_FALSE(IsOnPlayingList(second));
    EXPECT_EQ(second.GetParticleCount(), 0u);
    EXPECT_TRUE(second.GetState().restartOnPlay);
    EXPECT_TRUE(second.GetState().stopEmitting);
    EXPECT_EQ(PlayingCount(), before - 1);

    // Destroying a playing system takes it off the list; the system moved into its slot keeps
    // a true index.
    GameObject& gameObject = first.GetGameObject();
    Forget(gameObject);
    DestroyObjectHighLevel(&gameObject);
    EXPECT_EQ(PlayingCount(), before - 2);
    EXPECT_TRUE(IsOnPlayingList(third));
    const ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    for (size_t i = 0; i < manager->GetPlayingCount(); ++i)
        EXPECT_EQ(manager->GetPlayingSystem(i)->GetPlayingIndex(), int32_t(i));
}

TEST_F(ParticleSystemStateTest, ReparentingGivesTheChainItsTopmostSystemsPlayOnAwake)
{
    ParticleSystem& top = NewSystem("Top");
    GameObject& holder = NewHolder("Holder");
    ParticleSystem& middle = NewSystem("Middle", &holder);
    ParticleSystem& bottom = NewSystem("Bottom", &middle.GetGameObject());
    GameObject& gap = NewHolder("Gap", &bottom.GetGameObject());
    ParticleSystem& below = NewSystem("Below Gap", &gap);
    top.GetSettings().playOnAwake = false;
    for (ParticleSystem* system : {&middle, &bottom, &below})
        system->GetSettings().playOnAwake = true;

    // Under the top system the chain takes its value, down to the child that has no system.
    middle.GetGameObject().GetTransform().SetParent(top.GetGameObject().GetTransformPtr());
    EXPECT_FALSE(top.GetSettings().playOnAwake);
    EXPECT_FALSE(middle.GetSettings().playOnAwake);
    EXPECT_FALSE(bottom.GetSettings().playOnAwake);
    EXPECT_TRUE(below.GetSettings().playOnAwake);

    // Detached, a system gives its own value to the systems below it.
    middle.GetSettings().playOnAwake = true;
    middle.GetGameObject().GetTransform().SetParent(nullptr);
    EXPECT_TRUE(middle.GetSettings().playOnAwake);
    EXPECT_TRUE(bottom.GetSettings().playOnAwake);
    EXPECT_FALSE(top.GetSettings().playOnAwake);
    // Forget the now-root middle with the fixture's other roots.
    DestroyObjectHighLevel(&middle.GetGameObject());
}

TEST_F(ParticleSystemStateTest, TextureTilesAndReset)
{
    ParticleSystem& system = NewSystem("Tiles");
    UVModule& uv = system.GetUVModule();
    uv.tilesX = 3;
    uv.tilesY = 2;
    EXPECT_EQ(system.GetTextureTiles(), (std::pair<int32_t, int32_t>(1, 1)));
    uv.enabled = true;
    EXPECT_EQ(system.GetTextureTiles(), (std::pair<int32_t, int32_t>(3, 2)));

    system.GetSettings().lengthInSec = 9.0f;
    system.GetInitialModule().maxNumParticles = 3;
    system.GetShapeModule().enabled = false;
    system.GetCollisionModule().enabled = true;
    system.Reset();
    EXPECT_EQ(system.GetSettings().lengthInSec, 5.0f);
    EXPECT_EQ(system.GetInitialModule().maxNumParticles, 1000);
    EXPECT_EQ(system.GetTextureTiles(), (std::pair<int32_t, int32_t>(1, 1)));
    // Only the initial, shape and emission modules start enabled.
    EXPECT_TRUE(system.GetInitialModule().enabled);
    EXPECT_TRUE(system.GetShapeModule().enabled);
    EXPECT_TRUE(system.GetEmissionModule().enabled);
    EXPECT_FALSE(system.GetCollisionModule().enabled);
    EXPECT_FALSE(uv.enabled);
}
