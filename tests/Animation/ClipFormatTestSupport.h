// Shared pieces of the clip-format tests: the round trips through each backend, field-by-field
// comparison of the records, and tables of named checks.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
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

    // userData: what the transfer carries for the records, such as a blob allocator.
    template<class T>
    dynamic_array<uint8_t> WriteStream(T& value, TransferInstructionFlags flags = 0, void* userData = nullptr)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter cacher(bytes);
        StreamedDataWriter writer(flags);
        writer.SetUserData(userData);
        writer.SetupWrite(cacher);
        writer.Transfer(value, "Base");
        writer.CompleteWriting();
        return bytes;
    }

    // False when the reader went past the bytes or stopped before their end.
    template<class Reader, class T>
    bool ReadStream(T& value, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags = 0, void* userData = nullptr)
    {
        MemoryCacheReader cacher(bytes);
        Reader reader(flags, kMemAnimation);
        reader.SetUserData(userData);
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
    bool MatchRead(T& value, dynamic_array<uint8_t>& bytes, const TypeTree& stored, TransferInstructionFlags flags = 0,
                   void* userData = nullptr)
    {
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(flags, kMemAnimation);
        reader.SetUserData(userData);
        reader.SetupRead(cacher, 0, bytes.size(), stored.Root());
        reader.Transfer(value, "Base");
        reader.EndReading();
        return !reader.IsOutOfBounds();
    }

    // The value's own stored form (its type tree and native stream) read into target.
    template<class Stored, class T>
    bool MatchReadStoredForm(Stored& stored, T& target, TransferInstructionFlags flags = 0, void* userData = nullptr)
    {
        TypeTree tree;
        BuildTree(stored, tree);
        dynamic_array<uint8_t> bytes = WriteStream(stored, flags, userData);
        return MatchRead(target, bytes, tree, flags, userData);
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

    // The animation runtime's blob records, field by field (their padding holds nothing).
    inline void ExpectSameRecord(const kinetra::math::float4& a, const kinetra::math::float4& b)
    {
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0) << a.x << " " << a.y << " " << a.z << " " << a.w;
    }
    inline void ExpectSameRecord(const kinetra::math::xform& a, const kinetra::math::xform& b)
    {
        ExpectSameRecord(a.t, b.t);
        ExpectSameRecord(a.q, b.q);
        ExpectSameRecord(a.s, b.s);
    }
    inline void ExpectSameRecord(const kinetra::HumanGoal& a, const kinetra::HumanGoal& b)
    {
        ExpectSameRecord(a.m_X, b.m_X);
        EXPECT_EQ(a.m_WeightT, b.m_WeightT);
        EXPECT_EQ(a.m_WeightR, b.m_WeightR);
        ExpectSameRecord(a.m_HintT, b.m_HintT);
        EXPECT_EQ(a.m_HintWeightT, b.m_HintWeightT);
    }
    inline void ExpectSameRecord(const kinetra::ValueConstant& a, const kinetra::ValueConstant& b)
    {
        EXPECT_EQ(a.m_ID, b.m_ID);
        EXPECT_EQ(a.m_TypeID, b.m_TypeID);
        EXPECT_EQ(a.m_Type, b.m_Type);
        EXPECT_EQ(a.m_Index, b.m_Index);
    }
    inline void ExpectSameRecord(const kinetra::ValueDelta& a, const kinetra::ValueDelta& b)
    {
        EXPECT_EQ(a.m_Start, b.m_Start);
        EXPECT_EQ(a.m_Stop, b.m_Stop);
    }
    template<class T>
    void ExpectSameElements(const T* a, uint32_t aCount, const T* b, uint32_t bCount)
    {
        ASSERT_EQ(aCount, bCount);
        for (uint32_t i = 0; i < aCount; ++i)
        {
            SCOPED_TRACE(i);
            if constexpr (std::is_arithmetic_v<T>)
                EXPECT_EQ(a[i], b[i]);
            else
                ExpectSameRecord(a[i], b[i]);
        }
    }
    template<class T, uint32_t N>
    void ExpectSameElements(const kinetra::staticvector<T, N>& a, const kinetra::staticvector<T, N>& b)
    {
        ExpectSameElements(a.data(), N, b.data(), N);
    }
    inline void ExpectSameRecord(const kinetra::HandPose& a, const kinetra::HandPose& b)
    {
        ExpectSameRecord(a.m_GrabX, b.m_GrabX);
        ExpectSameElements(a.m_DoFArray, b.m_DoFArray);
        EXPECT_EQ(a.m_Override, b.m_Override);
        EXPECT_EQ(a.m_CloseOpen, b.m_CloseOpen);
        EXPECT_EQ(a.m_InOut, b.m_InOut);
        EXPECT_EQ(a.m_Grab, b.m_Grab);
    }
    inline void ExpectSameRecord(const kinetra::HumanPose& a, const kinetra::HumanPose& b)
    {
        ExpectSameRecord(a.m_RootX, b.m_RootX);
        ExpectSameRecord(a.m_LookAtPosition, b.m_LookAtPosition);
        ExpectSameRecord(a.m_LookAtWeight, b.m_LookAtWeight);
        ExpectSameElements(a.m_GoalArray, b.m_GoalArray);
        ExpectSameRecord(a.m_LeftHandPose, b.m_LeftHandPose);
        ExpectSameRecord(a.m_RightHandPose, b.m_RightHandPose);
        ExpectSameElements(a.m_DoFArray, b.m_DoFArray);
        ExpectSameElements(a.m_TDoFArray, b.m_TDoFArray);
    }
    // A null binding counts as an empty one: the writer writes it so.
    inline void ExpectSameRecord(const kinetra::Clip& a, const kinetra::Clip& b)
    {
        ExpectSameElements(a.m_StreamedClip.data.Get(), a.m_StreamedClip.dataSize, b.m_StreamedClip.data.Get(), b.m_StreamedClip.dataSize);
        EXPECT_EQ(a.m_StreamedClip.curveCount, b.m_StreamedClip.curveCount);
        const kinetra::DenseClip& x = a.m_DenseClip;
        const kinetra::DenseClip& y = b.m_DenseClip;
        EXPECT_EQ(x.m_FrameCount, y.m_FrameCount);
        EXPECT_EQ(x.m_CurveCount, y.m_CurveCount);
        EXPECT_EQ(x.m_SampleRate, y.m_SampleRate);
        EXPECT_EQ(x.m_BeginTime, y.m_BeginTime);
        ExpectSameElements(x.m_SampleArray.Get(), x.m_SampleArraySize, y.m_SampleArray.Get(), y.m_SampleArraySize);
        ExpectSameElements(a.m_ConstantClip.data.Get(), a.m_ConstantClip.dataSize, b.m_ConstantClip.data.Get(), b.m_ConstantClip.dataSize);
        const kinetra::ValueArrayConstant empty;
        const kinetra::ValueArrayConstant& p = a.m_Binding.IsNull() ? empty : *a.m_Binding;
        const kinetra::ValueArrayConstant& q = b.m_Binding.IsNull() ? empty : *b.m_Binding;
        ExpectSameElements(p.m_ValueArray.Get(), p.m_ValueArrayCount, q.m_ValueArray.Get(), q.m_ValueArrayCount);
    }
    inline void ExpectSameRecord(const kinetra::ClipMuscleConstant& a, const kinetra::ClipMuscleConstant& b)
    {
        ExpectSameRecord(a.m_DeltaPose, b.m_DeltaPose);
        ExpectSameRecord(a.m_StartX, b.m_StartX);
        ExpectSameRecord(a.m_LeftFootStartX, b.m_LeftFootStartX);
        ExpectSameRecord(a.m_RightFootStartX, b.m_RightFootStartX);
        ExpectSameRecord(a.m_AverageSpeed, b.m_AverageSpeed);
        const kinetra::Clip empty;
        ExpectSameRecord(a.m_Clip.IsNull() ? empty : *a.m_Clip, b.m_Clip.IsNull() ? empty : *b.m_Clip);
        EXPECT_EQ(a.m_StartTime, b.m_StartTime);
        EXPECT_EQ(a.m_StopTime, b.m_StopTime);
        EXPECT_EQ(a.m_OrientationOffsetY, b.m_OrientationOffsetY);
        EXPECT_EQ(a.m_Level, b.m_Level);
        EXPECT_EQ(a.m_CycleOffset, b.m_CycleOffset);
        EXPECT_EQ(a.m_AverageAngularSpeed, b.m_AverageAngularSpeed);
        ExpectSameElements(a.m_IndexArray, b.m_IndexArray);
        ExpectSameElements(a.m_ValueArrayDelta.Get(), a.m_ValueArrayDeltaCount, b.m_ValueArrayDelta.Get(), b.m_ValueArrayDeltaCount);
        ExpectSameElements(a.m_ValueArrayReferencePose.Get(), a.m_ValueArrayReferencePoseCount, b.m_ValueArrayReferencePose.Get(),
                           b.m_ValueArrayReferencePoseCount);
        const bool flagsA[] = {a.m_Mirror, a.m_LoopTime, a.m_LoopBlend, a.m_LoopBlendOrientation, a.m_LoopBlendPositionY,
                               a.m_LoopBlendPositionXZ, a.m_KeepOriginalOrientation, a.m_KeepOriginalPositionY, a.m_KeepOriginalPositionXZ,
                               a.m_HeightFromFeet};
        const bool flagsB[] = {b.m_Mirror, b.m_LoopTime, b.m_LoopBlend, b.m_LoopBlendOrientation, b.m_LoopBlendPositionY,
                               b.m_LoopBlendPositionXZ, b.m_KeepOriginalOrientation, b.m_KeepOriginalPositionY, b.m_KeepOriginalPositionXZ,
                               b.m_HeightFromFeet};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(flagsA[i], flagsB[i]) << "flag " << i;
    }

    inline uint32_t BlockCount(const kinetra::memory::ChainedAllocator& chain)
    {
        uint32_t count = 0;
        for (const kinetra::memory::ChainedAllocator::Block* block = chain.GetHead(); block != nullptr; block = block->next)
            ++count;
        return count;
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
