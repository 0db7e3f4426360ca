#include <gtest/gtest.h>
#include "Platform/Darwin/MachTime.h"

TEST(MachTime, TimebaseIsNanoseconds)
{
    mach_timebase_info_data_t info{0, 0};
    ASSERT_EQ(mach_timebase_info(&info), 0);
    EXPECT_EQ(info.numer, 1u);
    EXPECT_EQ(info.denom, 1u);
    EXPECT_NE(mach_timebase_info(nullptr), 0);
}

TEST(MachTime, NeverGoesBackwards)
{
    uint64_t previous = mach_absolute_time();
    for (int i = 0; i < 1000; ++i)
    {
        uint64_t now = mach_absolute_time();
        ASSERT_GE(now, previous);
        previous = now;
    }
}
