// The animation runtime's blob pieces: the chained allocator, offset pointers and their arrays,
// fixed-length arrays, and how every backend rebuilds a blob from a stream into the allocator the
// transfer carries.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Animation/BlobTransfers.h"
#include "tests/Animation/ClipFormatTestSupport.h"
#include "tests/Common/TypeTreeDescription.h"
#include "tests/Foundation/Logging/LogCapture.h"

// Its own namespace: the suite's sources are compiled together, and these names stay here.
namespace BlobTransfersTest
{
using namespace ClipFormatTest;
using namespace kinetra;
using kinetra::memory::ChainedAllocator;

namespace
{
    // Counts what it serves, from a chain of its own.
    struct CountingAllocator final : memory::Allocator
    {
        ChainedAllocator chain;
        int allocations = 0;
        int deallocations = 0;

        void* Allocate(uint64_t size, uint64_t alignment) override
        {
            ++allocations;
            return chain.Allocate(size, alignment);
        }
        void Deallocate(void* pointer) override
        {
            ++deallocations;
            chain.Deallocate(pointer);
        }
    };

    // N elements inline and the field after them: where the reader takes that field from.
    template<class T, uint32_t N>
    struct ArrayThenWord
    {
        staticvector<T, N> m_Values;
        uint32_t m_After = 0;

        static const char* GetTypeString() { return "ArrayThenWord"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            TransferStaticArray("m_Values", m_Values, transfer);
            transfer.Transfer(m_After, "m_After");
        }
    };
    typedef ArrayThenWord<float, 4> FourFloats;
    // Records that are not stored as a block.
    typedef ArrayThenWord<HumanGoal, 2> TwoGoals;

    struct IndexArray
    {
        staticvector<int32_t, kMuscleChannelCount> m_IndexArray;

        static const char* GetTypeString() { return "IndexArray"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            TransferStaticArray("m_IndexArray", m_IndexArray, transfer);
        }
    };

    // A value constant and its array as older data stores them, without m_Type.
    struct StoredValueConstant
    {
        uint32_t m_ID = 0;
        uint32_t m_TypeID = 0;
        uint32_t m_Index = 0;

        static const char* GetTypeString() { return "ValueConstant"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_ID, "m_ID");
            transfer.Transfer(m_TypeID, "m_TypeID");
            transfer.Transfer(m_Index, "m_Index");
        }
    };
    struct StoredValueArray
    {
        dynamic_array<StoredValueConstant> m_ValueArray{kMemTempAlloc};

        static const char* GetTypeString() { return "ValueArrayConstant"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_ValueArray, "m_ValueArray");
        }
    };

    // A clip's stores without its binding, as data that does not store one.
    struct StoredClipWithoutBinding
    {
        StreamedClip m_StreamedClip;
        DenseClip m_DenseClip;
        ConstantClip m_ConstantClip;

        static const char* GetTypeString() { return "Clip"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_StreamedClip, "m_StreamedClip");
            transfer.Transfer(m_DenseClip, "m_DenseClip");
            transfer.Transfer(m_ConstantClip, "m_ConstantClip");
        }
    };

    struct TwoConstantStores
    {
        ConstantClip& a;
        ConstantClip& b;
        static const char* GetTypeString() { return "TwoConstantStores"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(a, "a");
            transfer.Transfer(b, "b");
        }
    };

    // An xform as data that stores only its rotation.
    struct StoredRotationOnly
    {
        math::float4 q{0.0f, 0.0f, 1.0f, 0.0f};
        static const char* GetTypeString() { return "xform"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(q, "q");
        }
    };

    dynamic_array<uint8_t> Bytes(StoredBytes& stored) { return stored.Bytes(); }

    // Every reader over the same record, the swapped one from the big-endian form.
    enum Reader
    {
        kStreamed,
        kSwapped,
        kMatched
    };
    template<class T>
    bool ReadWith(Reader reader, T& value, StoredBytes& little, StoredBytes& big, const TypeTree& tree, void* allocator)
    {
        dynamic_array<uint8_t> bytes = reader == kSwapped ? big.Bytes() : little.Bytes();
        if (reader == kStreamed)
            return ReadStream<StreamedDataReader>(value, bytes, 0, allocator);
        if (reader == kSwapped)
            return ReadStream<SwappedStreamedDataReader>(value, bytes, kSwapEndianess, allocator);
        return MatchRead(value, bytes, tree, 0, allocator);
    }

    bool InBlock(const ChainedAllocator::Block* block, const void* p, size_t size)
    {
        const uint8_t* at = static_cast<const uint8_t*>(p);
        return at >= block->begin && at + size <= block->begin + block->capacity;
    }

    // Every offset of a read muscle clip, in field order.
    std::vector<int64_t> Offsets(const ClipMuscleConstant& m)
    {
        const Clip& clip = *m.m_Clip;
        return {m.m_Clip.GetOffset(),
                clip.m_StreamedClip.data.GetOffset(),
                clip.m_DenseClip.m_SampleArray.GetOffset(),
                clip.m_ConstantClip.data.GetOffset(),
                clip.m_Binding.GetOffset(),
                clip.m_Binding->m_ValueArray.GetOffset(),
                m.m_ValueArrayDelta.GetOffset(),
                m.m_ValueArrayReferencePose.GetOffset()};
    }
}

TEST(ChainedAllocator, BlocksAndReserves)
{
    RunChecks({
        {"the first piece opens one block of the default 4096 bytes",
         [] {
             ChainedAllocator chain;
             EXPECT_EQ(chain.GetBlockSize(), 4096u);
             EXPECT_EQ(chain.GetHead(), nullptr);
             void* p = chain.Allocate(8, 8);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(BlockCount(chain), 1u);
             EXPECT_EQ(chain.GetHead()->capacity, 4096u);
             EXPECT_EQ(p, chain.GetHead()->begin);
             EXPECT_EQ(reinterpret_cast<uintptr_t>(chain.GetHead()->begin) % 16, 0u);
         }},
        {"alignment 16 right after one byte is 16-aligned and bumps past the padding",
         [] {
             ChainedAllocator chain;
             uint8_t* one = static_cast<uint8_t*>(chain.Allocate(1, 1));
             uint8_t* sixteen = static_cast<uint8_t*>(chain.Allocate(32, 16));
             EXPECT_EQ(reinterpret_cast<uintptr_t>(sixteen) % 16, 0u);
             EXPECT_EQ(sixteen, one + 16);
             EXPECT_EQ(chain.GetCurrent(), sixteen + 32);
         }},
        {"a piece larger than the block size gets a block of its size plus the alignment less one",
         [] {
             ChainedAllocator chain;
             chain.Allocate(4, 4);
             void* big = chain.Allocate(5000, 16);
             EXPECT_EQ(BlockCount(chain), 2u);
             EXPECT_EQ(chain.GetTail()->capacity, 5015u);
             EXPECT_TRUE(InBlock(chain.GetTail(), big, 5000));
         }},
        {"a piece that does not fit opens a block of the default size; the full one is kept",
         [] {
             ChainedAllocator chain(64);
             void* first = chain.Allocate(60, 4);
             void* second = chain.Allocate(8, 4);
             EXPECT_EQ(BlockCount(chain), 2u);
             EXPECT_EQ(chain.GetTail()->capacity, 64u);
             EXPECT_TRUE(InBlock(chain.GetHead(), first, 60));
             EXPECT_TRUE(InBlock(chain.GetTail(), second, 8));
         }},
        {"a piece that exactly fills what is left stays in the block",
         [] {
             ChainedAllocator chain(64);
             chain.Allocate(60, 4);
             chain.Allocate(4, 4);
             EXPECT_EQ(BlockCount(chain), 1u);
             EXPECT_EQ(chain.GetCurrent(), chain.GetHead()->begin + 64);
         }},
        {"reserving 0 does nothing; a reserve on an empty chain holds exactly its bytes",
         [] {
             ChainedAllocator chain;
             chain.Reserve(0);
             EXPECT_EQ(chain.GetHead(), nullptr);
             chain.Reserve(100);
             ASSERT_EQ(BlockCount(chain), 1u);
             EXPECT_EQ(chain.GetHead()->capacity, 100u);
             void* record = chain.Allocate(48, 16);
             void* words = chain.Allocate(52, 4);
             EXPECT_EQ(BlockCount(chain), 1u);
             EXPECT_TRUE(InBlock(chain.GetHead(), record, 48));
             EXPECT_TRUE(InBlock(chain.GetHead(), words, 52));
         }},
        {"a reserve after other blocks is at least the block size and continues there",
         [] {
             ChainedAllocator chain;
             chain.Allocate(16, 16);
             chain.Reserve(100);
             EXPECT_EQ(BlockCount(chain), 2u);
             EXPECT_EQ(chain.GetTail()->capacity, 4096u);
             EXPECT_EQ(chain.Allocate(4, 4), chain.GetTail()->begin);
             chain.Reserve(10000);
             EXPECT_EQ(chain.GetTail()->capacity, 10000u);
         }},
        {"deallocating gives nothing back",
         [] {
             ChainedAllocator chain;
             void* p = chain.Allocate(16, 16);
             const uint8_t* current = chain.GetCurrent();
             chain.Deallocate(p);
             chain.Deallocate(nullptr);
             EXPECT_EQ(chain.GetCurrent(), current);
         }},
        {"a request the arena cannot hold is null and leaves the chain as it was",
         [] {
             ChainedAllocator chain;
             chain.Allocate(4, 4);
             EXPECT_EQ(chain.Allocate(std::numeric_limits<uint64_t>::max() - 8, 16), nullptr);
             EXPECT_EQ(BlockCount(chain), 1u);
         }},
    });
}

TEST(BlobTransfers, OffsetPointers)
{
    RunChecks({
        {"a null pointer stores 0; a set one its distance",
         [] {
             struct Pair
             {
                 OffsetPtr<float> pointer;
                 float target = 2.5f;
             } pair;
             EXPECT_TRUE(pair.pointer.IsNull());
             EXPECT_EQ(pair.pointer.GetOffset(), 0);
             pair.pointer = &pair.target;
             EXPECT_EQ(pair.pointer.GetOffset(), int64_t(offsetof(Pair, target)));
             EXPECT_EQ(*pair.pointer, 2.5f);
             pair.pointer = nullptr;
             EXPECT_EQ(pair.pointer.GetOffset(), 0);
             EXPECT_EQ(pair.pointer.Get(), nullptr);
         }},
        {"a target before its pointer has a negative offset",
         [] {
             struct Pair
             {
                 float target = 1.0f;
                 OffsetPtr<float> pointer;
             } pair;
             pair.pointer = &pair.target;
             EXPECT_LT(pair.pointer.GetOffset(), 0);
             EXPECT_EQ(pair.pointer.Get(), &pair.target);
         }},
        {"a resized ValueConstant has m_Type 10; resizing to 0 leaves a null pointer",
         [] {
             ChainedAllocator chain;
             ValueArrayConstant values;
             ASSERT_TRUE(ResizeOffsetPtrArray(values.m_ValueArrayCount, values.m_ValueArray, 3, chain));
             ASSERT_EQ(values.m_ValueArrayCount, 3u);
             for (uint32_t i = 0; i < 3; ++i)
             {
                 EXPECT_EQ(values.m_ValueArray[i].m_Type, uint32_t(kValueTypeNone));
                 EXPECT_EQ(values.m_ValueArray[i].m_Type, 10u);
                 EXPECT_EQ(values.m_ValueArray[i].m_ID, 0u);
                 EXPECT_EQ(values.m_ValueArray[i].m_Index, 0u);
             }
             EXPECT_TRUE(ResizeOffsetPtrArray(values.m_ValueArrayCount, values.m_ValueArray, 0, chain));
             EXPECT_EQ(values.m_ValueArrayCount, 0u);
             EXPECT_TRUE(values.m_ValueArray.IsNull());
         }},
        {"an element read without m_Type keeps the default 10",
         [] {
             StoredValueArray stored;
             stored.m_ValueArray.push_back(StoredValueConstant{7, 8, 9});
             CountingAllocator allocator;
             ValueArrayConstant read;
             ASSERT_TRUE(MatchReadStoredForm(stored, read, 0, &allocator));
             ASSERT_EQ(read.m_ValueArrayCount, 1u);
             EXPECT_EQ(read.m_ValueArray[0].m_ID, 7u);
             EXPECT_EQ(read.m_ValueArray[0].m_TypeID, 8u);
             EXPECT_EQ(read.m_ValueArray[0].m_Type, 10u);
             EXPECT_EQ(read.m_ValueArray[0].m_Index, 9u);
         }},
    });
}

TEST(BlobTransfers, Blocks)
{
    RunChecks({
        {"reading an OffsetPtr into a set pointer fills the target and allocates nothing",
         [] {
             StoredBytes little(false), big(true);
             little.Record(static_cast<const Clip*>(nullptr));
             big.Record(static_cast<const Clip*>(nullptr));
             Clip empty;
             TypeTree tree;
             BuildTree(empty, tree);
             for (Reader reader : {kStreamed, kSwapped, kMatched})
             {
                 SCOPED_TRACE(reader);
                 CountingAllocator allocator;
                 ValueArrayConstant* binding = NewBlobRecord<ValueArrayConstant>(allocator.chain);
                 ResizeOffsetPtrArray(binding->m_ValueArrayCount, binding->m_ValueArray, 2, allocator.chain);
                 Clip clip;
                 clip.m_Binding = binding;
                 EXPECT_TRUE(ReadWith(reader, clip, little, big, tree, &allocator));
                 EXPECT_EQ(clip.m_Binding.Get(), binding);
                 EXPECT_EQ(binding->m_ValueArrayCount, 0u);
                 EXPECT_EQ(allocator.allocations, 0);
                 // A null one gets its target from the allocator.
                 Clip fresh;
                 EXPECT_TRUE(ReadWith(reader, fresh, little, big, tree, &allocator));
                 EXPECT_FALSE(fresh.m_Binding.IsNull());
                 EXPECT_EQ(allocator.allocations, 1);
             }
         }},
        {"a pointer whose field is not stored stays as it is",
         [] {
             StoredClipWithoutBinding stored;
             CountingAllocator allocator;
             Clip clip;
             ASSERT_TRUE(MatchReadStoredForm(stored, clip, 0, &allocator));
             EXPECT_TRUE(clip.m_Binding.IsNull());
             EXPECT_EQ(allocator.allocations, 0);
         }},
        {"reading an array twice allocates fresh storage each time and frees nothing",
         [] {
             StoredBytes little(false), big(true);
             for (StoredBytes* s : {&little, &big})
                 s->U32(3).F32(1.5f).F32(-2.0f).F32(8.0f);
             ConstantClip sample;
             TypeTree tree;
             BuildTree(sample, tree);
             for (Reader reader : {kStreamed, kSwapped, kMatched})
             {
                 SCOPED_TRACE(reader);
                 CountingAllocator allocator;
                 ConstantClip constants;
                 ASSERT_TRUE(ReadWith(reader, constants, little, big, tree, &allocator));
                 const float* first = constants.data.Get();
                 ASSERT_TRUE(ReadWith(reader, constants, little, big, tree, &allocator));
                 EXPECT_EQ(allocator.allocations, 2);
                 EXPECT_EQ(allocator.deallocations, 0);
                 EXPECT_NE(constants.data.Get(), first);
                 ASSERT_EQ(constants.dataSize, 3u);
                 for (const float* values : {first, static_cast<const float*>(constants.data.Get())})
                 {
                     EXPECT_EQ(values[0], 1.5f);
                     EXPECT_EQ(values[1], -2.0f);
                     EXPECT_EQ(values[2], 8.0f);
                 }
             }
         }},
        {"a stored count of 0 leaves the array empty with a null pointer",
         [] {
             StoredBytes little(false), big(true);
             little.U32(0);
             big.U32(0);
             ConstantClip sample;
             TypeTree tree;
             BuildTree(sample, tree);
             for (Reader reader : {kStreamed, kSwapped, kMatched})
             {
                 CountingAllocator allocator;
                 ConstantClip constants;
                 ResizeOffsetPtrArray(constants.dataSize, constants.data, 4, allocator.chain);
                 EXPECT_TRUE(ReadWith(reader, constants, little, big, tree, &allocator));
                 EXPECT_EQ(constants.dataSize, 0u);
                 EXPECT_TRUE(constants.data.IsNull());
                 EXPECT_EQ(allocator.allocations, 0);
             }
         }},
        {"writing a null pointer writes a default target and leaves the record pointing at it",
         [] {
             CountingAllocator allocator;
             Clip clip;
             dynamic_array<uint8_t> bytes = WriteStream(clip, 0, &allocator);
             ASSERT_EQ(bytes.size(), 36u);
             uint32_t bindingCount = 1;
             std::memcpy(&bindingCount, bytes.data() + 32, 4);
             EXPECT_EQ(bindingCount, 0u);
             ASSERT_FALSE(clip.m_Binding.IsNull());
             EXPECT_EQ(clip.m_Binding->m_ValueArrayCount, 0u);
             EXPECT_EQ(allocator.allocations, 1);
             WriteStream(clip, 0, &allocator);
             EXPECT_EQ(allocator.allocations, 1);
             // Without an allocator the default target is written all the same.
             Clip alone;
             EXPECT_EQ(WriteStream(alone).size(), 36u);
             EXPECT_TRUE(alone.m_Binding.IsNull());
         }},
        {"a staticvector of capacity 155 always writes 155 elements",
         [] {
             IndexArray indices;
             for (int32_t i = 0; i < kMuscleChannelCount; ++i)
                 indices.m_IndexArray[i] = i % 7 - 1;
             StoredBytes three(false);
             three.U32(3).I32(40).I32(41).I32(42);
             dynamic_array<uint8_t> threeBytes = Bytes(three);
             // A stored count of 3 fills three; the vector still writes all 155.
             EXPECT_TRUE(ReadStream<StreamedDataReader>(indices, threeBytes));
             EXPECT_EQ(indices.m_IndexArray[2], 42);
             EXPECT_EQ(indices.m_IndexArray[3], 3 % 7 - 1);
             dynamic_array<uint8_t> bytes = WriteStream(indices);
             ASSERT_EQ(bytes.size(), 4u * 156u);
             StoredBytes expected(false);
             expected.Elements(indices.m_IndexArray.data(), indices.m_IndexArray.size(), &StoredBytes::I32);
             EXPECT_EQ(std::memcmp(bytes.data(), expected.Bytes().data(), bytes.size()), 0);
             EXPECT_EQ(indices.m_IndexArray.size(), 155u);
         }},
        {"a stored count above the capacity keeps the first elements and reads the next field from its own place",
         [] {
             StoredBytes little(false), big(true);
             for (StoredBytes* s : {&little, &big})
             {
                 s->U32(6);
                 for (int i = 1; i <= 6; ++i)
                     s->F32(float(i));
                 s->U32(0xABCDu);
             }
             FourFloats sample;
             TypeTree tree;
             BuildTree(sample, tree);
             for (Reader reader : {kStreamed, kSwapped, kMatched})
             {
                 SCOPED_TRACE(reader);
                 FourFloats read;
                 EXPECT_TRUE(ReadWith(reader, read, little, big, tree, nullptr));
                 for (int i = 0; i < 4; ++i)
                     EXPECT_EQ(read.m_Values[i], float(i + 1));
                 EXPECT_EQ(read.m_After, 0xABCDu);
             }
         }},
        {"records beyond the capacity are passed over field by field",
         [] {
             StoredBytes little(false), big(true);
             HumanGoal goals[3];
             for (int g = 0; g < 3; ++g)
             {
                 goals[g].m_WeightT = float(g + 1);
                 goals[g].m_HintT = math::float4(0.0f, float(g), 0.0f, 1.0f);
             }
             for (StoredBytes* s : {&little, &big})
             {
                 s->U32(3);
                 for (const HumanGoal& goal : goals)
                     s->Record(goal);
                 s->U32(0x5151u);
             }
             TwoGoals sample;
             TypeTree tree;
             BuildTree(sample, tree);
             for (Reader reader : {kStreamed, kSwapped, kMatched})
             {
                 SCOPED_TRACE(reader);
                 TwoGoals read;
                 EXPECT_TRUE(ReadWith(reader, read, little, big, tree, nullptr));
                 ExpectSameRecord(read.m_Values[0], goals[0]);
                 ExpectSameRecord(read.m_Values[1], goals[1]);
                 EXPECT_EQ(read.m_After, 0x5151u);
             }
         }},
        {"a stored count below the capacity fills the first elements and leaves the others",
         [] {
             StoredBytes little(false), big(true);
             for (StoredBytes* s : {&little, &big})
                 s->U32(2).F32(7.0f).F32(8.0f).U32(9);
             FourFloats sample;
             TypeTree tree;
             BuildTree(sample, tree);
             for (Reader reader : {kStreamed, kSwapped, kMatched})
             {
                 SCOPED_TRACE(reader);
                 FourFloats read;
                 read.m_Values[2] = -3.0f;
                 read.m_Values[3] = -4.0f;
                 EXPECT_TRUE(ReadWith(reader, read, little, big, tree, nullptr));
                 EXPECT_EQ(read.m_Values[0], 7.0f);
                 EXPECT_EQ(read.m_Values[1], 8.0f);
                 EXPECT_EQ(read.m_Values[2], -3.0f);
                 EXPECT_EQ(read.m_Values[3], -4.0f);
                 EXPECT_EQ(read.m_After, 9u);
             }
         }},
        {"two blobs rebuilt from one stream into one reserved block each have equal offsets",
         [] {
             MuscleClipRecords source;
             ClipFormatSamples::MuscleClip(source, {6, 6, 4, 6});
             dynamic_array<uint8_t> bytes = WriteStream(source);
             const uint32_t size = source.m_MuscleClip.GetStoredSize();
             // The bytes after the size cover the blob: the reserve is not cut to them.
             ASSERT_LE(size, bytes.size() - 4);
             MuscleClipRecords first, second;
             ASSERT_TRUE(ReadStream<StreamedDataReader>(first, bytes));
             ASSERT_TRUE(ReadStream<StreamedDataReader>(second, bytes));
             for (MuscleClipRecords* read : {&first, &second})
             {
                 const ChainedAllocator& chain = read->m_MuscleClip.GetAllocator();
                 ASSERT_EQ(BlockCount(chain), 1u);
                 EXPECT_EQ(chain.GetHead()->capacity, size);
                 // The reserved block holds the blob to its last byte.
                 EXPECT_EQ(chain.GetCurrent(), chain.GetHead()->begin + size);
                 EXPECT_EQ(static_cast<const void*>(read->m_MuscleClip.Get()), chain.GetHead()->begin);
             }
             EXPECT_EQ(Offsets(*first.m_MuscleClip.Get()), Offsets(*second.m_MuscleClip.Get()));
             ExpectSameRecord(*source.m_MuscleClip.Get(), *first.m_MuscleClip.Get());
         }},
        {"a streamed read past the end gives zeros and the corrupted-file report; an array it sizes ends empty",
         [] {
             // A dense store cut after its frame count: the rest reads as zeros.
             StoredBytes cut(false);
             cut.I32(12);
             for (bool swapped : {false, true})
             {
                 SCOPED_TRACE(swapped);
                 dynamic_array<uint8_t> bytes = Bytes(cut);
                 if (swapped)
                     std::reverse(bytes.begin(), bytes.end());
                 CountingAllocator allocator;
                 DenseClip dense;
                 dense.m_CurveCount = 5;
                 dense.m_SampleRate = 30.0f;
                 ResizeOffsetPtrArray(dense.m_SampleArraySize, dense.m_SampleArray, 4, allocator.chain);
                 LogCapture log;
                 const bool ok = swapped ? ReadStream<SwappedStreamedDataReader>(dense, bytes, kSwapEndianess, &allocator)
                                         : ReadStream<StreamedDataReader>(dense, bytes, 0, &allocator);
                 EXPECT_FALSE(ok);
                 EXPECT_EQ(dense.m_FrameCount, 12);
                 EXPECT_EQ(dense.m_CurveCount, 0u);
                 EXPECT_EQ(dense.m_SampleRate, 0.0f);
                 EXPECT_EQ(dense.m_SampleArraySize, 0u);
                 EXPECT_TRUE(dense.m_SampleArray.IsNull());
                 EXPECT_NE(log.Text().find("is corrupted!"), std::string::npos);
             }
             // A count the bytes cannot back reads as 0, with the same report.
             StoredBytes claims(false);
             claims.U32(1000).F32(1.0f).F32(2.0f);
             dynamic_array<uint8_t> bytes = Bytes(claims);
             CountingAllocator allocator;
             ConstantClip constants;
             LogCapture log;
             EXPECT_FALSE(ReadStream<StreamedDataReader>(constants, bytes, 0, &allocator));
             EXPECT_EQ(constants.dataSize, 0u);
             EXPECT_TRUE(constants.data.IsNull());
             EXPECT_EQ(allocator.allocations, 0);
             EXPECT_NE(log.Text().find("is corrupted!"), std::string::npos);
         }},
        {"a read without a blob allocator passes the stored data over and says so",
         [] {
             StoredBytes stored(false);
             stored.U32(2).F32(1.0f).F32(2.0f).U32(1).F32(3.0f);
             dynamic_array<uint8_t> bytes = Bytes(stored);
             ConstantClip first, second;
             TwoConstantStores two{first, second};
             LogCapture log;
             EXPECT_TRUE(ReadStream<StreamedDataReader>(two, bytes));
             EXPECT_EQ(first.dataSize, 0u);
             EXPECT_EQ(second.dataSize, 0u);
             EXPECT_NE(log.Text().find("no blob allocator"), std::string::npos);
         }},
        {"a blob copied as one block to another address reads the same",
         [] {
             MuscleClipRecords source;
             ClipFormatSamples::MuscleClip(source, {4, 6, 5, 4});
             dynamic_array<uint8_t> bytes = WriteStream(source);
             ASSERT_LE(source.m_MuscleClip.GetStoredSize(), bytes.size() - 4);
             MuscleClipRecords read;
             ASSERT_TRUE(ReadStream<StreamedDataReader>(read, bytes));
             const ChainedAllocator& chain = read.m_MuscleClip.GetAllocator();
             ASSERT_EQ(BlockCount(chain), 1u);
             const size_t size = size_t(chain.GetCurrent() - chain.GetHead()->begin);
             std::vector<math::float4> copy(size / sizeof(math::float4) + 1);
             std::memcpy(copy.data(), chain.GetHead()->begin, size);
             const ClipMuscleConstant& moved = *reinterpret_cast<const ClipMuscleConstant*>(copy.data());
             EXPECT_NE(static_cast<const void*>(&moved), static_cast<const void*>(read.m_MuscleClip.Get()));
             EXPECT_GE(static_cast<const void*>(moved.m_Clip.Get()), static_cast<const void*>(copy.data()));
             ExpectSameRecord(*source.m_MuscleClip.Get(), moved);
         }},
    });
}

TEST(BlobTransfers, LeafRecords)
{
    RunChecks({
        {"a new xform is the identity and streams t, q, s as twelve floats",
         [] {
             math::xform identity;
             dynamic_array<uint8_t> bytes = WriteStream(identity);
             StoredBytes expected(false);
             expected.F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).F32(1).F32(1).F32(1).F32(1).F32(1);
             ASSERT_EQ(bytes.size(), 48u);
             EXPECT_EQ(std::memcmp(bytes.data(), expected.Bytes().data(), 48), 0);
         }},
        {"the leaf records' type trees",
         [] {
             math::xform x;
             TypeTree tree;
             BuildTree(x, tree);
             const std::string f4 = "float4(x:float,y:float,z:float,w:float)";
             EXPECT_EQ(DescribeTypeTree(tree), "Base:xform(t:" + f4 + ",q:" + f4 + ",s:" + f4 + ")");
         }},
        {"an xform and a float4 read by the swapped reader from big-endian bytes",
         [] {
             math::xform x;
             x.t = math::float4(1.0f, -2.0f, 3.5f, 0.0f);
             x.q = math::float4(0.0f, 0.6f, 0.0f, 0.8f);
             x.s = math::float4(2.0f, 2.0f, 2.0f, 1.0f);
             StoredBytes big(true);
             big.Xform(x);
             dynamic_array<uint8_t> bytes = big.Bytes();
             math::xform read;
             EXPECT_TRUE(ReadStream<SwappedStreamedDataReader>(read, bytes, kSwapEndianess));
             ExpectSameRecord(x, read);
         }},
        {"the matching reader keeps a child that is not stored",
         [] {
             StoredRotationOnly stored;
             math::xform read;
             read.t = math::float4(5.0f, 5.0f, 5.0f, 0.0f);
             ASSERT_TRUE(MatchReadStoredForm(stored, read));
             ExpectSameRecord(read.t, math::float4(5.0f, 5.0f, 5.0f, 0.0f));
             ExpectSameRecord(read.q, math::float4(0.0f, 0.0f, 1.0f, 0.0f));
             ExpectSameRecord(read.s, math::float4(1.0f, 1.0f, 1.0f, 1.0f));
         }},
    });
}
}
