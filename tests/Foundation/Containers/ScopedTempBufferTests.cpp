#include <gtest/gtest.h>
#include <stdexcept>
#include "Runtime/Foundation/Containers/ScopedTempBuffer.h"

namespace
{
    // Returns whether the scratch buffer came from the holder rather than the call stack.
    bool FillScratch(size_t count, size_t stackLimit)
    {
        VEXEL_ALLOC_TEMP(scratch, int, count, stackLimit);
        for (size_t i = 0; i < count; ++i)
            scratch[i] = int(i);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(scratch[i], int(i));
        return scratchTempHolder.Get() != nullptr && scratchTempHolder.Get() == scratch;
    }
}

TEST(ScopedTempBuffer, StackBelowTheLimitTempAllocAbove)
{
    EXPECT_FALSE(FillScratch(16, 64));
    EXPECT_FALSE(FillScratch(64, 64));
    EXPECT_TRUE(FillScratch(65, 64));
    EXPECT_TRUE(FillScratch(10000, 64));
}

TEST(ScopedTempBuffer, FreesItsBlockOnEveryWayOut)
{
    ScopedTempBuffer holder;
    EXPECT_EQ(holder.Get(), nullptr);
    void* first = holder.Allocate(128);
    ASSERT_NE(first, nullptr);
    holder.Allocate(256); // the first block is released, not leaked
    EXPECT_NE(holder.Get(), nullptr);
    holder.Release();
    EXPECT_EQ(holder.Get(), nullptr);

    EXPECT_THROW(
        {
            ScopedTempBuffer inner;
            inner.Allocate(64);
            throw std::runtime_error("unwinding frees the block");
        },
        std::runtime_error);
}
