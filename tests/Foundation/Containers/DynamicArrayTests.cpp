#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"

namespace
{
    struct Pod
    {
        int32_t a;
        float b;
    };
}

TEST(DynamicArray, StartsEmptyOwnedAndUnderItsLabel)
{
    dynamic_array<int> array;
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_TRUE(array.owns_data());
    EXPECT_EQ(array.get_label(), kMemDynamicArray);
    dynamic_array<int> labelled(kMemSTL);
    EXPECT_EQ(labelled.get_label(), kMemSTL);
}

TEST(DynamicArray, AppendingDoublesTheCapacityFromOne)
{
    dynamic_array<int> array;
    std::vector<size_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        array.push_back(i);
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(array[i], i);

    // Appending an element of the array itself while it moves.
    dynamic_array<int> self;
    self.push_back(41);
    self.push_back(self[0]);
    self.push_back(self[1]);
    EXPECT_EQ(self.size(), 3u);
    EXPECT_EQ(self[2], 41);

    // emplace_back hands out the new last element for the caller to fill.
    self.emplace_back() = 5;
    EXPECT_EQ(self.size(), 4u);
    EXPECT_EQ(self.capacity(), 4u);
    EXPECT_EQ(self.back(), 5);
}

TEST(DynamicArray, ReserveAndAssignAreExact)
{
    dynamic_array<Pod> array;
    array.reserve(5);
    EXPECT_EQ(array.capacity(), 5u);
    array.reserve(3);
    EXPECT_EQ(array.capacity(), 5u);

    const Pod source[7] = {{1, 1.f}, {2, 2.f}, {3, 3.f}, {4, 4.f}, {5, 5.f}, {6, 6.f}, {7, 7.f}};
    array.assign(source, source + 7);
    EXPECT_EQ(array.size(), 7u);
    EXPECT_EQ(array.capacity(), 7u);
    EXPECT_EQ(array[6].a, 7);
    array.assign(source, source + 2);
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(array.capacity(), 7u); // never shrinks

    dynamic_array<Pod> copy(array);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_NE(copy.data(), array.data());
    EXPECT_EQ(copy[1].b, 2.f);
}

TEST(DynamicArray, ResizeInitializedWithAndWithoutDoubling)
{
    struct Case
    {
        bool doubleOnGrow;
        size_t target;
        size_t capacity;
    };
    const Case cases[] = {
        {true, 5, 8},
        {false, 5, 5},
        {true, 9, 9},  // twice the capacity is not enough: exactly the target
        {true, 4, 4},  // fits: no growth
    };
    for (const Case& c : cases)
    {
        dynamic_array<int> array;
        array.reserve(4);
        array.resize_initialized(3, 1);
        ASSERT_EQ(array.capacity(), 4u);
        array.resize_initialized(c.target, 9, c.doubleOnGrow);
        EXPECT_EQ(array.size(), c.target);
        EXPECT_EQ(array.capacity(), c.capacity) << c.target << " " << c.doubleOnGrow;
        for (size_t i = 0; i < c.target; ++i)
            EXPECT_EQ(array[i], i < 3 ? 1 : 9);
    }
    dynamic_array<int> shrinking;
    shrinking.resize_initialized(6, 2);
    shrinking.resize_initialized(2, 5);
    EXPECT_EQ(shrinking.size(), 2u);
    EXPECT_EQ(shrinking.capacity(), 6u);
}

TEST(DynamicArray, ExternalMemoryIsUsedInPlaceAndCopiedOutToGrow)
{
    int buffer[4] = {10, 20, 30, 40};
    {
        dynamic_array<int> array;
        array.push_back(1); // an owned buffer is freed by assign_external
        array.assign_external(buffer, buffer + 4);
        EXPECT_FALSE(array.owns_data());
        EXPECT_EQ(array.size(), 4u);
        EXPECT_EQ(array.capacity(), 4u);
        EXPECT_EQ(array.data(), buffer);
        array[1] = 21; // written in place
        EXPECT_EQ(buffer[1], 21);
    }
    EXPECT_EQ(buffer[0], 10); // the destructor left the caller's memory alone

    dynamic_array<int> array;
    array.assign_external(buffer, buffer + 4);
    array.push_back(50);
    EXPECT_TRUE(array.owns_data());
    EXPECT_NE(array.data(), buffer);
    EXPECT_EQ(array.capacity(), 8u);
    EXPECT_EQ(array.size(), 5u);
    EXPECT_EQ(array[1], 21);
    EXPECT_EQ(array[4], 50);
    array[0] = -1;
    EXPECT_EQ(buffer[0], 10);
    EXPECT_EQ(buffer[3], 40);

    // A resize that fits stays in the foreign buffer; shrinking the view too.
    dynamic_array<int> view;
    view.assign_external(buffer, buffer + 4);
    view.resize_uninitialized(2);
    EXPECT_FALSE(view.owns_data());
    EXPECT_EQ(view.capacity(), 4u);
}

TEST(DynamicArray, MoveAndSwapTransferTheBuffer)
{
    dynamic_array<int> a(kMemSTL);
    a.push_back(1);
    a.push_back(2);
    int* data = a.data();
    dynamic_array<int> b(std::move(a));
    EXPECT_EQ(b.data(), data);
    EXPECT_EQ(b.get_label(), kMemSTL);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.data(), nullptr);

    dynamic_array<int> c;
    c.push_back(7);
    c.swap(b);
    EXPECT_EQ(c.data(), data);
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0], 7);
    c = b;
    EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0], 7);
}
