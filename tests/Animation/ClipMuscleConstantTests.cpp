// The muscle clip as a clip holds it: its type tree, its stream layout in both byte orders, its
// defaults, the version-1 loop conversion, and the reading path with its one reserved block.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "tests/Animation/ClipFormatTestSupport.h"
#include "tests/Common/TypeTreeDescription.h"

// Its own namespace: the suite's sources are compiled together, and these names stay here.
namespace ClipMuscleConstantTest
{
using namespace ClipFormatTest;
using namespace kinetra;
using kinetra::memory::ChainedAllocator;

namespace
{
    // A muscle clip as data of the given version stores it: only its loop blend, which then loops.
    struct StoredLoopBlendOnly
    {
        int version = 1;
        bool m_LoopBlend = true;

        static const char* GetTypeString() { return "ClipMuscleConstant"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(m_LoopBlend, "m_LoopBlend");
            transfer.Align();
        }
    };

    void ExpectDefaults(const ClipMuscleConstant& m)
    {
        const ClipMuscleConstant defaults;
        ExpectSameRecord(defaults, m);
        EXPECT_EQ(m.m_StopTime, 1.0f);
        EXPECT_TRUE(m.m_KeepOriginalPositionY);
        EXPECT_TRUE(std::all_of(m.m_IndexArray.begin(), m.m_IndexArray.end(), [](int32_t i) { return i == -1; }));
        ExpectSameRecord(m.m_DeltaPose.m_RootX.q, math::float4(0.0f, 0.0f, 0.0f, 1.0f));
        ExpectSameRecord(m.m_DeltaPose.m_GoalArray[3].m_X.s, math::float4(1.0f, 1.0f, 1.0f, 1.0f));
        ASSERT_FALSE(m.m_Clip.IsNull());
        EXPECT_EQ(GetClipCurveCount(*m.m_Clip), 0u);
        ASSERT_FALSE(m.m_Clip->m_Binding.IsNull());
        EXPECT_EQ(m.m_Clip->m_Binding->m_ValueArrayCount, 0u);
    }

    dynamic_array<uint8_t> Layout(bool bigEndian, const MuscleClipRecords& clip)
    {
        StoredBytes stored(bigEndian);
        stored.Record(clip);
        return stored.Bytes();
    }
}

TEST(ClipMuscleConstant, TypeTreeWithItsAlignFlags)
{
    MuscleClipRecords clip;
    TypeTree tree;
    BuildTree(clip, tree);
    const std::string f4 = "float4(x:float,y:float,z:float,w:float)";
    const std::string xform = "xform(t:" + f4 + ",q:" + f4 + ",s:" + f4 + ")";
    auto vector = [](const std::string& element) { return "vector(Array:Array(size:int,data:" + element + "))"; };
    auto staticvector = [](const std::string& element) { return "staticvector(Array:Array(size:int,data:" + element + "))"; };
    const std::string goal = "HumanGoal(m_X:" + xform + ",m_WeightT:float,m_WeightR:float,m_HintT:" + f4 + ",m_HintWeightT:float)";
    const std::string hand = "HandPose(m_GrabX:" + xform + ",m_DoFArray:" + staticvector("float") +
                             ",m_Override:float,m_CloseOpen:float,m_InOut:float,m_Grab:float)";
    const std::string pose = "HumanPose(m_RootX:" + xform + ",m_LookAtPosition:" + f4 + ",m_LookAtWeight:" + f4 + ",m_GoalArray:" +
                             staticvector(goal) + ",m_LeftHandPose:" + hand + ",m_RightHandPose:" + hand +
                             ",m_DoFArray:" + staticvector("float") + ",m_TDoFArray:" + staticvector(f4) + ")";
    const std::string valueConstant = "ValueConstant(m_ID:unsigned int,m_TypeID:unsigned int,m_Type:unsigned int,m_Index:unsigned int)";
    const std::string clipData = "Clip(m_StreamedClip:StreamedClip(data:" + vector("unsigned int") +
                                 ",curveCount:unsigned int),m_DenseClip:DenseClip(m_FrameCount:int,m_CurveCount:unsigned int,"
                                 "m_SampleRate:float,m_BeginTime:float,m_SampleArray:" + vector("float") +
                                 "),m_ConstantClip:ConstantClip(data:" + vector("float") +
                                 "),m_Binding:OffsetPtr(data:ValueArrayConstant(m_ValueArray:" + vector(valueConstant) + ")))";
    const std::string muscleClip =
        "m_MuscleClip:ClipMuscleConstant v2(m_DeltaPose:" + pose + ",m_StartX:" + xform + ",m_LeftFootStartX:" + xform +
        ",m_RightFootStartX:" + xform + ",m_AverageSpeed:" + f4 + ",m_Clip:OffsetPtr(data:" + clipData +
        "),m_StartTime:float,m_StopTime:float,m_OrientationOffsetY:float,m_Level:float,m_CycleOffset:float,m_AverageAngularSpeed:float,"
        "m_IndexArray:" + staticvector("int") + ",m_ValueArrayDelta:" + vector("ValueDelta(m_Start:float,m_Stop:float)") +
        ",m_ValueArrayReferencePose:" + vector("float") +
        ",m_Mirror:bool,m_LoopTime:bool,m_LoopBlend:bool,m_LoopBlendOrientation:bool,m_LoopBlendPositionY:bool,"
        "m_LoopBlendPositionXZ:bool,m_KeepOriginalOrientation:bool,m_KeepOriginalPositionY:bool,m_KeepOriginalPositionXZ:bool,"
        "m_HeightFromFeet:bool[4000])";
    const std::string reference = "PPtr<Object>(m_FileID:int[1],m_PathID:SInt64[1])";
    const std::string bindings = "m_ClipBindingConstant:AnimationClipBindingConstant(genericBindings:" +
                                 vector("GenericBinding(path:unsigned int,attribute:unsigned int,script:" + reference +
                                        ",classID:UInt16,customType:UInt8,isPPtrCurve:UInt8)") +
                                 ",pptrCurveMapping:" + vector(reference) + ")";
    EXPECT_EQ(DescribeTypeTree(tree), "Base:AnimationClip[8000](m_MuscleClipSize:unsigned int," + muscleClip + "," + bindings + ")");
    // The flags themselves: the last flag aligns, its record says a child does, nothing else has any.
    EXPECT_EQ(TypeTree::FindNodeByPath(tree.Root(), "m_MuscleClip").GetNode().m_MetaFlag, 0x8000u);
    EXPECT_EQ(TypeTree::FindNodeByPath(tree.Root(), "m_MuscleClip.m_HeightFromFeet").GetNode().m_MetaFlag, 0x4000u);
    EXPECT_EQ(TypeTree::FindNodeByPath(tree.Root(), "m_MuscleClipSize").GetNode().m_MetaFlag, 0u);
    EXPECT_EQ(TypeTree::FindNodeByPath(tree.Root(), "m_MuscleClip.m_Clip").GetNode().m_MetaFlag, 0u);
}

TEST(ClipMuscleConstant, MuscleClipReadingAndWriting)
{
    RunChecks({
        {"a default muscle clip round trips to its defaults, with two zero bytes after the ten flags",
         [] {
             MuscleClipRecords clip;
             dynamic_array<uint8_t> bytes = WriteStream(clip);
             // The writer gave the clip a default record and wrote it.
             ASSERT_NE(clip.m_MuscleClip.GetRecord(), nullptr);
             const MuscleClipRecords fresh;
             dynamic_array<uint8_t> expected = Layout(false, fresh);
             ASSERT_EQ(bytes.size(), expected.size());
             EXPECT_EQ(std::memcmp(bytes.data(), expected.data(), bytes.size()), 0);
             // The flags, two zero bytes, then the empty binding table's two counts.
             const uint8_t flags[20] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 20, flags, 20), 0);
             TypeTree tree;
             BuildTree(clip, tree);
             dynamic_array<uint8_t> big = Layout(true, fresh);
             for (int reader = 0; reader < 3; ++reader)
             {
                 SCOPED_TRACE(reader);
                 MuscleClipRecords read;
                 const bool ok = reader == 0   ? ReadStream<StreamedDataReader>(read, bytes)
                                 : reader == 1 ? ReadStream<SwappedStreamedDataReader>(read, big, kSwapEndianess)
                                               : MatchRead(read, bytes, tree);
                 EXPECT_TRUE(ok);
                 ASSERT_NE(read.m_MuscleClip.GetRecord(), nullptr);
                 ExpectDefaults(*read.m_MuscleClip.GetRecord());
                 // A stored size of 0 on written data: the clip still has no muscle clip.
                 EXPECT_EQ(read.m_MuscleClip.Get(), nullptr);
                 EXPECT_EQ(read.m_MuscleClip.GetStoredSize(), 0u);
             }
         }},
        {"a muscle clip round trips through every reader, the writer giving the hand-laid bytes",
         [] {
             MuscleClipRecords clip;
             ClipFormatSamples::MuscleClip(clip, {6, 4, 4, 6});
             const ClipMuscleConstant& source = *clip.m_MuscleClip.Get();
             const uint32_t size = clip.m_MuscleClip.GetStoredSize();
             dynamic_array<uint8_t> bytes = WriteStream(clip);
             ASSERT_LE(size, bytes.size() - 4);
             dynamic_array<uint8_t> little = Layout(false, clip);
             ASSERT_EQ(bytes.size(), little.size());
             EXPECT_EQ(std::memcmp(bytes.data(), little.data(), bytes.size()), 0);
             TypeTree tree;
             BuildTree(clip, tree);
             dynamic_array<uint8_t> big = Layout(true, clip);
             for (int reader = 0; reader < 4; ++reader)
             {
                 SCOPED_TRACE(reader);
                 MuscleClipRecords read;
                 const bool ok = reader == 0   ? ReadStream<StreamedDataReader>(read, bytes)
                                 : reader == 1 ? ReadStream<SwappedStreamedDataReader>(read, big, kSwapEndianess)
                                 : reader == 2 ? MatchRead(read, bytes, tree)
                                               : MatchRead(read, big, tree, kSwapEndianess);
                 EXPECT_TRUE(ok);
                 ASSERT_NE(read.m_MuscleClip.Get(), nullptr);
                 EXPECT_EQ(read.m_MuscleClip.GetStoredSize(), size);
                 ExpectSameRecord(source, *read.m_MuscleClip.Get());
                 ExpectSameRecord(clip.m_ClipBindingConstant, read.m_ClipBindingConstant);
                 // The record at 16, its Clip and binding at 8, every piece in the one reserved block.
                 const ChainedAllocator& chain = read.m_MuscleClip.GetAllocator();
                 EXPECT_EQ(BlockCount(chain), 1u);
                 const ClipMuscleConstant* m = read.m_MuscleClip.Get();
                 EXPECT_EQ(reinterpret_cast<uintptr_t>(m) % 16, 0u);
                 EXPECT_EQ(reinterpret_cast<uintptr_t>(m->m_Clip.Get()) % 8, 0u);
                 EXPECT_EQ(reinterpret_cast<uintptr_t>(m->m_Clip->m_Binding.Get()) % 8, 0u);
             }
             // Writing the read clip gives the same bytes: the size is written back as it was read.
             MuscleClipRecords read;
             ASSERT_TRUE(ReadStream<StreamedDataReader>(read, bytes));
             dynamic_array<uint8_t> again = WriteStream(read);
             ASSERT_EQ(again.size(), bytes.size());
             EXPECT_EQ(std::memcmp(again.data(), bytes.data(), bytes.size()), 0);
         }},
        {"version 1 with m_LoopBlend true and no m_LoopTime loops; version 2 does not",
         [] {
             for (int version : {1, 2})
             {
                 SCOPED_TRACE(version);
                 StoredLoopBlendOnly stored;
                 stored.version = version;
                 ChainedAllocator chain;
                 ClipMuscleConstant read;
                 ASSERT_TRUE(MatchReadStoredForm(stored, read, 0, static_cast<memory::Allocator*>(&chain)));
                 EXPECT_TRUE(read.m_LoopBlend);
                 EXPECT_EQ(read.m_LoopTime, version == 1);
                 // Data without m_Clip leaves the pointer null and allocates nothing.
                 EXPECT_TRUE(read.m_Clip.IsNull());
                 EXPECT_EQ(chain.GetHead(), nullptr);
             }
             // The streamed readers apply no version test.
             MuscleClipRecords clip;
             ClipMuscleConstant& m = clip.m_MuscleClip.GetOrCreateRecord();
             m.m_LoopBlend = true;
             clip.m_MuscleClip.SetStoredSize(1);
             dynamic_array<uint8_t> bytes = WriteStream(clip);
             MuscleClipRecords read;
             ASSERT_TRUE(ReadStream<StreamedDataReader>(read, bytes));
             EXPECT_FALSE(read.m_MuscleClip.Get()->m_LoopTime);
         }},
        {"a stored size too small still reads, the allocator continuing in further blocks",
         [] {
             MuscleClipRecords clip;
             ClipFormatSamples::MuscleClip(clip, {4, 3, 10, 5});
             clip.m_MuscleClip.SetStoredSize(64);
             dynamic_array<uint8_t> bytes = WriteStream(clip);
             MuscleClipRecords read;
             ASSERT_TRUE(ReadStream<StreamedDataReader>(read, bytes));
             ASSERT_NE(read.m_MuscleClip.Get(), nullptr);
             ExpectSameRecord(*clip.m_MuscleClip.Get(), *read.m_MuscleClip.Get());
             const ChainedAllocator& chain = read.m_MuscleClip.GetAllocator();
             EXPECT_EQ(chain.GetHead()->capacity, 64u);
             EXPECT_GE(BlockCount(chain), 2u);
             EXPECT_EQ(read.m_MuscleClip.GetStoredSize(), 64u);
         }},
        {"a size of 0xFFFFFFFF on a 2 KB object reserves at most the bytes left",
         [] {
             MuscleClipRecords clip;
             clip.m_MuscleClip.GetOrCreateRecord();
             clip.m_MuscleClip.SetStoredSize(0xFFFFFFFFu);
             dynamic_array<uint8_t> bytes = WriteStream(clip);
             ASSERT_LE(bytes.size(), 2048u);
             TypeTree tree;
             BuildTree(clip, tree);
             for (bool matched : {false, true})
             {
                 SCOPED_TRACE(matched);
                 MuscleClipRecords read;
                 ASSERT_TRUE(matched ? MatchRead(read, bytes, tree) : ReadStream<StreamedDataReader>(read, bytes));
                 const ChainedAllocator& chain = read.m_MuscleClip.GetAllocator();
                 ASSERT_NE(chain.GetHead(), nullptr);
                 // Capped by what follows the size: the muscle clip and the empty binding table.
                 EXPECT_EQ(chain.GetHead()->capacity, bytes.size() - 4);
                 EXPECT_EQ(read.m_MuscleClip.GetStoredSize(), 0xFFFFFFFFu);
                 ASSERT_NE(read.m_MuscleClip.Get(), nullptr);
                 ExpectDefaults(*read.m_MuscleClip.Get());
             }
         }},
        {"a clip read again refills its record, with no second reserve",
         [] {
             MuscleClipRecords clip;
             ClipFormatSamples::MuscleClip(clip, {8, 1, 2, 8});
             dynamic_array<uint8_t> bytes = WriteStream(clip);
             ASSERT_LE(clip.m_MuscleClip.GetStoredSize(), bytes.size() - 4);
             MuscleClipRecords read;
             ASSERT_TRUE(ReadStream<StreamedDataReader>(read, bytes));
             const ClipMuscleConstant* record = read.m_MuscleClip.Get();
             ASSERT_TRUE(ReadStream<StreamedDataReader>(read, bytes));
             EXPECT_EQ(read.m_MuscleClip.Get(), record);
             EXPECT_EQ(read.m_MuscleClip.GetAllocator().GetHead()->capacity, clip.m_MuscleClip.GetStoredSize());
             ExpectSameRecord(*clip.m_MuscleClip.Get(), *record);
         }},
    });
}
}
