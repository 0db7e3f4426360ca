#include "Runtime/Animation/AnimationClip.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/GenericChannelNames.h"
#include "Runtime/Animation/RecordTransfers.h"
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Serialization/Transfer/FieldRenames.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The meta flag of the clip's two compression settings.
constexpr TransferMetaFlags kClipSettingMetaFlag = 16;
// The channels below this one are the motion and root transforms, which every clip may animate.
constexpr int32_t kFirstHumanoidChannel = 14;
// The class ids the clip's bindings name.
constexpr uint16_t kTransformClassID = 4;
constexpr int32_t kAnimatorClassID = 95;
// The attributes of a transform binding.
enum : uint32_t
{
    kBindPosition = 1,
    kBindRotation = 2,
    kBindScale = 3
};

AnimationClip::ClipChangedCallback s_ClipChangedCallback = nullptr; // main thread only

uint32_t NameId(const char* name) { return CRC32Finalize(CRC32Update(CRC32Init(), name, std::strlen(name))); }

bool IsEmptyRange(const std::pair<float, float>& range) { return range.first == kInfinity && range.second == -kInfinity; }

bool AnimatesHumanoidChannels(const AnimationClipStoredFields& stored)
{
    for (const FloatCurve& curve : stored.m_FloatCurves)
        if (curve.classID == kAnimatorClassID && kinetra::FindMuscleIndex(NameId(curve.attribute.c_str())) >= kFirstHumanoidChannel)
            return true;
    if (stored.m_MuscleClip.Get() != nullptr)
        for (const GenericBinding& binding : stored.m_ClipBindingConstant.genericBindings)
            if (binding.classID == kAnimatorClassID)
                return true;
    return false;
}

// Data before version 5 named the root transform's animator curves after the motion transform.
void RenameMotionCurvesToRoot(FloatCurveSet& curves)
{
    static const char* const kRenames[][2] = {{"MotionT.x", "RootT.x"}, {"MotionT.y", "RootT.y"}, {"MotionT.z", "RootT.z"}, {"MotionQ.x", "RootQ.x"},
                                              {"MotionQ.y", "RootQ.y"}, {"MotionQ.z", "RootQ.z"}, {"MotionQ.w", "RootQ.w"}};
    for (FloatCurve& curve : curves)
    {
        if (curve.classID != kAnimatorClassID)
            continue;
        for (const auto& rename : kRenames)
            if (curve.attribute == rename[0])
            {
                curve.attribute = rename[1];
                break;
            }
    }
}

// A muscle clip's value array describes its curves; data that stored no bindings gets them from it:
// a transform's position, rotation or scale for a group of 3, 4 or 3 values, an animator value for
// any other. Stored bindings are kept as they are: appending to them would give every read of the
// same data more bindings than the clip has curves.
void AppendValueArrayBindings(AnimationClipStoredFields& stored)
{
    const kinetra::ClipMuscleConstant* muscle = stored.m_MuscleClip.Get();
    if (!stored.m_ClipBindingConstant.genericBindings.empty() || muscle == nullptr || muscle->m_Clip.IsNull() || muscle->m_Clip->m_Binding.IsNull())
        return;
    const kinetra::ValueArrayConstant& values = *muscle->m_Clip->m_Binding;
    static const uint32_t kPositionX = NameId("PositionX");
    static const uint32_t kQuaternionX = NameId("QuaternionX");
    static const uint32_t kScaleX = NameId("ScaleX");
    for (uint32_t i = 0; i < values.m_ValueArrayCount;)
    {
        const kinetra::ValueConstant& value = values.m_ValueArray[i];
        GenericBinding binding;
        if (value.m_TypeID == kPositionX || value.m_TypeID == kQuaternionX || value.m_TypeID == kScaleX)
        {
            binding.path = value.m_ID;
            binding.classID = kTransformClassID;
            binding.attribute = value.m_TypeID == kPositionX ? kBindPosition : value.m_TypeID == kQuaternionX ? kBindRotation : kBindScale;
            i += value.m_TypeID == kQuaternionX ? 4 : 3;
        }
        else
        {
            binding.attribute = value.m_ID;
            binding.classID = kAnimatorClassID;
            i += 1;
        }
        stored.m_ClipBindingConstant.genericBindings.push_back(binding);
    }
}

template<class TransferFunction>
bool ReadWentPastTheData(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading() && requires { transfer.IsOutOfBounds(); })
        return transfer.IsOutOfBounds();
    else
        return false;
}
}

AnimationClipStoredFields::AnimationClipStoredFields(const AnimationClipStoredFields& other)
    : m_Legacy(other.m_Legacy), m_Compressed(other.m_Compressed), m_UseHighQualityCurve(other.m_UseHighQualityCurve),
      m_RotationCurves(other.m_RotationCurves), m_EulerCurves(other.m_EulerCurves), m_PositionCurves(other.m_PositionCurves),
      m_ScaleCurves(other.m_ScaleCurves), m_FloatCurves(other.m_FloatCurves), m_PPtrCurves(other.m_PPtrCurves), m_SampleRate(other.m_SampleRate),
      m_WrapMode(other.m_WrapMode), m_Bounds(other.m_Bounds), m_ClipBindingConstant(other.m_ClipBindingConstant), m_Events(other.m_Events)
{
}

void AnimationClipStoredFields::Swap(AnimationClipStoredFields& other)
{
    std::swap(m_Legacy, other.m_Legacy);
    std::swap(m_Compressed, other.m_Compressed);
    std::swap(m_UseHighQualityCurve, other.m_UseHighQualityCurve);
    m_RotationCurves.swap(other.m_RotationCurves);
    m_EulerCurves.swap(other.m_EulerCurves);
    m_PositionCurves.swap(other.m_PositionCurves);
    m_ScaleCurves.swap(other.m_ScaleCurves);
    m_FloatCurves.swap(other.m_FloatCurves);
    m_PPtrCurves.swap(other.m_PPtrCurves);
    std::swap(m_SampleRate, other.m_SampleRate);
    std::swap(m_WrapMode, other.m_WrapMode);
    std::swap(m_Bounds, other.m_Bounds);
    m_MuscleClip.Swap(other.m_MuscleClip);
    m_ClipBindingConstant.genericBindings.swap(other.m_ClipBindingConstant.genericBindings);
    m_ClipBindingConstant.pptrCurveMapping.swap(other.m_ClipBindingConstant.pptrCurveMapping);
    m_Events.swap(other.m_Events);
}

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode) : Motion(label, mode)
{
    m_DependentStates.next = &m_DependentStates;
    m_DependentStates.previous = &m_DependentStates;
}

AnimationClip::~AnimationClip()
{
    ReleaseMuscleClip();
    // States outliving their clip keep no link into it.
    while (m_DependentStates.next != &m_DependentStates)
        m_DependentStates.next->Unlink();
}

void AnimationClip::InitializeClass()
{
    RegisterFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterFieldRename("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}

void AnimationClip::SetClipChangedCallback(ClipChangedCallback callback) { s_ClipChangedCallback = callback; }

void AnimationClip::SendToUsers(const MessageIdentifier& message)
{
    MessageData data(0, reinterpret_cast<intptr_t>(static_cast<Motion*>(this)));
    m_ObjectUsers.SendMessage(message, data);
}

void AnimationClip::CleanupBeforeDelete()
{
    if (s_ClipChangedCallback != nullptr)
        s_ClipChangedCallback(nullptr, m_DependentStates);
    while (m_DependentStates.next != &m_DependentStates)
        m_DependentStates.next->Unlink();
    SendToUsers(kMsgOnDidDeleteMotion);
    Super::CleanupBeforeDelete();
}

void AnimationClip::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    SendToUsers(kMsgOnDidModifyMotion);
    m_CachedRange = std::make_pair(kInfinity, -kInfinity);
    if (s_ClipChangedCallback != nullptr)
        s_ClipChangedCallback(this, m_DependentStates);
}

void AnimationClip::SetName(const char* name)
{
    const bool changed = std::strcmp(GetName(), name != nullptr ? name : "") != 0;
    Super::SetName(name);
    if (changed)
        SendToUsers(kMsgOnDidModifyMotion);
}

float AnimationClip::GetMuscleDuration() const
{
    const kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr ? muscle->m_StopTime - muscle->m_StartTime : 0.0f;
}

float AnimationClip::GetAverageAngularSpeed() const
{
    const kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr ? muscle->m_AverageAngularSpeed : 0.0f;
}

Vector3f AnimationClip::GetAverageSpeed() const
{
    const kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr ? Vector3f(muscle->m_AverageSpeed.x, muscle->m_AverageSpeed.y, muscle->m_AverageSpeed.z) : Vector3f(0.0f, 0.0f, 0.0f);
}

float AnimationClip::GetTurnAdjustedSpeed() const
{
    const double speed = Magnitude(GetAverageSpeed());
    const double halfTurn = double(GetAverageAngularSpeed()) * 0.5;
    return float(speed * (halfTurn * halfTurn + 1.0));
}

bool AnimationClip::AnimatesHumanoid() const { return AnimatesHumanoidChannels(m_Stored); }

bool AnimationClip::HasLoopTime() const
{
    const kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr && muscle->m_LoopTime;
}

void AnimationClip::CollectClips(ClipInstanceIDs& clips) { clips.push_back(GetInstanceID()); }

std::pair<float, float> AnimationClip::GetRange()
{
    if (!IsEmptyRange(m_CachedRange))
        return m_CachedRange;
    std::pair<float, float> range(kInfinity, -kInfinity);
    auto include = [&range](const std::pair<float, float>& span) {
        range.first = std::min(range.first, span.first);
        range.second = std::max(range.second, span.second);
    };
    for (const QuaternionCurve& curve : m_Stored.m_RotationCurves)
        include(curve.curve.GetTimeRange());
    for (const Vector3CurveSet* set : {&m_Stored.m_EulerCurves, &m_Stored.m_PositionCurves, &m_Stored.m_ScaleCurves})
        for (const Vector3Curve& curve : *set)
            include(curve.curve.GetTimeRange());
    for (const FloatCurve& curve : m_Stored.m_FloatCurves)
        include(curve.curve.GetTimeRange());
    // A reference key holds for one frame; a rate that is not positive holds it for none.
    const float frame = m_Stored.m_SampleRate > 0.0f ? 1.0f / m_Stored.m_SampleRate : 0.0f;
    for (const PPtrCurve& curve : m_Stored.m_PPtrCurves)
        if (!curve.curve.empty())
            include(std::make_pair(curve.curve.front().time, curve.curve.back().time + frame));
    if (!m_Stored.m_Events.empty())
        include(std::make_pair(m_Stored.m_Events.front().time, m_Stored.m_Events.back().time));
    if (IsEmptyRange(range))
        range = std::make_pair(0.0f, 1.0f);
    m_CachedRange = range;
    return range;
}

void AnimationClip::ReleaseMuscleClip()
{
    m_Stored.m_MuscleClip.Free();
    AnimationClipBindingConstant empty;
    m_Stored.m_ClipBindingConstant.genericBindings.swap(empty.genericBindings);
    m_Stored.m_ClipBindingConstant.pptrCurveMapping.swap(empty.pptrCurveMapping);
}

template<class TransferFunction>
void AnimationClip::TransferStored(AnimationClipStoredFields& stored, TransferFunction& transfer)
{
    constexpr bool kMatchReader = std::is_same_v<TransferFunction, TypeTreeMatchReader>;
    transfer.Transfer(stored.m_Legacy, "m_Legacy");
    transfer.Transfer(stored.m_Compressed, "m_Compressed", kClipSettingMetaFlag);
    transfer.Transfer(stored.m_UseHighQualityCurve, "m_UseHighQualityCurve", kClipSettingMetaFlag);
    transfer.Align();

    // One of the two rotation lists carries the curves, by m_Compressed (just read when reading).
    const bool omitCompressed = stored.m_Compressed && (transfer.GetFlags() & kTransferOmitCompressedRotations) != 0;
    if constexpr (TransferFunction::IsReading())
    {
        if (stored.m_Compressed)
        {
            QuaternionCurveSet dropped;
            transfer.Transfer(dropped, "m_RotationCurves", kTransferMetaHidden);
            if (!omitCompressed)
            {
                CompressedAnimationCurveSet compressed;
                transfer.Transfer(compressed, "m_CompressedRotationCurves", kTransferMetaHidden);
                bool present = true;
                if constexpr (kMatchReader)
                    present = transfer.DidReadLastProperty();
                if (present && !ReadWentPastTheData(transfer))
                    ExpandRotationCurves(compressed, stored.m_RotationCurves, GetName(), GetInstanceID());
            }
        }
        else
        {
            transfer.Transfer(stored.m_RotationCurves, "m_RotationCurves", kTransferMetaHidden);
            CompressedAnimationCurveSet dropped;
            transfer.Transfer(dropped, "m_CompressedRotationCurves", kTransferMetaHidden);
        }
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        QuaternionCurveSet none;
        CompressedAnimationCurveSet compressed;
        if (stored.m_Compressed)
        {
            transfer.Transfer(none, "m_RotationCurves", kTransferMetaHidden);
            if (!omitCompressed)
            {
                CompressRotationCurves(stored.m_RotationCurves, compressed, GetName(), GetInstanceID());
                transfer.Transfer(compressed, "m_CompressedRotationCurves", kTransferMetaHidden);
            }
        }
        else
        {
            transfer.Transfer(stored.m_RotationCurves, "m_RotationCurves", kTransferMetaHidden);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kTransferMetaHidden);
        }
    }
    else if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        QuaternionCurveSet none;
        transfer.Transfer(none, "m_RotationCurves", kTransferMetaHidden);
        if (!omitCompressed)
        {
            CompressedAnimationCurveSet noneCompressed;
            transfer.Transfer(noneCompressed, "m_CompressedRotationCurves", kTransferMetaHidden);
        }
    }
    // The remapper: rotation, Euler, position and scale curves hold no references.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(stored.m_EulerCurves, "m_EulerCurves", kTransferMetaHidden);
        transfer.Transfer(stored.m_PositionCurves, "m_PositionCurves", kTransferMetaHidden);
        transfer.Transfer(stored.m_ScaleCurves, "m_ScaleCurves", kTransferMetaHidden);
    }
    transfer.Transfer(stored.m_FloatCurves, "m_FloatCurves", kTransferMetaHidden);
    transfer.Transfer(stored.m_PPtrCurves, "m_PPtrCurves", kTransferMetaHidden);
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(stored.m_SampleRate, "m_SampleRate");
        transfer.Transfer(stored.m_WrapMode, "m_WrapMode");
        transfer.Transfer(stored.m_Bounds, "m_Bounds");
    }
    if constexpr (kMatchReader)
    {
        // Only the float curves are read at this point: the test sees no muscle clip yet.
        if (transfer.IsVersionSmallerOrEqual(4) && !AnimatesHumanoidChannels(stored))
            RenameMotionCurvesToRoot(stored.m_FloatCurves);
        if (transfer.IsVersionSmallerOrEqual(5))
        {
            int32_t animationType = 1;
            transfer.Transfer(animationType, "m_AnimationType");
            stored.m_Legacy = animationType == 1;
        }
    }
    stored.m_MuscleClip.Transfer(transfer, GetName(), GetInstanceID());
    transfer.Transfer(stored.m_ClipBindingConstant, "m_ClipBindingConstant");
    if constexpr (kMatchReader)
        if (!ReadWentPastTheData(transfer))
            AppendValueArrayBindings(stored);
    transfer.Transfer(stored.m_Events, "m_Events", kTransferMetaHidden);
}

template<class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
    {
        // A read that runs past its data keeps nothing of it, the name included.
        const EngineString previousName(GetName());
        Super::Transfer(transfer);
        transfer.SetVersion(kClassVersion);
        AnimationClipStoredFields read(m_Stored);
        TransferStored(read, transfer);
        if (ReadWentPastTheData(transfer))
        {
            m_Name.Set(previousName.c_str(), kMemString);
            return;
        }
        m_Stored.Swap(read);
    }
    else
    {
        Super::Transfer(transfer);
        transfer.SetVersion(kClassVersion);
        TransferStored(m_Stored, transfer);
    }
}

VEXEL_INSTANTIATE_RECORD_TRANSFERS(AnimationClip)
