#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Serialization/Common/LogCapture.h"
#include "tests/Serialization/SerializedFile/SerializationTestClasses.h"

namespace
{
    void Fill(TestEverything& o, int seed, Object* same, Object* other)
    {
        o.SetName(("Everything" + std::to_string(seed)).c_str());
        o.m_S8 = int8_t(-100 + seed); o.m_U8 = uint8_t(200 + seed); o.m_Flag = true; o.m_Char = 'x';
        o.m_S16 = int16_t(-30000 + seed); o.m_U16 = uint16_t(60000 + seed);
        o.m_S32 = -2000000000 + seed; o.m_U32 = 4000000000u + uint32_t(seed); o.m_Float = 1.5f * float(seed);
        o.m_S64 = -9000000000000000000ll + seed; o.m_U64 = 18000000000000000000ull + uint64_t(seed); o.m_Double = 3.25 * seed;
        o.m_Text = std::string(size_t(seed % 7), 'a');
        o.m_Numbers = {1, 2, 3, seed};
        o.m_Words = {"", "one", "three", "seven!!"};
        o.m_Nested.m_A = seed;
        o.m_Nested.m_Label = "nested";
        o.m_Nested.m_Weights = {0.5f, 0.25f};
        o.m_NestedList = {o.m_Nested, TestNested{}, o.m_Nested};
        o.m_Table = {{"a", 1}, {"bb", 2}, {"", 3}};
        o.m_Same = PPtr<Object>(same);
        o.m_Other = PPtr<Object>(other);
        o.m_Strong = {PPtr<Object>(same)};
    }

    void ExpectSameFields(const TestEverything& a, const TestEverything& b)
    {
        EXPECT_STREQ(a.GetName(), b.GetName());
        EXPECT_EQ(a.m_S8, b.m_S8); EXPECT_EQ(a.m_U8, b.m_U8); EXPECT_EQ(a.m_Flag, b.m_Flag); EXPECT_EQ(a.m_Char, b.m_Char);
        EXPECT_EQ(a.m_S16, b.m_S16); EXPECT_EQ(a.m_U16, b.m_U16);
        EXPECT_EQ(a.m_S32, b.m_S32); EXPECT_EQ(a.m_U32, b.m_U32); EXPECT_EQ(a.m_Float, b.m_Float);
        EXPECT_EQ(a.m_S64, b.m_S64); EXPECT_EQ(a.m_U64, b.m_U64); EXPECT_EQ(a.m_Double, b.m_Double);
        EXPECT_EQ(a.m_Text, b.m_Text);
        EXPECT_EQ(a.m_Numbers, b.m_Numbers);
        EXPECT_EQ(a.m_Words, b.m_Words);
        EXPECT_EQ(a.m_Nested, b.m_Nested);
        EXPECT_EQ(a.m_NestedList, b.m_NestedList);
        EXPECT_EQ(a.m_Table, b.m_Table);
    }

    struct RoundTripCase
    {
        const char* name;
        bool typeTrees;
    };

    class SerializedFileRoundTrip : public testing::TestWithParam<RoundTripCase> {};
}

// Write, read back, write again: the two files are byte-identical and the objects equal.
TEST_P(SerializedFileRoundTrip, WriteReadWriteIsByteIdentical)
{
    const bool typeTrees = GetParam().typeTrees;
    const std::string path = std::string("roundtrip_") + GetParam().name + ".assets";
    const std::string otherPath = std::string("other_") + GetParam().name + ".assets";
    ContentIdentifiers& ids = TestIdentifiers();

    auto other = MakeTestObject<TestOddSize>();
    ids.SetObjectLocation(other->GetInstanceID(), otherPath, 42);
    auto first = MakeTestObject<TestEverything>();
    auto second = MakeTestObject<TestEverything>();
    auto odd = MakeTestObject<TestOddSize>();
    odd->m_A = 0xAB;
    odd->m_B = 0x1234;
    Fill(*first, 3, second.get(), other.get());
    Fill(*second, 10, first.get(), other.get());

    dynamic_array<uint8_t> bytes;
    {
        SerializedFileWriter writer(ids, path, typeTrees);
        writer.AddObject(*first, 1);
        writer.AddObject(*odd, 2);   // 3 bytes, followed by another object
        writer.AddObject(*second, 5);
        ASSERT_TRUE(writer.WriteToVector(bytes));
    }

    OpenedFile file(bytes, path);
    ASSERT_EQ(file.Result(), 0);
    EXPECT_EQ(file.File().HasTypeTrees(), typeTrees);
    EXPECT_EQ(file.File().GetHighestID(), 5);
    ASSERT_EQ(file.File().GetExternalRefs().size(), 1u);
    EXPECT_EQ(file.File().GetExternalRefs()[0].path, otherPath);
    for (const SerializedObjectInfo& info : file.File().GetObjects())
        EXPECT_EQ(info.byteStart % 4, 0u) << info.pathID;
    EXPECT_EQ(file.File().GetObjects()[1].byteSize, 3u);

    auto firstCopy = MakeTestObject<TestEverything>();
    auto secondCopy = MakeTestObject<TestEverything>();
    auto oddCopy = MakeTestObject<TestOddSize>();
    {
        LogCapture log;
        EXPECT_FALSE(file.Read(1, *firstCopy));
        EXPECT_FALSE(file.Read(2, *oddCopy));
        EXPECT_FALSE(file.Read(5, *secondCopy));
        EXPECT_EQ(log.Count("Mismatched serialization"), 0) << log.Finish();
        EXPECT_EQ(log.Count("corrupted"), 0) << log.Finish();
    }
    ExpectSameFields(*first, *firstCopy);
    ExpectSameFields(*second, *secondCopy);
    EXPECT_EQ(oddCopy->m_A, 0xAB);
    EXPECT_EQ(oddCopy->m_B, 0x1234);
    // References come back as the ids of the stored locations.
    std::string where;
    int64_t pathID = 0;
    ASSERT_TRUE(ids.GetObjectLocation(firstCopy->m_Other.GetInstanceID(), where, pathID));
    EXPECT_EQ(where, otherPath);
    EXPECT_EQ(pathID, 42);
    ASSERT_TRUE(ids.GetObjectLocation(firstCopy->m_Same.GetInstanceID(), where, pathID));
    EXPECT_EQ(where, path);
    EXPECT_EQ(pathID, 5);

    // The copies now live where the originals did: writing them gives the same bytes.
    ids.SetObjectLocation(firstCopy->m_Same.GetInstanceID(), "elsewhere", 999);
    dynamic_array<uint8_t> again;
    {
        SerializedFileWriter writer(ids, path, typeTrees);
        secondCopy->m_Same = PPtr<Object>(firstCopy.get());
        writer.AddObject(*firstCopy, 1);
        writer.AddObject(*oddCopy, 2);
        writer.AddObject(*secondCopy, 5);
        firstCopy->m_Same = PPtr<Object>(secondCopy.get());
        firstCopy->m_Strong = {PPtr<Object>(secondCopy.get())};
        ASSERT_TRUE(writer.WriteToVector(again));
    }
    ASSERT_EQ(bytes.size(), again.size());
    EXPECT_EQ(std::memcmp(bytes.data(), again.data(), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, SerializedFileRoundTrip,
                         testing::Values(RoundTripCase{"with_type_trees", true}, RoundTripCase{"without_type_trees", false}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });
