#include <gtest/gtest.h>
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/StreamedResource.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"

TEST(StreamedResource, EqualityComparesAllThreeFields)
{
    StreamedResource a{"sound.resource", 128, 4096};
    StreamedResource b = a;
    EXPECT_TRUE(a == b);
    b.m_Size = 4097;
    EXPECT_FALSE(a == b);
    b = a;
    b.m_Source = "other.resource";
    EXPECT_TRUE(a != b);
}

TEST(StreamedResource, WrittenSizeAndRoundTripInBothByteOrders)
{
    for (const char* source : {"", "abc", "abcd", "music/theme.resource"})
    {
        SCOPED_TRACE(source);
        StreamedResource original{source, 0x0102030405060708ull, 77};
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(sink);
        original.Transfer(writer);
        ASSERT_TRUE(writer.CompleteWriting());
        const size_t length = strlen(source);
        EXPECT_EQ(bytes.size(), 4 + ((length + 3) & ~size_t(3)) + 16);

        MemoryCacheReader native(bytes);
        StreamedDataReader reader;
        reader.SetupRead(native, 0, bytes.size());
        StreamedResource copy;
        copy.Transfer(reader);
        EXPECT_EQ(reader.EndReading(), bytes.size());
        EXPECT_EQ(copy, original);

        // The same stream in the other byte order: reverse the length and the two 8-byte values.
        dynamic_array<uint8_t> swapped = bytes;
        std::reverse(swapped.begin(), swapped.begin() + 4);
        const size_t tail = swapped.size() - 16;
        std::reverse(swapped.begin() + tail, swapped.begin() + tail + 8);
        std::reverse(swapped.begin() + tail + 8, swapped.end());
        MemoryCacheReader other(swapped);
        SwappedStreamedDataReader swappedReader;
        swappedReader.SetupRead(other, 0, swapped.size());
        StreamedResource fromSwapped;
        fromSwapped.Transfer(swappedReader);
        EXPECT_EQ(swappedReader.EndReading(), swapped.size());
        EXPECT_EQ(fromSwapped, original);
    }
}
