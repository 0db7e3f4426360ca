// Shared pieces of the clip-format tests: the round trips through each backend, field-by-field
// comparison of the records, and tables of named checks.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "tests/Common/ClipFormatRecords.h"
#include "tests/Common/ClipStreamLayout.h"
#include "tests/Common/TableRemapFunctor.h"

namespace ClipFormatTest
{
    using ClipStreamLayout::StoredBytes;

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

    template<class T>
    void ExpectSameRecord(const TransformCurveTpl<T>& a, const TransformCurveTpl<T>& b)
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

    // A table of named checks, each run under its name.
    struct NamedCheck
    {
        const char* what;
        std::function<void()> check;
    };
    inline void RunChecks(std::initializer_list<NamedCheck> checks)
    {
        for (const NamedCheck& c : checks)
        {
            SCOPED_TRACE(c.what);
            c.check();
        }
    }

}
