#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "tests/Foundation/Memory/MemoryTestSupport.h"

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

// A standard container whose allocation fails cannot go on with null: the throwing operator new
// stops the process after the report, never hands the container null to write through. The
// non-throwing form and the engine's own array still answer null and false. The request is larger
// than any heap can serve, so the platform heap refuses it without asking the system.
TEST(OperatorNewDelete, AFailedContainerAllocationStopsInsteadOfWritingThroughNull)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const size_t impossible = size_t(1) << 57;
    EXPECT_DEATH(
        {
            std::vector<char> bytes;
            bytes.reserve(impossible);
            bytes.push_back(1);
        },
        "Fatal error: Overloaded New could not allocate 144115188075855872 bytes and cannot return null");
    EXPECT_DEATH({ std::vector<Wide> wide(impossible / sizeof(Wide)); }, "Fatal error: Overloaded New could not allocate");

    CapturedOutput output;
    char* quiet = new (std::nothrow) char[impossible];
    EXPECT_EQ(quiet, nullptr);
    dynamic_array<char> engineArray(kMemDefault);
    EXPECT_FALSE(engineArray.reserve(SIZE_MAX - 10));
    EXPECT_EQ(engineArray.data(), nullptr);
    const std::string& text = output.Take();
    EXPECT_NE(text.find("Could not allocate memory: System out of memory!\nTrying to allocate: 144115188075855872B with 16 alignment. MemoryLabel: NewDelete"),
              std::string::npos) << text;
    EXPECT_NE(text.find("Overflow in memory allocator."), std::string::npos) << text;
}
