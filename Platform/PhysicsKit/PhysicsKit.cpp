#include "Platform/PhysicsKit/PhysicsKit.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include "Platform/PhysicsKit/KitMath.h"
#include "Platform/PhysicsKit/ScriptedScene.h"

namespace PhysicsKit
{
Scene* CreateRigidBodyWorldScene(const SceneDesc& desc); // BulletScene.cpp
void InstallKitAllocator(AllocatorCallback* allocator); // BulletScene.cpp

namespace
{
Foundation* s_Foundation = nullptr; // one per process, main thread

bool Finite(float v) { return std::isfinite(v); }

bool ValidGeometry(const Geometry& g)
{
    switch (g.type)
    {
    case kGeometryBox:
        return Finite(g.halfExtents.x) && Finite(g.halfExtents.y) && Finite(g.halfExtents.z) && g.halfExtents.x > 0 &&
               g.halfExtents.y > 0 && g.halfExtents.z > 0;
    case kGeometrySphere:
        return Finite(g.radius) && g.radius > 0;
    case kGeometryCapsule:
        return Finite(g.radius) && Finite(g.halfHeight) && g.radius > 0 && g.halfHeight > 0;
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

void Shape::setGeometry(const Geometry& geometry)
{
    if (!ValidGeometry(geometry))
    {
        ReportError(kErrorInvalidParameter, "Shape::setGeometry: invalid geometry", __FILE__, __LINE__);
        return;
    }
    m_Geometry = geometry;
    if (m_Actor != nullptr && m_Actor->m_Scene != nullptr)
        m_Actor->m_Scene->onShapeChanged(*this);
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
    if (!(offset > 0) || !Finite(offset))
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
    const float grow = m_ContactOffset * inflation;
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
    (void)wake;
    m_Pose = pose;
    if (m_Scene != nullptr)
        m_Scene->onActorPoseChanged(*this);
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

void Actor::setKinematic(bool kinematic)
{
    if (!isDynamic() || m_Kinematic == kinematic)
        return;
    m_Kinematic = kinematic;
    if (m_Scene != nullptr)
        m_Scene->onActorChanged(*this);
}

void Actor::setMassAndUpdateInertia(float mass)
{
    if (!(mass > 0) || !Finite(mass))
    {
        ReportError(kErrorInvalidParameter, "Actor::setMassAndUpdateInertia: the mass must be positive", __FILE__, __LINE__);
        return;
    }
    m_Mass = mass;
    if (m_Scene != nullptr)
        m_Scene->onActorChanged(*this);
}

Vec3 Actor::getLinearVelocity() const { return m_Scene != nullptr ? m_Scene->backendLinearVelocity(*this) : m_LinearVelocity; }
void Actor::setLinearVelocity(const Vec3& velocity)
{
    m_LinearVelocity = velocity;
    if (m_Scene != nullptr)
        m_Scene->backendSetLinearVelocity(*this, velocity);
}
Vec3 Actor::getAngularVelocity() const { return m_Scene != nullptr ? m_Scene->backendAngularVelocity(*this) : m_AngularVelocity; }
void Actor::setAngularVelocity(const Vec3& velocity)
{
    m_AngularVelocity = velocity;
    if (m_Scene != nullptr)
        m_Scene->backendSetAngularVelocity(*this, velocity);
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
        backendSetLinearVelocity(actor, actor.m_LinearVelocity);
        backendSetAngularVelocity(actor, actor.m_AngularVelocity);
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
    if (!(elapsed > 0) || !Finite(elapsed))
    {
        ReportError(kErrorInvalidParameter, "Scene::simulate: the step must be positive", __FILE__, __LINE__);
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
