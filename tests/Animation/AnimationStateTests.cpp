// Legacy animation states: time and its wrap per mode, speed changes and the event search they ask
// for, fading and the automatic stop with its final sample, the clip events an advance crosses
// (with a receiver that changes the time), enabling after a pause, clips of no length, the clip's
// change callback, the curve table, and the script calls on a state and on one that is gone.
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Animation/AnimationScriptClasses.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationStateScriptBindings.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "ScriptApi/Animation/TrackedReference.h"
#include "tests/Animation/AnimationTestSupport.h"

namespace
{
    // Records each event's time; an event named "Rewind" sets the state's time to its float.
    class RecordingSink : public AnimationEventSink
    {
    public:
        void Send(AnimationEvent& event, Component&, AnimationState& state) override
        {
            fired.push_back(event.time);
            if (event.functionName == "Rewind")
                state.SetTime(event.floatParameter);
        }
        std::vector<float> fired;
    };

    AnimationEvent StateEventAt(float time, const char* function = "Ping", float value = 0.0f)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = function;
        event.floatParameter = value;
        return event;
    }

    // The time manager of slot 7 for a test, its clock advancing 1 s a frame.
    class SteppedClock
    {
    public:
        SteppedClock() : m_Previous(GetManagerFromContext(kTimeManager))
        {
            m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Time->SetDefaultValues();
            m_Time->SetCaptureFrameRate(1);
            SetManagerInContext(kTimeManager, m_Time);
        }
        ~SteppedClock()
        {
            SetManagerInContext(kTimeManager, m_Previous);
            Object::DeleteObject(m_Time);
        }
        void Advance(int seconds)
        {
            for (int i = 0; i < seconds; ++i)
                m_Time->Update();
        }
        double Now() const { return m_Time->GetCurTime(); }

    private:
        GameManager* m_Previous;
        TimeManager* m_Time;
    };

    ManagedException* RaisedBy(const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            return wrapper.exception;
        }
        return nullptr;
    }
}

class AnimationStateTest : public AnimationEventTest
{
protected:
    // A clip whose range is [start, stop] (a float curve keyed there) with events at the times.
    AnimationClip& ClipOver(float start, float stop, const std::vector<AnimationEvent>& events = {})
    {
        AnimationClip& clip = NewClip();
        FloatCurve curve;
        curve.attribute = "m_Value";
        curve.classID = 108;
        curve.curve.GetKeys().push_back(Keyframe(start, 0.0f));
        if (stop != start)
            curve.curve.GetKeys().push_back(Keyframe(stop, 1.0f));
        clip.GetStored().m_FloatCurves.push_back(curve);
        for (const AnimationEvent& event : events)
            clip.GetStored().m_Events.push_back(event);
        clip.AwakeAfterLoad(0);
        return clip;
    }
};

TEST_F(AnimationStateTest, StatesAdvanceWrapFadeAndFireTheirEvents)
{
    struct Row
    {
        const char* what;
        float start, stop;
        std::vector<AnimationEvent> events;
        int32_t wrapMode;
        // Plays the state (component, sink) and checks it.
        std::function<void(AnimationState&, Component&, RecordingSink&)> play;
    };
    typedef AnimationState S;
    const Row rows[] = {
        {"clamp and stop on a 2 s clip: stopped after 2.5 s at weight 0, sampled once more at 2.0", 0.0f, 2.0f, {}, S::kWrapClampStop,
         [](S& state, Component& component, RecordingSink& sink) {
             EXPECT_EQ(state.GetStopTime(), 2.0f);
             state.SetEnabled(true);
             state.SetWeightImmediate(1.0f, false);
             bool stopped = false;
             for (double t = 0.5; t <= 2.0; t += 0.5)
                 stopped = stopped || state.UpdateTime(&component, t, &sink);
             EXPECT_FALSE(stopped);
             EXPECT_EQ(state.GetWrappedTime(), 2.0f);
             EXPECT_TRUE(state.UpdateTime(&component, 2.5, &sink));
             EXPECT_FALSE(state.IsEnabled());
             EXPECT_EQ(state.GetWeight(), 0.0f);
             EXPECT_EQ(state.GetTime(), 0.0);
             state.BeginFinalSample();
             EXPECT_EQ(state.GetWrappedTime(), 2.0f);
             EXPECT_EQ(state.GetWeight(), AnimationState::kFinalSampleWeight);
             EXPECT_TRUE(state.IsEnabled());
             state.EndFinalSample();
             EXPECT_EQ(state.GetWrappedTime(), 0.0f);
             EXPECT_EQ(state.GetWeight(), 0.0f);
             EXPECT_FALSE(state.IsEnabled());
         }},
        {"looping [0, 1] from 0.9 by 0.3: wrapped 0.2, time 1.2, events 0.95 then 0.1 once each", 0.0f, 1.0f, {StateEventAt(0.1f), StateEventAt(0.95f)}, S::kWrapLoop,
         [](S& state, Component& component, RecordingSink& sink) {
             state.SetTime(0.9);
             state.UpdateTime(&component, 0.3, &sink);
             EXPECT_NEAR(state.GetWrappedTime(), 0.2f, 1e-6f);
             EXPECT_NEAR(state.GetTime(), 1.2, 1e-6);
             EXPECT_EQ(sink.fired, (std::vector<float>{0.95f, 0.1f}));
             state.UpdateTime(&component, 0.4, &sink);
             EXPECT_EQ(sink.fired, (std::vector<float>{0.95f, 0.1f}));
         }},
        {"speed 1 to 2 keeps the event index, 1 to -1 asks for a search", 0.0f, 1.0f, {StateEventAt(0.5f)}, S::kWrapLoop,
         [](S& state, Component& component, RecordingSink& sink) {
             state.UpdateTime(&component, 0.1, &sink);
             EXPECT_EQ(state.GetEventIndexState(), AnimationState::kEventIndexValid);
             state.SetSpeed(2.0f);
             EXPECT_EQ(state.GetEventIndexState(), AnimationState::kEventIndexValid);
             state.SetSpeed(-1.0f);
             EXPECT_EQ(state.GetEventIndexState(), AnimationState::kEventSearchNeeded);
             EXPECT_EQ(state.GetStopTime(), -INFINITY);
         }},
        {"backwards over a loop's start fires down to the start, then from the end", 0.0f, 1.0f, {StateEventAt(0.05f), StateEventAt(0.9f)}, S::kWrapLoop,
         [](S& state, Component& component, RecordingSink& sink) {
             state.SetTime(0.1);
             state.SetSpeed(-1.0f);
             state.UpdateTime(&component, 0.2, &sink);
             EXPECT_NEAR(state.GetWrappedTime(), 0.9f, 1e-6f);
             EXPECT_EQ(sink.fired, (std::vector<float>{0.05f, 0.9f}));
         }},
        {"a fade shorter than 1 ms moves at 100000 a second, in one update", 0.0f, 1.0f, {}, S::kWrapLoop,
         [](S& state, Component& component, RecordingSink& sink) {
             state.SetEnabled(true);
             state.SetWeightImmediate(1.0f, false);
             state.FadeTo(0.0f, 0.0005f, true);
             EXPECT_EQ(state.GetFadeSpeed(), -AnimationState::kImmediateFadeSpeed);
             EXPECT_TRUE(state.UpdateTime(&component, 0.01, &sink));
             EXPECT_EQ(state.GetWeight(), 0.0f);
             EXPECT_FALSE(state.IsEnabled());
         }},
        {"a fade over 0.5 s reaches its target after 0.5 s; a second fade to it keeps the faster speed", 0.0f, 1.0f, {}, S::kWrapLoop,
         [](S& state, Component& component, RecordingSink& sink) {
             state.SetWeightImmediate(0.0f, false);
             state.FadeTo(1.0f, 0.5f, false);
             state.FadeTo(1.0f, 2.0f, false);
             EXPECT_EQ(state.GetFadeSpeed(), 2.0f);
             EXPECT_FALSE(state.UpdateTime(&component, 0.25, &sink));
             EXPECT_NEAR(state.GetWeight(), 0.5f, 1e-6f);
             EXPECT_FALSE(state.UpdateTime(&component, 0.75, &sink));
             EXPECT_EQ(state.GetWeight(), 1.0f);
             EXPECT_FALSE(state.IsFading());
         }},
        {"ping-pong [0, 2]: time 3 is 1, time 4.5 is 0.5", 0.0f, 2.0f, {}, S::kWrapPingPong,
         [](S& state, Component&, RecordingSink&) {
             state.SetTime(3.0);
             EXPECT_EQ(state.GetWrappedTime(), 1.0f);
             state.SetTime(4.5);
             EXPECT_EQ(state.GetWrappedTime(), 0.5f);
             EXPECT_EQ(state.WrapTime(-0.5f), 0.5f);
         }},
        {"ping-pong turns at the end: the event before it fires again on the way back, the one on it once", 0.0f, 1.0f,
         {StateEventAt(0.8f), StateEventAt(1.0f)}, S::kWrapPingPong,
         [](S& state, Component& component, RecordingSink& sink) {
             state.SetTime(0.5);
             state.UpdateTime(&component, 0.7, &sink);
             EXPECT_NEAR(state.GetWrappedTime(), 0.8f, 1e-6f);
             EXPECT_EQ(sink.fired, (std::vector<float>{0.8f, 1.0f, 0.8f}));
         }},
        {"a receiver that sets the time ends the firing and keeps its value", 0.0f, 1.0f,
         {StateEventAt(0.3f, "Rewind", 0.1f), StateEventAt(0.5f)}, S::kWrapLoop,
         [](S& state, Component& component, RecordingSink& sink) {
             state.UpdateTime(&component, 0.6, &sink);
             EXPECT_EQ(sink.fired, (std::vector<float>{0.3f}));
             EXPECT_NEAR(state.GetWrappedTime(), 0.1f, 1e-6f);
             EXPECT_NEAR(state.GetTime(), 0.1, 1e-6);
             // The next advance searches from there: 0.3 comes again, then the handler again.
             state.UpdateTime(&component, 0.8, &sink);
             EXPECT_EQ(sink.fired, (std::vector<float>{0.3f, 0.3f}));
         }},
        {"without a component the events pass without a receiver", 0.0f, 1.0f, {StateEventAt(0.2f)}, S::kWrapLoop,
         [](S& state, Component&, RecordingSink& sink) {
             state.UpdateTime(nullptr, 0.5, &sink);
             EXPECT_TRUE(sink.fired.empty());
             EXPECT_EQ(state.GetWrappedTime(), 0.5f);
         }},
        {"a one-key clip looped stays at its key, finite", 0.5f, 0.5f, {StateEventAt(0.5f)}, S::kWrapLoop,
         [](S& state, Component& component, RecordingSink& sink) {
             EXPECT_EQ(state.WrapTime(3.0f), 0.5f);
             for (double t = 0.25; t <= 1.0; t += 0.25)
                 state.UpdateTime(&component, t, &sink);
             EXPECT_EQ(state.GetWrappedTime(), 0.5f);
             EXPECT_TRUE(std::isfinite(state.GetTime()));
             EXPECT_EQ(sink.fired, (std::vector<float>{0.5f}));
         }},
        {"a one-key clip ping-ponged stays at its key, finite", 0.5f, 0.5f, {StateEventAt(0.5f)}, S::kWrapPingPong,
         [](S& state, Component& component, RecordingSink& sink) {
             EXPECT_EQ(state.WrapTime(-3.0f), 0.5f);
             for (double t = 0.25; t <= 1.0; t += 0.25)
                 state.UpdateTime(&component, t, &sink);
             EXPECT_EQ(state.GetWrappedTime(), 0.5f);
             EXPECT_EQ(sink.fired, (std::vector<float>{0.5f}));
         }},
        {"clamp and hold never stops", 0.0f, 1.0f, {}, S::kWrapClampHold,
         [](S& state, Component& component, RecordingSink& sink) {
             state.SetEnabled(true);
             state.SetWeightImmediate(1.0f, false);
             EXPECT_FALSE(state.UpdateTime(&component, 5.0, &sink));
             EXPECT_EQ(state.GetWrappedTime(), 1.0f);
             EXPECT_TRUE(state.IsEnabled());
             EXPECT_EQ(state.GetStopTime(), INFINITY);
         }},
        {"stop rewinds and disables, keeping the weight", 0.0f, 1.0f, {}, S::kWrapLoop,
         [](S& state, Component& component, RecordingSink& sink) {
             state.SetEnabled(true);
             state.SetWeightImmediate(0.75f, false);
             state.UpdateTime(&component, 0.4, &sink);
             state.Stop();
             EXPECT_EQ(state.GetTime(), 0.0);
             EXPECT_EQ(state.GetWrappedTime(), 0.0f);
             EXPECT_FALSE(state.IsEnabled());
             EXPECT_EQ(state.GetWeight(), 0.75f);
             EXPECT_EQ(state.GetEventIndexState(), AnimationState::kEventSearchNeeded);
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        AnimationClip& clip = ClipOver(row.start, row.stop, row.events);
        GameObject& owner = NewGameObject("Owner");
        AnimationState state;
        state.Init(EngineString("Clip"), &clip, row.wrapMode, false, 0.0);
        EXPECT_EQ(state.GetDirtyMask(), AnimationState::kDirtyRebind | AnimationState::kDirtyResort);
        EXPECT_EQ(state.GetLength(), row.stop);
        RecordingSink sink;
        row.play(state, *owner.QueryComponent<Transform>(), sink);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AnimationStateTest, EnablingAfterAPauseDoesNotJumpAndAnUnknownModeIsReported)
{
    SteppedClock clock;
    AnimationClip& clip = ClipOver(0.0f, 100.0f);
    AnimationState state;
    state.Init(EngineString("Clip"), &clip, AnimationState::kWrapLoop, false, clock.Now());
    state.SetEnabled(true);
    clock.Advance(1);
    state.UpdateTime(nullptr, clock.Now());
    EXPECT_EQ(state.GetTime(), 1.0);
    state.SetEnabled(false);
    clock.Advance(10);
    state.SetEnabled(true);
    EXPECT_EQ(state.GetLastGlobalTime(), clock.Now());
    clock.Advance(1);
    state.UpdateTime(nullptr, clock.Now());
    EXPECT_EQ(state.GetTime(), 2.0);

    // Any other wrap mode: reported on every update, the time still advances unwrapped.
    AnimationState unknown;
    unknown.Init(EngineString("Odd"), &clip, 3, false, 0.0);
    unknown.UpdateTime(nullptr, 150.0);
    unknown.UpdateTime(nullptr, 151.0);
    EXPECT_EQ(unknown.GetWrappedTime(), 151.0f);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Unknown wrapMode", "Unknown wrapMode"}));
}

TEST_F(AnimationStateTest, AClipsChangeAndDeletionReachItsStates)
{
    AnimationClip::SetClipChangedCallback(&AnimationState::LegacyClipChangedCallback);
    AnimationClip& clip = ClipOver(0.0f, 1.0f);
    AnimationState state;
    state.Init(EngineString("Clip"), &clip, AnimationState::kWrapLoop, false, 0.0);
    state.ClearDirtyMask();
    EXPECT_EQ(clip.GetDependentStates().next, &state.GetClipNode());

    clip.GetStored().m_Events.push_back(StateEventAt(3.0f));
    clip.AwakeAfterLoad(0);
    EXPECT_EQ(state.GetLength(), 3.0f);
    EXPECT_NE(state.GetFlags() & AnimationState::kHasEvents, 0);
    EXPECT_EQ(state.GetDirtyMask(), AnimationState::kDirtyRebind);

    state.ClearDirtyMask();
    Forget(clip);
    Delete(clip);
    AnimationClip::SetClipChangedCallback(nullptr);
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_EQ(state.GetFlags() & AnimationState::kHasEvents, 0);
    EXPECT_EQ(state.GetDirtyMask(), AnimationState::kDirtyRebind);
    EXPECT_FALSE(state.GetClipNode().IsLinked());
    // The range stays; nothing is fired without a clip.
    EXPECT_EQ(state.GetLength(), 3.0f);
    state.UpdateTime(nullptr, 0.5);
    EXPECT_EQ(state.GetWrappedTime(), 0.5f);
}

TEST_F(AnimationStateTest, CurveTablesAreOwnedOrShared)
{
    AnimationState owner;
    owner.AllocateCurves(3);
    ASSERT_NE(owner.GetCurves(), nullptr);
    EXPECT_NE(owner.GetFlags() & AnimationState::kOwnsCurves, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(owner.GetCurves()[i], nullptr);
    AnimationState clone;
    clone.ShareCurves(owner);
    EXPECT_EQ(clone.GetCurves(), owner.GetCurves());
    EXPECT_EQ(clone.GetFlags() & AnimationState::kOwnsCurves, 0);
    clone.ReleaseCurves();
    EXPECT_EQ(clone.GetCurves(), nullptr);
    EXPECT_NE(owner.GetCurves(), nullptr);
    owner.ReleaseCurves();
    EXPECT_EQ(owner.GetCurves(), nullptr);
    // Without a mixing set every transform is included.
    GameObject& gameObject = NewGameObject("Any");
    EXPECT_TRUE(owner.IncludesTransform(*gameObject.QueryComponent<Transform>()));
}

TEST_F(AnimationStateTest, EventsReachScriptsAndScriptCallsReadTheStateUntilItIsGone)
{
    AnimationClip& clip = ClipOver(0.0f, 2.0f, {StateEventAt(0.5f, "TakeFloat", 0.25f)});
    GameObject& gameObject = NewGameObject("Listener");
    AddListener(gameObject, "a");
    auto* state = new AnimationState;
    state->Init(EngineString("Glide"), &clip, AnimationState::kWrapLoop, false, 0.0);
    state->UpdateTime(gameObject.QueryComponent<Transform>(), 1.0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a TakeFloat 0.250000"}));

    ScriptingObject wrapper = GetAnimationStateScriptingObject(state, AnimationScriptClasses::Get().animationState);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(AnimationStateScriptBindings::get_time(wrapper), 1.0f);
    AnimationStateScriptBindings::set_time(wrapper, 1.5f);
    EXPECT_EQ(state->GetTime(), 1.5);
    AnimationStateScriptBindings::set_speed(wrapper, -2.0f);
    EXPECT_EQ(AnimationStateScriptBindings::get_speed(wrapper), -2.0f);
    EXPECT_EQ(AnimationStateScriptBindings::get_length(wrapper), 2.0f);
    EXPECT_EQ(ScriptingStringToUtf8(AnimationStateScriptBindings::get_name(wrapper)), "Glide");
    // Through the script class's properties, as scripts call them.
    RegisterAnimationInternalCalls();
    auto* reference = static_cast<VexelEngine::TrackedReference_Instance*>(wrapper);
    VexelEngine::AnimationState_set_time(reference, 0.5f, nullptr);
    EXPECT_EQ(VexelEngine::AnimationState_get_time(reference, nullptr), 0.5f);
    EXPECT_EQ(VexelEngine::AnimationState_get_length(reference, nullptr), 2.0f);

    delete state;
    for (const std::function<void()>& call : std::vector<std::function<void()>>{
             [&] { AnimationStateScriptBindings::get_time(wrapper); }, [&] { AnimationStateScriptBindings::set_time(wrapper, 1.0f); },
             [&] { AnimationStateScriptBindings::get_speed(wrapper); }, [&] { AnimationStateScriptBindings::set_speed(wrapper, 1.0f); },
             [&] { AnimationStateScriptBindings::get_length(wrapper); }, [&] { AnimationStateScriptBindings::get_name(wrapper); },
             [&] { AnimationStateScriptBindings::get_time(nullptr); }})
    {
        ManagedException* raised = RaisedBy(call);
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(raised->klass, &NullReferenceException_Class);
        EXPECT_EQ(ScriptingStringToUtf8(raised->message), "GetRef");
    }
}
