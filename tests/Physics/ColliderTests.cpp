// Colliders: kit geometry from fields and scale, shape flags and filter words, poses, stored forms.
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/PhysicsPairFilter.h"
#include "Runtime/Physics/TransformChangedMessageGuard.h"
#include "tests/Physics/PhysicsTestSupport.h"
#include "tests/Common/TransferReader.h"

namespace
{
class Colliders : public testing::Test
{
protected:
    PhysicsWorld world{PhysicsKit::kSceneScripted};
};

void ExpectVector(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}
} // namespace

TEST(ColliderGeometry, KitValuesFromSizeAndScale)
{
    ExpectVector(BoxCollider::ScaledHalfExtents(Vector3f(2, 0, 4), Vector3f(1, 1, 1)), Vector3f(1, 1.1920929e-7f, 2));
    ExpectVector(BoxCollider::ScaledHalfExtents(Vector3f(-2, 0, 4), Vector3f(1, -1, -1)), Vector3f(1, 1.1920929e-7f, 2));
    EXPECT_FLOAT_EQ(SphereCollider::ScaledRadius(0.5f, Vector3f(1, 3, -2)), 1.5f);
    EXPECT_FLOAT_EQ(SphereCollider::ScaledRadius(0, Vector3f(1, 1, 1)), 0.00001f);

    struct Case
    {
        float radius, height;
        int direction;
        Vector3f scale;
        float kitRadius, kitHalfHeight;
    } cases[] = {
        {0.5f, 1, 1, Vector3f(1, 1, 1), 0.5f, 0.000005f},
        {0.5f, 3, 1, Vector3f(1, 1, 1), 0.5f, 1.0f},
        {0.5f, 3, 0, Vector3f(2, 1, 3), 1.5f, 1.5f},
        {0.5f, 3, 7, Vector3f(1, 1, 2), 0.5f, 2.5f}, // an axis past Z counts as Z
    };
    for (const Case& c : cases)
    {
        float r = 0, h = 0;
        CapsuleCollider::ScaledDimensions(c.radius, c.height, c.direction, c.scale, r, h);
        EXPECT_FLOAT_EQ(r, c.kitRadius);
        EXPECT_FLOAT_EQ(h, c.kitHalfHeight);
    }
}

TEST_F(Colliders, CapsuleDirectionTurnsTheShapeAndRadiusLeavesHalfHeight)
{
    GameObject& go = world.NewObject("capsule", Vector3f(1, 2, 3));
    CapsuleCollider& capsule = world.Add<CapsuleCollider>(go);
    NamedValueReader reader(1);
    reader.numbers["m_Direction"] = 2;
    reader.numbers["m_Height"] = 3;
    capsule.Transfer(reader);
    capsule.AwakeAfterLoad(0);
    ASSERT_NE(capsule.GetShape(), nullptr);
    const PhysicsKit::Pose pose = capsule.GetShape()->getGlobalPose();
    EXPECT_NEAR(pose.q.y, 0.70710677f, 1e-6f);
    EXPECT_NEAR(pose.q.w, 0.70710677f, 1e-6f);
    EXPECT_NEAR(pose.p.z, 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(capsule.GetShape()->getGeometry().halfHeight, 1.0f);

    capsule.SetRadius(1.0f);
    EXPECT_FLOAT_EQ(capsule.GetShape()->getGeometry().radius, 1.0f);
    EXPECT_FLOAT_EQ(capsule.GetShape()->getGeometry().halfHeight, 1.0f);
    capsule.SetHeight(3);
    EXPECT_FLOAT_EQ(capsule.GetShape()->getGeometry().halfHeight, 0.5f);

    reader.numbers["m_Direction"] = -4;
    capsule.Transfer(reader);
    EXPECT_EQ(capsule.GetDirection(), 0);
}

TEST_F(Colliders, OldBoxExtentsLoadAsDoubledSize)
{
    GameObject& go = world.NewObject("box");
    BoxCollider& box = world.Add<BoxCollider>(go);
    NamedValueReader old(1);
    old.vectors["m_Extents"] = Vector3f(1, 2, 3);
    box.Transfer(old);
    ExpectVector(box.GetSize(), Vector3f(2, 4, 6));
    NamedValueReader current(2);
    current.vectors["m_Size"] = Vector3f(1, 2, 3);
    current.vectors["m_Extents"] = Vector3f(9, 9, 9);
    box.Transfer(current);
    ExpectVector(box.GetSize(), Vector3f(1, 2, 3));
}

TEST_F(Colliders, FilterWordsCarryLayerReportRequestKindAndOwner)
{
    struct Case
    {
        uint32_t interest;
        uint32_t reportBits;
    } cases[] = {{kSupportsOnCollisionStay, 0x21C00}, {kSupportsOnCollisionEnterExit, 0x21400}, {0, 0}};
    for (const Case& c : cases)
    {
        GameObject& go = world.NewObject("static", Vector3f(0, 0, 0), c.interest);
        go.SetLayer(6);
        BoxCollider& box = world.AddBox(go);
        const PhysicsKit::FilterData& data = box.GetShape()->getSimulationFilterData();
        EXPECT_EQ(data.word0, 6u | c.reportBits);
        EXPECT_EQ(data.word2, uint32_t(kFilterStaticActor));
        EXPECT_EQ((uint64_t(data.word3) << 32) | data.word1, uint64_t(uintptr_t(&box)));
        EXPECT_EQ(box.GetShape()->getQueryFilterData().word2, 0u);
        go.SetLayer(9);
        EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0, 9u | c.reportBits);
        EXPECT_EQ(box.GetShape()->getQueryFilterData().word0, 9u | c.reportBits);
    }
}

TEST_F(Colliders, TriggerShapesNeverSimulate)
{
    GameObject& go = world.NewObject("pickup");
    BoxCollider& box = world.AddBox(go);
    EXPECT_EQ(box.GetShape()->getFlags(), uint32_t(PhysicsKit::kShapeSimulation | PhysicsKit::kShapeSceneQuery | PhysicsKit::kShapeVisualization));
    box.SetIsTrigger(true);
    EXPECT_EQ(box.GetShape()->getFlags(), uint32_t(PhysicsKit::kShapeTrigger | PhysicsKit::kShapeSceneQuery | PhysicsKit::kShapeVisualization));
}

TEST_F(Colliders, ShapesFollowTransformsAndLeaveWithTheirGameObject)
{
    GameObject& go = world.NewObject("mover");
    BoxCollider& box = world.AddBox(go, Vector3f(2, 2, 2));
    box.SetCenter(Vector3f(0, 1, 0));
    EXPECT_FLOAT_EQ(box.GetShape()->getGlobalPose().p.y, 1.0f);
    go.GetTransform().SetPosition(Vector3f(5, 0, 0));
    EXPECT_FLOAT_EQ(box.GetShape()->getGlobalPose().p.x, 5.0f);
    go.GetTransform().SetLocalScale(Vector3f(3, 1, 1));
    EXPECT_FLOAT_EQ(box.GetShape()->getGeometry().halfExtents.x, 3.0f);
    const AABB bounds = box.GetBounds();
    EXPECT_NEAR(bounds.m_Extent.x, 3.0f, 0.05f);

    const uint32_t before = PhysicsManager::GetKitScene()->getNbStaticActors();
    go.SetActive(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_EQ(PhysicsManager::GetKitScene()->getNbStaticActors(), before - 1);
    ExpectVector(box.GetBounds().m_Extent, Vector3f(0, 0, 0));
    go.SetActive(true);
    EXPECT_NE(box.GetShape(), nullptr);
}

TEST(PairFilter, PairFlagsFollowTriggersDisabledShapesAndContinuousDetection)
{
    using namespace PhysicsKit;
    auto data = [](uint32_t word0, uint32_t word2) {
        FilterData d;
        d.word0 = word0;
        d.word2 = word2;
        return d;
    };
    struct Case
    {
        uint32_t attributes0;
        FilterData data0;
        uint32_t attributes1;
        FilterData data1;
        uint32_t result;
        uint32_t flags;
    } cases[] = {
        {kFilterObjectTrigger, data(0, 1), kFilterObjectTrigger, data(0, 2), kFilterDefault, kPairNotifyTouchFound | kPairNotifyTouchLost},
        {0, data(0x21C00, 1), kFilterObjectDynamic, data(0, 2), kFilterDefault,
         kPairResolveContacts | kPairDetectDiscreteContact | kPairNotifyTouchFound | kPairNotifyTouchPersists | kPairNotifyTouchLost | kPairNotifyContactPoints},
        {0, data(0, 1 | 0x10), kFilterObjectDynamic, data(0, 2), kFilterSuppress, 0},
        {0, data(0, 1), kFilterObjectDynamic, data(0, 2 | 0x10), kFilterSuppress, 0},
        // A continuous shape against a static one, a continuous-dynamic one against a dynamic one.
        {0, data(0, 1), kFilterObjectDynamic, data(0, 2 | 4), kFilterDefault, kPairResolveContacts | kPairDetectDiscreteContact | kPairDetectCCDContact},
        {kFilterObjectDynamic, data(0, 2), kFilterObjectDynamic, data(0, 2 | 4), kFilterDefault, kPairResolveContacts | kPairDetectDiscreteContact},
        {kFilterObjectDynamic, data(0, 2), kFilterObjectDynamic, data(0, 2 | 12), kFilterDefault, kPairResolveContacts | kPairDetectDiscreteContact | kPairDetectCCDContact},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const Case& c = cases[i];
        uint32_t flags = 0;
        EXPECT_EQ(PhysicsFilterShader(c.attributes0, c.data0, c.attributes1, c.data1, flags), c.result) << i;
        if (c.result == kFilterDefault)
        {
            EXPECT_EQ(flags, c.flags) << i;
        }
    }
}

TEST_F(Colliders, PoseWritesUnderTheGuardDoNotReachColliders)
{
    GameObject& go = world.NewObject("body");
    BoxCollider& box = world.AddBox(go);
    {
        TransformChangedMessageGuard guard(true);
        EXPECT_FALSE(TransformChangedMessageGuard::IsPoseWriteBackOn());
        go.GetTransform().SetPosition(Vector3f(4, 0, 0));
        EXPECT_FLOAT_EQ(box.GetShape()->getGlobalPose().p.x, 0.0f);
    }
    EXPECT_TRUE(TransformChangedMessageGuard::IsPoseWriteBackOn());
    go.GetTransform().SetPosition(Vector3f(6, 0, 0));
    EXPECT_FLOAT_EQ(box.GetShape()->getGlobalPose().p.x, 6.0f);
}
