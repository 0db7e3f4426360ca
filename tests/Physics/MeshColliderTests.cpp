// Mesh colliders: convex and concave shapes, the shared cooked data or a collider's own, the uses
// the kit refuses, mesh notices; and a box dropped on a concave floor with its collision message.
#include <cmath>
#include "Platform/PhysicsKit/Meshes.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Physics/PhysicsTestSupport.h"
#include "tests/Common/TransferReader.h"

namespace
{
const char* const kNonKinematic = "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Vexel 5.";
const char* const kConcaveTrigger = "Non-convex MeshCollider cannot be used as a trigger in Vexel 5.";

class MeshColliders : public testing::Test
{
protected:
    PhysicsWorld world{PhysicsKit::kSceneRigidBodyWorld};

    // A closed unit cube mesh (8 corners, 12 triangles wound outward).
    Mesh& Cube(bool readable = true)
    {
        std::vector<Vector3f> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(Vector3f((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f));
        const std::vector<uint16_t> triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        return world.NewMesh(corners, {triangles}, {}, readable);
    }
    PhysicsKit::GeometryType Type(const MeshCollider& collider) const { return collider.GetShape()->getGeometry().type; }
    Vector3f KitScale(const MeshCollider& collider) const { return FromKit(collider.GetShape()->getGeometry().meshScale.scale); }
};
} // namespace

TEST_F(MeshColliders, ConvexAndConcaveShapesFromTheSharedCookedData)
{
    Mesh& mesh = Cube();
    MeshCollider& concave = world.AddMeshCollider(world.NewObject("concave"), mesh, false);
    MeshCollider& convex = world.AddMeshCollider(world.NewObject("convex", Vector3f(3, 0, 0)), mesh, true);
    ASSERT_NE(concave.GetShape(), nullptr);
    ASSERT_NE(convex.GetShape(), nullptr);
    EXPECT_EQ(Type(concave), PhysicsKit::kGeometryTriangleMesh);
    EXPECT_EQ(Type(convex), PhysicsKit::kGeometryConvexMesh);
    EXPECT_TRUE(concave.UsesSharedData());
    EXPECT_EQ(concave.GetShape()->getGeometry().triangleMesh, mesh.GetCollisionData().GetStoredTriangleMesh());
    EXPECT_EQ(convex.GetShape()->getGeometry().convexMesh, mesh.GetCollisionData().GetStoredConvexMesh());
    EXPECT_EQ(convex.GetShape()->getGeometry().convexMesh->getNbVertices(), 8u);

    // Switching the kind rebuilds; a disabled collider stays without a shape whatever is set.
    concave.SetConvex(true);
    EXPECT_EQ(Type(concave), PhysicsKit::kGeometryConvexMesh);
    convex.SetEnabled(false);
    convex.SetConvex(false);
    convex.SetSharedMesh(Cube().GetInstanceID());
    EXPECT_EQ(convex.GetShape(), nullptr);
}

TEST_F(MeshColliders, ScalesUseTheSharedDataUnlessTheySkewOrMirror)
{
    Mesh& mesh = Cube();
    struct Case
    {
        const char* what;
        Vector3f parentScale, scale;
        Quaternionf rotation;
        bool shared;
        Vector3f kitScale;
    };
    const Quaternionf none(0, 0, 0, 1), turned(0, 0, 0.38268343f, 0.92387953f);
    const Case cases[] = {
        {"uniform 2", Vector3f(1, 1, 1), Vector3f(2, 2, 2), none, true, Vector3f(2, 2, 2)},
        {"non-uniform (1, 2, 3)", Vector3f(1, 1, 1), Vector3f(1, 2, 3), none, true, Vector3f(1, 2, 3)},
        {"a negative axis", Vector3f(1, 1, 1), Vector3f(1, -2, 1), none, false, Vector3f(1, 1, 1)},
        {"turned under a stretched parent", Vector3f(1, 3, 1), Vector3f(1, 1, 1), turned, false, Vector3f(1, 1, 1)},
    };
    for (const Case& c : cases)
    {
        GameObject& parent = world.NewObject("parent");
        parent.GetTransform().SetLocalScale(c.parentScale);
        GameObject& go = world.NewObject(c.what);
        go.GetTransform().SetParent(&parent.GetTransform());
        go.GetTransform().SetLocalRotation(c.rotation);
        go.GetTransform().SetLocalScale(c.scale);
        MeshCollider& collider = world.AddMeshCollider(go, mesh, false);
        ASSERT_NE(collider.GetShape(), nullptr) << c.what;
        EXPECT_EQ(collider.UsesSharedData(), c.shared) << c.what;
        const Vector3f scale = KitScale(collider);
        EXPECT_NEAR(scale.x, c.kitScale.x, 1e-5f) << c.what;
        EXPECT_NEAR(scale.y, c.kitScale.y, 1e-5f) << c.what;
        EXPECT_NEAR(scale.z, c.kitScale.z, 1e-5f) << c.what;
        EXPECT_EQ(collider.GetShape()->getGeometry().triangleMesh == mesh.GetCollisionData().GetStoredTriangleMesh(), c.shared) << c.what;
    }
}

TEST_F(MeshColliders, AMeshThatIsNotReadableCannotBeCookedForAScale)
{
    Mesh& mesh = Cube(false);
    GameObject& go = world.NewObject("mirrored");
    go.GetTransform().SetLocalScale(Vector3f(1, -2, 1));
    LogCapture log;
    MeshCollider& collider = world.AddMeshCollider(go, mesh, false);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_GE(CountMessages(log, "This MeshCollider requires the mesh to be marked as readable in order to be usable with the given transform."), 1);
}

TEST_F(MeshColliders, ConcaveShapesOnlyOnKinematicBodiesAndNeverAsTriggers)
{
    Mesh& mesh = Cube();
    GameObject& go = world.NewObject("platform");
    Rigidbody& body = world.Add<Rigidbody>(go);
    body.SetIsKinematic(true);
    MeshCollider& collider = world.AddMeshCollider(go, mesh, false);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetAttachedRigidbody(), &body);
    EXPECT_EQ(Type(collider), PhysicsKit::kGeometryTriangleMesh);

    // Turning dynamic rebuilds the collider first: it is refused, and says so at the next step.
    LogCapture log;
    body.SetIsKinematic(false);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_EQ(CountMessages(log, kNonKinematic), 0) << "reported at the next fixed step";
    world.Step();
    EXPECT_EQ(CountMessages(log, kNonKinematic), 1);
    EXPECT_EQ(CountMessages(log, "Mesh name \"TestMesh\""), 1) << "with the collider's context";
    world.Step();
    EXPECT_EQ(CountMessages(log, kNonKinematic), 1) << "once";
    // Without a shape the body finds no concave collider to rebuild; the next transform change does.
    body.SetIsKinematic(true);
    EXPECT_EQ(collider.GetShape(), nullptr);
    go.GetTransform().SetPosition(Vector3f(0, 1, 0));
    EXPECT_NE(collider.GetShape(), nullptr);

    // A concave trigger from stored data builds nothing and reports; setting one only logs.
    GameObject& zone = world.NewObject("zone", Vector3f(5, 0, 0));
    MeshCollider& trigger = world.Add<MeshCollider>(zone);
    trigger.SetIsTrigger(true);
    EXPECT_EQ(CountMessages(log, "Triggers on concave MeshColliders are not supported"), 1);
    EXPECT_FALSE(trigger.GetIsTrigger());
    trigger.SetConvex(true);
    trigger.SetIsTrigger(true);
    trigger.SetConvex(false);
    EXPECT_EQ(CountMessages(log, "Triggers on concave MeshColliders are not supported"), 2);
    EXPECT_TRUE(trigger.GetConvex());
}

TEST_F(MeshColliders, AConcaveTriggerFromDataReportsTheTriggerMessage)
{
    Mesh& mesh = Cube();
    GameObject& go = world.NewObject("zone");
    go.Deactivate(0);
    MeshCollider& collider = world.Add<MeshCollider>(go);
    // As loaded: the fields go in without the setters' checks.
    NamedValueReader stored(2);
    stored.numbers["m_IsTrigger"] = 1;
    collider.Transfer(stored);
    collider.SetSharedMesh(mesh.GetInstanceID());
    LogCapture log;
    go.Activate();
    EXPECT_EQ(collider.GetShape(), nullptr);
    world.Step();
    EXPECT_EQ(CountMessages(log, kConcaveTrigger), 1);
}

TEST_F(MeshColliders, MeshNoticesRebuildOrReleaseTheShape)
{
    Mesh& mesh = Cube();
    MeshCollider& collider = world.AddMeshCollider(world.NewObject("wall"), mesh, true);
    PhysicsKit::Shape* first = collider.GetShape();
    ASSERT_NE(first, nullptr);
    collider.SetSharedMesh(mesh.GetInstanceID());
    EXPECT_EQ(collider.GetShape(), first) << "the built mesh again does nothing";

    // A change marks the collider; the next assignment of the same mesh builds again, on the
    // collider's own data since the mesh's shared data is out of date.
    std::vector<Vector3f> bigger(8);
    mesh.GetVertices(bigger.data());
    for (Vector3f& v : bigger)
        v = v * 2.0f;
    mesh.SetVertices(bigger.data(), 8);
    collider.SetSharedMesh(mesh.GetInstanceID());
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_NE(collider.GetShape(), first);
    PhysicsKit::Vec3 lo, hi;
    collider.GetShape()->getWorldBounds(lo, hi, 0);
    EXPECT_NEAR(hi.x, 1.0f, 1e-4f);

    // Deleting the mesh releases the shape at once.
    world.DeleteMesh(mesh);
    EXPECT_EQ(collider.GetShape(), nullptr);
}

TEST_F(MeshColliders, OwnDataGoesWithItsShape)
{
    Mesh& mesh = Cube();
    GameObject& go = world.NewObject("mirrored");
    go.GetTransform().SetLocalScale(Vector3f(1, -1, 2));
    MeshCollider& collider = world.AddMeshCollider(go, mesh, true);
    ASSERT_NE(collider.GetShape(), nullptr);
    PhysicsKit::ConvexMesh* own = collider.GetShape()->getGeometry().convexMesh;
    own->acquireReference(); // watch it
    EXPECT_EQ(own->getReferenceCount(), 3u) << "the collider's, the shape's and this test's";
    go.GetTransform().SetLocalScale(Vector3f(1, -1, 3));
    EXPECT_NE(collider.GetShape()->getGeometry().convexMesh, own) << "a new scale cooks anew";
    world.Step();
    EXPECT_EQ(own->getReferenceCount(), 1u) << "the old data was given back";
    own->release();
}

TEST_F(MeshColliders, ABoxComesToRestOnAConcaveFloorAndHearsOneCollisionEnter)
{
    Mesh& floorMesh = world.NewFloorMesh(20, 4);
    world.AddMeshCollider(world.NewObject("floor"), floorMesh, false);
    GameObject& crate = world.NewObject("crate", Vector3f(0.3f, 2, -0.2f), kSupportsOnCollisionEnterExit);
    world.AddBox(crate);
    Rigidbody& body = world.Add<Rigidbody>(crate);
    int steps = 0;
    while (!body.IsSleeping() && steps < 500)
    {
        world.Step();
        ++steps;
    }
    EXPECT_TRUE(body.IsSleeping()) << "after " << steps << " steps";
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 0.5f, world.manager().GetDefaultContactOffset());
    int enters = 0;
    for (const std::string& line : PhysicsLog())
        if (line.rfind("OnCollisionEnter:crate:floor", 0) == 0)
            ++enters;
    EXPECT_EQ(enters, 1);
}
