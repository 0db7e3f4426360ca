#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>
#include "Runtime/Serialization/CacheIO/BlockCacheReader.h"
#include "Runtime/Serialization/CacheIO/FileCacherRead.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "tests/Serialization/Common/LogCapture.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace
{
const size_t kBlock = 7168;

class FileCacherReadTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { CreateAsyncReadManager(); }
    static void TearDownTestSuite() { DestroyAsyncReadManager(); }

    std::string WritePattern(const char* name, size_t size)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t((i * 31) ^ (i >> 8));
        const std::string path = m_Temp / name;
        WriteBytesToFile(bytes.data(), bytes.size(), path);
        m_Bytes = bytes;
        return path;
    }

    TempFolder m_Temp;
    std::vector<uint8_t> m_Bytes;
};
}

TEST_F(FileCacherReadTest, ReadsAFileThroughTwoBlocksWithReadAhead)
{
    const std::string path = WritePattern("data.bin", 50000);
    FileCacherRead cacher(path.c_str(), kBlock);
    EXPECT_EQ(cacher.GetFileLength(), 50000u);
    EXPECT_EQ(std::string(cacher.GetPathName().c_str()), path);
    BlockCacheReader reader;
    reader.InitRead(cacher, 0, 50000);
    std::vector<uint8_t> out(50000);
    for (size_t i = 0; i < 20000; i += 4)
    {
        uint32_t value;
        reader.Read(value);
        memcpy(&out[i], &value, 4);
    }
    reader.ReadDirect(&out[20000], 30000); // whole blocks straight from the file
    EXPECT_EQ(reader.EndReading(), 50000u);
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(out, m_Bytes);
}

TEST_F(FileCacherReadTest, FailedReadFailsTheReaderInsteadOfKeepingStaleBytes)
{
    const std::string path = WritePattern("shrinks.bin", kBlock * 3);
    FileCacherRead cacher(path.c_str(), kBlock);
    ASSERT_EQ(truncate(path.c_str(), kBlock), 0); // the file loses its last two blocks
    BlockCacheReader reader;
    LogCapture log;
    reader.InitRead(cacher, 0, kBlock * 3);
    std::vector<uint8_t> first(kBlock);
    reader.ReadDirect(first.data(), 100);
    const bool firstOk = !reader.IsOutOfBounds();
    reader.SetPosition(kBlock + 10);
    uint64_t value = 0xFFFFFFFFFFFFFFFFull;
    reader.Read(value);
    reader.EndReading();
    const int messages = log.Count("' is corrupted! Remove it and launch vexel again!");
    EXPECT_TRUE(firstOk);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.IsOutOfBounds());
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 100, m_Bytes.begin()));
}

TEST_F(FileCacherReadTest, BlockAtTheEndOfTheFileIsEmptyAndShortDirectReadFails)
{
    const std::string path = WritePattern("exact.bin", kBlock * 2);
    FileCacherRead cacher(path.c_str(), kBlock);
    uint8_t* begin = reinterpret_cast<uint8_t*>(1);
    uint8_t* end = reinterpret_cast<uint8_t*>(1);
    cacher.LockCacheBlock(1, &begin, &end);
    EXPECT_EQ(size_t(end - begin), kBlock);
    cacher.UnlockCacheBlock(1);
    cacher.LockCacheBlock(2, &begin, &end); // starts exactly at the end of the file
    EXPECT_EQ(begin, end);
    std::vector<uint8_t> out(kBlock, 0xAB);
    LogCapture log;
    const bool ok = cacher.DirectRead(out.data(), kBlock + 100, kBlock);
    const int messages = log.Count("m_FileSize - position < size");
    EXPECT_FALSE(ok);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(out[0], 0u);
}
