// A clip's records as the stream form lays them out, written by hand in either byte order: the
// fixtures the readers must take and the bytes the writer must produce, and the seeds of the clip
// fuzzer. Numbers in the chosen order; strings and byte arrays as a 32-bit count, the
// bytes and zero padding to 4; references outside a file as the instance id and a path id of 0.
#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Animation/AnimationClip.h"
#include "tests/Common/ClipFormatRecords.h"

namespace ClipStreamLayout
{
class StoredBytes
{
public:
    explicit StoredBytes(bool bigEndian) : m_BigEndian(bigEndian), m_Bytes(kMemTempAlloc) {}

    StoredBytes& I32(int32_t v) { return Number(v); }
    StoredBytes& U32(uint32_t v) { return Number(v); }
    StoredBytes& I64(int64_t v) { return Number(v); }
    StoredBytes& U16(uint16_t v) { return Number(v); }
    StoredBytes& U8(uint8_t v) { return Number(v); }
    StoredBytes& F32(float v) { return Number(v); }
    StoredBytes& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    StoredBytes& Raw(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            m_Bytes.push_back(bytes[i]);
        return *this;
    }
    template<class String>
    StoredBytes& Text(const String& text) { return I32(int32_t(text.size())).Raw(text.data(), text.size()).Align(); }
    // A reference outside a file: the instance id, then a path id of 0.
    StoredBytes& Reference(InstanceID id) { return I32(id).I64(0); }

    StoredBytes& Quaternion(const Quaternionf& q) { return F32(q.x).F32(q.y).F32(q.z).F32(q.w); }
    StoredBytes& Vector(const Vector3f& v) { return F32(v.x).F32(v.y).F32(v.z); }
    StoredBytes& Value(float v) { return F32(v); }
    StoredBytes& Value(const Vector3f& v) { return Vector(v); }
    StoredBytes& Value(const Quaternionf& q) { return Quaternion(q); }

    template<class T>
    StoredBytes& Curve(const AnimationCurveTpl<T>& curve)
    {
        I32(curve.GetKeyCount());
        for (const KeyframeTpl<T>& key : curve.GetKeys())
            F32(key.time).Value(key.value).Value(key.inSlope).Value(key.outSlope);
        return I32(curve.GetPreInfinity()).I32(curve.GetPostInfinity()).I32(curve.GetRotationOrder());
    }

    template<class T>
    StoredBytes& Record(const TransformCurveTpl<T>& r) { return Curve(r.curve).Text(r.path); }
    StoredBytes& Record(const FloatCurve& r)
    {
        return Curve(r.curve).Text(r.attribute).Text(r.path).I32(r.classID).Reference(r.script.GetInstanceID());
    }
    StoredBytes& Record(const PPtrCurve& r)
    {
        I32(int32_t(r.curve.size()));
        for (const PPtrKeyframe& key : r.curve)
            F32(key.time).Reference(key.value.GetInstanceID());
        return Text(r.attribute).Text(r.path).I32(r.classID).Reference(r.script.GetInstanceID());
    }
    StoredBytes& Record(const CompressedAnimationCurve& r)
    {
        Text(r.m_Path);
        U32(r.m_Times.m_NumItems).Text(r.m_Times.m_Data).U8(r.m_Times.m_BitSize).Align();
        U32(r.m_Values.m_NumItems).Text(r.m_Values.m_Data);
        U32(r.m_Slopes.m_NumItems).F32(r.m_Slopes.m_Range).F32(r.m_Slopes.m_Start).Text(r.m_Slopes.m_Data).U8(r.m_Slopes.m_BitSize).Align();
        return I32(r.m_PreInfinity).I32(r.m_PostInfinity);
    }
    StoredBytes& Record(const AnimationClipBindingConstant& table)
    {
        I32(int32_t(table.genericBindings.size()));
        for (const GenericBinding& b : table.genericBindings)
            U32(b.path).U32(b.attribute).Reference(b.script).U16(b.classID).U8(b.customType).U8(b.isPPtrCurve);
        I32(int32_t(table.pptrCurveMapping.size()));
        for (const PPtr<Object>& target : table.pptrCurveMapping)
            Reference(target.GetInstanceID());
        return *this;
    }
    template<class Record_>
    StoredBytes& Set(const CurveSet<Record_>& set)
    {
        I32(int32_t(set.size()));
        for (const Record_& record : set)
            Record(record);
        return *this;
    }
    StoredBytes& Clip(const ClipFormatRecords& clip)
    {
        Set(clip.m_RotationCurves).Set(clip.m_CompressedRotationCurves).Set(clip.m_EulerCurves).Set(clip.m_PositionCurves);
        Set(clip.m_ScaleCurves).Set(clip.m_FloatCurves).Set(clip.m_PPtrCurves);
        return Record(clip.m_ClipBindingConstant);
    }

    // The animation runtime's blob records: a vector or staticvector as its count and elements, an
    // offset pointer as its target inline (a null one as the writer's default target).
    StoredBytes& Float4(const kinetra::math::float4& v) { return F32(v.x).F32(v.y).F32(v.z).F32(v.w); }
    StoredBytes& Xform(const kinetra::math::xform& x) { return Float4(x.t).Float4(x.q).Float4(x.s); }
    template<class T, class Each>
    StoredBytes& Elements(const T* elements, uint32_t count, Each each)
    {
        U32(count);
        for (uint32_t i = 0; i < count; ++i)
            (this->*each)(elements[i]);
        return *this;
    }
    StoredBytes& Record(const kinetra::HumanGoal& g)
    {
        return Xform(g.m_X).F32(g.m_WeightT).F32(g.m_WeightR).Float4(g.m_HintT).F32(g.m_HintWeightT);
    }
    StoredBytes& Record(const kinetra::HandPose& h)
    {
        Xform(h.m_GrabX).Elements(h.m_DoFArray.data(), h.m_DoFArray.size(), &StoredBytes::F32);
        return F32(h.m_Override).F32(h.m_CloseOpen).F32(h.m_InOut).F32(h.m_Grab);
    }
    StoredBytes& Record(const kinetra::HumanPose& p)
    {
        Xform(p.m_RootX).Float4(p.m_LookAtPosition).Float4(p.m_LookAtWeight);
        U32(p.m_GoalArray.size());
        for (const kinetra::HumanGoal& goal : p.m_GoalArray)
            Record(goal);
        Record(p.m_LeftHandPose).Record(p.m_RightHandPose).Elements(p.m_DoFArray.data(), p.m_DoFArray.size(), &StoredBytes::F32);
        return Elements(p.m_TDoFArray.data(), p.m_TDoFArray.size(), &StoredBytes::Float4);
    }
    StoredBytes& Record(const kinetra::ValueArrayConstant* binding)
    {
        if (binding == nullptr)
            return U32(0);
        U32(binding->m_ValueArrayCount);
        for (uint32_t i = 0; i < binding->m_ValueArrayCount; ++i)
        {
            const kinetra::ValueConstant& v = binding->m_ValueArray[i];
            U32(v.m_ID).U32(v.m_TypeID).U32(v.m_Type).U32(v.m_Index);
        }
        return *this;
    }
    StoredBytes& Record(const kinetra::Clip* clip)
    {
        if (clip == nullptr)
        {
            for (int word = 0; word < 8; ++word)
                U32(0);
            return U32(0);
        }
        const kinetra::DenseClip& dense = clip->m_DenseClip;
        Elements(clip->m_StreamedClip.data.Get(), clip->m_StreamedClip.dataSize, &StoredBytes::U32).U32(clip->m_StreamedClip.curveCount);
        I32(dense.m_FrameCount).U32(dense.m_CurveCount).F32(dense.m_SampleRate).F32(dense.m_BeginTime);
        Elements(dense.m_SampleArray.Get(), dense.m_SampleArraySize, &StoredBytes::F32);
        Elements(clip->m_ConstantClip.data.Get(), clip->m_ConstantClip.dataSize, &StoredBytes::F32);
        return Record(clip->m_Binding.Get());
    }
    // A clip's "m_MuscleClipSize" and "m_MuscleClip".
    StoredBytes& MuscleClip(uint32_t storedSize, const kinetra::ClipMuscleConstant& m)
    {
        U32(storedSize).Record(m.m_DeltaPose).Xform(m.m_StartX).Xform(m.m_LeftFootStartX).Xform(m.m_RightFootStartX);
        Float4(m.m_AverageSpeed).Record(m.m_Clip.Get());
        F32(m.m_StartTime).F32(m.m_StopTime).F32(m.m_OrientationOffsetY).F32(m.m_Level).F32(m.m_CycleOffset).F32(m.m_AverageAngularSpeed);
        Elements(m.m_IndexArray.data(), m.m_IndexArray.size(), &StoredBytes::I32);
        U32(m.m_ValueArrayDeltaCount);
        for (uint32_t i = 0; i < m.m_ValueArrayDeltaCount; ++i)
            F32(m.m_ValueArrayDelta[i].m_Start).F32(m.m_ValueArrayDelta[i].m_Stop);
        Elements(m.m_ValueArrayReferencePose.Get(), m.m_ValueArrayReferencePoseCount, &StoredBytes::F32);
        for (bool flag : {m.m_Mirror, m.m_LoopTime, m.m_LoopBlend, m.m_LoopBlendOrientation, m.m_LoopBlendPositionY, m.m_LoopBlendPositionXZ,
                          m.m_KeepOriginalOrientation, m.m_KeepOriginalPositionY, m.m_KeepOriginalPositionXZ, m.m_HeightFromFeet})
            U8(flag ? 1 : 0);
        return Align();
    }

    // A clip's muscle clip with its size (a default one for a clip without), then its binding table.
    StoredBytes& Record(const MuscleClipRecords& clip)
    {
        const kinetra::ClipMuscleConstant defaults;
        const kinetra::ClipMuscleConstant* record = clip.m_MuscleClip.GetRecord();
        MuscleClip(clip.m_MuscleClip.GetStoredSize(), record != nullptr ? *record : defaults);
        return Record(clip.m_ClipBindingConstant);
    }

    StoredBytes& Record(const AnimationEvent& e)
    {
        F32(e.time).Text(e.functionName).Text(e.data).Reference(e.objectReferenceParameter.GetInstanceID());
        return F32(e.floatParameter).I32(e.intParameter).I32(e.messageOptions);
    }
    template<class List>
    StoredBytes& Events(const List& events)
    {
        I32(int32_t(events.size()));
        for (const AnimationEvent& e : events)
            Record(e);
        return *this;
    }

    // A whole clip as the stream form lays it out, its rotation curves uncompressed (the clip's
    // own, and an empty compressed list): the name, the flags, the seven lists, the settings, the
    // muscle clip (a default one for a clip without), the binding table and the events.
    StoredBytes& WholeClip(const AnimationClip& clip)
    {
        const AnimationClipStoredFields& s = clip.GetStored();
        Text(std::string(clip.GetName()));
        U8(s.m_Legacy ? 1 : 0).U8(s.m_Compressed ? 1 : 0).U8(s.m_UseHighQualityCurve ? 1 : 0).Align();
        Set(s.m_RotationCurves).I32(0).Set(s.m_EulerCurves).Set(s.m_PositionCurves).Set(s.m_ScaleCurves).Set(s.m_FloatCurves).Set(s.m_PPtrCurves);
        F32(s.m_SampleRate).I32(s.m_WrapMode).Vector(s.m_Bounds.m_Center).Vector(s.m_Bounds.m_Extent);
        const kinetra::ClipMuscleConstant defaults;
        const kinetra::ClipMuscleConstant* record = s.m_MuscleClip.GetRecord();
        MuscleClip(s.m_MuscleClip.GetStoredSize(), record != nullptr ? *record : defaults);
        return Record(s.m_ClipBindingConstant).Events(s.m_Events);
    }

    dynamic_array<uint8_t>& Bytes() { return m_Bytes; }

private:
    template<class T>
    StoredBytes& Number(T v)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i)
            m_Bytes.push_back(bytes[m_BigEndian ? sizeof(T) - 1 - i : i]);
        return *this;
    }

    bool m_BigEndian;
    dynamic_array<uint8_t> m_Bytes;
};
}
