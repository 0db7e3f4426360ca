// The 3D physics module against the rigid-body library it runs on, in one run: PhysicsManager's
// fixed step over 500 static box colliders and 50 trigger colliders beside a bare stepSimulation
// of a world holding the same objects, a manager Raycast beside a bare rayTest, a character
// controller's Move beside the three bare convexSweepTest calls of its up, side and down passes,
// and the fixed step with that controller moving beside stepSimulation of the world with a moving
// kinematic capsule; last, with 200 dynamic boxes (rigid bodies) dropped onto a concave mesh-collider
// floor added to both worlds, the fixed step beside stepSimulation of the bare world holding the
// same boxes on a triangle-mesh floor. Besides, BatchIntersect of 1,000 segments beside 1,000 single
// manager Raycasts of them (the peer here is the module's own single cast). Each row reports peer_ratio = the library's time / ours (1 or
// more: no slower than the bare library), once both sides did the same work: stepped as many
// objects, hit as often, or made as many unobstructed moves.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicsClassList.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Tools/ContentBuilder/PhysicsContent.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;
const int kBoxes = 500;
const int kTriggers = 50;

Vector3f BoxPosition(int i) { return Vector3f(float(i % 25) * 3.0f, 0, float(i / 25) * 3.0f); }
Vector3f TriggerPosition(int i) { return Vector3f(float(i % 10) * 7.0f + 1.5f, 2.0f, float(i / 10) * 7.0f + 1.5f); }
// The controller hovers between the boxes, inside the first trigger, and moves back and forth.
const Vector3f kControllerStart(1.5f, 1.6f, 1.5f);
const float kControllerStep = 0.1f;
// The falling boxes: 20 x 10, a metre apart in x and z, half a metre above a 40 m floor far from
// the static boxes, in 4 x 4 m cells.
const int kFallingBoxes = 200;
const Vector3f kFloorCentre(300, 0, 0);
Vector3f FallingPosition(int i) { return kFloorCentre + Vector3f(float(i % 20) * 1.5f - 14, 1.0f + float(i % 3) * 0.3f, float(i / 20) * 1.5f - 7); }

// The bare library world with the same objects.
struct BareWorld
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // The controller's stand-ins: its kinematic proxy (0.8 of its capsule) and the swept capsule
    // (radius and skin).
    btCapsuleShape proxyShape{0.24f, 1.12f};
    btCapsuleShape sweptShape{0.38f, 1.4f};
    std::unique_ptr<btRigidBody> proxy;

    BareWorld()
    {
        for (int i = 0; i < kBoxes + kTriggers; ++i)
        {
            const Vector3f p = i < kBoxes ? BoxPosition(i) : TriggerPosition(i - kBoxes);
            objects.emplace_back(new btCollisionObject());
            btCollisionObject& object = *objects.back();
            object.setCollisionShape(&box);
            object.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), btVector3(p.x, p.y, p.z)));
            object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (i < kBoxes ? 0 : btCollisionObject::CF_NO_CONTACT_RESPONSE));
            world.addCollisionObject(&object);
        }
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &proxyShape);
        info.m_startWorldTransform = btTransform(btQuaternion(0, 0, 0, 1), btVector3(kControllerStart.x, kControllerStart.y, kControllerStart.z));
        proxy.reset(new btRigidBody(info));
        proxy->setCollisionFlags(proxy->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        proxy->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(proxy.get());
    }
    // The floor and the falling boxes.
    std::vector<Vector3f> floorVertices;
    std::vector<uint16_t> floorTriangles;
    std::unique_ptr<btTriangleIndexVertexArray> floorArray;
    std::unique_ptr<btBvhTriangleMeshShape> floorShape;
    std::unique_ptr<btCollisionObject> floor;
    std::vector<std::unique_ptr<btRigidBody>> falling;

    void AddFallingBoxes()
    {
        PhysicsTestScene::FloorGrid(1, 8, floorVertices, floorTriangles);
        btIndexedMesh part;
        part.m_numTriangles = int(floorTriangles.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(floorTriangles.data());
        part.m_triangleIndexStride = 6;
        part.m_numVertices = int(floorVertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(floorVertices.data());
        part.m_vertexStride = 12;
        part.m_indexType = PHY_SHORT;
        floorArray.reset(new btTriangleIndexVertexArray());
        floorArray->addIndexedMesh(part, PHY_SHORT);
        floorShape.reset(new btBvhTriangleMeshShape(floorArray.get(), true));
        scaledFloor.reset(new btScaledBvhTriangleMeshShape(floorShape.get(), btVector3(40, 1, 40)));
        floor.reset(new btCollisionObject());
        floor->setCollisionShape(scaledFloor.get());
        floor->setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), btVector3(kFloorCentre.x, kFloorCentre.y, kFloorCentre.z)));
        world.addCollisionObject(floor.get());
        btVector3 inertia;
        box.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kFallingBoxes; ++i)
        {
            const Vector3f p = FallingPosition(i);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion(0, 0, 0, 1), btVector3(p.x, p.y, p.z));
            info.m_friction = 0.6f;
            falling.emplace_back(new btRigidBody(info));
            world.addRigidBody(falling.back().get());
        }
    }
    std::unique_ptr<btScaledBvhTriangleMeshShape> scaledFloor;

    ~BareWorld()
    {
        for (std::unique_ptr<btRigidBody>& body : falling)
            world.removeRigidBody(body.get());
        if (floor)
            world.removeCollisionObject(floor.get());
        world.removeRigidBody(proxy.get());
        for (std::unique_ptr<btCollisionObject>& object : objects)
            world.removeCollisionObject(object.get());
    }
    // The sweep's result, blind to the kinematic proxy and to triggers, as the controller is to its
    // own proxy and to the trigger it hovers in.
    struct NotProxyResult : btCollisionWorld::ClosestConvexResultCallback
    {
        NotProxyResult(const btVector3& from, const btVector3& to, const btCollisionObject* self)
            : ClosestConvexResultCallback(from, to), self(self)
        {
        }
        bool needsCollision(btBroadphaseProxy* other) const override
        {
            const btCollisionObject* object = static_cast<const btCollisionObject*>(other->m_clientObject);
            return object != self && object->hasContactResponse() && ClosestConvexResultCallback::needsCollision(other);
        }
        const btCollisionObject* self;
    };
    // One sweep of the controller's capsule from p along d.
    bool Sweep(const btVector3& p, const btVector3& d)
    {
        NotProxyResult result(p, p + d, proxy.get());
        world.convexSweepTest(&sweptShape, btTransform(btQuaternion(0, 0, 0, 1), p), btTransform(btQuaternion(0, 0, 0, 1), p + d), result);
        return result.hasHit();
    }
};

struct EngineWorld
{
    PhysicsManager* manager = nullptr;
    CharacterController* controller = nullptr;
    EngineWorld()
    {
        PhysicsManager::InitializePhysics();
        manager = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
        SetManagerInContext(kPhysicsManager, manager);
        static const char* const kBox[] = {"Transform", "BoxCollider", nullptr};
        for (int i = 0; i < kBoxes + kTriggers; ++i)
        {
            GameObject& go = CreateGameObjectWithHideFlags("box", true, 0, kBox);
            go.GetTransform().SetPosition(i < kBoxes ? BoxPosition(i) : TriggerPosition(i - kBoxes));
            if (i >= kBoxes)
                go.QueryComponent<BoxCollider>()->SetIsTrigger(true);
        }
        static const char* const kController[] = {"Transform", "CharacterController", nullptr};
        GameObject& craft = CreateGameObjectWithHideFlags("craft", true, 0, kController);
        craft.GetTransform().SetPosition(kControllerStart);
        controller = craft.QueryComponent<CharacterController>();
        controller->SetRadius(0.3f);
    }
    // The same floor under a concave mesh collider and the boxes with rigid bodies.
    Mesh* floorMesh = nullptr;
    void AddFallingBoxes()
    {
        floorMesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        floorMesh->SetDefaultValues();
        std::vector<Vector3f> vertices;
        std::vector<uint16_t> triangles;
        PhysicsTestScene::FloorGrid(1, 8, vertices, triangles);
        floorMesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
        floorMesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
        static const char* const kFloor[] = {"Transform", "MeshCollider", nullptr};
        GameObject& floor = CreateGameObjectWithHideFlags("floor", true, 0, kFloor);
        floor.GetTransform().SetPosition(kFloorCentre);
        floor.GetTransform().SetLocalScale(Vector3f(40, 1, 40));
        floor.QueryComponent<MeshCollider>()->SetSharedMesh(floorMesh->GetInstanceID());
        static const char* const kBody[] = {"Transform", "BoxCollider", "Rigidbody", nullptr};
        for (int i = 0; i < kFallingBoxes; ++i)
        {
            GameObject& go = CreateGameObjectWithHideFlags("falling", true, 0, kBody);
            go.GetTransform().SetPosition(FallingPosition(i));
        }
    }
};

// Alternates the direction of each move so both worlds stay where they started.
float NextStep()
{
    static float sign = 1;
    sign = -sign;
    return sign * kControllerStep;
}

EngineWorld* s_Engine = nullptr;
BareWorld* s_Bare = nullptr;

void ReportRatio(benchmark::State& state, Clock::duration oursTime, Clock::duration peerTime, const char* what, uint64_t oursWork, uint64_t peerWork);

// Each side returns the work it did (its count of `what`).
template<class Ours, class Peer>
void TimeBoth(benchmark::State& state, const char* what, Ours ours, Peer peer)
{
    for (int i = 0; i < 10; ++i)
    {
        ours();
        peer();
    }
    Clock::duration oursTime{0}, peerTime{0};
    uint64_t oursWork = 0, peerWork = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        oursWork += ours();
        const Clock::time_point middle = Clock::now();
        peerWork += peer();
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
    }
    ReportRatio(state, oursTime, peerTime, what, oursWork, peerWork);
}

void ReportRatio(benchmark::State& state, Clock::duration oursTime, Clock::duration peerTime, const char* what, uint64_t oursWork, uint64_t peerWork)
{
    const double o = std::chrono::duration<double>(oursTime).count();
    const double p = std::chrono::duration<double>(peerTime).count();
    const std::string mismatch = vexelbench::DifferentWork(what, oursWork, peerWork);
    if (!mismatch.empty())
    {
        state.SkipWithError(mismatch.c_str());
        return;
    }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(p, o);
    state.counters["ours_us"] = benchmark::Counter(o * 1e6 / double(state.iterations()));
    state.counters["peer_us"] = benchmark::Counter(p * 1e6 / double(state.iterations()));
}

// One fixed step of each world; each returns the objects its world holds.
uint64_t EngineStep()
{
    s_Engine->manager->FixedUpdate();
    return PhysicsManager::GetKitScene()->getActors().size();
}
uint64_t BareStep()
{
    s_Bare->world.stepSimulation(0.02f, 0);
    return uint64_t(s_Bare->world.getNumCollisionObjects());
}

void BM_FixedUpdateBesideStepSimulation(benchmark::State& state)
{
    TimeBoth(state, "objects stepped", &EngineStep, &BareStep);
}
VEXEL_PEER_BENCHMARK(BM_FixedUpdateBesideStepSimulation);

void BM_RaycastBesideRayTest(benchmark::State& state)
{
    const Ray ray(Vector3f(-5, 0, 0.2f), Vector3f(1, 0, 0));
    TimeBoth(
        state, "hits",
        [&] {
            RaycastHit hit;
            return uint64_t(s_Engine->manager->Raycast(ray, hit, ~0u, 0, 1000.0f));
        },
        [&] {
            btCollisionWorld::ClosestRayResultCallback result(btVector3(-5, 0, 0.2f), btVector3(995, 0, 0.2f));
            s_Bare->world.rayTest(result.m_rayFromWorld, result.m_rayToWorld, result);
            return uint64_t(result.hasHit());
        });
}
VEXEL_PEER_BENCHMARK(BM_RaycastBesideRayTest);

// A move through open space sweeps three times: up by the step offset, sideways, down again.
void BM_MoveBesideConvexSweeps(benchmark::State& state)
{
    const btVector3 p(kControllerStart.x, kControllerStart.y, kControllerStart.z);
    // Both count the moves that touched nothing: no collision flag, or none of the three sweeps hit.
    TimeBoth(
        state, "unobstructed moves", [] { return uint64_t(s_Engine->controller->Move(Vector3f(NextStep(), 0, 0)) == 0); },
        [&] {
            const float side = NextStep();
            const bool up = s_Bare->Sweep(p, btVector3(0, 0.3f, 0));
            const bool across = s_Bare->Sweep(p + btVector3(0, 0.3f, 0), btVector3(side, 0, 0));
            const bool down = s_Bare->Sweep(p + btVector3(side, 0.3f, 0), btVector3(0, -0.3f, 0));
            return uint64_t(!up && !across && !down);
        });
}
VEXEL_PEER_BENCHMARK(BM_MoveBesideConvexSweeps);

// Only the steps are timed: between them the controller moves (by Move) and the bare world's
// kinematic capsule is placed.
void BM_FixedUpdateWithAMovingControllerBesideStepSimulation(benchmark::State& state)
{
    Clock::duration oursTime{0}, peerTime{0};
    uint64_t oursWork = 0, peerWork = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        s_Engine->controller->Move(Vector3f(NextStep(), 0, 0));
        btTransform pose = s_Bare->proxy->getWorldTransform();
        pose.setOrigin(pose.getOrigin() + btVector3(NextStep(), 0, 0));
        s_Bare->proxy->setWorldTransform(pose);
        s_Bare->world.updateSingleAabb(s_Bare->proxy.get());
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        oursWork += EngineStep();
        const Clock::time_point middle = Clock::now();
        peerWork += BareStep();
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
    }
    ReportRatio(state, oursTime, peerTime, "objects stepped", oursWork, peerWork);
}
VEXEL_PEER_BENCHMARK(BM_FixedUpdateWithAMovingControllerBesideStepSimulation);

// 1,000 segments of 2 m along x at box height, every other one through a box: one BatchIntersect
// of them all beside 1,000 single Raycasts of the same segments (triggers ignored by both); both
// count their hits.
void BM_BatchIntersectBesideSingleRaycasts(benchmark::State& state)
{
    const int kSegments = 1000;
    std::vector<BatchedSegment> segments(kSegments);
    for (int k = 0; k < kSegments; ++k)
    {
        const float z = float((k / 25) % 20) * 3.0f + ((k / 500) % 2 == 0 ? 0.0f : 1.5f) + float(k % 7) * 0.01f;
        segments[size_t(k)].from = Vector3f(float(k % 25) * 3.0f - 1.5f, 0.1f, z);
        segments[size_t(k)].to = segments[size_t(k)].from + Vector3f(2, 0, 0);
    }
    std::vector<BatchedSegmentHit> results(segments.size());
    TimeBoth(
        state, "hits",
        [&] { return uint64_t(s_Engine->manager->BatchIntersect(segments.data(), results.data(), ~0u, false, kSegments, 1, false)); },
        [&] {
            uint64_t hits = 0;
            for (const BatchedSegment& segment : segments)
            {
                RaycastHit hit;
                hits += s_Engine->manager->Raycast(Ray(segment.from, Vector3f(1, 0, 0)), hit, ~0u, 1, 2.0f) ? 1 : 0;
            }
            return hits;
        });
}
VEXEL_PEER_BENCHMARK(BM_BatchIntersectBesideSingleRaycasts);

// Both worlds drop their boxes at the first run and step in turn, so they hold the same scene in
// every iteration.
void BM_FixedUpdateOfFallingBoxesBesideStepSimulation(benchmark::State& state)
{
    static bool added = false;
    if (!added)
    {
        added = true;
        s_Engine->AddFallingBoxes();
        s_Bare->AddFallingBoxes();
    }
    TimeBoth(state, "objects stepped", &EngineStep, &BareStep);
}
VEXEL_PEER_BENCHMARK(BM_FixedUpdateOfFallingBoxesBesideStepSimulation);
} // namespace

int main(int argc, char** argv)
{
    RuntimeInitialize();
    StaticCallbackRegistry::RunInitCallbacks();
    RegisterObjectClassesWithTransfers();
    VEXEL_PHYSICS_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
    VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
    Object::InitializeAllClasses();
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
    ManagerTable::InitializeClassIDs(GetManagerTable());
    // The physics module's IPhysics cooks the floor mesh's shared data, as at the engine's start.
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
