#include "Platform/PhysicsKit/PhysicsKit.h"
#include <atomic>
#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include "Platform/PhysicsKit/KitMath.h"
#include "Platform/PhysicsKit/MassProperties.h"
#include "Platform/PhysicsKit/Meshes.h"
#include "Platform/PhysicsKit/ScriptedScene.h"

namespace PhysicsKit
{
Scene* CreateRigidBodyWorldScene(const SceneDesc& desc); // BulletScene.cpp
void InstallKitAllocator(AllocatorCallback* allocator); // BulletScene.cpp

namespace
{
Foundation* s_Foundation = nullptr; // one per process, main thread

bool IsFinite(float v) { return std::isfinite(v); }
bool IsFinite(const Vec3& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }

bool ValidMeshScale(const MeshScale& s)
{
    return IsFinite(s.scale) && s.scale.x != 0 && s.scale.y != 0 && s.scale.z != 0 && IsFinite(s.rotation.x) && IsFinite(s.rotation.y) &&
           IsFinite(s.rotation.z) && IsFinite(s.rotation.w);
}

void AcquireMeshes(const Geometry& g)
{
    if (g.convexMesh != nullptr)
        g.convexMesh->acquireReference();
    if (g.triangleMesh != nullptr)
        g.triangleMesh->acquireReference();
}

void ReleaseMeshes(const Geometry& g)
{
    if (g.convexMesh != nullptr)
        g.convexMesh->release();
    if (g.triangleMesh != nullptr)
        g.triangleMesh->release();
}

bool ValidGeometry(const Geometry& g)
{
    switch (g.type)
    {
    case kGeometryBox:
        return IsFinite(g.halfExtents.x) && IsFinite(g.halfExtents.y) && IsFinite(g.halfExtents.z) && g.halfExtents.x > 0 &&
               g.halfExtents.y > 0 && g.halfExtents.z > 0;
    case kGeometrySphere:
        return IsFinite(g.radius) && g.radius > 0;
    case kGeometryCapsule:
        return IsFinite(g.radius) && IsFinite(g.halfHeight) && g.radius > 0 && g.halfHeight > 0;
    case kGeometryConvexMesh:
        return g.convexMesh != nullptr && g.triangleMesh == nullptr && ValidMeshScale(g.meshScale);
    case kGeometryTriangleMesh:
        return g.triangleMesh != nullptr && g.convexMesh == nullptr && ValidMeshScale(g.meshScale);
    default:
        return false;
    }
}
} // namespace

Geometry Geometry::Box(Vec3 halfExtents)
{
    Geometry g;
    g.type = kGeometryBox;
    g.halfExtents = halfExtents;
    return g;
}
Geometry Geometry::Sphere(float radius)
{
    Geometry g;
    g.type = kGeometrySphere;
    g.radius = radius;
    return g;
}
Geometry Geometry::Capsule(float radius, float halfHeight)
{
    Geometry g;
    g.type = kGeometryCapsule;
    g.radius = radius;
    g.halfHeight = halfHeight;
    return g;
}

Geometry Geometry::Convex(ConvexMesh& mesh, const MeshScale& scale)
{
    Geometry g;
    g.type = kGeometryConvexMesh;
    g.convexMesh = &mesh;
    g.meshScale = scale;
    return g;
}
Geometry Geometry::Triangles(TriangleMesh& mesh, const MeshScale& scale)
{
    Geometry g;
    g.type = kGeometryTriangleMesh;
    g.triangleMesh = &mesh;
    g.meshScale = scale;
    return g;
}

void ReportError(int32_t code, const char* message, const char* file, int line)
{
    if (s_Foundation != nullptr && (uint32_t(code) & s_Foundation->getErrorLevel()) != 0)
        s_Foundation->getErrorCallback().reportError(code, message, file, line);
}

// ---- tasks ----

void TaskManager::submit(BaseTask& task)
{
    if (m_Dispatcher != nullptr)
    {
        m_Dispatcher->submitTask(task);
        return;
    }
    task.run();
    task.release();
}

void LightCpuTask::setContinuation(TaskManager& taskManager, LightCpuTask* continuation)
{
    m_TaskManager = &taskManager;
    m_Continuation = continuation;
    m_RefCount.store(1, std::memory_order_release);
    if (continuation != nullptr)
        continuation->addReference();
}

void LightCpuTask::addReference() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }

void LightCpuTask::removeReference()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1 && m_TaskManager != nullptr)
        m_TaskManager->submit(*this);
}

void LightCpuTask::release()
{
    LightCpuTask* continuation = m_Continuation;
    m_Continuation = nullptr;
    if (continuation != nullptr)
        continuation->removeReference();
}

// ---- shapes ----

Shape::Shape()
{
    static std::atomic<uint64_t> s_NextSerial{1};
    m_Serial = s_NextSerial.fetch_add(1, std::memory_order_relaxed);
}

Shape::~Shape() { ReleaseMeshes(m_Geometry); }

void Shape::setGeometry(const Geometry& geometry)
{
    if (!ValidGeometry(geometry))
    {
        ReportError(kErrorInvalidParameter, "Shape::setGeometry: invalid geometry", __FILE__, __LINE__);
        return;
    }
    // The old meshes go only once the scene has let go of them.
    AcquireMeshes(geometry);
    const Geometry old = m_Geometry;
    m_Geometry = geometry;
    if (m_Actor != nullptr && m_Actor->m_Scene != nullptr)
        m_Actor->m_Scene->onShapeChanged(*this);
    ReleaseMeshes(old);
}

void Shape::setLocalPose(const Pose& pose)
{
    m_LocalPose = pose;
    if (m_Actor != nullptr && m_Actor->m_Scene != nullptr)
        m_Actor->m_Scene->onShapeChanged(*this);
}

void Shape::setFlags(uint32_t flags)
{
    if ((flags & kShapeTrigger) != 0 && (flags & kShapeSimulation) != 0)
    {
        ReportError(kErrorInvalidParameter, "Shape::setFlags: a trigger shape cannot be a simulation shape", __FILE__, __LINE__);
        return;
    }
    m_Flags = flags;
    if (m_Actor != nullptr && m_Actor->m_Scene != nullptr)
        m_Actor->m_Scene->onShapeChanged(*this);
}

void Shape::setSimulationFilterData(const FilterData& data)
{
    m_SimulationFilter = data;
    if (m_Actor != nullptr && m_Actor->m_Scene != nullptr)
        m_Actor->m_Scene->onResetFiltering(*m_Actor);
}

void Shape::setContactOffset(float offset)
{
    if (!(offset > 0) || !IsFinite(offset))
    {
        ReportError(kErrorInvalidParameter, "Shape::setContactOffset: the offset must be positive", __FILE__, __LINE__);
        return;
    }
    m_ContactOffset = offset;
}

Pose Shape::getGlobalPose() const { return m_Actor != nullptr ? Multiply(m_Actor->m_Pose, m_LocalPose) : m_LocalPose; }

void Shape::getWorldBounds(Vec3& minimum, Vec3& maximum, float inflation) const
{
    const Pose pose = getGlobalPose();
    const float grow = m_ContactOffset * inflation;
    if (m_Geometry.type == kGeometryConvexMesh || m_Geometry.type == kGeometryTriangleMesh)
    {
        if (m_Geometry.convexMesh != nullptr)
            MeshWorldBounds(m_Geometry.convexMesh->getVertices(), m_Geometry.convexMesh->getNbVertices(), m_Geometry.meshScale, pose, minimum, maximum);
        else
            MeshWorldBounds(m_Geometry.triangleMesh->getVertices(), m_Geometry.triangleMesh->getNbVertices(), m_Geometry.meshScale, pose, minimum,
                            maximum);
        minimum = Vec3{minimum.x - grow, minimum.y - grow, minimum.z - grow};
        maximum = Vec3{maximum.x + grow, maximum.y + grow, maximum.z + grow};
        return;
    }
    Vec3 extents;
    switch (m_Geometry.type)
    {
    case kGeometryBox:
        extents = RotatedExtents(pose.q, m_Geometry.halfExtents);
        break;
    case kGeometryCapsule:
    {
        const Vec3 axis = Rotate(pose.q, Vec3{m_Geometry.halfHeight, 0, 0});
        extents = Vec3{std::fabs(axis.x) + m_Geometry.radius, std::fabs(axis.y) + m_Geometry.radius,
                       std::fabs(axis.z) + m_Geometry.radius};
        break;
    }
    default:
        extents = Vec3{m_Geometry.radius, m_Geometry.radius, m_Geometry.radius};
        break;
    }
    extents = Vec3{extents.x + grow, extents.y + grow, extents.z + grow};
    minimum = Vec3{pose.p.x - extents.x, pose.p.y - extents.y, pose.p.z - extents.z};
    maximum = Vec3{pose.p.x + extents.x, pose.p.y + extents.y, pose.p.z + extents.z};
}

// ---- actors ----

Shape* Actor::createShape(const Geometry& geometry, const Material& material, uint32_t flags)
{
    if (!ValidGeometry(geometry))
    {
        ReportError(kErrorInvalidParameter, "Actor::createShape: invalid geometry", __FILE__, __LINE__);
        return nullptr;
    }
    if (m_Scene != nullptr && m_Scene->reportsErrorDuringStep("Actor::createShape"))
        return nullptr;
    Shape* shape = new Shape();
    AcquireMeshes(geometry);
    shape->m_Geometry = geometry;
    shape->m_Flags = (flags & kShapeTrigger) != 0 ? (flags & ~uint32_t(kShapeSimulation)) : flags;
    shape->m_Material = &material;
    shape->m_Actor = this;
    m_Shapes.push_back(shape);
    if (m_Scene != nullptr)
        m_Scene->onShapeAdded(*shape);
    return shape;
}

void Actor::detachShape(Shape& shape, bool wakeOnLostTouch)
{
    (void)wakeOnLostTouch;
    std::vector<Shape*>::iterator it = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    if (it == m_Shapes.end())
    {
        ReportError(kErrorInvalidParameter, "Actor::detachShape: the shape is not attached to this actor", __FILE__, __LINE__);
        return;
    }
    if (m_Scene != nullptr && m_Scene->reportsErrorDuringStep("Actor::detachShape"))
        return;
    m_Shapes.erase(it);
    shape.m_Released = true;
    if (m_Scene != nullptr)
    {
        m_Scene->onShapeRemoved(shape);
        m_Scene->deferFree(&shape);
    }
    else
        delete &shape;
}

void Actor::setGlobalPose(const Pose& pose, bool wake)
{
    m_Pose = pose;
    if (m_Scene != nullptr)
        m_Scene->onActorPoseChanged(*this, wake);
}

void Actor::release()
{
    if (m_Scene != nullptr)
    {
        if (m_Scene->reportsErrorDuringStep("Actor::release"))
            return;
        Scene* scene = m_Scene;
        for (Shape* shape : m_Shapes)
            shape->m_Released = true;
        scene->removeActor(*this);
        for (Shape* shape : m_Shapes)
            scene->deferFree(shape);
        m_Shapes.clear();
        scene->deferFree(this);
        return;
    }
    for (Shape* shape : m_Shapes)
        delete shape;
    delete this;
}

void Actor::setActorFlag(ActorFlag flag, bool value)
{
    const uint32_t flags = value ? (m_ActorFlags | flag) : (m_ActorFlags & ~uint32_t(flag));
    if (flags == m_ActorFlags)
        return;
    m_ActorFlags = flags;
    if (m_Scene != nullptr && isDynamic())
        m_Scene->onActorChanged(*this);
}

void Actor::setRigidBodyFlag(RigidBodyFlag flag, bool value)
{
    if (!isDynamic())
        return;
    const uint32_t flags = value ? (m_RigidBodyFlags | flag) : (m_RigidBodyFlags & ~uint32_t(flag));
    if (flags == m_RigidBodyFlags)
        return;
    if (m_Scene != nullptr && m_Scene->reportsErrorDuringStep("Actor::setRigidBodyFlag"))
        return;
    if (flag == kRigidBodyKinematic)
        m_HasKinematicTarget = false;
    m_RigidBodyFlags = flags;
    if (m_Scene != nullptr)
        m_Scene->onActorChanged(*this);
}

void Actor::setMass(float mass)
{
    if (!(mass > 0) || !IsFinite(mass))
    {
        ReportError(kErrorInvalidParameter, "Actor::setMass: the mass must be positive", __FILE__, __LINE__);
        return;
    }
    m_Mass = mass;
    if (m_Scene != nullptr && isDynamic())
        m_Scene->onActorMassChanged(*this);
}

void Actor::setCMassLocalPose(const Pose& pose)
{
    if (!IsFinite(pose.p) || !IsFinite(pose.q.x) || !IsFinite(pose.q.y) || !IsFinite(pose.q.z) || !IsFinite(pose.q.w))
    {
        ReportError(kErrorInvalidParameter, "Actor::setCMassLocalPose: the pose must be finite", __FILE__, __LINE__);
        return;
    }
    m_CMassLocalPose = pose;
    if (m_Scene != nullptr && isDynamic())
        m_Scene->onActorMassChanged(*this);
}

void Actor::setMassSpaceInertiaTensor(const Vec3& inertia)
{
    if (!IsFinite(inertia) || inertia.x < 0 || inertia.y < 0 || inertia.z < 0)
    {
        ReportError(kErrorInvalidParameter, "Actor::setMassSpaceInertiaTensor: the tensor must not be negative", __FILE__, __LINE__);
        return;
    }
    m_Inertia = inertia;
    if (m_Scene != nullptr && isDynamic())
        m_Scene->onActorMassChanged(*this);
}

bool Actor::setMassAndUpdateInertia(float mass, const Vec3* massLocalPosition, bool includeNonSimulationShapes)
{
    if (!(mass > 0) || !IsFinite(mass))
    {
        ReportError(kErrorInvalidParameter, "Actor::setMassAndUpdateInertia: the mass must be positive", __FILE__, __LINE__);
        return false;
    }
    // The shapes' moments at unit density, in the actor's frame.
    struct Part
    {
        float volume;
        Vec3 centre;
        Inertia3 inertia;
    };
    std::vector<Part> parts;
    double volume = 0;
    for (const Shape* shape : m_Shapes)
    {
        const uint32_t flags = shape->getFlags();
        if ((flags & kShapeTrigger) != 0 || (!includeNonSimulationShapes && (flags & kShapeSimulation) == 0))
            continue;
        const MassProperties properties = GeometryMassProperties(shape->getGeometry());
        if (!(properties.volume > 0))
            continue;
        const Pose& local = shape->getLocalPose();
        parts.push_back(Part{properties.volume, Add(local.p, Rotate(local.q, properties.centre)), RotateInertia(properties.inertia, local.q)});
        volume += properties.volume;
    }
    m_Mass = mass;
    if (parts.empty())
    {
        m_CMassLocalPose = Pose{Quat(), massLocalPosition != nullptr ? *massLocalPosition : Vec3()};
        m_Inertia = Vec3{1, 1, 1};
        if (m_Scene != nullptr && isDynamic())
            m_Scene->onActorMassChanged(*this);
        return false;
    }
    const double density = mass / volume;
    Vec3 centre;
    for (const Part& part : parts)
        centre = Add(centre, Scale(part.centre, float(part.volume / volume)));
    if (massLocalPosition != nullptr)
        centre = *massLocalPosition;
    // Each part's tensor about the common centre (parallel axes), scaled to the density.
    Inertia3 total;
    for (const Part& part : parts)
    {
        const Vec3 d = Sub(part.centre, centre);
        const double m = part.volume * density;
        const double d2 = Dot(d, d);
        const float dv[3] = {d.x, d.y, d.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                total.m[i][j] += float(part.inertia.m[i][j] * density + m * ((i == j ? d2 : 0) - double(dv[i]) * dv[j]));
    }
    Vec3 moments;
    Quat rotation;
    DiagonalizeInertia(total, moments, rotation);
    m_Inertia = Vec3{std::max(moments.x, 0.0f), std::max(moments.y, 0.0f), std::max(moments.z, 0.0f)};
    m_CMassLocalPose = Pose{rotation, centre};
    if (m_Scene != nullptr && isDynamic())
        m_Scene->onActorMassChanged(*this);
    return true;
}

Vec3 Actor::getLinearVelocity() const { return m_Scene != nullptr ? m_Scene->backendLinearVelocity(*this) : m_LinearVelocity; }
void Actor::setLinearVelocity(const Vec3& velocity, bool wake)
{
    m_LinearVelocity = velocity;
    if (m_Scene != nullptr)
        m_Scene->backendSetLinearVelocity(*this, velocity, wake && (velocity.x != 0 || velocity.y != 0 || velocity.z != 0));
}
Vec3 Actor::getAngularVelocity() const { return m_Scene != nullptr ? m_Scene->backendAngularVelocity(*this) : m_AngularVelocity; }
void Actor::setAngularVelocity(const Vec3& velocity, bool wake)
{
    m_AngularVelocity = velocity;
    if (m_Scene != nullptr)
        m_Scene->backendSetAngularVelocity(*this, velocity, wake && (velocity.x != 0 || velocity.y != 0 || velocity.z != 0));
}

void Actor::addForce(const Vec3& vector, ForceMode mode, bool wake)
{
    if (!isDynamic() || isKinematic() || !IsFinite(vector))
        return;
    switch (mode)
    {
    case kForceModeImpulse:
        setLinearVelocity(Add(getLinearVelocity(), Scale(vector, 1.0f / m_Mass)), wake);
        break;
    case kForceModeVelocityChange:
        setLinearVelocity(Add(getLinearVelocity(), vector), wake);
        break;
    case kForceModeAcceleration:
        m_Force = Add(m_Force, Scale(vector, m_Mass));
        break;
    default:
        m_Force = Add(m_Force, vector);
        break;
    }
    if (wake && (mode == kForceModeForce || mode == kForceModeAcceleration))
        wakeUp();
}

void Actor::setKinematicTarget(const Pose& target)
{
    if (!isKinematic() || m_Scene == nullptr)
    {
        ReportError(kErrorInvalidOperation, "Actor::setKinematicTarget: the actor is not a kinematic actor in a scene", __FILE__, __LINE__);
        return;
    }
    m_KinematicTarget = target;
    m_HasKinematicTarget = true;
}

bool Actor::getKinematicTarget(Pose& target) const
{
    if (!m_HasKinematicTarget)
        return false;
    target = m_KinematicTarget;
    return true;
}

void Actor::setSleepThreshold(float threshold)
{
    if (!(threshold >= 0) || !IsFinite(threshold))
        return;
    m_SleepThreshold = threshold;
    if (m_Scene != nullptr && isDynamic())
        m_Scene->onActorMassChanged(*this);
}

void Actor::getSolverIterationCounts(uint32_t& position, uint32_t& velocity) const
{
    position = m_PositionIterations;
    velocity = m_VelocityIterations;
}

void Actor::setSolverIterationCounts(uint32_t position, uint32_t velocity)
{
    m_PositionIterations = std::clamp<uint32_t>(position, 1, 255);
    m_VelocityIterations = std::clamp<uint32_t>(velocity, 1, 255);
}

bool Actor::isSleeping() const { return m_Scene != nullptr && isDynamic() && m_Scene->backendIsSleeping(*this); }
void Actor::wakeUp()
{
    if (m_Scene != nullptr && isDynamic())
        m_Scene->backendWakeUp(*this);
}
void Actor::resetFiltering()
{
    if (m_Scene != nullptr)
        m_Scene->onResetFiltering(*this);
}

uint32_t ContactPair::extractContacts(ContactPoint* buffer, uint32_t capacity) const
{
    const uint32_t n = std::min(capacity, pointCount);
    std::copy(points, points + n, buffer);
    return n;
}

// ---- scene ----

Scene::Scene(const SceneDesc& desc) : m_Desc(desc), m_TaskManager(desc.cpuDispatcher) {}

Scene::~Scene()
{
    for (Actor* actor : m_Actors)
    {
        actor->m_Scene = nullptr;
        actor->m_Backend = nullptr;
    }
    freeDeferred();
}

bool Scene::reportsErrorDuringStep(const char* operation) const
{
    if (!m_Simulating)
        return false;
    ReportError(kErrorInvalidOperation, (std::string(operation) + ": not allowed while the scene simulates").c_str(), __FILE__, __LINE__);
    return true;
}

void Scene::addActor(Actor& actor)
{
    if (actor.m_Scene != nullptr)
    {
        ReportError(kErrorInvalidOperation, "Scene::addActor: the actor is already in a scene", __FILE__, __LINE__);
        return;
    }
    if (reportsErrorDuringStep("Scene::addActor"))
        return;
    actor.m_Scene = this;
    m_Actors.push_back(&actor);
    (actor.isDynamic() ? m_DynamicCount : m_StaticCount)++;
    onActorAdded(actor);
    if (actor.isDynamic())
    {
        backendSetLinearVelocity(actor, actor.m_LinearVelocity, true);
        backendSetAngularVelocity(actor, actor.m_AngularVelocity, true);
    }
}

void Scene::removeActor(Actor& actor)
{
    if (actor.m_Scene != this)
    {
        ReportError(kErrorInvalidOperation, "Scene::removeActor: the actor is not in this scene", __FILE__, __LINE__);
        return;
    }
    if (reportsErrorDuringStep("Scene::removeActor"))
        return;
    if (actor.isDynamic())
    {
        actor.m_LinearVelocity = backendLinearVelocity(actor);
        actor.m_AngularVelocity = backendAngularVelocity(actor);
    }
    actor.m_HasKinematicTarget = false;
    actor.m_Force = Vec3();
    onActorRemoved(actor);
    m_Actors.erase(std::find(m_Actors.begin(), m_Actors.end(), &actor));
    (actor.isDynamic() ? m_DynamicCount : m_StaticCount)--;
    actor.m_Scene = nullptr;
}

void Scene::setGravity(const Vec3& gravity)
{
    m_Desc.gravity = gravity;
    for (Actor* actor : m_Actors)
        if (actor->isDynamic())
            onActorChanged(*actor);
}

void Scene::StepTask::run() { m_Scene.step(m_Scene.m_StepLength); }

void Scene::StepTask::release()
{
    // Published before the continuation can run, so its waiter sees the whole step.
    m_Scene.m_StepDone.store(true, std::memory_order_release);
    LightCpuTask::release();
}

void Scene::simulate(float elapsed, LightCpuTask* completion)
{
    if (m_Simulating)
    {
        ReportError(kErrorInvalidOperation, "Scene::simulate: the previous step has not been fetched", __FILE__, __LINE__);
        return;
    }
    if (!(elapsed > 0) || !IsFinite(elapsed))
    {
        if (!m_ReportedBadStep)
            ReportError(kErrorInvalidParameter, "Scene::simulate: the step must be positive", __FILE__, __LINE__);
        m_ReportedBadStep = true;
        return;
    }
    m_StepLength = elapsed;
    m_Simulating = true;
    m_StepDone.store(false, std::memory_order_release);
    m_StepTask.setContinuation(m_TaskManager, completion);
    m_StepTask.removeReference();
}

bool Scene::fetchResults(bool block)
{
    if (!m_Simulating)
        return true;
    while (!m_StepDone.load(std::memory_order_acquire))
    {
        if (!block)
            return false;
        std::this_thread::yield();
    }
    m_Simulating = false;
    // Back ends drop the reports when no callback is set.
    deliverReports();
    freeDeferred();
    return true;
}

void Scene::freeDeferred()
{
    for (Shape* shape : m_FreeShapes)
        delete shape;
    m_FreeShapes.clear();
    for (Actor* actor : m_FreeActors)
        delete actor;
    m_FreeActors.clear();
}

// ---- foundation and physics ----

Foundation* CreateFoundation(uint32_t version, AllocatorCallback& allocator, ErrorCallback& errorCallback)
{
    if (version != kKitVersion || s_Foundation != nullptr)
        return nullptr;
    s_Foundation = new Foundation(allocator, errorCallback);
    InstallKitAllocator(&allocator);
    return s_Foundation;
}

Foundation* GetFoundation() { return s_Foundation; }

namespace
{
bool s_ExtensionsOpen = false; // main thread
}

bool InitExtensions(Physics& physics)
{
    if (s_Foundation == nullptr || &physics.getFoundation() != s_Foundation)
    {
        ReportError(kErrorInvalidOperation, "InitExtensions: the physics object is not of the kit's foundation", __FILE__, __LINE__);
        return false;
    }
    if (s_ExtensionsOpen)
    {
        ReportError(kErrorInvalidOperation, "InitExtensions: the extensions are open already", __FILE__, __LINE__);
        return false;
    }
    s_ExtensionsOpen = true;
    return true;
}

void CloseExtensions() { s_ExtensionsOpen = false; }
bool ExtensionsOpen() { return s_ExtensionsOpen; }

void Foundation::release()
{
    InstallKitAllocator(nullptr);
    if (s_Foundation == this)
        s_Foundation = nullptr;
    delete this;
}

Physics* CreatePhysics(uint32_t version, Foundation& foundation, const TolerancesScale& scale)
{
    if (version != kKitVersion)
        return nullptr;
    if (!(scale.length > 0) || !(scale.mass > 0) || !(scale.speed > 0))
    {
        ReportError(kErrorInvalidParameter, "CreatePhysics: the tolerance scale must be positive", __FILE__, __LINE__);
        return nullptr;
    }
    return new Physics(foundation, scale);
}

Physics::~Physics()
{
    for (Material* material : m_Materials)
        delete material;
}

void Physics::release() { delete this; }

Scene* Physics::createScene(const SceneDesc& desc, SceneBackend backend)
{
    if (desc.filterShader == nullptr)
    {
        ReportError(kErrorInvalidParameter, "Physics::createScene: the scene needs a filter shader", __FILE__, __LINE__);
        return nullptr;
    }
    if (backend == kSceneScripted)
        return new ScriptedScene(desc);
    return CreateRigidBodyWorldScene(desc);
}

Actor* Physics::createRigidStatic(const Pose& pose)
{
    Actor* actor = new Actor(Actor::kStatic);
    actor->m_Pose = pose;
    return actor;
}

Actor* Physics::createRigidDynamic(const Pose& pose)
{
    Actor* actor = new Actor(Actor::kDynamic);
    actor->m_Pose = pose;
    return actor;
}

Material* Physics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    Material* material = new Material();
    material->staticFriction = staticFriction;
    material->dynamicFriction = dynamicFriction;
    material->restitution = restitution;
    m_Materials.push_back(material);
    return material;
}

uint32_t Physics::getMaterials(Material** buffer, uint32_t count, uint32_t start) const
{
    uint32_t n = 0;
    for (uint32_t i = start; i < m_Materials.size() && n < count; ++i)
        buffer[n++] = m_Materials[i];
    return n;
}
} // namespace PhysicsKit
