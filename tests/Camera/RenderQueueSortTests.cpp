#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <random>
#include <thread>
#include <vector>
#include "CameraTestSupport.h"
#include "WorkerCountTestSupport.h"
#include "Runtime/Camera/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Camera/RenderLoops/RenderQueueSort.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/Shader.h"

namespace
{
// Seeded random objects whose keys collide often, so that every comparison step decides somewhere.
struct RandomQueue
{
    std::vector<RenderObjectData> objects;
    std::vector<ForwardPassItem> items;
};

RandomQueue MakeRandomQueue(size_t count, uint32_t seed, const std::vector<Vexel::Material*>& materials, const std::vector<Shader*>& shaders)
{
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    RandomQueue queue;
    const size_t objectCount = count / 2 + 1;
    for (size_t i = 0; i < objectCount; ++i)
    {
        RenderObjectData data;
        data.material = materials[pick(int(materials.size()))];
        data.shader = shaders[pick(int(shaders.size()))];
        data.queue = int16_t(pick(3) == 0 ? 2000 : 2450 + pick(100));
        data.materialIndex = int16_t(pick(3));
        data.lightmapIndices = pick(4) == 0 ? -1 : pick(3);
        data.staticBatchMeshID = pick(3) - 1;
        data.distanceKey = -float(pick(50)) * 0.75f;
        data.sortingKey = MakeRendererSortingKey(pick(2), pick(3) - 1);
        queue.objects.push_back(data);
    }
    for (size_t i = 0; i < count; ++i)
    {
        ForwardPassItem item{nullptr, int32_t(pick(int(objectCount))), uint32_t(pick(3))};
        if (pick(2) == 0)
            item.flags |= kForwardFirstPassBit;
        queue.items.push_back(item);
    }
    return queue;
}

class RenderQueueSortTest : public CameraTest, public testing::WithParamInterface<uint32_t>
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        for (int i = 0; i < 3; ++i)
        {
            Object* shader = Object::Produce(kClassID_Shader, 0, kMemBaseObject, kRegisterLocking);
            m_Objects.push_back(shader);
            m_Shaders.push_back(static_cast<Shader*>(shader));
            Object* material = Object::Produce(kClassID_Material, 0, kMemBaseObject, kRegisterLocking);
            m_Objects.push_back(material);
            m_Materials.push_back(static_cast<Vexel::Material*>(material));
        }
        m_Workers = std::make_unique<JobWorkerScope>(GetParam());
    }
    void TearDown() override
    {
        m_Workers.reset();
        CameraTest::TearDown();
    }

    std::unique_ptr<JobWorkerScope> m_Workers;
    std::vector<Vexel::Material*> m_Materials;
    std::vector<Shader*> m_Shaders;
};

bool SameOrder(const std::vector<ForwardPassItem>& a, const std::vector<ForwardPassItem>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ForwardPassItem& x, const ForwardPassItem& y) {
        return x.objectIndex == y.objectIndex && x.flags == y.flags;
    });
}

TEST_P(RenderQueueSortTest, ForwardOrdersEqualStdSort)
{
    for (size_t count : {100u, 1000u, 10000u})
        for (uint32_t seed : {1u, 2u})
        {
            SCOPED_TRACE(testing::Message() << count << " items, seed " << seed);
            RandomQueue queue = MakeRandomQueue(count, seed, m_Materials, m_Shaders);
            for (int kind = 0; kind < 3; ++kind)
            {
                std::vector<ForwardPassItem> sorted = queue.items, expected = queue.items;
                JobSyncPoint fence;
                if (kind == 2)
                {
                    SortTransparentForwardItems(queue.objects.data(), sorted.data(), sorted.size(), fence);
                    std::sort(expected.begin(), expected.end(), TransparentForwardItemLess{queue.objects.data()});
                }
                else
                {
                    SortOpaqueForwardItems(queue.objects.data(), sorted.data(), sorted.size(), kind == 1, fence);
                    std::sort(expected.begin(), expected.end(), OpaqueForwardItemLess{queue.objects.data(), kind == 1});
                }
                SyncFence(fence);
                EXPECT_TRUE(SameOrder(sorted, expected)) << "kind " << kind;
            }
        }
}

TEST_P(RenderQueueSortTest, DepthAndReplacementItemsSortByTheirKeys)
{
    std::mt19937 random(7u);
    std::vector<ReplacementPassItem> items(5000);
    for (size_t i = 0; i < items.size(); ++i)
    {
        items[i].sortKey = MakeDepthSortKey(int32_t(random() % 4), int32_t(random()), -float(random() % 1000), int32_t(random()));
        items[i].nodeIndex = uint32_t(i);
        items[i].sortingKey = uint32_t(random() % 3);
    }
    std::vector<ReplacementPassItem> expected = items;
    std::stable_sort(expected.begin(), expected.end(), ReplacementPassItemLess{});
    JobSyncPoint fence;
    SortReplacementPassItems(items.data(), items.size(), fence);
    SyncFence(fence);
    for (size_t i = 0; i < items.size(); ++i)
        ASSERT_TRUE(items[i].sortingKey == expected[i].sortingKey && items[i].sortKey == expected[i].sortKey) << i;

    std::vector<DepthPassItem> depth(3000);
    for (size_t i = 0; i < depth.size(); ++i)
        depth[i] = DepthPassItem{uint32_t(random()), uint32_t(i), 0, nullptr, 0, 0.0f};
    JobSyncPoint depthFence;
    SortDepthPassItems(depth.data(), depth.size(), depthFence);
    SyncFence(depthFence);
    EXPECT_TRUE(std::is_sorted(depth.begin(), depth.end(), DepthPassItemLess{}));
}

INSTANTIATE_TEST_SUITE_P(Workers, RenderQueueSortTest, testing::Values(0u, 4u));

// Counts the comparisons made on a thread other than the caller's.
struct CountingLess
{
    std::thread::id caller;
    std::atomic<int>* elsewhere;
    bool operator()(int a, int b) const
    {
        if (std::this_thread::get_id() != caller)
            elsewhere->fetch_add(1, std::memory_order_relaxed);
        return a < b;
    }
};

TEST(RenderQueueSort, JobSlotsFollowTheItemCount)
{
    const std::pair<size_t, int32_t> cases[] = {{0, 0}, {63, 0}, {64, 0 + 1}, {127, 1}, {128, 2}, {256, 3}, {511, 3}, {512, 4}, {100000, 4}};
    for (const auto& [count, limit] : cases)
        EXPECT_EQ(SortJobSlotLimit(count), limit) << count;

    // 63 items on four workers: every comparison happens on the calling thread.
    JobWorkerScope workers(4);
    std::vector<int> values(63);
    for (int round = 0; round < 20; ++round)
    {
        std::mt19937 random{uint32_t(round)};
        for (int& v : values)
            v = int(random() % 1000);
        std::atomic<int> elsewhere{0};
        JobSyncPoint fence;
        ParallelIntroSort(values.data(), values.size(), CountingLess{std::this_thread::get_id(), &elsewhere}, fence);
        SyncFence(fence);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_EQ(elsewhere.load(), 0);
    }
}

TEST(RenderQueueSort, SortsDegenerateInputsWithinTheBudget)
{
    // All equal, sorted, reversed and organ-pipe inputs: the heap-sort fallback keeps them correct.
    const size_t n = 4096;
    std::vector<std::vector<int>> inputs(4, std::vector<int>(n));
    for (size_t i = 0; i < n; ++i)
    {
        inputs[0][i] = 5;
        inputs[1][i] = int(i);
        inputs[2][i] = int(n - i);
        inputs[3][i] = int(i < n / 2 ? i : n - i);
    }
    JobWorkerScope workers(4);
    for (std::vector<int>& values : inputs)
    {
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        JobSyncPoint fence;
        ParallelIntroSort(values.data(), values.size(), std::less<int>(), fence);
        SyncFence(fence);
        EXPECT_EQ(values, expected);
    }
}

ForwardPassItem Item(int32_t object, uint32_t flags = kForwardFirstPassBit) { return ForwardPassItem{nullptr, object, flags}; }

TEST(RenderQueueSort, TransparentTiesKeepMaterialThenObjectOrder)
{
    RenderObjectData objects[4];
    const int16_t materialIndex[4] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
    {
        objects[i].queue = 3000;
        objects[i].distanceKey = -25.0f;
        objects[i].materialIndex = materialIndex[i];
    }
    std::vector<ForwardPassItem> items = {Item(2), Item(0), Item(3), Item(1)};
    JobSyncPoint fence;
    SortTransparentForwardItems(objects, items.data(), items.size(), fence);
    SyncFence(fence);
    const int32_t expected[4] = {1, 3, 0, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[size_t(i)].objectIndex, expected[i]);
}

TEST(RenderQueueSort, SortingKeyDecidesBeforeQueueAndLightmapsBeforeShaders)
{
    RenderObjectData objects[4];
    objects[0].queue = 1000;
    objects[0].sortingKey = MakeRendererSortingKey(0, 1);  // higher key, lowest queue
    objects[1].queue = 4000;
    objects[2].queue = 2000;
    objects[2].lightmapIndices = 3;
    objects[3].queue = 2000;
    objects[3].lightmapIndices = 1;
    std::vector<ForwardPassItem> items = {Item(0), Item(1), Item(2), Item(3)};
    for (bool transparent : {false, true})
    {
        std::vector<ForwardPassItem> sorted = items;
        JobSyncPoint fence;
        if (transparent)
            SortTransparentForwardItems(objects, sorted.data(), sorted.size(), fence);
        else
            SortOpaqueForwardItems(objects, sorted.data(), sorted.size(), false, fence);
        SyncFence(fence);
        const int32_t expected[4] = {3, 2, 1, 0};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(sorted[size_t(i)].objectIndex, expected[i]) << (transparent ? "transparent" : "opaque");
    }
    EXPECT_TRUE(UseCoarseOpaqueDistanceSort(1, true));
    EXPECT_TRUE(UseCoarseOpaqueDistanceSort(0, false));
    EXPECT_FALSE(UseCoarseOpaqueDistanceSort(0, true));
    EXPECT_FALSE(UseCoarseOpaqueDistanceSort(2, false));
}

TEST(RenderQueueSort, DepthSortKeyPacksItsFields)
{
    // Subshader 3, batch key 0x1AB, distance -2.0 (0xC0000000), material ID 0x2A (bits 1-5 = 0x15).
    const uint32_t key = MakeDepthSortKey(3, 0x1AB, -2.0f, 0x2A);
    EXPECT_EQ(key >> 27, 3u);
    EXPECT_EQ((key >> 19) & 0xFFu, 0xABu);
    EXPECT_EQ((key >> 9) & 0x3FFu, 0xC0000000u >> 22);
    EXPECT_EQ((key >> 4) & 0x1Fu, 0x15u);
    EXPECT_EQ(key & 0xFu, 0u);
}
}
