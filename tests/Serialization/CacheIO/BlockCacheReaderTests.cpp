#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Serialization/CacheIO/BlockCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "tests/Serialization/Common/LogCapture.h"

namespace
{
const char* const kCorrupted = "is corrupted! Remove it and launch vexel again!\n[Position out of bounds!]";

// A source over a byte vector that records how it is used and can fail one block.
class RecordingCacher : public CacheReaderBase
{
public:
    RecordingCacher(size_t length, size_t blockSize) : m_Data(length), m_BlockSize(blockSize)
    {
        for (size_t i = 0; i < length; ++i)
            m_Data[i] = uint8_t(i * 7 + 3);
    }

    bool DirectRead(void* dst, size_t position, size_t size) override
    {
        m_DirectReads.push_back({position, size});
        std::memcpy(dst, m_Data.data() + position, size);
        return true;
    }
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override
    {
        ++m_Locked;
        m_LockedBlocks.push_back(block);
        const size_t start = size_t(block) * m_BlockSize;
        if (block == m_FailingBlock || start >= m_Data.size())
        {
            *begin = *end = nullptr;
            return;
        }
        *begin = m_Data.data() + start;
        *end = *begin + std::min(m_BlockSize, m_Data.size() - start);
    }
    void UnlockCacheBlock(int) override { --m_Locked; }
    size_t GetCacheSize() const override { return m_BlockSize; }
    EngineString GetPathName() const override { return "recorded.bin"; }
    size_t GetFileLength() const override { return m_Data.size(); }

    uint8_t At(size_t i) const { return m_Data[i]; }

    struct Range { size_t position, size; };
    std::vector<Range> m_DirectReads;
    std::vector<int> m_LockedBlocks;
    int m_Locked = 0;
    int m_FailingBlock = -1;

private:
    std::vector<uint8_t> m_Data;
    size_t m_BlockSize;
};

uint32_t Expected32(const RecordingCacher& cacher, size_t position)
{
    uint8_t bytes[4] = {cacher.At(position), cacher.At(position + 1), cacher.At(position + 2), cacher.At(position + 3)};
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}
}

TEST(BlockCacheReader, ValueAcrossBlockEdgeIsAssembledFromBothBlocks)
{
    RecordingCacher cacher(64, 16);
    BlockCacheReader reader;
    reader.InitRead(cacher, 14, 50);
    uint32_t value = 0;
    reader.Read(value);
    EXPECT_EQ(value, Expected32(cacher, 14));
    EXPECT_EQ(reader.GetPosition(), 18u);
    EXPECT_EQ(cacher.m_LockedBlocks, (std::vector<int>{0, 1}));
    EXPECT_EQ(cacher.m_Locked, 1); // the old block was unlocked before the next was locked
    EXPECT_EQ(reader.EndReading(), 18u);
    EXPECT_EQ(cacher.m_Locked, 0);
    EXPECT_FALSE(reader.IsOutOfBounds());
}

TEST(BlockCacheReader, EightByteReadAtBlockEdgeEqualsReadInsideOneBlock)
{
    RecordingCacher cacher(64, 16);
    BlockCacheReader crossing, inside;
    crossing.InitRead(cacher, 12, 52);
    uint64_t a = 0, b = 0;
    crossing.Read(a);
    crossing.EndReading();
    RecordingCacher wide(64, 32);
    inside.InitRead(wide, 12, 52);
    inside.Read(b);
    inside.EndReading();
    EXPECT_EQ(a, b);
}

TEST(BlockCacheReader, DirectReadSplitsIntoHeadWholeBlocksAndTail)
{
    const size_t kBlock = 7168;
    RecordingCacher cacher(kBlock * 5, kBlock);
    BlockCacheReader reader;
    const size_t start = kBlock - 100;
    reader.InitRead(cacher, start, 20000);
    std::vector<uint8_t> out(20000);
    reader.ReadDirect(out.data(), out.size());
    ASSERT_EQ(cacher.m_DirectReads.size(), 1u);
    EXPECT_EQ(cacher.m_DirectReads[0].position, kBlock);
    EXPECT_EQ(cacher.m_DirectReads[0].size, 14336u);
    // The head (100 bytes) and the tail (5,564 bytes) came through the blocks.
    EXPECT_EQ(20000u - 100u - 14336u, 5564u);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], cacher.At(start + i)) << i;
    EXPECT_EQ(reader.EndReading(), start + 20000);
    EXPECT_EQ(cacher.m_Locked, 0);
}

TEST(BlockCacheReader, ReadsOutsideTheRangeGiveZerosAndReportOncePerFailedTest)
{
    struct Case { const char* name; size_t length, rangeStart, rangeSize, readAt; int messages; };
    const Case cases[] = {
        {"ends one byte past the range end", 64, 0, 10, 7, 1},
        {"passes both file length and range end", 64, 40, 22, 62, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingCacher cacher(c.length, 16);
        BlockCacheReader reader;
        LogCapture log;
        reader.InitRead(cacher, c.rangeStart, c.rangeSize);
        reader.SetPosition(c.readAt);
        uint32_t value = 0xFFFFFFFF;
        reader.Read(value);
        EXPECT_EQ(value, 0u);
        EXPECT_TRUE(reader.IsOutOfBounds());
        // Every later read is zeros, silently, even one inside the range.
        reader.SetPosition(c.rangeStart);
        uint16_t later = 0xFFFF;
        reader.Read(later);
        EXPECT_EQ(later, 0u);
        reader.ReadAt(c.rangeStart, later);
        EXPECT_EQ(later, 0u);
        // EndReading still reports where the cursor stopped.
        EXPECT_EQ(reader.EndReading(), c.readAt);
        EXPECT_EQ(log.Count(kCorrupted), c.messages);
        EXPECT_EQ(log.Count("The file 'recorded.bin'"), c.messages);
    }
}

// The fast paths compare with the block; every block, not only the first, must end at the range
// end, and a positioned read must not reach back before the range start.
TEST(BlockCacheReader, FastPathsKeepToTheRangeInEveryBlock)
{
    enum Kind { kReadAtCursor, kReadAtPosition };
    struct Case { const char* name; size_t rangeStart, rangeSize, cursor; Kind kind; size_t readAt; };
    const Case cases[] = {
        {"read at the cursor in the second block past the range end", 0, 20, 18, kReadAtCursor, 18},
        {"positioned read in the second block past the range end", 0, 20, 16, kReadAtPosition, 17},
        {"positioned read in the third block past the range end", 0, 36, 33, kReadAtPosition, 34},
        {"positioned read before the range start in its block", 8, 32, 8, kReadAtPosition, 4},
        {"positioned read before the range start in the second block", 20, 20, 24, kReadAtPosition, 17},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingCacher cacher(64, 16);
        BlockCacheReader reader;
        LogCapture log;
        reader.InitRead(cacher, c.rangeStart, c.rangeSize);
        reader.SetPosition(c.cursor);
        ASSERT_FALSE(reader.IsOutOfBounds());
        uint32_t value = 0xFFFFFFFF;
        if (c.kind == kReadAtCursor)
            reader.Read(value);
        else
            reader.ReadAt(c.readAt, value);
        EXPECT_EQ(value, 0u);
        EXPECT_TRUE(reader.IsOutOfBounds());
        reader.EndReading();
        EXPECT_EQ(log.Count(kCorrupted), 1);
    }
}

TEST(BlockCacheReader, ReadsUpToTheRangeEndInALaterBlockSucceed)
{
    RecordingCacher cacher(64, 16);
    BlockCacheReader reader;
    reader.InitRead(cacher, 4, 32);
    reader.SetPosition(32);
    uint32_t value = 0;
    reader.Read(value);
    EXPECT_EQ(value, Expected32(cacher, 32));
    reader.ReadAt(20, value);
    EXPECT_EQ(value, Expected32(cacher, 20));
    EXPECT_FALSE(reader.IsOutOfBounds());
    reader.EndReading();
}

TEST(BlockCacheReader, BlockTheSourceCannotDeliverFailsTheReader)
{
    RecordingCacher cacher(64, 16);
    cacher.m_FailingBlock = 1;
    BlockCacheReader reader;
    LogCapture log;
    reader.InitRead(cacher, 0, 64);
    uint8_t head[12];
    reader.ReadDirect(head, sizeof(head));
    EXPECT_FALSE(reader.IsOutOfBounds());
    uint64_t value = 0xFFFFFFFFFFFFFFFFull;
    reader.Read(value); // bytes 12..19 need block 1
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.IsOutOfBounds());
    uint32_t later = 7;
    reader.Read(later);
    EXPECT_EQ(later, 0u);
    reader.EndReading();
    EXPECT_EQ(log.Count(kCorrupted), 1);
}

TEST(BlockCacheReader, PositionedReadBeforeTheCurrentBlock)
{
    RecordingCacher cacher(64, 16);
    BlockCacheReader reader;
    reader.InitRead(cacher, 0, 64);
    reader.SetPosition(40);
    uint32_t value = 0;
    reader.ReadAt(4, value);
    EXPECT_EQ(value, Expected32(cacher, 4));
    EXPECT_EQ(reader.GetPosition(), 8u);
    reader.ReadAt(33, value);
    EXPECT_EQ(value, Expected32(cacher, 33));
    EXPECT_EQ(reader.GetPosition(), 37u);
    EXPECT_FALSE(reader.IsOutOfBounds());
    reader.EndReading();
}

TEST(BlockCacheReader, SkipAndAlignMoveTheCursor)
{
    RecordingCacher cacher(64, 16);
    BlockCacheReader reader;
    reader.InitRead(cacher, 0, 64);
    reader.Skip(5);
    reader.Align();
    EXPECT_EQ(reader.GetPosition(), 8u);
    reader.Skip(21); // crosses into block 1
    EXPECT_EQ(reader.GetPosition(), 29u);
    reader.Align();
    EXPECT_EQ(reader.GetPosition(), 32u);
    uint8_t byte = 0;
    reader.Read(byte);
    EXPECT_EQ(byte, cacher.At(32));
    reader.EndReading();
}

TEST(BlockCacheReader, ReadFileCacheCopiesAnyRange)
{
    RecordingCacher cacher(100, 16);
    std::vector<uint8_t> out(70);
    EXPECT_TRUE(ReadFileCache(cacher, out.data(), 13, out.size()));
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], cacher.At(13 + i));
    EXPECT_EQ(cacher.m_Locked, 0);
    cacher.m_FailingBlock = 2;
    EXPECT_FALSE(ReadFileCache(cacher, out.data(), 13, out.size()));
    EXPECT_EQ(out[40 - 13], 0u);
}

TEST(MemoryCacheReader, EmptyArrayGivesNullBlock)
{
    dynamic_array<uint8_t> empty;
    MemoryCacheReader cacher(empty);
    uint8_t* begin = reinterpret_cast<uint8_t*>(1);
    uint8_t* end = reinterpret_cast<uint8_t*>(1);
    cacher.LockCacheBlock(0, &begin, &end);
    EXPECT_EQ(begin, nullptr);
    EXPECT_EQ(end, nullptr);
    cacher.UnlockCacheBlock(0);
    EXPECT_EQ(cacher.GetFileLength(), 0u);
}
