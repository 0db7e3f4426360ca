// A clip's records as the stream form lays them out, written by hand in either byte order: the
// fixtures the readers must take and the bytes the writer must produce, and the big-endian seeds
// of the clip fuzzer. Numbers in the chosen order; strings and byte arrays as a 32-bit count, the
// bytes and zero padding to 4; references outside a file as the instance id and a path id of 0.
#pragma once
#include <cstdint>
#include <cstring>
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
