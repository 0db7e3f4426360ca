// The step types that show text, end the run, shake the camera, wait and start events, run on
// scripted objects beside a craft: one table of what each asks of the craft and how many frames it
// takes; the shake's strength by distance; the events started from their own run, which stop at
// the nesting limit with one warning; the sound on its target's source and the sky's override;
// and each type's defaults through the world file.
#include <gtest/gtest.h>
#include <algorithm>
#include "Game/Core/CameraShake.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/StandInCalls.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Steps/StepRecords.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/Steps/StepRunner.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "Game/World/WorldFiles.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/Menus/ResultsSetupWatch.h"
#include "tests/Game/World/Steps/StepTestClasses.h"
#include "tests/Game/World/WorldTestSupport.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using Lines = std::vector<std::string>;

    size_t StartsOf(const Lines& events, const std::string& name)
    {
        return size_t(std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(name + " start", 0) == 0; }));
    }

    class StepTypesMessagesTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            TakeStandInCalls();
        }
        void TearDown() override
        {
            TakeStandInCalls();
            GameSceneTest::TearDown();
        }

        template<class T>
        T* AddAt(const char* objectName, ManagedClassRecord& klass, float x)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(objectName), nullptr);
            Transform_set_position(static_cast<Transform_Instance*>(GameObject_get_transform(object, nullptr)), Vector3{x, 0.0f, 0.0f}, nullptr);
            return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
        }
        SpawnedObject_Instance* Owner(float x) { return AddAt<SpawnedObject_Instance>("Owner", SpawnedObject_Class, x); }
        // A session whose frame work stays off, holding a craft at x unless there is none: set up
        // with the world's default settings, cruising at the given speed, its floating texts made
        // from a plain label object; its own frame stays off too.
        PlayerCraft_Instance* Session(bool withCraft, float craftX, float cruise = 40.0f)
        {
            auto* session = AddAt<GameSession_Instance>("Session", GameSession_Class, 0.0f);
            Behaviour_set_enabled(session, 0, nullptr);
            GameSessionStatics()->instance = session;
            if (!withCraft)
                return nullptr;
            auto* craft = AddAt<PlayerCraft_Instance>("Craft", PlayerCraft_Class, craftX);
            Behaviour_set_enabled(craft, 0, nullptr);
            craft->settings = NewCraftSettings();
            craft->cruiseSpeed = cruise;
            craft->speedCap = 1000.0f;
            craft->craftTransform = static_cast<Transform_Instance*>(Component_get_transform(craft, nullptr));
            auto* label = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(label, Text("Label"), nullptr);
            craft->floatingTextPrefab = label;
            session->craft = craft;
            return craft;
        }
        StepRunner_Instance* Runner()
        {
            StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr);
            EXPECT_NE(runner, nullptr);
            return runner;
        }
        // Runs the step's routine on the owner by hand, one MoveNext a frame: how often it
        // yielded before it ended (0: it ended in the frame it started), or limit + 1 when it was
        // still going. What it yields last is kept; the events it caused go to m_Seen.
        int YieldsOf(Step_Instance* step, SpawnedObject_Instance* owner, int limit)
        {
            ManagedObjectHeader* routine = Step_Execute(step, owner, 4);
            int yields = 0;
            while (yields <= limit && VirtualCall<ManagedBool>(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, routine) != 0)
            {
                m_LastYield = VirtualCall<ManagedObjectHeader*>(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, routine);
                ++yields;
                RunFrame(0.02);
            }
            const Lines taken = TakeGameTestEvents();
            m_Seen.insert(m_Seen.end(), taken.begin(), taken.end());
            return yields;
        }

        Lines m_Seen;  // the events FramesOf took
        ManagedObjectHeader* m_LastYield = nullptr;
    };

    template<class T>
    T* Fresh(ManagedClassRecord& klass)
    {
        return static_cast<T*>(NewStepRecord(&klass));
    }

    // The start tag of the step of that type in a world file.
    std::string StepTag(const std::string& xml, const char* type)
    {
        const size_t at = xml.find(std::string("xsi:type=\"") + type + "\"");
        if (at == std::string::npos)
            return "";
        const size_t open = xml.rfind('<', at);
        return xml.substr(open, xml.find('>', at) - open + 1);
    }
}

TEST_F(StepTypesMessagesTest, EachTypeAsksTheCraftAndTakesItsFrames)
{
    struct Case
    {
        const char* name;
        Step_Instance* step;
        bool craft;
        float craftX;
        float ownerX;
        float cruise;
        int frames;  // yields before it ends; limit + 1: still waiting
        int32_t texts;  // floating texts parented to the owner
        bool kills;     // the craft's run ends with the message
        size_t errors;
    };
    auto* text = Fresh<TextStep_Instance>(TextStep_Class);
    text->text = Text("Gate ahead");
    text->subtext = Text("keep left");
    auto* message = Fresh<MessageStep_Instance>(MessageStep_Class);
    message->message = Text("Hit the gate");
    auto delay = [](int32_t type, float time) {
        auto* step = Fresh<DelayStep_Instance>(DelayStep_Class);
        step->delayType = type;
        step->delayTime = time;
        return step;
    };
    auto* waitEmpty = Fresh<WaitForEventStep_Instance>(WaitForEventStep_Class);
    auto* runEmpty = Fresh<RunEventStep_Instance>(RunEventStep_Class);
    runEmpty->name = Text("Nowhere");
    constexpr int kLimit = 30;
    const Case cases[] = {
        {"text shows both lines on the craft", text, true, 0.0f, 20.0f, 40.0f, 0, 2, false, 0},
        {"text without a craft shows nothing", text, false, 0.0f, 20.0f, 40.0f, 0, 0, false, 0},
        {"message ends the run with its text", message, true, 0.0f, 20.0f, 40.0f, 1, 0, true, 0},
        {"message without a craft", message, false, 0.0f, 20.0f, 40.0f, 1, 0, false, 0},
        {"distance: owner behind the craft ends at once", delay(kDelayDistance, 10.0f), true, 50.0f, 0.0f, 40.0f, 0, 0, false, 0},
        {"distance: owner far ahead waits", delay(kDelayDistance, 10.0f), true, 0.0f, 100.0f, 40.0f, kLimit + 1, 0, false, 0},
        {"distance: within the units ends at once", delay(kDelayDistance, 10.0f), true, 95.0f, 100.0f, 40.0f, 0, 0, false, 0},
        {"arrival without a craft ends at once", delay(kDelayArrivalTime, 2.0f), false, 0.0f, 100.0f, 40.0f, 0, 0, false, 0},
        {"arrival at a cruise limit of 0.01 waits", delay(kDelayArrivalTime, 100.0f), true, 0.0f, 100.0f, 0.01f, kLimit + 1, 0, false, 0},
        {"arrival within the seconds ends at once", delay(kDelayArrivalTime, 3.0f), true, 0.0f, 100.0f, 40.0f, 0, 0, false, 0},
        {"arrival beyond the seconds waits", delay(kDelayArrivalTime, 2.0f), true, 0.0f, 100.0f, 40.0f, kLimit + 1, 0, false, 0},
        {"time waits its seconds once", delay(kDelayTime, 0.1f), true, 0.0f, 0.0f, 40.0f, 1, 0, false, 0},
        {"unknown delay type ends at once", delay(7, 5.0f), true, 0.0f, 100.0f, 40.0f, 0, 0, false, 0},
        {"wait for an empty event waits one frame", waitEmpty, true, 0.0f, 0.0f, 40.0f, 1, 0, false, 0},
        {"run an empty path logs and waits one frame", runEmpty, true, 0.0f, 0.0f, 40.0f, 1, 0, false, 1},
    };
    // The menu root's results screen: a kill sets it up with the step's cause.
    ResultsSetupWatch results;
    for (const Case& c : cases)
    {
        PlayerCraft_Instance* craft = Session(c.craft, c.craftX, c.cruise);
        const size_t errorsBefore = Errors().size();
        SpawnedObject_Instance* owner = Owner(c.ownerX);
        EXPECT_EQ(YieldsOf(c.step, owner, kLimit), c.frames) << c.name;
        EXPECT_EQ(Transform_get_childCount(static_cast<Transform_Instance*>(Component_get_transform(owner, nullptr)), nullptr), c.texts) << c.name;
        if (craft != nullptr)
        {
            EXPECT_EQ(PlayerCraft_IsDestroyed(craft, nullptr) != 0, c.kills) << c.name;
        }
        EXPECT_EQ(results.TakeCause(), c.kills ? "Hit the gate" : "") << c.name;
        EXPECT_EQ(Errors().size() - errorsBefore, c.errors) << c.name;
        GameSessionStatics()->instance = nullptr;
    }
    EXPECT_TRUE(LoggedWith("RunEventStep: no event path is set in Nowhere").size() == 1);
    // The time delay's one yield is the wait of its seconds.
    EXPECT_EQ(YieldsOf(delay(kDelayTime, 0.1f), Owner(0.0f), kLimit), 1);
    ASSERT_NE(IsInstClass(m_LastYield, &WaitForSeconds_Class), nullptr);
    EXPECT_FLOAT_EQ(static_cast<WaitForSeconds_Instance*>(m_LastYield)->m_WaitSeconds, 0.1f);
}

TEST_F(StepTypesMessagesTest, CameraShakeStrengthFallsOverItsRangeAndFarCraftsShakeNothing)
{
    auto* eye = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(eye, Text("Eye"), nullptr);
    ASSERT_NE(GameObject_AddComponent(eye, TypeFromHandle(&Camera_Class), nullptr), nullptr);
    auto* shake = static_cast<CameraShake_Instance*>(GameObject_AddComponent(eye, TypeFromHandle(&CameraShake_Class), nullptr));
    ASSERT_EQ(CameraShakeStatics()->instance, shake);
    auto* step = Fresh<CameraShakeStep_Instance>(CameraShakeStep_Class);
    step->shakeAmount->x = 1.0f;
    struct Case
    {
        float min, max, distance, strength;
    };
    const Case strengths[] = {{50, 150, 100, 0.5f}, {50, 150, 150, 0.0f}, {50, 150, 400, 0.0f}, {50, 150, 10, 1.0f}, {80, 80, 1000, 1.0f}, {90, 20, 500, 1.0f}};
    for (const Case& c : strengths)
    {
        step->shake_range_min = c.min;
        step->shake_range_max = c.max;
        EXPECT_FLOAT_EQ(CameraShakeStep_Strength(step, c.distance), c.strength) << c.min << " " << c.max << " " << c.distance;
    }
    // With the defaults: a craft 100 units away shakes, one 150 away does not; two frames each.
    step->shake_range_min = 50.0f;
    step->shake_range_max = 150.0f;
    for (const auto& [craftX, shakes] : {std::pair{100.0f, true}, std::pair{150.0f, false}})
    {
        CameraShake_StopShakeOnCameras(shake, nullptr);
        Session(true, craftX);
        EXPECT_EQ(YieldsOf(step, Owner(0.0f), 5), 2) << craftX;
        EXPECT_EQ(CameraShake_IsActive(nullptr, nullptr) != 0, shakes) << craftX;
    }
}

TEST_F(StepTypesMessagesTest, EventsStartedFromTheirOwnRunStopAtTheNestingLimitWithOneWarning)
{
    struct Case
    {
        const char* name;
        const char* firstTarget;  // the path the first event starts
        bool share;
        size_t runs;  // events started in all: the first and 32 nested
    };
    const Case cases[] = {
        {"itself", "Loop", false, size_t(kStepRunnerNestingLimit) + 1},
        {"through another", "Other", false, size_t(kStepRunnerNestingLimit) + 1},
        {"itself in its own context", "Loop", true, size_t(kStepRunnerNestingLimit) + 1},
    };
    for (const Case& c : cases)
    {
        auto runStep = [&](const char* path) {
            auto* run = Fresh<RunEventStep_Instance>(RunEventStep_Class);
            run->eventPath = Text(path);
            run->shareParentContext = c.share ? 1 : 0;
            return run;
        };
        // Each event starts the next and then stays running, so the running count is the start count.
        StepEvent_Instance* loop = NewStepEvent("Loop");
        StepEvent_AddChild(loop, runStep(c.firstTarget));
        StepEvent_AddChild(loop, NewProbeStep("Running", 1000));
        StepEvent_Instance* other = NewStepEvent("Other");
        StepEvent_AddChild(other, runStep("Loop"));
        StepEvent_AddChild(other, NewProbeStep("Running", 1000));
        WorldData_Instance* world = NewWorldData();
        StepEvent_AddChild(world->steps->root, loop);
        StepEvent_AddChild(world->steps->root, other);
        StepRunner_Instance* runner = Runner();
        StepRunner_SetWorld(runner, world, nullptr);
        const size_t warningsBefore = LoggedWith(kStepRunnerTooDeepMessage).size();
        ASSERT_EQ(StepRunner_TriggerEvent(runner, Text("Loop"), Owner(0.0f), -1, 1, nullptr), 1);
        RunFrame();
        RunFrame();
        EXPECT_EQ(StartsOf(TakeGameTestEvents(), "Running"), c.runs) << c.name;
        for (int i = 0; i < 10; ++i)
            RunFrame();
        EXPECT_EQ(StartsOf(TakeGameTestEvents(), "Running"), 0u) << c.name << ": the count stopped growing";
        EXPECT_EQ(LoggedWith(kStepRunnerTooDeepMessage).size() - warningsBefore, 1u) << c.name;
        // A fresh binding starts the depths again.
        StepRunner_SetWorld(runner, nullptr, nullptr);
        EXPECT_EQ(StepRunner_ContextDepth(runner, 5), 0) << c.name;
    }
}

TEST_F(StepTypesMessagesTest, RunEventStartsInANewOrTheSharedContextWithoutWaiting)
{
    StepEvent_Instance* target = NewStepEvent("Target");
    StepEvent_AddChild(target, NewProbeStep("Started", 3));
    WorldData_Instance* world = NewWorldData();
    StepEvent_AddChild(world->steps->root, target);
    StepRunner_Instance* runner = Runner();
    StepRunner_SetWorld(runner, world, nullptr);
    for (const auto& [share, expected] : {std::pair{false, "Started start 0"}, std::pair{true, "Started start 4"}})
    {
        auto* run = Fresh<RunEventStep_Instance>(RunEventStep_Class);
        run->eventPath = Text("Target");
        run->shareParentContext = share ? 1 : 0;
        // One frame of its own, not the three of the started event.
        m_Seen.clear();
        EXPECT_EQ(YieldsOf(run, Owner(0.0f), 5), 1) << share;
        EXPECT_NE(std::find(m_Seen.begin(), m_Seen.end(), expected), m_Seen.end()) << share;
        StepRunner_SetWorld(runner, world, nullptr);
    }
    // An unknown path starts nothing and hands out no context id.
    auto* missing = Fresh<RunEventStep_Instance>(RunEventStep_Class);
    missing->eventPath = Text("Nope");
    EXPECT_EQ(YieldsOf(missing, Owner(0.0f), 5), 1);
    EXPECT_EQ(runner->nextContextId, 0);
    EXPECT_EQ(LoggedWith(std::string(kStepRunnerPathMissingMessage) + "Nope").size(), 1u);
}

TEST_F(StepTypesMessagesTest, WaitForEventRunsTheEventUntilItsEndCondition)
{
    StepEvent_Instance* repeated = NewStepEvent("Repeated");
    StepEvent_AddChild(repeated, NewProbeStep("Round", 0));
    WorldData_Instance* world = NewWorldData();
    StepEvent_AddChild(world->steps->root, repeated);
    StepRunner_SetWorld(Runner(), world, nullptr);
    struct Case
    {
        const char* name;
        int32_t condition;
        float parameter;
        float craftX;
        size_t fewest, most;  // runs of the event
        bool ended;           // within the frames
    };
    const Case cases[] = {
        {"a count of 3 runs it four times", kEndCount, 3.0f, 0.0f, 4, 4, true},
        {"a craft passed by more ends after one run", kEndDistance, 10.0f, 50.0f, 1, 1, true},
        {"a craft not yet past keeps it running", kEndDistance, 10.0f, 5.0f, 15, 60, false},
        {"time ends once its seconds are over", kEndTime, 0.05f, 0.0f, 2, 60, true},
        {"time not over keeps it running", kEndTime, 100.0f, 0.0f, 15, 60, false},
    };
    WaitForEventStep_Instance* wait = nullptr;
    for (const Case& c : cases)
    {
        Session(true, c.craftX);
        wait = Fresh<WaitForEventStep_Instance>(WaitForEventStep_Class);
        wait->event = Text("Repeated");
        wait->endCondition = c.condition;
        wait->endConditionParm = c.parameter;
        StepEvent_Instance* event = NewStepEvent("E");
        StepEvent_AddChild(event, wait);
        StepEvent_AddChild(event, NewProbeStep("After", 0));
        StepRunner_StartEvent(Runner(), event, Owner(0.0f), 2, nullptr);
        Lines events = TakeGameTestEvents();
        for (int i = 0; i < 20; ++i)
        {
            RunFrame();
            Lines frame = TakeGameTestEvents();
            events.insert(events.end(), frame.begin(), frame.end());
        }
        const size_t runs = StartsOf(events, "Round");
        EXPECT_GE(runs, c.fewest) << c.name;
        EXPECT_LE(runs, c.most) << c.name;
        EXPECT_EQ(StartsOf(events, "After"), c.ended ? 1u : 0u) << c.name;
        GameSessionStatics()->instance = nullptr;
        StepRunner_SetWorld(Runner(), world, nullptr);
    }
    EXPECT_EQ(wait->cachedEvent, static_cast<Step_Instance*>(repeated)) << "kept in the record";
    // An unknown path is not kept and is looked up again next time.
    auto* unknown = Fresh<WaitForEventStep_Instance>(WaitForEventStep_Class);
    unknown->event = Text("Later");
    EXPECT_EQ(YieldsOf(unknown, Owner(0.0f), 5), 1);
    EXPECT_EQ(unknown->cachedEvent, nullptr);
}

TEST_F(StepTypesMessagesTest, EachTypeKeepsItsDefaultsThroughTheWorldFile)
{
    struct Case
    {
        ManagedClassRecord* type;
        std::vector<std::pair<const char*, const char*>> attributes;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {&TextStep_Class, {{"text", ""}, {"subtext", ""}}, {}},
        {&CameraShakeStep_Class,
         {{"numShakes", "1"}, {"initialDistance", "0"}, {"speed", "1"}, {"decay", "0.5"}, {"shake_range_min", "50"}, {"shake_range_max", "150"}},
         {}},
        {&ColorOverrideStep_Class, {}, {}},
        {&DelayStep_Class, {{"delayTime", "0"}, {"delayType", "Time"}}, {}},
        {&MessageStep_Class, {{"message", ""}}, {}},
        {&RunEventStep_Class, {{"eventPath", ""}}, {"shareParentContext"}},
        {&WaitForEventStep_Class, {{"event", ""}, {"endCondition", "Count"}, {"endConditionParm", "0"}}, {"cachedEvent"}},
        {&SoundStep_Class,
         {{"audioReferenceName", ""}, {"loop", "false"}, {"volume", "1"}, {"max_distance", "1000"}, {"min_distance", "500"}, {"doppler_scale", "0"}},
         {}},
    };
    WorldDocument_Instance* document = NewWorldDocument(NewWorldData());
    for (const Case& c : cases)
        StepEvent_AddChild(document->world->steps->root, static_cast<Step_Instance*>(NewStepRecord(c.type)));
    const std::string xml = WorldXmlText(document);
    WorldDocument_Instance* loaded = WorldFromXmlText(xml);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(StoredDump(loaded), StoredDump(document));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const std::string tag = StepTag(xml, c.type->name);
        ASSERT_FALSE(tag.empty()) << c.type->name;
        for (const auto& [name, value] : c.attributes)
            EXPECT_EQ(AttributeValue(tag, name), value) << c.type->name << " " << name << " in " << tag;
        for (const char* name : c.absent)
            EXPECT_EQ(tag.find(std::string(" ") + name + "="), std::string::npos) << c.type->name << " " << name;
        auto* read = List_get_Item<ManagedObjectHeader*>(loaded->world->steps->root->children, int32_t(i));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->klass, c.type);
    }
    // The records the types hold keep theirs too.
    auto* sound = static_cast<SoundStep_Instance*>(List_get_Item<ManagedObjectHeader*>(loaded->world->steps->root->children, 7));
    EXPECT_EQ(sound->target->type, kTargetCameraObject);
    auto* tint = static_cast<ColorOverrideStep_Instance*>(List_get_Item<ManagedObjectHeader*>(loaded->world->steps->root->children, 2));
    EXPECT_FLOAT_EQ(tint->override_->intensity, 0.25f);
    EXPECT_EQ(tint->override_->priority, 1);
    EXPECT_EQ(tint->override_->screencolor->a, 0);
    EXPECT_EQ(tint->override_->skycolor->a, 255);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(StepTypesMessagesTest, SoundPlaysOnItsTargetsSourceAndTheSkyTakesTheOverrideItself)
{
    auto* clip = static_cast<::AudioClip*>(Object::Produce(::AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
    clip->SetDefaultValues();
    auto* clipObject = static_cast<AudioClip_Instance*>(ScriptingWrapperForInstanceID(clip->GetInstanceID(), 0));
    auto* registry = AddAt<StepRegistry_Instance>("Registry", StepRegistry_Class, 0.0f);
    List_Add<ManagedObjectHeader*>(registry->sounds, NewRegistryEntry(&RegistryEntry_Class, "Horn", clipObject));
    Session(true, 0.0f);
    struct Case
    {
        const char* name;
        const char* sound;
        int32_t target;
        bool loop;
        bool sourceAdded;
        bool clipSet;  // the source's own clip replaced (an empty clip does not keep playing)
        size_t errors;
    };
    const Case cases[] = {
        {"looped: the source's clip plays", "Horn", kTargetOwner, true, true, true, 0},
        {"once: played over the source", "Horn", kTargetOwner, false, true, false, 0},
        {"unknown sound: nothing", "Whistle", kTargetOwner, true, false, false, 1},
        {"no target: nothing", "Horn", kTargetNone, true, false, false, 0},
    };
    for (const Case& c : cases)
    {
        auto* step = Fresh<SoundStep_Instance>(SoundStep_Class);
        step->audioReferenceName = Text(c.sound);
        step->target->type = c.target;
        step->loop = c.loop ? 1 : 0;
        step->volume = 0.25f;
        SpawnedObject_Instance* owner = Owner(0.0f);
        const size_t errorsBefore = Errors().size();
        EXPECT_EQ(YieldsOf(step, owner, 3), 0) << c.name;
        auto* source = static_cast<AudioSource_Instance*>(
            GameObject_GetComponent(Component_get_gameObject(owner, nullptr), TypeFromHandle(&AudioSource_Class), nullptr));
        EXPECT_EQ(WidgetKit::Alive(source), c.sourceAdded) << c.name;
        if (c.clipSet)
        {
            EXPECT_EQ(AudioSource_get_clip(source, nullptr), clipObject) << c.name;
            EXPECT_FLOAT_EQ(AudioSource_get_volume(source, nullptr), 0.25f) << c.name;
        }
        else if (WidgetKit::Alive(source))
        {
            EXPECT_EQ(AudioSource_get_clip(source, nullptr), nullptr) << c.name;
        }
        EXPECT_EQ(Errors().size() - errorsBefore, c.errors) << c.name;
    }

    // The sky keeps the step's own record; without a sky nothing happens.
    auto* tint = Fresh<ColorOverrideStep_Instance>(ColorOverrideStep_Class);
    EXPECT_EQ(YieldsOf(tint, Owner(0.0f), 3), 0);
    auto* sky = AddAt<SkyController_Instance>("Sky", SkyController_Class, 0.0f);
    Behaviour_set_enabled(sky, 0, nullptr);
    GameSessionStatics()->instance->sky = sky;
    EXPECT_EQ(YieldsOf(tint, Owner(0.0f), 3), 0);
    ASSERT_NE(sky->overrides, nullptr);
    ASSERT_EQ(List_get_Count(sky->overrides), 1);
    EXPECT_EQ(List_get_Item<ActiveOverride_Instance*>(sky->overrides, 0)->request, tint->override_);
    Object::DeleteObject(clip);
}
