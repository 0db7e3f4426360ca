#include <gtest/gtest.h>
#include <map>
#include "Runtime/Foundation/Containers/OpenHashMap.h"

TEST(OpenHashMap, IntegerHashIsJenkinsSixStep)
{
    struct Case
    {
        uint32_t key;
        uint32_t hash;
    };
    // Values computed independently from the six steps.
    const Case cases[] = {
        {0u, 0x6b4ed927u},
        {1u, 0xb48681b6u},
        {2u, 0xe267b84cu},
        {42u, 0xc343bb70u},
        {0x7fffffffu, 0xeb5744b1u},
        {0x80000000u, 0x7e7b3c12u},
        {0xffffffffu, 0xfe64c182u},
        {123456789u, 0xd9ab9e21u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ComputeIntegerHash(c.key), c.hash) << c.key;
        EXPECT_EQ(IntegerHashFunction<uint32_t>()(c.key), c.hash);
    }
    // Signed keys hash as their 32-bit pattern.
    EXPECT_EQ(IntegerHashFunction<int32_t>()(-1), 0xfe64c182u);
    static_assert(ComputeIntegerHash(0u) == 0x6b4ed927u, "usable at compile time");
}

namespace
{
    class OpenHashMapTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            map.set_empty_key(0);
            map.set_deleted_key(-1);
        }
        OpenHashMap<int32_t, int32_t> map;
    };
}

TEST_F(OpenHashMapTest, FindInsertAndErase)
{
    EXPECT_EQ(map.bucket_count(), 32u);
    EXPECT_TRUE(map.find(5) == map.end());
    for (int32_t key = 1; key <= 100; ++key)
        map.insert(std::make_pair(key * 7, key));
    EXPECT_EQ(map.size(), 100u);
    for (int32_t key = 1; key <= 100; ++key)
    {
        auto it = map.find(key * 7);
        ASSERT_TRUE(it != map.end());
        EXPECT_EQ(it->second, key);
    }
    EXPECT_TRUE(map.find(8) == map.end());
    // Grows in powers of two, never more than half full.
    size_t buckets = map.bucket_count();
    EXPECT_EQ(buckets & (buckets - 1), 0u);
    EXPECT_GE(buckets, 2 * map.size());

    EXPECT_EQ(map.erase(7 * 50), 1u);
    EXPECT_EQ(map.erase(7 * 50), 0u);
    EXPECT_TRUE(map.find(7 * 50) == map.end());
    EXPECT_EQ(map.size(), 99u);
    // Re-inserting an erased key reuses it.
    map[7 * 50] = -50;
    EXPECT_EQ(map.find(7 * 50)->second, -50);
}

TEST_F(OpenHashMapTest, IterationSkipsEmptyAndDeletedBuckets)
{
    std::map<int32_t, int32_t> expected;
    for (int32_t key = 1; key <= 40; ++key)
    {
        map[key] = key * key;
        expected[key] = key * key;
    }
    for (int32_t key = 2; key <= 40; key += 2)
    {
        map.erase(key);
        expected.erase(key);
    }
    std::map<int32_t, int32_t> seen;
    for (const auto& entry : map)
    {
        EXPECT_NE(entry.first, 0);
        EXPECT_NE(entry.first, -1);
        seen.insert(entry);
    }
    EXPECT_EQ(seen, expected);

    OpenHashMap<int32_t, int32_t> copy(map);
    EXPECT_EQ(copy.size(), expected.size());
    copy.resize(1000);
    EXPECT_GE(copy.bucket_count(), 1000u);
    EXPECT_EQ(copy.find(39)->second, 39 * 39);
}
