#include <gtest/gtest.h>
#include "Runtime/Objects/Misc/TriangleStrips.h"

TEST(TriangleStrips, DegenerateTrianglesDroppedAndOddPositionsSwapped)
{
    struct Case { std::vector<uint16_t> strip; std::vector<uint32_t> triangles; } cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 2, 2, 3, 3, 4, 5}, {0, 1, 2, 4, 3, 5}},
        {{0, 1}, {}},
        {{}, {}},
        {{7, 7, 7}, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CountStripTriangles(c.strip.data(), c.strip.size()) * 3, c.triangles.size());
        std::vector<uint16_t> out16(c.triangles.size());
        StripToTriangleList(c.strip.data(), c.strip.size(), out16.data());
        EXPECT_EQ(std::vector<uint32_t>(out16.begin(), out16.end()), c.triangles);
        std::vector<uint32_t> out32(c.triangles.size());
        StripToTriangleList32(c.strip.data(), c.strip.size(), out32.data());
        EXPECT_EQ(out32, c.triangles);
        std::vector<uint32_t> appended{99};
        AppendStripAsTriangleList(c.strip.data(), c.strip.size(), appended);
        ASSERT_EQ(appended.size(), 1 + c.triangles.size());
        EXPECT_EQ(std::vector<uint32_t>(appended.begin() + 1, appended.end()), c.triangles);
    }
}
