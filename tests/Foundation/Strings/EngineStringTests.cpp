#include <gtest/gtest.h>
#include <string>
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Strings/EngineString.h"

TEST(EngineString, StandardOperationsOverTheLabelledAllocator)
{
    EngineString s("abc", 3);
    s += "def";
    s.append(2, 'x');
    EXPECT_EQ(s, "abcdefxx");
    EXPECT_EQ(s.find("def"), 3u);
    s.resize(4);
    EXPECT_EQ(s, "abcd");
    s.reserve(100);
    EXPECT_GE(s.capacity(), 100u);

    // Equal when lengths and bytes are equal, embedded zero bytes included.
    EngineString withZero("a\0b", 3);
    EXPECT_NE(withZero, EngineString("a"));
    EXPECT_EQ(withZero, EngineString("a\0b", 3));
    EXPECT_LT(EngineString("ab"), EngineString("abc"));

    TempString temp(200, 't');
    EXPECT_EQ(temp.size(), 200u);
    static_assert(StlLabelAllocator<char, kMemString>::kLabel == kMemString);
    static_assert(std::is_same_v<EngineString::allocator_type, StlLabelAllocator<char, kMemString>>);
    static_assert(std::is_same_v<TempString::allocator_type, StlLabelAllocator<char, kMemTempAlloc>>);
}

TEST(EngineString, RequestBeyondTheAllocatorLimitRaisesTheLengthError)
{
    StlLabelAllocator<char, kMemString> allocator;
    EXPECT_EQ(allocator.max_size(), 0x7fffffffu);
    EXPECT_THROW(allocator.allocate(size_t(0x80000000u)), std::length_error);
    EngineString s;
    EXPECT_THROW(s.resize(size_t(0x80000000u)), std::length_error);
}

TEST(EngineString, InlineTextAllocatesNothingLongerTextOneBlockUnderString)
{
    // The inline capacity is the standard library's (15 characters with this one).
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemString);
    ASSERT_NE(allocator, nullptr);
    const std::string inlineText(EngineString().capacity(), 'i');
    int32_t before = allocator->GetNumberOfAllocations();
    {
        EngineString s(inlineText.c_str(), inlineText.size());
        EXPECT_EQ(allocator->GetNumberOfAllocations(), before);
    }
    {
        EngineString s(inlineText.size() + 1, 'h');
        EXPECT_EQ(allocator->GetNumberOfAllocations(), before + 1);
        EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPtr(s.data()), allocator);
    }
    EXPECT_EQ(allocator->GetNumberOfAllocations(), before);
}
