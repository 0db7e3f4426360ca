// Shared pieces of the clip-format tests: the stream layout written out by hand in either byte
// order (the fixtures the readers must take and the writer must produce), the round trips through
// each backend, field-by-field comparison of the records, and a persistent manager that maps the
// (file id, path id) pairs of a test "file" to instance ids.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "tests/Common/ClipFormatRecords.h"
#include "tests/Common/TableRemapFunctor.h"

namespace ClipFormatTest
{
    // Bytes as the format lays them out: numbers in the chosen byte order, strings and byte arrays
    // as a 32-bit count, the bytes and zero padding to 4.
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

        StoredBytes& Record(const QuaternionCurve& r) { return Curve(r.curve).Text(r.path); }
        StoredBytes& Record(const Vector3Curve& r) { return Curve(r.curve).Text(r.path); }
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

    template<class T>
    dynamic_array<uint8_t> WriteStream(T& value, TransferInstructionFlags flags = 0)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter cacher(bytes);
        StreamedDataWriter writer(flags);
        writer.SetupWrite(cacher);
        writer.Transfer(value, "Base");
        writer.CompleteWriting();
        return bytes;
    }

    // False when the reader went past the bytes or stopped before their end.
    template<class Reader, class T>
    bool ReadStream(T& value, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags = 0)
    {
        MemoryCacheReader cacher(bytes);
        Reader reader(flags, kMemAnimation);
        reader.SetupRead(cacher, 0, bytes.size());
        reader.Transfer(value, "Base");
        return !reader.IsOutOfBounds() && reader.EndReading() == bytes.size();
    }

    template<class T>
    void BuildTree(T& value, TypeTree& tree)
    {
        TypeTreeBuilder builder(tree);
        builder.Transfer(value, "Base");
    }

    template<class T>
    bool MatchRead(T& value, dynamic_array<uint8_t>& bytes, const TypeTree& stored, TransferInstructionFlags flags = 0)
    {
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(flags, kMemAnimation);
        reader.SetupRead(cacher, 0, bytes.size(), stored.Root());
        reader.Transfer(value, "Base");
        reader.EndReading();
        return !reader.IsOutOfBounds();
    }

    // The value's own stored form (its type tree and native stream) read into target.
    template<class Stored, class T>
    bool MatchReadStoredForm(Stored& stored, T& target, TransferInstructionFlags flags = 0)
    {
        TypeTree tree;
        BuildTree(stored, tree);
        dynamic_array<uint8_t> bytes = WriteStream(stored, flags);
        return MatchRead(target, bytes, tree, flags);
    }

    template<class T>
    void ExpectSameCurve(const AnimationCurveTpl<T>& a, const AnimationCurveTpl<T>& b)
    {
        ASSERT_EQ(a.GetKeyCount(), b.GetKeyCount());
        if (a.GetKeyCount() != 0)
        {
            EXPECT_EQ(std::memcmp(a.GetKeys().data(), b.GetKeys().data(), a.GetKeys().size() * sizeof(KeyframeTpl<T>)), 0);
        }
        EXPECT_EQ(a.GetPreInfinity(), b.GetPreInfinity());
        EXPECT_EQ(a.GetPostInfinity(), b.GetPostInfinity());
        EXPECT_EQ(a.GetRotationOrder(), b.GetRotationOrder());
    }

    inline void ExpectSameRecord(const QuaternionCurve& a, const QuaternionCurve& b)
    {
        EXPECT_EQ(a.path, b.path);
        ExpectSameCurve(a.curve, b.curve);
    }
    inline void ExpectSameRecord(const Vector3Curve& a, const Vector3Curve& b)
    {
        EXPECT_EQ(a.path, b.path);
        ExpectSameCurve(a.curve, b.curve);
    }
    inline void ExpectSameRecord(const FloatCurve& a, const FloatCurve& b)
    {
        EXPECT_EQ(a.path, b.path);
        EXPECT_EQ(a.attribute, b.attribute);
        EXPECT_EQ(a.classID, b.classID);
        EXPECT_EQ(a.script.GetInstanceID(), b.script.GetInstanceID());
        ExpectSameCurve(a.curve, b.curve);
    }
    inline void ExpectSameRecord(const PPtrCurve& a, const PPtrCurve& b)
    {
        EXPECT_EQ(a.path, b.path);
        EXPECT_EQ(a.attribute, b.attribute);
        EXPECT_EQ(a.classID, b.classID);
        EXPECT_EQ(a.script.GetInstanceID(), b.script.GetInstanceID());
        ASSERT_EQ(a.curve.size(), b.curve.size());
        for (size_t k = 0; k < a.curve.size(); ++k)
        {
            EXPECT_EQ(a.curve[k].time, b.curve[k].time);
            EXPECT_EQ(a.curve[k].value.GetInstanceID(), b.curve[k].value.GetInstanceID());
        }
    }
    inline void ExpectSameRecord(const CompressedAnimationCurve& a, const CompressedAnimationCurve& b)
    {
        EXPECT_EQ(a.m_Path, b.m_Path);
        for (auto [x, y] : {std::make_pair(&a.m_Times, &b.m_Times), std::make_pair(&a.m_Slopes, &b.m_Slopes)})
        {
            EXPECT_EQ(x->m_NumItems, y->m_NumItems);
            EXPECT_EQ(std::memcmp(&x->m_Range, &y->m_Range, 4), 0);
            EXPECT_EQ(std::memcmp(&x->m_Start, &y->m_Start, 4), 0);
            EXPECT_EQ(x->m_BitSize, y->m_BitSize);
            EXPECT_EQ(x->m_Data, y->m_Data);
        }
        EXPECT_EQ(a.m_Values.m_NumItems, b.m_Values.m_NumItems);
        EXPECT_EQ(a.m_Values.m_Data, b.m_Values.m_Data);
        EXPECT_EQ(a.m_PreInfinity, b.m_PreInfinity);
        EXPECT_EQ(a.m_PostInfinity, b.m_PostInfinity);
    }
    inline void ExpectSameRecord(const AnimationClipBindingConstant& a, const AnimationClipBindingConstant& b)
    {
        ASSERT_EQ(a.genericBindings.size(), b.genericBindings.size());
        if (!a.genericBindings.empty())
        {
            EXPECT_EQ(std::memcmp(a.genericBindings.data(), b.genericBindings.data(), a.genericBindings.size() * sizeof(GenericBinding)), 0);
        }
        ASSERT_EQ(a.pptrCurveMapping.size(), b.pptrCurveMapping.size());
        for (size_t i = 0; i < a.pptrCurveMapping.size(); ++i)
            EXPECT_EQ(a.pptrCurveMapping[i].GetInstanceID(), b.pptrCurveMapping[i].GetInstanceID());
    }
    template<class Record>
    void ExpectSameSet(const CurveSet<Record>& a, const CurveSet<Record>& b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
        {
            SCOPED_TRACE(i);
            ExpectSameRecord(a[i], b[i]);
        }
    }
    inline void ExpectSameClip(const ClipFormatRecords& a, const ClipFormatRecords& b)
    {
        ExpectSameSet(a.m_RotationCurves, b.m_RotationCurves);
        ExpectSameSet(a.m_CompressedRotationCurves, b.m_CompressedRotationCurves);
        ExpectSameSet(a.m_EulerCurves, b.m_EulerCurves);
        ExpectSameSet(a.m_PositionCurves, b.m_PositionCurves);
        ExpectSameSet(a.m_ScaleCurves, b.m_ScaleCurves);
        ExpectSameSet(a.m_FloatCurves, b.m_FloatCurves);
        ExpectSameSet(a.m_PPtrCurves, b.m_PPtrCurves);
        ExpectSameRecord(a.m_ClipBindingConstant, b.m_ClipBindingConstant);
    }

    // A file's objects by (file id, path id), as the persistent manager resolves them while the
    // file is read; installed while it lives. Pairs it does not know resolve to 0.
    class FileReferences : public IPersistentManager
    {
    public:
        std::map<std::pair<int32_t, int64_t>, InstanceID> objects;

        FileReferences() : m_Previous(GetIPersistentManager()) { SetIPersistentManager(this); }
        ~FileReferences() override { SetIPersistentManager(m_Previous); }

        void LocalIdentifierToInstanceID(const LocalIdentifierInFile& identifier, InstanceID& out) override
        {
            auto it = objects.find({identifier.fileID, identifier.pathID});
            out = it != objects.end() ? it->second : 0;
        }
        void InstanceIDToFileID(InstanceID id, LocalIdentifierInFile& out) override
        {
            for (const auto& entry : objects)
                if (entry.second == id)
                {
                    out.fileID = entry.first.first;
                    out.pathID = entry.first.second;
                }
        }
        InstanceID GetInstanceIDOfPath(const std::string&, int64_t) override { return 0; }
        Object* ReadObject(InstanceID) override { return nullptr; }
        Object* LoadObject(InstanceID) override { return nullptr; }
        Object* FindThreadLoadedObject(InstanceID) override { return nullptr; }
        bool IsObjectAvailable(InstanceID) override { return false; }
        void MakeObjectUnpersistent(InstanceID, int) override {}
        void ReserveLowInstanceIDs() override {}
        void LoadObjects(const InstanceID*, int, int) override {}
        int LoadFileCompletely(const char*) override { return 1; }
        bool GetPreloadDataAssets(Object*, dynamic_array<InstanceID>&) override { return false; }

    private:
        IPersistentManager* m_Previous;
    };

}
