// TrailRenderer: recording points as the object moves (the minimum distance), expiry by game time,
// the ring growing in age order, the bounds that only grow, auto-destruction, the strip through the
// object and the recorded points, and the stored form.
#include "Runtime/Graphics/Renderers/RendererTransfer.h"
#include "Runtime/Graphics/Renderers/TrailRenderer.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"
#include "tests/Graphics/Renderers/StripTestSupport.h"

namespace
{
using namespace StripTest;

class TrailRendererTest : public RendererTest::RendererFixture
{
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Time->SetDefaultValues();
        SetManagerInContext(kTimeManager, m_Time);
        m_Calls = static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        SetManagerInContext(kDelayedCallManager, m_Calls);
    }
    void TearDown() override
    {
        IsWorldPlaying = false;
        RendererFixture::TearDown();
        SetManagerInContext(kTimeManager, nullptr);
        SetManagerInContext(kDelayedCallManager, nullptr);
        Object::DeleteObject(m_Time);
        Object::DeleteObject(m_Calls);
    }

    TrailRenderer& MakeTrail(GameObject*& gameObject)
    {
        gameObject = &Make({"TrailRenderer"});
        return *gameObject->QueryComponent<TrailRenderer>();
    }
    // Advances the game time by whole steps of 1 / rate seconds.
    void AdvanceTime(int32_t rate, int steps = 1)
    {
        m_Time->SetCaptureFrameRate(rate);
        for (int i = 0; i < steps; ++i)
            m_Time->Update();
    }
    // One processing of the pending list, as the player loop's dirty-renderer step does.
    static void Update() { Renderer::UpdatePendingRenderers(true); }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
};

TEST_F(TrailRendererTest, StationaryObjectRecordsOnePointAndNeverDraws)
{
    GameObject* gameObject;
    TrailRenderer& trail = MakeTrail(gameObject);
    EXPECT_EQ(trail.m_Time, 5.0f);
    EXPECT_EQ(trail.m_MinVertexDistance, 0.1f);
    EXPECT_EQ(trail.m_Colors.keys[3].a, 255);
    EXPECT_EQ(trail.m_Colors.keys[4].a, 0);
    for (int i = 0; i < 5; ++i)
        Update();
    EXPECT_EQ(trail.GetPointCount(), 1);
    EXPECT_EQ(trail.GetDrawVertexCount(), 0u);
    EXPECT_FALSE(trail.HasShown());
    // It stays queued: the update runs at every processing of the list.
    EXPECT_TRUE(trail.IsPendingRegistration() || trail.IsInScene());
}

TEST_F(TrailRendererTest, PointIsRecordedOnlyBeyondTheMinimumDistance)
{
    GameObject* gameObject;
    TrailRenderer& trail = MakeTrail(gameObject);
    Update();  // the first point, at the origin
    ASSERT_EQ(trail.GetPointCount(), 1);
    std::vector<int> counts;
    for (int step = 1; step <= 9; ++step)
    {
        gameObject->GetTransform().SetPosition(Vector3f(0.04f * float(step), 0, 0));
        Update();
        counts.push_back(trail.GetPointCount());
    }
    // 0.08 is not beyond 0.1, 0.12 is: a point at every third update.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 4}));
}

TEST_F(TrailRendererTest, EveryTrailUpdatesOnceAProcessingHoweverManyThereAre)
{
    // Trails queue themselves again from their own update: the walk must not take them again.
    std::vector<GameObject*> objects(3);
    std::vector<TrailRenderer*> trails;
    for (GameObject*& gameObject : objects)
    {
        trails.push_back(&MakeTrail(gameObject));
        trails.back()->m_MinVertexDistance = 0.0f;
    }
    for (int step = 1; step <= 3; ++step)
    {
        for (GameObject* gameObject : objects)
            gameObject->GetTransform().SetPosition(Vector3f(float(step), 0, 0));
        Update();
        for (TrailRenderer* trail : trails)
            EXPECT_EQ(trail->GetPointCount(), step);
    }
    // A cull's processing (without the deferred renderers) leaves them for the player loop's.
    for (GameObject* gameObject : objects)
        gameObject->GetTransform().SetPosition(Vector3f(9, 0, 0));
    Renderer::UpdatePendingRenderers(false);
    EXPECT_EQ(trails[0]->GetPointCount(), 3);
    Update();
    EXPECT_EQ(trails[0]->GetPointCount(), 4);
}

TEST_F(TrailRendererTest, PointsExpireOnlyOnceStrictlyOlderThanTheirLifetime)
{
    GameObject* gameObject;
    TrailRenderer& trail = MakeTrail(gameObject);
    AdvanceTime(1);  // 1.0
    Update();
    AdvanceTime(1);  // 2.0
    gameObject->GetTransform().SetPosition(Vector3f(1, 0, 0));
    Update();
    ASSERT_EQ(trail.GetPointCount(), 2);
    AdvanceTime(1, 4);  // 6.0: not greater than 1.0 + 5
    Update();
    EXPECT_EQ(trail.GetPointCount(), 2);
    AdvanceTime(2);  // 6.5
    Update();
    ASSERT_EQ(trail.GetPointCount(), 1);
    EXPECT_EQ(trail.GetPointsOldestFirst()[0].time, 2.0f);
}

TEST_F(TrailRendererTest, FullRingGrowsByOneKeepingTheAgeOrder)
{
    GameObject* gameObject;
    TrailRenderer& trail = MakeTrail(gameObject);
    trail.m_Time = 100.0f;
    trail.m_MinVertexDistance = 0.0f;
    // Five points at times 1 to 5 fill a ring of five.
    for (int i = 1; i <= 5; ++i)
    {
        AdvanceTime(1);
        gameObject->GetTransform().SetPosition(Vector3f(float(i), 0, 0));
        Update();
    }
    ASSERT_EQ(trail.GetRingSize(), 5u);
    ASSERT_EQ(trail.GetHeadIndex(), 4);
    // At 6 the points of times 1 and 2 expire (6 > t + 3.5) and two new points wrap round.
    for (int i = 6; i <= 7; ++i)
    {
        AdvanceTime(1);
        trail.m_Time = i == 6 ? 3.5f : 100.0f;
        gameObject->GetTransform().SetPosition(Vector3f(float(i), 0, 0));
        Update();
    }
    ASSERT_EQ(trail.GetPointCount(), 5);
    ASSERT_EQ(trail.GetRingSize(), 5u);
    EXPECT_EQ(trail.GetHeadIndex(), 1);
    EXPECT_EQ(trail.GetTailIndex(), 2);
    // A sixth point: six slots, the five in age order at 0 to 4, the new one at 5.
    trail.m_Time = 100.0f;
    AdvanceTime(1);
    gameObject->GetTransform().SetPosition(Vector3f(8, 0, 0));
    Update();
    ASSERT_EQ(trail.GetRingSize(), 6u);
    EXPECT_EQ(trail.GetTailIndex(), 0);
    EXPECT_EQ(trail.GetHeadIndex(), 5);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(trail.GetRingPoint(i).position.x, float(i + 3)) << i;
}

TEST_F(TrailRendererTest, BoundsStretchFromTheOriginAndNeverShrink)
{
    GameObject* gameObject;
    TrailRenderer& trail = MakeTrail(gameObject);
    trail.SetWidth(2.0f, 1.0f);
    gameObject->GetTransform().SetPosition(Vector3f(10, 0, 0));
    Update();
    AABB world = trail.GetWorldAABB();
    // From the origin to the point plus half the larger width.
    EXPECT_FLOAT_EQ(world.m_Center.x, 5.5f);
    EXPECT_FLOAT_EQ(world.m_Extent.x, 5.5f);
    EXPECT_FLOAT_EQ(world.m_Extent.y, 1.0f);
    // Local bounds: seen from the transform's position (scale ignored).
    EXPECT_FLOAT_EQ(trail.GetLocalAABB().m_Center.x, -4.5f);
    AdvanceTime(1, 20);
    Update();
    EXPECT_EQ(trail.GetPointCount(), 0);
    EXPECT_FLOAT_EQ(trail.GetWorldAABB().m_Extent.x, 5.5f);
}

TEST_F(TrailRendererTest, FadedTrailDestroysItsObjectOnlyAfterShowingAndWhilePlaying)
{
    IsWorldPlaying = true;
    GameObject* shown;
    TrailRenderer& trail = MakeTrail(shown);
    trail.m_Autodestruct = true;
    trail.m_MinVertexDistance = 0.0f;
    GameObject* never;
    TrailRenderer& single = MakeTrail(never);
    single.m_Autodestruct = true;
    Update();
    shown->GetTransform().SetPosition(Vector3f(1, 0, 0));
    Update();
    EXPECT_TRUE(trail.HasShown());
    EXPECT_FALSE(single.HasShown());
    EXPECT_EQ(m_Calls->GetCallCount(), 0u);
    AdvanceTime(1, 10);
    Update();
    EXPECT_EQ(trail.GetPointCount(), 0);
    // Only the trail that showed two points is due for destruction.
    EXPECT_EQ(m_Calls->GetCallCount(), 1u);
}

TEST_F(TrailRendererTest, StripRunsFromTheObjectThroughTheNewestPointsAndDrawsOnePairFewer)
{
    CurrentStripDevice device;
    GameObject* gameObject;
    TrailRenderer& trail = MakeTrail(gameObject);
    trail.m_MinVertexDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        gameObject->GetTransform().SetPosition(Vector3f(float(i), 0, 0));
        Update();
    }
    gameObject->GetTransform().SetPosition(Vector3f(2.5f, 0, 0));  // moved, not yet recorded
    ASSERT_EQ(trail.GetPointCount(), 3);
    TrailRenderer* trails[] = {&trail};
    LineParameters expectedInput;
    std::memcpy(expectedInput.colorKeys, trail.m_Colors.keys, sizeof(expectedInput.colorKeys));
    expectedInput.useColorKeys = true;
    const StripCamera camera = CameraAt(Vector3f(0, 0, 10));
    TrailRenderer::PrepareGeometryBatch(trails, 1, camera);
    EXPECT_EQ(trail.GetDrawVertexCount(), 6u);
    const std::vector<StripVertex> built = CachedVertices(trail.GetStripCache(), 8);
    std::vector<StripVertex> expected(8);
    expectedInput.output = expected.data();
    expectedInput.worldToCamera = camera.worldToCamera;
    expectedInput.cameraToWorld = camera.cameraToWorld;
    const Vector3f strip[4] = {{2.5f, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    BuildLineStrip(expectedInput, strip, 4);
    EXPECT_EQ(Bytes(built), Bytes(expected));
    // The last (drawn-not) pair is at the oldest point with key 4's alpha, almost transparent.
    EXPECT_LT(built[7].color.a, 2);
}

TEST_F(TrailRendererTest, StoredFormKeepsItsOrderAndClearsTheShownFlagWithoutAutodestruct)
{
    GameObject* gameObject;
    TrailRenderer& source = MakeTrail(gameObject);
    source.m_Time = 3.0f;
    source.SetWidth(0.5f, 0.25f);
    source.m_Colors.keys[2] = ColorRGBA32(1, 2, 3, 4);
    source.m_MinVertexDistance = 0.3f;
    TypeTree tree;
    GenerateTypeTree(source, tree);
    std::vector<std::string> fields;
    for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
        fields.push_back(std::string(it.Name()) + ":" + it.Type());
    const std::vector<std::string> tail(fields.end() - 6, fields.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"m_Time:float", "m_StartWidth:float", "m_EndWidth:float", "m_Colors:Gradient",
                                              "m_MinVertexDistance:float", "m_Autodestruct:bool"}));

    // A trail that has shown reads back unshown when it does not auto-destruct.
    source.m_MinVertexDistance = 0.0f;
    Update();
    gameObject->GetTransform().SetPosition(Vector3f(1, 0, 0));
    Update();
    ASSERT_TRUE(source.HasShown());
    source.m_MinVertexDistance = 0.3f;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(source, bytes);
    ReadObjectFromVector(source, bytes);
    EXPECT_FALSE(source.HasShown());
    EXPECT_EQ(source.m_Time, 3.0f);
    EXPECT_EQ(source.GetEndWidth(), 0.25f);
    EXPECT_EQ(source.m_Colors.keys[2].b, 3);
    EXPECT_EQ(source.m_MinVertexDistance, 0.3f);
}
}
