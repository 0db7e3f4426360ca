#include "tests/Objects/Lifetime/LifetimeTestClasses.h"
#include <gtest/gtest.h>
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

std::atomic<int> TestCounted::s_Destroyed{0};
std::atomic<int> TestCounted::s_DestroyedOnBatchThread{0};

TestCounted::~TestCounted()
{
    s_Destroyed.fetch_add(1, std::memory_order_relaxed);
    if (IsBatchDeleteThread())
        s_DestroyedOnBatchThread.fetch_add(1, std::memory_order_relaxed);
}

namespace
{
    void RegisterTransfers()
    {
        RegisterObjectTransfersOf<TestReferencing>();
        RegisterObjectTransfersOf<TestAsset>();
    }

    // The batch-delete thread runs for the whole test process, as it does in the player.
    class BatchDeleteEnvironment : public testing::Environment
    {
    public:
        void SetUp() override { InitializeBatchDelete(); }
        void TearDown() override { CleanupBatchDelete(); }
    };
    testing::Environment* const s_BatchDeleteEnvironment = testing::AddGlobalTestEnvironment(new BatchDeleteEnvironment);
}

void RegisterLifetimeTestClasses()
{
    RegisterClassCallbacks(TestCounted::kClassID, &TestCounted::RegisterClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(TestReferencing::kClassID, &TestReferencing::RegisterClass, &RegisterTransfers, nullptr, nullptr);
    RegisterClassCallbacks(TestAsset::kClassID, &TestAsset::RegisterClass, nullptr, nullptr, nullptr);
}
