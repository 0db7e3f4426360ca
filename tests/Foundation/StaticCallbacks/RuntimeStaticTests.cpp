#include <gtest/gtest.h>
#include <string>
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"

namespace
{
    int g_Constructed = 0;
    int g_Destroyed = 0;

    struct Counted
    {
        Counted() { ++g_Constructed; }
        ~Counted() { ++g_Destroyed; }
        int value = 17;
    };

    class RuntimeStaticTest : public ::testing::Test
    {
    protected:
        void SetUp() override { g_Constructed = g_Destroyed = 0; }
        StaticCallbackRegistry registry{};
    };
}

TEST_F(RuntimeStaticTest, NamesAreCutTo31Characters)
{
    const std::string forty(40, 'n');
    RuntimeStatic<Counted> record(kMemUtility, 16, forty.c_str(), "Object", kRuntimeStaticCreateByOwner, 0, registry);
    EXPECT_EQ(std::string(record.GetAreaName()), forty.substr(0, 31));
    EXPECT_STREQ(record.GetObjectName(), "Object");

    RuntimeStatic<Counted> unnamed(kMemUtility, 16, nullptr, nullptr, kRuntimeStaticCreateByOwner, 0, registry);
    EXPECT_STREQ(unnamed.GetAreaName(), "");
    EXPECT_STREQ(unnamed.GetObjectName(), "");
}

TEST_F(RuntimeStaticTest, CreationModesAndCleanup)
{
    RuntimeStatic<Counted> immediate(kMemUtility, 16, "Immediate", nullptr, kRuntimeStaticCreateImmediately, 0, registry);
    RuntimeStatic<Counted> onInit(kMemUtility, 64, "OnInit", nullptr, kRuntimeStaticCreateOnInit, 0, registry);
    RuntimeStatic<Counted> byOwner(kMemUtility, 16, "ByOwner", nullptr, kRuntimeStaticCreateByOwner, 0, registry);
    ASSERT_NE(immediate.Get(), nullptr);
    EXPECT_EQ(onInit.Get(), nullptr);
    EXPECT_EQ(registry.GetCount(), 3);
    // Only mode 1 registers an init callback; every mode registers the cleanup.
    EXPECT_EQ(registry.GetEntry(0).init, nullptr);
    EXPECT_NE(registry.GetEntry(1).init, nullptr);
    EXPECT_EQ(registry.GetEntry(2).init, nullptr);

    registry.RunInits();
    ASSERT_NE(onInit.Get(), nullptr);
    EXPECT_EQ(onInit->value, 17);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(onInit.Get()) % 64, 0u);
    EXPECT_EQ(byOwner.Get(), nullptr);
    EXPECT_EQ(g_Constructed, 2);

    byOwner.Create();
    Counted* owned = byOwner.Get();
    // The init callback does not create a second object.
    RuntimeStatic<Counted>::InitCallback(&byOwner);
    EXPECT_EQ(byOwner.Get(), owned);

    registry.RunCleanups();
    EXPECT_EQ(g_Destroyed, 3);
    EXPECT_EQ(immediate.Get(), nullptr);
    EXPECT_EQ(onInit.Get(), nullptr);
    EXPECT_EQ(byOwner.Get(), nullptr);
}

TEST_F(RuntimeStaticTest, CleanupOfANeverCreatedObjectFreesNothing)
{
    RuntimeStatic<Counted> record(kMemUtility, 16, "Never", nullptr, kRuntimeStaticCreateByOwner, 0, registry);
    RuntimeStatic<Counted>::CleanupCallback(&record);
    EXPECT_EQ(record.Get(), nullptr);
    EXPECT_EQ(g_Destroyed, 0);
    // A second cleanup after a real one is just as harmless.
    record.Create();
    RuntimeStatic<Counted>::CleanupCallback(&record);
    RuntimeStatic<Counted>::CleanupCallback(&record);
    EXPECT_EQ(g_Destroyed, 1);
}
