// The 3D physics script calls through the real managed classes of "VexelEngine.dll" and the
// engine's own bindings: queries with degenerate and scaled directions, the character
// controller's move and its hits delivered to a script, collisions delivered to a script, the
// rigid body's and mesh collider's calls, destroyed components and layer ranges.
#include <functional>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Physics/PhysicsScriptClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/PhysicsReports.h"
#include "ScriptApi/Physics/Rigidbody.h"
#include "tests/Physics/ControllerSceneFixture.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

namespace
{
using namespace VexelEngine;

struct RecordedHit
{
    ManagedObjectHeader* controller;
    ManagedObjectHeader* collider;
    ManagedObjectHeader* gameObject;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
    bool push;
};
std::vector<RecordedHit> s_Hits;
bool s_DisableOnHit = false;

// PhysicsTests.HitListener: records each hit through the managed class's members; on request it
// disables the moving controller from inside the handler.
void HitListener_OnControllerColliderHit(ManagedObjectHeader*, ControllerColliderHit_Instance* hit, const MethodRecord*)
{
    const Vector3 normal = ControllerColliderHit_get_normal(hit, nullptr);
    const Vector3 direction = ControllerColliderHit_get_moveDirection(hit, nullptr);
    s_Hits.push_back(RecordedHit{ControllerColliderHit_get_controller(hit, nullptr), ControllerColliderHit_get_collider(hit, nullptr),
                                 ControllerColliderHit_get_gameObject(hit, nullptr), Vector3f(normal.x, normal.y, normal.z),
                                 Vector3f(direction.x, direction.y, direction.z), ControllerColliderHit_get_moveLength(hit, nullptr),
                                 ControllerColliderHit_get_push(hit, nullptr) != 0});
    if (s_DisableOnHit)
        Collider_set_enabled(ControllerColliderHit_get_controller(hit, nullptr), 0, nullptr);
}

struct RecordedCollision
{
    ManagedObjectHeader* receiver;
    ManagedObjectHeader* collider;
    ManagedObjectHeader* rigidbody;
    ManagedObjectHeader* gameObject;
    Vector3f relativeVelocity;
    std::vector<Vector3f> normals;
};
std::vector<RecordedCollision> s_Collisions;

// PhysicsTests.CollisionListener: records each collision it hears through the Collision's members.
void CollisionListener_OnCollisionEnter(ManagedObjectHeader* self, Collision_Instance* collision, const MethodRecord*)
{
    RecordedCollision record{self, Collision_get_collider(collision, nullptr), Collision_get_rigidbody(collision, nullptr),
                             Collision_get_gameObject(collision, nullptr), Vector3f(), {}};
    const Vector3 relative = Collision_get_relativeVelocity(collision, nullptr);
    record.relativeVelocity = Vector3f(relative.x, relative.y, relative.z);
    ManagedArray* contacts = Collision_get_contacts(collision, nullptr);
    for (int32_t i = 0; contacts != nullptr && i < contacts->GetLength(); ++i)
    {
        const Vector3 normal = ContactPoint_get_normal(&contacts->At<ContactPoint>(i), nullptr);
        record.normals.push_back(Vector3f(normal.x, normal.y, normal.z));
    }
    s_Collisions.push_back(record);
}

ManagedClassRecord s_HitListener_Class;
ManagedClassRecord s_CollisionListener_Class;
ManagedClassRecord* const s_HitParameter[] = {&ControllerColliderHit_Class};
ManagedClassRecord* const s_CollisionParameter[] = {&Collision_Class};
MethodRecord s_OnControllerColliderHit =
    WithParameterClasses(MakeMethod<&HitListener_OnControllerColliderHit>("OnControllerColliderHit"), s_HitParameter);
MethodRecord s_OnCollisionEnter = WithParameterClasses(MakeMethod<&CollisionListener_OnCollisionEnter>("OnCollisionEnter"), s_CollisionParameter);

void DefineTestScripts(ManagedImage* image)
{
    ManagedClassBuilder(image, s_HitListener_Class, "PhysicsTests", "HitListener", &MonoBehaviour_Class, sizeof(Object_Instance))
        .Method(s_OnControllerColliderHit);
    ManagedClassBuilder(image, s_CollisionListener_Class, "PhysicsTests", "CollisionListener", &MonoBehaviour_Class, sizeof(Object_Instance))
        .Method(s_OnCollisionEnter);
}

ManagedImage s_TestImage = {"PhysicsTests.dll", &DefineTestScripts, nullptr, nullptr};

// The managed exception a call raised, or null.
template<class F> ManagedException* Raised(F call)
{
    try
    {
        call();
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        return wrapper.exception;
    }
    return nullptr;
}

class ScriptedControllerScene : public ControllerScene
{
protected:
    void SetUp() override
    {
        ControllerScene::SetUp();
        s_Hits.clear();
        s_DisableOnHit = false;
        m_WasPlaying = IsWorldPlaying;
        IsWorldPlaying = true;
    }
    void TearDown() override
    {
        IsWorldPlaying = m_WasPlaying;
        for (Object* object : m_Owned)
            Object::DeleteObject(object);
    }

    // A script of the test assembly as a component of the game object.
    void AddScript(GameObject& go, const char* className)
    {
        MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
        script->Init(EngineString(), EngineString(className), EngineString("PhysicsTests"), EngineString("PhysicsTests.dll"), false);
        script->Rebuild();
        m_Owned.push_back(script);
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
        behaviour->SetScript(PPtr<MonoScript>(script));
        go.AddComponentInternal(behaviour);
    }
    // The hit listener as a script component of the craft.
    void ListenOnCraft()
    {
        AddScript(*craft, "HitListener");
        ASSERT_TRUE(craft->WillHandleMessage(kMsgOnControllerColliderHit));
    }

    CharacterController_Instance* Managed() { return reinterpret_cast<CharacterController_Instance*>(GetManagedWrapper(controller)); }
    template<class T> T* Wrapper(Object* object) { return reinterpret_cast<T*>(GetManagedWrapper(object)); }

    std::vector<Object*> m_Owned;
    bool m_WasPlaying = false;
};
} // namespace

ManagedImage& PhysicsTestScriptImage() { return s_TestImage; }

TEST_F(ScriptedControllerScene, MoveIntoTheWallReturnsTheFlagsAndReportsTheWallOnce)
{
    ListenOnCraft();
    PlaceAt(0, 3, PhysicsTestScene::kWallLane, false);
    EXPECT_EQ(CharacterController_Move(Managed(), Vector3{6, 0, 0}, nullptr), int32_t(CharacterController::kCollidedSides));
    ASSERT_EQ(s_Hits.size(), 1u);
    const RecordedHit& hit = s_Hits[0];
    EXPECT_EQ(hit.controller, GetManagedWrapper(controller));
    ASSERT_NE(hit.collider, nullptr);
    Collider* touched = dynamic_pptr_cast<Collider>(ScriptingObjectGetCachedPtr(hit.collider));
    ASSERT_NE(touched, nullptr);
    GameObject* wall = touched->GetGameObjectPtr();
    EXPECT_STREQ(wall->GetName(), "Wall");
    EXPECT_EQ(hit.gameObject, GetManagedWrapper(wall));
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 0, 1e-4f);
    EXPECT_NEAR(hit.moveDirection.x, 1, 1e-6f);
    EXPECT_FLOAT_EQ(hit.moveLength, 6);
    EXPECT_FALSE(hit.push);
}

TEST_F(ScriptedControllerScene, AHandlerThatDisablesTheControllerDropsTheRestAndLeavesTheTransform)
{
    ListenOnCraft();
    // Into the wall and down onto the floor: two hits in one move.
    PlaceAt(0, 3, PhysicsTestScene::kWallLane, false);
    EXPECT_EQ(CharacterController_Move(Managed(), Vector3{6, -5, 0}, nullptr),
              int32_t(CharacterController::kCollidedSides | CharacterController::kCollidedBelow));
    EXPECT_EQ(s_Hits.size(), 2u);

    PlaceAt(0, 3, PhysicsTestScene::kWallLane, false);
    s_Hits.clear();
    s_DisableOnHit = true;
    const Vector3f velocity = controller->GetVelocity();
    EXPECT_NE(CharacterController_Move(Managed(), Vector3{6, -5, 0}, nullptr), 0);
    EXPECT_EQ(s_Hits.size(), 1u);
    EXPECT_EQ(controller->GetKitController(), nullptr);
    EXPECT_EQ(craft->GetTransform().GetPosition(), Vector3f(0, 3, PhysicsTestScene::kWallLane));
    EXPECT_EQ(controller->GetVelocity(), velocity);
}

TEST_F(ScriptedControllerScene, QueriesRefuseAZeroDirectionAndNormaliseOthers)
{
    VexelEngine::RaycastHit hit{};
    hit.m_Collider = GetManagedWrapper(controller); // stale from an earlier query
    EXPECT_EQ(Physics_Raycast_Hit(nullptr, Vector3{0, 3.5f, 0}, Vector3{0, 0, 0}, &hit, 100, kDefaultRaycastLayers, nullptr), 0);
    EXPECT_EQ(hit.m_Collider, nullptr);
    ManagedArray* none = Physics_RaycastAll(nullptr, Vector3{0, 3.5f, 0}, Vector3{0, 0, 0}, 100, kDefaultRaycastLayers, 0, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLength(), 0);
    EXPECT_EQ(none->klass, ScriptingArrayClassOf(PhysicsScriptClasses::Get().raycastHit));
    EXPECT_EQ(Physics_Linecast(nullptr, Vector3{1, 1, 1}, Vector3{1, 1, 1}, kDefaultRaycastLayers, nullptr), 0);

    VexelEngine::RaycastHit unit{}, scaled{};
    ASSERT_NE(Physics_Raycast_Hit(nullptr, Vector3{0, 3.5f, 0}, Vector3{1, 0, 0}, &unit, 100, kDefaultRaycastLayers, nullptr), 0);
    ASSERT_NE(Physics_Raycast_Hit(nullptr, Vector3{0, 3.5f, 0}, Vector3{2, 0, 0}, &scaled, 100, kDefaultRaycastLayers, nullptr), 0);
    EXPECT_FLOAT_EQ(scaled.m_Distance, unit.m_Distance);
    EXPECT_NEAR(unit.m_Distance, PhysicsTestScene::kWallFace, 1e-3f);
    EXPECT_EQ(scaled.m_Collider, unit.m_Collider);
    EXPECT_EQ(scaled.m_Point.x, unit.m_Point.x);
    ManagedArray* all = Physics_RaycastAll(nullptr, Vector3{0, 3.5f, 0}, Vector3{0, 0, 2}, 100, kDefaultRaycastLayers, 0, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetLength(), 0); // nothing along +Z at that height
    ManagedArray* wall = Physics_RaycastAll(nullptr, Vector3{0, 3.5f, 0}, Vector3{2, 0, 0}, 100, kDefaultRaycastLayers, 0, nullptr);
    ASSERT_EQ(wall->GetLength(), 1);
    EXPECT_EQ(wall->At<VexelEngine::RaycastHit>(0).m_Collider, unit.m_Collider);
}

TEST_F(ScriptedControllerScene, CallsOnADestroyedComponentRaiseNullReferenceFirst)
{
    CharacterController_Instance* managed = Managed();
    ASSERT_NE(managed, nullptr);
    DestroyObjectHighLevel(controller);
    controller = nullptr;
    const Vector3f before = craft->GetTransform().GetPosition();
    const std::function<void()> calls[] = {
        [&] { CharacterController_Move(managed, Vector3{1, 0, 0}, nullptr); },
        [&] { CharacterController_get_velocity(managed, nullptr); },
        [&] { CharacterController_set_radius(managed, 2, nullptr); },
        [&] { CharacterController_set_detectCollisions(managed, 0, nullptr); },
        [&] { Collider_get_enabled(managed, nullptr); },
        [&] { Collider_set_isTrigger(managed, 1, nullptr); },
        [&] { Collider_get_bounds(managed, nullptr); },
        [&] { BoxCollider_set_size(nullptr, Vector3{1, 1, 1}, nullptr); },
    };
    for (const std::function<void()>& call : calls)
    {
        ManagedException* raised = Raised(call);
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(raised->klass, &NullReferenceException_Class);
    }
    EXPECT_EQ(craft->GetTransform().GetPosition(), before);
}

TEST_F(ScriptedControllerScene, IgnoreLayerCollisionOutsideTheLayersChangesNothing)
{
    const std::vector<uint32_t> matrix = world.manager().GetLayerCollisionMatrix();
    LogCapture log;
    Physics_IgnoreLayerCollision(nullptr, 32, 0, 1, nullptr);
    EXPECT_EQ(CountMessages(log, "layer numbers must be between 0 and 31"), 1);
    EXPECT_EQ(world.manager().GetLayerCollisionMatrix(), matrix);
    Physics_IgnoreLayerCollision(nullptr, 3, 4, 1, nullptr);
    EXPECT_TRUE(world.manager().GetIgnoreCollision(3, 4));
}

TEST(ControllerColliderHitClass, AnUnfilledHitAndItsPushFlag)
{
    ControllerColliderHit_Instance* hit = reinterpret_cast<ControllerColliderHit_Instance*>(ScriptingObjectNew(&ControllerColliderHit_Class));
    EXPECT_EQ(ControllerColliderHit_get_controller(hit, nullptr), nullptr);
    EXPECT_EQ(ControllerColliderHit_get_collider(hit, nullptr), nullptr);
    ManagedException* raised = Raised([&] { ControllerColliderHit_get_rigidbody(hit, nullptr); });
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->klass, &NullReferenceException_Class);
    ControllerColliderHit_set_push(hit, 1, nullptr);
    EXPECT_NE(ControllerColliderHit_get_push(hit, nullptr), 0);
    EXPECT_EQ(hit->m_Push, 1);
    EXPECT_EQ(PhysicsScriptClasses::Get().controllerColliderHit, &ControllerColliderHit_Class);
    EXPECT_EQ(PhysicsScriptClasses::Get().collision, &Collision_Class);
}

// Collision's obsolete members carry their notes, its current ones none.
TEST(CollisionClass, TheObsoleteMembersCarryTheirNotes)
{
    struct Row
    {
        const char* method;
        const char* note;  // null: not obsolete
    };
    const Row rows[] = {
        {"get_impactSum", "Use Collision.relativeVelocity instead."},
        {"get_frictionSum", "Will always return zero."},
        {"get_other", "Please use Collision.rigidbody, Collision.transform or Collision.collider instead"},
        {"get_relativeVelocity", nullptr},
        {"get_rigidbody", nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.method);
        const MethodRecord* method = FindMethod(&Collision_Class, row.method, 0);
        ASSERT_NE(method, nullptr);
        ManagedArray* marks = GetMethodCustomAttributes(method, &ObsoleteAttribute_Class);
        ASSERT_EQ(marks->GetLength(), row.note != nullptr ? 1 : 0);
        if (row.note == nullptr)
            continue;
        auto* mark = static_cast<ManagedObsoleteAttribute*>(marks->At<ManagedObjectHeader*>(0));
        EXPECT_EQ(ClassLibraryTests::Utf8(ObsoleteAttribute_get_Message(mark, nullptr)), row.note);
        EXPECT_EQ(ObsoleteAttribute_get_IsError(mark, nullptr), 0);
    }
}

TEST_F(ScriptedControllerScene, ScriptsHearCollisionsWithTheOtherSideAndTheirOwnNormal)
{
    // A crate with a rigid body resting on the scene's floor; both hear collisions.
    GameObject& crate = world.NewObject("Crate", Vector3f(-10, 0.6f, 20));
    world.AddBox(crate);
    Rigidbody& body = world.Add<Rigidbody>(crate);
    AddScript(crate, "CollisionListener");
    s_Collisions.clear();
    for (int i = 0; i < 30 && s_Collisions.empty(); ++i)
        world.Step();
    ASSERT_EQ(s_Collisions.size(), 1u);
    const RecordedCollision& heard = s_Collisions[0];
    EXPECT_EQ(heard.receiver, GetManagedWrapper(crate.FindComponentByClassID(MonoBehaviour::kClassID)));
    Collider* other = dynamic_pptr_cast<Collider>(ScriptingObjectGetCachedPtr(heard.collider));
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->GetGameObjectPtr()->GetName(), "Floor");
    EXPECT_EQ(heard.rigidbody, nullptr) << "the floor has no rigid body";
    EXPECT_EQ(heard.gameObject, GetManagedWrapper(other->GetGameObjectPtr()));
    ASSERT_FALSE(heard.normals.empty());
    for (const Vector3f& normal : heard.normals)
        EXPECT_NEAR(normal.y, 1.0f, 1e-3f) << "the crate's view: the normal points at it";
    // The floor's velocity minus the crate's: the crate moved down into it.
    EXPECT_NEAR(heard.relativeVelocity.y, -body.GetVelocity().y, 1e-4f);
    for (int i = 0; i < 5; ++i)
        world.Step();
    EXPECT_EQ(s_Collisions.size(), 1u) << "OnCollisionEnter once";
}

TEST_F(ScriptedControllerScene, RigidbodyAndMeshColliderCallsReachTheirComponents)
{
    GameObject& crate = world.NewObject("Crate", Vector3f(-10, 5, 20));
    BoxCollider& box = world.AddBox(crate);
    Rigidbody& body = world.Add<Rigidbody>(crate);
    Rigidbody_Instance* managed = Wrapper<Rigidbody_Instance>(&body);
    Rigidbody_set_velocity(managed, Vector3{1, 2, 3}, nullptr);
    EXPECT_EQ(Rigidbody_get_velocity(managed, nullptr).z, 3.0f);
    Rigidbody_set_angularVelocity(managed, Vector3{0, 1, 0}, nullptr);
    EXPECT_EQ(Rigidbody_get_angularVelocity(managed, nullptr).y, 1.0f);
    body.SetMass(2);
    EXPECT_EQ(Rigidbody_get_mass(managed, nullptr), 2.0f);
    Rigidbody_AddForce(managed, Vector3{1, 0, 0}, ForceMode_VelocityChange, nullptr);
    EXPECT_NEAR(Rigidbody_get_velocity(managed, nullptr).x, 2.0f, 1e-6f);
    Rigidbody_set_freezeRotation(managed, 1, nullptr);
    EXPECT_EQ(body.GetConstraints(), Rigidbody::kFreezeRotation);
    Rigidbody_set_useGravity(managed, 0, nullptr);
    EXPECT_FALSE(body.GetUseGravity());
    Rigidbody_set_isKinematic(managed, 1, nullptr);
    EXPECT_TRUE(body.GetActor()->isKinematic());
    EXPECT_EQ(Collider_get_attachedRigidbody(Wrapper<Collider_Instance>(&box), nullptr), managed);

    // Without collision detection the colliders are made again, pairing and queried no more.
    Rigidbody_set_detectCollisions(managed, 0, nullptr);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_NE(box.GetShape()->getSimulationFilterData().word2 & 0x10u, 0u);
    EXPECT_FALSE(world.manager().RaycastTest(::Ray(Vector3f(-10, 9, 20), Vector3f(0, -1, 0)), ~0u, 0, 4.0f));
    Rigidbody_set_detectCollisions(managed, 1, nullptr);
    EXPECT_TRUE(world.manager().RaycastTest(::Ray(Vector3f(-10, 9, 20), Vector3f(0, -1, 0)), ~0u, 0, 4.0f));

    // A null mesh stores instance id 0 and leaves no shape.
    GameObject& wall = world.NewObject("MeshWall", Vector3f(-20, 0, 20));
    MeshCollider& meshCollider = world.AddMeshCollider(wall, world.NewFloorMesh(2, 1), true);
    ASSERT_NE(meshCollider.GetShape(), nullptr);
    MeshCollider_Instance* managedMesh = Wrapper<MeshCollider_Instance>(&meshCollider);
    MeshCollider_set_convex(managedMesh, 0, nullptr);
    EXPECT_FALSE(meshCollider.GetConvex());
    MeshCollider_set_sharedMesh(managedMesh, nullptr, nullptr);
    EXPECT_EQ(meshCollider.GetSharedMesh(), 0);
    EXPECT_EQ(meshCollider.GetShape(), nullptr);

    // Destroyed components raise before anything happens.
    DestroyObjectHighLevel(&body);
    DestroyObjectHighLevel(&meshCollider);
    const std::function<void()> calls[] = {
        [&] { Rigidbody_get_velocity(managed, nullptr); },
        [&] { Rigidbody_AddForce(managed, Vector3{1, 0, 0}, ForceMode_Force, nullptr); },
        [&] { Rigidbody_get_mass(managed, nullptr); },
        [&] { Rigidbody_set_detectCollisions(managed, 1, nullptr); },
        [&] { MeshCollider_set_convex(managedMesh, 1, nullptr); },
        [&] { MeshCollider_set_sharedMesh(managedMesh, nullptr, nullptr); },
    };
    for (const std::function<void()>& call : calls)
    {
        ManagedException* raised = Raised(call);
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(raised->klass, &NullReferenceException_Class);
    }
}
