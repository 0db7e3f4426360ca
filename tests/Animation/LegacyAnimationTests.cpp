// The legacy Animation component: play by name and its modes, queued clones behind clamped and
// looping states, culling by renderers with its catch-up, the states it builds from its clips (and
// the messages for clips it cannot use, names it does not have and states of another component),
// its update lists, the stored form with its older culling values, and the network provider.
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Animation/LegacyAnimationTestSupport.h"

namespace
{
    bool Contains(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    bool Contains(const std::vector<LogCapture::Message>& messages, const std::string& text)
    {
        for (const LogCapture::Message& message : messages)
            if (message.message.find(text) != std::string::npos)
                return true;
        return false;
    }
}

TEST_F(LegacyAnimationTest, PlayRequestsQueuesAndCullingDriveTheStates)
{
    struct Row
    {
        const char* what;
        std::function<void(GameObject&)> run;
    };
    typedef AnimationState S;
    const Row rows[] = {
        {"Play('Walk', 0) enables Walk at weight 1, stops Run at 0 and drops layer 0's queue",
         [this](GameObject& go) {
             Animation& a = AddAnimation(go, {&MovingClip("Walk", 1.0f, S::kWrapLoop), &MovingClip("Run", 2.0f, S::kWrapLoop)});
             EXPECT_TRUE(a.Play("Run", Animation::kStopSameLayer));
             EXPECT_TRUE(a.Play("Walk", Animation::kQueueBehindLayer));
             EXPECT_EQ(a.GetQueueLength(), 1u);
             EXPECT_TRUE(a.Play("Walk", Animation::kStopSameLayer));
             EXPECT_TRUE(a.GetState("Walk")->IsEnabled());
             EXPECT_EQ(a.GetState("Walk")->GetWeight(), 1.0f);
             EXPECT_FALSE(a.GetState("Run")->IsEnabled());
             EXPECT_EQ(a.GetState("Run")->GetWeight(), 0.0f);
             EXPECT_EQ(a.GetQueueLength(), 0u);
             // The dropped clone goes at the next update.
             Advance(0.1);
             Update();
             EXPECT_EQ(a.GetStates().size(), 2u);
         }},
        {"Play('Walk', 1) behind a 2 s clamp Run starts its clone once Run stops, which goes the update after it stops",
         [this](GameObject& go) {
             Animation& a = AddAnimation(go, {&MovingClip("Walk", 0.5f, S::kWrapClampStop), &MovingClip("Run", 2.0f, S::kWrapClampStop)});
             a.Play("Run", Animation::kStopSameLayer);
             a.Play("Walk", Animation::kQueueBehindLayer);
             AnimationState* clone = a.GetState("Walk - Queued Clone");
             ASSERT_NE(clone, nullptr);
             EXPECT_EQ(clone->GetParentName(), "Walk");
             for (int i = 0; i < 19; ++i)
             {
                 Advance(0.1);
                 Update();
             }
             EXPECT_FALSE(clone->IsEnabled());
             EXPECT_FALSE(a.IsPlaying("Walk"));
             Advance(0.2);
             Update();
             EXPECT_FALSE(a.GetState("Run")->IsEnabled());
             EXPECT_TRUE(clone->IsEnabled());
             EXPECT_EQ(a.GetQueueLength(), 0u);
             // Only the clone plays Walk: the name still counts as playing.
             EXPECT_FALSE(a.GetState("Walk")->IsEnabled());
             EXPECT_TRUE(a.IsPlaying("Walk"));
             Advance(0.6);
             Update();
             EXPECT_FALSE(clone->IsEnabled());
             EXPECT_EQ(a.GetStates().size(), 3u);
             Advance(0.1);
             Update();
             EXPECT_EQ(a.GetStates().size(), 2u);
             EXPECT_EQ(a.GetState("Walk - Queued Clone"), nullptr);
         }},
        {"behind a looping Run the clone never starts",
         [this](GameObject& go) {
             Animation& a = AddAnimation(go, {&MovingClip("Walk", 0.5f, S::kWrapClampStop), &MovingClip("Run", 1.0f, S::kWrapLoop)});
             a.Play("Run", Animation::kStopSameLayer);
             a.Play("Walk", Animation::kQueueBehindLayer);
             for (int i = 0; i < 100; ++i)
             {
                 Advance(0.1);
                 Update();
             }
             EXPECT_FALSE(a.GetState("Walk - Queued Clone")->IsEnabled());
             EXPECT_EQ(a.GetQueueLength(), 1u);
         }},
        {"culled by invisible renderers it is in no list; one showing updates it at once by the whole time",
         [this](GameObject& go) {
             MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponentByName(go, "MeshRenderer", nullptr));
             Animation& a = AddAnimation(go, {&MovingClip("Walk", 10.0f, S::kWrapClampHold)});
             a.SetCullingType(Animation::kCullingByRenderers);
             a.Play("Walk", Animation::kStopSameLayer);
             EXPECT_EQ(a.GetWatchedRenderers().size(), 1u);
             EXPECT_EQ(a.GetUpdateList(), 0);
             Advance(3.0);
             Update();
             EXPECT_EQ(X(go), 0.0f);
             renderer->RendererBecameVisible();
             EXPECT_EQ(a.GetUpdateList(), 1);
             EXPECT_NEAR(a.GetState("Walk")->GetTime(), 3.0, 1e-4);
             EXPECT_NEAR(X(go), 3.0f, 1e-4f);
             renderer->RendererBecameInvisible();
             EXPECT_EQ(a.GetUpdateList(), 0);
         }},
        {"culled by renderers without one below it never updates",
         [this](GameObject& go) {
             Animation& a = AddAnimation(go, {&MovingClip("Walk", 10.0f, S::kWrapClampHold)});
             a.SetCullingType(Animation::kCullingByRenderers);
             a.Play("Walk", Animation::kStopSameLayer);
             Advance(1.0);
             Update();
             EXPECT_EQ(a.GetUpdateList(), 0);
             EXPECT_EQ(a.GetState("Walk")->GetTime(), 0.0);
         }},
        {"a physics component joins the physics list, a plain one the normal list",
         [this](GameObject& go) {
             Animation& a = AddAnimation(go, {&MovingClip("Walk", 1.0f, S::kWrapLoop)});
             a.BuildStates();
             EXPECT_EQ(a.GetUpdateList(), 1);
             a.SetAnimatePhysics(true);
             a.AddToManager();
             EXPECT_EQ(a.GetUpdateList(), 2);
             a.SetEnabled(false);
             EXPECT_EQ(a.GetUpdateList(), 0);
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.run(NewGameObject("Animated"));
        EXPECT_EQ(Errors(), std::vector<std::string>());
    }
}

TEST_F(LegacyAnimationTest, StatesComeFromLegacyClipsAndBadRequestsAreReported)
{
    typedef AnimationState S;
    GameObject& go = NewGameObject("Walker");
    AnimationClip& modern = MovingClip("Modern", 1.0f, S::kWrapLoop);
    modern.GetStored().m_Legacy = false;
    Animation& a = AddAnimation(go, {&MovingClip("Walk", 1.0f, S::kWrapLoop), &modern, nullptr, &MovingClip("Run", 1.0f, 0)});
    a.SetWrapMode(S::kWrapPingPong);
    EXPECT_EQ(a.GetStateCount(), 2u);
    EXPECT_TRUE(Contains(m_Log.Messages(), "The AnimationClip 'Modern' used by the Animation component 'Walker' must be marked as Legacy."));
    // A clip of wrap mode 0 takes the component's.
    EXPECT_EQ(a.GetState("Walk")->GetWrapMode(), S::kWrapLoop);
    EXPECT_EQ(a.GetState("Run")->GetWrapMode(), S::kWrapPingPong);
    EXPECT_EQ(a.GetStateAtIndex(3), nullptr);

    EXPECT_TRUE(a.Play("Missing", 0));
    EXPECT_EQ(Errors(), std::vector<std::string>{"The animation state Missing could not be played because it couldn't be found!\n"
                                                 "Please attach an animation clip with the name 'Missing' or call this function only for existing "
                                                 "animations."});

    GameObject& other = NewGameObject("Other");
    Animation& b = AddAnimation(other, {&MovingClip("Jump", 1.0f, S::kWrapLoop)});
    a.CrossFadeStates(*b.GetState("Jump"), 0, true, 0.0f);
    EXPECT_TRUE(Contains(Errors(), "The animation state Jump could not be played because it is not attached to the animation component!"));

    // A default clip that is not in the list: a plain log line and false; a null one: nothing.
    const size_t errors = Errors().size();
    a.SetDefaultClip(MovingClip("Elsewhere", 1.0f, 0).GetInstanceID());
    EXPECT_FALSE(a.PlayDefaultClip(0));
    EXPECT_TRUE(Contains(m_Log.Messages(), "Default clip could not be found in attached animations list."));
    EXPECT_EQ(Errors().size(), errors);
    const size_t messages = m_Log.Messages().size();
    a.SetDefaultClip(0);
    EXPECT_FALSE(a.PlayDefaultClip(0));
    EXPECT_EQ(m_Log.Messages().size(), messages);
}

TEST_F(LegacyAnimationTest, AStateStoppedThisUpdateIsSampledAtItsEndAndLayersSyncWithoutNaN)
{
    typedef AnimationState S;
    GameObject& go = NewGameObject("Walker");
    Animation& a = AddAnimation(go, {&MovingClip("Walk", 2.0f, S::kWrapClampStop), &MovingClip("Still", 0.0f, S::kWrapLoop)});
    a.Play("Walk", 0);
    Advance(2.5);
    Update();
    EXPECT_FALSE(a.GetState("Walk")->IsEnabled());
    EXPECT_EQ(a.GetState("Walk")->GetWeight(), 0.0f);
    EXPECT_FLOAT_EQ(X(go), 2.0f);

    // A synced layer holding a clip of no length keeps it at its start.
    a.GetSyncedLayers().push_back(0);
    a.Play("Still", 0);
    Advance(0.5);
    Update();
    EXPECT_EQ(a.GetState("Still")->GetTime(), 0.0);
    EXPECT_TRUE(std::isfinite(X(go)));
}

TEST_F(LegacyAnimationTest, TheNetworkProviderCountsWritesAndReadsTheStates)
{
    typedef AnimationState S;
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    GameObject& go = NewGameObject("Walker");
    Animation& a = AddAnimation(go, {&MovingClip("Walk", 2.0f, S::kWrapLoop), &MovingClip("Run", 2.0f, S::kWrapLoop)});
    // Never built: the count builds one state per legacy clip.
    EXPECT_TRUE(a.GetStates().empty());
    ASSERT_EQ(provider->GetStateCount(a), 2);
    a.GetState("Run")->FadeTo(1.0f, 1.0f, false);
    const AnimationStateNetworkRecord in[2] = {{1, 0.5f, 1.25f}, {2, 0.25f, 0.5f}};
    provider->ReadStates(a, in, 2);
    AnimationState& walk = *a.GetStateAtIndex(0);
    AnimationState& run = *a.GetStateAtIndex(1);
    EXPECT_TRUE(walk.IsEnabled());
    EXPECT_EQ(walk.GetWeight(), 0.5f);
    EXPECT_EQ(walk.GetTime(), 1.25);
    // Only bit 0 of the flag is read; a fade goes on from the weight read.
    EXPECT_FALSE(run.IsEnabled());
    EXPECT_EQ(run.GetWeight(), 0.25f);
    EXPECT_TRUE(run.IsFading());
    AnimationStateNetworkRecord out[2] = {};
    provider->WriteStates(a, out, 2);
    EXPECT_EQ(out[0].enabled, 1);
    EXPECT_EQ(out[0].weight, 0.5f);
    EXPECT_EQ(out[0].time, 1.25f);
    EXPECT_EQ(out[1].enabled, 0);
    // A component of another class has no states.
    EXPECT_EQ(provider->GetStateCount(*go.QueryComponent<Transform>()), 0);
}

TEST_F(LegacyAnimationTest, TheStoredComponentReadsBackAndACutOrOversizedListKeepsTheDefaults)
{
    typedef AnimationState S;
    GameObject& go = NewGameObject("Stored");
    AnimationClip& walk = MovingClip("Walk", 1.0f, S::kWrapLoop);
    AnimationClip& run = MovingClip("Run", 1.0f, S::kWrapLoop);
    Animation& stored = AddAnimation(go, {&walk, &run}, &run);
    stored.SetWrapMode(S::kWrapPingPong);
    stored.SetAnimatePhysics(true);
    stored.SetCullingType(3);
    const dynamic_array<uint8_t> bytes = ClipObjectStream::Write(stored);

    struct Row
    {
        const char* what;
        size_t cut;            // bytes left off the end
        int32_t clipCount;     // written over the list's count when not negative
        bool keeps;            // the read is kept
    };
    const Row rows[] = {
        {"the whole record reads back, culling 3 as 1", 0, -1, true},
        {"a record cut inside its last field keeps the defaults", 2, -1, false},
        {"a list longer than the data keeps the defaults", 0, 100000, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        dynamic_array<uint8_t> data(bytes);
        data.resize_uninitialized(bytes.size() - row.cut);
        if (row.clipCount >= 0)
        {
            // The list's count follows the game object reference, the enabled byte (aligned) and the
            // default clip's reference.
            const size_t at = 12 + 4 + 12;
            int32_t count = 0;
            std::memcpy(&count, data.data() + at, 4);
            ASSERT_EQ(count, 2);
            std::memcpy(data.data() + at, &row.clipCount, 4);
        }
        Animation* read = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kRegisterLocking));
        read->SetDefaultValues();
        ClipObjectStream::Read(*read, data);
        if (row.keeps)
        {
            ASSERT_EQ(read->GetClips().size(), 2u);
            EXPECT_EQ(read->GetClips()[1], run.GetInstanceID());
            EXPECT_EQ(read->GetDefaultClip(), run.GetInstanceID());
            EXPECT_EQ(read->GetWrapMode(), S::kWrapPingPong);
            EXPECT_TRUE(read->GetAnimatePhysics());
            EXPECT_EQ(read->GetCullingType(), Animation::kCullingByRenderers);
        }
        else
        {
            EXPECT_TRUE(read->GetClips().empty());
            EXPECT_EQ(read->GetDefaultClip(), 0);
            EXPECT_EQ(read->GetWrapMode(), 0);
            EXPECT_TRUE(read->GetPlayAutomatically());
            EXPECT_EQ(read->GetCullingType(), Animation::kCullingNone);
        }
        Object::DeleteObject(read);
    }
}
