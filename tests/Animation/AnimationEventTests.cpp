// Animation events: which events a stretch of playback fires, and how one event reaches the script
// components of a game object: the argument each parameter kind takes, component order, disabled
// components, coroutines, the error for methods that cannot take an event, and objects gone since.
#include <vector>
#include "Runtime/Animation/AnimationEventDispatch.h"
#include "Runtime/Animation/AnimationEventWindow.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Animation/AnimationTestSupport.h"

namespace
{
    struct TimedEvent
    {
        float time;
    };

    std::vector<float> Fired(const std::vector<float>& times, bool backwards, float from, float to)
    {
        std::vector<TimedEvent> events;
        for (float t : times)
            events.push_back({t});
        std::vector<float> fired;
        VisitCrossedEvents(events, backwards, from, to, [&](size_t i) { fired.push_back(events[i].time); });
        return fired;
    }

    const char* const kFailedToCall = "Failed to call AnimationEvent %s of class EventListener.\nThe function must have either 0 or 1 parameters and the "
                                      "parameter can only be: string, float, int, enum, Object and AnimationEvent.";

    std::string FailedToCall(const char* method)
    {
        std::string text(kFailedToCall);
        text.replace(text.find("%s"), 2, method);
        return text;
    }
}

TEST(AnimationEventWindow, FiresTheEventsPlaybackCrosses)
{
    struct Row
    {
        const char* what;
        std::vector<float> times;
        bool backwards;
        float from, to;
        std::vector<float> fired;
    };
    const Row rows[] = {
        {"forward: the event at from belonged to the last window", {0.2f, 0.5f, 0.7f}, false, 0.2f, 0.5f, {0.5f}},
        {"forward, wrapped: after from, then before to", {0.0f, 0.1f, 0.95f}, false, 0.9f, 0.1f, {0.95f, 0.0f}},
        {"backwards: the event at to fires", {0.2f, 0.5f, 0.7f}, true, 0.5f, 0.2f, {0.2f}},
        {"backwards, wrapped: before from, then after to, each descending", {0.05f, 0.9f, 0.95f}, true, 0.1f, 0.9f, {0.05f, 0.95f}},
        {"no time passed", {0.2f, 0.5f}, false, 0.5f, 0.5f, {}},
        {"forward over several, ascending", {0.1f, 0.2f, 0.3f, 0.9f}, false, 0.0f, 0.35f, {0.1f, 0.2f, 0.3f}},
        {"backwards over several, descending", {0.1f, 0.2f, 0.3f, 0.9f}, true, 0.95f, 0.15f, {0.9f, 0.3f, 0.2f}},
        {"no events", {}, false, 0.0f, 1.0f, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Fired(row.times, row.backwards, row.from, row.to), row.fired);
    }

    // A receiver that shortens the list: the walk stops at the new end.
    std::vector<TimedEvent> events{{0.1f}, {0.2f}, {0.3f}};
    std::vector<size_t> visited;
    VisitCrossedEvents(events, false, 0.0f, 1.0f, [&](size_t i) {
        visited.push_back(i);
        events.resize(2);
    });
    EXPECT_EQ(visited, (std::vector<size_t>{0, 1}));
}

TEST_F(AnimationEventTest, EachParameterKindTakesItsArgument)
{
    GameObject& target = NewGameObject("Target");
    GameObject& listener = NewGameObject("Dancer");
    AddListener(listener, "A");
    Object* material = Object::Produce(kClassID_Material, 0, kMemBaseObject, kRegisterLocking);
    material->SetName("Paint");
    struct Row
    {
        const char* method;
        Object* object;
        std::vector<std::string> calls;
        std::string error;
    };
    const Row rows[] = {
        {"Ping", nullptr, {"A Ping"}, ""},
        {"TakeFloat", nullptr, {"A TakeFloat 0.250000"}, ""},
        {"TakeInt", nullptr, {"A TakeInt 2"}, ""},
        {"TakeMode", nullptr, {"A TakeMode 2"}, ""},
        {"TakeString", nullptr, {"A TakeString dust"}, ""},
        {"TakeTransform", target.QueryComponent<Transform>(), {"A TakeTransform Target"}, ""},
        {"TakeObject", material, {"A TakeObject Paint"}, ""},
        {"TakeObject", nullptr, {"A TakeObject null"}, ""},
        {"TakeTransform", material, {}, FailedToCall("TakeTransform")},
        {"TwoParams", nullptr, {}, FailedToCall("TwoParams")},
        {"NoSuchMethod", nullptr, {}, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.method);
        AnimationEvent event;
        event.functionName = row.method;
        event.floatParameter = 0.25f;
        event.intParameter = 2;
        event.data = "dust";
        event.objectReferenceParameter.SetInstanceID(row.object != nullptr ? row.object->GetInstanceID() : 0);
        m_Log.Clear();
        EXPECT_TRUE(SendAnimationEvent(event, *listener.QueryComponent<Transform>(), nullptr, nullptr, nullptr));
        EXPECT_EQ(Calls(), row.calls);
        Calls().clear();
        EXPECT_EQ(Errors(), row.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.error});
        EXPECT_EQ(event.stateSender, nullptr);
        EXPECT_EQ(event.animatorClipInfo, nullptr);
    }
    Object::DeleteObject(material);
}

TEST_F(AnimationEventTest, EveryScriptComponentIsCalledInOrderAndObjectsGoneArriveAsNull)
{
    GameObject& dancer = NewGameObject("Dancer");
    AddListener(dancer, "A");
    AddListener(dancer, "B", false);
    AnimationEvent event;
    event.functionName = "Ping";
    Transform& transform = *dancer.QueryComponent<Transform>();
    ASSERT_TRUE(SendAnimationEvent(event, transform, nullptr, nullptr, nullptr));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A Ping", "B Ping"})) << "the disabled B too";
    Calls().clear();

    // An object destroyed since the event was stored is passed as null, not as what it was.
    GameObject& prop = NewGameObject("Prop");
    event.functionName = "TakeTransform";
    event.objectReferenceParameter.SetInstanceID(prop.QueryComponent<Transform>()->GetInstanceID());
    DestroyObjectHighLevel(&prop);
    ASSERT_TRUE(SendAnimationEvent(event, transform, nullptr, nullptr, nullptr));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A TakeTransform null", "B TakeTransform null"}));
    Calls().clear();

    // An enumerator returned runs as the behaviour's coroutine.
    event.functionName = "Routine";
    ASSERT_TRUE(SendAnimationEvent(event, transform, nullptr, nullptr, nullptr));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A Routine", "B Routine"}));
    EXPECT_EQ(CoroutineSteps(), 2);
    Calls().clear();

    // An inactive game object receives nothing.
    dancer.SetActive(false);
    event.functionName = "Ping";
    EXPECT_FALSE(SendAnimationEvent(event, transform, nullptr, nullptr, nullptr));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AnimationEventTest, AnEventParameterHoldsTheRecordAndItsSender)
{
    GameObject& dancer = NewGameObject("Dancer");
    AddListener(dancer, "A");
    AnimationClip& clip = NewClip("Dance");
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "TakeEvent";
    event.data = "left";
    event.floatParameter = 1.5f;
    event.intParameter = 4;
    event.objectReferenceParameter.SetInstanceID(dancer.QueryComponent<Transform>()->GetInstanceID());
    clip.GetStored().m_Events.push_back(event);
    clip.AwakeAfterLoad(0);

    // Through the animator's path: FireEvents with its clip information.
    AnimatorStateInfo state;
    state.fullPathHash = 77;
    AnimatorClipInfo info;
    info.clipInstanceID = clip.GetInstanceID();
    info.weight = 1.0f;
    Transform& transform = *dancer.QueryComponent<Transform>();
    clip.FireEvents(transform, &state, &info, false, 0.25f, 0.75f);
    const std::string clipID = std::to_string(clip.GetInstanceID());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A TakeEvent TakeEvent t=0.500000 s=left f=1.500000 i=4 o=Dancer source=2 clip=" + clipID +
                                                 " state=null"}));
    Calls().clear();
    clip.FireEvents(transform, &state, &info, true, 0.75f, 0.5f);
    EXPECT_EQ(Calls().size(), 1u) << "backwards onto the event";
    Calls().clear();
    clip.FireEvents(transform, &state, &info, false, 0.5f, 0.75f);
    EXPECT_TRUE(Calls().empty());

    // Through a legacy state: source 1, the state's wrapper, made once and kept.
    AnimationState playing;
    ASSERT_TRUE(SendAnimationEvent(clip.GetStored().m_Events[0], transform, &playing, nullptr, nullptr));
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(Calls()[0].find("source=1 clip=0 state=set"), std::string::npos) << Calls()[0];
    const AnimationScriptClasses& classes = AnimationScriptClasses::Get();
    ScriptingObject wrapper = GetAnimationStateScriptingObject(&playing, classes.animationState);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper, GetAnimationStateScriptingObject(&playing, classes.animationState));
    EXPECT_EQ(static_cast<ScriptingNativeRecordWrapper*>(wrapper)->nativeRecord, &playing);
    EXPECT_EQ(GetAnimationStateScriptingObject(nullptr, classes.animationState), nullptr);
}
