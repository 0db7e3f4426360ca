// The 3D physics script calls through the real managed classes of "VexelEngine.dll" and the
// engine's own bindings: queries with degenerate and scaled directions, the character
// controller's move and its hits delivered to a script, destroyed components and layer ranges.
#include <functional>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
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
#include "tests/Physics/ControllerSceneFixture.h"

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

ManagedClassRecord s_HitListener_Class;
ManagedClassRecord* const s_HitParameter[] = {&ControllerColliderHit_Class};
MethodRecord s_OnControllerColliderHit =
    WithParameterClasses(MakeMethod<&HitListener_OnControllerColliderHit>("OnControllerColliderHit"), s_HitParameter);

void DefineTestScripts(ManagedImage* image)
{
    ManagedClassBuilder(image, s_HitListener_Class, "PhysicsTests", "HitListener", &MonoBehaviour_Class, sizeof(Object_Instance))
        .Method(s_OnControllerColliderHit);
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

    // The hit listener as a script component of the craft.
    void ListenOnCraft()
    {
        MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
        script->Init(EngineString(), EngineString("HitListener"), EngineString("PhysicsTests"), EngineString("PhysicsTests.dll"), false);
        script->Rebuild();
        m_Owned.push_back(script);
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
        behaviour->SetScript(PPtr<MonoScript>(script));
        craft->AddComponentInternal(behaviour);
        ASSERT_TRUE(craft->WillHandleMessage(kMsgOnControllerColliderHit));
    }

    CharacterController_Instance* Managed() { return reinterpret_cast<CharacterController_Instance*>(GetManagedWrapper(controller)); }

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
