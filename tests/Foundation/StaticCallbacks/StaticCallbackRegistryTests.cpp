#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"

namespace
{
    std::vector<std::string> g_Events;
    StaticCallbackRegistry* g_Registry = nullptr;

    void Init(void* name) { g_Events.push_back(std::string("init ") + static_cast<const char*>(name)); }
    void Cleanup(void* name) { g_Events.push_back(std::string("cleanup ") + static_cast<const char*>(name)); }

    void InitThatRegisters(void* name)
    {
        Init(name);
        g_Registry->Add(&Init, &Cleanup, -100, const_cast<char*>("late"));
    }

    class StaticCallbackRegistryTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            g_Events.clear();
            g_Registry = &registry;
        }
        void TearDown() override { g_Registry = nullptr; }
        // A table of its own: the process-wide one belongs to the running runtime.
        StaticCallbackRegistry registry{};
    };

    void* Name(const char* name) { return const_cast<char*>(name); }
}

TEST_F(StaticCallbackRegistryTest, InitsRunByOrderAndCleanupsInReverse)
{
    registry.Add(&Init, &Cleanup, 5, Name("five"));
    registry.Add(&Init, &Cleanup, -3, Name("minus three"));
    registry.Add(nullptr, &Cleanup, 0, Name("cleanup only"));
    registry.Add(&Init, nullptr, 1, Name("init only"));
    registry.RunInits();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"init minus three", "init init only", "init five"}));

    g_Events.clear();
    registry.RunCleanups();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"cleanup five", "cleanup cleanup only", "cleanup minus three"}));
    EXPECT_EQ(registry.GetCount(), 4);
}

TEST_F(StaticCallbackRegistryTest, EntryAddedByAnInitRunsInItsAppendedPlace)
{
    registry.Add(&InitThatRegisters, &Cleanup, 0, Name("first"));
    registry.Add(&Init, &Cleanup, 1, Name("second"));
    registry.RunInits();
    // The late entry's order (-100) is not sorted in: it runs where it was appended.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"init first", "init second", "init late"}));
}

TEST_F(StaticCallbackRegistryTest, SecondRunOnlyRunsNewEntries)
{
    registry.Add(&Init, &Cleanup, 0, Name("a"));
    registry.RunInits();
    registry.Add(&Init, &Cleanup, -1, Name("b"));
    registry.RunInits();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"init a", "init b"}));
}

TEST_F(StaticCallbackRegistryTest, TheEntryBeyondTheTableStopsTheProcess)
{
    for (int i = 0; i < StaticCallbackRegistry::kMaxEntries; ++i)
        registry.Add(&Init, &Cleanup, 0, Name("x"));
    EXPECT_EQ(registry.GetCount(), 350);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(registry.Add(&Init, &Cleanup, 0, Name("one too many")), "");
    EXPECT_EQ(registry.GetCount(), 350);
}
