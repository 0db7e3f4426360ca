#include <gtest/gtest.h>
#include <cstdint>
#include "Runtime/Foundation/Utilities/FileDateTime.h"

TEST(FileDateTime, SplitsSeconds)
{
    FileDateTime none;
    EXPECT_FALSE(none.IsAvailable());
    const int64_t seconds = (int64_t(0x1234) << 32) | 0x89ABCDEF;
    FileDateTime t = FileDateTime::FromSeconds(seconds);
    EXPECT_EQ(t.highSeconds, 0x1234);
    EXPECT_EQ(t.reserved, 0);
    EXPECT_EQ(t.lowSeconds, 0x89ABCDEFu);
    EXPECT_EQ(t.ToSeconds(), seconds);
    EXPECT_TRUE(FileDateTime::Now().IsAvailable());
    EXPECT_EQ(FileDateTime::FromSeconds(1700000000).ToSeconds(), 1700000000);
}
