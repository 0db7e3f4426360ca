// A clip's muscle clip: the form in which the animation runtime samples a clip. Its curve data
// (Clip), the settings the runtime applies to root motion and looping, a delta pose, the map from
// the runtime's 155 generic channels to the clip's curves, and per-curve start, stop and
// reference values. It lives in the clip's blob with everything it points to (MuscleClipBlob.h).
#pragma once
#include <cstdint>
#include "Runtime/Animation/Clip.h"
#include "Runtime/Animation/HumanPose.h"
#include "Runtime/Animation/OffsetPtr.h"
#include "Runtime/Animation/StaticVector.h"
#include "Runtime/Animation/Xform.h"

namespace kinetra
{
// The runtime's generic channels, in the order of a muscle clip's m_IndexArray: root motion and
// body root (translation x, y, z, rotation x, y, z, w each), the goals in the runtime's goal order
// with the same seven each, the muscles, the fingers of the left then the right hand, and the
// translation degrees of freedom with x, y, z each.
enum MuscleChannel : int32_t
{
    kMotionChannelStart = 0,
    kRootChannelStart = 7,
    kChannelsPerTransform = 7,
    kGoalChannelStart = 14,
    kMuscleChannelStart = kGoalChannelStart + int32_t(kHumanGoalCount) * kChannelsPerTransform,
    kLeftFingerChannelStart = kMuscleChannelStart + int32_t(kHumanMuscleCount),
    kRightFingerChannelStart = kLeftFingerChannelStart + int32_t(kHandDoFCount),
    kTDoFChannelStart = kRightFingerChannelStart + int32_t(kHandDoFCount),
    kMuscleChannelCount = kTDoFChannelStart + 3 * int32_t(kHumanTDoFCount)
};
static_assert(kMuscleChannelStart == 42 && kLeftFingerChannelStart == 94 && kRightFingerChannelStart == 114 && kTDoFChannelStart == 134
                  && kMuscleChannelCount == 155,
              "the channel order of a muscle clip's index array");

// A clip curve's value at the start and at the stop of the clip.
struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    static constexpr bool kStoredAsBlock = true;
    static const char* GetTypeString() { return "ValueDelta"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct alignas(16) ClipMuscleConstant
{
    static constexpr int kVersion = 2;

    HumanPose m_DeltaPose;
    math::xform m_StartX;
    math::xform m_LeftFootStartX;
    math::xform m_RightFootStartX;
    // x, y, z.
    math::float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    // The runtime maps normalised time 0..1 onto m_StartTime..m_StopTime (seconds).
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    // Degrees about the vertical axis.
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    // The clip curve that animates each generic channel, or -1.
    staticvector<int32_t, kMuscleChannelCount> m_IndexArray;
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    // Empty: the runtime takes the start values instead.
    uint32_t m_ValueArrayReferencePoseCount = 0;
    OffsetPtr<float> m_ValueArrayReferencePose;
    bool m_Mirror = false;
    // The normalised time wraps instead of being clamped to 0..1.
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    ClipMuscleConstant();

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    // Data of version 1 loops by m_LoopBlend (matching reader only). A stored m_Clip read into a
    // null pointer gets a Clip from the blob allocator; without a stored m_Clip it stays null.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
}
