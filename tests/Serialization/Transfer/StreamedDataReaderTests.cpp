#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Serialization/CacheIO/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/CacheIO/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "tests/Serialization/Common/LogCapture.h"

namespace
{
struct Point
{
    float x = 0, y = 0;
    EngineString label;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(label, "label");
    }
    bool operator==(const Point& o) const { return x == o.x && y == o.y && label == o.label; }
};

struct Everything
{
    bool flag = false;
    uint8_t byte = 0;
    int16_t small = 0;
    uint16_t usmall = 0;
    int32_t integer = 0;
    uint32_t uinteger = 0;
    int64_t wide = 0;
    uint64_t uwide = 0;
    float single = 0;
    double precise = 0;
    EngineString name;
    std::vector<int32_t> numbers;
    std::vector<Point> points;
    std::vector<EngineString> words;
    dynamic_array<float> weights;
    std::vector<uint8_t> blob;
    std::map<EngineString, int32_t> table;
    std::set<int32_t> unique;
    uint32_t rawSize = 0;
    uint8_t raw[6] = {};
    int32_t last = 0;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flag, "flag");
        transfer.Transfer(byte, "byte", kTransferMetaAlignBytes);
        transfer.Transfer(small, "small");
        transfer.Transfer(usmall, "usmall");
        transfer.Transfer(integer, "integer");
        transfer.Transfer(uinteger, "uinteger");
        transfer.Transfer(wide, "wide");
        transfer.Transfer(uwide, "uwide");
        transfer.Transfer(single, "single");
        transfer.Transfer(precise, "precise");
        transfer.Transfer(name, "name");
        transfer.Transfer(numbers, "numbers");
        transfer.Transfer(points, "points");
        transfer.Transfer(words, "words");
        transfer.Transfer(weights, "weights");
        transfer.Transfer(blob, "blob", kTransferMetaAlignBytes);
        transfer.Transfer(table, "table");
        transfer.Transfer(unique, "unique");
        transfer.TransferTypeless(&rawSize, "raw");
        transfer.TransferTypelessData(rawSize, raw);
        transfer.Transfer(last, "last");
    }
};

Everything MakeSample()
{
    Everything e;
    e.flag = true;
    e.byte = 200;
    e.small = -1234;
    e.usmall = 54321;
    e.integer = -7;
    e.uinteger = 0xDEADBEEF;
    e.wide = -123456789012345ll;
    e.uwide = 0x0123456789ABCDEFull;
    e.single = 1.5f;
    e.precise = -2.25;
    e.name = "a name that is longer than sixteen bytes";
    for (int i = 0; i < 100; ++i)
        e.numbers.push_back(i * i - 50);
    e.points = {{1, 2, "one"}, {3, 4, ""}, {5, 6, "three!"}};
    e.words = {"alpha", "", "gamma"};
    for (int i = 0; i < 70; ++i)
        e.weights.push_back(float(i) / 4);
    e.blob = {1, 2, 3, 4, 5};
    e.table = {{"x", 1}, {"yy", 2}};
    e.unique = {5, 1, 9};
    e.rawSize = 6;
    for (int i = 0; i < 6; ++i)
        e.raw[i] = uint8_t(0xA0 + i);
    e.last = 0x55AA55AA;
    return e;
}

void ExpectSame(const Everything& a, const Everything& b)
{
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.byte, b.byte);
    EXPECT_EQ(a.small, b.small);
    EXPECT_EQ(a.usmall, b.usmall);
    EXPECT_EQ(a.integer, b.integer);
    EXPECT_EQ(a.uinteger, b.uinteger);
    EXPECT_EQ(a.wide, b.wide);
    EXPECT_EQ(a.uwide, b.uwide);
    EXPECT_EQ(a.single, b.single);
    EXPECT_EQ(a.precise, b.precise);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.numbers, b.numbers);
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.words, b.words);
    ASSERT_EQ(a.weights.size(), b.weights.size());
    for (size_t i = 0; i < a.weights.size(); ++i)
        EXPECT_EQ(a.weights[i], b.weights[i]);
    EXPECT_EQ(a.blob, b.blob);
    EXPECT_EQ(a.table, b.table);
    EXPECT_EQ(a.unique, b.unique);
    EXPECT_EQ(a.rawSize, b.rawSize);
    EXPECT_EQ(0, memcmp(a.raw, b.raw, sizeof(a.raw)));
    EXPECT_EQ(a.last, b.last);
}

struct Small
{
    EngineString text = "abcde";
    std::vector<int16_t> values = {1, 2, 3};
    template<class T> void Transfer(T& t) { t.Transfer(text, "text"); t.Transfer(values, "values"); }
};

struct Typeless
{
    uint8_t before = 7;
    uint32_t size = 0;
    int32_t after = 99;
    template<class T> void Transfer(T& t)
    {
        t.Transfer(before, "before");
        t.TransferTypeless(&size, "data");
        t.TransferTypelessData(size, nullptr);
        t.Transfer(after, "after");
    }
};

template<class T>
size_t WriteToBytes(T& value, dynamic_array<uint8_t>& bytes)
{
    MemoryCacheWriter sink(bytes);
    StreamedDataWriter writer;
    writer.SetupWrite(sink);
    value.Transfer(writer);
    EXPECT_TRUE(writer.CompleteWriting());
    return bytes.size();
}
}

TEST(StreamedData, RoundTripOfEveryFieldKindThroughBothMemoryStreams)
{
    Everything original = MakeSample();
    {
        dynamic_array<uint8_t> bytes(kMemSerialization);
        const size_t size = WriteToBytes(original, bytes);
        MemoryCacheReader source(bytes);
        StreamedDataReader reader(kNoTransferInstructionFlags, kMemSerialization);
        reader.SetupRead(source, 0, size);
        Everything copy;
        copy.Transfer(reader);
        EXPECT_EQ(reader.EndReading(), size);
        EXPECT_FALSE(reader.IsOutOfBounds());
        ExpectSame(original, copy);
        EXPECT_EQ(copy.weights.get_label(), kMemSerialization);
    }
    {
        // The object-copy path: a block list written, read back block by block.
        BlockMemoryCacheWriter sink(kMemSerialization);
        StreamedDataWriter writer(kIsCloningObject);
        writer.SetupWrite(sink);
        original.Transfer(writer);
        ASSERT_TRUE(writer.CompleteWriting());
        MemoryCacherReadBlocks source(sink.GetCacheBlocks(), int32_t(sink.GetFileLength()), 256);
        StreamedDataReader reader(kIsCloningObject | kIsReadingClone, kMemSerialization);
        reader.SetupRead(source, 0, sink.GetFileLength());
        Everything copy;
        copy.Transfer(reader);
        EXPECT_EQ(reader.EndReading(), sink.GetFileLength());
        ExpectSame(original, copy);
    }
}

TEST(StreamedData, StreamLayoutOfStringsAndArrays)
{
    Small small;
    dynamic_array<uint8_t> bytes;
    ASSERT_EQ(WriteToBytes(small, bytes), 4u + 5u + 3u + 4u + 6u);
    const uint8_t expected[] = {5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0, 3, 0, 0, 0, 1, 0, 2, 0, 3, 0};
    EXPECT_EQ(0, memcmp(bytes.data(), expected, sizeof(expected)));
}

TEST(StreamedData, BadCountsAndLengthsFailTheReaderWithoutAllocating)
{
    struct Case { const char* name; int32_t stored; };
    const Case cases[] = {{"huge count", 0x7FFFFFFF}, {"negative count", -5}, {"one too many", 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        struct Arrays
        {
            std::vector<int32_t> numbers;
            EngineString text;
            std::vector<EngineString> words;
        };
        for (int which = 0; which < 3; ++which)
        {
            dynamic_array<uint8_t> bytes;
            MemoryCacheWriter sink(bytes);
            StreamedDataWriter writer;
            writer.SetupWrite(sink);
            int32_t count = c.stored;
            writer.TransferBasicData(count);
            for (int i = 0; i < 3; ++i) // three 4-byte elements follow, or 12 characters
                writer.TransferBasicData(count);
            writer.CompleteWriting();

            MemoryCacheReader source(bytes);
            StreamedDataReader reader;
            reader.SetupRead(source, 0, bytes.size());
            Arrays arrays;
            LogCapture log;
            if (which == 0)
                reader.Transfer(arrays.numbers, "numbers");
            else if (which == 1)
                reader.Transfer(arrays.text, "text");
            else
                reader.Transfer(arrays.words, "words");
            const int messages = log.Count("is corrupted!");
            const bool tooLong = c.stored < 0 || (which == 0 ? size_t(c.stored) * 4 > 12 : size_t(c.stored) > 12);
            // Four strings cannot fit in 12 bytes either: the count passes, the fourth string overruns.
            EXPECT_EQ(reader.IsOutOfBounds(), which == 2 || tooLong) << which;
            if (tooLong)
            {
                EXPECT_TRUE(arrays.numbers.empty() && arrays.text.empty() && arrays.words.empty());
                EXPECT_GE(messages, 1);
            }
            reader.EndReading();
        }
    }
}

TEST(StreamedData, StoredBoolByteIsNormalised)
{
    dynamic_array<uint8_t> bytes;
    bytes.push_back(2);
    bytes.push_back(0);
    MemoryCacheReader source(bytes);
    StreamedDataReader reader;
    reader.SetupRead(source, 0, 2);
    bool a = false, b = true;
    reader.Transfer(a, "a");
    reader.Transfer(b, "b");
    uint8_t asByte;
    memcpy(&asByte, &a, 1);
    EXPECT_EQ(asByte, 1u);
    EXPECT_FALSE(b);
    reader.EndReading();
}

TEST(StreamedData, EmptyTypelessDataKeepsWriterAndReaderInStep)
{
    Typeless value;
    dynamic_array<uint8_t> bytes;
    const size_t size = WriteToBytes(value, bytes);
    MemoryCacheReader source(bytes);
    StreamedDataReader reader;
    reader.SetupRead(source, 0, size);
    Typeless copy;
    copy.before = 0;
    copy.after = 0;
    copy.Transfer(reader);
    EXPECT_EQ(copy.before, 7);
    EXPECT_EQ(copy.after, 99);
    EXPECT_EQ(reader.EndReading(), size);
}

TEST(SwappedStreamedDataReader, ReadsBigEndianStreamToTheSameValues)
{
    Everything original = MakeSample();
    // Build the other-endian stream by hand: every scalar reversed, bytes and characters as they are.
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedDataWriter writer;
    writer.SetupWrite(sink);
    auto put = [&](auto v) { SwapEndianBytes(v); writer.TransferBasicData(v); };
    auto putString = [&](const EngineString& s) { put(int32_t(s.size())); writer.GetCache().WriteDirect(s.data(), s.size()); writer.Align(); };
    put(uint8_t(original.flag));
    put(original.byte);
    writer.Align();
    put(original.small); put(original.usmall); put(original.integer); put(original.uinteger);
    put(original.wide); put(original.uwide); put(original.single); put(original.precise);
    putString(original.name);
    put(int32_t(original.numbers.size()));
    for (int32_t n : original.numbers) put(n);
    put(int32_t(original.points.size()));
    for (const Point& p : original.points) { put(p.x); put(p.y); putString(p.label); }
    put(int32_t(original.words.size()));
    for (const EngineString& w : original.words) putString(w);
    put(int32_t(original.weights.size()));
    for (float w : original.weights) put(w);
    put(int32_t(original.blob.size()));
    for (uint8_t b : original.blob) put(b);
    writer.Align();
    put(int32_t(original.table.size()));
    for (auto& kv : original.table) { putString(kv.first); put(kv.second); }
    put(int32_t(original.unique.size()));
    for (int32_t u : original.unique) put(u);
    put(int32_t(original.rawSize));
    writer.GetCache().WriteDirect(original.raw, original.rawSize);
    writer.Align();
    put(original.last);
    ASSERT_TRUE(writer.CompleteWriting());

    MemoryCacheReader source(bytes);
    SwappedStreamedDataReader reader;
    EXPECT_TRUE(reader.ConvertEndianess());
    reader.SetupRead(source, 0, bytes.size());
    Everything copy;
    copy.Transfer(reader);
    EXPECT_EQ(reader.EndReading(), bytes.size());
    ExpectSame(original, copy);
}

TEST(TransferBase, BackendsAnswerWhatTheyAre)
{
    StreamedDataWriter writer(kReadWriteFromSerializedFile);
    StreamedDataReader reader(kIsCloningObject);
    static_assert(StreamedDataWriter::IsWriting() && !StreamedDataWriter::IsReading());
    static_assert(StreamedDataReader::IsReading() && !StreamedDataReader::IsWriting());
    static_assert(SwappedStreamedDataReader::IsReadingPPtr());
    EXPECT_TRUE(writer.NeedsInstanceIDRemapping());
    EXPECT_FALSE(reader.NeedsInstanceIDRemapping());
    EXPECT_TRUE(reader.IsCloningObject());
    EXPECT_EQ(writer.GetTargetPlatform(), -2);
    EXPECT_EQ(writer.GetUserData(), nullptr);
}
