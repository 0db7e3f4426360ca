#include <gtest/gtest.h>
#include <cstdlib>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/StaticCallbacks/ApplicationInfo.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

// The runtime starts once per process: the shared test main has started it for every test here,
// and clean-up is checked in a death-test child, which is a process of its own.

TEST(RuntimeInitialize, HasRunTheStaticInitCallbacksOnTheMainThread)
{
    EXPECT_TRUE(IsRuntimeInitialized());
    EXPECT_TRUE(CurrentThread::IsMainThread());
    EXPECT_NE(gApplicationInfo.Get(), nullptr);
    const StaticCallbackRegistry& registry = StaticCallbackRegistry::Get();
    for (int i = 0; i < registry.GetCount(); ++i)
    {
        const StaticCallbackRegistry::Entry& entry = registry.GetEntry(i);
        EXPECT_TRUE(entry.init == nullptr || entry.initDone) << i;
    }
    // A second call does nothing.
    ApplicationInfo* info = gApplicationInfo.Get();
    RuntimeInitialize();
    EXPECT_EQ(gApplicationInfo.Get(), info);
}

namespace
{
    void RuntimeCleanupIsIdempotentAndRunsTheStaticCleanups()
    {
        RuntimeCleanup();
        if (IsRuntimeInitialized() || gApplicationInfo.Get() != nullptr)
            std::exit(2);
        RuntimeCleanup(); // not initialised: nothing happens
        // Logging still prints after its state was released.
        ConsolePrintf("runtime down\n");
        std::exit(0);
    }
}

TEST(RuntimeInitializeDeathTest, CleanupRunsOnceAndReleasesTheStatics)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RuntimeCleanupIsIdempotentAndRunsTheStaticCleanups(), ::testing::ExitedWithCode(0), "");
}
