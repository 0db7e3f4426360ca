#include "Runtime/Animation/AnimationState.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventDispatch.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    int SignOf(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

    // The script components of the component's game object receive it.
    class ScriptEventSink : public AnimationEventSink
    {
    public:
        void Send(AnimationEvent& event, Component& component, AnimationState& state) override
        {
            SendAnimationEvent(event, component, &state, nullptr, nullptr);
        }
    };
}

AnimationState::AnimationState() { m_ClipNode.owner = this; }

AnimationState::~AnimationState()
{
    m_Clip = nullptr;
    m_MixingTransforms.clear();
    m_Name.clear();
    ReleaseCurves();
    m_ClipNode.Unlink();
    if (m_ScriptHandle != 0)
    {
        if (ScriptingObject wrapper = ScriptingGCHandleGetTarget(m_ScriptHandle))
            static_cast<ScriptingNativeRecordWrapper*>(wrapper)->nativeRecord = nullptr;
        ScriptingGCHandleFree(m_ScriptHandle);
        m_ScriptHandle = 0;
    }
}

void AnimationState::Reset()
{
    ReleaseCurves();
    m_ClipNode.Unlink();
    m_Clip = nullptr;
    m_Name.clear();
    m_ParentName.clear();
    m_MixingTransforms.clear();
    m_Flags = 0;
    m_ClipStart = m_ClipStop = 0.0f;
}

void AnimationState::TakeClipRange()
{
    if (m_Clip == nullptr)
        return;
    const std::pair<float, float> range = m_Clip->GetRange();
    m_ClipStart = range.first;
    m_ClipStop = range.second;
    SetFlag(kHasEvents, !m_Clip->GetEvents().empty());
}

void AnimationState::Init(const EngineString& name, AnimationClip* clip, int32_t wrapMode, bool isClone, double globalTime)
{
    m_ClipNode.Unlink();
    m_Clip = clip;
    m_ClipStart = m_ClipStop = 0.0f;
    SetFlag(kHasEvents, false);
    if (clip != nullptr)
    {
        m_ClipNode.InsertBefore(clip->GetDependentStates());
        TakeClipRange();
    }
    m_Name = name;
    SetFlag(kIsClone, isClone);
    m_Weight = 0.0f;
    m_WrappedTime = 0.0f;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_FadeOutLength = 0.0f;
    m_BlendMode = 0;
    m_EventIndex = -1;
    m_Speed = m_EffectiveSpeed = 1.0f;
    m_Flags = uint16_t(m_Flags & (kOwnsCurves | kHasEvents | kIsClone));
    SetEventIndexState(kEventSearchNeeded);
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f);
    m_DirtyMask = kDirtyRebind | kDirtyResort;
}

void AnimationState::UpdateStopTime()
{
    const bool forward = m_Speed >= 0.0f;
    if (m_WrapMode == kWrapNone || m_WrapMode == kWrapClampStop)
        m_StopTime = forward ? m_ClipStop : m_ClipStart;
    else
        m_StopTime = forward ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

void AnimationState::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(float(m_Time));
    UpdateStopTime();
}

float AnimationState::WrapTime(float t) const
{
    const float start = m_ClipStart;
    const float stop = m_ClipStop;
    if (start <= t && t < stop)
        return t;
    switch (m_WrapMode)
    {
        case kWrapClampStop:
        case kWrapClampHold:
            return t >= stop ? stop : start;
        case kWrapLoop:
        {
            const float length = stop - start;
            // A clip of no length has one pose: its start (no division by its length).
            if (!(length > 0.0f))
                return start;
            return start + ((t - start) - length * std::floor((t - start) / length));
        }
        case kWrapPingPong:
        {
            const float length = stop - start;
            if (!(length > 0.0f))
                return start;
            const float x = t - start;
            const float w = x - 2.0f * length * std::floor(x / (2.0f * length)) - length;
            return start + (length - std::fabs(w));
        }
        default:
            return t;
    }
}

void AnimationState::SetTime(double t)
{
    m_Time = t;
    m_WrappedTime = WrapTime(float(t));
    SetEventIndexState(kEventSearchNeeded);
}

int64_t AnimationState::HalfCycle(double time) const
{
    const double length = double(m_ClipStop) - double(m_ClipStart);
    if (!(length > 0.0))
        return 0;
    float k = float((time - double(m_ClipStart)) / length);
    if (!std::isfinite(k))
        return 0;
    if (k < 0.0f)
        k -= 0.99999994f;
    return int64_t(k);
}

void AnimationState::SetSpeed(float speed)
{
    if (GetEventIndexState() == kHeldAtEvent && speed != 0.0f)
    {
        int direction = speed > 0.0f ? 1 : -1;
        if (m_WrapMode == kWrapPingPong && (HalfCycle(m_Time) & 1) != 0)
            direction = -direction;
        SetEventIndexState(kEventIndexValid);
        m_EventIndex += direction;
    }
    else if (SignOf(m_Speed) != SignOf(speed))
        SetEventIndexState(kEventSearchNeeded);
    m_Speed = m_EffectiveSpeed = speed;
    UpdateStopTime();
}

void AnimationState::SetEnabled(bool on)
{
    if (on && !IsEnabled())
        if (TimeManager* time = GetTimeManagerPtr())
            m_LastGlobalTime = time->GetCurTime();
    SetFlag(kEnabled, on);
}

void AnimationState::Stop()
{
    if (IsEnabled() && (m_Flags & kAutoCleanup))
        SetFlag(kCleanupPending, true);
    SetFlag(kEnabled | kFading | kStopWhenFaded, false);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f);
    SetEventIndexState(kEventSearchNeeded);
}

void AnimationState::FadeTo(float target, float length, bool stopWhenFaded)
{
    const float speed = length > 0.001f ? (target - m_Weight) / length : (target - m_Weight) * kImmediateFadeSpeed;
    const bool keepCurrent = IsFading() && std::fabs(m_TargetWeight - target) < 1e-4f && std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!keepCurrent)
        m_FadeSpeed = speed;
    if (std::fabs(m_FadeSpeed) < 1e-4f)
        m_FadeSpeed = kImmediateFadeSpeed;
    m_TargetWeight = target;
    SetFlag(kFadeOutBegun, false);
    SetFlag(kStopWhenFaded, stopWhenFaded);
    SetFlag(kFading, true);
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    SetFlag(kFading | kFadeOutBegun, false);
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

bool AnimationState::StepFade(bool instant, float step)
{
    m_Weight += m_FadeSpeed * step;
    const bool reached = instant || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) || (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!reached)
        return false;
    m_Weight = m_TargetWeight;
    SetFlag(kFading | kFadeOutBegun, false);
    if (!(m_Flags & kStopWhenFaded))
        return false;
    m_WrappedTimeAtStop = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::FireEvents(bool forward, float target, int64_t cycle, Component* animation, AnimationEventSink* sink)
{
    if (m_Clip == nullptr)
        return true;
    const AnimationEventList& events = m_Clip->GetEvents();
    if (GetEventIndexState() == kEventSearchNeeded)
    {
        int32_t found = -1;
        if (forward)
        {
            for (size_t i = 0; i < events.size() && found < 0; ++i)
                if (events[i].time >= m_WrappedTime)
                    found = int32_t(i);
        }
        else
        {
            for (size_t i = events.size(); i-- > 0 && found < 0;)
                if (events[i].time <= m_WrappedTime)
                    found = int32_t(i);
        }
        if (found >= 0)
        {
            m_EventIndex = found;
            SetEventIndexState(kEventIndexValid);
        }
        else
            SetEventIndexState(kNoEventAhead);
    }
    // Nothing ahead (or held at an event): an index kept from before must not fire again.
    if (GetEventIndexState() != kEventIndexValid || m_EventIndex < 0)
        return true;

    static ScriptEventSink s_Scripts;
    AnimationEventSink* receiver = sink != nullptr ? sink : &s_Scripts;
    while (m_EventIndex >= 0 && size_t(m_EventIndex) < m_Clip->GetEvents().size())
    {
        AnimationEvent& event = m_Clip->GetStored().m_Events[size_t(m_EventIndex)];
        if (forward ? target < event.time : event.time < target)
            break;
        const float eventTime = event.time;
        const float wrappedBefore = m_WrappedTime;
        const float speedBefore = m_EffectiveSpeed;
        if (animation != nullptr)
            receiver->Send(event, *animation, *this);
        if (GetEventIndexState() == kEventSearchNeeded)
        {
            if (SignOf(speedBefore) == SignOf(m_EffectiveSpeed) || m_WrappedTime != wrappedBefore)
                return false;
            // The handler only turned round: playback continues from this event.
            const double length = double(m_ClipStop) - double(m_ClipStart);
            double cycleTime = eventTime;
            if (m_WrapMode == kWrapLoop)
                cycleTime = double(m_ClipStart) + double(cycle) * length + (double(eventTime) - double(m_ClipStart));
            else if (m_WrapMode == kWrapPingPong)
                cycleTime = double(m_ClipStart) + double(cycle) * length +
                            ((cycle & 1) != 0 ? double(m_ClipStop) - double(eventTime) : double(eventTime) - double(m_ClipStart));
            m_Time = cycleTime;
            m_WrappedTime = eventTime;
            if (m_EffectiveSpeed == 0.0f)
                SetEventIndexState(kHeldAtEvent);
            else
            {
                int direction = m_EffectiveSpeed > 0.0f ? 1 : -1;
                if (m_WrapMode == kWrapPingPong && (cycle & 1) != 0)
                    direction = -direction;
                m_EventIndex += direction;
                SetEventIndexState(kEventIndexValid);
            }
            return false;
        }
        m_EventIndex += forward ? 1 : -1;
        if (m_EventIndex < 0)
            break;
    }
    return true;
}

bool AnimationState::UpdateTime(Component* animation, double globalTime, AnimationEventSink* sink)
{
    const float dt = float(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float delta = m_EffectiveSpeed * dt;
    if (delta != 0.0f)
    {
        const double oldTime = m_Time;
        m_Time += double(delta);
        const double T = m_Time;
        const float w0 = m_WrappedTime;
        float t = w0 + delta;
        const float start = m_ClipStart;
        const float stop = m_ClipStop;
        const double length = double(stop) - double(start);
        const bool forward = m_EffectiveSpeed >= 0.0f;
        const bool events = (m_Flags & kHasEvents) != 0 && m_Clip != nullptr;
        switch (m_WrapMode)
        {
            case kWrapNone:
                if (events)
                    FireEvents(forward, t, 0, animation, sink);
                break;
            case kWrapClampStop:
            case kWrapClampHold:
                t = float(std::clamp(T, double(start), double(stop)));
                if (events)
                    FireEvents(forward, float(T), 0, animation, sink);
                break;
            case kWrapLoop:
            {
                const bool passedStop = t >= stop;
                const bool passedStart = t < start;
                if (!(length > 0.0))
                {
                    // No length to wrap over: the one pose, its events once.
                    t = start;
                    if (events)
                        FireEvents(forward, stop, 0, animation, sink);
                    break;
                }
                const double cycles = std::floor((T - double(start)) / length);
                if (passedStop || passedStart)
                    t = float(double(start) + ((T - double(start)) - length * cycles));
                if (!events)
                    break;
                const int64_t cycle = int64_t(cycles);
                if (!passedStop && !passedStart)
                    FireEvents(forward, t, cycle, animation, sink);
                else if (passedStop)
                {
                    if (FireEvents(true, stop, cycle - 1, animation, sink))
                    {
                        m_EventIndex = 0;
                        SetEventIndexState(kEventIndexValid);
                        FireEvents(true, t, cycle, animation, sink);
                    }
                }
                else if (FireEvents(false, start, cycle + 1, animation, sink))
                {
                    m_EventIndex = int32_t(m_Clip->GetEvents().size()) - 1;
                    SetEventIndexState(kEventIndexValid);
                    FireEvents(false, t, cycle, animation, sink);
                }
                break;
            }
            case kWrapPingPong:
            {
                t = WrapTime(float(T));
                if (!events)
                    break;
                if (!(length > 0.0))
                {
                    FireEvents(forward, stop, 0, animation, sink);
                    break;
                }
                const int64_t oldHalf = HalfCycle(oldTime);
                const int64_t newHalf = HalfCycle(T);
                const bool oldDirection = forward != ((oldHalf & 1) != 0);
                const bool newDirection = forward != ((newHalf & 1) != 0);
                if (oldHalf == newHalf)
                    FireEvents(oldDirection, t, newHalf, animation, sink);
                else if (FireEvents(oldDirection, oldDirection ? stop : start, oldHalf, animation, sink))
                {
                    // Back from the end reached, past an event lying exactly on it.
                    const AnimationEventList& list = m_Clip->GetEvents();
                    int32_t next = -1;
                    if (newDirection)
                    {
                        for (size_t i = 0; i < list.size() && next < 0; ++i)
                            if (list[i].time > start)
                                next = int32_t(i);
                    }
                    else
                    {
                        for (size_t i = list.size(); i-- > 0 && next < 0;)
                            if (list[i].time < stop)
                                next = int32_t(i);
                    }
                    if (next >= 0)
                    {
                        m_EventIndex = next;
                        SetEventIndexState(kEventIndexValid);
                        FireEvents(newDirection, t, newHalf, animation, sink);
                    }
                    else
                        SetEventIndexState(kNoEventAhead);
                }
                break;
            }
            default:
                ErrorString("Unknown wrapMode");
                break;
        }
        // An event handler that set the time keeps its value.
        if (m_WrappedTime == w0)
            m_WrappedTime = t;
    }

    bool stopped = false;
    if (!(m_Flags & kFadeOutBegun) && (m_WrapMode == kWrapNone || m_WrapMode == kWrapClampStop))
    {
        const double over = m_Speed >= 0.0f ? m_Time - (double(m_StopTime) - double(m_FadeOutLength)) : (double(m_StopTime) + double(m_FadeOutLength)) - m_Time;
        if (over > 0.0)
        {
            FadeTo(0.0f, m_FadeOutLength, true);
            SetFlag(kFadeOutBegun, true);
            stopped = StepFade(m_FadeOutLength == 0.0f, float(over));
        }
    }
    if (IsFading())
        return StepFade(false, dt);
    return stopped;
}

void AnimationState::BeginFinalSample()
{
    std::swap(m_WrappedTime, m_WrappedTimeAtStop);
    m_SavedWeight = m_Weight;
    m_Weight = kFinalSampleWeight;
    SetFlag(kEnabled, true);
}

void AnimationState::EndFinalSample()
{
    std::swap(m_WrappedTime, m_WrappedTimeAtStop);
    m_Weight = m_SavedWeight;
    SetFlag(kEnabled, false);
}

bool AnimationState::IncludesTransform(const Transform& transform) const
{
    if (m_MixingTransforms.empty())
        return true;
    if (m_MixingTransforms.count({transform.GetInstanceID(), false}) != 0)
        return true;
    for (const Transform* at = &transform; at != nullptr; at = at->GetParent())
        if (m_MixingTransforms.count({at->GetInstanceID(), true}) != 0)
            return true;
    return false;
}

void AnimationState::AllocateCurves(size_t count)
{
    ReleaseCurves();
    m_Curves = new CurveEntry[count]();
    SetFlag(kOwnsCurves, true);
}

void AnimationState::ReleaseCurves()
{
    if (m_Flags & kOwnsCurves)
        delete[] m_Curves;
    m_Curves = nullptr;
    SetFlag(kOwnsCurves, false);
}

void AnimationState::ShareCurves(const AnimationState& other)
{
    ReleaseCurves();
    m_Curves = other.m_Curves;
}

void AnimationState::LegacyClipChangedCallback(AnimationClip* clip, ListNode<AnimationState>& users)
{
    for (ListNode<AnimationState>* node = users.next; node != nullptr && node != &users; node = node->next)
    {
        AnimationState& state = *node->owner;
        if (clip != nullptr)
            state.TakeClipRange();
        else
        {
            state.m_Clip = nullptr;
            state.SetFlag(kHasEvents, false);
        }
        state.m_DirtyMask |= kDirtyRebind;
    }
    if (clip == nullptr)
        while (users.next != nullptr && users.next != &users)
            users.next->Unlink();
}

ScriptingObject GetAnimationStateScriptingObject(AnimationState* state, ScriptingClassPtr klass)
{
    if (state == nullptr || klass == nullptr)
        return nullptr;
    uint32_t& handle = state->GetScriptHandle();
    if (handle != 0)
    {
        if (ScriptingObject wrapper = ScriptingGCHandleGetTarget(handle))
            return wrapper;
        ScriptingGCHandleFree(handle);
        handle = 0;
    }
    ScriptingObject wrapper = ScriptingObjectNew(klass);
    if (wrapper == nullptr)
        return nullptr;
    static_cast<ScriptingNativeRecordWrapper*>(wrapper)->nativeRecord = state;
    handle = ScriptingGCHandleNew(wrapper);
    return wrapper;
}
