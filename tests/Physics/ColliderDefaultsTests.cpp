// New colliders fit their game object: the primitives and the controller to the first renderer's
// local bounds, the mesh collider to the mesh filter's mesh.
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/CharacterController.h"
#include "tests/Physics/PhysicsTestSupport.h"

namespace
{
class ColliderDefaults : public testing::Test
{
protected:
    PhysicsWorld world{PhysicsKit::kSceneRigidBodyWorld};

    // A closed box mesh spanning lo..hi (12 triangles).
    Mesh& BoxMesh(const Vector3f& lo, const Vector3f& hi)
    {
        std::vector<Vector3f> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(Vector3f((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
        const std::vector<uint16_t> triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        return world.NewMesh(v, {triangles});
    }

    // An object showing the mesh through a filter and a renderer, placed, turned and scaled.
    GameObject& Shown(Mesh& mesh, const Vector3f& scale, const Vector3f& position = Vector3f(4, -2, 7))
    {
        GameObject& go = world.NewObject("shown", position);
        go.GetTransform().SetRotation(EulerToQuaternion(Vector3f(0.3f, 0.7f, -0.2f), kOrderZXY));
        go.GetTransform().SetLocalScale(scale);
        world.Add<MeshFilter>(go).SetSharedMesh(mesh.GetInstanceID());
        world.Add<MeshRenderer>(go);
        return go;
    }
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
} // namespace

// The fit is in the object's own units: neither its scale nor its turn nor its place enters.
TEST_F(ColliderDefaults, PrimitivesFitTheRendererLocalBounds)
{
    struct Case
    {
        Vector3f lo, hi, scale;
    } cases[] = {
        {Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f), Vector3f(2, 1, 3)},
        {Vector3f(0, 1, -2), Vector3f(1, 4, 0.5f), Vector3f(1, 1, 1)},
        {Vector3f(-3, -0.25f, -1), Vector3f(1, 0.25f, 2), Vector3f(0.5f, -2, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mesh " << c.lo.x << "," << c.lo.y << "," << c.lo.z);
        Mesh& mesh = BoxMesh(c.lo, c.hi);
        const Vector3f centre = (c.lo + c.hi) * 0.5f, extents = (c.hi - c.lo) * 0.5f;

        BoxCollider& box = world.Add<BoxCollider>(Shown(mesh, c.scale));
        ExpectNear(box.GetSize(), extents * 2.0f);
        ExpectNear(box.GetCenter(), centre);

        SphereCollider& sphere = world.Add<SphereCollider>(Shown(mesh, c.scale));
        EXPECT_NEAR(sphere.GetRadius(), std::max(extents.x, std::max(extents.y, extents.z)), 1e-5f);
        ExpectNear(sphere.GetCenter(), centre);

        CapsuleCollider& capsule = world.Add<CapsuleCollider>(Shown(mesh, c.scale));
        EXPECT_NEAR(capsule.GetRadius(), std::max(extents.x, extents.z), 1e-5f);
        EXPECT_NEAR(capsule.GetHeight(), 2 * extents.y, 1e-5f);
        ExpectNear(capsule.GetCenter(), centre);
        EXPECT_EQ(capsule.GetDirection(), 1);

        // The controller reaches from its pivot to the bounds' far side and keeps its centre.
        CharacterController& controller = world.Add<CharacterController>(Shown(mesh, c.scale));
        EXPECT_NEAR(controller.GetRadius(), std::max(centre.x + extents.x, centre.z + extents.z), 1e-5f);
        EXPECT_NEAR(controller.GetHeight(), 2 * (centre.y + extents.y), 1e-5f);
        ExpectNear(controller.GetCenter(), Vector3f(0, 0, 0));
    }
}

// The kit shape follows the fitted values: a cube scaled (2, 1, 3) gets half extents (1, 0.5, 1.5).
TEST_F(ColliderDefaults, FittedBoxShapeCarriesTheScale)
{
    GameObject& go = Shown(BoxMesh(Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f)), Vector3f(2, 1, 3), Vector3f(0, 0, 0));
    go.GetTransform().SetRotation(Quaternionf(0, 0, 0, 1));
    BoxCollider& box = world.Add<BoxCollider>(go);
    ASSERT_NE(box.GetShape(), nullptr);
    const PhysicsKit::Geometry g = box.GetShape()->getGeometry();
    ExpectNear(Vector3f(g.halfExtents.x, g.halfExtents.y, g.halfExtents.z), Vector3f(1, 0.5f, 1.5f));
}

// Without a renderer, or with one that shows nothing, the defaults hold.
TEST_F(ColliderDefaults, WithoutBoundsTheDefaultsHold)
{
    GameObject& bare = world.NewObject("bare", Vector3f(3, 1, 2));
    GameObject& empty = world.NewObject("empty");
    world.Add<MeshRenderer>(empty);  // no filter: empty bounds
    for (GameObject* go : {&bare, &empty})
    {
        BoxCollider& box = world.Add<BoxCollider>(*go);
        ExpectNear(box.GetSize(), Vector3f(1, 1, 1));
        ExpectNear(box.GetCenter(), Vector3f(0, 0, 0));
    }
    SphereCollider& sphere = world.Add<SphereCollider>(world.NewObject("sphere"));
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 0.5f);
    CapsuleCollider& capsule = world.Add<CapsuleCollider>(world.NewObject("capsule"));
    EXPECT_FLOAT_EQ(capsule.GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(capsule.GetHeight(), 1.0f);
    EXPECT_EQ(capsule.GetDirection(), 1);
    CharacterController& controller = world.Add<CharacterController>(world.NewObject("controller"));
    EXPECT_FLOAT_EQ(controller.GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(controller.GetHeight(), 2.0f);
}

// A new mesh collider takes the filter's mesh and builds its triangle-mesh shape at once; without a
// filter it has no mesh and no shape.
TEST_F(ColliderDefaults, MeshColliderTakesTheFilterMesh)
{
    Mesh& mesh = BoxMesh(Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f));
    GameObject& go = Shown(mesh, Vector3f(1, 1, 1));
    MeshCollider& collider = world.Add<MeshCollider>(go);
    EXPECT_EQ(collider.GetSharedMesh(), mesh.GetInstanceID());
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getGeometry().type, PhysicsKit::kGeometryTriangleMesh);
    EXPECT_FALSE(collider.GetConvex());

    // A ray from above hits the new shape's top face.
    world.Step();
    RaycastHit hit;
    ASSERT_TRUE(world.manager().Raycast(Ray(Vector3f(4, 5, 7), Vector3f(0, -1, 0)), hit, 0xFFFFFFFF, 0, 20));

    MeshCollider& bare = world.Add<MeshCollider>(world.NewObject("bare"));
    EXPECT_EQ(bare.GetSharedMesh(), 0);
    EXPECT_EQ(bare.GetShape(), nullptr);

    // An inactive object's collider takes the mesh but builds nothing until it is live.
    GameObject& hidden = Shown(mesh, Vector3f(1, 1, 1));
    hidden.SetActive(false);
    MeshCollider& waiting = world.Add<MeshCollider>(hidden);
    EXPECT_EQ(waiting.GetSharedMesh(), mesh.GetInstanceID());
    EXPECT_EQ(waiting.GetShape(), nullptr);
}
