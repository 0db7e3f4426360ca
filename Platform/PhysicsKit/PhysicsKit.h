// The physics kit: rigid actors with shapes in a scene, stepped on the caller's worker threads, with
// pair filtering, contact and trigger reports and scene queries. Two scene back ends share these
// records: the rigid-body library's world (CreateScene) and a scripted scene for tests that
// delivers injected reports (ScriptedScene.h). Collision meshes and their cooking are in Meshes.h.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

namespace PhysicsKit
{
struct Vec3
{
    float x = 0, y = 0, z = 0;
};
struct Quat
{
    float x = 0, y = 0, z = 0, w = 1;
};
struct Pose
{
    Quat q;
    Vec3 p;
};

class ConvexMesh;
class TriangleMesh;
class InputStream;

// The scale of a mesh geometry, applied along the axes of its rotation.
struct MeshScale
{
    Vec3 scale{1, 1, 1};
    Quat rotation;
};

// Four 32-bit words the filter shader and the query filter read; the kit never interprets them.
struct FilterData
{
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;
};

enum GeometryType : int32_t
{
    kGeometrySphere = 0,
    kGeometryPlane = 1,
    kGeometryCapsule = 2, // along the shape's local X axis
    kGeometryBox = 3,
    kGeometryConvexMesh = 4,
    kGeometryTriangleMesh = 5,
    kGeometryHeightField = 6
};

struct Geometry
{
    GeometryType type = kGeometrySphere;
    Vec3 halfExtents;       // box
    float radius = 0;       // sphere, capsule
    float halfHeight = 0;   // capsule: half the length of its cylinder
    MeshScale meshScale;    // convex and triangle meshes
    ConvexMesh* convexMesh = nullptr;
    TriangleMesh* triangleMesh = nullptr;

    static Geometry Box(Vec3 halfExtents);
    static Geometry Sphere(float radius);
    static Geometry Capsule(float radius, float halfHeight);
    // A shape made with a mesh geometry holds a reference on the mesh until the shape is freed.
    static Geometry Convex(ConvexMesh& mesh, const MeshScale& scale);
    static Geometry Triangles(TriangleMesh& mesh, const MeshScale& scale);
};

enum ShapeFlag : uint32_t
{
    kShapeSimulation = 1,
    kShapeSceneQuery = 2,
    kShapeTrigger = 4,
    kShapeVisualization = 8
};

// Pair flags the filter shader chooses.
enum PairFlag : uint32_t
{
    kPairResolveContacts = 0x1,
    kPairNotifyTouchFound = 0x4,
    kPairNotifyTouchPersists = 0x8,
    kPairNotifyTouchLost = 0x10,
    kPairNotifyContactPoints = 0x200,
    kPairDetectDiscreteContact = 0x400,
    kPairDetectCCDContact = 0x800
};

enum FilterObjectAttribute : uint32_t
{
    kFilterObjectStatic = 0,
    kFilterObjectDynamic = 1,
    kFilterObjectKinematic = 0x10,
    kFilterObjectTrigger = 0x20
};

// Bits of a dynamic actor's rigid-body flags.
enum RigidBodyFlag : uint32_t
{
    kRigidBodyKinematic = 1,
    kRigidBodyEnableCCD = 4
};

// Bits of an actor's flags.
enum ActorFlag : uint32_t
{
    kActorVisualization = 1,
    kActorDisableGravity = 2
};

// How addForce applies its vector: a force or an acceleration over the next step, an impulse or a
// velocity change at once.
enum ForceMode : int32_t
{
    kForceModeForce = 0,
    kForceModeImpulse = 1,
    kForceModeVelocityChange = 2,
    kForceModeAcceleration = 3
};

enum FilterResult : uint32_t
{
    kFilterDefault = 0,
    kFilterKill = 1,
    kFilterSuppress = 2
};

// Called for every candidate pair, on whichever thread steps the scene; must be pure.
typedef uint32_t (*FilterShader)(uint32_t attributes0, const FilterData& data0, uint32_t attributes1,
                                 const FilterData& data1, uint32_t& pairFlags);

// Error codes of reportError.
enum ErrorCode : int32_t
{
    kErrorDebugInfo = 1,
    kErrorDebugWarning = 2,
    kErrorInvalidParameter = 4,
    kErrorInvalidOperation = 8,
    kErrorOutOfMemory = 16,
    kErrorInternal = 32,
    kErrorAbort = 64,
    kErrorPerfWarning = 128
};

class AllocatorCallback
{
public:
    virtual ~AllocatorCallback() {}
    virtual void* allocate(size_t size, const char* typeName, const char* file, int line) = 0;
    virtual void deallocate(void* pointer) = 0;
};

class ErrorCallback
{
public:
    virtual ~ErrorCallback() {}
    virtual void reportError(int32_t code, const char* message, const char* file, int line) = 0;
};

// Tasks: a base task runs once; a light task runs when its reference count drops to zero and then
// releases its continuation's reference.
class BaseTask
{
public:
    virtual ~BaseTask() {}
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    virtual void release() = 0;
};

class CpuDispatcher
{
public:
    virtual ~CpuDispatcher() {}
    // Runs the task (run, then release) on some thread, soon.
    virtual void submitTask(BaseTask& task) = 0;
    virtual uint32_t getWorkerCount() const = 0;
};

class TaskManager
{
public:
    explicit TaskManager(CpuDispatcher* dispatcher) : m_Dispatcher(dispatcher) {}
    void submit(BaseTask& task);
    CpuDispatcher* getDispatcher() const { return m_Dispatcher; }

private:
    CpuDispatcher* m_Dispatcher;
};

class LightCpuTask : public BaseTask
{
public:
    // Resets the task: reference count 1, the given continuation (which gains a reference).
    void setContinuation(TaskManager& taskManager, LightCpuTask* continuation);
    void addReference();
    void removeReference();
    int32_t getReference() const { return m_RefCount.load(std::memory_order_acquire); }
    void release() override;
    TaskManager* getTaskManager() const { return m_TaskManager; }

protected:
    TaskManager* m_TaskManager = nullptr;
    LightCpuTask* m_Continuation = nullptr;
    std::atomic<int32_t> m_RefCount{0};
};

struct Material
{
    float staticFriction = 0.5f;
    float dynamicFriction = 0.5f;
    float restitution = 0.0f;
    bool frictionDisabled = false;
};

class Actor;
class Scene;

class Shape
{
public:
    const Geometry& getGeometry() const { return m_Geometry; }
    void setGeometry(const Geometry& geometry);
    const Pose& getLocalPose() const { return m_LocalPose; }
    void setLocalPose(const Pose& pose);
    uint32_t getFlags() const { return m_Flags; }
    void setFlags(uint32_t flags);
    const FilterData& getSimulationFilterData() const { return m_SimulationFilter; }
    void setSimulationFilterData(const FilterData& data);
    const FilterData& getQueryFilterData() const { return m_QueryFilter; }
    void setQueryFilterData(const FilterData& data) { m_QueryFilter = data; }
    float getContactOffset() const { return m_ContactOffset; }
    void setContactOffset(float offset);
    float getRestOffset() const { return m_RestOffset; }
    void setRestOffset(float offset) { m_RestOffset = offset; }
    const Material* getMaterial() const { return m_Material; }
    void setMaterial(const Material* material) { m_Material = material; }
    Actor* getActor() const { return m_Actor; }
    // Creation order, unique in the process: pairs are ordered by it, not by address, so the side
    // each pair reports and the order of the reports are the same in every run.
    uint64_t getSerial() const { return m_Serial; }
    // The world pose: the actor's pose times the local pose.
    Pose getGlobalPose() const;
    // World bounds grown by inflation times the contact offset.
    void getWorldBounds(Vec3& minimum, Vec3& maximum, float inflation = 1.0f) const;

    void* userData = nullptr;

private:
    friend class Actor;
    friend class Scene;
    friend class BulletScene;
    Shape();
    ~Shape();
    Geometry m_Geometry;
    Pose m_LocalPose;
    uint32_t m_Flags = 0;
    FilterData m_SimulationFilter;
    FilterData m_QueryFilter;
    float m_ContactOffset = 0.02f;
    float m_RestOffset = 0;
    const Material* m_Material = nullptr;
    uint64_t m_Serial = 0;
    Actor* m_Actor = nullptr;
    bool m_Released = false;
    void* m_Backend = nullptr; // the back end's object for a standalone shape
};

class Actor
{
public:
    enum Kind : int32_t { kStatic = 0, kDynamic = 1 };

    Kind getKind() const { return m_Kind; }
    bool isDynamic() const { return m_Kind == kDynamic; }
    Scene* getScene() const { return m_Scene; }
    // Creates a shape on the actor; null with an invalid geometry (reported).
    Shape* createShape(const Geometry& geometry, const Material& material, uint32_t flags);
    // Detaches the shape; its pairs are reported lost at the next fetch, when it is freed.
    void detachShape(Shape& shape, bool wakeOnLostTouch = true);
    uint32_t getNbShapes() const { return uint32_t(m_Shapes.size()); }
    Shape* getShape(uint32_t index) const { return m_Shapes[index]; }
    const Pose& getGlobalPose() const { return m_Pose; }
    void setGlobalPose(const Pose& pose, bool wake = true);
    uint32_t getActorFlags() const { return m_ActorFlags; }
    void setActorFlag(ActorFlag flag, bool value);
    // Releases the actor and its shapes (removed from its scene first).
    void release();

    // Dynamic actors. The body's frame is its centre-of-mass pose (relative to the actor), in which
    // its inertia tensor is diagonal.
    uint32_t getRigidBodyFlags() const { return m_RigidBodyFlags; }
    void setRigidBodyFlag(RigidBodyFlag flag, bool value);
    bool isKinematic() const { return (m_RigidBodyFlags & kRigidBodyKinematic) != 0; }
    void setKinematic(bool kinematic) { setRigidBodyFlag(kRigidBodyKinematic, kinematic); }
    float getMass() const { return m_Mass; }
    void setMass(float mass);
    const Pose& getCMassLocalPose() const { return m_CMassLocalPose; }
    void setCMassLocalPose(const Pose& pose);
    const Vec3& getMassSpaceInertiaTensor() const { return m_Inertia; }
    void setMassSpaceInertiaTensor(const Vec3& inertia);
    // Mass with the inertia of the shapes as solids of uniform density: simulation shapes only,
    // or every shape but triggers with includeNonSimulationShapes. The centre of mass goes to
    // massLocalPosition when given, else to the shapes' centre. Without any shape of volume the
    // inertia becomes (1, 1, 1) and the centre of mass the origin (or massLocalPosition); false then.
    bool setMassAndUpdateInertia(float mass, const Vec3* massLocalPosition = nullptr, bool includeNonSimulationShapes = false);
    // A non-zero velocity set with wake wakes the actor; a zero one leaves its sleep alone.
    Vec3 getLinearVelocity() const;
    void setLinearVelocity(const Vec3& velocity, bool wake = true);
    Vec3 getAngularVelocity() const;
    void setAngularVelocity(const Vec3& velocity, bool wake = true);
    // A force or an acceleration acts over the next step; an impulse or a velocity change at once.
    // Kinematic actors take none.
    void addForce(const Vec3& vector, ForceMode mode, bool wake = true);
    float getLinearDamping() const { return m_LinearDamping; }
    void setLinearDamping(float damping) { m_LinearDamping = damping; }
    float getAngularDamping() const { return m_AngularDamping; }
    void setAngularDamping(float damping) { m_AngularDamping = damping; }
    // A kinematic actor in a scene reaches the target at the end of the next step, moving there
    // with the velocity that takes; the target is then spent.
    void setKinematicTarget(const Pose& target);
    bool getKinematicTarget(Pose& target) const;
    // The mass-normalised kinetic energy below which the actor may fall asleep.
    float getSleepThreshold() const { return m_SleepThreshold; }
    void setSleepThreshold(float threshold);
    void getSolverIterationCounts(uint32_t& position, uint32_t& velocity) const;
    void setSolverIterationCounts(uint32_t position, uint32_t velocity = 1);
    bool isSleeping() const;
    void wakeUp();
    // Pairs of this actor's shapes are filtered again at the next step.
    void resetFiltering();

    void* userData = nullptr;

private:
    friend class Physics;
    friend class Scene;
    friend class BulletScene;
    friend class Shape;
    friend class Controller; // makes its kinematic actor
    explicit Actor(Kind kind) : m_Kind(kind) {}
    ~Actor() = default;
    Kind m_Kind;
    Pose m_Pose;
    std::vector<Shape*> m_Shapes;
    Scene* m_Scene = nullptr;
    uint32_t m_ActorFlags = kActorVisualization;
    uint32_t m_RigidBodyFlags = 0;
    float m_Mass = 1.0f;
    Pose m_CMassLocalPose;
    Vec3 m_Inertia{1, 1, 1};
    float m_LinearDamping = 0.0f;
    float m_AngularDamping = 0.05f;
    float m_SleepThreshold = 0.005f;
    uint32_t m_PositionIterations = 4;
    uint32_t m_VelocityIterations = 1;
    Vec3 m_LinearVelocity;   // kept while not in a scene
    Vec3 m_AngularVelocity;
    Vec3 m_Force;            // forces of the next step, applied at the centre of mass
    bool m_HasKinematicTarget = false;
    Pose m_KinematicTarget;
    void* m_Backend = nullptr;
};

// Reports, valid only during the callback.
enum PairStatus : uint32_t
{
    kStatusTouchFound = kPairNotifyTouchFound,
    kStatusTouchPersists = kPairNotifyTouchPersists,
    kStatusTouchLost = kPairNotifyTouchLost
};

struct TriggerPair
{
    enum : uint8_t { kRemovedTriggerShape = 1, kRemovedOtherShape = 2 };
    Shape* triggerShape;
    Actor* triggerActor;
    Shape* otherShape;
    Actor* otherActor;
    uint32_t status;
    uint8_t flags;
};

struct ContactPoint
{
    Vec3 position;
    float separation;
    Vec3 normal;   // points from shape 1 toward shape 0
    Vec3 impulse;
};

struct ContactPair
{
    enum : uint16_t { kRemovedShape0 = 1, kRemovedShape1 = 2 };
    Shape* shapes[2];
    uint16_t events;  // touch found / persists / lost
    uint16_t flags;
    bool hasImpulses;
    const ContactPoint* points;
    uint32_t pointCount;
    // Copies at most capacity points; the count copied.
    uint32_t extractContacts(ContactPoint* buffer, uint32_t capacity) const;
};

struct ContactPairHeader
{
    enum : uint16_t { kRemovedActor0 = 1, kRemovedActor1 = 2 };
    Actor* actors[2];
    uint16_t flags;
};

class SimulationEventCallback
{
public:
    virtual ~SimulationEventCallback() {}
    virtual void onTrigger(TriggerPair* pairs, uint32_t count) = 0;
    virtual void onContact(const ContactPairHeader& header, const ContactPair* pairs, uint32_t count) = 0;
    virtual void onConstraintBreak() = 0;
    virtual void onWake(Actor** actors, uint32_t count) = 0;
    virtual void onSleep(Actor** actors, uint32_t count) = 0;
};

// Queries.
enum QueryHitType : uint32_t
{
    kQueryHitNone = 0,
    kQueryHitTouch = 1,
    kQueryHitBlock = 2
};

struct QueryHit
{
    Shape* shape = nullptr;
    Actor* actor = nullptr;
    Vec3 position;
    Vec3 normal;
    float distance = 0;
    float u = 0, v = 0;
    uint32_t faceIndex = 0xFFFFFFFFu;
};

class QueryFilterCallback
{
public:
    virtual ~QueryFilterCallback() {}
    virtual QueryHitType preFilter(const FilterData& queryData, const Shape& shape, const Actor& actor) = 0;
    virtual QueryHitType postFilter(const FilterData& queryData, const QueryHit& hit) = 0;
};

struct QueryFilter
{
    FilterData data;
    bool statics = true;
    bool dynamics = true;
    bool anyHit = false;
};

// Receives the touching hits of a multiple-hit query in batches.
class HitBatchCallback
{
public:
    virtual ~HitBatchCallback() {}
    virtual void processHits(const QueryHit* hits, uint32_t count) = 0;
};

enum : uint32_t { kHitBatchSize = 128 };

// A shape that overlaps a query volume: moving the volume by depth along normal separates them.
struct Penetration
{
    Shape* shape = nullptr;
    Actor* actor = nullptr;
    Vec3 normal;
    float depth = 0;
};

struct SceneDesc
{
    Vec3 gravity{0, -9.81f, 0};
    FilterShader filterShader = nullptr;
    CpuDispatcher* cpuDispatcher = nullptr;
    float bounceThresholdVelocity = 2.0f;
    bool enableCCD = false;
    bool adaptiveForce = false;
};

class Scene
{
public:
    virtual ~Scene();

    void addActor(Actor& actor);
    void removeActor(Actor& actor);
    uint32_t getNbStaticActors() const { return m_StaticCount; }
    uint32_t getNbDynamicActors() const { return m_DynamicCount; }
    const std::vector<Actor*>& getActors() const { return m_Actors; }

    void setGravity(const Vec3& gravity);
    Vec3 getGravity() const { return m_Desc.gravity; }
    void setBounceThresholdVelocity(float velocity) { m_Desc.bounceThresholdVelocity = velocity; }
    float getBounceThresholdVelocity() const { return m_Desc.bounceThresholdVelocity; }
    void setSimulationEventCallback(SimulationEventCallback* callback) { m_Callback = callback; }
    SimulationEventCallback* getSimulationEventCallback() const { return m_Callback; }
    TaskManager& getTaskManager() { return m_TaskManager; }

    // Starts one step on the dispatcher; the completion task gains a reference that the step
    // releases when it is done. Reports wait for fetchResults.
    void simulate(float elapsed, LightCpuTask* completion);
    // Waits for the step (block) and delivers its reports; false when a step is still running.
    bool fetchResults(bool block);
    bool isSimulating() const { return m_Simulating; }

    // The closest blocking hit (or, with anyHit, any blocking hit).
    virtual bool raycast(const Vec3& origin, const Vec3& unitDirection, float distance, const QueryFilter& filter,
                         QueryFilterCallback* callback, QueryHit& hit) = 0;
    // Every touching hit in batches of at most kHitBatchSize, and the closest block when one stops the ray.
    virtual void raycastMultiple(const Vec3& origin, const Vec3& unitDirection, float distance, const QueryFilter& filter,
                                 QueryFilterCallback* callback, HitBatchCallback& batches) = 0;
    // A capsule (along its local X axis) swept along the direction: the closest blocking hit.
    virtual bool sweepCapsule(float radius, float halfHeight, const Pose& pose, const Vec3& unitDirection, float distance,
                              const QueryFilter& filter, QueryFilterCallback* callback, QueryHit& hit) = 0;
    // The scene-query shapes of the kinds the filter asks for whose world bounds overlap the
    // axis-aligned box and that the callback's pre-filter accepts, each once, in no fixed order; a
    // scene without geometry finds none.
    virtual void overlapBounds(const Vec3& minimum, const Vec3& maximum, const QueryFilter& filter, QueryFilterCallback* callback,
                               std::vector<Shape*>& found)
    {
        (void)minimum, (void)maximum, (void)filter, (void)callback;
        found.clear();
    }
    // A ray against one shape of this scene alone, no filter asked: its first hit within the
    // distance (position, normal, distance and face index), or false.
    virtual bool raycastShape(const Shape& shape, const Vec3& origin, const Vec3& unitDirection, float distance, QueryHit& hit)
    {
        (void)shape, (void)origin, (void)unitDirection, (void)distance, (void)hit;
        return false;
    }
    // The shapes a capsule (along its local X axis) at the pose overlaps, with the push that frees
    // it of each; a scene without geometry finds none.
    virtual void capsulePenetrations(float radius, float halfHeight, const Pose& pose, const QueryFilter& filter,
                                     QueryFilterCallback* callback, std::vector<Penetration>& found)
    {
        (void)radius, (void)halfHeight, (void)pose, (void)filter, (void)callback, (void)found;
    }

protected:
    friend class Actor;
    friend class Shape;
    explicit Scene(const SceneDesc& desc);

    // Back-end notifications, main thread, never during a step.
    virtual void onActorAdded(Actor& actor) = 0;
    virtual void onActorRemoved(Actor& actor) = 0;
    virtual void onShapeAdded(Shape& shape) = 0;
    virtual void onShapeRemoved(Shape& shape) = 0;
    virtual void onShapeChanged(Shape& shape) = 0;
    virtual void onActorPoseChanged(Actor& actor, bool wake) = 0;
    virtual void onActorChanged(Actor& actor) = 0;
    // Mass, inertia, centre of mass or sleep threshold changed; the shapes did not.
    virtual void onActorMassChanged(Actor& actor) { onActorChanged(actor); }
    virtual void onResetFiltering(Actor& actor) = 0;
    virtual Vec3 backendLinearVelocity(const Actor& actor) const = 0;
    virtual void backendSetLinearVelocity(Actor& actor, const Vec3& velocity, bool wake) = 0;
    virtual Vec3 backendAngularVelocity(const Actor& actor) const = 0;
    virtual void backendSetAngularVelocity(Actor& actor, const Vec3& velocity, bool wake) = 0;
    virtual bool backendIsSleeping(const Actor& actor) const = 0;
    virtual void backendWakeUp(Actor& actor) = 0;
    // Runs one step (on a worker thread).
    virtual void step(float elapsed) = 0;
    // Main thread, inside fetchResults: the step's reports to the callback.
    virtual void deliverReports() = 0;

    // Detached shapes and released actors, freed after the reports of the next fetch.
    void deferFree(Shape* shape) { m_FreeShapes.push_back(shape); }
    void deferFree(Actor* actor) { m_FreeActors.push_back(actor); }
    bool reportsErrorDuringStep(const char* operation) const;
    static bool IsReleased(const Shape& shape) { return shape.m_Released; }
    static void*& BackendOf(Shape& shape) { return shape.m_Backend; }
    static void*& BackendOf(Actor& actor) { return actor.m_Backend; }
    static void* BackendOf(const Actor& actor) { return actor.m_Backend; }

    SceneDesc m_Desc;
    SimulationEventCallback* m_Callback = nullptr;
    TaskManager m_TaskManager;
    std::vector<Actor*> m_Actors;
    uint32_t m_StaticCount = 0;
    uint32_t m_DynamicCount = 0;

private:
    class StepTask : public LightCpuTask
    {
    public:
        explicit StepTask(Scene& scene) : m_Scene(scene) {}
        void run() override;
        const char* getName() const override { return "Physics Step"; }
        void release() override;

    private:
        Scene& m_Scene;
    };
    void freeDeferred();

    StepTask m_StepTask{*this};
    float m_StepLength = 0;
    bool m_Simulating = false;
    // A bad step is reported once per scene: a caller repeating it every fixed step would flood the
    // log.
    bool m_ReportedBadStep = false;
    std::atomic<bool> m_StepDone{false};
    std::vector<Shape*> m_FreeShapes;
    std::vector<Actor*> m_FreeActors;
};

struct TolerancesScale
{
    float length = 1;
    float mass = 1000;
    float speed = 10;
};

class Foundation
{
public:
    // Error codes at or below the level mask are reported; others dropped.
    void setErrorLevel(uint32_t mask) { m_ErrorMask = mask; }
    uint32_t getErrorLevel() const { return m_ErrorMask; }
    AllocatorCallback& getAllocator() const { return m_Allocator; }
    ErrorCallback& getErrorCallback() const { return m_ErrorCallback; }
    void release();

private:
    friend Foundation* CreateFoundation(uint32_t, AllocatorCallback&, ErrorCallback&);
    Foundation(AllocatorCallback& allocator, ErrorCallback& error) : m_Allocator(allocator), m_ErrorCallback(error) {}
    AllocatorCallback& m_Allocator;
    ErrorCallback& m_ErrorCallback;
    uint32_t m_ErrorMask = 0xFFFFFFFFu;
};

enum SceneBackend : int32_t
{
    kSceneRigidBodyWorld = 0, // the rigid-body library's world
    kSceneScripted = 1        // reports injected by the caller (ScriptedScene.h)
};

class Physics
{
public:
    Scene* createScene(const SceneDesc& desc, SceneBackend backend = kSceneRigidBodyWorld);
    Actor* createRigidStatic(const Pose& pose);
    Actor* createRigidDynamic(const Pose& pose);
    Material* createMaterial(float staticFriction, float dynamicFriction, float restitution);
    // Meshes from the cooked bytes of Cooking (Meshes.h); null, with a report, for bytes of another
    // kind or format or cut short. The caller holds the one reference.
    ConvexMesh* createConvexMesh(InputStream& stream);
    TriangleMesh* createTriangleMesh(InputStream& stream);
    // Copies at most count materials from index start; the count copied.
    uint32_t getMaterials(Material** buffer, uint32_t count, uint32_t start = 0) const;
    const TolerancesScale& getTolerancesScale() const { return m_Scale; }
    Foundation& getFoundation() const { return m_Foundation; }
    void release();

private:
    friend Physics* CreatePhysics(uint32_t, Foundation&, const TolerancesScale&);
    Physics(Foundation& foundation, const TolerancesScale& scale) : m_Foundation(foundation), m_Scale(scale) {}
    ~Physics();
    Foundation& m_Foundation;
    TolerancesScale m_Scale;
    std::vector<Material*> m_Materials;
};

// The version word the kit answers to.
inline constexpr uint32_t kKitVersion = 0x03030000u;

// Null (and nothing reported) when the version word differs or a foundation exists already.
Foundation* CreateFoundation(uint32_t version, AllocatorCallback& allocator, ErrorCallback& errorCallback);
// Null with a tolerance scale that is not positive (reported).
Physics* CreatePhysics(uint32_t version, Foundation& foundation, const TolerancesScale& scale);
// The kit's extension layer, opened once over a physics object of the kit's foundation and closed
// before it is released; it holds nothing beyond being open. False, with a report, without that
// foundation or when it is open already.
bool InitExtensions(Physics& physics);
void CloseExtensions();
bool ExtensionsOpen();
// The kit's foundation, null before CreateFoundation.
Foundation* GetFoundation();
// Reports through the foundation's error callback, honouring its error level.
void ReportError(int32_t code, const char* message, const char* file, int line);
} // namespace PhysicsKit
