// The showcase's physics corner (Tools/ContentBuilder/ShowcasePhysicsContent.h) through
// PhysicsManager's fixed step beside the same scene in a bare rigid-body world stepped directly, in
// one run: the mesh-collider floor, the pickup trigger, the controller moving in and out of it
// between steps, and the crate resting on the floor, kept awake so that it touches the floor in
// every step. The row reports peer_ratio = the bare world's time / ours once both sides counted
// the same touching pairs over their steps: the crate's collision messages on our side, the
// manifolds with contacts between bodies that respond to contacts on the bare side.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <memory>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsClassList.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tools/ContentBuilder/PhysicsContent.h"
#include "Tools/ContentBuilder/ShowcasePhysicsContent.h"
#include "bench/PeerComparison.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/TestClassIDs.h"

// Counts the collision messages (enter and stay) that reach its game object.
class BenchContactProbe : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(BenchContactProbe, Component, false)
public:
    BenchContactProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    uint32_t GetSupportedMessages() override { return kSupportsOnCollisionStay | kSupportsOnCollisionEnterExit; }
    static uint64_t s_Heard;
};
uint64_t BenchContactProbe::s_Heard = 0;

namespace
{
typedef std::chrono::steady_clock Clock;
using namespace ShowcasePhysics;

void CountMessage(Component*, int, MessageData&) { ++BenchContactProbe::s_Heard; }

// The crate sinks a hair into the floor so that both worlds touch from the first step.
Vector3f CratePosition() { return kCorner + Vector3f(kCrateStart.x, kCrateSize * 0.5f - 0.005f, kCrateStart.z); }
// The controller stands with its front at the trigger's near face and steps across it and back.
Vector3f ControllerStart() { return kCorner + Vector3f(kPickupCentre.x - kPickupSize * 0.5f - kCraftRadius, kCraftStart.y, kPickupCentre.z); }
float NextStep()
{
    static float sign = -1;
    sign = -sign;
    return sign * kCraftStep;
}
btVector3 Bt(const Vector3f& v) { return btVector3(v.x, v.y, v.z); }

struct BareWorld
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<Vector3f> floorVertices;
    std::vector<uint16_t> floorTriangles;
    btTriangleIndexVertexArray floorArray;
    std::unique_ptr<btBvhTriangleMeshShape> floorShape;
    btCollisionObject floor, pickup;
    btBoxShape pickupShape{btVector3(kPickupSize * 0.5f, kPickupSize * 0.5f, kPickupSize * 0.5f)};
    btBoxShape crateShape{btVector3(kCrateSize * 0.5f, kCrateSize * 0.5f, kCrateSize * 0.5f)};
    // The controller's kinematic proxy: 0.8 of its capsule (radius 0.5, height 2).
    btCapsuleShape proxyShape{0.8f * kCraftRadius, 0.8f * (2.0f - 2.0f * kCraftRadius)};
    std::unique_ptr<btRigidBody> proxy, crate;

    BareWorld()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        PhysicsTestScene::FloorGrid(kFloorSize, kFloorCells, floorVertices, floorTriangles);
        btIndexedMesh part;
        part.m_numTriangles = int(floorTriangles.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(floorTriangles.data());
        part.m_triangleIndexStride = 6;
        part.m_numVertices = int(floorVertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(floorVertices.data());
        part.m_vertexStride = 12;
        part.m_indexType = PHY_SHORT;
        floorArray.addIndexedMesh(part, PHY_SHORT);
        floorShape.reset(new btBvhTriangleMeshShape(&floorArray, true));
        floor.setCollisionShape(floorShape.get());
        floor.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), Bt(kCorner)));
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&floor);
        pickup.setCollisionShape(&pickupShape);
        pickup.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), Bt(kCorner + kPickupCentre)));
        pickup.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(&pickup);

        btRigidBody::btRigidBodyConstructionInfo proxyInfo(0, nullptr, &proxyShape);
        proxyInfo.m_startWorldTransform = btTransform(btQuaternion(0, 0, 0, 1), Bt(ControllerStart()));
        proxy.reset(new btRigidBody(proxyInfo));
        proxy->setCollisionFlags(proxy->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        proxy->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(proxy.get());

        btVector3 inertia;
        crateShape.calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo crateInfo(1, nullptr, &crateShape, inertia);
        crateInfo.m_startWorldTransform = btTransform(btQuaternion(0, 0, 0, 1), Bt(CratePosition()));
        crate.reset(new btRigidBody(crateInfo));
        crate->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(crate.get());
    }
    ~BareWorld()
    {
        world.removeRigidBody(crate.get());
        world.removeRigidBody(proxy.get());
        world.removeCollisionObject(&pickup);
        world.removeCollisionObject(&floor);
    }
    void MoveProxy(float step)
    {
        btTransform pose = proxy->getWorldTransform();
        pose.setOrigin(pose.getOrigin() + btVector3(step, 0, 0));
        proxy->setWorldTransform(pose);
        world.updateSingleAabb(proxy.get());
    }
    // One step; the pairs of contact-responding bodies that touch after it.
    uint64_t Step()
    {
        world.stepSimulation(0.02f, 0);
        uint64_t touching = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (manifold->getNumContacts() > 0 && manifold->getBody0()->hasContactResponse() && manifold->getBody1()->hasContactResponse())
                ++touching;
        }
        return touching;
    }
};

struct EngineWorld
{
    PhysicsManager* manager = nullptr;
    Mesh* floorMesh = nullptr;
    CharacterController* controller = nullptr;
    Rigidbody* crate = nullptr;
    std::vector<GameObject*> objects;

    EngineWorld()
    {
        PhysicsManager::InitializePhysics();
        manager = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
        SetManagerInContext(kPhysicsManager, manager);
        floorMesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        floorMesh->SetDefaultValues();
        std::vector<Vector3f> vertices;
        std::vector<uint16_t> triangles;
        PhysicsTestScene::FloorGrid(kFloorSize, kFloorCells, vertices, triangles);
        floorMesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
        floorMesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);

        static const char* const kFloor[] = {"Transform", "MeshCollider", nullptr};
        GameObject& floor = New(kFloorName, kFloor, kCorner);
        floor.QueryComponent<MeshCollider>()->SetSharedMesh(floorMesh->GetInstanceID());
        static const char* const kPickup[] = {"Transform", "BoxCollider", nullptr};
        GameObject& pickup = New(kPickupName, kPickup, kCorner + kPickupCentre);
        pickup.QueryComponent<BoxCollider>()->SetSize(Vector3f(kPickupSize, kPickupSize, kPickupSize));
        pickup.QueryComponent<BoxCollider>()->SetIsTrigger(true);
        static const char* const kCraft[] = {"Transform", "CharacterController", nullptr};
        controller = New(kCraftName, kCraft, ControllerStart()).QueryComponent<CharacterController>();
        static const char* const kCrate[] = {"Transform", "BoxCollider", "Rigidbody", "BenchContactProbe", nullptr};
        GameObject& crateObject = New(kCrateName, kCrate, CratePosition());
        crateObject.QueryComponent<BoxCollider>()->SetSize(Vector3f(kCrateSize, kCrateSize, kCrateSize));
        crateObject.UpdateSupportedMessages();
        crate = crateObject.QueryComponent<Rigidbody>();
    }
    GameObject& New(const char* name, const char* const* components, const Vector3f& position)
    {
        GameObject& go = CreateGameObjectWithHideFlags(name, true, 0, components);
        go.GetTransform().SetPosition(position);
        objects.push_back(&go);
        return go;
    }
    uint64_t Step()
    {
        const uint64_t before = BenchContactProbe::s_Heard;
        manager->FixedUpdate();
        return BenchContactProbe::s_Heard - before;
    }
};

EngineWorld* s_Engine = nullptr;
BareWorld* s_Bare = nullptr;

// Only the steps are timed: between them the controller moves (by Move), the bare world's proxy
// is placed, and both crates are kept awake.
void BM_ShowcaseFixedStepBesideStepSimulation(benchmark::State& state)
{
    Clock::duration oursTime{0}, peerTime{0};
    uint64_t oursWork = 0, peerWork = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const float step = NextStep();
        s_Engine->controller->Move(Vector3f(step, 0, 0));
        s_Engine->crate->WakeUp();
        s_Bare->MoveProxy(step);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        oursWork += s_Engine->Step();
        const Clock::time_point middle = Clock::now();
        peerWork += s_Bare->Step();
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
    }
    const std::string mismatch = vexelbench::DifferentWork("touching pairs", oursWork, peerWork);
    if (!mismatch.empty())
    {
        state.SkipWithError(mismatch.c_str());
        return;
    }
    const double o = std::chrono::duration<double>(oursTime).count();
    const double p = std::chrono::duration<double>(peerTime).count();
    state.counters["peer_ratio"] = vexelbench::PeerRatio(p, o);
    state.counters["ours_us"] = benchmark::Counter(o * 1e6 / double(state.iterations()));
    state.counters["peer_us"] = benchmark::Counter(p * 1e6 / double(state.iterations()));
}
VEXEL_PEER_BENCHMARK(BM_ShowcaseFixedStepBesideStepSimulation);
} // namespace

void BenchContactProbe::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnCollisionEnter, &CountMessage, 0);
    RegisterMessageHandler(kClassID, kMsgOnCollisionStay, &CountMessage, 0);
}

int main(int argc, char** argv)
{
    RuntimeInitialize();
    StaticCallbackRegistry::RunInitCallbacks();
    RegisterObjectClassesWithTransfers();
    VEXEL_PHYSICS_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
    VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
    RegisterClassCallbacks(BenchContactProbe::kClassID, &BenchContactProbe::RegisterClass, &BenchContactProbe::InitializeClass, nullptr, nullptr);
    Object::InitializeAllClasses();
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
    ManagerTable::InitializeClassIDs(GetManagerTable());
    EngineModuleCallbacks modules;
    RegisterPhysicsModule(modules);
    modules.moduleStart.Invoke();
    {
        BareWorld bare;
        s_Bare = &bare;
        s_Engine = new EngineWorld();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        s_Bare = nullptr;
    }
    modules.moduleStop.Invoke();
    RuntimeCleanup();
    return 0;
}
