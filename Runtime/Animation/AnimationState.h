// AnimationState: one clip as a legacy Animation component plays it: its time and how that time
// wraps over the clip, its speed, its blend weight and weight fading, its layer, whether it plays,
// the window of clip events still to fire, and the curves it contributes to the component's bound
// curves. A runtime record only (never serialized), reached by scripts through its managed wrapper
// (VexelEngine.AnimationState, a tracked reference holding the state's address).
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class AnimationClip;
class AnimationState;
class Component;
class Transform;
struct AnimationEvent;

// Where a clip event goes. The default sends it to the scripts of the component's game object;
// a component of the legacy kind passes itself.
class AnimationEventSink
{
public:
    virtual void Send(AnimationEvent& event, Component& component, AnimationState& state) = 0;

protected:
    ~AnimationEventSink() {}
};

class AnimationState
{
public:
    // Wrap-mode numbers shared by clips and states.
    enum WrapMode : int32_t
    {
        kWrapNone = 0,
        kWrapClampStop = 1,
        kWrapLoop = 2,
        kWrapPingPong = 4,
        kWrapClampHold = 8
    };
    enum Flags : uint16_t
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kAutoCleanup = 0x8,
        kOwnsCurves = 0x10,
        kFadeOutBegun = 0x20,
        kCleanupPending = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        // The event index's state (bits 9 and 10).
        kEventIndexStateMask = 0x600
    };
    enum EventIndexState : uint16_t
    {
        kEventIndexValid = 0,
        kEventSearchNeeded = 0x200,
        kNoEventAhead = 0x400,
        kHeldAtEvent = 0x600
    };
    enum DirtyBits : int32_t
    {
        kDirtyRebind = 1,
        kDirtyResort = 2
    };
    // The change of a fade that is immediate, in weight per second.
    static constexpr float kImmediateFadeSpeed = 100000.0f;
    // The weight of a final sample: just above blending's threshold of 0.0001.
    static constexpr float kFinalSampleWeight = 0.0001001f;

    // The clip curve this state contributes to one of the component's bound curves (its kind is
    // the bound curve's), or null.
    typedef const void* CurveEntry;
    // The mixing set: transforms (by instance id) with their recursive flag.
    typedef std::set<std::pair<InstanceID, bool>> MixingTransforms;

    // Reset: an empty state (no clip, empty names and mixing set, no curve table, not a clone).
    AnimationState();
    // Clears the clip, frees an owned curve table, leaves the clip's list, and clears the script
    // wrapper's pointer (scripts holding it see a state that is gone) before freeing its handle.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Reset();
    // Joins the clip's dependent states and takes its range and whether it has events (a null clip
    // keeps the range [0, 0]); everything else starts stopped at time 0, weight 0, speed 1.
    void Init(const EngineString& name, AnimationClip* clip, int32_t wrapMode, bool isClone, double globalTime);

    void SetWrapMode(int32_t mode);
    int32_t GetWrapMode() const { return m_WrapMode; }
    // t mapped into the clip range by the wrap mode. On a clip of no length loop and ping-pong
    // answer its start.
    float WrapTime(float t) const;

    void SetTime(double t);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    // A sign change (0 counts as its own sign) asks for an event search; a state held at an event
    // by a speed of 0 moves on past it.
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    // Enabling a disabled state moves its last global time to now (the time manager's clock), so
    // it never jumps by the time it spent disabled.
    void SetEnabled(bool on);
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    // Disables and rewinds to 0 (an enabled queued clone asks to be cleaned up); the weight stays.
    void Stop();

    void FadeTo(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    float GetWeight() const { return m_Weight; }
    // The weight as given, fading and its target untouched (the network view's).
    void SetWeightRaw(float weight) { m_Weight = weight; }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }

    // Advances to globalTime: time and its wrap, the clip events crossed (into sink, or the scripts
    // of animation's game object when sink is null; none without a component), the automatic
    // fade-out of a stopping state and fading. True when the state stopped by fading out.
    bool UpdateTime(Component* animation, double globalTime, AnimationEventSink* sink = nullptr);
    // One fading step; true when the target was reached and the state stopped because of it.
    bool StepFade(bool instant, float step);

    // A state that stopped in this update is sampled once more at its final time.
    void BeginFinalSample();
    void EndFinalSample();

    bool IncludesTransform(const Transform& transform) const;
    const MixingTransforms& GetMixingTransforms() const { return m_MixingTransforms; }
    void AddMixingTransform(InstanceID transform, bool recursive) { m_MixingTransforms.insert({transform, recursive}); }

    void AllocateCurves(size_t count);
    void ReleaseCurves();
    // Uses the other state's table without owning it.
    void ShareCurves(const AnimationState& other);
    CurveEntry* GetCurves() const { return m_Curves; }

    uint16_t GetFlags() const { return m_Flags; }
    uint16_t GetEventIndexState() const { return uint16_t(m_Flags & kEventIndexStateMask); }
    int32_t GetEventIndex() const { return m_EventIndex; }
    int32_t GetDirtyMask() const { return m_DirtyMask; }
    void ClearDirtyMask() { m_DirtyMask = 0; }
    float GetStopTime() const { return m_StopTime; }
    float GetClipStart() const { return m_ClipStart; }
    float GetLength() const { return m_ClipStop; }
    int32_t GetLayer() const { return m_Layer; }
    void SetLayer(int32_t layer) { m_Layer = layer; }
    int32_t GetBlendMode() const { return m_BlendMode; }
    double GetLastGlobalTime() const { return m_LastGlobalTime; }
    AnimationClip* GetClip() const { return m_Clip; }
    const EngineString& GetName() const { return m_Name; }
    const EngineString& GetParentName() const { return m_ParentName; }
    void SetParentName(const EngineString& name) { m_ParentName = name; }
    void SetAutoCleanup(bool on) { SetFlag(kAutoCleanup, on); }
    // The component destroys the state at its next update.
    void MarkCleanupPending() { SetFlag(kCleanupPending, true); }
    // A synced layer's speed, which the state advances by until the speed is set again.
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }

    // The node in the dependent-state list of the clip it plays.
    ListNode<AnimationState>& GetClipNode() { return m_ClipNode; }
    // The strong handle of the script wrapper, 0 while it has none.
    uint32_t& GetScriptHandle() { return m_ScriptHandle; }

    // The clip told its dependent states that it changed (clip) or is going (null).
    static void LegacyClipChangedCallback(AnimationClip* clip, ListNode<AnimationState>& users);

private:
    void SetFlag(uint16_t flag, bool on) { m_Flags = on ? uint16_t(m_Flags | flag) : uint16_t(m_Flags & ~flag); }
    void SetEventIndexState(uint16_t state) { m_Flags = uint16_t((m_Flags & ~kEventIndexStateMask) | state); }
    void UpdateStopTime();
    void TakeClipRange();
    // Fires the clip's events from the event index in the direction up to target; false when a
    // handler's change of time or direction ended the firing.
    bool FireEvents(bool forward, float target, int64_t cycle, Component* animation, AnimationEventSink* sink);
    // The half-cycle of a ping-pong time (negative ones counted down).
    int64_t HalfCycle(double time) const;

    uint32_t m_ScriptHandle = 0;
    CurveEntry* m_Curves = nullptr;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_TargetWeight = 0.0f;
    uint16_t m_Flags = 0;
    int32_t m_EventIndex = -1;
    int32_t m_DirtyMask = 0;
    int32_t m_WrapMode = kWrapNone;
    int32_t m_BlendMode = 0;
    float m_FadeSpeed = 0.0f;
    float m_WrappedTimeAtStop = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_ClipStart = 0.0f;
    float m_ClipStop = 0.0f;
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipNode;
    EngineString m_Name;
    EngineString m_ParentName;
    MixingTransforms m_MixingTransforms;
};

// The script wrapper of a state: the handle's object while it lives; otherwise (freeing a stale
// handle) a new object of klass held by a new strong handle in the state, pointing at the state.
// Null for no state, no class, or a wrapper that cannot be made.
ScriptingObject GetAnimationStateScriptingObject(AnimationState* state, ScriptingClassPtr klass);
