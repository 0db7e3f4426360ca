// The physics module interface: its forwarding operations and the managed Collision it builds
// from a collision event for either side.
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsScriptClasses.h"
#include "tests/Physics/PhysicsTestSupport.h"

namespace
{
class Module : public testing::Test
{
protected:
    PhysicsWorld world{PhysicsKit::kSceneRigidBodyWorld};
};

const ScriptingContactPoint& ContactAt(ManagedArray* contacts, int32_t i)
{
    return *static_cast<const ScriptingContactPoint*>(ScriptingArrayElementPtr(contacts, i, sizeof(ScriptingContactPoint)));
}
} // namespace

TEST_F(Module, IsPublishedAndForwardsToThePhysicsClasses)
{
    IPhysics* physics = GetIPhysics();
    ASSERT_NE(physics, nullptr);
    GameObject& go = world.NewObject("crate", Vector3f(0, 5, 0));
    world.AddBox(go);
    Rigidbody& body = world.Add<Rigidbody>(go);
    IPhysics::RigidbodyState state{Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(4, 5, 6), Vector3f(0, 1, 0)};
    physics->SetRigidbodyState(body, state);
    IPhysics::RigidbodyState read{};
    physics->GetRigidbodyState(body, read);
    EXPECT_EQ(read.position.y, 2.0f);
    EXPECT_EQ(read.velocity.z, 6.0f);
    EXPECT_EQ(physics->GetRigidbodyVelocity(body).x, 4.0f);
    EXPECT_EQ(physics->GetRigidbodyVelocity(go.GetTransform()).x, 0.0f) << "not a rigid body";
    world.manager().SetGravity(Vector3f(0, -3, 0));
    EXPECT_EQ(physics->GetGravity().y, -3.0f);

    CapsuleCollider& capsule = world.Add<CapsuleCollider>(world.NewObject("capsule"));
    physics->SetCapsuleHeight(capsule, 4);
    EXPECT_EQ(capsule.GetHeight(), 4.0f);
    MeshCollider& meshCollider = world.Add<MeshCollider>(world.NewObject("mesh"));
    meshCollider.SetSharedMesh(77);
    EXPECT_EQ(physics->GetMeshColliderMesh(meshCollider), 77);
    capsule.SetMaterial(12);
    EXPECT_EQ(physics->GetColliderMaterial(capsule), 12);

}

TEST_F(Module, StopWithdrawsTheInterfaceAndItsCallersFallBack)
{
    EngineModuleCallbacks callbacks;
    RegisterPhysicsModule(callbacks);
    EXPECT_EQ(callbacks.moduleStart.GetCount(), 1u);
    EXPECT_EQ(callbacks.moduleRegistered.GetCount(), 1u);
    EXPECT_EQ(callbacks.moduleStop.GetCount(), 1u);
    ASSERT_NE(GetIPhysics(), nullptr);

    callbacks.moduleStop.Invoke();
    EXPECT_EQ(GetIPhysics(), nullptr) << "stopping clears the registry";
    // Without the module meshes cook nothing and mesh colliders build no shape.
    Mesh& mesh = world.NewFloorMesh(4, 1);
    EXPECT_EQ(mesh.GetCollisionData().GetTriangleMesh(&mesh), nullptr);
    MeshCollider& collider = world.AddMeshCollider(world.NewObject("floor"), mesh, false);
    EXPECT_EQ(collider.GetShape(), nullptr);

    callbacks.moduleStart.Invoke();
    ASSERT_NE(GetIPhysics(), nullptr) << "starting publishes it again";
    collider.GetGameObject().GetTransform().SetPosition(Vector3f(0, 1, 0));
    EXPECT_NE(collider.GetShape(), nullptr) << "the next transform change builds the shape";
}

TEST_F(Module, CollisionsShowEachSideTheOtherWithTheNormalTowardItself)
{
    GameObject& a = world.NewObject("a");
    GameObject& b = world.NewObject("b");
    BoxCollider& boxA = world.AddBox(a);
    BoxCollider& boxB = world.AddBox(b);
    Rigidbody& bodyB = world.Add<Rigidbody>(b);
    CollisionEvent event;
    event.events = PhysicsKit::kStatusTouchFound;
    event.rigidbodies[0] = nullptr;
    event.rigidbodies[1] = &bodyB;
    event.colliders[0] = &boxA;
    event.colliders[1] = &boxB;
    event.impulse = Vector3f(0, 6, 0);
    event.relativeVelocity = Vector3f(0, 2, 0); // actor 0's velocity minus actor 1's
    event.points.push_back(CollisionEvent::Point{&boxA, &boxB, Vector3f(1, 0, 0), Vector3f(0, 1, 0)});
    event.points.push_back(CollisionEvent::Point{&boxA, &boxB, Vector3f(2, 0, 0), Vector3f(0, 1, 0)});

    struct Case
    {
        uint8_t side;
        Component* other;
        ScriptingObject otherBody;
        float relativeY, normalY;
        InstanceID self, partner;
    };
    const Case cases[] = {
        {0, &boxB, GetManagedWrapper(&bodyB), -2, 1, boxA.GetInstanceID(), boxB.GetInstanceID()},
        {1, &boxA, nullptr, 2, -1, boxB.GetInstanceID(), boxA.GetInstanceID()},
    };
    for (const Case& c : cases)
    {
        event.side = c.side;
        ScriptingCollision* collision = static_cast<ScriptingCollision*>(GetIPhysics()->CreateCollision(event));
        ASSERT_NE(collision, nullptr);
        EXPECT_EQ(collision->impulse.y, 6.0f) << int(c.side);
        EXPECT_EQ(collision->relativeVelocity.y, c.relativeY) << int(c.side);
        EXPECT_EQ(collision->collider, GetManagedWrapper(c.other)) << int(c.side);
        EXPECT_EQ(collision->rigidbody, c.otherBody) << int(c.side);
        ASSERT_NE(collision->contacts, nullptr);
        ASSERT_EQ(GetScriptingArrayLength(collision->contacts), 2);
        for (int32_t i = 0; i < 2; ++i)
        {
            const ScriptingContactPoint& point = ContactAt(collision->contacts, i);
            EXPECT_EQ(point.point.x, float(i + 1));
            EXPECT_EQ(point.normal.y, c.normalY) << "side 1 sees the negated normals";
            EXPECT_EQ(point.thisColliderInstanceID, c.self);
            EXPECT_EQ(point.otherColliderInstanceID, c.partner);
        }
    }
    event.points.clear();
    ScriptingCollision* none = static_cast<ScriptingCollision*>(GetIPhysics()->CreateCollision(event));
    ASSERT_NE(none->contacts, nullptr);
    EXPECT_EQ(GetScriptingArrayLength(none->contacts), 0) << "an event without points gives an empty array";
}
