// The step framework and runner in the game scene, with probe steps that log when they start and
// for each frame they run: repeat conditions, conditions and their empty sets, failing children
// costing a frame each, targets, context ids, path lookups and their cache, delayed starts of a
// placed piece's events and its children's.
#include <gtest/gtest.h>
#include <algorithm>
#include "Game/Core/GameSession.h"
#include "Game/World/Steps/RandomStepEvent.h"
#include "Game/World/Steps/StepRunner.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/World/Steps/StepTestClasses.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using Events = std::vector<std::string>;

    size_t Starts(const Events& events, const std::string& name)
    {
        return size_t(std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(name + " start", 0) == 0; }));
    }

    class StepRunnerTest : public GameSceneTest
    {
    protected:
        template<class T>
        T* AddTo(const char* objectName, ManagedClassRecord& klass)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(objectName), nullptr);
            return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
        }
        SpawnedObject_Instance* Owner(const char* name = "Owner") { return AddTo<SpawnedObject_Instance>(name, SpawnedObject_Class); }
        StepRunner_Instance* Runner()
        {
            StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr);
            EXPECT_NE(runner, nullptr);
            return runner;
        }
        void Frames(int count, double seconds = 0.02)
        {
            for (int i = 0; i < count; ++i)
                RunFrame(seconds);
        }
    };

    WorldData_Instance* WorldWith(std::initializer_list<Step_Instance*> events)
    {
        WorldData_Instance* world = NewWorldData();
        for (Step_Instance* event : events)
            StepEvent_AddChild(world->steps->root, event);
        return world;
    }
}

TEST_F(StepRunnerTest, RepeatConditionsDecideHowManyRounds)
{
    struct Case
    {
        bool repeat;
        int32_t condition;
        float value;
        size_t rounds;
    };
    const Case cases[] = {{true, kRepeatCount, 3.0f, 3}, {true, kRepeatCount, 1.0f, 1}, {true, kRepeatCount, 0.0f, 1},
                          {false, kRepeatCount, 3.0f, 1}, {false, kRepeatAlways, 0.0f, 1}, {true, 99, 0.0f, 1}};
    for (const Case& c : cases)
    {
        StepEvent_Instance* event = NewStepEvent("E");
        event->repeat = c.repeat ? 1 : 0;
        event->repeat_condition = c.condition;
        event->repeat_value = c.value;
        StepEvent_AddChild(event, NewProbeStep("P", 1));
        StepRunner_StartEvent(Runner(), event, Owner(), 5, nullptr);
        Frames(12);
        EXPECT_EQ(Starts(TakeGameTestEvents(), "P"), c.rounds) << c.repeat << " " << c.condition << " " << c.value;
    }
}

TEST_F(StepRunnerTest, TimeRepeatStartsRoundsOnlyBeforeItsSecondsRanOut)
{
    StepEvent_Instance* event = NewStepEvent("E");
    event->repeat = 1;
    event->repeat_condition = kRepeatTime;
    event->repeat_value = 2.0f;
    StepEvent_AddChild(event, NewProbeStep("P", 1));
    StepRunner_StartEvent(Runner(), event, Owner(), 0, nullptr);
    size_t started = Starts(TakeGameTestEvents(), "P");
    Frames(9, 0.25);  // 2.25 s in all
    started += Starts(TakeGameTestEvents(), "P");
    EXPECT_GE(started, 3u);
    Frames(20, 0.25);
    EXPECT_EQ(Starts(TakeGameTestEvents(), "P"), 0u);
}

TEST_F(StepRunnerTest, ConditionsGateStepsAndEmptySetsAlwaysRun)
{
    // The session only holds the variables here: its frame work stays off.
    GameSession_Instance* session = AddTo<GameSession_Instance>("Session", GameSession_Class);
    Behaviour_set_enabled(session, 0, nullptr);
    GameSessionStatics()->instance = session;
    float speed = 3.0f;
    GameSession_SetRunValue(session, Text("speed"), BoxValue(&::Single_Class, &speed), nullptr);
    int32_t notFloat = 3;
    GameSession_SetRunValue(session, Text("count"), BoxValue(&::Int32_Class, &notFloat), nullptr);
    struct Case
    {
        const char* name;
        int32_t mode;
        std::vector<StepCondition_Instance*> conditions;
        bool runs;
    };
    const Case cases[] = {
        {"allEmpty", kConditionAll, {}, true},
        {"anyEmpty", kConditionAny, {}, true},
        {"allPass", kConditionAll, {NewStepCondition("speed", kCompareGreater, 2.0f), NewStepCondition("speed", kCompareEqual, 3.0f)}, true},
        {"allOneFails", kConditionAll, {NewStepCondition("speed", kCompareGreater, 2.0f), NewStepCondition("speed", kCompareLess, 3.0f)}, false},
        {"anyOnePasses", kConditionAny, {NewStepCondition("missing", kCompareGreater, 0.0f), NewStepCondition("speed", kCompareLessOrEqual, 3.0f)}, true},
        {"notAFloat", kConditionAny, {NewStepCondition("count", kCompareGreaterOrEqual, 0.0f)}, false},
        {"badOp", kConditionAll, {NewStepCondition("speed", 7, 0.0f)}, false},
    };
    StepEvent_Instance* event = NewStepEvent("E");
    for (const Case& c : cases)
    {
        ProbeStep_Instance* probe = NewProbeStep(c.name, 0);
        probe->conditions = NewStepConditionSet(c.mode);
        for (StepCondition_Instance* condition : c.conditions)
            List_Add<ManagedObjectHeader*>(probe->conditions->conditions, condition);
        StepEvent_AddChild(event, probe);
    }
    StepRunner_StartEvent(Runner(), event, Owner(), 0, nullptr);
    Frames(20);
    const Events events = TakeGameTestEvents();
    for (const Case& c : cases)
        EXPECT_EQ(Starts(events, c.name), c.runs ? 1u : 0u) << c.name;
}

TEST_F(StepRunnerTest, TenFailingChildrenTakeTenFrames)
{
    StepEvent_Instance* event = NewStepEvent("E");
    for (int i = 0; i < 10; ++i)
    {
        ProbeStep_Instance* failing = NewProbeStep("F", 0);
        failing->conditions = NewStepConditionSet(kConditionAll);
        List_Add<ManagedObjectHeader*>(failing->conditions->conditions, NewStepCondition("absent", kCompareGreater, 0.0f));
        StepEvent_AddChild(event, failing);
    }
    StepEvent_AddChild(event, nullptr);  // a null child costs no frame
    StepEvent_AddChild(event, NewProbeStep("Last", 0));
    StepRunner_StartEvent(Runner(), event, Owner(), 0, nullptr);
    Frames(9);
    EXPECT_EQ(Starts(TakeGameTestEvents(), "Last"), 0u);
    Frames(1);
    EXPECT_EQ(Starts(TakeGameTestEvents(), "Last"), 1u);
    EXPECT_EQ(Starts(TakeGameTestEvents(), "F"), 0u);
}

TEST_F(StepRunnerTest, TargetsResolveByKind)
{
    SpawnedObject_Instance* owner = Owner("Piece");
    GameObject_Instance* ownerObject = Component_get_gameObject(owner, nullptr);
    SpawnedObject_Instance* gate = Owner("Gate12");
    const size_t errorsBefore = Errors().size();
    EXPECT_EQ(Step_ResolveTarget(nullptr, NewStepTarget(kTargetNamedObject, "Gate"), ownerObject, 12, nullptr), Component_get_gameObject(gate, nullptr));
    EXPECT_EQ(Step_ResolveTarget(nullptr, NewStepTarget(kTargetOwner), ownerObject, 12, nullptr), ownerObject);
    EXPECT_EQ(Step_ResolveTarget(nullptr, NewStepTarget(kTargetNone), ownerObject, 12, nullptr), nullptr);
    EXPECT_EQ(Errors().size(), errorsBefore);
    // Missing objects and unknown kinds are logged.
    EXPECT_EQ(Step_ResolveTarget(nullptr, NewStepTarget(kTargetNamedObject, "Gate"), ownerObject, 7, nullptr), nullptr);
    EXPECT_EQ(Step_ResolveTarget(nullptr, NewStepTarget(kTargetCraft), ownerObject, 0, nullptr), nullptr);
    EXPECT_EQ(Step_ResolveTarget(nullptr, NewStepTarget(9), ownerObject, 0, nullptr), nullptr);
    EXPECT_EQ(Errors().size(), errorsBefore + 3);
}

TEST_F(StepRunnerTest, TriggeredEventsGetConsecutiveIdsUntilTheWorldIsSetAgain)
{
    StepEvent_Instance* outer = NewStepEvent("Outer");
    StepEvent_Instance* inner = NewStepEvent("Inner");
    StepEvent_AddChild(inner, NewProbeStep("Leaf", 0));
    StepEvent_AddChild(outer, inner);
    StepEvent_Instance* gated = NewStepEvent("Gated");
    gated->conditions = NewStepConditionSet(kConditionAll);
    List_Add<ManagedObjectHeader*>(gated->conditions->conditions, NewStepCondition("absent", kCompareGreater, 0.0f));
    WorldData_Instance* world = WorldWith({outer, gated});
    StepRunner_Instance* runner = Runner();
    StepRunner_SetWorld(runner, world, nullptr);
    SpawnedObject_Instance* owner = Owner();
    EXPECT_EQ(StepRunner_TriggerEvent(runner, Text("Outer.Inner"), owner, -1, 0, nullptr), 1);
    EXPECT_EQ(StepRunner_TriggerEvent(runner, Text("Outer.Inner.Leaf"), owner, -1, 0, nullptr), 1);  // a leaf starts like an event
    EXPECT_EQ(StepRunner_TriggerEvent(runner, Text("Gated"), owner, -1, 0, nullptr), 1);             // consumes id 2, starts nothing
    EXPECT_EQ(StepRunner_TriggerEvent(runner, Text("Outer.Inner"), owner, -1, 0, nullptr), 1);
    EXPECT_EQ(TakeGameTestEvents(), (Events{"Leaf start 0", "Leaf start 1", "Leaf start 3"}));
    // Unknown paths: false, an information line only when asked for.
    EXPECT_EQ(StepRunner_TriggerEvent(runner, Text("Outer.Nope"), owner, -1, 0, nullptr), 0);
    EXPECT_TRUE(LoggedWith(kStepRunnerPathMissingMessage).empty());
    EXPECT_EQ(StepRunner_TriggerEvent(runner, Text("Outer.Nope"), owner, -1, 1, nullptr), 0);
    ASSERT_EQ(LoggedWith(kStepRunnerPathMissingMessage).size(), 1u);
    EXPECT_EQ(LoggedWith(kStepRunnerPathMissingMessage)[0].rfind("log: ", 0), 0u);
    // A found path stays cached while the binding lasts, even when the steps are renamed; the same
    // world again resets the counter and keeps the cache, another world clears it.
    inner->name = Text("Renamed");
    StepRunner_SetWorld(runner, world, nullptr);
    EXPECT_EQ(StepRunner_FindEvent(runner, Text("Outer.Inner"), nullptr), inner);
    EXPECT_EQ(StepRunner_TriggerEvent(runner, Text("Outer.Inner"), owner, -1, 0, nullptr), 1);
    EXPECT_EQ(TakeGameTestEvents(), (Events{"Leaf start 0"}));
    StepRunner_SetWorld(runner, WorldWith({}), nullptr);
    EXPECT_EQ(StepRunner_FindEvent(runner, Text("Outer.Inner"), nullptr), nullptr);
}

TEST_F(StepRunnerTest, LibraryWorldAnswersWhatTheBoundWorldLacks)
{
    StepRunner_Instance* runner = Runner();
    StepEvent_Instance* shared = NewStepEvent("Shared");
    runner->libraryWorld = WorldWith({shared});
    StepEvent_Instance* own = NewStepEvent("Shared");
    StepRunner_SetWorld(runner, WorldWith({own}), nullptr);
    EXPECT_EQ(StepRunner_FindEvent(runner, Text("Shared"), nullptr), own);
    StepRunner_SetWorld(runner, WorldWith({}), nullptr);
    EXPECT_EQ(StepRunner_FindEvent(runner, Text("Shared"), nullptr), shared);
    // A trailing dot adds an empty last part.
    EXPECT_EQ(StepRunner_FindEvent(runner, Text("Shared."), nullptr), nullptr);
    EXPECT_TRUE(LoggedWith(kStepRunnerNoLibraryMessage).empty());
}

TEST_F(StepRunnerTest, PieceEventsStartChildrenFirstAndDelayedOnesLater)
{
    // A parent with two children: the first dynamic with an extra delay, the second without an
    // event. SetWorld resolves the names.
    StepEvent_Instance* parentEvent = NewStepEvent("ParentEvent");
    StepEvent_AddChild(parentEvent, NewProbeStep("Parent", 0));
    StepEvent_Instance* childEvent = NewStepEvent("ChildEvent");
    StepEvent_AddChild(childEvent, NewProbeStep("Child", 0));
    WorldData_Instance* world = WorldWith({parentEvent, childEvent});
    WorldObjectDef_Instance* parent = NewWorldObjectDef("P");
    parent->EventName = Text("ParentEvent");
    WorldObjectDef_Instance* child = NewWorldObjectDef("C");
    child->EventName = Text("ChildEvent");
    child->isDynamic = 1;
    WorldObjectDef_Instance* plain = NewWorldObjectDef("Q");
    WorldObjectDef_Instance* unknown = NewWorldObjectDef("U");
    unknown->EventName = Text("NoSuchEvent");
    for (WorldObjectDef_Instance* definition : {parent, child, plain, unknown})
        List_Add<ManagedObjectHeader*>(world->objects, definition);
    ChildPlacement_Instance* first = NewChildPlacement("C");
    first->definition = child;
    first->event_delay = 0.5f;
    ChildPlacement_Instance* second = NewChildPlacement("Q");
    second->definition = plain;
    List_Add<ManagedObjectHeader*>(parent->children, first);
    List_Add<ManagedObjectHeader*>(parent->children, second);
    StepRunner_Instance* runner = Runner();
    StepRunner_SetWorld(runner, world, nullptr);
    EXPECT_EQ(parent->resolvedEvent, parentEvent);
    EXPECT_EQ(unknown->resolvedEvent, nullptr);
    EXPECT_EQ(LoggedWith(std::string(kStepRunnerUnknownEventMessage) + "NoSuchEvent").size(), 1u);

    SpawnedObject_Instance* piece = Owner("ParentPiece");
    piece->children = NewManagedArray(ArrayClassOf(&SpawnedObject_Class), 2);
    ArrayStoreReference(piece->children, 0, Owner("ChildPiece"));
    ArrayStoreReference(piece->children, 1, Owner("PlainPiece"));

    // Delay 0: the parent starts in the same frame; the child waits its own 0.5 s.
    StepRunner_StartEventForPiece(runner, piece, parent, 0.0f, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), (Events{"Parent start 0"}));
    Frames(2, 0.2);
    EXPECT_EQ(Starts(TakeGameTestEvents(), "Child"), 0u);
    Frames(2, 0.2);
    EXPECT_EQ(TakeGameTestEvents(), (Events{"Child start 1"}));

    // Any other delay, negative too, goes through the waiting routine: nothing in this frame.
    StepRunner_StartEventForPiece(runner, piece->children->At<SpawnedObject_Instance*>(0), child, -1.0f, nullptr);
    EXPECT_EQ(Starts(TakeGameTestEvents(), "Child"), 0u);
    Frames(2);
    EXPECT_EQ(Starts(TakeGameTestEvents(), "Child"), 1u);

    // Counts that differ start nothing at all.
    piece->children = NewManagedArray(ArrayClassOf(&SpawnedObject_Class), 1);
    StepRunner_StartEventForPiece(runner, piece, parent, 0.0f, nullptr);
    Frames(40, 0.1);
    EXPECT_TRUE(TakeGameTestEvents().empty());
    EXPECT_EQ(LoggedWith(kStepRunnerChildCountMessage).size(), 1u);
}

TEST_F(StepRunnerTest, RandomEventRunsOneChildPerRoundAndEmptyEventsEnd)
{
    StepEvent_Instance* random = NewRandomStepEvent("R");
    random->repeat = 1;
    random->repeat_condition = kRepeatCount;
    random->repeat_value = 4.0f;
    StepEvent_AddChild(random, NewProbeStep("A", 0));
    StepEvent_AddChild(random, NewProbeStep("B", 0));
    StepRunner_StartEvent(Runner(), random, Owner(), 0, nullptr);
    Frames(20);
    const Events events = TakeGameTestEvents();
    EXPECT_EQ(Starts(events, "A") + Starts(events, "B"), 4u);
    // Events without children end, repeating ones a frame per round instead of holding the frame.
    StepEvent_Instance* emptyRandom = NewRandomStepEvent("Empty");
    StepEvent_Instance* emptyForever = NewStepEvent("Forever");
    emptyForever->repeat = 1;
    StepRunner_StartEvent(Runner(), emptyRandom, Owner(), 0, nullptr);
    StepRunner_StartEvent(Runner(), emptyForever, Owner(), 0, nullptr);
    Frames(3);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StepRunnerTest, TheRunLogHasOneLinePerLeafStepRunAndNoneForEventsOrWhenOff)
{
    // A tour of a leaf, a nested event with two leaves (one gated off by a failing condition) and
    // a leaf run twice by a repeating event: only the leaves that start are logged, in order.
    StepEvent_Instance* inner = NewStepEvent("Inner");
    StepEvent_AddChild(inner, NewProbeStep("B", 1));
    ProbeStep_Instance* gated = NewProbeStep("Gated", 0);
    gated->conditions = NewStepConditionSet(kConditionAll);
    List_Add<ManagedObjectHeader*>(gated->conditions->conditions, NewStepCondition("missing", kCompareGreater, 0.0f));
    StepEvent_AddChild(inner, gated);
    StepEvent_Instance* twice = NewStepEvent("Twice");
    twice->repeat = 1;
    twice->repeat_condition = kRepeatCount;
    twice->repeat_value = 2.0f;
    StepEvent_AddChild(twice, NewProbeStep("C", 0));
    StepEvent_Instance* tour = NewStepEvent("Tour");
    StepEvent_AddChild(tour, NewProbeStep("A", 0));
    StepEvent_AddChild(tour, inner);
    StepEvent_AddChild(tour, twice);

    SetStepRunLog(true);
    StepRunner_StartEvent(Runner(), tour, Owner(), 7, nullptr);
    Frames(12);
    SetStepRunLog(false);
    const std::string type = std::string(kStepRunLogPrefix) + StepTypeName(NewProbeStep("", 0)) + " ";
    const std::vector<std::string> expected = {"log: " + type + "A context 7", "log: " + type + "B context 7", "log: " + type + "C context 7",
                                               "log: " + type + "C context 7"};
    EXPECT_EQ(LoggedWith(kStepRunLogPrefix), expected);
    EXPECT_EQ(Starts(TakeGameTestEvents(), "C"), 2u);

    // Off, the same tour logs nothing.
    StepRunner_StartEvent(Runner(), tour, Owner(), 8, nullptr);
    Frames(12);
    EXPECT_EQ(LoggedWith(kStepRunLogPrefix).size(), expected.size());
}
