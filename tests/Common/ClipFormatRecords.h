// A clip's stored records, in the clip's field order, for the animation tests, the clip fuzzer, its
// seeds and the clip-format benchmark: the six curve sets, the compressed rotation curves and the
// binding table; apart from them, the muscle clip's two fields. They carry the records alone, apart
// from the clip asset (AnimationClip), whose own transfer the clip tests read through.
#pragma once
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/CurveSets.h"
#include "Runtime/Animation/MuscleClipBlob.h"

struct ClipFormatRecords
{
    QuaternionCurveSet m_RotationCurves;
    CompressedAnimationCurveSet m_CompressedRotationCurves;
    Vector3CurveSet m_EulerCurves;
    Vector3CurveSet m_PositionCurves;
    Vector3CurveSet m_ScaleCurves;
    FloatCurveSet m_FloatCurves;
    PPtrCurveSet m_PPtrCurves;
    AnimationClipBindingConstant m_ClipBindingConstant;

    static const char* GetTypeString() { return "AnimationClip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kTransferMetaHidden);
        transfer.Transfer(m_CompressedRotationCurves, "m_CompressedRotationCurves", kTransferMetaHidden);
        transfer.Transfer(m_EulerCurves, "m_EulerCurves", kTransferMetaHidden);
        transfer.Transfer(m_PositionCurves, "m_PositionCurves", kTransferMetaHidden);
        transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kTransferMetaHidden);
        transfer.Transfer(m_FloatCurves, "m_FloatCurves", kTransferMetaHidden);
        transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kTransferMetaHidden);
        transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    }
};

// A clip's "m_MuscleClipSize", "m_MuscleClip" and the binding table after them, in the clip's field
// order; warnings name the clip "Sample".
struct MuscleClipRecords
{
    kinetra::MuscleClipBlob m_MuscleClip;
    AnimationClipBindingConstant m_ClipBindingConstant;

    static const char* GetTypeString() { return "AnimationClip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        m_MuscleClip.Transfer(transfer, "Sample", 0);
        transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    }
};

namespace ClipFormatSamples
{
// A turn about y over keyCount keys, 1/30 s apart, with tangents that differ on the two sides of
// every other key.
inline QuaternionCurve RotationCurve(const std::string& path, int keyCount)
{
    QuaternionCurve record;
    record.path.assign(path.data(), path.size());
    for (int k = 0; k < keyCount; ++k)
    {
        const float angle = 0.05f * float(k);
        KeyframeTpl<Quaternionf> key(float(k) / 30.0f, Quaternionf(0.0f, std::sin(angle), 0.0f, std::cos(angle)));
        key.inSlope = Quaternionf(0.0f, 0.025f * std::cos(angle), 0.0f, -0.025f * std::sin(angle));
        key.outSlope = k % 2 == 0 ? key.inSlope : Quaternionf(0.01f, key.inSlope.y, 0.0f, key.inSlope.w);
        record.curve.GetKeys().push_back(key);
    }
    record.curve.SetPreInfinity(kWrapPingPong);
    record.curve.SetPostInfinity(kWrapRepeat);
    return record;
}

inline Vector3Curve VectorCurve(const std::string& path, int keyCount, float scale)
{
    Vector3Curve record;
    record.path.assign(path.data(), path.size());
    for (int k = 0; k < keyCount; ++k)
    {
        KeyframeTpl<Vector3f> key(float(k) / 30.0f, Vector3f(scale * float(k), 1.0f, -scale));
        key.inSlope = Vector3f(scale * 30.0f, 0.0f, 0.0f);
        key.outSlope = key.inSlope;
        record.curve.GetKeys().push_back(key);
    }
    return record;
}

inline FloatCurve PropertyCurve(const std::string& path, int keyCount, InstanceID script)
{
    FloatCurve record;
    record.path.assign(path.data(), path.size());
    record.attribute = "m_Intensity";
    record.classID = 108;
    record.script.SetInstanceID(script);
    for (int k = 0; k < keyCount; ++k)
        record.curve.GetKeys().push_back(Keyframe(float(k) / 30.0f, 0.5f + 0.25f * float(k % 3)));
    record.curve.SetRotationOrder(1);
    return record;
}

inline PPtrCurve ReferenceCurve(const std::string& path, int keyCount, InstanceID firstTarget)
{
    PPtrCurve record;
    record.path.assign(path.data(), path.size());
    record.attribute = "m_Sprite";
    record.classID = 212;
    for (int k = 0; k < keyCount; ++k)
    {
        PPtrKeyframe key;
        key.time = float(k) * 0.25f;
        key.value.SetInstanceID(firstTarget + 2 * k);
        record.curve.push_back(key);
    }
    return record;
}

// curvesPerSet records in every set, keysPerCurve keys in each; the compressed list is the
// rotation curves' compression, and the binding table has a binding per record and the PPtr
// curves' targets.
inline ClipFormatRecords Clip(int curvesPerSet, int keysPerCurve)
{
    ClipFormatRecords clip;
    for (int i = 0; i < curvesPerSet; ++i)
    {
        const std::string path = "Root/Bone" + std::to_string(i);
        clip.m_RotationCurves.push_back(RotationCurve(path, keysPerCurve));
        clip.m_EulerCurves.push_back(VectorCurve(path, keysPerCurve, 90.0f));
        clip.m_PositionCurves.push_back(VectorCurve(path, keysPerCurve, 0.5f));
        clip.m_ScaleCurves.push_back(VectorCurve(path, keysPerCurve, 0.1f));
        clip.m_FloatCurves.push_back(PropertyCurve(path + "/Lamp", keysPerCurve, i % 2 == 0 ? 0 : 14));
        clip.m_PPtrCurves.push_back(ReferenceCurve(path + "/Face", keysPerCurve, 1000 + 100 * i));
        GenericBinding binding;
        binding.path = 0x1000u + uint32_t(i);
        binding.attribute = 2;
        binding.classID = 4;
        clip.m_ClipBindingConstant.genericBindings.push_back(binding);
        clip.m_ClipBindingConstant.pptrCurveMapping.push_back(PPtr<Object>(1000 + 100 * i));
    }
    CompressRotationCurves(clip.m_RotationCurves, clip.m_CompressedRotationCurves, "Sample", 0);
    return clip;
}

// The curves of a sample muscle clip, by store.
struct MuscleClipShape
{
    uint32_t streamed = 0;
    uint32_t dense = 0;
    uint32_t frames = 0;
    uint32_t constants = 0;
};

// The bytes a read muscle clip's blob takes, every allocation at its alignment in field order from
// a 16-aligned start: the record, its Clip, the key stream, the dense samples, the constants, the
// binding and its values, the deltas, the reference pose. A read record always holds a Clip and a
// binding, since the writer gives a record without them default ones.
inline uint32_t MuscleClipBytes(const kinetra::ClipMuscleConstant& record)
{
    uint64_t at = 0;
    auto add = [&at](uint64_t size, uint64_t alignment) {
        if (size != 0)
            at = (at + alignment - 1) / alignment * alignment + size;
    };
    add(sizeof(kinetra::ClipMuscleConstant), 16);
    add(sizeof(kinetra::Clip), 8);
    if (const kinetra::Clip* clip = record.m_Clip.Get())
    {
        add(4 * uint64_t(clip->m_StreamedClip.dataSize), 4);
        add(4 * uint64_t(clip->m_DenseClip.m_SampleArraySize), 4);
        add(4 * uint64_t(clip->m_ConstantClip.dataSize), 4);
        add(sizeof(kinetra::ValueArrayConstant), 8);
        if (const kinetra::ValueArrayConstant* binding = clip->m_Binding.Get())
            add(sizeof(kinetra::ValueConstant) * uint64_t(binding->m_ValueArrayCount), 4);
    }
    else
        add(sizeof(kinetra::ValueArrayConstant), 8);
    add(sizeof(kinetra::ValueDelta) * uint64_t(record.m_ValueArrayDeltaCount), 4);
    add(4 * uint64_t(record.m_ValueArrayReferencePoseCount), 4);
    return uint32_t(at);
}

template<class T>
void FillBlobArray(uint32_t& count, kinetra::OffsetPtr<T>& data, const std::vector<T>& values, kinetra::memory::Allocator& allocator)
{
    kinetra::ResizeOffsetPtrArray(count, data, uint32_t(values.size()), allocator);
    for (size_t i = 0; i < values.size(); ++i)
        data[i] = values[i];
}

inline uint32_t FloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

// A key stream over curves streamed curves: frames at 0 and 0.5 s keying each of them, then the
// closing frame; empty without curves.
inline std::vector<uint32_t> KeyStream(uint32_t curves)
{
    std::vector<uint32_t> words;
    if (curves == 0)
        return words;
    for (float time : {0.0f, 0.5f})
    {
        words.push_back(FloatWord(time));
        words.push_back(curves);
        for (uint32_t c = 0; c < curves; ++c)
            for (uint32_t word : {c, FloatWord(0.1f * float(c)), FloatWord(0.2f), FloatWord(-0.3f * time), FloatWord(float(c) + time)})
                words.push_back(word);
    }
    words.push_back(FloatWord(std::numeric_limits<float>::infinity()));
    words.push_back(0);
    return words;
}

// Fills the clip with a muscle clip of the given curves, every field away from its default, its
// stored size, and a binding table of one generic animator channel a curve.
inline void MuscleClip(MuscleClipRecords& records, const MuscleClipShape& shape)
{
    using namespace kinetra;
    using math::float4;
    MuscleClipBlob& blob = records.m_MuscleClip;
    memory::ChainedAllocator& allocator = blob.GetAllocator();
    ClipMuscleConstant& m = blob.GetOrCreateRecord();
    HumanPose& pose = m.m_DeltaPose;
    pose.m_RootX.t = float4(0.5f, 1.0f, -0.25f, 0.0f);
    pose.m_RootX.q = float4(0.0f, 0.6f, 0.0f, 0.8f);
    pose.m_LookAtPosition = float4(1.0f, 2.0f, 3.0f, 0.0f);
    pose.m_LookAtWeight = float4(0.5f, 0.25f, 0.125f, 1.0f);
    for (uint32_t g = 0; g < kHumanGoalCount; ++g)
    {
        pose.m_GoalArray[g].m_X.t = float4(float(g), 0.0f, 1.0f, 0.0f);
        pose.m_GoalArray[g].m_WeightT = 0.1f * float(g + 1);
        pose.m_GoalArray[g].m_WeightR = 0.2f;
        pose.m_GoalArray[g].m_HintT = float4(0.0f, float(g), 0.0f, 0.0f);
        pose.m_GoalArray[g].m_HintWeightT = 0.75f;
    }
    for (HandPose* hand : {&pose.m_LeftHandPose, &pose.m_RightHandPose})
    {
        hand->m_GrabX.s = float4(2.0f, 2.0f, 2.0f, 1.0f);
        for (uint32_t i = 0; i < kHandDoFCount; ++i)
            hand->m_DoFArray[i] = 0.05f * float(i) - (hand == &pose.m_LeftHandPose ? 0.5f : 0.0f);
        hand->m_Override = 0.1f;
        hand->m_CloseOpen = 0.2f;
        hand->m_InOut = 0.3f;
        hand->m_Grab = 0.4f;
    }
    for (uint32_t i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.01f * float(i);
    for (uint32_t i = 0; i < kHumanTDoFCount; ++i)
        pose.m_TDoFArray[i] = float4(float(i), -float(i), 0.5f, 0.0f);
    m.m_StartX.t = float4(0.0f, 0.0f, 2.0f, 0.0f);
    m.m_LeftFootStartX.t = float4(-0.2f, 0.0f, 0.0f, 0.0f);
    m.m_RightFootStartX.t = float4(0.2f, 0.0f, 0.0f, 0.0f);
    m.m_AverageSpeed = float4(0.0f, 0.0f, 1.5f, 0.0f);

    kinetra::Clip* clip = m.m_Clip.Get();
    if (clip == nullptr)
    {
        clip = NewBlobRecord<kinetra::Clip>(allocator);
        m.m_Clip = clip;
    }
    FillBlobArray(clip->m_StreamedClip.dataSize, clip->m_StreamedClip.data, KeyStream(shape.streamed), allocator);
    clip->m_StreamedClip.curveCount = shape.streamed;
    DenseClip& dense = clip->m_DenseClip;
    dense.m_FrameCount = int32_t(shape.frames);
    dense.m_CurveCount = shape.dense;
    dense.m_SampleRate = 30.0f;
    dense.m_BeginTime = 0.25f;
    std::vector<float> samples;
    for (uint32_t f = 0; f < shape.frames; ++f)
        for (uint32_t j = 0; j < shape.dense; ++j)
            samples.push_back(float(f) + 0.001f * float(j));
    FillBlobArray(dense.m_SampleArraySize, dense.m_SampleArray, samples, allocator);
    std::vector<float> constants;
    for (uint32_t i = 0; i < shape.constants; ++i)
        constants.push_back(0.5f + float(i));
    FillBlobArray(clip->m_ConstantClip.dataSize, clip->m_ConstantClip.data, constants, allocator);

    const uint32_t curves = shape.streamed + shape.dense + shape.constants;
    ValueArrayConstant* binding = clip->m_Binding.Get();
    if (binding == nullptr)
    {
        binding = NewBlobRecord<ValueArrayConstant>(allocator);
        clip->m_Binding = binding;
    }
    std::vector<ValueConstant> values(curves);
    std::vector<ValueDelta> deltas(curves);
    std::vector<float> reference(curves);
    for (uint32_t i = 0; i < curves; ++i)
    {
        values[i].m_ID = 0x51000u + i;
        values[i].m_TypeID = 0xC0FFEE00u + (i % 3);
        values[i].m_Type = i % 2 == 0 ? kValueTypeFloat : kValueTypePosition;
        values[i].m_Index = i;
        deltas[i].m_Start = 0.5f * float(i);
        deltas[i].m_Stop = 0.5f * float(i) + 1.0f;
        reference[i] = 0.25f * float(i);
    }
    FillBlobArray(binding->m_ValueArrayCount, binding->m_ValueArray, values, allocator);
    FillBlobArray(m.m_ValueArrayDeltaCount, m.m_ValueArrayDelta, deltas, allocator);
    FillBlobArray(m.m_ValueArrayReferencePoseCount, m.m_ValueArrayReferencePose, reference, allocator);
    for (int32_t channel = 0; channel < kMuscleChannelCount; ++channel)
        m.m_IndexArray[channel] = uint32_t(channel) < curves ? channel : -1;

    m.m_StartTime = 0.1f;
    m.m_StopTime = 1.9f;
    m.m_OrientationOffsetY = 45.0f;
    m.m_Level = 0.3f;
    m.m_CycleOffset = 0.25f;
    m.m_AverageAngularSpeed = 2.0f;
    m.m_Mirror = true;
    m.m_LoopTime = true;
    m.m_LoopBlendPositionXZ = true;
    m.m_KeepOriginalPositionY = false;
    m.m_HeightFromFeet = true;
    blob.SetStoredSize(MuscleClipBytes(m));
    records.m_ClipBindingConstant = AnimationClipBindingConstant();
    for (uint32_t i = 0; i < curves; ++i)
    {
        GenericBinding binding;
        binding.path = 0;
        binding.attribute = i;
        binding.classID = 95;
        binding.customType = 8;
        records.m_ClipBindingConstant.genericBindings.push_back(binding);
    }
}
}
