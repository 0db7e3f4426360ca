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

// The virtual clock stands at what was set, whatever time passes, and the host clock comes back
// when it is turned off.
TEST(MachTime, VirtualClockMovesOnlyWhenSetAndGivesTheHostClockBack)
{
    MachTimeUseVirtualClock(false);
    const uint64_t before = MachTimeHostNanoseconds();
    MachTimeUseVirtualClock(true);
    EXPECT_TRUE(MachTimeIsVirtualClock());
    // Frozen at the host reading of the switch.
    const uint64_t frozen = mach_absolute_time();
    EXPECT_GE(frozen, before);
    // The host clock moves on (at its resolution); the virtual one does not.
    uint64_t host = MachTimeHostNanoseconds();
    while (host == frozen)
        host = MachTimeHostNanoseconds();
    EXPECT_EQ(mach_absolute_time(), frozen);
    MachTimeSetVirtualNanoseconds(1000000000);
    EXPECT_EQ(mach_absolute_time(), 1000000000u);
    EXPECT_DOUBLE_EQ(MachTimeTicksToSeconds(mach_absolute_time()), 1.0);

    MachTimeUseVirtualClock(false);
    EXPECT_FALSE(MachTimeIsVirtualClock());
    EXPECT_GE(mach_absolute_time(), host);
    // Ignored on the host clock.
    MachTimeSetVirtualNanoseconds(5);
    EXPECT_GT(mach_absolute_time(), 5u);
}
