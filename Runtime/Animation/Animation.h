// Animation (class 111): the legacy animation component. It plays the legacy clips of its list on
// its game object's hierarchy: one AnimationState a clip (built on first use) plus queued clones,
// play, queued play and cross-fade requests by name with a play mode, and once per frame (per
// fixed step when it animates physics) the update that advances the states, starts queued plays
// and samples the result into transforms, activity, fields and materials (LegacyCurveBinding.h,
// LegacyBlending.h). With culling by renderers it skips its updates while no renderer below it is
// visible and catches up when one shows. Main thread only.
#pragma once
#include <cstdint>
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/LegacyCurveBinding.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"

class AnimationClip;
class Renderer;
class Transform;

class Animation : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(Animation, Behaviour, false)
public:
    enum { kClassVersion = 3 };
    enum CullingType : int32_t
    {
        kCullingNone = 0,
        kCullingByRenderers = 1
    };
    // Play modes: 0 affects the target's layer, 4 every layer; 1 queues behind the target's layer.
    enum PlayMode : int32_t
    {
        kStopSameLayer = 0,
        kQueueBehindLayer = 1,
        kStopAllLayers = 4
    };
    enum Flags : uint32_t
    {
        kRebindNeeded = 1,
        kResortNeeded = 2,
        // Within an update: some state asks for a sample.
        kNeedsSample = 4
    };
    static constexpr int kMaxActiveStates = 32;
    typedef dynamic_array<AnimationState*> States;

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;

    // Hands the clips' changed callback over, makes the update lists and the network provider,
    // installs the player loop's animation hook, registers the field renames; and the reverse.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int mode) override;
    void CleanupBeforeDelete() override;
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Stored fields.
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically != 0; }
    void SetPlayAutomatically(bool on) { m_PlayAutomatically = on ? 1 : 0; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics != 0; }
    void SetAnimatePhysics(bool on) { m_AnimatePhysics = on ? 1 : 0; }
    int32_t GetCullingType() const { return m_CullingType; }
    void SetCullingType(int32_t type) { m_CullingType = type; }
    InstanceID GetDefaultClip() const { return m_Animation; }
    void SetDefaultClip(InstanceID clip) { m_Animation = clip; }
    const dynamic_array<InstanceID>& GetClips() const { return m_Animations; }
    // Replaces the clip list; the states are built again on their next use.
    void SetClips(const dynamic_array<InstanceID>& clips);

    // States: built from the clip list when the list holds none (one per legacy clip).
    void BuildStates();
    const States& GetStates() const { return m_States; }
    size_t GetStateCount();
    AnimationState* GetStateAtIndex(size_t index);
    AnimationState* GetState(const char* name);
    AnimationState* GetStateWithClip(const AnimationClip* clip);
    AnimationClip* CheckLegacyClip(AnimationClip* clip);

    // Play requests. Play answers true even for an unknown name (which logs an error).
    bool Play(const char* name, int32_t mode);
    bool PlayDefaultClip(int32_t mode);
    void QueueByName(const char* name);
    void CrossFadeByName(const char* name, int32_t mode, float fade);
    void PlayStateWithMode(AnimationState& state, int32_t mode);
    AnimationState* PlayState(AnimationState& state, bool playNow, int32_t mode, float fade);
    void CrossFadeStates(AnimationState& target, int32_t mode, bool stopQueued, float fade);
    AnimationState* CreateQueuedClone(AnimationState& state);
    bool IsPlaying(const char* name);
    bool HasPlayingState() const;
    size_t GetQueueLength() const { return m_Queue.size(); }

    // Samples the enabled states without advancing time.
    void Sample();
    // One update at globalTime: synced layers, state times and events, the queue, the sample.
    void UpdateAnimation(double globalTime);
    void SyncLayer(int32_t layer);
    void ProcessQueue();

    // Culling by renderers.
    void WatchRenderers();
    void UnwatchRenderers();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible != 0; }
    const dynamic_array<Renderer*>& GetWatchedRenderers() const { return m_WatchedRenderers; }
    // Which update list holds the component: 0 none, 1 the normal list, 2 the physics list.
    int GetUpdateList() const;

    // Layers kept in step (nothing in this system adds one; tests do).
    dynamic_array<int32_t>& GetSyncedLayers() { return m_SyncedLayers; }

    // Binding (LegacyCurveBinding.cpp) and the sample step (LegacyBlending.cpp).
    void RebuildBindings();
    void ValidateBoundCurves();
    void ClearBoundCurves();
    void SampleAndApply();
    bool RebuildActiveStates();
    void BlendAndApply();
    void BlendAndApplyPerCurve();
    void ApplyAdditive();
    void SendTransformChanges();
    void SortStates();
    const dynamic_array<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const dynamic_array<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    int32_t GetTransformChangeMask() const { return m_TransformChangeMask; }
    uint32_t GetFlags() const { return m_Flags; }
    int32_t GetActiveStateCount() const { return m_ActiveStateCount; }

    ListNode<Animation>& GetUpdateNode() { return m_ListNode; }

private:
    struct QueuedPlay
    {
        int32_t mode;
        int32_t reserved;
        float fadeLength;
        AnimationState* clone;
    };

    void DestroyStates();
    void StopAllStates();
    void RemoveQueueEntry(size_t index);
    static void RendererEvent(void* userData, Object* sender, int eventCode);
    bool AnyWatchedRendererVisible() const;
    void ReportNotFound(const char* name);
    void ReportNotAttached(const AnimationState& state);

    int32_t m_WrapMode = 0;
    uint8_t m_PlayAutomatically = 1;
    uint8_t m_AnimatePhysics = 0;
    uint8_t m_Visible = 0;
    int32_t m_CullingType = kCullingNone;
    dynamic_array<Transform*> m_AnimatedTransforms;
    int32_t m_TransformChangeMask = 0;
    dynamic_array<Renderer*> m_WatchedRenderers;
    dynamic_array<BoundCurve> m_BoundCurves;
    States m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int32_t m_ActiveStateCount = 0;
    uint32_t m_Flags = 0;
    ListNode<Animation> m_ListNode;
    dynamic_array<int32_t> m_SyncedLayers;
    InstanceID m_Animation = 0;
    dynamic_array<InstanceID> m_Animations;
    dynamic_array<QueuedPlay> m_Queue;
};

// The player loop's animation hook: the physics list inside a fixed step, else the normal list.
void UpdateLegacyAnimations();
