#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsScriptClasses.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// No state of its own: every operation forwards to the physics classes.
class PhysicsModule : public IPhysics
{
public:
    void SetRigidbodyState(Component& rigidbody, const RigidbodyState& state) override
    {
        if (Rigidbody* body = dynamic_pptr_cast<Rigidbody>(&rigidbody))
        {
            body->SetPosition(state.position);
            body->SetRotation(state.rotation);
            body->SetVelocity(state.velocity);
            body->SetAngularVelocity(state.angularVelocity);
        }
    }
    void GetRigidbodyState(Component& rigidbody, RigidbodyState& state) override
    {
        if (Rigidbody* body = dynamic_pptr_cast<Rigidbody>(&rigidbody))
        {
            state.position = body->GetPosition();
            state.rotation = body->GetRotation();
            state.velocity = body->GetVelocity();
            state.angularVelocity = body->GetAngularVelocity();
        }
    }
    Vector3f GetRigidbodyVelocity(Component& rigidbody) override
    {
        Rigidbody* body = dynamic_pptr_cast<Rigidbody>(&rigidbody);
        return body != nullptr ? body->GetVelocity() : Vector3f(0, 0, 0);
    }
    Vector3f GetGravity() override
    {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        return manager != nullptr ? manager->GetGravity() : Vector3f(0, 0, 0);
    }
    void SetCapsuleHeight(Component& capsule, float height) override
    {
        if (CapsuleCollider* collider = dynamic_pptr_cast<CapsuleCollider>(&capsule))
            collider->SetHeight(height);
    }
    ScriptingObjectPtr CreateCollision(const CollisionEvent& event) override { return CreateScriptingCollision(event); }
    InstanceID GetColliderMaterial(Component& collider) override
    {
        Collider* physical = dynamic_pptr_cast<Collider>(&collider);
        return physical != nullptr ? physical->GetMaterial() : 0;
    }
    InstanceID GetMeshColliderMesh(Component& meshCollider) override
    {
        MeshCollider* collider = dynamic_pptr_cast<MeshCollider>(&meshCollider);
        return collider != nullptr ? collider->GetSharedMesh() : 0;
    }
    void* CreateCookedShape(Mesh* mesh, CookedShapeKind kind, const Matrix4x4f& transform, uint32_t flags) override
    {
        return mesh != nullptr ? CreateKitMesh(*mesh, kind == kConvexShape, transform, int(flags)) : nullptr;
    }
    void BakeCollisionMesh(Mesh* mesh, bool convex, int targetPlatform, std::vector<uint8_t>& bytes) override
    {
        bytes.clear();
        if (mesh != nullptr)
            ::BakeCollisionMesh(*mesh, convex, targetPlatform, bytes);
    }
    void ReleaseTriangleMeshShape(void* shape) override { ReleaseKitMesh(shape, false); }
    void ReleaseConvexShape(void* shape) override { ReleaseKitMesh(shape, true); }
    void* CreateMeshFromBakedBytes(bool convex, const void* bytes, uint32_t size) override { return CreateKitMeshFromCooked(convex, bytes, size); }
};

PhysicsModule* s_Module = nullptr; // main thread only

void StartPhysicsModule()
{
    if (s_Module == nullptr)
        s_Module = VEXEL_NEW(PhysicsModule, kMemPhysics);
    SetIPhysics(s_Module);
}

void StopPhysicsModule()
{
    if (GetIPhysics() == s_Module)
        SetIPhysics(nullptr);
    VEXEL_DELETE(s_Module, kMemPhysics);
    s_Module = nullptr;
}

void PhysicsModuleRegistered() {}
} // namespace

void RegisterPhysicsModule(EngineModuleCallbacks& callbacks)
{
    callbacks.moduleStart.Register(&StartPhysicsModule);
    callbacks.moduleRegistered.Register(&PhysicsModuleRegistered);
    callbacks.moduleStop.Register(&StopPhysicsModule);
}

ScriptingObjectPtr CreateScriptingCollision(const CollisionEvent& event)
{
    const PhysicsScriptClasses& classes = PhysicsScriptClasses::Get();
    if (classes.collision == nullptr)
        return nullptr;
    const int self = event.side != 0 ? 1 : 0;
    const int other = 1 - self;
    // Managed references stay on the stack until they are stored in the collision.
    ScriptingCollision* collision = reinterpret_cast<ScriptingCollision*>(ScriptingObjectNew(classes.collision));
    collision->impulse = event.impulse;
    collision->relativeVelocity = self == 1 ? event.relativeVelocity : -event.relativeVelocity;
    collision->rigidbody = GetManagedWrapper(event.rigidbodies[other]);
    collision->collider = GetManagedWrapper(event.colliders[other]);
    collision->contacts = nullptr;
    if (classes.contactPoint != nullptr)
    {
        const int32_t count = int32_t(event.points.size());
        ManagedArray* contacts = ScriptingArrayNew(classes.contactPoint, sizeof(ScriptingContactPoint), count);
        for (int32_t i = 0; i < count; ++i)
        {
            const CollisionEvent::Point& point = event.points[size_t(i)];
            ScriptingContactPoint& out = *static_cast<ScriptingContactPoint*>(ScriptingArrayElementPtr(contacts, i, sizeof(ScriptingContactPoint)));
            out.point = point.point;
            // The kit's normal points toward side 0; side 1 sees it turned round.
            out.normal = self == 0 ? point.normal : -point.normal;
            Collider* colliders[2] = {point.collider0, point.collider1};
            out.thisColliderInstanceID = colliders[self] != nullptr ? colliders[self]->GetInstanceID() : 0;
            out.otherColliderInstanceID = colliders[other] != nullptr ? colliders[other]->GetInstanceID() : 0;
        }
        collision->contacts = contacts;
    }
    return collision;
}
