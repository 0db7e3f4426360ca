// The kit scene over the rigid-body library: a discrete dynamics world with a dynamic AABB tree
// broadphase. A static actor is one collision object per shape; a dynamic actor is one rigid body
// with a compound of its simulation shapes, while its trigger and query-only shapes are standalone
// objects that follow it. A body's frame is its actor's centre-of-mass pose, in which the kit's
// mass-space inertia is diagonal: the compound's children sit at their local poses seen from that
// frame. Reports come from diffing the contact manifolds per shape pair after each step.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <LinearMath/btConvexHullComputer.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include "Platform/PhysicsKit/KitMath.h"
#include "Platform/PhysicsKit/Meshes.h"
#include "Platform/PhysicsKit/PhysicsKit.h"

namespace PhysicsKit
{
namespace
{
AllocatorCallback* s_Allocator = nullptr;

// The library asks for 16-byte alignment, which the kit allocator gives.
void* KitAlignedAllocate(size_t size, int alignment)
{
    (void)alignment;
    return s_Allocator->allocate(size, "rigid-body library", __FILE__, __LINE__);
}

void KitAlignedFree(void* pointer)
{
    if (pointer != nullptr)
        s_Allocator->deallocate(pointer);
}

// Materials combine by their average.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) { return (a->getFriction() + b->getFriction()) * 0.5f; }
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 FromBt(const btVector3& v) { return Vec3{float(v.x()), float(v.y()), float(v.z())}; }
btTransform ToBt(const Pose& pose) { return btTransform(btQuaternion(pose.q.x, pose.q.y, pose.q.z, pose.q.w), ToBt(pose.p)); }

Pose FromBt(const btTransform& t)
{
    const btQuaternion r = t.getRotation();
    return Pose{Quat{float(r.x()), float(r.y()), float(r.z()), float(r.w())}, FromBt(t.getOrigin())};
}

// A hull of the scaled mesh vertices, shrunk by the margin the library then adds back round it,
// so that the shape keeps the mesh's size. A flat hull cannot shrink and keeps no margin.
std::unique_ptr<btCollisionShape> MakeConvexShape(const Geometry& g)
{
    const ConvexMesh& mesh = *g.convexMesh;
    btAlignedObjectArray<btVector3> points;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (uint32_t i = 0; i < mesh.getNbVertices(); ++i)
    {
        points.push_back(ToBt(ApplyMeshScale(g.meshScale, mesh.getVertices()[i])));
        lo.setMin(points[points.size() - 1]);
        hi.setMax(points[points.size() - 1]);
    }
    const btVector3 extents = (hi - lo) * 0.5f;
    const float margin = std::min(0.04f, float(extents[extents.minAxis()]));
    btConvexHullComputer hull;
    const btScalar shrunk = margin > 0 ? hull.compute(&points[0].x(), int(sizeof(btVector3)), points.size(), margin, 0.25f) : btScalar(-1);
    std::unique_ptr<btConvexHullShape> shape;
    if (shrunk > 0 && hull.vertices.size() >= 4)
    {
        shape.reset(new btConvexHullShape(&hull.vertices[0].x(), hull.vertices.size(), int(sizeof(btVector3))));
        shape->setMargin(shrunk);
    }
    else
    {
        shape.reset(new btConvexHullShape(&points[0].x(), points.size(), int(sizeof(btVector3))));
        shape->setMargin(0);
    }
    return shape;
}

std::unique_ptr<btCollisionShape> MakeShape(const Geometry& g, btBvhTriangleMeshShape* triangles)
{
    switch (g.type)
    {
    case kGeometryBox:
    {
        std::unique_ptr<btBoxShape> box(new btBoxShape(ToBt(g.halfExtents)));
        const float smallest = std::min(g.halfExtents.x, std::min(g.halfExtents.y, g.halfExtents.z));
        box->setMargin(std::min(0.04f, smallest));
        return box;
    }
    case kGeometryCapsule:
        return std::unique_ptr<btCollisionShape>(new btCapsuleShapeX(g.radius, 2.0f * g.halfHeight));
    case kGeometryConvexMesh:
        return MakeConvexShape(g);
    case kGeometryTriangleMesh:
        // The scene's shared structure of the mesh, scaled for this shape (the scale's rotation is
        // not taken: the engine gives triangle meshes axis-aligned scales only).
        return std::unique_ptr<btCollisionShape>(new btScaledBvhTriangleMeshShape(triangles, ToBt(g.meshScale.scale)));
    default:
        return std::unique_ptr<btCollisionShape>(new btSphereShape(g.radius));
    }
}

bool IsStandalone(const Shape& shape, const Actor& actor)
{
    return !actor.isDynamic() || (shape.getFlags() & kShapeSimulation) == 0 || shape.getGeometry().type == kGeometryTriangleMesh;
}

// What a collision object stands for: one shape, or (shape null) a dynamic actor's compound.
struct ObjectInfo
{
    Actor* actor;
    Shape* shape;
};

struct StandaloneObject
{
    std::unique_ptr<btCollisionShape> geometry;
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    const TriangleMesh* triangles = nullptr; // the mesh whose structure the geometry uses
};

struct BodyObject
{
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::vector<Shape*> childShapes;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    btTransform centreOfMass; // the actor's centre-of-mass pose the children were placed for
};

// The library's triangle structure of one mesh, shared by the scene's shapes of that mesh.
struct TriangleMeshObject
{
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    uint32_t users = 0;
};

bool SamePose(const btTransform& a, const btTransform& b)
{
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

float SleepVelocity(float threshold) { return std::sqrt(2.0f * std::max(threshold, 0.0f)); }

struct ActorObjects
{
    std::unique_ptr<BodyObject> body;
    std::vector<std::unique_ptr<StandaloneObject>> standalone;
};

uint32_t AttributesOf(const Shape& shape)
{
    const Actor* actor = shape.getActor();
    uint32_t attributes = actor->isDynamic() ? (actor->isKinematic() ? kFilterObjectKinematic | kFilterObjectDynamic : kFilterObjectDynamic)
                                             : kFilterObjectStatic;
    if ((shape.getFlags() & kShapeTrigger) != 0)
        attributes |= kFilterObjectTrigger;
    return attributes;
}

bool MovesFreely(const Actor& actor) { return actor.isDynamic() && !actor.isKinematic(); }

typedef std::pair<Shape*, Shape*> PairKey;
// Pairs in the shapes' creation order (addresses differ from run to run).
struct PairKeyLess
{
    bool operator()(const PairKey& a, const PairKey& b) const
    {
        if (a.first->getSerial() != b.first->getSerial())
            return a.first->getSerial() < b.first->getSerial();
        return a.second->getSerial() < b.second->getSerial();
    }
};
} // namespace

class BulletScene;

// Pair formation: static shapes never pair with each other; contact pairs need a freely moving
// actor; trigger pairs form for every other pair; then the filter shader decides.
static bool ShapePairForms(FilterShader shader, Shape& a, Shape& b, uint32_t& pairFlags)
{
    if (a.getActor() == b.getActor())
        return false;
    const uint32_t relevant = kShapeSimulation | kShapeTrigger;
    if ((a.getFlags() & relevant) == 0 || (b.getFlags() & relevant) == 0)
        return false;
    const bool trigger = ((a.getFlags() | b.getFlags()) & kShapeTrigger) != 0;
    if (!a.getActor()->isDynamic() && !b.getActor()->isDynamic())
        return false;
    if (!trigger && !MovesFreely(*a.getActor()) && !MovesFreely(*b.getActor()))
        return false;
    pairFlags = 0;
    const uint32_t result = shader(AttributesOf(a), a.getSimulationFilterData(), AttributesOf(b), b.getSimulationFilterData(), pairFlags);
    return (result & (kFilterKill | kFilterSuppress)) == 0;
}

class BulletScene : public Scene
{
public:
    explicit BulletScene(const SceneDesc& desc);
    ~BulletScene() override;

    bool raycast(const Vec3& origin, const Vec3& unitDirection, float distance, const QueryFilter& filter,
                 QueryFilterCallback* callback, QueryHit& hit) override;
    void raycastMultiple(const Vec3& origin, const Vec3& unitDirection, float distance, const QueryFilter& filter,
                         QueryFilterCallback* callback, HitBatchCallback& batches) override;
    bool sweepCapsule(float radius, float halfHeight, const Pose& pose, const Vec3& unitDirection, float distance,
                      const QueryFilter& filter, QueryFilterCallback* callback, QueryHit& hit) override;
    void capsulePenetrations(float radius, float halfHeight, const Pose& pose, const QueryFilter& filter,
                             QueryFilterCallback* callback, std::vector<Penetration>& found) override;
    void overlapBounds(const Vec3& minimum, const Vec3& maximum, const QueryFilter& filter, QueryFilterCallback* callback,
                       std::vector<Shape*>& found) override;
    bool raycastShape(const Shape& shape, const Vec3& origin, const Vec3& unitDirection, float distance, QueryHit& hit) override;

    btDiscreteDynamicsWorld& world() { return *m_World; }

protected:
    void onActorAdded(Actor& actor) override { build(actor); }
    void onActorRemoved(Actor& actor) override
    {
        for (Shape* shape : actorShapes(actor))
            dropPairs(*shape);
        destroy(actor);
    }
    void onShapeAdded(Shape& shape) override { rebuild(*shape.getActor()); }
    void onShapeRemoved(Shape& shape) override
    {
        dropPairs(shape);
        rebuild(*shape.getActor());
    }
    void onShapeChanged(Shape& shape) override { rebuild(*shape.getActor()); }
    void onActorPoseChanged(Actor& actor, bool wake) override;
    void onActorChanged(Actor& actor) override { rebuild(actor); }
    void onActorMassChanged(Actor& actor) override;
    void onResetFiltering(Actor& actor) override;
    Vec3 backendLinearVelocity(const Actor& actor) const override
    {
        const BodyObject* body = bodyOf(actor);
        return body != nullptr ? FromBt(body->body->getLinearVelocity()) : Vec3();
    }
    void backendSetLinearVelocity(Actor& actor, const Vec3& velocity, bool wake) override
    {
        if (BodyObject* body = bodyOf(actor))
        {
            body->body->setLinearVelocity(ToBt(velocity));
            if (wake)
                body->body->activate(true);
        }
    }
    Vec3 backendAngularVelocity(const Actor& actor) const override
    {
        const BodyObject* body = bodyOf(actor);
        return body != nullptr ? FromBt(body->body->getAngularVelocity()) : Vec3();
    }
    void backendSetAngularVelocity(Actor& actor, const Vec3& velocity, bool wake) override
    {
        if (BodyObject* body = bodyOf(actor))
        {
            body->body->setAngularVelocity(ToBt(velocity));
            if (wake)
                body->body->activate(true);
        }
    }
    bool backendIsSleeping(const Actor& actor) const override
    {
        const BodyObject* body = bodyOf(actor);
        return body != nullptr && body->body->getActivationState() == ISLAND_SLEEPING;
    }
    void backendWakeUp(Actor& actor) override
    {
        if (BodyObject* body = bodyOf(actor))
            body->body->activate(true);
    }
    void step(float elapsed) override;
    void deliverReports() override;

private:
    friend struct KitOverlapFilter;
    friend class KitDispatcher;

    struct OverlapFilter : btOverlapFilterCallback
    {
        BulletScene* scene = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };
    // Pairs the overlap filter accepted are collided whatever the objects' activation or kinds.
    class Dispatcher : public btCollisionDispatcher
    {
    public:
        explicit Dispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override { return a != b; }
    };
    struct PairState
    {
        uint32_t flags;
        bool trigger;
    };
    struct ContactReport
    {
        ContactPairHeader header;
        ContactPair pair;
        std::vector<ContactPoint> points;
    };

    static ObjectInfo* InfoOf(const btCollisionObject* object) { return static_cast<ObjectInfo*>(object->getUserPointer()); }
    static ActorObjects* ObjectsOf(const Actor& actor) { return static_cast<ActorObjects*>(BackendOf(actor)); }
    static BodyObject* bodyOf(const Actor& actor)
    {
        ActorObjects* objects = ObjectsOf(actor);
        return objects != nullptr ? objects->body.get() : nullptr;
    }
    static std::vector<Shape*> actorShapes(const Actor& actor)
    {
        std::vector<Shape*> shapes;
        for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
            shapes.push_back(actor.getShape(i));
        return shapes;
    }
public:
    // The shape a manifold point or query result names on object: its own, or the compound's child.
    static Shape* ShapeAt(const btCollisionObject* object, int childIndex)
    {
        ObjectInfo* info = InfoOf(object);
        if (info->shape != nullptr)
            return info->shape;
        BodyObject* body = bodyOf(*info->actor);
        if (body == nullptr || childIndex < 0 || size_t(childIndex) >= body->childShapes.size())
            return body != nullptr && body->childShapes.size() == 1 ? body->childShapes[0] : nullptr;
        return body->childShapes[size_t(childIndex)];
    }

private:

    void build(Actor& actor);
    void destroy(Actor& actor);
    // The actor's objects made again from its records, keeping its velocities and its sleep.
    void rebuild(Actor& actor)
    {
        if (actor.getScene() != this)
            return;
        const Vec3 linear = backendLinearVelocity(actor), angular = backendAngularVelocity(actor);
        const bool sleeping = backendIsSleeping(actor);
        // The actor's triangle structures are held over the rebuild rather than built again.
        std::vector<const TriangleMesh*> held;
        for (Shape* shape : actorShapes(actor))
            if (const TriangleMesh* mesh = shape->getGeometry().triangleMesh)
            {
                acquireTriangles(*mesh);
                held.push_back(mesh);
            }
        destroy(actor);
        build(actor);
        for (const TriangleMesh* mesh : held)
            releaseTriangles(*mesh);
        if (BodyObject* body = bodyOf(actor))
        {
            body->body->setLinearVelocity(ToBt(linear));
            body->body->setAngularVelocity(ToBt(angular));
            if (sleeping && !actor.isKinematic())
                body->body->setActivationState(ISLAND_SLEEPING);
        }
    }
    btBvhTriangleMeshShape* acquireTriangles(const TriangleMesh& mesh);
    void releaseTriangles(const TriangleMesh& mesh);
    void applyMass(Actor& actor, BodyObject& body);
    void placeStandalone(Actor& actor);
    void dropPairs(Shape& shape);
    void diffManifolds();
    void reportPair(const PairKey& key, const PairState& state, uint32_t events, bool removed0, bool removed1,
                    const std::vector<ContactPoint>& points);
    float castLength(const Vec3& origin, float distance) const;

    btDefaultCollisionConfiguration m_Configuration;
    Dispatcher m_Dispatcher{&m_Configuration};
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    OverlapFilter m_Filter;
    std::map<PairKey, PairState, PairKeyLess> m_Touching;
    std::map<const TriangleMesh*, std::unique_ptr<TriangleMeshObject>> m_TriangleMeshes;
    std::vector<TriggerPair> m_TriggerReports;
    std::vector<ContactReport> m_ContactReports;
};

bool BulletScene::OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const btCollisionObject* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const btCollisionObject* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    ObjectInfo* infoA = InfoOf(a);
    ObjectInfo* infoB = InfoOf(b);
    if (infoA == nullptr || infoB == nullptr || infoA->actor == infoB->actor)
        return false;
    std::vector<Shape*> shapesA = infoA->shape != nullptr ? std::vector<Shape*>{infoA->shape} : bodyOf(*infoA->actor)->childShapes;
    std::vector<Shape*> shapesB = infoB->shape != nullptr ? std::vector<Shape*>{infoB->shape} : bodyOf(*infoB->actor)->childShapes;
    for (Shape* sa : shapesA)
        for (Shape* sb : shapesB)
        {
            uint32_t flags = 0;
            if (ShapePairForms(scene->m_Desc.filterShader, *sa, *sb, flags))
                return true;
        }
    return false;
}

BulletScene::BulletScene(const SceneDesc& desc) : Scene(desc)
{
    m_World.reset(new btDiscreteDynamicsWorld(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration));
    m_World->setGravity(ToBt(desc.gravity));
    m_Filter.scene = this;
    m_Broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&m_Filter);
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    // The wake counter's reset value: a body at rest this long falls asleep.
    gDeactivationTime = 0.4f;
}

BulletScene::~BulletScene()
{
    for (Actor* actor : std::vector<Actor*>(m_Actors))
        destroy(*actor);
    m_TriangleMeshes.clear();
}

btBvhTriangleMeshShape* BulletScene::acquireTriangles(const TriangleMesh& mesh)
{
    std::unique_ptr<TriangleMeshObject>& object = m_TriangleMeshes[&mesh];
    if (!object)
    {
        object.reset(new TriangleMeshObject());
        btIndexedMesh part;
        part.m_numTriangles = int(mesh.getNbTriangles());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.getTriangles());
        part.m_triangleIndexStride = 3 * int(sizeof(uint16_t));
        part.m_numVertices = int(mesh.getNbVertices());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.getVertices());
        part.m_vertexStride = int(sizeof(Vec3));
        part.m_indexType = PHY_SHORT;
        part.m_vertexType = PHY_FLOAT;
        object->array.addIndexedMesh(part, PHY_SHORT);
        object->shape.reset(new btBvhTriangleMeshShape(&object->array, true));
    }
    ++object->users;
    return object->shape.get();
}

// A structure goes with its last user: its mesh may be freed right after.
void BulletScene::releaseTriangles(const TriangleMesh& mesh)
{
    std::map<const TriangleMesh*, std::unique_ptr<TriangleMeshObject>>::iterator it = m_TriangleMeshes.find(&mesh);
    if (it != m_TriangleMeshes.end() && --it->second->users == 0)
        m_TriangleMeshes.erase(it);
}

void BulletScene::build(Actor& actor)
{
    ActorObjects* objects = new ActorObjects();
    BackendOf(actor) = objects;
    const btTransform actorPose = ToBt(actor.getGlobalPose());
    if (actor.isDynamic())
    {
        BodyObject* body = new BodyObject();
        objects->body.reset(body);
        body->info = ObjectInfo{&actor, nullptr};
        body->centreOfMass = ToBt(actor.getCMassLocalPose());
        const btTransform fromBody = body->centreOfMass.inverse();
        body->compound.reset(new btCompoundShape(true, int(actor.getNbShapes())));
        for (Shape* shape : actorShapes(actor))
        {
            if (IsStandalone(*shape, actor))
                continue;
            body->children.push_back(MakeShape(shape->getGeometry(), nullptr));
            body->compound->addChildShape(fromBody * ToBt(shape->getLocalPose()), body->children.back().get());
            body->childShapes.push_back(shape);
        }
        btCollisionShape* collisionShape = body->compound.get();
        if (body->childShapes.empty())
        {
            body->empty.reset(new btEmptyShape());
            collisionShape = body->empty.get();
        }
        const bool kinematic = actor.isKinematic();
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, collisionShape, btVector3(0, 0, 0));
        info.m_startWorldTransform = actorPose * body->centreOfMass;
        info.m_linearDamping = 0;  // the kit damps before each step
        info.m_angularDamping = 0;
        const Shape* first = body->childShapes.empty() ? nullptr : body->childShapes[0];
        if (first != nullptr && first->getMaterial() != nullptr)
        {
            info.m_friction = first->getMaterial()->frictionDisabled ? 0.0f : first->getMaterial()->dynamicFriction;
            info.m_restitution = first->getMaterial()->restitution;
        }
        body->body.reset(new btRigidBody(info));
        body->body->setUserPointer(&body->info);
        if (kinematic)
        {
            body->body->setCollisionFlags(body->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->body->setActivationState(DISABLE_DEACTIVATION);
        }
        if ((actor.getActorFlags() & kActorDisableGravity) != 0)
            body->body->setFlags(body->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if ((actor.getRigidBodyFlags() & kRigidBodyEnableCCD) != 0 && !body->childShapes.empty())
        {
            // Motion beyond the compound's smallest half extent in one step is swept.
            btVector3 lo, hi;
            body->compound->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 extents = (hi - lo) * 0.5f;
            const float reach = float(extents[extents.minAxis()]);
            body->body->setCcdMotionThreshold(reach);
            body->body->setCcdSweptSphereRadius(reach * 0.5f);
        }
        applyMass(actor, *body);
        m_World->addRigidBody(body->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (!kinematic)
            body->body->setGravity((actor.getActorFlags() & kActorDisableGravity) != 0 ? btVector3(0, 0, 0) : m_World->getGravity());
    }
    for (Shape* shape : actorShapes(actor))
    {
        if (!IsStandalone(*shape, actor))
            continue;
        StandaloneObject* standalone = new StandaloneObject();
        objects->standalone.emplace_back(standalone);
        standalone->info = ObjectInfo{&actor, shape};
        btBvhTriangleMeshShape* triangles = nullptr;
        if (const TriangleMesh* mesh = shape->getGeometry().triangleMesh)
        {
            triangles = acquireTriangles(*mesh);
            standalone->triangles = mesh;
        }
        standalone->geometry = MakeShape(shape->getGeometry(), triangles);
        standalone->object.reset(new btCollisionObject());
        standalone->object->setCollisionShape(standalone->geometry.get());
        standalone->object->setUserPointer(&standalone->info);
        standalone->object->setWorldTransform(actorPose * ToBt(shape->getLocalPose()));
        int flags = actor.isDynamic() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if ((shape->getFlags() & kShapeSimulation) == 0)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        standalone->object->setCollisionFlags(flags);
        standalone->object->setActivationState(DISABLE_DEACTIVATION);
        if (shape->getMaterial() != nullptr)
        {
            standalone->object->setFriction(shape->getMaterial()->frictionDisabled ? 0.0f : shape->getMaterial()->dynamicFriction);
            standalone->object->setRestitution(shape->getMaterial()->restitution);
        }
        m_World->addCollisionObject(standalone->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

// Mass and inertia of the actor's records on its body; a kinematic body has none.
void BulletScene::applyMass(Actor& actor, BodyObject& body)
{
    btRigidBody& rb = *body.body;
    if (actor.isKinematic())
        rb.setMassProps(0, btVector3(0, 0, 0));
    else
        rb.setMassProps(actor.getMass(), ToBt(actor.getMassSpaceInertiaTensor()));
    rb.updateInertiaTensor();
    const float sleep = SleepVelocity(actor.getSleepThreshold());
    rb.setSleepingThresholds(sleep, sleep);
}

void BulletScene::onActorMassChanged(Actor& actor)
{
    BodyObject* body = bodyOf(actor);
    if (body == nullptr || !SamePose(body->centreOfMass, ToBt(actor.getCMassLocalPose())))
    {
        // A new centre of mass moves the children within the body.
        rebuild(actor);
        return;
    }
    applyMass(actor, *body);
}

void BulletScene::destroy(Actor& actor)
{
    ActorObjects* objects = ObjectsOf(actor);
    if (objects == nullptr)
        return;
    for (std::unique_ptr<StandaloneObject>& standalone : objects->standalone)
        m_World->removeCollisionObject(standalone->object.get());
    if (objects->body)
        m_World->removeRigidBody(objects->body->body.get());
    std::vector<const TriangleMesh*> meshes;
    for (std::unique_ptr<StandaloneObject>& standalone : objects->standalone)
        if (standalone->triangles != nullptr)
            meshes.push_back(standalone->triangles);
    delete objects;
    BackendOf(actor) = nullptr;
    for (const TriangleMesh* mesh : meshes)
        releaseTriangles(*mesh);
}

void BulletScene::placeStandalone(Actor& actor)
{
    ActorObjects* objects = ObjectsOf(actor);
    const btTransform actorPose = ToBt(actor.getGlobalPose());
    for (std::unique_ptr<StandaloneObject>& standalone : objects->standalone)
    {
        standalone->object->setWorldTransform(actorPose * ToBt(standalone->info.shape->getLocalPose()));
        m_World->updateSingleAabb(standalone->object.get());
    }
}

void BulletScene::onActorPoseChanged(Actor& actor, bool wake)
{
    ActorObjects* objects = ObjectsOf(actor);
    if (objects == nullptr)
        return;
    if (objects->body)
    {
        // A pose set directly is a teleport, for kinematic bodies too: no velocity comes of it.
        btRigidBody& body = *objects->body->body;
        body.setWorldTransform(ToBt(actor.getGlobalPose()) * objects->body->centreOfMass);
        body.setInterpolationWorldTransform(body.getWorldTransform());
        if (wake)
            body.activate(true);
        m_World->updateSingleAabb(&body);
    }
    placeStandalone(actor);
}

void BulletScene::onResetFiltering(Actor& actor)
{
    ActorObjects* objects = ObjectsOf(actor);
    if (objects == nullptr)
        return;
    btOverlappingPairCache* cache = m_Broadphase.getOverlappingPairCache();
    // The pairs go and are found again at the next step, through the filter.
    std::vector<btCollisionObject*> all;
    if (objects->body)
        all.push_back(objects->body->body.get());
    for (std::unique_ptr<StandaloneObject>& standalone : objects->standalone)
        all.push_back(standalone->object.get());
    for (btCollisionObject* object : all)
    {
        cache->cleanProxyFromPairs(object->getBroadphaseHandle(), &m_Dispatcher);
        btVector3 lo, hi;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
        m_Broadphase.setAabbForceUpdate(object->getBroadphaseHandle(), lo, hi, &m_Dispatcher);
    }
    for (Shape* shape : actorShapes(actor))
        for (std::map<PairKey, PairState, PairKeyLess>::iterator it = m_Touching.begin(); it != m_Touching.end(); ++it)
            if (it->first.first == shape || it->first.second == shape)
            {
                uint32_t flags = 0;
                if (ShapePairForms(m_Desc.filterShader, *it->first.first, *it->first.second, flags))
                    it->second.flags = flags;
            }
}

// A released or detached shape's pairs are reported lost at the next fetch.
void BulletScene::dropPairs(Shape& shape)
{
    for (std::map<PairKey, PairState, PairKeyLess>::iterator it = m_Touching.begin(); it != m_Touching.end();)
    {
        if (it->first.first != &shape && it->first.second != &shape)
        {
            ++it;
            continue;
        }
        reportPair(it->first, it->second, kPairNotifyTouchLost, IsReleased(*it->first.first), IsReleased(*it->first.second), {});
        it = m_Touching.erase(it);
    }
}

void BulletScene::reportPair(const PairKey& key, const PairState& state, uint32_t events, bool removed0, bool removed1,
                             const std::vector<ContactPoint>& points)
{
    Shape* a = key.first;
    Shape* b = key.second;
    if (state.trigger)
    {
        if ((events & (kPairNotifyTouchFound | kPairNotifyTouchLost)) == 0)
            return;
        // The trigger side first; two triggers report with the first as the trigger.
        const bool swap = (a->getFlags() & kShapeTrigger) == 0;
        Shape* trigger = swap ? b : a;
        Shape* other = swap ? a : b;
        const bool removedTrigger = swap ? removed1 : removed0;
        const bool removedOther = swap ? removed0 : removed1;
        m_TriggerReports.push_back(TriggerPair{trigger, trigger->getActor(), other, other->getActor(),
                                               (events & kPairNotifyTouchFound) != 0 ? uint32_t(kStatusTouchFound) : uint32_t(kStatusTouchLost),
                                               uint8_t((removedTrigger ? TriggerPair::kRemovedTriggerShape : 0) |
                                                       (removedOther ? TriggerPair::kRemovedOtherShape : 0))});
        return;
    }
    const uint32_t wanted = events & state.flags & (kPairNotifyTouchFound | kPairNotifyTouchPersists | kPairNotifyTouchLost);
    if (wanted == 0)
        return;
    ContactReport report;
    report.header = ContactPairHeader{{a->getActor(), b->getActor()}, 0};
    if ((state.flags & kPairNotifyContactPoints) != 0)
        report.points = points;
    report.pair = ContactPair{{a, b},
                              uint16_t(wanted),
                              uint16_t((removed0 ? ContactPair::kRemovedShape0 : 0) | (removed1 ? ContactPair::kRemovedShape1 : 0)),
                              !report.points.empty(),
                              nullptr,
                              0};
    m_ContactReports.push_back(std::move(report));
}

void BulletScene::step(float elapsed)
{
    uint32_t iterations = 0;
    for (Actor* actor : m_Actors)
    {
        BodyObject* body = bodyOf(*actor);
        if (body == nullptr)
            continue;
        btRigidBody& rb = *body->body;
        if (actor->isKinematic())
        {
            // Moved to its target over the step: the library derives the velocity from the
            // interpolation pose, which still holds where the body was.
            if (actor->m_HasKinematicTarget)
                rb.setWorldTransform(ToBt(actor->m_KinematicTarget) * body->centreOfMass);
            continue;
        }
        iterations = std::max(iterations, actor->m_PositionIterations);
        if (actor->m_Force.x != 0 || actor->m_Force.y != 0 || actor->m_Force.z != 0)
            rb.applyCentralForce(ToBt(actor->m_Force));
        // The kit damps; the library's own damping, clamped to [0, 1], stays off.
        rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + elapsed * actor->getLinearDamping())));
        rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + elapsed * actor->getAngularDamping())));
    }
    if (iterations > 0)
        m_World->getSolverInfo().m_numIterations = int(iterations);
    m_World->stepSimulation(elapsed, 0);
    // Actors take their bodies' poses; standalone shapes of dynamic actors follow them.
    for (Actor* actor : m_Actors)
    {
        BodyObject* body = bodyOf(*actor);
        if (body == nullptr)
            continue;
        actor->m_Pose = FromBt(body->body->getWorldTransform() * body->centreOfMass.inverse());
        actor->m_HasKinematicTarget = false;
        actor->m_Force = Vec3();
        placeStandalone(*actor);
    }
    diffManifolds();
}

void BulletScene::diffManifolds()
{
    struct Current
    {
        std::vector<ContactPoint> points;
        bool touching = false;
    };
    std::map<PairKey, Current, PairKeyLess> now;
    const int count = m_Dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m)
    {
        btPersistentManifold* manifold = m_Dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            Shape* s0 = ShapeAt(o0, point.m_index0);
            Shape* s1 = ShapeAt(o1, point.m_index1);
            if (s0 == nullptr || s1 == nullptr)
                continue;
            const bool trigger = ((s0->getFlags() | s1->getFlags()) & kShapeTrigger) != 0;
            const float limit = trigger ? 0.0f : s0->getContactOffset() + s1->getContactOffset();
            if (point.getDistance() > limit)
                continue;
            bool swapped = s1->getSerial() < s0->getSerial();
            PairKey key = swapped ? PairKey(s1, s0) : PairKey(s0, s1);
            Current& current = now[key];
            current.touching = true;
            ContactPoint out;
            out.position = FromBt(swapped ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
            out.separation = float(point.getDistance());
            // The library's normal points from body 1 toward body 0.
            const btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            out.normal = FromBt(normal);
            out.impulse = FromBt(normal * point.getAppliedImpulse());
            current.points.push_back(out);
        }
    }
    for (std::map<PairKey, PairState, PairKeyLess>::iterator it = m_Touching.begin(); it != m_Touching.end();)
    {
        if (now.count(it->first) == 0)
        {
            reportPair(it->first, it->second, kPairNotifyTouchLost, false, false, {});
            it = m_Touching.erase(it);
        }
        else
            ++it;
    }
    for (std::map<PairKey, Current, PairKeyLess>::iterator it = now.begin(); it != now.end(); ++it)
    {
        std::map<PairKey, PairState, PairKeyLess>::iterator known = m_Touching.find(it->first);
        if (known != m_Touching.end())
        {
            reportPair(it->first, known->second, kPairNotifyTouchPersists, false, false, it->second.points);
            continue;
        }
        uint32_t flags = 0;
        if (!ShapePairForms(m_Desc.filterShader, *it->first.first, *it->first.second, flags))
            continue;
        const bool trigger = ((it->first.first->getFlags() | it->first.second->getFlags()) & kShapeTrigger) != 0;
        PairState state{flags, trigger};
        m_Touching[it->first] = state;
        reportPair(it->first, state, kPairNotifyTouchFound, false, false, it->second.points);
    }
}

void BulletScene::deliverReports()
{
    std::vector<TriggerPair> triggers;
    triggers.swap(m_TriggerReports);
    std::vector<ContactReport> contacts;
    contacts.swap(m_ContactReports);
    if (m_Callback == nullptr)
        return;
    if (!triggers.empty())
        m_Callback->onTrigger(triggers.data(), uint32_t(triggers.size()));
    for (ContactReport& report : contacts)
    {
        report.pair.points = report.points.data();
        report.pair.pointCount = uint32_t(report.points.size());
        if (IsReleased(*report.pair.shapes[0]) || IsReleased(*report.pair.shapes[1]))
        {
            // Shapes released since the step: their actors may be gone too.
            report.pair.flags |= (IsReleased(*report.pair.shapes[0]) ? ContactPair::kRemovedShape0 : 0) |
                                 (IsReleased(*report.pair.shapes[1]) ? ContactPair::kRemovedShape1 : 0);
        }
        m_Callback->onContact(report.header, &report.pair, 1);
    }
}

// ---- queries ----

// The longest cast that still reaches every object: rays far longer than the world lose the
// precision of their hit fractions.
float BulletScene::castLength(const Vec3& origin, float distance) const
{
    if (!(distance > 0))
        return 0;
    btVector3 lo, hi;
    m_Broadphase.getBroadphaseAabb(lo, hi);
    if (lo.x() > hi.x())
        return 0;
    float reach = 0;
    for (int i = 0; i < 8; ++i)
    {
        const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        reach = std::max(reach, float((corner - ToBt(origin)).length()));
    }
    return std::min(distance, reach + 1.0f);
}

namespace
{
bool PassesKind(const QueryFilter& filter, const Actor& actor) { return actor.isDynamic() ? filter.dynamics : filter.statics; }

// A shape the query reaches: in scene queries, of a kind the filter asks for, not turned down by
// the caller's pre-filter.
bool Accepts(const QueryFilter& filter, QueryFilterCallback* callback, const Shape& shape, const Actor& actor)
{
    if ((shape.getFlags() & kShapeSceneQuery) == 0 || !PassesKind(filter, actor))
        return false;
    return callback == nullptr || callback->preFilter(filter.data, shape, actor) != kQueryHitNone;
}

// The broad phase's pair test of the sweep and overlap queries. An object of one shape is judged
// here, before the narrow phase: the pairs the filter turns down (a controller's own capsule,
// triggers, kinds left out) cost no cast and no penetration solve, the library's costly parts. The
// shapes of an object of several are judged hit by hit, as JudgedBeforeNarrowPhase tells.
bool PassesBeforeNarrowPhase(const btCollisionObject* object, const QueryFilter& filter, QueryFilterCallback* callback)
{
    const ObjectInfo* info = object != nullptr ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
    if (info == nullptr || !PassesKind(filter, *info->actor))
        return false;
    const Shape* only = BulletScene::ShapeAt(object, -1);
    return only == nullptr || Accepts(filter, callback, *only, *info->actor);
}
bool JudgedBeforeNarrowPhase(const btCollisionObject* object) { return BulletScene::ShapeAt(object, -1) != nullptr; }

// The source triangle of a triangle-mesh hit, through the mesh's remap table; none for others.
uint32_t FaceIndex(const Shape& shape, int triangle)
{
    const TriangleMesh* mesh = shape.getGeometry().triangleMesh;
    if (shape.getGeometry().type != kGeometryTriangleMesh || mesh == nullptr || triangle < 0 || uint32_t(triangle) >= mesh->getNbTriangles())
        return 0xFFFFFFFFu;
    const uint32_t* remap = mesh->getTrianglesRemap();
    return remap != nullptr ? remap[triangle] : uint32_t(triangle);
}

struct RayCollector : btCollisionWorld::RayResultCallback
{
    Vec3 origin, direction;
    float length = 0;
    const QueryFilter* filter = nullptr;
    QueryFilterCallback* callback = nullptr;
    bool multiple = false;
    bool haveBlock = false;
    QueryHit block;
    std::vector<QueryHit> touches;

    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        const btCollisionObject* object = result.m_collisionObject;
        ObjectInfo* info = static_cast<ObjectInfo*>(object->getUserPointer());
        Shape* shape = BulletScene::ShapeAt(object, result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1);
        if (shape == nullptr || (shape->getFlags() & kShapeSceneQuery) == 0 || !PassesKind(*filter, *info->actor))
            return m_closestHitFraction;
        QueryHitType type = kQueryHitBlock;
        if (callback != nullptr)
            type = callback->preFilter(filter->data, *shape, *info->actor);
        if (type == kQueryHitNone)
            return m_closestHitFraction;
        QueryHit hit;
        hit.shape = shape;
        hit.actor = info->actor;
        hit.position = Add(origin, Scale(direction, float(result.m_hitFraction) * length));
        hit.distance = Length(Sub(hit.position, origin));
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
        if (result.m_localShapeInfo != nullptr)
            hit.faceIndex = FaceIndex(*shape, result.m_localShapeInfo->m_triangleIndex);
        if (callback != nullptr)
            type = callback->postFilter(filter->data, hit);
        if (type == kQueryHitNone)
            return m_closestHitFraction;
        if (type == kQueryHitTouch && multiple)
        {
            touches.push_back(hit);
            return m_closestHitFraction;
        }
        if (!haveBlock || hit.distance < block.distance)
        {
            haveBlock = true;
            block = hit;
            m_collisionObject = object;
        }
        if (filter->anyHit)
            return m_closestHitFraction = 0;
        return m_closestHitFraction = result.m_hitFraction;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback
{
    Vec3 direction;
    float length = 0;
    const QueryFilter* filter = nullptr;
    QueryFilterCallback* callback = nullptr;
    bool haveBlock = false;
    QueryHit block;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return PassesBeforeNarrowPhase(static_cast<const btCollisionObject*>(proxy->m_clientObject), *filter, callback);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btCollisionObject* object = result.m_hitCollisionObject;
        ObjectInfo* info = static_cast<ObjectInfo*>(object->getUserPointer());
        Shape* shape = BulletScene::ShapeAt(object, result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1);
        if (shape == nullptr)
            return m_closestHitFraction;
        // A one-shape object passed needsCollision: the pre-filter is asked once per shape.
        const bool judged = JudgedBeforeNarrowPhase(object);
        if (!judged && ((shape->getFlags() & kShapeSceneQuery) == 0 || !PassesKind(*filter, *info->actor)))
            return m_closestHitFraction;
        QueryHitType type = callback != nullptr && !judged ? callback->preFilter(filter->data, *shape, *info->actor) : kQueryHitBlock;
        if (type == kQueryHitNone)
            return m_closestHitFraction;
        QueryHit hit;
        hit.shape = shape;
        hit.actor = info->actor;
        hit.position = FromBt(result.m_hitPointLocal);
        hit.distance = float(result.m_hitFraction) * length;
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
        if (callback != nullptr)
            type = callback->postFilter(filter->data, hit);
        if (type == kQueryHitNone)
            return m_closestHitFraction;
        if (!haveBlock || hit.distance < block.distance)
        {
            haveBlock = true;
            block = hit;
        }
        return m_closestHitFraction = result.m_hitFraction;
    }
};
} // namespace

bool BulletScene::raycast(const Vec3& origin, const Vec3& unitDirection, float distance, const QueryFilter& filter,
                          QueryFilterCallback* callback, QueryHit& hit)
{
    const float length = castLength(origin, distance);
    if (length <= 0)
        return false;
    RayCollector collector;
    collector.origin = origin;
    collector.direction = unitDirection;
    collector.length = length;
    collector.filter = &filter;
    collector.callback = callback;
    m_World->rayTest(ToBt(origin), ToBt(Add(origin, Scale(unitDirection, length))), collector);
    if (!collector.haveBlock)
        return false;
    hit = collector.block;
    return true;
}

void BulletScene::raycastMultiple(const Vec3& origin, const Vec3& unitDirection, float distance, const QueryFilter& filter,
                                  QueryFilterCallback* callback, HitBatchCallback& batches)
{
    const float length = castLength(origin, distance);
    if (length <= 0)
        return;
    RayCollector collector;
    collector.origin = origin;
    collector.direction = unitDirection;
    collector.length = length;
    collector.filter = &filter;
    collector.callback = callback;
    collector.multiple = true;
    m_World->rayTest(ToBt(origin), ToBt(Add(origin, Scale(unitDirection, length))), collector);
    std::vector<QueryHit> hits;
    for (const QueryHit& touch : collector.touches)
        if (!collector.haveBlock || touch.distance <= collector.block.distance)
            hits.push_back(touch);
    if (collector.haveBlock)
        hits.push_back(collector.block);
    for (size_t i = 0; i < hits.size(); i += kHitBatchSize)
        batches.processHits(hits.data() + i, uint32_t(std::min<size_t>(kHitBatchSize, hits.size() - i)));
}

bool BulletScene::sweepCapsule(float radius, float halfHeight, const Pose& pose, const Vec3& unitDirection, float distance,
                               const QueryFilter& filter, QueryFilterCallback* callback, QueryHit& hit)
{
    if (!(radius > 0) || !(halfHeight >= 0) || !std::isfinite(radius) || !std::isfinite(halfHeight))
        return false;
    const float length = castLength(pose.p, distance);
    if (length <= 0)
        return false;
    btCapsuleShapeX capsule(radius, 2.0f * halfHeight);
    const btTransform from = ToBt(pose);
    btTransform to = from;
    to.setOrigin(ToBt(Add(pose.p, Scale(unitDirection, length))));
    SweepCollector collector;
    collector.direction = unitDirection;
    collector.length = length;
    collector.filter = &filter;
    collector.callback = callback;
    m_World->convexSweepTest(&capsule, from, to, collector);
    if (!collector.haveBlock)
        return false;
    hit = collector.block;
    return true;
}

namespace
{
// Collects the deepest overlap per shape of a contact test of one probe object.
struct PenetrationCollector : btCollisionWorld::ContactResultCallback
{
    const btCollisionObject* probe = nullptr;
    const QueryFilter* filter = nullptr;
    QueryFilterCallback* callback = nullptr;
    std::vector<Penetration>* found = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return ContactResultCallback::needsCollision(proxy) && object != probe && PassesBeforeNarrowPhase(object, *filter, callback);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override
    {
        if (!(point.getDistance() < 0))
            return 0;
        const bool probeFirst = wrap0->getCollisionObject() == probe;
        const btCollisionObject* object = probeFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        ObjectInfo* info = static_cast<ObjectInfo*>(object->getUserPointer());
        if (info == nullptr)
            return 0;
        Shape* shape = BulletScene::ShapeAt(object, probeFirst ? index1 : index0);
        if (shape == nullptr)
            return 0;
        // One-shape objects passed needsCollision already (the filter is asked once per shape).
        if (!JudgedBeforeNarrowPhase(object) && !Accepts(*filter, callback, *shape, *info->actor))
            return 0;
        // The library's normal points from the second object toward the first.
        const btVector3 normal = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        const float depth = float(-point.getDistance());
        for (Penetration& known : *found)
            if (known.shape == shape)
            {
                if (depth > known.depth)
                {
                    known.depth = depth;
                    known.normal = FromBt(normal);
                }
                return 0;
            }
        Penetration penetration;
        penetration.shape = shape;
        penetration.actor = info->actor;
        penetration.normal = FromBt(normal);
        penetration.depth = depth;
        found->push_back(penetration);
        return 0;
    }
};
} // namespace

void BulletScene::capsulePenetrations(float radius, float halfHeight, const Pose& pose, const QueryFilter& filter,
                                      QueryFilterCallback* callback, std::vector<Penetration>& found)
{
    found.clear();
    if (!(radius > 0) || !(halfHeight >= 0) || !std::isfinite(radius) || !std::isfinite(halfHeight))
        return;
    btCapsuleShapeX capsule(radius, 2.0f * halfHeight);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(ToBt(pose));
    PenetrationCollector collector;
    collector.probe = &probe;
    collector.filter = &filter;
    collector.callback = callback;
    collector.found = &found;
    m_World->contactTest(&probe, collector);
}

namespace
{
struct BoundsCollector : btBroadphaseAabbCallback
{
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override
    {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

bool BoundsOverlap(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax)
{
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z && bMin.z <= aMax.z;
}

// The nearest hit of a ray tested against one object's shape alone.
struct SingleRay : btCollisionWorld::RayResultCallback
{
    btTransform objectTransform;
    btVector3 normal;
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        if (result.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal : objectTransform.getBasis() * result.m_hitNormalLocal;
        triangle = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return m_closestHitFraction;
    }
};
} // namespace

void BulletScene::overlapBounds(const Vec3& minimum, const Vec3& maximum, const QueryFilter& filter, QueryFilterCallback* callback,
                                std::vector<Shape*>& found)
{
    found.clear();
    BoundsCollector candidates;
    m_Broadphase.aabbTest(ToBt(minimum), ToBt(maximum), candidates);
    for (const btCollisionObject* object : candidates.objects)
    {
        ObjectInfo* info = InfoOf(object);
        if (info == nullptr || !PassesKind(filter, *info->actor))
            continue;
        const std::vector<Shape*> shapes = info->shape != nullptr ? std::vector<Shape*>{info->shape} : bodyOf(*info->actor)->childShapes;
        for (Shape* shape : shapes)
        {
            if ((shape->getFlags() & kShapeSceneQuery) == 0 || std::find(found.begin(), found.end(), shape) != found.end())
                continue;
            Vec3 lo, hi;
            shape->getWorldBounds(lo, hi, 0.0f);
            if (!BoundsOverlap(lo, hi, minimum, maximum))
                continue;
            if (callback != nullptr && callback->preFilter(filter.data, *shape, *info->actor) == kQueryHitNone)
                continue;
            found.push_back(shape);
        }
    }
}

bool BulletScene::raycastShape(const Shape& shape, const Vec3& origin, const Vec3& unitDirection, float distance, QueryHit& hit)
{
    if (!(distance > 0) || shape.getActor() == nullptr || shape.getActor()->getScene() != this)
        return false;
    ActorObjects* objects = ObjectsOf(*shape.getActor());
    if (objects == nullptr)
        return false;
    // The shape's own object, or its child in the body's compound.
    btCollisionObject* object = nullptr;
    const btCollisionShape* geometry = nullptr;
    btTransform transform;
    for (const std::unique_ptr<StandaloneObject>& standalone : objects->standalone)
        if (standalone->info.shape == &shape)
        {
            object = standalone->object.get();
            geometry = standalone->geometry.get();
            transform = object->getWorldTransform();
        }
    if (object == nullptr && objects->body != nullptr)
    {
        const BodyObject& body = *objects->body;
        for (size_t i = 0; i < body.childShapes.size(); ++i)
            if (body.childShapes[i] == &shape && int(i) < body.compound->getNumChildShapes())
            {
                object = body.body.get();
                geometry = body.compound->getChildShape(int(i));
                transform = object->getWorldTransform() * body.compound->getChildTransform(int(i));
            }
    }
    if (object == nullptr || geometry == nullptr)
        return false;
    const float length = castLength(origin, distance);
    if (length <= 0)
        return false;
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBt(origin));
    to.setOrigin(ToBt(Add(origin, Scale(unitDirection, length))));
    SingleRay ray;
    ray.objectTransform = transform;
    btCollisionWorld::rayTestSingle(from, to, object, geometry, transform, ray);
    if (!ray.hasHit())
        return false;
    hit = QueryHit();
    hit.shape = const_cast<Shape*>(&shape);
    hit.actor = shape.getActor();
    hit.position = Add(origin, Scale(unitDirection, float(ray.m_closestHitFraction) * length));
    hit.distance = Length(Sub(hit.position, origin));
    hit.normal = FromBt(ray.normal.fuzzyZero() ? ray.normal : ray.normal.normalized());
    hit.faceIndex = FaceIndex(shape, ray.triangle);
    return true;
}

Scene* CreateRigidBodyWorldScene(const SceneDesc& desc) { return new BulletScene(desc); }

void InstallKitAllocator(AllocatorCallback* allocator)
{
    s_Allocator = allocator;
    if (allocator != nullptr)
        btAlignedAllocSetCustomAligned(&KitAlignedAllocate, &KitAlignedFree);
    else
        btAlignedAllocSetCustomAligned(nullptr, nullptr);
}
} // namespace PhysicsKit
