#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Serialization/CacheIO/BlockCacheReader.h"
#include "Runtime/Serialization/CacheIO/BlockCacheWriter.h"
#include "Runtime/Serialization/CacheIO/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/CacheIO/MemoryCacherReadBlocks.h"
#include "tests/Serialization/Common/LogCapture.h"

namespace
{
// Writes a mix of value sizes that cross many 256-byte block edges.
size_t WritePattern(BlockCacheWriter& writer, int count)
{
    for (int i = 0; i < count; ++i)
    {
        writer.Write(uint8_t(i));
        writer.Write(uint16_t(i * 3));
        writer.Write(uint32_t(i * 100003u));
        writer.Write(uint64_t(i) * 0x0101010101ull);
        writer.Align();
    }
    return writer.GetPosition();
}

void CheckPattern(BlockCacheReader& reader, int count)
{
    for (int i = 0; i < count; ++i)
    {
        uint8_t a; uint16_t b; uint32_t c; uint64_t d;
        reader.Read(a); reader.Read(b); reader.Read(c); reader.Read(d);
        reader.Align();
        ASSERT_EQ(a, uint8_t(i));
        ASSERT_EQ(b, uint16_t(i * 3));
        ASSERT_EQ(c, uint32_t(i * 100003u));
        ASSERT_EQ(d, uint64_t(i) * 0x0101010101ull);
    }
}
}

TEST(BlockCacheWriter, RoundTripThroughBlockListAndByteArray)
{
    const int kCount = 300; // 300 × 20 bytes: 24 blocks
    {
        BlockMemoryCacheWriter sink(kMemSerialization);
        BlockCacheWriter writer;
        writer.InitWrite(sink);
        const size_t written = WritePattern(writer, kCount);
        ASSERT_TRUE(writer.CompleteWriting());
        EXPECT_EQ(sink.GetFileLength(), written);
        MemoryCacherReadBlocks source(sink.GetCacheBlocks(), int32_t(written), BlockMemoryCacheWriter::kBlockSize);
        BlockCacheReader reader;
        reader.InitRead(source, 0, written);
        CheckPattern(reader, kCount);
        EXPECT_EQ(reader.EndReading(), written);
        EXPECT_FALSE(reader.IsOutOfBounds());
    }
    {
        dynamic_array<uint8_t> bytes(kMemSerialization);
        MemoryCacheWriter sink(bytes);
        BlockCacheWriter writer;
        writer.InitWrite(sink);
        const size_t written = WritePattern(writer, kCount);
        ASSERT_TRUE(writer.CompleteWriting());
        EXPECT_EQ(bytes.size(), written);
        EXPECT_EQ(bytes.capacity(), written); // trimmed to exactly what was written
        MemoryCacheReader source(bytes);
        BlockCacheReader reader;
        reader.InitRead(source, 0, written);
        CheckPattern(reader, kCount);
        EXPECT_EQ(reader.EndReading(), written);
    }
}

TEST(BlockCacheWriter, DataEndingOnBlockEdgeHasLockedTheNextBlock)
{
    BlockMemoryCacheWriter sink(kMemSerialization);
    BlockCacheWriter writer;
    writer.InitWrite(sink);
    for (uint32_t i = 0; i < 128; ++i) // 512 bytes: exactly two blocks
        writer.Write(i);
    EXPECT_EQ(writer.GetPosition(), 512u);
    EXPECT_EQ(sink.GetBlockCount(), 3u);
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(sink.GetBlockCount(), 3u); // (512 / 256) + 1
    EXPECT_EQ(sink.GetFileLength(), 512u);
}

TEST(BlockCacheWriter, DirectWriteOfManyBlocksAndOversizedBlockWrite)
{
    BlockMemoryCacheWriter sink(kMemSerialization);
    BlockCacheWriter writer;
    writer.InitWrite(sink);
    writer.Write(uint8_t(9));
    std::vector<uint8_t> big(1000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 13);
    writer.WriteDirect(big.data(), big.size());
    writer.Write(big.data(), 300); // larger than a block: writes nothing
    EXPECT_EQ(writer.GetPosition(), 1001u);
    ASSERT_TRUE(writer.CompleteWriting());
    std::vector<uint8_t> back(1001);
    MemoryCacherReadBlocks source(sink.GetCacheBlocks(), 1001, 256);
    ASSERT_TRUE(ReadFileCache(source, back.data(), 0, back.size()));
    EXPECT_EQ(back[0], 9u);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), back.begin() + 1));
}

TEST(CacheBases, AddressOfMemoryIsRefusedWhereThereIsNone)
{
    BlockMemoryCacheWriter sink(kMemSerialization);
    LogCapture log;
    EXPECT_EQ(sink.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(log.Count("GetAddressOfMemory called on CacheWriterBase which does not support it"), 1);
}
