// A clip's stored records, in the clip's field order, for the animation tests, the clip fuzzer, its
// seeds and the clip-format benchmark: the six curve sets, the compressed rotation curves and the
// binding table. The clip class, once it transfers them itself, is what these read through.
#pragma once
#include <cmath>
#include <string>
#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/CurveSets.h"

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
}
