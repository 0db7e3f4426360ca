#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "CameraTestSupport.h"
#include "CullingTestSupport.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Foundation/Pools/PoolAllocator.h"

namespace
{
class RendererSceneTest : public testing::Test
{
protected:
    // Renderers i at x = i, each joined to the scene with its handle stored.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            renderers.push_back(std::make_unique<TestRenderer>(AABB(Vector3f(float(i), 0, 0), Vector3f(0.5f, 0.5f, 0.5f))));
            renderers.back()->SetSceneHandle(scene.AddRenderer(*renderers.back()));
        }
    }
    void Remove(int handle)
    {
        if (BaseRenderer* removed = scene.RemoveRenderer(handle))
            removed->SetSceneHandle(kInvalidSceneHandle);
    }
    void Frame(const std::vector<int32_t>& visible)
    {
        scene.NotifyInvisible();
        scene.NotifyVisible(nullptr, 0, visible.data(), visible.size());
    }

    RendererScene scene;
    std::vector<std::unique_ptr<TestRenderer>> renderers;
};

TEST_F(RendererSceneTest, RemovalMovesTheLastNodeIntoTheHoleAndTellsItsRenderer)
{
    Fill(10);
    Remove(3);
    ASSERT_EQ(scene.GetRendererCount(), 9u);
    EXPECT_EQ(scene.GetNodes()[3].renderer, renderers[9].get());
    EXPECT_EQ(renderers[9]->GetSceneHandle(), 3);
    EXPECT_EQ(scene.GetBounds()[3].m_Center.x, 9.0f);
    EXPECT_EQ(renderers[3]->GetSceneHandle(), kInvalidSceneHandle);
    // Removing the last node moves nothing; removing the only one leaves an empty scene.
    Remove(8);
    EXPECT_EQ(renderers[9]->GetSceneHandle(), 3);
    RendererScene single;
    TestRenderer lone;
    ASSERT_EQ(single.AddRenderer(lone), 0);
    EXPECT_EQ(single.RemoveRenderer(0), &lone);
    EXPECT_EQ(single.GetRendererCount(), 0u);
}

TEST_F(RendererSceneTest, InvalidHandleIsAnErrorAndChangesNothing)
{
    Fill(3);
    ClearLogged();
    for (int handle : {-1, 3})
        EXPECT_EQ(scene.RemoveRenderer(handle), nullptr);
    ASSERT_EQ(Logged().size(), 2u);
    for (const std::string& message : Logged())
        EXPECT_EQ(message.rfind("Invalid SceneHandle", 0), 0u) << message;
    EXPECT_EQ(scene.GetRendererCount(), 3u);
}

TEST_F(RendererSceneTest, RemovalsWhileLockedWaitAndApplyHighestFirst)
{
    Fill(10);
    scene.SetLocked(true);
    TestRenderer late;
    EXPECT_EQ(scene.AddRenderer(late), kInvalidSceneHandle);
    Remove(2);
    Remove(7);
    EXPECT_EQ(scene.GetRendererCount(), 10u);
    EXPECT_EQ(scene.GetNodes()[2].removalPending, 1);
    scene.SetLocked(false);
    scene.ApplyPendingRemovals();
    // 7 first: node 9 moves to 7; then 2: node 8 moves to 2. Removing 2 first would have put 9
    // into 2 and then moved 8 into 7's slot, losing the removal of renderer 7.
    ASSERT_EQ(scene.GetRendererCount(), 8u);
    EXPECT_EQ(scene.GetNodes()[7].renderer, renderers[9].get());
    EXPECT_EQ(scene.GetNodes()[2].renderer, renderers[8].get());
    for (size_t i = 0; i < scene.GetRendererCount(); ++i)
    {
        EXPECT_NE(scene.GetNodes()[i].renderer, renderers[2].get());
        EXPECT_NE(scene.GetNodes()[i].renderer, renderers[7].get());
        EXPECT_EQ(scene.GetNodes()[i].renderer->GetSceneHandle(), int(i));
    }
}

TEST_F(RendererSceneTest, VisibilityNoticesOncePerChange)
{
    Fill(2);
    Frame({0});
    Frame({0, 0});  // frame 2, seen by two cameras
    scene.NotifyVisible(nullptr, 0, std::vector<int32_t>{0}.data(), 1);
    EXPECT_EQ(renderers[0]->becameVisible, 1);
    EXPECT_EQ(renderers[0]->becameInvisible, 0);
    Frame({});       // frame 3: not seen
    EXPECT_EQ(renderers[0]->becameInvisible, 0);
    scene.NotifyInvisible();  // end of frame 3
    EXPECT_EQ(renderers[0]->becameInvisible, 1);
    EXPECT_EQ(renderers[1]->becameVisible + renderers[1]->becameInvisible, 0);
}

TEST_F(RendererSceneTest, MovedNodeKeepsItsVisibilityHistory)
{
    Fill(3);
    Frame({2});
    Remove(0);  // renderer 2 moves to slot 0
    Frame({0});
    EXPECT_EQ(renderers[2]->becameVisible, 1);
    Frame({});
    scene.NotifyInvisible();
    EXPECT_EQ(renderers[2]->becameInvisible, 1);
}

// A renderer that destroys another from its became-visible notice: the destroyed one's node waits
// (its renderer pointer must not be touched again) and gets neither notice; it leaves with the
// pending removals.
TEST_F(RendererSceneTest, ARendererRemovedDuringTheNoticesGetsNoneAndLeavesWithThePendingRemovals)
{
    Fill(3);
    Frame({2});  // frame 1: renderer 2 is seen, so it is owed a became-invisible notice later
    renderers[0]->onBecameVisible = [this](TestRenderer&) {
        Remove(1);
        renderers[2]->Move(AABB(Vector3f(7, 0, 0), Vector3f(1, 1, 1)));
        scene.SetBoundsDirty(2);
        Remove(2);
    };
    scene.NotifyInvisible();
    const int updates = renderers[2]->transformUpdates;
    // Frame 2: renderers 0 and 1 are seen; 0's notice removes 1 and 2 while the scene is locked.
    scene.NotifyVisible(nullptr, 0, std::vector<int32_t>{0, 1}.data(), 2);
    EXPECT_EQ(renderers[0]->becameVisible, 1);
    EXPECT_EQ(renderers[1]->becameVisible, 0);
    ASSERT_EQ(scene.GetRendererCount(), 3u);
    EXPECT_EQ(scene.GetNodes()[1].removalPending, 1);
    EXPECT_EQ(scene.GetNodes()[2].removalPending, 1);
    // The end of frame 2 with the removals still waiting (no on-screen camera applied them).
    scene.SetLocked(true);
    scene.NotifyInvisible();
    scene.UpdateDirtyBounds();
    scene.SetLocked(false);
    EXPECT_EQ(renderers[2]->becameInvisible, 0);
    EXPECT_EQ(renderers[2]->transformUpdates, updates);
    scene.ApplyPendingRemovals();
    ASSERT_EQ(scene.GetRendererCount(), 1u);
    EXPECT_EQ(scene.GetNodes()[0].renderer, renderers[0].get());
}

TEST_F(RendererSceneTest, MovedRenderersBoundsAreRecomputedOnce)
{
    Fill(2);
    renderers[1]->Move(AABB(Vector3f(50, 0, 0), Vector3f(1, 1, 1)));
    scene.SetBoundsDirty(1);
    scene.SetBoundsDirty(1);
    EXPECT_EQ(scene.GetBounds()[1].m_Center.x, 1.0f);
    const int before = renderers[1]->transformUpdates;
    scene.UpdateDirtyBounds();
    EXPECT_EQ(scene.GetBounds()[1].m_Center.x, 50.0f);
    EXPECT_EQ(renderers[1]->transformUpdates, before + 1);
    EXPECT_EQ(scene.GetNodes()[1].boundsDirty, 0);
}

// Only a renderer's own part and a destruction count, so that it stays as small as an
// intermediate renderer.
class CountedRenderer : public BaseRenderer
{
public:
    explicit CountedRenderer(int& destroyed) : BaseRenderer(1), m_Destroyed(destroyed) {}
    int GetLayer() const override { return 0; }
    void UpdateTransformInfo() override {}
    ~CountedRenderer() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};

TEST(IntermediateRenderers, ClearDestroysFromFirstOn)
{
    int destroyed = 0;
    IntermediateRenderers list;
    list.Clear(0);
    for (int i = 0; i < 3; ++i)
    {
        list.AddNode().renderer = new CountedRenderer(destroyed);
        list.AddBounds(AABB());
    }
    list.Clear(3);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(list.GetCount(), 3u);
    list.Clear(1);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(list.GetCount(), 1u);
    list.Clear(0);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(list.GetCount(), 0u);
}

// A renderer of the mesh kind, allocated from that kind's pool as a real kind's class would be.
class PooledRenderer : public CountedRenderer
{
public:
    using CountedRenderer::CountedRenderer;
    static void* operator new(size_t size) { return GetIntermediateRendererPool(kMeshIntermediateRenderer)->Allocate(int(size)); }
    static void operator delete(void* block) { GetIntermediateRendererPool(kMeshIntermediateRenderer)->Deallocate(block); }
};

TEST(IntermediateRenderers, KindsHaveTheirPoolsAndClearReturnsTheBlocks)
{
    struct Row
    {
        IntermediateRendererKind kind;
        int blockSize;
    };
    for (const Row& row : {Row{kMeshIntermediateRenderer, 264}, Row{kCanvasBatchIntermediateRenderer, 312}})
    {
        PoolAllocator* pool = GetIntermediateRendererPool(row.kind);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->GetBlockSize(), row.blockSize);
        EXPECT_EQ(pool->GetBubbleSize(), 64 * 1024);
        EXPECT_EQ(pool->GetLabel(), kMemPoolAlloc);
    }
    EXPECT_EQ(GetIntermediateRendererPool(kIntermediateRendererKindCount), nullptr);

    static_assert(sizeof(PooledRenderer) <= 264, "a mesh intermediate renderer fits its pool's block");
    int destroyed = 0;
    IntermediateRenderers list;
    PooledRenderer* first = new PooledRenderer(destroyed);
    list.AddNode().renderer = first;
    list.AddBounds(AABB());
    list.Clear(0);
    EXPECT_EQ(destroyed, 1);
    // The freed block is the pool's next one.
    PooledRenderer* again = new PooledRenderer(destroyed);
    EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(first));
    delete again;
}
}
