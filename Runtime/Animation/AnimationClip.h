// AnimationClip (class 74): one piece of animation as an asset: keyframed curve sets, rotation curves
// that may be stored compressed, events, and for clips made for the animator a muscle clip with
// its binding table. It tells its users (animators, and legacy states through one process-wide
// callback) when it was loaded, renamed or is about to go, and knows its time range.
#pragma once
#include <cstdint>
#include <utility>
#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/CurveSets.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animation/MuscleClipBlob.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/AABB.h"

class AnimationState;
class Component;

enum : uint32_t
{
    // A compressed clip transfers no compressed rotation list (its rotation curves stay as they are).
    kTransferOmitCompressedRotations = 0x2000000
};

// The clip's serialized fields after its name, held together so that a read goes into a fresh copy
// and is kept only when the data held all of it.
struct AnimationClipStoredFields
{
    bool m_Legacy = false;
    bool m_Compressed = false;
    // Stored and transferred; nothing here reads it.
    bool m_UseHighQualityCurve = true;
    QuaternionCurveSet m_RotationCurves;
    Vector3CurveSet m_EulerCurves;
    Vector3CurveSet m_PositionCurves;
    Vector3CurveSet m_ScaleCurves;
    FloatCurveSet m_FloatCurves;
    PPtrCurveSet m_PPtrCurves;
    float m_SampleRate = 60.0f;
    // Wrap-mode numbers: 0 none, 1 clamp and stop, 2 loop, 4 ping-pong, 8 clamp and hold.
    int32_t m_WrapMode = 0;
    AABB m_Bounds;
    kinetra::MuscleClipBlob m_MuscleClip;
    AnimationClipBindingConstant m_ClipBindingConstant;
    AnimationEventList m_Events;

    AnimationClipStoredFields() = default;
    // Everything but the muscle clip, which the copy starts without.
    AnimationClipStoredFields(const AnimationClipStoredFields& other);
    AnimationClipStoredFields& operator=(const AnimationClipStoredFields&) = delete;
    void Swap(AnimationClipStoredFields& other);
};

class alignas(16) AnimationClip : public Motion
{
    VEXEL_DECLARE_OBJECT_CLASS(AnimationClip, Motion, false)
public:
    enum { kClassVersion = 6 };

    // The legacy module's one callback: (the clip, or null when it is going; its dependent states).
    typedef void (*ClipChangedCallback)(AnimationClip* clip, ListNode<AnimationState>& dependentStates);
    typedef dynamic_array<InstanceID> ClipInstanceIDs;

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    // The renames of old fields for the matching reader.
    static void InitializeClass();
    static void SetClipChangedCallback(ClipChangedCallback callback);

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override {}
    // Users hear of a real change only.
    void SetName(const char* name) override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Motion's questions; every one reads the muscle clip through GetMuscleClip.
    float GetMuscleDuration() const override;
    float GetAverageAngularSpeed() const override;
    Vector3f GetAverageSpeed() const override;
    float GetTurnAdjustedSpeed() const override;
    bool AnimatesHumanoid() const override;
    bool HasLoopTime() const override;
    bool IsLegacy() const override { return m_Stored.m_Legacy; }
    // The clip's own instance id.
    virtual void CollectClips(ClipInstanceIDs& clips);

    // (start, stop) of every curve, reference key (held one frame) and event; (0, 1) for a loaded clip
    // with none; (0, 0) for one never loaded. Cached until the next load.
    std::pair<float, float> GetRange();
    float GetLength() { const std::pair<float, float> range = GetRange(); return range.second - range.first; }
    // The muscle clip when the clip has one (a record and a stored size), else null.
    const kinetra::ClipMuscleConstant* GetMuscleClip() const { return m_Stored.m_MuscleClip.Get(); }
    // Drops the muscle clip, frees its blocks and the binding table's storage.
    void ReleaseMuscleClip();

    // Fires the events crossed between from and to (Runtime/Animation/AnimationEventDispatch.h).
    void FireEvents(Component& component, const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo, bool backwards, float from, float to);

    AnimationClipStoredFields& GetStored() { return m_Stored; }
    const AnimationClipStoredFields& GetStored() const { return m_Stored; }
    float GetSampleRate() const { return m_Stored.m_SampleRate; }
    int32_t GetWrapMode() const { return m_Stored.m_WrapMode; }
    const AnimationEventList& GetEvents() const { return m_Stored.m_Events; }
    ListNode<AnimationState>& GetDependentStates() { return m_DependentStates; }

private:
    template<class TransferFunction> void TransferStored(AnimationClipStoredFields& stored, TransferFunction& transfer);
    void SendToUsers(const MessageIdentifier& message);

    AnimationClipStoredFields m_Stored;
    // The legacy states playing the clip; their nodes live in the states.
    ListNode<AnimationState> m_DependentStates;
    // (+infinity, -infinity): computed again on the next GetRange.
    std::pair<float, float> m_CachedRange{0.0f, 0.0f};
};
