#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    struct alignas(64) Wide
    {
        char bytes[64];
    };
}

TEST(OperatorNewDelete, PlainNewGoesToTheNewDeleteAllocator)
{
    BaseAllocator* newDelete = GetMemoryManager().GetAllocator(kMemNewDelete);
    ASSERT_STREQ(newDelete->GetName(), "IOS new_delete");

    int* single = new int(5);
    EXPECT_TRUE(newDelete->Contains(single));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(single) % 16, 0u);
    delete single;

    char* empty = new char[0];
    EXPECT_TRUE(newDelete->Contains(empty));
    EXPECT_EQ(newDelete->GetPtrSize(empty), 4u);
    delete[] empty;

    Wide* wide = new Wide;
    EXPECT_TRUE(newDelete->Contains(wide));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    delete wide;

    int* quiet = new (std::nothrow) int[3];
    EXPECT_TRUE(newDelete->Contains(quiet));
    delete[] quiet;

    // The standard library's own allocations take the same road.
    std::vector<int> numbers(1000, 7);
    EXPECT_TRUE(newDelete->Contains(numbers.data()));
    std::string text(200, 'x');
    EXPECT_TRUE(newDelete->Contains(text.data()));
    auto shared = std::make_shared<Wide>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(shared.get()) % 64, 0u);
}
